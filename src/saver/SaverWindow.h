#pragma once
// The saver window of the centred and floating modes: a borderless black
// window over the whole primary screen (or inside XScreenSaver's window) with,
// from back to front, its surface (background colour and stars), the tile
// layer and the photo box.
//
// Floating, the display's canvas (platform::WindowCanvas) draws each frame
// from the photo's frame: the photo at its new place, and what the move
// uncovers (nothing over tiles: the photo's earlier images stay there as
// trails). On X11 the X server draws from the frame kept in the server, one
// batch of requests a frame with nothing heard back; on Wayland the photo is
// a layer of its own that the compositor moves, over the window's pixels in
// buffers of the canvas's own, and only what changed goes to the compositor.
// The window's own painting shows the same state whenever it is painted
// (shown, exposed, resized): the background and the photo at its place,
// drawn by the window itself (on Wayland into the canvas; on X11 without
// tiles by the X server too, so that Qt keeps no copy of the window's
// pixels), the photo box and the tile layer staying hidden.
//
// Centred on X11 the X server draws the photo the same way, from a picture
// sent through the connection at each new frame of the photo box (a new
// photo, a step of its transition): the photo box then needs no window and
// no copy of its pixels of its own.
//
// Otherwise on the screen the photo box is a window of its own inside the
// saver window, and the saver window's own pixels are the surface: it draws
// only what changes (a star), or all of it when it is painted whole (shown,
// resized, a new colour).
//
// The window draws the design at the scale of its size (SaverScaleFor): the
// photo box, its place and the floating motion are twips of a world of the
// window's size at that scale, so that a floating photo crosses the window in
// the same time at any size.
#include "core/Motion.h"
#include "core/Session.h"
#include "platform/WindowCanvas.h"
#include "saver/ExitOnInput.h"
#include "saver/PhotoDecoding.h"
#include "saver/TileLayer.h"
#include "ui/FrameTimer.h"
#include "ui/ImageBox.h"
#include "ui/Twips.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace saver {

class SaverWindow : public QWidget {
    Q_OBJECT
public:
    // The first photo comes from firstPhoto where it was decoded for this
    // window's photo box; without one the window decodes it itself, on a
    // thread of its own while it shows.
    explicit SaverWindow(core::Session& session,
                         std::unique_ptr<PhotoDecoding> firstPhoto = nullptr);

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
    ui::FrameTimer* timerMover;
    ui::FrameTimer* timerBG;

    int PhotoIndex = 0;
    core::FloatState floating;

protected:
    void paintEvent(QPaintEvent* event) override;
    QPaintEngine* paintEngine() const override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowFullScreen(bool floatingMode);
    // Has the display's canvas draw the photo from now on (the X server, or
    // floating on Wayland buffers of the saver's own); false where there is
    // none.
    bool DrawOnServer(bool floatingMode);
    // The X server's part of a frame: the photo moved from old (logical
    // pixels) to its place now, or its frame changed.
    void ShowFrameOnServer(const QRect& old);
    // The photo box's frame at a place of it (logical pixels), sent to the
    // canvas first when it is new.
    void DrawFrameOnServer(const QRect& place);
    // The photo box's pixels on the screen for a place of it (logical pixels).
    QRect PhotoOnScreen(const QRect& place) const;
    // The photo's frame with one pixel for each of those pixels.
    QImage ScreenFrame() const;
    bool Starfield() const;
    void PaintForServer(QPainter& painter, const QRegion& region);
    // The same state drawn by the canvas itself, without Qt's painting.
    void PaintOnServer(const QRegion& region);
    bool TilesChosen() const;
    void PlaceCentredPhoto();
    // The photo box and the tiles at a scale.
    void ApplyScale(const ui::PixelScale& scale);
    // The floating photo's place in the window, inside it.
    QPoint FloatingPlace() const;
    void SetUpBackground(bool floatingMode);
    // The canvas for the background set up: the photo on a layer of its own
    // where the canvas has one, else a surface for the stars.
    void SetUpCanvas();
    void MakeStarSurface();
    void MoveBoxTo(QPoint pixels);
    // The photo box's top-left corner, in the window (see GiveWindowOfItsOwn).
    void PlacePhoto(QPoint pixels);
    core::TwipsSize WindowTwips() const;
    int PhotoInterval() const;
    // Starts decoding the first photo on a thread of its own, for the photo
    // box as it is, so that the decoding runs while the window shows.
    void PrepareFirstPhoto();
    // Shows the photo decoded on a thread when it is the one at path,
    // decoded for the box as it is now; false otherwise (it goes either way).
    bool ShowPreparedPhoto(const std::string& path);
    // Starts decoding the photo at path on a thread: the movement tick shows
    // it once decoded, and the photo goes on moving meanwhile.
    void DecodeAside(const std::string& path);

    core::Session& session_;
    ExitOnInput exit_;
    ui::PixelScale scale_;
    // A star not drawn yet, in device pixels.
    struct Star {
        QRect at;
        QRgb colour;
    };
    std::unique_ptr<platform::WindowCanvas> canvas_; // only while the display's canvas draws
    qint64 canvasFrame_ = 0;                         // the frame in the canvas (cacheKey)
    bool tiles_ = false;                             // the window paints the tiles itself
    bool layered_ = false;      // the canvas shows the photo on a layer of its own
    bool serverPaints_ = false; // the canvas paints the window: Qt does not
    std::vector<Star> stars_;
    QColor background_ = Qt::black;
    std::unique_ptr<PhotoDecoding> decoding_;
    std::string decodingPath_; // of a photo decoded aside, until it shows
};

} // namespace saver
