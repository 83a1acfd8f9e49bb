#pragma once
// The tile layer of the saver window: the tile picture repeated from the
// top-left corner over the whole window. With its repainting switched off,
// what the floating photo uncovers is not redrawn from the tiles: the photo's
// earlier images stay there as trails.
//
// On the screen the layer keeps no picture of its own: the window's pixels
// hold the tiles and the trails, and the layer draws only what changes (all
// of it when the whole layer is painted, as when it is shown or resized; a
// trail otherwise).
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <vector>

namespace saver {

class TileLayer : public QWidget {
    Q_OBJECT
public:
    explicit TileLayer(QWidget* parent = nullptr);

    // Fills the layer with the picture repeated, each of its pixels drawn
    // at scale logical pixels; false (layer empty) for a null picture.
    bool SetTilePicture(const QImage& tile, double scale = 1);
    // The same picture at another scale.
    void SetTileScale(double scale);
    void SetAutoRedraw(bool on);
    bool AutoRedraw() const { return autoRedraw_; }
    // With repainting off: keeps the part of the photo's picture, drawn at
    // rect, that lies in uncovered, so that the layer shows it from now on.
    void KeepTrail(const QImage& picture, const QRect& rect, const QRegion& uncovered);

    // The tiles under a rectangle of the layer (logical pixels), with a
    // pixel for each pixel of the screen.
    QImage Piece(const QRect& rect) const;
    // Paints the tiles (black without a tile picture) over an area of the
    // layer, in the layer's logical pixels.
    void DrawTiles(QPainter& painter, const QRect& area) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent*) override;

private:
    // A part of a trail not drawn yet, in the layer's device pixels.
    struct Trail {
        QImage pixels;
        QRect at;
    };

    void MakeTiles();

    QImage tile_;
    double scale_ = 1;
    QPixmap tiles_;
    std::vector<Trail> trails_;
    bool autoRedraw_ = true;
};

} // namespace saver
