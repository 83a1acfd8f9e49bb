#include "platform/SurfaceCanvas.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <qpa/qplatformnativeinterface.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <viewporter-client.h> // generated from platform/wayland/viewporter.xml

namespace platform {

// Drawings that a buffer behind the one attached last makes again (a tick's
// trail strips: drawn from the strips' own pictures, which are at hand, they
// cost a fraction of a copy from the buffer that the compositor reads) before
// it copies what it lacks instead.
constexpr std::size_t kMostMissed = 64;

// A buffer's shared memory, mapped; pictures handed out over it
// (PictureBuffer) keep it mapped after the buffer goes.
struct Mapping {
    void* data = MAP_FAILED;
    std::size_t bytes = 0;
    ~Mapping() {
        if (data != MAP_FAILED) ::munmap(data, bytes);
    }
};

struct SurfaceCanvas::Buffer {
    wl_buffer* buffer = nullptr;
    std::shared_ptr<Mapping> memory;
    QImage image; // over memory
    bool busy = false;
    // Where it lags behind the buffer attached last: the drawings made since
    // that can be made again, after a copy of the stale pixels (any others).
    QRegion stale;
    std::vector<Drawing> missed;

    // A drawing made in another buffer.
    void Missed(const Drawing& d) {
        if (d.fromSurface || missed.size() >= kMostMissed) return Lost(d.area);
        missed.push_back(d);
    }
    // Pixels drawn in another buffer that only a copy brings here: drawings
    // missed before them would go over them, and are copied too.
    void Lost(const QRegion& area) {
        for (const Drawing& d : missed) stale += d.area;
        missed.clear();
        stale += area;
    }

    ~Buffer() {
        if (buffer) wl_buffer_destroy(buffer);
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

struct Globals {
    wl_shm* shm = nullptr;
    wl_compositor* compositor = nullptr;
    wl_subcompositor* subcompositor = nullptr;
    wp_viewporter* viewporter = nullptr;
};

template <class T>
void Bind(T*& global, wl_registry* registry, std::uint32_t name, const wl_interface& interface,
          std::uint32_t version) {
    if (!global) global = static_cast<T*>(wl_registry_bind(registry, name, &interface, version));
}

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
    auto& globals = *static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_shm_interface.name) == 0)
        Bind(globals.shm, registry, name, wl_shm_interface, 1);
    // Version 4 damages a surface in its buffer's pixels.
    else if (std::strcmp(interface, wl_compositor_interface.name) == 0 && version >= 4)
        Bind(globals.compositor, registry, name, wl_compositor_interface, 4);
    else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0)
        Bind(globals.subcompositor, registry, name, wl_subcompositor_interface, 1);
    else if (std::strcmp(interface, wp_viewporter_interface.name) == 0)
        Bind(globals.viewporter, registry, name, wp_viewporter_interface, 1);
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
    Globals globals;
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip_queue(display_, queue_);
    wl_registry_destroy(registry);
    shm_ = globals.shm;
    compositor_ = globals.compositor;
    subcompositor_ = globals.subcompositor;
    viewporter_ = globals.viewporter;
}

SurfaceCanvas::Buffers::~Buffers() {
    Clear();
}

void SurfaceCanvas::Buffers::Clear() {
    for (Buffer* b : all) delete b;
    all.clear();
    front = nullptr;
}

SurfaceCanvas::~SurfaceCanvas() {
    // Every object of the queue goes before it.
    if (layer_) wl_subsurface_destroy(layer_);
    if (layerSurface_) wl_surface_destroy(layerSurface_);
    if (viewport_) wp_viewport_destroy(viewport_);
    layerBuffers_.Clear();
    windowBuffers_.Clear();
    plainBuffers_.Clear();
    if (viewporter_) wp_viewporter_destroy(viewporter_);
    if (subcompositor_) wl_subcompositor_destroy(subcompositor_);
    if (compositor_) wl_compositor_destroy(compositor_);
    if (shm_) wl_shm_destroy(shm_);
    if (queue_) wl_event_queue_destroy(queue_);
}

