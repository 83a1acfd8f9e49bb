#include "saver/TileLayer.h"

#include <QPaintEvent>
#include <QPainter>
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

void TileLayer::FillFromTile() {
    surface_ = QImage(size(), QImage::Format_RGB32);
    surface_.fill(Qt::black);
    if (tile_.isNull() || surface_.isNull()) return;
    QPainter painter(&surface_);
    painter.drawTiledPixmap(surface_.rect(), QPixmap::fromImage(tile_));
}

void TileLayer::resizeEvent(QResizeEvent*) {
    FillFromTile();
}

void TileLayer::KeepTrail(const QImage& picture, const QRect& rect, const QRegion& uncovered) {
    if (autoRedraw_ || surface_.isNull() || picture.isNull()) return;
    if (picture.format() != surface_.format() || picture.size() != rect.size()) {
        QPainter painter(&surface_);
        painter.setClipRegion(uncovered);
        painter.drawImage(rect, picture);
        return;
    }
    // The usual case, once per movement tick: copy the uncovered rows straight
    // from the photo's picture.
    for (const QRect& strip : uncovered) {
        const QRect r = strip.intersected(surface_.rect()).intersected(rect);
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(surface_.scanLine(y) + r.left() * 4,
                        picture.constScanLine(y - rect.top()) + (r.left() - rect.left()) * 4,
                        std::size_t(r.width()) * 4);
    }
}

void TileLayer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (const QRect& r : event->region()) painter.drawImage(r, surface_, r);
}

} // namespace saver
