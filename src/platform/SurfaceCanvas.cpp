#include "platform/SurfaceCanvas.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cmath>
#include <cstring>
#include <qpa/qplatformnativeinterface.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace platform {

struct SurfaceCanvas::Buffer {
    wl_buffer* buffer = nullptr;
    void* data = MAP_FAILED;
    std::size_t bytes = 0;
    QImage image; // over data
    bool busy = false;
    QRegion stale; // where it lags behind the buffer attached last

    ~Buffer() {
        if (buffer) wl_buffer_destroy(buffer);
        if (data != MAP_FAILED) ::munmap(data, bytes);
    }
};

namespace {

// One buffer on the screen and one drawn into; a third only for a compositor
// that keeps both longer than this (it holds them while it settles a new
// window's place, up to a fifth of a second for sway).
constexpr std::size_t kMostBuffers = 2;
constexpr qint64 kLongestWaitMs = 400;

void Released(void* data, wl_buffer*) {
    static_cast<SurfaceCanvas::Buffer*>(data)->busy = false;
}
const wl_buffer_listener kBufferListener = {Released};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
    if (std::strcmp(interface, wl_shm_interface.name) == 0)
        *static_cast<wl_shm**>(data) =
            static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
}
void GlobalRemoved(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalRemoved};

// Copies pixels one to one (no blending, no scaling), as the X server would.
struct CopyPainter : QPainter {
    explicit CopyPainter(QImage& image) : QPainter(&image) {
        setCompositionMode(QPainter::CompositionMode_Source);
    }
};

} // namespace

SurfaceCanvas::SurfaceCanvas(QWindow& window) : window_(window) {
    if (QGuiApplication::platformName() != QLatin1String("wayland") || !window.handle()) return;
    const qreal ratio = window.devicePixelRatio();
    if (ratio < 1 || ratio != std::round(ratio)) return;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    display_ = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    surface_ = static_cast<wl_surface*>(native->nativeResourceForWindow("surface", &window));
    if (!display_ || !surface_) return;
    scale_ = int(ratio);
    // The canvas's objects answer on a queue of their own, dispatched here
    // only, so that neither Qt's dispatching nor this one runs the other's code.
    queue_ = wl_display_create_queue(display_);
    auto* display = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display), queue_);
    wl_registry* registry = wl_display_get_registry(display);
    wl_proxy_wrapper_destroy(display);
    wl_shm* shm = nullptr;
    wl_registry_add_listener(registry, &kRegistryListener, &shm);
    wl_display_roundtrip_queue(display_, queue_);
    wl_registry_destroy(registry);
    shm_ = shm;
}

SurfaceCanvas::~SurfaceCanvas() {
    for (Buffer* b : buffers_) delete b;
    if (shm_) wl_shm_destroy(shm_);
    if (queue_) wl_event_queue_destroy(queue_);
}

SurfaceCanvas::Buffer* SurfaceCanvas::FreeBuffer(QSize size) {
    wl_display_dispatch_queue_pending(display_, queue_); // the buffers given back
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Buffers of another size (the window was resized) go once free.
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if ((*it)->busy || (*it)->image.size() == size) {
                ++it;
                continue;
            }
            if (front_ == *it) front_ = nullptr;
            delete *it;
            it = buffers_.erase(it);
        }
        // The one on the screen when the compositor no longer reads it (it
        // copied it): nothing to catch up with.
        if (front_ && !front_->busy) return front_;
        for (Buffer* b : buffers_)
            if (!b->busy) return b;
        if (buffers_.size() < kMostBuffers || waited.elapsed() > kLongestWaitMs) break;
        if (wl_display_roundtrip_queue(display_, queue_) < 0) return nullptr;
    }
    const int stride = size.width() * 4;
    const std::size_t bytes = std::size_t(stride) * std::size_t(size.height());
    if (size.isEmpty() || bytes > std::size_t(INT32_MAX)) return nullptr;
    const int fd = ::memfd_create("tessera-canvas", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    auto b = std::make_unique<Buffer>();
    if (::ftruncate(fd, off_t(bytes)) == 0)
        b->data = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (b->data == MAP_FAILED) {
        ::close(fd);
        return nullptr;
    }
    b->bytes = bytes;
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, int(bytes));
    b->buffer = wl_shm_pool_create_buffer(pool, 0, size.width(), size.height(), stride,
                                          WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    ::close(fd);
    wl_buffer_add_listener(b->buffer, &kBufferListener, b.get());
    // Qt's RGB32 pixels (0xffRRGGBB in the machine's byte order) are the
    // compositor's XRGB8888.
    b->image = QImage(static_cast<uchar*>(b->data), size.width(), size.height(), stride,
                      QImage::Format_RGB32);
    b->stale = QRect(QPoint(0, 0), size);
    buffers_.push_back(b.get());
    return b.release();
}

