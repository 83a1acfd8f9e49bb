#include "core/Installation.h"

#include "core/HostPath.h"
#include "core/Text.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>

namespace core {

namespace {

std::string RecordPath(std::string_view windowsDir) {
    return std::string(windowsDir) + "\\pathn1.dat";
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Upper case with both separators spelled "\": how folder paths are compared.
std::string FolderKey(std::string_view path) {
    std::string key = UpperCase(path);
    std::replace(key.begin(), key.end(), '/', '\\');
    return key;
}

// The subfolders of installDir as full paths, compared as FolderKey. The full
// path puts a separator after installDir when it has none, so that a record
// path without its trailing separator names no subfolder.
std::vector<std::string> SubfolderKeys(std::string_view installDir) {
    std::string prefix(installDir);
    if (!prefix.empty() && !IsSeparator(prefix.back())) prefix += '\\';
    std::vector<std::string> keys =
        ListFolder(installDir, EntryKind::Folders, {}, prefix).value_or(std::vector<std::string>{});
    for (std::string& key : keys) key = FolderKey(key);
    return keys;
}

bool Contains(const std::vector<std::string>& keys, const std::string& folder) {
    return std::find(keys.begin(), keys.end(), FolderKey(folder)) != keys.end();
}

std::string NotFoundMessage(const std::string& folder) {
    return "Unable To Locate " + folder + ". Install Some Photos And Try Again.";
}

std::vector<std::string> Bitmaps(const std::string& folder) {
    return ListFolder(folder, EntryKind::Files, ".bmp", folder + '\\')
        .value_or(std::vector<std::string>{});
}

} // namespace

std::string TilePictureName(int tileNumber) {
    return "tile" + std::to_string(tileNumber) + ".bmp";
}

std::string DataFilePath(std::string_view installDir, std::string_view name) {
    std::string path(installDir);
    path += kDataFolder;
    path += '\\';
    path += name;
    return path;
}

std::string DataFolderHostPath(std::string_view installDir) {
    return HostPath(std::string(installDir) + std::string(kDataFolder));
}

const std::string& ThumbnailFor(const Installation& installation, int photoNumber) {
    if (photoNumber >= 1 && std::size_t(photoNumber) <= installation.ThumbFiles.size())
        return installation.ThumbFiles[photoNumber - 1];
    return installation.ButtonBackgroundPath;
}

std::optional<std::string> ParseInstallRecord(const Bytes& file) {
    if (file.size() < 2) return std::nullopt;
    const int length = std::int16_t(file[0] | file[1] << 8);
    if (length < 0 || file.size() < 2 + std::size_t(length)) return std::nullopt;
    return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(file.data()) + 2, length));
}

Bytes FormatInstallRecord(std::string_view installDir) {
    const std::string text = Utf8ToCp1252Lossy(installDir);
    if (text.size() > 0x7FFF) return {}; // a length the record cannot hold
    Bytes file{std::uint8_t(text.size()), std::uint8_t(text.size() >> 8)};
    file.insert(file.end(), text.begin(), text.end());
    return file;
}

std::optional<std::string> ReadInstallDir(std::string_view windowsDir) {
    if (windowsDir.empty()) return std::nullopt;
    const auto file = ReadStoredFile(RecordPath(windowsDir));
    return file ? ParseInstallRecord(*file) : std::nullopt;
}

bool WriteInstallRecord(std::string_view windowsDir, std::string_view installDir) {
    // A path the record cannot hold as it is would name another folder.
    if (windowsDir.empty() || !IsCp1252Storable(installDir)) return false;
    const Bytes record = FormatInstallRecord(installDir);
    if (record.empty()) return false;
    // The Windows folder stand-in may not exist yet on a fresh account.
    std::error_code ec;
    std::filesystem::create_directories(HostPath(windowsDir), ec);
    return WriteStoredFile(RecordPath(windowsDir), record);
}

std::optional<std::string> CheckPhotoFolders(Installation& installation, ThumbnailList thumbnails) {
    const std::string& installDir = installation.InstallDir;
    installation.ButtonBackgroundPath = DataFilePath(installDir, kEmptyCellPicture);
    const std::string photoDir = installDir + std::string(kPhotoFolder);
    const std::string thumbDir = installDir + std::string(kThumbFolder);
    installation.PhotoFiles.clear();
    installation.ThumbFiles.clear();
    installation.dataFolder = IdentifyFolder(DataFolderHostPath(installDir));
    const auto subfolders = SubfolderKeys(installDir);
    if (!Contains(subfolders, photoDir)) return NotFoundMessage(photoDir);
    if (!Contains(subfolders, thumbDir)) return NotFoundMessage(thumbDir);
    // The kernel's listing of a large folder is most of start-up's time: the
    // thumbnails are listed on a second thread while the photos are (or
    // after them, when no thread can be started).
    std::future<std::vector<std::string>> thumbs;
    if (thumbnails == ThumbnailList::Read)
        thumbs =
            std::async(std::launch::async | std::launch::deferred, Bitmaps, std::cref(thumbDir));
    installation.PhotoFiles = Bitmaps(photoDir);
    if (installation.PhotoFiles.empty()) return "Please Use The CDROM to Install Some Photos.";
    if (thumbnails == ThumbnailList::Read) installation.ThumbFiles = thumbs.get();
    // Entries are never empty texts (each holds its folder), so an empty list is the case left.
    const bool anyThumbnail = thumbnails == ThumbnailList::Read
                                  ? !installation.ThumbFiles.empty()
                                  : HasEntry(thumbDir, EntryKind::Files, ".bmp");
    if (!anyThumbnail) return "Unable To Find Any Photos. Install Some Photos And Try Again.";
    return std::nullopt;
}

bool MadeFromFolders(std::string_view installDir) {
    return FileExists(std::string(installDir) + std::string(kSourcesFile));
}

} // namespace core
