/*
 * Converts rectangles between logical and device pixels, rounding outwards so that fractional
 * edges stay covered.
 */
#include "saver/DevicePixels.h"

#include <cmath>

namespace saver {

QRect DeviceRect(const QRect& logical, qreal ratio) {
    return QRectF(logical.left() * ratio, logical.top() * ratio, logical.width() * ratio,
                  logical.height() * ratio)
        .toAlignedRect();
}

// QRect's right() is the last pixel inside, hence the + 1: device pixels 3 to 4 at ratio 2 give
// logical 1 to 2.
QRect LogicalRect(const QRect& device, qreal ratio) {
    const int left = int(std::floor(device.left() / ratio));
    const int top = int(std::floor(device.top() / ratio));
    const int right = int(std::ceil((device.right() + 1) / ratio));
    const int bottom = int(std::ceil((device.bottom() + 1) / ratio));
    return {left, top, right - left, bottom - top};
}

void PaintDevicePixels(QPainter& painter, qreal ratio) {
    painter.scale(1 / ratio, 1 / ratio);
}

} // namespace saver
