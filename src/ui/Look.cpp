/*
 * Shared drawing and keyboard helpers for the controls, holding no state between calls. FitFont is
 * to run before the text is drawn, with the same area and flags, since it only measures. DrawBevel
 * leaves its last pen set on the painter, while DrawFocusMark restores what it changes.
 */
#include "ui/Look.h"

#include <QFontMetrics>

namespace ui {

QFont DesignFont(const QString& family, double points, bool bold) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Tries half a point less until the laid-out text fits. A font sized in pixels reports -1 points,
// so it comes back unchanged.
QFont FitFont(QFont font, const QRect& area, int flags, const QString& text) {
    while (font.pointSizeF() > 6 &&
           !area.contains(QFontMetrics(font).boundingRect(area, flags, text)))
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

void DrawBevel(QPainter& painter, const QRect& rect, Bevel bevel, int width) {
    const QColor light = bevel == Bevel::Raised ? QColor(255, 255, 255) : QColor(128, 128, 128);
    const QColor dark = bevel == Bevel::Raised ? QColor(128, 128, 128) : QColor(255, 255, 255);
    QRect r = rect; // right() and bottom() are the last pixels already
    for (int i = 0; i < width; ++i) {
        painter.setPen(light);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        // The outermost ring of a raised bevel ends in black, the inner ones in grey. Dark lines
        // come second and so take the two corners they share with the light ones.
        painter.setPen(i == 0 && bevel == Bevel::Raised ? QColor(0, 0, 0) : dark);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
}

void DrawFocusMark(QPainter& painter, const QRect& rect) {
    if (rect.width() < 2 || rect.height() < 2) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one pixel more each way than its rectangle, hence the
    // shrink.
    const QRect outline = rect.adjusted(0, 0, -1, -1);
    painter.setPen(QPen(QColor(255, 255, 255), 0));
    painter.drawRect(outline);
    QPen dots(QColor(0, 0, 0), 0, Qt::CustomDashLine);
    dots.setDashPattern({1, 1});
    painter.setPen(dots);
    painter.drawRect(outline);
    painter.restore();
}

bool IsArrowKey(const QKeyEvent& event) {
    const int key = event.key();
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// columns must not be 0. With 3 columns, index 5 is row 1, column 2: Right stays at 5, Up gives 2.
int ArrowStep(const QKeyEvent& event, int index, int rows, int columns) {
    const int row = index / columns, column = index % columns;
    switch (event.key()) {
    case Qt::Key_Left:
        return column > 0 ? index - 1 : index;
    case Qt::Key_Right:
        return column < columns - 1 ? index + 1 : index;
    case Qt::Key_Up:
        return row > 0 ? index - columns : index;
    case Qt::Key_Down:
        return row < rows - 1 ? index + columns : index;
    default:
        return index;
    }
}

} // namespace ui
