/*
 * Draws both kinds of control by hand and leaves the pressing and the stored state to Qt's button.
 * A click reaches nextCheckState, which sets the new state, and the repaint reads kind, state and
 * enabled flag afresh. BoxRect places the mark, and the caption takes the width to its right.
 */
#include "ui/CheckOption.h"

#include "ui/Look.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace ui {

namespace {

constexpr int kBoxSize = 13; // pixels, the classic size of the box
constexpr int kGap = 3;      // between the box and the caption

} // namespace

CheckOption::CheckOption(Kind kind, const QString& caption, QWidget* parent)
    : QAbstractButton(parent), kind_(kind) {
    setText(caption);
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
}

void CheckOption::nextCheckState() {
    // Qt calls this before it emits clicked(), so a handler already sees the new value.
    setChecked(kind_ == Kind::Check ? !isChecked() : true);
}

QColor CheckOption::TextColour() const {
    return isEnabled() ? kBlueText : kGreyText;
}

QRect CheckOption::BoxRect() const {
    // At a height of 21 the box starts at y = (21 - 13) / 2 = 4.
    return QRect(0, (height() - kBoxSize) / 2, kBoxSize, kBoxSize);
}

void CheckOption::keyPressEvent(QKeyEvent* event) {
    // Qt's button would move the focus with the key; an ignored event goes on to the parent
    // widget.
    if (IsArrowKey(*event)) return event->ignore();
    QAbstractButton::keyPressEvent(event);
}

void CheckOption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kFace);
    const QRect box = BoxRect();
    const QColor mark = isEnabled() ? QColor(0, 0, 0) : kGreyText;
    if (kind_ == Kind::Check) {
        painter.fillRect(box, isEnabled() ? QColor(255, 255, 255) : kFace);
        DrawBevel(painter, box, Bevel::Sunk);
        if (isChecked()) {
            QPen pen(mark, 2);
            painter.setPen(pen);
            painter.drawPolyline(
                QPolygon({box.topLeft() + QPoint(3, 6), box.topLeft() + QPoint(5, 9),
                          box.topLeft() + QPoint(10, 3)}));
        }
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards keeps the whole one-pixel outline within the box.
        const QRectF circle = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(QColor(128, 128, 128), 1));
        painter.setBrush(isEnabled() ? QColor(255, 255, 255) : kFace);
        painter.drawEllipse(circle);
        painter.setPen(QPen(QColor(255, 255, 255), 1));
        painter.setBrush(Qt::NoBrush);
        // Angles count in sixteenths of a degree and a negative span runs clockwise, here from 45
        // degrees to -135.
        painter.drawArc(circle, 45 * 16, -180 * 16); // the lit lower right rim
        if (isChecked()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(mark);
            painter.drawEllipse(QRectF(box).adjusted(4, 4, -4, -4));
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    // right() is the box's last pixel, 12, so the caption starts at 12 + 1 + 3 = 16; a control 100
    // wide leaves it 83 pixels.
    const QRect text(box.right() + 1 + kGap, 0, width() - box.right() - 2 - kGap, height());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter.setFont(FitFont(font(), text, flags, this->text()));
    painter.setPen(TextColour());
    QRect drawn;
    // drawn receives the area the text takes, which the focus mark then follows.
    painter.drawText(text, flags, this->text(), &drawn);
    // The focus mark round the caption, as the classic controls draw it.
    if (hasFocus()) DrawFocusMark(painter, drawn.adjusted(-2, -1, 2, 1) & rect());
}

} // namespace ui
