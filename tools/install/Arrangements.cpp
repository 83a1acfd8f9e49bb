/*
 * Brings the arrangement files of a data folder into line with photos that were renumbered or
 * removed. The folder is listed first, then each calendar or saver file is parsed, its entries are
 * passed through the caller's rename function, and the file is written back if any entry changed.
 * Files are replaced one at a time, so a failed write ends the run with the earlier files already
 * updated.
 */
#include "Arrangements.h"

#include "core/Arrangement.h"
#include "core/HostFile.h"
#include "core/Sources.h"
#include "core/Text.h"

#include <dirent.h>
#include <vector>

namespace install {

namespace {

// The part of a path after its last separator.
std::string_view LastName(std::string_view path) {
    // Either kind of slash counts, whichever comes last.
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string WithLastName(std::string_view path, std::string_view name) {
    const std::size_t slash = path.find_last_of("\\/");
    // Keeps the folder with its separator, so "a\b.jpg" with "c.jpg" gives "a\c.jpg"; a path
    // without a separator becomes just the name.
    return std::string(path.substr(0, slash == std::string_view::npos ? 0 : slash + 1)) +
           std::string(name);
}

bool IsDigits(std::string_view text) {
    // Without this an empty text would pass, as the loop finds nothing to reject.
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Which files of the data folder hold arrangements, by name in any letter case.
enum class Kind { None, Calendar, Saver };
// kind selects the parser and formatter; fileKind is handed on to the parser.
struct ArrangementFile {
    Kind kind;
    core::FileKind fileKind;
};
ArrangementFile KindOf(const std::string& name) {
    const std::string upper = core::UpperCase(name);
    if (upper == "CAL.DAT") return {Kind::Calendar, core::FileKind::Live};
    if (upper == "SAV.DAT") return {Kind::Saver, core::FileKind::Live};
    const std::string_view view = upper;
    // Three letters and ".DAT" make 7 characters, so anything longer has a middle part:
    // "PSC12.DAT" has 9, which leaves "12". The length test comes first because size() - 7 would
    // wrap round for shorter names.
    if (view.size() > 7 && view.ends_with(".DAT") && IsDigits(view.substr(3, view.size() - 7))) {
        if (view.starts_with("PSC")) return {Kind::Calendar, core::FileKind::Set};
        if (view.starts_with("PSS")) return {Kind::Saver, core::FileKind::Set};
    }
    return {Kind::None, core::FileKind::Live};
}

// Applies `rename` to one entry; false when the entry is to leave.
template <typename Entry> bool Apply(Entry& entry, const PhotoRename& rename, bool* changed) {
    const std::string_view photoName = LastName(entry.photoPath);
    const int number = core::StoredPhotoNumber(photoName);
    // Zero means the name is not that of a stored photo; such an entry stays as it is.
    if (number == 0) return true;
    const std::optional<std::string> name = rename(number);
    if (!name) {
        *changed = true;
        return false;
    }
    if (!core::EqualsNoCase(photoName, *name)) {
        // photoName points into photoPath, so it must not be used after this assignment.
        entry.photoPath = WithLastName(entry.photoPath, *name);
        // The thumbnail takes the photo's new name with its first character replaced by t:
        // "p12.jpg" gives "t12.jpg". The new name must not be empty, or substr throws.
        entry.thumbPath = WithLastName(entry.thumbPath, "t" + name->substr(1));
        *changed = true;
    }
    return true;
}

// Rebuilds the list in its old order without the entries that leave, and returns whether any entry
// left or was renamed.
template <typename Entry> bool Filter(std::vector<Entry>& entries, const PhotoRename& rename) {
    bool changed = false;
    std::vector<Entry> kept;
    kept.reserve(entries.size());
    for (Entry& entry : entries)
        if (Apply(entry, rename, &changed)) kept.push_back(std::move(entry));
    entries = std::move(kept);
    return changed;
}

} // namespace

// A folder that cannot be opened gives an empty list. CSEL.DAT is listed too, although
// UpdateArrangements passes over it.
std::vector<std::string> ArrangementFiles(const std::string& dataFolder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(dataFolder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (KindOf(entry->d_name).kind != Kind::None ||
                core::UpperCase(entry->d_name) == "CSEL.DAT")
                names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

bool UpdateArrangements(const std::string& dataFolder, const PhotoRename& rename,
                        std::string* error) {
    // The names are collected before anything is written, so replacing files cannot disturb the
    // directory walk.
    const std::vector<std::string> names = ArrangementFiles(dataFolder);
    // Paths are rebuilt from the stored names under any folder; only the names matter here.
    const std::string installDir = "\\";
    const core::PhotoLookup noPhotos({});
    for (const std::string& name : names) {
        const ArrangementFile file = KindOf(name);
        if (file.kind == Kind::None) continue;
        const std::string path = dataFolder + "/" + name;
        const std::optional<core::Bytes> bytes = core::ReadFileBytes(path);
        if (!bytes) continue;
        core::Bytes rewritten;
        if (file.kind == Kind::Calendar) {
            core::CalendarArrangement entries =
                core::ParseCalendar(*bytes, file.fileKind, installDir, noPhotos);
            // Nothing changed, so the file on disk is left untouched.
            if (!Filter(entries, rename)) continue;
            rewritten = core::FormatCalendar(entries);
        } else {
            core::SaverArrangement entries =
                core::ParseSaver(*bytes, file.fileKind, installDir, noPhotos);
            if (!Filter(entries, rename)) continue;
            rewritten = core::FormatSaver(entries);
        }
        // error is written only on this path, and must then point to a string.
        if (!core::WriteFileAtomic(path, rewritten)) {
            *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

} // namespace install
