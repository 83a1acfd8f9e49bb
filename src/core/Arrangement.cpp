#include "core/Arrangement.h"

#include "core/HostPath.h"
#include "core/Installation.h"
#include "core/Text.h"

#include <algorithm>
#include <limits>

namespace core {

namespace {

constexpr std::int16_t kTag = 2;
constexpr std::size_t kMaxField = std::numeric_limits<std::int16_t>::max();

// Sequential reading of the file's words and strings. A field that the file
// does not hold in full fails, and so does every later one.
class Reader {
public:
    explicit Reader(const Bytes& file) : file_(file) {}

    bool Word(std::int16_t& value) {
        if (file_.size() - at_ < 2) return false;
        value = std::int16_t(file_[at_] | file_[at_ + 1] << 8);
        at_ += 2;
        return true;
    }
    // The string's bytes as stored (Windows-1252).
    bool String(std::string& bytes) {
        std::int16_t length = 0;
        if (!Word(length) || length < 0 || file_.size() - at_ < std::size_t(length)) return false;
        bytes.assign(reinterpret_cast<const char*>(file_.data()) + at_, std::size_t(length));
        at_ += std::size_t(length);
        return true;
    }
    // The record count of the header, 0 for a file without a valid header.
    int Count() {
        std::int16_t tag = 0, count = 0;
        if (!Word(tag) || tag != kTag || !Word(count) || count <= 0) return 0;
        return count;
    }

private:
    const Bytes& file_;
    std::size_t at_ = 0;
};

void PutWord(Bytes& file, std::int16_t value) {
    file.push_back(std::uint8_t(value));
    file.push_back(std::uint8_t(std::uint16_t(value) >> 8));
}

void PutString(Bytes& file, std::string_view bytes) {
    // Longer than a length field can say: keep the end, which holds the file name.
    if (bytes.size() > kMaxField) bytes = bytes.substr(bytes.size() - kMaxField);
    PutWord(file, std::int16_t(bytes.size()));
    file.insert(file.end(), bytes.begin(), bytes.end());
}

Bytes Header(std::size_t count) {
    Bytes file;
    PutWord(file, kTag);
    PutWord(file, std::int16_t(count));
    return file;
}

// Records past what the count field can say are not written.
std::size_t StoredCount(std::size_t count) {
    return std::min(count, kMaxField);
}

// The stored names of a photo path and its thumbnail path: the photo's last
// component with its leading "\", and as many trailing bytes of the thumbnail
// path; both without leading and trailing spaces. A photo path without any
// "\" is stored whole.
struct StoredNames {
    std::string photo, thumb;
};

StoredNames StoreNames(std::string_view photoPath, std::string_view thumbPath) {
    const std::string photo = Utf8ToCp1252Lossy(photoPath);
    const std::string thumb = Utf8ToCp1252Lossy(thumbPath);
    const std::size_t slash = photo.rfind('\\');
    const std::size_t j = slash == std::string::npos ? photo.size() : photo.size() - slash;
    const std::string_view photoPart = std::string_view(photo).substr(photo.size() - j);
    const std::string_view thumbPart =
        std::string_view(thumb).substr(thumb.size() - std::min(j, thumb.size()));
    return {std::string(TrimSpaces(photoPart)), std::string(TrimSpaces(thumbPart))};
}

// Which folder spelling a kind of file rebuilds its paths with.
struct Folders {
    std::string_view photos, thumbs;
};
constexpr Folders kUpperFolders{kPhotoFolder, kThumbFolder};
constexpr Folders kLowerFolders{"photos", "tns"}; // how the saver set reader spells them

// Full paths from the stored names (Windows-1252 bytes), per the rule of the kind.
void RebuildPaths(FileKind kind, Folders folders, std::string_view installDir,
                  const std::string& photo, std::string thumb, std::string& photoPath,
                  std::string& thumbPath) {
    if (kind == FileKind::Live) {
        if (thumb.empty() || thumb.front() != '\\') thumb.insert(thumb.begin(), '\\');
    } else {
        const bool s = photo.size() >= 2 && (photo[1] == 's' || photo[1] == 'S');
        thumb = (s ? "\\st" : "\\t") + thumb.substr(std::min<std::size_t>(2, thumb.size()));
    }
    photoPath = std::string(installDir) + std::string(folders.photos) + Cp1252ToUtf8(photo);
    thumbPath = std::string(installDir) + std::string(folders.thumbs) + Cp1252ToUtf8(thumb);
}

} // namespace

PhotoLookup::PhotoLookup(const std::vector<std::string>& photoFiles) {
    // Photo numbers are 16-bit: photos past the largest number cannot be named.
    const std::size_t count = std::min(photoFiles.size(), kMaxField);
    exact_.reserve(count);
    noCase_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto number = std::int16_t(i + 1);
        exact_.emplace(photoFiles[i], number); // emplace keeps the first occurrence
        noCase_.emplace(UpperCase(photoFiles[i]), number);
    }
}

