#pragma once
// The confirmation window: a question with OK and Cancel, or a notice with OK.
#include "core/Positions.h"
#include "ui/Dialog.h"
#include "ui/LabelButton.h"
#include "ui/Panel3D.h"

#include <cstdint>
#include <functional>
#include <string>

namespace dialogs {

inline constexpr std::int16_t kConfirmOk = 200;
inline constexpr std::int16_t kConfirmCancel = 100;

class ConfirmWindow : public ui::FixedDialog {
    Q_OBJECT
public:
    // confirmResult is the caller's ConfirmResult: every way of closing sets it.
    // playClick sounds the click; onCancel runs after a Cancel closed the window.
    ConfirmWindow(std::int16_t& confirmResult, std::function<void()> playClick,
                std::function<void()> onCancel, QWidget* parent = nullptr);

    ui::Panel3D* frameMsg;
    ui::LabelButton* btnOK;
    ui::LabelButton* btnCancel;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Answer(ui::LabelButton* button, std::int16_t result);

    std::int16_t& confirmResult_;
    std::function<void()> playClick_, onCancel_;
};

// The caller's protocol: place, show the text and OK (and Cancel for a
// question), normal pointer, modal. Read ConfirmResult afterwards.
void ShowConfirmation(const std::string& text, bool question, std::int16_t& confirmResult,
                      const core::CentredPositions& positions, std::function<void()> playClick,
                      std::function<void()> onCancel);

} // namespace dialogs
