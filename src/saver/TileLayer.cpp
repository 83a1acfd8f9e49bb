#include "saver/TileLayer.h"

#include "saver/DevicePixels.h"

#include <QPaintEvent>
#include <QPainter>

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

bool TileLayer::SetTilePicture(const QImage& tile) {
    tile_ = tile.convertToFormat(QImage::Format_RGB32);
    tiles_ = tile_.isNull() ? QPixmap() : QPixmap::fromImage(tile_);
    MakePicture();
    update();
    return !tile_.isNull();
}

void TileLayer::SetAutoRedraw(bool on) {
    autoRedraw_ = on;
    MakePicture();
}

bool TileLayer::KeepsPicture() const {
    return !autoRedraw_ && window()->testAttribute(Qt::WA_DontShowOnScreen);
}

void TileLayer::MakePicture() {
    trails_.clear();
    if (!KeepsPicture()) {
        picture_ = QImage();
        return;
    }
    // One picture pixel for each device pixel, so that the trails keep the
    // photo as sharp as the screen would show it.
    const qreal ratio = devicePixelRatioF();
    picture_ = QImage(DeviceRect(rect(), ratio).size(), QImage::Format_RGB32);
    picture_.fill(Qt::black);
    if (tiles_.isNull() || picture_.isNull()) return;
    QPainter painter(&picture_);
    painter.scale(ratio, ratio);
    DrawTiles(painter, rect());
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
    MakePicture();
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
    if (!picture_.isNull()) {
        QPainter painter(&picture_);
        for (const Trail& t : trails_) painter.drawImage(t.at.topLeft(), t.pixels);
        trails_.clear();
        update(uncovered);
        return;
    }
    // Drawn with the next paint of the window, which comes before the window
    // system's request to show the place again: Qt paints what is waiting
    // before it shows anything. Until then the screen still shows the photo
    // there, as the trail.
    update(uncovered);
}

void TileLayer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    if (!picture_.isNull()) {
        for (const QRect& r : event->region())
            painter.drawImage(QRectF(r), picture_, QRectF(DeviceRect(r, ratio)));
        return;
    }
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
