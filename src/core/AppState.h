#pragma once
// The process-wide records of a run, created by start-up: the installation
// and its picture lists, the settings, the arrangements, the set list, the
// centred window positions, the configuration flag, the saver's scale
// setting and the exit rule's state; and the run's window-system state: the
// screen pointer, the window that XScreenSaver gave the saver, and the
// editor's double-click flag.
#include "core/Arrangement.h"
#include "core/ExitRule.h"
#include "core/Installation.h"
#include "core/Positions.h"
#include "core/Settings.h"
#include "core/Sources.h"

#include <cstdint>
#include <optional>
#include <string>

namespace core {

// The shapes of the screen pointer, by the numbers of the design.
enum class PointerShape { Default = 0, Hourglass = 11 };

// The screen pointer over the program's windows: its shape, and whether the
// saver hides it.
struct PointerState {
    PointerShape shape = PointerShape::Default;
    bool hidden = false;
};

// The window that XScreenSaver runs the saver in: its X window id (0: none,
// the saver covers the screens) and its size in device pixels.
struct HostArea {
    std::uint32_t window = 0;
    int width = 0, height = 0;
};

struct AppState {
    Installation installation;
    SaverSettings settings;
    SaverArrangement saver;
    CalendarArrangement calendar;
    SetList sets;
    // Where each photo of the installation was made from, once the editor has
    // opened (ReadPhotoOrigins; empty for an installation not made from
    // folders): an update under the editor is then carried over photo by photo.
    std::optional<PhotoOrigins> origins;
    CentredPositions positions{};
    std::int16_t ConfigMode = 0;
    std::string programDir;                  // where MODEN1.DAT lives
    SaverScale saverScale = SaverScale::Fit; // from tessera.ini
    ExitRule exitRule;
    PointerState pointer;
    HostArea host;
    // The editor's first click of a possible double click: off when the
    // program starts, and kept from one opening of the editor to the next.
    bool doubleClickFlag = false;
};

} // namespace core