SurfaceCanvas::Buffer* SurfaceCanvas::FreeBuffer(Buffers& buffers, QSize size, bool reuseFront) {
    wl_display_dispatch_queue_pending(display_, queue_); // the buffers given back
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Buffers of another size (the window was resized) go once free.
        for (auto it = buffers.all.begin(); it != buffers.all.end();) {
            if ((*it)->busy || (*it)->image.size() == size) {
                ++it;
                continue;
            }
            if (buffers.front == *it) buffers.front = nullptr;
            delete *it;
            it = buffers.all.erase(it);
        }
        // The one on the screen when the compositor no longer reads it (it
        // copied it): nothing to catch up with.
        if (reuseFront && buffers.front && !buffers.front->busy) return buffers.front;
        for (Buffer* b : buffers.all)
            if (!b->busy && (reuseFront || b != buffers.front)) return b;
        if (buffers.all.size() < kMostBuffers || waited.elapsed() > kLongestWaitMs) break;
        if (wl_display_roundtrip_queue(display_, queue_) < 0) return nullptr;
    }
    const int stride = size.width() * 4;
    const std::size_t bytes = std::size_t(stride) * std::size_t(size.height());
    if (size.isEmpty() || bytes > std::size_t(INT32_MAX)) return nullptr;
    const int fd = ::memfd_create("tessera-canvas", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    auto b = std::make_unique<Buffer>();
    b->memory = std::make_shared<Mapping>();
    if (::ftruncate(fd, off_t(bytes)) == 0)
        b->memory->data = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (b->memory->data == MAP_FAILED) {
        ::close(fd);
        return nullptr;
    }
    b->memory->bytes = bytes;
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, int(bytes));
    b->buffer = wl_shm_pool_create_buffer(pool, 0, size.width(), size.height(), stride,
                                          WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    ::close(fd);
    wl_buffer_add_listener(b->buffer, &kBufferListener, b.get());
    // Qt's RGB32 pixels (0xffRRGGBB in the machine's byte order) are the
    // compositor's XRGB8888.
    b->image = QImage(static_cast<uchar*>(b->memory->data), size.width(), size.height(), stride,
                      QImage::Format_RGB32);
    b->stale = QRect(QPoint(0, 0), size);
    buffers.all.push_back(b.get());
    return b.release();
}

QRect SurfaceCanvas::WindowRect() const {
    return {QPoint(0, 0), window_.size() * scale_};
}

SurfaceCanvas::Buffer* SurfaceCanvas::Prepare() {
    if (!Available()) return nullptr;
    if (!back_) {
        back_ = FreeBuffer(windowBuffers_, WindowRect().size());
        if (!back_) {
            drawings_.clear();
            damage_ = QRegion();
            return nullptr;
        }
        QRegion covered;
        for (const Drawing& d : drawings_) covered += d.area;
        Buffer* front = windowBuffers_.front;
        CopyPainter painter(back_->image);
        if (plain_) {
            // The screen shows the one colour.
            for (const QRect& r : back_->stale.subtracted(covered))
                painter.fillRect(r, QColor::fromRgb(*plain_));
        } else if (front && front != back_) {
            for (const QRect& r : back_->stale.subtracted(covered))
                painter.drawImage(r.topLeft(), front->image, r);
        }
        for (const Drawing& d : back_->missed) Draw(painter, d);
        back_->stale = QRegion();
        back_->missed.clear();
    }
    // Drawings kept after a painting of this frame go on top of it.
    if (!drawings_.empty()) {
        CopyPainter painter(back_->image);
        for (const Drawing& d : drawings_) {
            Draw(painter, d);
            for (Buffer* b : windowBuffers_.all)
                if (b != back_) b->Missed(d);
        }
        drawings_.clear();
    }
    return back_;
}

void SurfaceCanvas::Draw(QPainter& painter, const Drawing& d) const {
    if (d.fromSurface)
        painter.drawImage(d.area.topLeft(), surfaceImage_, d.area);
    else if (!d.picture.isNull())
        painter.drawImage(d.area.topLeft(), d.picture, d.area.translated(-d.at));
    else
        painter.fillRect(d.area, QColor::fromRgb(d.colour));
}

void SurfaceCanvas::Keep(Drawing drawing) {
    if (!Available()) return;
    drawing.area = drawing.area.intersected(WindowRect());
    if (drawing.area.isEmpty()) return;
    damage_ += drawing.area;
    drawings_.push_back(std::move(drawing));
}

void SurfaceCanvas::SetPicture(const QImage& picture) {
    picture_ = picture;
    // A picture in a buffer of the layer is shown from there as it is; any
    // other is drawn, one to one.
    if (!LayerBufferOf(picture_)) picture_.setDevicePixelRatio(1);
    pictureChanged_ = true;
}

