/*
 * Builds a window with a caption and one or two buttons, and turns the way it is left into a
 * result code. A button click and its key both end in Answer, which gives the feedback, finishes
 * the dialog and then runs the cancel callback. ShowConfirmation makes the window on the stack,
 * fills it in and blocks until Answer has finished it.
 */
#include "dialogs/ConfirmWindow.h"

#include "platform/Pointer.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QKeyEvent>

namespace dialogs {

using platform::PointerShape;
using ui::PixelRect;

ConfirmWindow::ConfirmWindow(core::PointerState& pointer, std::function<void()> playClick,
                             std::function<void()> onCancel, QWidget* parent)
    : FixedDialog(core::DesignedSize(core::WindowId::ConfirmWindow), ui::WindowFrame::Titled,
                  parent),
      pointer_(pointer), playClick_(std::move(playClick)), onCancel_(std::move(onCancel)) {
    frameMsg = new ui::Panel3D(this);
    frameMsg->setGeometry(PixelRect(0, 0, 5415, 1275));
    frameMsg->setFont(ui::DesignFont("Arial", 12, true));
    frameMsg->SetCaptionArea(PixelRect(0, 0, 5385, 840));
    frameMsg->SetCaption("Message Here");
    // The frame and both buttons start hidden; ShowConfirmation has to show the frame and OK, or
    // the window comes up empty.
    frameMsg->hide();
    btnOK = new ui::LabelButton("OK", frameMsg);
    btnOK->setGeometry(PixelRect(4620, 840, 675, 375));
    btnOK->hide();
    btnCancel = new ui::LabelButton("Cancel", frameMsg);
    btnCancel->setGeometry(PixelRect(60, 840, 975, 375));
    btnCancel->hide();
    connect(btnOK, &ui::LabelButton::clicked, this, [this] { Answer(btnOK, kConfirmOk); });
    connect(btnCancel, &ui::LabelButton::clicked, this,
            [this] { Answer(btnCancel, kConfirmCancel); });
}

// Escape on a notice, which has no Cancel button, still answers kConfirmCancel and runs onCancel_
// if one was given.
void ConfirmWindow::keyPressEvent(QKeyEvent* event) {
    // The keys work whichever buttons are shown.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Answer(btnOK, kConfirmOk);
    else if (event->key() == Qt::Key_Escape)
        Answer(btnCancel, kConfirmCancel);
}

void ConfirmWindow::Answer(ui::LabelButton* button, std::int16_t result) {
    platform::SetScreenPointer(pointer_, PointerShape::Hourglass);
    if (playClick_) playClick_();
    button->SetPressedLook(true);
    // Painted at once, because Finish follows in the same call and a queued paint would come too
    // late to be seen.
    button->repaint();
    Finish(result);
    if (result == kConfirmCancel && onCancel_) onCancel_();
    platform::SetScreenPointer(pointer_, PointerShape::Default);
}

std::int16_t ShowConfirmation(const std::string& text, bool question, core::AppState& state,
                              std::function<void()> playClick, std::function<void()> onCancel) {
    ConfirmWindow window(state.pointer, std::move(playClick), std::move(onCancel));
    window.frameMsg->SetCaption(QString::fromStdString(text));
    window.frameMsg->show();
    window.btnOK->show();
    if (question) window.btnCancel->show();
    // Both answers, 100 and 200, fit the narrower type.
    return std::int16_t(ui::ShowModal(window, state, core::WindowId::ConfirmWindow));
}

} // namespace dialogs
