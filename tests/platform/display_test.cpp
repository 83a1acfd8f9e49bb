/*
 * Checks that StartNoSessionBus turns an unset or empty DBUS_SESSION_BUS_ADDRESS into "disabled:"
 * and leaves an address that is already set as it was.
 */
#include "platform/Display.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(SessionBus, TheSaverStartsNoneWhereNoneRunsAndUsesOneThatRuns) {
    // The environment is shared by the whole process, so the value found here is put back at the
    // end; nullopt means unset, as distinct from set but empty.
    const std::optional<QByteArray> before =
        qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")
            ? std::optional(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
            : std::nullopt;
    const struct {
        const char* name;
        std::optional<QByteArray> address; // nothing: unset
        QByteArray after;
    } cases[] = {
        {"unset", std::nullopt, "disabled:"},
        {"empty", QByteArray(), "disabled:"},
        {"a running bus", "unix:path=/run/user/1000/bus", "unix:path=/run/user/1000/bus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.address)
            qputenv("DBUS_SESSION_BUS_ADDRESS", *c.address);
        else
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        platform::StartNoSessionBus();
        // EXPECT rather than ASSERT: a failed case must not return before the restore below.
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), c.after);
    }
    if (before)
        qputenv("DBUS_SESSION_BUS_ADDRESS", *before);
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace
