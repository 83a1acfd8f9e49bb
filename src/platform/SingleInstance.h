#pragma once
// Refuses a second copy: one copy per user and display, whatever the
// environment's folders say. On X11 the display server itself keeps the mark
// (a selection named after the user, owned by a window of the first copy);
// on Wayland an abstract local socket named after the user and the
// compositor's socket. Either goes when the first copy's connection or socket
// closes, however the copy ends. Needs the application object.
#include <string>
#include <string_view>

namespace platform {

// True when this is the only running copy for this user on this display
// (the mark is kept until the process ends). Also true where nothing can be
// marked (a platform without a shared display, or a mark that cannot be made):
// the program then runs rather than refusing to.
bool AcquireSingleInstance();

// The name of the abstract socket for a user and a Wayland display: the
// WAYLAND_DISPLAY value as the compositor's socket path (a relative name lies
// in the runtime folder), empty when there is none.
std::string WaylandMarkName(unsigned uid, std::string_view waylandDisplay,
                            std::string_view runtimeDir);

} // namespace platform
