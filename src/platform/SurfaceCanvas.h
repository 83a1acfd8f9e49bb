#pragma once
// The canvas of a window on Wayland: the window's pixels live in shared-memory
// buffers of the program's own, attached to the window's surface in turn.
// A frame's drawing is kept until Flush, which draws it into a buffer that
// the compositor has given back, after copying into that buffer what changed
// since it last showed and the frame does not cover; only the frame's changes
// are damaged, so that the compositor recomposes only those. Qt paints none
// of the window (Qt::WA_PaintOnScreen): its painting goes to PaintWindow.
#include "platform/WindowCanvas.h"

#include <vector>

struct wl_buffer;
struct wl_display;
struct wl_event_queue;
struct wl_shm;
struct wl_surface;

namespace platform {

class SurfaceCanvas : public WindowCanvas {
public:
    // Unavailable (see Available) off Wayland, for a window without its
    // surface, or at a pixel ratio other than a whole number.
    explicit SurfaceCanvas(QWindow& window);
    ~SurfaceCanvas() override;
    SurfaceCanvas(const SurfaceCanvas&) = delete;
    SurfaceCanvas& operator=(const SurfaceCanvas&) = delete;

    bool Available() const { return shm_ != nullptr; }

    void SetPicture(const QImage& picture) override;
    void DrawPicture(QPoint at) override;
    void Fill(const QRect& area, QRgb colour) override;
    void MakeSurface(QSize size, QRgb colour) override;
    void FillSurface(const QRect& area, QRgb colour) override;
    void ShowSurface(const QRect& area) override;
    void Flush() override;
    bool HoldsWindowPixels() const override { return true; }
    std::unique_ptr<QPainter> PaintWindow(const QRegion& area) override;

    struct Buffer;

private:
    // A drawing kept for Flush: a picture at area's corner, an area in one
    // colour, or the surface's pixels there. Each covers its area whole.
    struct Drawing {
        QRect area;
        QImage picture;
        QRgb colour = 0;
        bool fromSurface = false;
    };
    void Keep(Drawing drawing);
    // The buffer of this frame, brought up to the last frame where the
    // frame's drawings do not cover it, with the drawings made; null when
    // none can be had (the frame is lost).
    Buffer* Prepare();
    Buffer* FreeBuffer(QSize size);

    QWindow& window_;
    wl_display* display_ = nullptr;
    wl_event_queue* queue_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_surface* surface_ = nullptr; // Qt's
    int scale_ = 1;
    std::vector<Buffer*> buffers_;
    Buffer* back_ = nullptr;  // prepared since the last Flush
    Buffer* front_ = nullptr; // the last one attached
    std::vector<Drawing> drawings_;
    QRegion damage_;
    QImage picture_, surfaceImage_;
};

} // namespace platform
