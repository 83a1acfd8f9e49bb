#pragma once
// The tile layer of the saver window: the tile picture repeated from the
// top-left corner over the whole window. With its repainting switched off,
// what the floating photo uncovers is not redrawn from the tiles: the photo's
// earlier images stay there as trails.
#include <QImage>
#include <QRegion>
#include <QWidget>

namespace saver {

class TileLayer : public QWidget {
    Q_OBJECT
public:
    explicit TileLayer(QWidget* parent = nullptr);

    // Fills the layer with the picture repeated; false (layer empty) for a null picture.
    bool SetTilePicture(const QImage& tile);
    void SetAutoRedraw(bool on) { autoRedraw_ = on; }
    bool AutoRedraw() const { return autoRedraw_; }
    // With repainting off: keeps the part of the photo's picture, drawn at
    // rect, that lies in uncovered, so that the layer shows it from now on.
    void KeepTrail(const QImage& picture, const QRect& rect, const QRegion& uncovered);

    // The layer's picture, with a pixel for each pixel of the screen.
    const QImage& Surface() const { return surface_; }
    // The part of the picture under a rectangle of the layer (logical pixels).
    QImage Piece(const QRect& rect) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void FillFromTile();

    QImage tile_;
    QImage surface_;
    bool autoRedraw_ = true;
};

} // namespace saver
