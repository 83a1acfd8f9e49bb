/*
 * Shows one text with an OK button and blocks the caller until it is dismissed. The button and the
 * Return and Enter keys all lead to Ok, which finishes the dialog; there is no result to read,
 * since there is nothing to choose.
 */
#include "dialogs/MessageWindow.h"

#include "platform/Pointer.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QKeyEvent>

namespace dialogs {

using ui::PixelRect;

MessageWindow::MessageWindow(core::PointerState& pointer, QWidget* parent)
    : FixedDialog(core::DesignedSize(core::WindowId::MessageWindow), ui::WindowFrame::Titled,
                  parent),
      pointer_(pointer) {
    frameMsg = new ui::Panel3D(this);
    frameMsg->setGeometry(PixelRect(0, 0, 5355, 1335));
    frameMsg->setFont(ui::DesignFont("Arial", 12, true));
    frameMsg->SetCaptionArea(PixelRect(0, 0, 5340, 900));
    frameMsg->SetCaption("Message Here");
    btnOK = new ui::LabelButton("OK", frameMsg);
    btnOK->setGeometry(PixelRect(2340, 900, 675, 375));
    connect(btnOK, &ui::LabelButton::clicked, this, &MessageWindow::Ok);
}

void MessageWindow::SetMessage(const QString& text) {
    frameMsg->SetCaption(text);
}

void MessageWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) Ok();
}

void MessageWindow::Ok() {
    // The caller ends the program next, so the hourglass stays; no click sound.
    platform::SetScreenPointer(pointer_, platform::PointerShape::Hourglass);
    btnOK->SetPressedLook(true);
    // Repainted directly, so that the pressed look is on screen before Finish closes the window.
    btnOK->repaint();
    Finish();
}

void ShowMessage(const std::string& text, core::AppState& state) {
    MessageWindow window(state.pointer);
    window.SetMessage(QString::fromStdString(text));
    // The pointer shape is passed on because the window is meant to open under the hourglass that
    // Ok sets again at the end.
    ui::ShowModal(window, state, core::WindowId::MessageWindow, platform::PointerShape::Hourglass);
}

} // namespace dialogs
