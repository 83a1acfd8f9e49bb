#pragma once
// The installation record pathn1.dat in the Windows folder, and the checks of
// the installation's photo and thumbnail folders.
#include "core/HostFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct Installation {
    std::string InstallDir; // ends with a separator; every other path is appended to it
    std::string ButtonBackgroundPath;
    std::vector<std::string> PhotoFiles; // photo number k is PhotoFiles[k - 1]
    std::vector<std::string> ThumbFiles;
};

inline constexpr std::string_view kNoInstallRecordMessage =
    "Unable to locate the QVM directory. Please rerun the Installer and try again.";

// The installation folder of a record, or nothing for a record that is damaged
// (shorter than its length field, or a negative length).
std::optional<std::string> ParseInstallRecord(const Bytes& file);
Bytes FormatInstallRecord(std::string_view installDir);

// windowsDir: the Windows folder (design path without trailing separator).
std::optional<std::string> ReadInstallDir(std::string_view windowsDir);
bool WriteInstallRecord(std::string_view windowsDir, std::string_view installDir);

// Fills the lists of an installation whose InstallDir is set. Returns the
// fatal message to show, or nothing when the installation is usable.
std::optional<std::string> CheckPhotoFolders(Installation& installation);

} // namespace core
