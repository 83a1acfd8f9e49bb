#include "ui/Look.h"

#include <QFontMetrics>

namespace ui {

QFont DesignFont(const QString& family, double points, bool bold) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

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
        painter.setPen(i == 0 && bevel == Bevel::Raised ? QColor(0, 0, 0) : dark);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace ui
