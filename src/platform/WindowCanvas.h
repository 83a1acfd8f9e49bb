#pragma once
// Drawing into a saver window by requests of its own, past Qt's painting, for
// a window that changes at every displayed frame: the photo copied to its new
// place, areas filled, a surface of the window's size kept to show parts of.
// Each display has its own kind: on X11 the X server keeps the pictures and
// draws (ServerCanvas); on Wayland the canvas keeps the window's pixels in
// buffers that it hands to the compositor (SurfaceCanvas). All positions and
// sizes are in the window's device pixels; Flush sends what was drawn since
// the last one.
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QWindow>
#include <memory>

namespace platform {

class WindowCanvas {
public:
    virtual ~WindowCanvas() = default;

    // Keeps a picture for DrawPicture (any format; its pixels are copied one
    // to one, whatever its pixel ratio).
    virtual void SetPicture(const QImage& picture) = 0;
    // The picture kept, with its top-left corner at a point of the window;
    // nothing else the frame draws goes over it.
    virtual void DrawPicture(QPoint at) = 0;
    // Puts the picture on a layer of its own over the window's pixels, which
    // the display moves (a compositor's subsurface); false where there is no
    // such layer, and the picture is drawn into the window's pixels. On its
    // layer the picture hides the pixels under it without changing them:
    // drawing there is kept for when it moves off, and no surface
    // (MakeSurface) is needed to show them again. With trails, what the move
    // uncovers keeps the picture's earlier image instead, as in a window
    // without layers.
    virtual bool PictureOnLayer(bool trails) {
        (void)trails;
        return false;
    }
    // An RGB32 picture of a size to draw the next picture into: given to
    // SetPicture, it is kept with no copy. Its pixels are the caller's to
    // draw until then; its memory lives as long as the picture, but the
    // next picture may go to the same place. A canvas may have several such
    // places and give them out in turn: the pixels are those last drawn at
    // the same place (the same constBits()), which need not be the picture
    // given last. Null where the canvas has no such place (the caller draws
    // into a picture of its own).
    virtual QImage PictureBuffer(QSize size) {
        (void)size;
        return {};
    }
    // An area of the window in one colour.
    virtual void Fill(const QRect& area, QRgb colour) = 0;

    // A picture of the window's size kept to draw onto and to show parts
    // of: MakeSurface gives it one colour all over.
    virtual void MakeSurface(QSize size, QRgb colour) = 0;
    virtual void FillSurface(const QRect& area, QRgb colour) = 0;
    // The surface's pixels in an area of the window.
    virtual void ShowSurface(const QRect& area) = 0;

    virtual void Flush() = 0;

    // The window in one colour all over, with no pixels of the window's size
    // (the display scales one pixel to the window), until the next drawing
    // into the window's pixels; false where the canvas cannot, and nothing
    // changes.
    virtual bool FillWindow(QRgb colour) {
        (void)colour;
        return false;
    }

    // Whether the canvas holds the window's pixels itself: Qt must then not
    // paint the window (Qt::WA_PaintOnScreen), whose painting goes through
    // PaintWindow: a painter on those pixels, in the window's logical
    // pixels, whose drawing goes with the next Flush.
    virtual bool HoldsWindowPixels() const { return false; }
    // area: what the painting covers, in device pixels.
    virtual std::unique_ptr<QPainter> PaintWindow(const QRegion& area) {
        (void)area;
        return nullptr;
    }
};

// How often a window's pictures change.
enum class PictureChanges {
    EveryFrame, // a moving photo: every canvas pays for itself
    Seldom,     // from photo to photo: only a canvas that spares the window
                // a copy of its pixels pays (the X server's, through its
                // connection: no memory kept shared for a few frames a minute)
};

// The canvas of the window's display, before or after the window shows; null
// where there is none (another display, a pixel format the canvas cannot
// copy to, a window without its native window) or none pays for the changes.
std::unique_ptr<WindowCanvas> MakeWindowCanvas(QWindow& window,
                                               PictureChanges changes = PictureChanges::EveryFrame);

} // namespace platform
