/*
 * Fills the application state from disk, each step using what earlier ones stored. The folder
 * check needs the installation folder, and the photo lookup needs the picture list, so it is built
 * after the check. Both arrangements are then read against that one lookup. Just a missing
 * installation record or a failed folder check ends the sequence early.
 */
#include "core/Startup.h"

namespace core {

std::optional<std::string> LoadStartup(const StartupFolders& folders, AppState& state,
                                       ThumbnailList thumbnails,
                                       const std::function<void(const AppState&)>& saverRead) {
    state.programDir = folders.programDir;
    auto installDir = ReadInstallDir(folders.windowsDir);
    if (!installDir) return std::string(kNoInstallRecordMessage);
    state.installation.InstallDir = std::move(*installDir);
    state.settings = ReadSettings(folders.programDir);
    if (auto message = CheckPhotoFolders(state.installation, thumbnails)) return message;
    const std::string& dir = state.installation.InstallDir;
    const PhotoLookup photos(state.installation.PhotoFiles);
    state.saver = ReadSaver(SaverFilePath(dir), FileKind::Live, dir, photos);
    if (saverRead) saverRead(state);
    state.calendar = ReadCalendar(CalendarFilePath(dir), FileKind::Live, dir, photos);
    return std::nullopt;
}

} // namespace core
