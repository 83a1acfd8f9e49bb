#pragma once
// The confirmation window: a question with OK and Cancel, or a notice with OK.
#include "core/AppState.h"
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
    // Every way of closing answers kConfirmOk or kConfirmCancel. playClick
    // sounds the click; onCancel runs after a Cancel closed the window.
    ConfirmWindow(core::PointerState& pointer, std::function<void()> playClick,
                  std::function<void()> onCancel, QWidget* parent = nullptr);

    ui::Panel3D* frameMsg;
    ui::LabelButton* btnOK;
    ui::LabelButton* btnCancel;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Answer(ui::LabelButton* button, std::int16_t result);

    core::PointerState& pointer_;
    std::function<void()> playClick_, onCancel_;
};

// The caller's protocol: place, show the text and OK (and Cancel for a
// question), normal pointer, modal. Returns the answer, kConfirmOk or
// kConfirmCancel.
std::int16_t ShowConfirmation(const std::string& text, bool question, core::AppState& state,
                              std::function<void()> playClick, std::function<void()> onCancel);

} // namespace dialogs
