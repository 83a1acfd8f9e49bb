#pragma once
// The file steps of start-up: the installation record, the settings, the
// photo and thumbnail folders, and the two live arrangements.
#include "core/AppState.h"

#include <optional>
#include <string>

namespace core {

struct StartupFolders {
    std::string windowsDir, programDir; // stored paths without trailing separator
};

// Reads into state, in this order: the installation record, the settings,
// the folder checks with the picture lists, SAV.DAT, CAL.DAT. Stops at the
// first fatal problem and returns the message to show before the program
// ends; nothing when start-up can go on. With ThumbnailList::CheckOnly the
// thumbnail list stays empty (the saver's windows never use it).
std::optional<std::string> LoadStartup(const StartupFolders& folders, AppState& state,
                                       ThumbnailList thumbnails = ThumbnailList::Read);

// Reads the installation again after the installer changed it: the record,
// the folder checks with both picture lists, SAV.DAT, CAL.DAT and the set
// list. On a fatal problem returns its message and leaves state as it was.
std::optional<std::string> ReloadInstallation(std::string_view windowsDir, AppState& state);

} // namespace core
