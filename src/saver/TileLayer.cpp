#include "saver/TileLayer.h"

#include "saver/DevicePixels.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace saver {

namespace {
// Trails waiting for a window that is not painted now (not mapped): past
// this many, the oldest go, so that waiting costs no more than a little memory.
constexpr std::size_t kMostWaitingTrails = 512;
} // namespace

TileLayer::TileLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents); // input goes to the window below
}

bool TileLayer::SetTilePicture(const QImage& tile, double scale) {
    tile_ = tile.convertToFormat(QImage::Format_RGB32);
    scale_ = scale;
    MakeTiles();
    return !tile_.isNull();
}

void TileLayer::SetTileScale(double scale) {
    if (scale == scale_) return;
    scale_ = scale;
    MakeTiles();
}

void TileLayer::MakeTiles() {
    tiles_ = QPixmap();
    if (!tile_.isNull()) {
        // The tile at the screen's own pixels, made once: drawn one to one
        // however often it repeats. A whole factor repeats each pixel, as
        // the window system enlarges; any other is smoothed.
        const qreal ratio = devicePixelRatioF();
        const double factor = scale_ * ratio;
        const QSize size = (QSizeF(tile_.size()) * factor).toSize().expandedTo({1, 1});
        const bool whole = std::abs(factor - std::round(factor)) < 1e-9;
        tiles_ = QPixmap::fromImage(
            size == tile_.size()
                ? tile_
                : tile_.scaled(size, Qt::IgnoreAspectRatio,
                               whole ? Qt::FastTransformation : Qt::SmoothTransformation));
        tiles_.setDevicePixelRatio(ratio);
    }
    trails_.clear();
    update();
}

void TileLayer::SetAutoRedraw(bool on) {
    autoRedraw_ = on;
    trails_.clear();
}

void TileLayer::DrawTiles(QPainter& painter, const QRect& area) const {
    // The tile's own pixels are repeated at their logical size from the
    // layer's top-left corner.
    if (tiles_.isNull())
        painter.fillRect(area, Qt::black);
    else
        painter.drawTiledPixmap(area, tiles_, area.topLeft());
}

QImage TileLayer::Piece(const QRect& rect) const {
    const qreal ratio = devicePixelRatioF();
    QImage piece(DeviceRect(rect, ratio).size(), QImage::Format_RGB32);
    piece.setDevicePixelRatio(ratio);
    QPainter painter(&piece);
    painter.translate(-rect.topLeft());
    DrawTiles(painter, rect);
    return piece;
}

void TileLayer::resizeEvent(QResizeEvent*) {
    trails_.clear();
}

void TileLayer::KeepTrail(const QImage& picture, const QRect& rect, const QRegion& uncovered) {
    if (autoRedraw_ || picture.isNull() || uncovered.isEmpty()) return;
    const qreal ratio = devicePixelRatioF();
    const QRect at = DeviceRect(rect, ratio);
    // The photo's frame has the screen's pixels; any other picture is drawn
    // at the photo's place as it would be shown there.
    QImage source = picture.format() == QImage::Format_RGB32
                        ? picture
                        : picture.convertToFormat(QImage::Format_RGB32);
    if (source.size() != at.size()) source = source.scaled(at.size());
    const QRect bounds = DeviceRect(this->rect(), ratio);
    for (const QRect& strip : uncovered) {
        const QRect r = DeviceRect(strip, ratio).intersected(at).intersected(bounds);
        if (r.isEmpty()) continue;
        QImage pixels = source.copy(r.translated(-at.topLeft()));
        pixels.setDevicePixelRatio(1);
        trails_.push_back({std::move(pixels), r});
    }
    if (trails_.size() > kMostWaitingTrails)
        trails_.erase(trails_.begin(), trails_.end() - kMostWaitingTrails);
    // Drawn with the next paint of the window, which comes before the window
    // system's request to show the place again: Qt paints what is waiting
    // before it shows anything. Until then the screen still shows the photo
    // there, as the trail.
    update(uncovered);
}

void TileLayer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    // The tiles go down afresh where the layer repaints itself, and where
    // the whole layer is painted (shown, resized); elsewhere the screen keeps
    // the trails, and only new ones are drawn.
    if (autoRedraw_ || QRegion(rect()).subtracted(event->region()).isEmpty()) {
        for (const QRect& r : event->region()) {
            painter.setClipRect(r);
            DrawTiles(painter, r);
        }
    }
    PaintDevicePixels(painter, ratio);
    std::vector<Trail> later;
    for (Trail& t : trails_) {
        if (!event->region().intersects(LogicalRect(t.at, ratio))) {
            later.push_back(std::move(t));
            continue;
        }
        painter.setClipRect(t.at);
        painter.drawImage(QRectF(t.at), t.pixels, QRectF(t.pixels.rect()));
    }
    trails_ = std::move(later);
}

} // namespace saver