SurfaceCanvas::Buffer* SurfaceCanvas::LayerBufferOf(const QImage& picture) const {
    for (Buffer* b : layerBuffers_.all)
        if (picture.constBits() == b->image.constBits() && picture.size() == b->image.size() &&
            picture.bytesPerLine() == b->image.bytesPerLine() &&
            picture.format() == QImage::Format_RGB32)
            return b;
    return nullptr;
}

QImage SurfaceCanvas::PictureBuffer(QSize size) {
    // Only the layer shows a picture from its own buffer, which is a whole
    // number of its logical pixels.
    if (!layer_ || size.isEmpty() || size.width() % scale_ || size.height() % scale_) return {};
    // Not the one on the screen: the compositor may still read it, and with
    // trails the next move leaves its picture behind.
    Buffer* b = FreeBuffer(layerBuffers_, size, false);
    if (!b) return {};
    auto* hold = new std::shared_ptr<Mapping>(b->memory);
    return QImage(
        static_cast<uchar*>(b->memory->data), size.width(), size.height(), b->image.bytesPerLine(),
        QImage::Format_RGB32,
        [](void* held) { delete static_cast<std::shared_ptr<Mapping>*>(held); }, hold);
}

void SurfaceCanvas::DrawPicture(QPoint at) {
    if (picture_.isNull()) return;
    if (!layer_) return Keep({QRect(at, picture_.size()), picture_, at});
    // The layer's place is in the window's logical pixels.
    pictureAt_ = {at.x() / scale_ * scale_, at.y() / scale_ * scale_};
}

bool SurfaceCanvas::PictureOnLayer(bool trails) {
    if (!Available() || !compositor_ || !subcompositor_) return false;
    trails_ = trails;
    if (layer_) return true;
    layerSurface_ = wl_compositor_create_surface(compositor_);
    layer_ = wl_subcompositor_get_subsurface(subcompositor_, layerSurface_, surface_);
    // Input goes through to the window, which ends the saver on it.
    wl_region* none = wl_compositor_create_region(compositor_);
    wl_surface_set_input_region(layerSurface_, none);
    wl_region_destroy(none);
    wl_surface_set_buffer_scale(layerSurface_, scale_);
    // The layer is synchronised with the window: its picture and its place
    // change with the window's commit, in one frame.
    return true;
}

bool SurfaceCanvas::ShowLayer() {
    if (!layer_ || picture_.isNull()) return false;
    // A buffer of the layer is a whole number of its logical pixels.
    const QSize size(picture_.width() / scale_ * scale_, picture_.height() / scale_ * scale_);
    if (size.isEmpty()) return false;
    const QRect to(pictureAt_, size);
    if (!pictureChanged_ && to == shownArea_) return false;
    if (pictureChanged_) {
        // A picture drawn into a free buffer of the layer is there already.
        Buffer* b = LayerBufferOf(picture_);
        if (!b || b->busy) {
            b = FreeBuffer(layerBuffers_, size, false);
            if (!b) return false;
            QImage picture = picture_;
            picture.setDevicePixelRatio(1);
            CopyPainter(b->image).drawImage(0, 0, picture);
        }
        wl_surface_attach(layerSurface_, b->buffer, 0, 0);
        wl_surface_damage_buffer(layerSurface_, 0, 0, size.width(), size.height());
        if (size != shownArea_.size()) {
            wl_region* opaque = wl_compositor_create_region(compositor_);
            wl_region_add(opaque, 0, 0, size.width() / scale_, size.height() / scale_);
            wl_surface_set_opaque_region(layerSurface_, opaque);
            wl_region_destroy(opaque);
        }
        wl_surface_commit(layerSurface_);
        b->busy = true;
        layerBuffers_.front = b;
    }
    if (to.topLeft() != shownArea_.topLeft() || shownPicture_.isNull())
        wl_subsurface_set_position(layer_, to.x() / scale_, to.y() / scale_);
    // The trail: what the move uncovers keeps the picture's image there, under
    // what the frame draws. Each strip is copied out: the layer's buffer that
    // holds the picture may take the next one before every window buffer has
    // the strip.
    if (trails_ && !shownPicture_.isNull()) {
        std::vector<Drawing> trail;
        for (const QRect& strip : QRegion(shownArea_).subtracted(to)) {
            const QRect r = strip.intersected(WindowRect());
            if (r.isEmpty()) continue;
            QImage piece = shownPicture_.copy(r.translated(-shownArea_.topLeft()));
            piece.setDevicePixelRatio(1);
            trail.push_back({r, std::move(piece), r.topLeft()});
            damage_ += r;
        }
        drawings_.insert(drawings_.begin(), trail.begin(), trail.end());
    }
    shownPicture_ = picture_;
    shownArea_ = to;
    pictureChanged_ = false;
    return true;
}

