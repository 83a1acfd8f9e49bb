/*
 * Checks that WaylandMarkName appends the socket's full path to "tessera-running/1000".
 */
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

namespace {

TEST(SingleInstance, WaylandMarkNamesTheCompositorsSocket) {
    // An empty display counts as wayland-0 in the runtime directory; an absolute one is the path
    // itself, with or without that directory, which a relative one needs.
    const struct {
        const char* display;
        const char* runtime;
        const char* name;
    } cases[] = {
        {"wayland-1", "/run/user/1000", "tessera-running/1000/run/user/1000/wayland-1"},
        {"", "/run/user/1000", "tessera-running/1000/run/user/1000/wayland-0"},
        {"/tmp/sway/wl", "", "tessera-running/1000/tmp/sway/wl"},
        {"/tmp/sway/wl", "/run/user/1000", "tessera-running/1000/tmp/sway/wl"},
        {"wayland-1", "", ""}, // no socket to name
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::WaylandMarkName(1000, c.display, c.runtime), c.name)
            << c.display << " in " << c.runtime;
}

} // namespace
