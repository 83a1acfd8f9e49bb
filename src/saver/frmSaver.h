#pragma once
// The saver window of the centred and floating modes: a borderless black
// window over the whole primary screen (or inside XScreenSaver's window) with,
// from back to front, its surface (background colour and stars), the tile
// layer and the photo box.
#include "core/Motion.h"
#include "core/Session.h"
#include "saver/ExitOnInput.h"
#include "saver/FrameTimer.h"
#include "saver/TileLayer.h"
#include "ui/ImageBox.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace saver {

class frmSaver : public QWidget {
    Q_OBJECT
public:
    explicit frmSaver(core::Session& session, QWidget* parent = nullptr);

    // The start of the centred and floating modes: hides the pointer, shows
    // the window, sets up the background, shows the first photo and starts
    // the timers.
    void StartCentred();
    void StartFloating();

    void NextPhoto();
    void MovementTick();
    void DrawStar();
    // Repaints the surface in the colour at once (stars drawn so far go).
    void SetBackgroundColour(const QColor& colour);
    // Hides the photo, shows the pointer again and ends the program.
    void EndSaver() { exit_.EndSaver(); }

    ui::ImageBox* IMGPhoto;
    TileLayer* fxTile;
    QTimer* timerAnimate;
    FrameTimer* timerMover;
    FrameTimer* timerBG;

    int PhotoIndex = 0;
    core::FloatState floating;
    const QImage& Surface() const { return surface_; }

protected:
    void paintEvent(QPaintEvent* event) override;

    void resizeEvent(QResizeEvent*) override;

private:
    void ShowFullScreen();
    void MakeSurface();
    void PlaceCentredPhoto();
    // The logical pixels that cover a rectangle of surface pixels.
    static QRect LogicalRect(const QRect& device, qreal ratio);
    void SetUpBackground(bool floatingMode);
    void MoveBoxTo(QPoint pixels);
    core::TwipsSize WindowTwips() const;
    int PhotoInterval() const;

    core::Session& session_;
    ExitOnInput exit_;
    QImage surface_;
    QColor background_ = Qt::black;
};

} // namespace saver
