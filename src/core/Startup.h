#pragma once
// The file steps of start-up: the installation record, the settings, the
// photo and thumbnail folders, and the two live arrangements.
#include "core/Arrangement.h"
#include "core/Installation.h"
#include "core/Settings.h"

#include <optional>
#include <string>

namespace core {

struct StartupFolders {
    std::string windowsDir, programDir; // design paths without trailing separator
};

struct StartupData {
    Installation installation;
    SaverSettings settings;
    SaverArrangement saver;
    CalendarArrangement calendar;
    // The message to show before the program ends, when start-up cannot go on.
    std::optional<std::string> fatalMessage;
};

// Reads, in this order: the installation record, the settings, the folder
// checks with the picture lists, SAV.DAT, CAL.DAT. Stops at the first fatal
// problem, whose message is then set.
StartupData LoadStartup(const StartupFolders& folders);

} // namespace core
