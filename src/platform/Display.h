#pragma once
// Opening the display: the application object of the windows, or a clear
// refusal when there is no display to open, instead of Qt's abort.
#include <QApplication>
#include <memory>

namespace platform {

inline constexpr const char* kNoDisplayMessage =
    "cannot open the display (is DISPLAY or WAYLAND_DISPLAY set to a running display?)";

// Whether the program's windows have frames: the saver's windows have none.
enum class WindowFrames { Some, None };

// The application on the display that the environment names; null, with
// nothing printed, when there is none or it cannot be opened.
std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv,
                                          WindowFrames frames = WindowFrames::Some);

// For the saver: where no session bus runs, none is started. Qt's
// accessibility connects to the session bus as the first window shows, and
// for a program that names no bus libdbus starts one (dbus-launch) and waits
// for it; a bus that runs is used as before. Before OpenDisplay.
void StartNoSessionBus();

// Whether the window system places every window itself, whatever place a
// program asks for (Wayland).
bool WindowSystemPlacesWindows();

// Silences the sound service's complaints when no sound server runs (the
// cues are then silent, which is expected); other messages stay visible.
void QuietenSoundService();

} // namespace platform
