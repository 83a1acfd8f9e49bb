#include "dialogs/MessageWindow.h"

#include "platform/Pointer.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QKeyEvent>

namespace dialogs {

using ui::PixelRect;

MessageWindow::MessageWindow(QWidget* parent)
    : FixedDialog(core::DesignedSize(core::WindowId::MessageWindow), ui::WindowFrame::Titled, parent) {
    frameMsg = new ui::Panel3D(this);
    frameMsg->setGeometry(PixelRect(0, 0, 5355, 1335));
    frameMsg->setFont(ui::DesignFont("Arial", 12, true));
    frameMsg->SetCaptionArea(PixelRect(0, 0, 5340, 900));
    frameMsg->SetCaption("Message Here");
    btnOK = new ui::LabelButton("OK", frameMsg);
    btnOK->setGeometry(PixelRect(2340, 900, 675, 375));
    connect(btnOK, &ui::LabelButton::Clicked, this, &MessageWindow::Ok);
}

void MessageWindow::SetMessage(const QString& text) {
    frameMsg->SetCaption(text);
}

void MessageWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) Ok();
}

void MessageWindow::Ok() {
    // The caller ends the program next, so the hourglass stays; no click sound.
    platform::SetScreenPointer(platform::PointerShape::Hourglass);
    btnOK->SetPressedLook(true);
    btnOK->repaint();
    Finish();
}

void ShowMessage(const std::string& text, const core::CentredPositions& positions) {
    MessageWindow window;
    window.SetMessage(QString::fromStdString(text));
    ui::ShowModal(window, positions[int(core::WindowId::MessageWindow)],
                  platform::PointerShape::Hourglass);
}

} // namespace dialogs
