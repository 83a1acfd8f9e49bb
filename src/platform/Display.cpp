#include "platform/Display.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// While the display is being opened, Qt's complaints are held back: a
// failure becomes one clear line of the caller's instead of Qt's abort.
QtMessageHandler previousHandler = nullptr;

void HoldBackWhileOpening(QtMsgType type, const QMessageLogContext&, const QString&) {
    // Qt gives up on the display with a fatal message and would abort after it.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "tessera: %s\n", kNoDisplayMessage);
        std::fflush(stderr);
        std::_Exit(1);
    }
}

constexpr const char* kNoWaylandFrames = "QT_WAYLAND_DISABLE_WINDOWDECORATION";

bool EnvironmentNamesADisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

} // namespace

std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv, WindowFrames frames) {
    if (!EnvironmentNamesADisplay()) return nullptr;
    // On Wayland Qt draws window frames itself, and to see whether it can it
    // loads the OpenGL stack (some 70 MiB) before the first window shows.
    // Windows without frames need none of it.
    if (frames == WindowFrames::None && !qEnvironmentVariableIsSet(kNoWaylandFrames))
        qputenv(kNoWaylandFrames, "1");
    previousHandler = qInstallMessageHandler(HoldBackWhileOpening);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
    return application;
}

void StartNoSessionBus() {
    // An address of no kind of connection: connecting to it fails at once.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

bool WindowSystemPlacesWindows() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

namespace {
// Qt's sound service says this on every start when no sound server runs.
constexpr const char* kNoSoundServer = "pa_context_connect() failed";

void DropNoSoundServer(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.contains(QLatin1String(kNoSoundServer))) return;
    if (previousHandler)
        previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}
} // namespace

void QuietenSoundService() {
    previousHandler = qInstallMessageHandler(DropNoSoundServer);
}

} // namespace platform