SurfaceCanvas::Buffer* SurfaceCanvas::Prepare() {
    if (back_ || !Available()) return back_;
    back_ = FreeBuffer(window_.size() * scale_);
    if (!back_) {
        drawings_.clear();
        damage_ = QRegion();
        return nullptr;
    }
    QRegion covered;
    for (const Drawing& d : drawings_) covered += d.area;
    CopyPainter painter(back_->image);
    if (front_ && front_ != back_)
        for (const QRect& r : back_->stale.subtracted(covered))
            painter.drawImage(r.topLeft(), front_->image, r);
    back_->stale = QRegion();
    for (const Drawing& d : drawings_) {
        if (d.fromSurface)
            painter.drawImage(d.area.topLeft(), surfaceImage_, d.area);
        else if (!d.picture.isNull())
            painter.drawImage(d.area.topLeft(), d.picture);
        else
            painter.fillRect(d.area, QColor::fromRgb(d.colour));
    }
    drawings_.clear();
    return back_;
}

void SurfaceCanvas::Keep(Drawing drawing) {
    if (!Available()) return;
    drawing.area = drawing.area.intersected(QRect(QPoint(0, 0), window_.size() * scale_));
    if (drawing.area.isEmpty()) return;
    damage_ += drawing.area;
    drawings_.push_back(std::move(drawing));
}

void SurfaceCanvas::SetPicture(const QImage& picture) {
    picture_ = picture;
    picture_.setDevicePixelRatio(1);
}

void SurfaceCanvas::DrawPicture(QPoint at) {
    if (!picture_.isNull()) Keep({QRect(at, picture_.size()), picture_});
}

void SurfaceCanvas::Fill(const QRect& area, QRgb colour) {
    Keep({area, {}, colour});
}

void SurfaceCanvas::MakeSurface(QSize size, QRgb colour) {
    surfaceImage_ = QImage(size, QImage::Format_RGB32);
    surfaceImage_.fill(colour);
}

void SurfaceCanvas::FillSurface(const QRect& area, QRgb colour) {
    if (!surfaceImage_.isNull()) CopyPainter(surfaceImage_).fillRect(area, QColor::fromRgb(colour));
}

void SurfaceCanvas::ShowSurface(const QRect& area) {
    if (!surfaceImage_.isNull()) Keep({area.intersected(surfaceImage_.rect()), {}, 0, true});
}

std::unique_ptr<QPainter> SurfaceCanvas::PaintWindow(const QRegion& area) {
    Buffer* buffer = Prepare();
    if (!buffer) return nullptr;
    damage_ += area.intersected(buffer->image.rect());
    auto painter = std::make_unique<QPainter>(&buffer->image);
    painter->scale(scale_, scale_); // the window's logical pixels, as Qt's painter has them
    return painter;
}

void SurfaceCanvas::Flush() {
    // A buffer on a window that the compositor has not configured yet is an
    // error that ends the connection: the drawings wait for it (Qt paints the
    // window whole then).
    if (!window_.isExposed() || damage_.isEmpty() || !Prepare()) return;
    wl_surface_attach(surface_, back_->buffer, 0, 0);
    for (const QRect& r : damage_)
        wl_surface_damage_buffer(surface_, r.x(), r.y(), r.width(), r.height());
    wl_surface_commit(surface_);
    wl_display_flush(display_);
    for (Buffer* b : buffers_)
        if (b != back_) b->stale += damage_;
    back_->busy = true;
    front_ = back_;
    back_ = nullptr;
    damage_ = QRegion();
}

} // namespace platform
