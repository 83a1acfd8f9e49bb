#include "platform/SingleInstance.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace platform {

namespace {

// X11: the selection "TESSERA_RUNNING_<uid>" on the display. The server
// grab makes the look and the claim one step, so that two copies starting
// together cannot both find the selection free.
bool MarkOnX11(xcb_connection_t* c) {
    const std::string name = "TESSERA_RUNNING_" + std::to_string(::getuid());
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.data()),
                              nullptr),
        &std::free);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!atom || !screen) return true;
    // The selection's owner: a window that is never shown, alive as long as
    // the connection.
    const xcb_window_t owner = xcb_generate_id(c);
    xcb_create_window(c, 0, owner, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_grab_server(c);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> held(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr),
        &std::free);
    const bool free = !held || held->owner == XCB_NONE;
    if (free) xcb_set_selection_owner(c, owner, atom->atom, XCB_CURRENT_TIME);
    xcb_ungrab_server(c);
    xcb_flush(c);
    if (!free) xcb_destroy_window(c, owner);
    return free;
}

// Elsewhere: a listening abstract socket, which the kernel frees when the
// process ends. Another user cannot refuse us by taking our name first: a
// name held by someone else's process counts as free.
bool MarkWithSocket(const std::string& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() + 1 > sizeof address.sun_path) return true;
    name.copy(address.sun_path + 1, name.size()); // the leading 0 makes it abstract
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    // The descriptor stays open on purpose: the mark ends with the process.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        ::listen(fd, 1);
        return true;
    }
    const bool inUse = errno == EADDRINUSE;
    bool ours = false;
    if (inUse && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        ucred peer{};
        socklen_t size = sizeof peer;
        ours =
            ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
    }
    ::close(fd);
    return !ours;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string WaylandMarkName(unsigned uid, std::string_view waylandDisplay,
                            std::string_view runtimeDir) {
    std::string socket(waylandDisplay.empty() ? "wayland-0" : waylandDisplay);
    if (socket.front() != '/') {
        if (runtimeDir.empty()) return {};
        socket = std::string(runtimeDir) + "/" + socket;
    }
    return "tessera-running/" + std::to_string(uid) + socket;
}

bool AcquireSingleInstance() {
    if (!qGuiApp) return true;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return MarkOnX11(x11->connection());
    // The offscreen and other platforms show nothing that two copies could share.
    if (QGuiApplication::platformName() != QLatin1String("wayland")) return true;
    const std::string name = WaylandMarkName(unsigned(::getuid()), Environment("WAYLAND_DISPLAY"),
                                             Environment("XDG_RUNTIME_DIR"));
    return name.empty() || MarkWithSocket(name);
}

} // namespace platform
