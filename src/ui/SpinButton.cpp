/*
 * Turns mouse and key presses on two stacked arrows into SpinUp and SpinDown. A mouse press sets
 * held_, reports once and starts repeat_; each timeout then reports and starts the timer again
 * until Release clears held_. Space works apart from this through keyHeld_ and focusArrow_, its
 * repeats coming from the keyboard. Slots run inside Report and may disable or hide the control,
 * so held_ is tested again after each mouse report.
 */
#include "ui/SpinButton.h"

#include "ui/Look.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

SpinButton::SpinButton(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::TabFocus);
    // Single shot, because Repeat starts the timer anew once its report is done.
    repeat_.setSingleShot(true);
    connect(&repeat_, &QTimer::timeout, this, &SpinButton::Repeat);
}

void SpinButton::SetRepeat(int delayMs, int intervalMs) {
    delayMs_ = delayMs;
    intervalMs_ = intervalMs;
}

QColor SpinButton::ArrowColour() const {
    return isEnabled() ? kBlueText : kGreyText;
}

// The lower arrow gets the spare pixel of an odd height: 25 gives 12 and 13. ArrowAt splits at the
// same height / 2, so clicks match the faces.
QRect SpinButton::ArrowRect(Arrow arrow) const {
    const int half = height() / 2;
    return arrow == Arrow::Up ? QRect(0, 0, width(), half)
                              : QRect(0, half, width(), height() - half);
}

SpinButton::Arrow SpinButton::ArrowAt(QPoint point) const {
    if (!rect().contains(point)) return Arrow::None;
    return point.y() < height() / 2 ? Arrow::Up : Arrow::Down;
}

void SpinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (Arrow arrow : {Arrow::Up, Arrow::Down}) {
        const QRect face = ArrowRect(arrow);
        // A held arrow rises while the pointer is off it, though it stays held.
        const bool sunk = (held_ == arrow && over_) || keyHeld_ == arrow;
        painter.fillRect(face, kFace);
        DrawBevel(painter, face, sunk ? Bevel::Sunk : Bevel::Raised);
        // A triangle a third of the face's width, centred (one pixel lower
        // and to the right while sunk).
        const QPointF c = QRectF(face).center() + (sunk ? QPointF(1, 1) : QPointF(0, 0));
        // A face 30 wide gives a triangle 10 wide and 5 high. As y grows downwards, dir -1 puts
        // the tip above the base.
        const double w = std::max(3.0, face.width() / 3.0), h = std::max(2.0, w / 2);
        const double dir = arrow == Arrow::Up ? -1 : 1;
        const QPolygonF triangle({c + QPointF(-w / 2, -dir * h / 2),
                                  c + QPointF(w / 2, -dir * h / 2), c + QPointF(0, dir * h / 2)});
        painter.setPen(Qt::NoPen);
        painter.setBrush(ArrowColour());
        painter.drawPolygon(triangle);
        if (hasFocus() && focusArrow_ == arrow) DrawFocusMark(painter, face.adjusted(3, 3, -3, -3));
    }
}

void SpinButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || held_ != Arrow::None) return;
    const Arrow arrow = ArrowAt(event->position().toPoint());
    if (arrow == Arrow::None) return;
    held_ = arrow;
    over_ = true;
    // Painted at once, not queued, so that the arrow looks pressed even while a slot holds the
    // thread.
    repaint();
    Report(arrow);
    if (held_ != Arrow::None) repeat_.start(delayMs_);
}

// Leaving the arrow does not stop the timer: Repeat just skips its report, and reports resume when
// the pointer returns.
void SpinButton::mouseMoveEvent(QMouseEvent* event) {
    if (held_ == Arrow::None) return;
    const bool over = ArrowAt(event->position().toPoint()) == held_;
    if (over == over_) return;
    over_ = over;
    update();
}

void SpinButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Release();
}

// Without this, a control disabled while held would go on reporting from its timer.
void SpinButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled()) Release();
    QWidget::changeEvent(event);
}

void SpinButton::hideEvent(QHideEvent*) {
    Release();
}

void SpinButton::focusInEvent(QFocusEvent* event) {
    // Tab comes to the up arrow first, Shift+Tab to the down arrow.
    if (event->reason() == Qt::TabFocusReason) focusArrow_ = Arrow::Up;
    // Focus gained for another reason keeps the arrow that was marked last.
    if (event->reason() == Qt::BacktabFocusReason) focusArrow_ = Arrow::Down;
    QWidget::focusInEvent(event);
}

// Tab moves from up to down inside the control, and Shift+Tab back. From the last arrow that way,
// the base class moves the focus to another widget.
bool SpinButton::focusNextPrevChild(bool next) {
    const Arrow other = next ? Arrow::Down : Arrow::Up;
    if (!hasFocus() || focusArrow_ == other) return QWidget::focusNextPrevChild(next);
    focusArrow_ = other;
    keyHeld_ = Arrow::None;
    update();
    return true;
}

void SpinButton::keyPressEvent(QKeyEvent* event) {
    Arrow arrow = Arrow::None;
    if (event->key() == Qt::Key_Space) {
        arrow = focusArrow_;
        // Only Space shows the arrow sunk; the Up and Down keys report without changing
        // focusArrow_ or keyHeld_.
        keyHeld_ = arrow;
        repaint();
    } else if (event->key() == Qt::Key_Up) {
        arrow = Arrow::Up;
    } else if (event->key() == Qt::Key_Down) {
        arrow = Arrow::Down;
    } else {
        return QWidget::keyPressEvent(event);
    }
    Report(arrow);
}

void SpinButton::keyReleaseEvent(QKeyEvent* event) {
    // A repeating key also sends releases; ignoring those keeps the arrow sunk until the real one.
    if (event->key() != Qt::Key_Space || event->isAutoRepeat())
        return QWidget::keyReleaseEvent(event);
    keyHeld_ = Arrow::None;
    update();
}

// Callers must not pass None, which would count as down.
void SpinButton::Report(Arrow arrow) {
    if (arrow == Arrow::Up)
        emit SpinUp();
    else
        emit SpinDown();
}

void SpinButton::Repeat() {
    if (held_ == Arrow::None) return;
    if (over_) Report(held_);
    // Counted from the end of the report, which may hold the thread for the
    // length of a click sound: a release meanwhile is seen before the next.
    if (held_ != Arrow::None) repeat_.start(intervalMs_);
}

void SpinButton::Release() {
    repeat_.stop();
    keyHeld_ = Arrow::None;
    if (held_ == Arrow::None) return;
    held_ = Arrow::None;
    over_ = false;
    update();
}

} // namespace ui
