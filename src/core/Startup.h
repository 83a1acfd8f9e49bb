#pragma once
// The file steps of start-up: the installation record, the settings, the
// photo and thumbnail folders, and the two live arrangements.
#include "core/AppState.h"

#include <functional>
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
// saverRead, when given, sees state once SAV.DAT is read, before CAL.DAT:
// what the saver's photos need is known from then on.
std::optional<std::string>
LoadStartup(const StartupFolders& folders, AppState& state,
            ThumbnailList thumbnails = ThumbnailList::Read,
            const std::function<void(const AppState&)>& saverRead = nullptr);

} // namespace core
