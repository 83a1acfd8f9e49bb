#include "platform/ServerCanvas.h"

#include <QGuiApplication>
#include <QSysInfo>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace platform {

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

const xcb_visualtype_t* FindVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen))
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem;
             xcb_depth_next(&depth))
            for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem;
                 xcb_visualtype_next(&visual))
                if (visual.data->visual_id == id) return visual.data;
    return nullptr;
}

// Whether the server's pixels of a depth are laid out as Qt's RGB32 images
// (0xffRRGGBB in 32 bits of this machine's byte order), so that an image's
// rows go to the server as they are.
bool PixelsAsQtHoldsThem(const xcb_setup_t* setup, std::uint8_t depth,
                         const xcb_visualtype_t& visual) {
    if (visual._class != XCB_VISUAL_CLASS_TRUE_COLOR || visual.red_mask != 0xff0000 ||
        visual.green_mask != 0xff00 || visual.blue_mask != 0xff)
        return false;
    const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if (setup->image_byte_order !=
        (littleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST))
        return false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem;
         xcb_format_next(&format))
        if (format.data->depth == depth)
            return format.data->bits_per_pixel == 32 && format.data->scanline_pad == 32;
    return false;
}

xcb_rectangle_t XRect(const QRect& r) {
    return {std::int16_t(r.x()), std::int16_t(r.y()), std::uint16_t(r.width()),
            std::uint16_t(r.height())};
}

} // namespace

// Whether the server takes pictures from shared memory.
bool ServerSharesMemory(xcb_connection_t* c) {
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    if (!shm || !shm->present) return false;
    Reply<xcb_shm_query_version_reply_t> version(
        xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr), &std::free);
    return version != nullptr;
}

ServerCanvas::ServerCanvas(QWindow& window, Transfer transfer) {
    xcb_connection_t* c = Connection();
    if (!c || !window.handle()) return;
    const xcb_window_t id = xcb_window_t(window.winId());
    // Two answers, once: the window's depth and visual.
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr), &std::free);
    if (!geometry || !attributes) return;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_visualtype_t* visual = FindVisual(setup, attributes->visual);
    if (!visual || !PixelsAsQtHoldsThem(setup, geometry->depth, *visual)) return;
    c_ = c;
    window_ = id;
    depth_ = geometry->depth;
    gc_ = xcb_generate_id(c_);
    // Copies and fills send no exposure events back.
    const std::uint32_t exposures = 0;
    xcb_create_gc(c_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &exposures);
    shared_ = transfer == Transfer::Shared && ServerSharesMemory(c_);
}

ServerCanvas::~ServerCanvas() {
    // The connection is Qt's: it may be gone already when the program ends.
    // Only this process's hold on the segment goes then (with memory_);
    // the server lets go of it when the connection ends.
    if (!gc_ || Connection() != c_) return;
    FreeSegment();
    if (picture_) xcb_free_pixmap(c_, picture_);
    if (surface_) xcb_free_pixmap(c_, surface_);
    xcb_free_gc(c_, gc_);
    xcb_flush(c_);
}

void ServerCanvas::SetPicture(const QImage& picture) {
    if (!gc_ || picture.isNull()) return;
    // Rows of RGB32 pixels with nothing between them, as the server's are.
    QImage pixels = picture.format() == QImage::Format_RGB32
                        ? picture
                        : picture.convertToFormat(QImage::Format_RGB32);
    if (pixels.bytesPerLine() != pixels.width() * 4) pixels = pixels.copy();
    if (shared_ && MakeSegment(pixels.size())) return SharePicture(pixels);
    if (pixels.size() != pictureSize_) {
        if (picture_) xcb_free_pixmap(c_, picture_);
        picture_ = xcb_generate_id(c_);
        xcb_create_pixmap(c_, depth_, picture_, window_, std::uint16_t(pixels.width()),
                          std::uint16_t(pixels.height()));
        pictureSize_ = pixels.size();
    }
    Upload(picture_, pixels);
}

