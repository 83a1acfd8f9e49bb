#pragma once
// The canvas of a window on Wayland: the window's pixels live in shared-memory
// buffers of the program's own, attached to the window's surface in turn.
// A frame's drawing is kept until Flush, which draws it into a buffer that
// the compositor has given back, after bringing that buffer up to the last
// one shown where the frame does not cover it (drawing again the few
// drawings it missed, copying the rest); only the frame's changes are
// damaged, so that the compositor recomposes only those. Qt paints none
// of the window (Qt::WA_PaintOnScreen): its painting goes to PaintWindow.
//
// On its layer (PictureOnLayer) the picture is a subsurface with buffers of
// its own, filled when the picture changes (a picture drawn into one of them,
// PictureBuffer, is shown from there with no copy); a move only tells the
// compositor the new place, so that a frame copies no picture pixels here but
// the trail that the move leaves.
//
// A window of one colour (FillWindow) is one pixel that the compositor
// scales to the window (the viewporter protocol): no buffer of the window's
// size is kept for it.
#include "platform/WindowCanvas.h"

#include <optional>
#include <vector>

struct wl_compositor;
struct wl_display;
struct wl_event_queue;
struct wl_shm;
struct wl_subcompositor;
struct wl_subsurface;
struct wl_surface;
struct wp_viewport;
struct wp_viewporter;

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
    bool PictureOnLayer(bool trails) override;
    QImage PictureBuffer(QSize size) override;
    void Fill(const QRect& area, QRgb colour) override;
    void MakeSurface(QSize size, QRgb colour) override;
    void FillSurface(const QRect& area, QRgb colour) override;
    void ShowSurface(const QRect& area) override;
    void Flush() override;
    bool FillWindow(QRgb colour) override;
    bool HoldsWindowPixels() const override { return true; }
    std::unique_ptr<QPainter> PaintWindow(const QRegion& area) override;

    struct Buffer;

private:
    // A drawing kept for Flush: a picture with its corner at `at`, an area in
    // one colour, or the surface's pixels there. Each covers its area whole.
    struct Drawing {
        QRect area;
        QImage picture;
        QPoint at;
        QRgb colour = 0;
        bool fromSurface = false;
    };
    // The buffers of one surface: the one attached last, which the
    // compositor may hold until another replaces it, and the others.
    struct Buffers {
        std::vector<Buffer*> all;
        Buffer* front = nullptr;
        ~Buffers();
        void Clear();
    };
    void Keep(Drawing drawing);
    void Draw(QPainter& painter, const Drawing& drawing) const;
    // The buffer of this frame, brought up to the last frame where the
    // frame's drawings do not cover it, with the drawings made; null when
    // none can be had (the frame is lost).
    Buffer* Prepare();
    // A buffer of that size that the compositor does not hold; with
    // reuseFront the one attached last when it can be drawn into again.
    Buffer* FreeBuffer(Buffers& buffers, QSize size, bool reuseFront = true);
    // The layer's buffer whose memory the picture is, if any.
    Buffer* LayerBufferOf(const QImage& picture) const;
    // The picture's layer brought to the picture and its place, the trail
    // kept for the window's buffer; false when nothing changed there.
    bool ShowLayer();
    // The window's one colour attached, its buffers of the window's size gone.
    void ShowPlain();
    QRect WindowRect() const;

    QWindow& window_;
    wl_display* display_ = nullptr;
    wl_event_queue* queue_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_subcompositor* subcompositor_ = nullptr;
    wp_viewporter* viewporter_ = nullptr;
    wl_surface* surface_ = nullptr; // Qt's
    int scale_ = 1;
    Buffers windowBuffers_;
    Buffer* back_ = nullptr; // prepared since the last Flush
    std::vector<Drawing> drawings_;
    QRegion damage_;
    QImage picture_, surfaceImage_;

    // The window in one colour: to attach at the next Flush, or attached.
    std::optional<QRgb> plain_;
    bool plainPending_ = false;
    wp_viewport* viewport_ = nullptr; // of Qt's surface, once a colour was shown
    Buffers plainBuffers_;

    // The picture's layer, once asked for.
    wl_surface* layerSurface_ = nullptr;
    wl_subsurface* layer_ = nullptr;
    Buffers layerBuffers_;
    bool trails_ = false;
    bool pictureChanged_ = false; // since it last went to the layer
    QPoint pictureAt_;            // where DrawPicture put it last
    QImage shownPicture_;         // on the layer, at shownArea_
    QRect shownArea_;
};

} // namespace platform
