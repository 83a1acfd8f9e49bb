#pragma once
// Arithmetic between logical and device pixels, for the saver's windows that
// keep their pictures in the device's own pixels.
#include <QPainter>
#include <QRect>

namespace saver {

// The device pixels that a rectangle of logical pixels covers, and the
// logical pixels that cover a rectangle of device pixels.
QRect DeviceRect(const QRect& logical, qreal ratio);
QRect LogicalRect(const QRect& device, qreal ratio);
// From now on the painter of a widget works in the device's own pixels:
// an image drawn there one to one is copied, not scaled.
void PaintDevicePixels(QPainter& painter, qreal ratio);

} // namespace saver
