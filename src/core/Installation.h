#pragma once
// The installation record pathn1.dat in the Windows folder, and the checks of
// the installation's photo and thumbnail folders.
#include "core/HostFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The installation's folders and the files of its data folder, as the
// installer writes them and the program reads them.
inline constexpr std::string_view kPhotoFolder = "PHOTOS";
inline constexpr std::string_view kThumbFolder = "TNS";
inline constexpr std::string_view kDataFolder = "DATA";
inline constexpr std::string_view kEmptyCellPicture = "btnbg.bmp";
inline constexpr std::string_view kClickWave = "Click.wav";
inline constexpr std::string_view kCameraWave = "Camera.wav";
inline constexpr std::string_view kDropWave = "drop.wav";
// The installer's record of the picture folders an installation was made
// from, in the installation folder; an installation without it was not.
inline constexpr std::string_view kSourcesFile = "SOURCES.TXT";
bool MadeFromFolders(std::string_view installDir);
// Tile pictures "tile1.bmp" to "tile10.bmp".
inline constexpr int kTileCount = 10;
std::string TilePictureName(int tileNumber);

// InstallDir + "DATA\" + name: a file of the data folder, as a stored path.
std::string DataFilePath(std::string_view installDir, std::string_view name);

struct Installation {
    std::string InstallDir; // ends with a separator; every other path is appended to it
    std::string ButtonBackgroundPath;
    std::vector<std::string> PhotoFiles; // photo number k is PhotoFiles[k - 1]
    std::vector<std::string> ThumbFiles;
    // The data folder as read: an update of the installation puts new folders
    // in the place of the old ones, so another folder there now means that
    // the photos may no longer be those of the lists.
    FolderIdentity dataFolder;
};

// The host path of the installation's data folder.
std::string DataFolderHostPath(std::string_view installDir);

inline constexpr std::string_view kNoInstallRecordMessage =
    "Unable to locate the QVM directory. Please rerun the Installer and try again.";

// The installation folder of a record, or nothing for a record that is damaged
// (shorter than its length field, or a negative length).
std::optional<std::string> ParseInstallRecord(const Bytes& file);
Bytes FormatInstallRecord(std::string_view installDir);

// windowsDir: the Windows folder (stored path without trailing separator).
std::optional<std::string> ReadInstallDir(std::string_view windowsDir);
bool WriteInstallRecord(std::string_view windowsDir, std::string_view installDir);

// Whether start-up lists the thumbnails (the editor shows them) or only
// checks that there is one (the saver's windows never use the list).
enum class ThumbnailList { Read, CheckOnly };

// Fills the lists of an installation whose InstallDir is set (ThumbFiles
// stays empty with CheckOnly). Returns the fatal message to show, or nothing
// when the installation is usable; the same message with either ThumbnailList.
std::optional<std::string> CheckPhotoFolders(Installation& installation,
                                             ThumbnailList thumbnails = ThumbnailList::Read);

// The thumbnail of a photo number: ThumbFiles may be shorter than PhotoFiles,
// so a number without a thumbnail (or 0, no photo) gives the empty-cell picture.
const std::string& ThumbnailFor(const Installation& installation, int photoNumber);

} // namespace core
