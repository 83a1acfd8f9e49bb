/*
 * Paints a bevelled caption button and runs an action while it looks pressed. The look follows
 * pressed_, set through SetPressedLook, not Qt's own down state, so holding the mouse down does
 * not sink it; RunClick sets it before the action and resets it after.
 */
#include "ui/LabelButton.h"

#include "platform/Pointer.h"
#include "ui/Look.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace ui {

LabelButton::LabelButton(const QString& caption, QWidget* parent)
    : QAbstractButton(parent), restingColour_(kBlueText), pressedColour_(kRedText) {
    setText(caption);
    // Tab reaches it and Space clicks it; a click of the mouse leaves the
    // focus where it is.
    setFocusPolicy(Qt::TabFocus);
    setFont(DesignFont("Arial", 12, true));
    // Holds only while paintEvent fills the whole rectangle first: Qt no longer clears the
    // background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LabelButton::SetCaption(const QString& caption) {
    setText(caption);
}

void LabelButton::SetPressedLook(bool pressed) {
    pressed_ = pressed;
    update();
}

void LabelButton::SetColours(const QColor& resting, const QColor& pressed) {
    restingColour_ = resting;
    pressedColour_ = pressed;
    update();
}

void LabelButton::keyPressEvent(QKeyEvent* event) {
    // Ignored, the key goes on to the parent; QAbstractButton would move the focus with it.
    if (IsArrowKey(*event)) return event->ignore();
    QAbstractButton::keyPressEvent(event);
}

void LabelButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kFace);
    DrawBevel(painter, rect(), pressed_ ? Bevel::Sunk : Bevel::Raised);
    // Disabled wins over pressed: the text is grey even on a sunk bevel.
    painter.setPen(isEnabled() ? TextColour() : kGreyText);
    // A caption wider than the button takes a second line (a tall button),
    // or a smaller font.
    const QRect text = (pressed_ ? rect().translated(1, 1) : rect()).adjusted(2, 2, -2, -2);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    painter.setFont(FitFont(font(), text, flags, this->text()));
    painter.drawText(text, flags, this->text());
    if (hasFocus()) DrawFocusMark(painter, text.adjusted(1, 1, -1, -1));
}

void RunClick(core::PointerState& pointer, LabelButton& button,
              const std::function<void()>& playClick, const std::function<void()>& action) {
    // Turns null if the action destroys the button; pointer has no such guard and must outlive the
    // action.
    QPointer<LabelButton> guard(&button);
    platform::SetScreenPointer(pointer, platform::PointerShape::Hourglass);
    button.SetPressedLook(true);
    // Paints now: the update() in SetPressedLook waits for the event loop, which the action may
    // hold up.
    button.repaint();
    if (playClick) playClick();
    if (action) action();
    if (guard) guard->SetPressedLook(false);
    platform::SetScreenPointer(pointer, platform::PointerShape::Default);
}

} // namespace ui
