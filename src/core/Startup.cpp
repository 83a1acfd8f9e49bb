#include "core/Startup.h"

namespace core {

StartupData LoadStartup(const StartupFolders& folders) {
    StartupData data;
    auto installDir = ReadInstallDir(folders.windowsDir);
    if (!installDir) {
        data.fatalMessage = std::string(kNoInstallRecordMessage);
        return data;
    }
    data.installation.InstallDir = std::move(*installDir);
    data.settings = ReadSettings(folders.programDir);
    if (auto message = CheckPhotoFolders(data.installation)) {
        data.fatalMessage = std::move(message);
        return data;
    }
    const std::string& dir = data.installation.InstallDir;
    const PhotoLookup photos(data.installation.PhotoFiles);
    data.saver = ReadSaver(SaverFilePath(dir), FileKind::Live, dir, photos);
    data.calendar = ReadCalendar(CalendarFilePath(dir), FileKind::Live, dir, photos);
    return data;
}

} // namespace core
