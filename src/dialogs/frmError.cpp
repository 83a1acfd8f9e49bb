/*
 * Shows one text with an OK button, modally, at a position taken from a table of centred
 * positions. The button and the Return and Enter keys share Ok, which gives the visual feedback
 * and finishes the dialog.
 */
#include "dialogs/frmError.h"

#include "platform/Pointer.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QKeyEvent>

namespace dialogs {

using ui::PixelRect;

frmError::frmError(QWidget* parent)
    : FixedDialog(core::DesignedSize(core::WindowId::frmError), ui::WindowFrame::Titled, parent) {
    frameMsg = new ui::Panel3D(this);
    frameMsg->setGeometry(PixelRect(0, 0, 5355, 1335));
    frameMsg->setFont(ui::DesignFont("Arial", 12, true));
    frameMsg->SetCaptionArea(PixelRect(0, 0, 5340, 900));
    frameMsg->SetCaption("Message Here");
    btnOK = new ui::LabelButton("OK", frameMsg);
    btnOK->setGeometry(PixelRect(2340, 900, 675, 375));
    connect(btnOK, &ui::LabelButton::Clicked, this, &frmError::Ok);
}

void frmError::SetMessage(const QString& text) {
    frameMsg->SetCaption(text);
}

void frmError::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) Ok();
}

void frmError::Ok() {
    // The caller ends the program next, so the hourglass stays; no click sound.
    platform::SetScreenPointer(platform::PointerShape::Hourglass);
    btnOK->SetPressedLook(true);
    // The pressed look has to be painted now, as the window closes with the next call.
    btnOK->repaint();
    Finish();
}

// The window lives on the stack, so the text must be set before ShowModal, which returns after the
// dismissal. The table is indexed by the number of the window's id.
void ShowMessage(const std::string& text, const core::CentredPositions& positions) {
    frmError window;
    window.SetMessage(QString::fromStdString(text));
    ui::ShowModal(window, positions[int(core::WindowId::frmError)],
                  platform::PointerShape::Hourglass);
}

} // namespace dialogs