void ServerCanvas::DrawPicture(QPoint at) {
    if (shared_ && kept_) {
        const auto w = std::uint16_t(segmentSize_.width()),
                   h = std::uint16_t(segmentSize_.height());
        xcb_shm_put_image(c_, window_, gc_, w, h, 0, 0, w, h, std::int16_t(at.x()),
                          std::int16_t(at.y()), depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
        // After the first copy of a new picture, as the next one will most
        // likely follow soon (a transition's frames), a request whose answer
        // tells that the server is done with it, in by then. Later copies of
        // the same picture are confirmed only when a new picture comes.
        if (fresh_) {
            if (readBy_) xcb_discard_reply(c_, *readBy_);
            readBy_ = xcb_get_input_focus(c_).sequence;
        } else {
            unconfirmed_ = true;
        }
        fresh_ = false;
        return;
    }
    if (picture_) Copy(picture_, QRect(QPoint(0, 0), pictureSize_), at);
}

void ServerCanvas::Fill(const QRect& area, QRgb colour) {
    FillOn(window_, area, colour);
}

void ServerCanvas::MakeSurface(QSize size, QRgb colour) {
    if (!gc_ || size.isEmpty()) return;
    if (size != surfaceSize_) {
        if (surface_) xcb_free_pixmap(c_, surface_);
        surface_ = xcb_generate_id(c_);
        xcb_create_pixmap(c_, depth_, surface_, window_, std::uint16_t(size.width()),
                          std::uint16_t(size.height()));
        surfaceSize_ = size;
    }
    FillSurface(QRect(QPoint(0, 0), size), colour);
}

void ServerCanvas::FillSurface(const QRect& area, QRgb colour) {
    if (surface_) FillOn(surface_, area, colour);
}

void ServerCanvas::ShowSurface(const QRect& area) {
    if (surface_) Copy(surface_, area, area.topLeft());
}

void ServerCanvas::Flush() {
    if (gc_) xcb_flush(c_);
}

void ServerCanvas::SetColour(QRgb colour) {
    colour = qRgb(qRed(colour), qGreen(colour), qBlue(colour));
    if (colour_ == colour) return;
    const std::uint32_t pixel = colour & 0xffffffu;
    xcb_change_gc(c_, gc_, XCB_GC_FOREGROUND, &pixel);
    colour_ = colour;
}

void ServerCanvas::FillOn(std::uint32_t target, const QRect& area, QRgb colour) {
    if (!gc_ || area.isEmpty()) return;
    SetColour(colour);
    const xcb_rectangle_t r = XRect(area);
    xcb_poly_fill_rectangle(c_, target, gc_, 1, &r);
}

void ServerCanvas::Copy(std::uint32_t from, const QRect& area, QPoint to) {
    if (!gc_ || area.isEmpty()) return;
    xcb_copy_area(c_, from, window_, gc_, std::int16_t(area.x()), std::int16_t(area.y()),
                  std::int16_t(to.x()), std::int16_t(to.y()), std::uint16_t(area.width()),
                  std::uint16_t(area.height()));
}

bool ServerCanvas::MakeSegment(QSize size) {
    if (size == segmentSize_) return true;
    FreeSegment();
    const std::size_t bytes = std::size_t(size.width()) * std::size_t(size.height()) * 4;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* at = id < 0 ? reinterpret_cast<void*>(-1) : shmat(id, nullptr, 0);
    if (at != reinterpret_cast<void*>(-1)) {
        memory_ = std::make_shared<Mapping>(static_cast<std::uint8_t*>(at));
        segment_ = xcb_generate_id(c_);
        // One answer: whether the server could attach it (read only: it
        // only reads pictures from it).
        Reply<xcb_generic_error_t> error(
            xcb_request_check(c_, xcb_shm_attach_checked(c_, segment_, std::uint32_t(id), 1)),
            &std::free);
        if (error) {
            memory_.reset();
            segment_ = 0;
        }
    }
    // Marked for removal now, the segment goes once both sides have let go
    // of it, also when either ends without doing so.
    if (id >= 0) shmctl(id, IPC_RMID, nullptr);
    if (!memory_) {
        // The server cannot read this process's memory (a display on another
        // machine or in another namespace): pictures go through the connection.
        shared_ = false;
        return false;
    }
    segmentSize_ = size;
    if (picture_) xcb_free_pixmap(c_, picture_);
    picture_ = 0;
    pictureSize_ = {};
    return true;
}

ServerCanvas::Mapping::~Mapping() {
    shmdt(pixels);
}

void ServerCanvas::FreeSegment() {
    if (readBy_) xcb_discard_reply(c_, *readBy_);
    readBy_.reset();
    if (segment_) xcb_shm_detach(c_, segment_);
    segment_ = 0;
    memory_.reset();
    segmentSize_ = {};
    kept_ = fresh_ = unconfirmed_ = false;
}

void ServerCanvas::WaitUntilRead() {
    // The window keeps its own copy of what the server drew: the segment is
    // free once the server has made its last copy from there, which it has
    // when it answers a request sent after that copy.
    if (unconfirmed_) {
        if (readBy_) xcb_discard_reply(c_, *readBy_);
        readBy_ = xcb_get_input_focus(c_).sequence;
        unconfirmed_ = false;
    }
    if (!readBy_) return;
    std::free(xcb_get_input_focus_reply(c_, {*readBy_}, nullptr));
    readBy_.reset();
}

QImage ServerCanvas::PictureBuffer(QSize size) {
    if (!shared_ || size.isEmpty() || !MakeSegment(size)) return {};
    WaitUntilRead();
    // Each picture over the segment holds its memory.
    auto* hold = new std::shared_ptr<Mapping>(memory_);
    return QImage(
        memory_->pixels, size.width(), size.height(), size.width() * 4, QImage::Format_RGB32,
        [](void* held) { delete static_cast<std::shared_ptr<Mapping>*>(held); }, hold);
}

void ServerCanvas::SharePicture(const QImage& pixels) {
    // A picture drawn into the segment (PictureBuffer) is there already.
    if (pixels.constBits() != memory_->pixels) {
        WaitUntilRead();
        std::memcpy(memory_->pixels, pixels.constBits(), std::size_t(pixels.sizeInBytes()));
    }
    kept_ = fresh_ = true;
}

void ServerCanvas::Upload(std::uint32_t target, const QImage& image) {
    // As many whole rows a request as the server takes in one (its longest
    // request, less the request's own fields).
    constexpr std::size_t kRequestFields = 24;
    const std::size_t longest = std::size_t(xcb_get_maximum_request_length(c_)) * 4;
    const std::size_t row = std::size_t(image.width()) * 4;
    const int rows = int(std::max<std::size_t>(1, (longest - kRequestFields) / row));
    // A band of rows lies in one piece (see SetPicture).
    for (int top = 0; top < image.height(); top += rows) {
        const int count = std::min(rows, image.height() - top);
        xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, target, gc_, std::uint16_t(image.width()),
                      std::uint16_t(count), 0, std::int16_t(top), 0, depth_,
                      std::uint32_t(row * count), image.constScanLine(top));
    }
}

} // namespace platform
