/*
 * Adds Tab focus, a focus mark and a Space key signal to Qt's own controls, leaving the rest to
 * the base classes.
 */
#include "ui/StockControls.h"

#include "ui/Look.h"

#include <QKeyEvent>
#include <QPainter>

namespace ui {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
    setFocusPolicy(Qt::TabFocus);
}

void ScrollBar::paintEvent(QPaintEvent* event) {
    // The base paints first, or it would cover the mark.
    QScrollBar::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    DrawFocusMark(painter, rect().adjusted(2, 2, -2, -2));
}

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {}

void ListBox::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    if (!hasFocus()) return;
    // A list widget's paint events are for its viewport, so the painter must open on that.
    QPainter painter(viewport());
    DrawFocusMark(painter, viewport()->rect().adjusted(1, 1, -1, -1));
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space) return QListWidget::keyPressEvent(event);
    // Holding Space reports one choice; its repeats are swallowed.
    if (!event->isAutoRepeat()) emit Chosen();
}

} // namespace ui
