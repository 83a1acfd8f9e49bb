#pragma once
// The tile layer of the saver window: the tile picture repeated from the
// top-left corner over the whole window. With its repainting switched off,
// what the floating photo uncovers is not redrawn from the tiles: the photo's
// earlier images stay there as trails.
//
// On the screen the layer keeps no picture of its own: the window's pixels
// hold the tiles and the trails, and the layer draws only what changes (all
// of it when the whole layer is painted, as when it is shown or resized; a
// trail otherwise). A layer whose window is not on the screen, but drawn into
// other pictures (the scaled-down view in a small host), keeps a picture of
// its trails instead.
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

    // Fills the layer with the picture repeated; false (layer empty) for a null picture.
    bool SetTilePicture(const QImage& tile);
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
    bool KeepsPicture() const;
    void MakePicture();

    QImage tile_;
    QPixmap tiles_;
    QImage picture_; // only while KeepsPicture()
    std::vector<Trail> trails_;
    bool autoRedraw_ = true;
};

} // namespace saver