std::int16_t PhotoLookup::Exact(std::string_view path) const {
    const auto it = exact_.find(std::string(path));
    return it == exact_.end() ? 0 : it->second;
}

std::int16_t PhotoLookup::NoCase(std::string_view path) const {
    const auto it = noCase_.find(UpperCase(path));
    return it == noCase_.end() ? 0 : it->second;
}

CalendarArrangement ParseCalendar(const Bytes& file, FileKind kind, std::string_view installDir,
                                  const PhotoLookup& photos) {
    CalendarArrangement entries;
    Reader in(file);
    const int count = in.Count();
    for (int i = 0; i < count; ++i) {
        CalendarEntry entry;
        std::string thumb, photo;
        if (!in.Word(entry.year) || !in.Word(entry.month) || !in.String(thumb) || !in.String(photo))
            break;
        RebuildPaths(kind, kUpperFolders, installDir, photo, std::move(thumb), entry.photoPath,
                     entry.thumbPath);
        entry.photoNumber = photos.NoCase(entry.photoPath);
        entries.push_back(std::move(entry));
    }
    return entries;
}

SaverArrangement ParseSaver(const Bytes& file, FileKind kind, std::string_view installDir,
                            const PhotoLookup& photos) {
    SaverArrangement entries;
    Reader in(file);
    const int count = in.Count();
    const Folders folders = kind == FileKind::Live ? kUpperFolders : kLowerFolders;
    for (int i = 0; i < count; ++i) {
        SaverEntry entry;
        std::string photo, thumb;
        if (!in.String(photo) || !in.String(thumb)) break;
        RebuildPaths(kind, folders, installDir, photo, std::move(thumb), entry.photoPath,
                     entry.thumbPath);
        // The live saver file is the one matched exactly.
        entry.photoNumber =
            kind == FileKind::Live ? photos.Exact(entry.photoPath) : photos.NoCase(entry.photoPath);
        entries.push_back(std::move(entry));
    }
    return entries;
}

SetList ParseSetList(const Bytes& file) {
    SetList sets;
    Reader in(file);
    const int count = in.Count();
    for (int i = 0; i < count; ++i) {
        PhotoSet set;
        std::string name;
        if (!in.String(name) || !in.Word(set.number)) break;
        set.name = Cp1252ToUtf8(name);
        sets.push_back(std::move(set));
    }
    return sets;
}

Bytes FormatCalendar(const CalendarArrangement& entries) {
    const std::size_t count = StoredCount(entries.size());
    Bytes file = Header(count);
    for (std::size_t i = 0; i < count; ++i) {
        const CalendarEntry& entry = entries[i];
        const StoredNames names = StoreNames(entry.photoPath, entry.thumbPath);
        PutWord(file, entry.year);
        PutWord(file, entry.month);
        PutString(file, names.thumb);
        PutString(file, names.photo);
    }
    return file;
}

