#pragma once
// The message window: one message and an OK button.
#include "core/AppState.h"
#include "ui/Dialog.h"
#include "ui/LabelButton.h"
#include "ui/Panel3D.h"

#include <string>

namespace dialogs {

class MessageWindow : public ui::FixedDialog {
    Q_OBJECT
public:
    explicit MessageWindow(core::PointerState& pointer, QWidget* parent = nullptr);
    void SetMessage(const QString& text);

    ui::Panel3D* frameMsg;
    ui::LabelButton* btnOK;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Ok();

    core::PointerState& pointer_;
};

// Shows text in the message window at its centred position and returns when
// the user has dismissed it. The pointer stays the hourglass meanwhile.
void ShowMessage(const std::string& text, core::AppState& state);

} // namespace dialogs
