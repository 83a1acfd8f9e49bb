/*
 * Finds the X11 window that the environment names as host and watches it afterwards.
 * FindHostWindow turns the variable's text into an id and asks the X server for the window's class
 * and size; each failure becomes a one-line error. HostWindowWatch then selects the window's
 * structure events and filters them out of Qt's native event stream as Resized and Gone.
 */
#include "platform/HostWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace platform {

namespace {

// Null without an application object or when Qt runs on another platform than X11; both callers
// test for it.
xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::string Hex(std::uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", unsigned(id));
    return text;
}

std::string Describe(std::string_view what) {
    return std::string(kHostWindowVariable) + " " + std::string(what);
}

} // namespace

// "0x2c00007" and "46137351" give the same id. A bare "0x" is too short to count as a prefix, so
// it is read as decimal and fails at the x.
std::optional<std::uint32_t> ParseWindowId(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    // from_chars takes no sign, space or prefix of its own here: every
    // character must be a digit of the base.
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    // Parsed in 64 bits so that a value just over the range, such as 4294967296, is seen and
    // refused instead of cut to 32 bits.
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value == 0 || value > 0xFFFFFFFFu) return std::nullopt;
    return std::uint32_t(value);
}

HostLookup FindHostWindow() {
    const char* value = std::getenv(kHostWindowVariable);
    // Host and error both empty means that no host was asked for, which is not a failure.
    if (!value || !*value) return {};
    const std::optional<std::uint32_t> id = ParseWindowId(value);
    if (!id) {
        return {std::nullopt, Describe("is not a window id (a decimal number, or 0x and "
                                       "hexadecimal digits): \"" +
                                       std::string(value) + "\"")};
    }
    xcb_connection_t* c = Connection();
    if (!c) {
        return {std::nullopt, Describe("needs an X11 display; this one is \"" +
                                       QGuiApplication::platformName().toStdString() + "\"")};
    }
    // Both requests fail with BadWindow for an id that names no window (a
    // pixmap, a font, a window that is gone); the error comes back instead
    // of the reply, not through Qt's error handler.
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, *id), &error), &std::free);
    std::free(error);
    if (!attributes) return {std::nullopt, Describe("names no window on the display: " + Hex(*id))};
    if (attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
        return {std::nullopt,
                Describe("names an input-only window, which cannot show pictures: " + Hex(*id))};
    // The window can vanish between the two requests, so the second reply is tested as the first
    // was. The pointer was freed above and is cleared before its next use.
    error = nullptr;
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, *id), &error), &std::free);
    std::free(error);
    if (!geometry) return {std::nullopt, Describe("names no window on the display: " + Hex(*id))};
    return {HostWindow{*id, QSize(geometry->width, geometry->height)}, {}};
}

HostWindowWatch::HostWindowWatch(std::uint32_t id, QObject* parent) : QObject(parent), id_(id) {
    xcb_connection_t* c = Connection();
    if (!c) return;
    // Event selections belong to each client: this adds ours to the host's
    // owner's without touching them.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, id_, XCB_CW_EVENT_MASK, &mask);
    // xcb only queues the request; without the flush the selection could wait unsent.
    xcb_flush(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

HostWindowWatch::~HostWindowWatch() {
    // The application object may be gone before this one.
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool HostWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events that another client sent with SendEvent; without it they match the
    // same cases.
    switch (event->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = static_cast<const xcb_configure_notify_event_t*>(message);
        if (configure->window == id_) emit Resized(QSize(configure->width, configure->height));
        // False lets Qt and other filters handle the event as well.
        return false;
    }
    case XCB_DESTROY_NOTIFY:
        if (static_cast<const xcb_destroy_notify_event_t*>(message)->window == id_) emit Gone();
        return false;
    default:
        return false;
    }
}

} // namespace platform