Bytes FormatSaver(const SaverArrangement& entries) {
    const std::size_t count = StoredCount(entries.size());
    Bytes file = Header(count);
    for (std::size_t i = 0; i < count; ++i) {
        const StoredNames names = StoreNames(entries[i].photoPath, entries[i].thumbPath);
        PutString(file, names.photo);
        PutString(file, names.thumb);
    }
    return file;
}

Bytes FormatSetList(const SetList& sets) {
    const std::size_t count = StoredCount(sets.size());
    Bytes file = Header(count);
    for (std::size_t i = 0; i < count; ++i) {
        PutString(file, Utf8ToCp1252Lossy(sets[i].name));
        PutWord(file, sets[i].number);
    }
    return file;
}

std::string CalendarFilePath(std::string_view installDir) {
    return DataFilePath(installDir, "CAL.DAT");
}
std::string SaverFilePath(std::string_view installDir) {
    return DataFilePath(installDir, "SAV.DAT");
}
std::string SetListFilePath(std::string_view installDir) {
    return DataFilePath(installDir, "CSEL.DAT");
}
std::string SetCalendarFilePath(std::string_view installDir, int setNumber) {
    return DataFilePath(installDir, "PSC" + std::to_string(setNumber) + ".DAT");
}
std::string SetSaverFilePath(std::string_view installDir, int setNumber) {
    return DataFilePath(installDir, "PSS" + std::to_string(setNumber) + ".DAT");
}

CalendarArrangement ReadCalendar(const std::string& designPath, FileKind kind,
                                 std::string_view installDir, const PhotoLookup& photos) {
    const auto file = ReadOrCreateDesignFile(designPath);
    return file ? ParseCalendar(*file, kind, installDir, photos) : CalendarArrangement{};
}

SaverArrangement ReadSaver(const std::string& designPath, FileKind kind,
                           std::string_view installDir, const PhotoLookup& photos) {
    const auto file = ReadOrCreateDesignFile(designPath);
    return file ? ParseSaver(*file, kind, installDir, photos) : SaverArrangement{};
}

SetList ReadSetList(std::string_view installDir) {
    const auto file = ReadOrCreateDesignFile(SetListFilePath(installDir));
    return file ? ParseSetList(*file) : SetList{};
}

bool WriteCalendar(const std::string& designPath, const CalendarArrangement& entries) {
    return WriteDesignFile(designPath, FormatCalendar(entries));
}

bool WriteSaver(const std::string& designPath, const SaverArrangement& entries) {
    return WriteDesignFile(designPath, FormatSaver(entries));
}

bool WriteSetList(std::string_view installDir, const SetList& sets) {
    return WriteDesignFile(SetListFilePath(installDir), FormatSetList(sets));
}

bool CopySet(std::string_view installDir, int setNumber) {
    const auto copy = [](const std::string& from, const std::string& to) {
        const auto bytes = ReadDesignFile(from);
        return bytes && WriteDesignFile(to, *bytes);
    };
    const bool calendar =
        copy(CalendarFilePath(installDir), SetCalendarFilePath(installDir, setNumber));
    const bool saver = copy(SaverFilePath(installDir), SetSaverFilePath(installDir, setNumber));
    return calendar && saver;
}

std::int16_t ChooseSetNumber(const SetList& sets, int position) {
    // Numbers used by the listed sets other than the one at position.
    std::vector<bool> used(sets.size() + 2, false);
    bool positionTaken = false;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (int(i) + 1 == position) continue;
        const int number = sets[i].number;
        if (number == position) positionTaken = true;
        if (number > 0 && std::size_t(number) < used.size()) used[std::size_t(number)] = true;
    }
    if (position > 0 && std::size_t(position) <= kMaxField && !positionTaken)
        return std::int16_t(position);
    // At most sets.size() numbers are taken, so one of 1 .. sets.size() + 1 is free.
    std::size_t number = 1;
    while (used[number]) ++number;
    return std::int16_t(number);
}

} // namespace core
