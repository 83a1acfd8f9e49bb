#include "platform/ServerCanvas.h"

#include <QGuiApplication>
#include <QSysInfo>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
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

ServerCanvas::ServerCanvas(QWindow& window) {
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
}

ServerCanvas::~ServerCanvas() {
    // The connection is Qt's: it may be gone already when the program ends.
    if (!gc_ || Connection() != c_) return;
    if (picture_) xcb_free_pixmap(c_, picture_);
    if (surface_) xcb_free_pixmap(c_, surface_);
    xcb_free_gc(c_, gc_);
    xcb_flush(c_);
}

void ServerCanvas::SetPicture(const QImage& picture) {
    if (!gc_ || picture.isNull()) return;
    const QImage pixels = picture.format() == QImage::Format_RGB32
                              ? picture
                              : picture.convertToFormat(QImage::Format_RGB32);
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

void ServerCanvas::Upload(std::uint32_t target, const QImage& image) {
    // As many whole rows a request as the server takes in one (its longest
    // request, less the request's own fields).
    constexpr std::size_t kRequestFields = 24;
    const std::size_t longest = std::size_t(xcb_get_maximum_request_length(c_)) * 4;
    const std::size_t row = std::size_t(image.width()) * 4;
    const int rows = int(std::max<std::size_t>(1, (longest - kRequestFields) / row));
    // RGB32 rows have no padding: a band of rows lies in one piece.
    for (int top = 0; top < image.height(); top += rows) {
        const int count = std::min(rows, image.height() - top);
        xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, target, gc_, std::uint16_t(image.width()),
                      std::uint16_t(count), 0, std::int16_t(top), 0, depth_,
                      std::uint32_t(row * count), image.constScanLine(top));
    }
}

} // namespace platform