void SurfaceCanvas::Fill(const QRect& area, QRgb colour) {
    Keep({area, {}, {}, colour});
}

void SurfaceCanvas::MakeSurface(QSize size, QRgb colour) {
    surfaceImage_ = QImage(size, QImage::Format_RGB32);
    surfaceImage_.fill(colour);
}

void SurfaceCanvas::FillSurface(const QRect& area, QRgb colour) {
    if (!surfaceImage_.isNull()) CopyPainter(surfaceImage_).fillRect(area, QColor::fromRgb(colour));
}

void SurfaceCanvas::ShowSurface(const QRect& area) {
    if (!surfaceImage_.isNull()) Keep({area.intersected(surfaceImage_.rect()), {}, {}, 0, true});
}

std::unique_ptr<QPainter> SurfaceCanvas::PaintWindow(const QRegion& area) {
    Buffer* buffer = Prepare();
    if (!buffer) return nullptr;
    const QRegion painted = area.intersected(buffer->image.rect());
    damage_ += painted;
    for (Buffer* b : windowBuffers_.all)
        if (b != buffer) b->Lost(painted);
    auto painter = std::make_unique<QPainter>(&buffer->image);
    painter->scale(scale_, scale_); // the window's logical pixels, as Qt's painter has them
    return painter;
}

bool SurfaceCanvas::FillWindow(QRgb colour) {
    if (!Available() || !viewporter_) return false;
    // Whatever was drawn for this frame goes under the colour.
    drawings_.clear();
    damage_ = QRegion();
    back_ = nullptr;
    plain_ = colour;
    plainPending_ = true;
    return true;
}

void SurfaceCanvas::ShowPlain() {
    plainPending_ = false;
    // Three logical pixels (a buffer is a whole number of them), of which the
    // middle one is scaled: the compositor's rounding at the window's far
    // edges then still falls on the colour.
    const int side = 3 * scale_;
    Buffer* b = FreeBuffer(plainBuffers_, QSize(side, side));
    if (!b) return;
    b->image.fill(*plain_);
    if (!viewport_) viewport_ = wp_viewporter_get_viewport(viewporter_, surface_);
    wp_viewport_set_source(viewport_, wl_fixed_from_int(1), wl_fixed_from_int(1),
                           wl_fixed_from_int(1), wl_fixed_from_int(1));
    wp_viewport_set_destination(viewport_, window_.width(), window_.height());
    wl_surface_attach(surface_, b->buffer, 0, 0);
    wl_surface_damage_buffer(surface_, 0, 0, side, side);
    b->busy = true;
    plainBuffers_.front = b;
}

void SurfaceCanvas::Flush() {
    // A buffer on a window that the compositor has not configured yet is an
    // error that ends the connection: the drawings wait for it (Qt paints the
    // window whole then).
    if (!Available() || !window_.isExposed()) return;
    const bool layerChanged = ShowLayer();
    if (plainPending_) {
        ShowPlain();
        wl_surface_commit(surface_);
        wl_display_flush(display_);
        // The buffers of the window's size are no longer shown; the
        // compositor keeps what it still reads of them itself.
        windowBuffers_.Clear();
        return;
    }
    if (!damage_.isEmpty() && Prepare()) {
        if (plain_) {
            // The window's own pixels again, at their own size.
            if (viewport_) {
                const wl_fixed_t unset = wl_fixed_from_int(-1);
                wp_viewport_set_source(viewport_, unset, unset, unset, unset);
                wp_viewport_set_destination(viewport_, -1, -1);
            }
            plain_.reset();
        }
        wl_surface_attach(surface_, back_->buffer, 0, 0);
        for (const QRect& r : damage_)
            wl_surface_damage_buffer(surface_, r.x(), r.y(), r.width(), r.height());
        back_->busy = true;
        windowBuffers_.front = back_;
        back_ = nullptr;
    } else if (!layerChanged) {
        return;
    }
    damage_ = QRegion();
    wl_surface_commit(surface_);
    wl_display_flush(display_);
}

} // namespace platform
