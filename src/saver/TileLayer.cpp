#include "saver/TileLayer.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <cstring>

namespace saver {

TileLayer::TileLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents); // input goes to the window below
}

bool TileLayer::SetTilePicture(const QImage& tile) {
    tile_ = tile.convertToFormat(QImage::Format_RGB32);
    FillFromTile();
    update();
    return !tile_.isNull();
}

namespace {
// The surface pixels of a rectangle in logical pixels.
QRect DeviceRect(const QRect& r, qreal ratio) {
    return QRectF(r.left() * ratio, r.top() * ratio, r.width() * ratio, r.height() * ratio)
        .toAlignedRect();
}
} // namespace

void TileLayer::FillFromTile() {
    // One surface pixel for each screen pixel, so that the trails keep the
    // photo as sharp as the screen shows it; the tile's own pixels are
    // repeated at their logical size.
    const qreal ratio = devicePixelRatioF();
    surface_ = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
    surface_.setDevicePixelRatio(ratio);
    surface_.fill(Qt::black);
    if (tile_.isNull() || surface_.isNull()) return;
    QPainter painter(&surface_);
    painter.drawTiledPixmap(QRect(QPoint(0, 0), size()), QPixmap::fromImage(tile_));
}

QImage TileLayer::Piece(const QRect& rect) const {
    const qreal ratio = surface_.devicePixelRatio();
    QImage piece = surface_.copy(DeviceRect(rect, ratio));
    piece.setDevicePixelRatio(ratio);
    return piece;
}

void TileLayer::resizeEvent(QResizeEvent*) {
    FillFromTile();
}

void TileLayer::KeepTrail(const QImage& picture, const QRect& rect, const QRegion& uncovered) {
    if (autoRedraw_ || surface_.isNull() || picture.isNull()) return;
    const qreal ratio = surface_.devicePixelRatio();
    const QRect at = DeviceRect(rect, ratio);
    if (picture.format() != surface_.format() || picture.size() != at.size() ||
        ratio != std::floor(ratio)) {
        QPainter painter(&surface_);
        painter.setClipRegion(uncovered);
        painter.drawImage(rect, picture);
        return;
    }
    // The usual case, once per movement tick: copy the uncovered rows straight
    // from the photo's picture, which has the surface's pixels.
    for (const QRect& strip : uncovered) {
        const QRect r = DeviceRect(strip, ratio).intersected(surface_.rect()).intersected(at);
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(surface_.scanLine(y) + r.left() * 4,
                        picture.constScanLine(y - at.top()) + (r.left() - at.left()) * 4,
                        std::size_t(r.width()) * 4);
    }
}

void TileLayer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const qreal ratio = surface_.devicePixelRatio();
    for (const QRect& r : event->region())
        painter.drawImage(QRectF(r), surface_, QRectF(DeviceRect(r, ratio)));
}

} // namespace saver
