#include "core/Arrangement.h"

#include "core/HostPath.h"
#include "core/Installation.h"
#include "core/Text.h"

#include <algorithm>
#include <functional>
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
    // The string's bytes as stored (Windows-1252), within the file.
    bool String(std::string_view& bytes) {
        std::int16_t length = 0;
        if (!Word(length) || length < 0 || file_.size() - at_ < std::size_t(length)) return false;
        bytes = {reinterpret_cast<const char*>(file_.data()) + at_, std::size_t(length)};
        at_ += std::size_t(length);
        return true;
    }
    // At most how many of count records of at least minSize bytes the rest of the file holds.
    std::size_t MostRecords(int count, std::size_t minSize) const {
        return std::min(std::size_t(count), (file_.size() - at_) / minSize);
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

// installDir + folder + start + the stored bytes (Windows-1252) in UTF-8,
// built in place: the readers build two of these per entry.
std::string JoinPath(std::string_view installDir, std::string_view folder, std::string_view start,
                     std::string_view stored) {
    std::string path;
    path.reserve(installDir.size() + folder.size() + start.size() + stored.size());
    path += installDir;
    path += folder;
    path += start;
    if (std::all_of(stored.begin(), stored.end(), [](char c) { return std::uint8_t(c) < 0x80; }))
        path += stored; // ASCII is the same in both
    else
        path += Cp1252ToUtf8(stored);
    return path;
}

// Full paths from the stored names (Windows-1252 bytes), per the rule of the kind.
void RebuildPaths(FileKind kind, Folders folders, std::string_view installDir,
                  std::string_view photo, std::string_view thumb, std::string& photoPath,
                  std::string& thumbPath) {
    std::string_view thumbStart; // put before what is kept of the stored thumbnail name
    if (kind == FileKind::Live) {
        if (thumb.empty() || thumb.front() != '\\') thumbStart = "\\";
    } else {
        const bool s = photo.size() >= 2 && (photo[1] == 's' || photo[1] == 'S');
        thumbStart = s ? "\\st" : "\\t";
        thumb = thumb.substr(std::min<std::size_t>(2, thumb.size()));
    }
    photoPath = JoinPath(installDir, folders.photos, {}, photo);
    thumbPath = JoinPath(installDir, folders.thumbs, thumbStart, thumb);
}

std::size_t Hash(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

} // namespace

PhotoLookup::PhotoLookup(const std::vector<std::string>& photoFiles) {
    // Photo numbers are 16-bit: photos past the largest number cannot be named.
    const std::size_t count = std::min(photoFiles.size(), kMaxField);
    std::size_t size = 0;
    for (std::size_t i = 0; i < count; ++i) size += 2 * photoFiles[i].size();
    keys_.reserve(size);
    ends_.reserve(2 * count);
    std::size_t slots = 2;
    while (slots < 2 * count) slots *= 2;
    exact_.resize(slots);
    noCase_.resize(slots);
    for (std::size_t i = 0; i < count; ++i) {
        const auto number = std::int16_t(i + 1);
        const std::string& path = photoFiles[i];
        const std::string upper = UpperCase(path);
        keys_ += path;
        ends_.push_back(keys_.size());
        keys_ += upper;
        ends_.push_back(keys_.size());
        Insert(exact_, path, kPath, number);
        Insert(noCase_, upper, kUpperCase, number);
    }
}

std::string_view PhotoLookup::Key(std::int16_t number, Which which) const {
    const std::size_t k = 2 * std::size_t(number - 1) + (which == kUpperCase ? 1 : 0);
    const std::size_t start = k == 0 ? 0 : ends_[k - 1];
    return std::string_view(keys_).substr(start, ends_[k] - start);
}

std::size_t PhotoLookup::Find(const std::vector<Slot>& table, std::string_view key, Which which,
                              std::size_t hash) const {
    const std::size_t mask = table.size() - 1;
    std::size_t at = hash & mask;
    while (table[at].number != 0 &&
           !(table[at].hash == std::uint32_t(hash) && Key(table[at].number, which) == key))
        at = (at + 1) & mask;
    return at;
}

void PhotoLookup::Insert(std::vector<Slot>& table, std::string_view key, Which which,
                         std::int16_t number) {
    const std::size_t hash = Hash(key);
    Slot& slot = table[Find(table, key, which, hash)];
    if (slot.number == 0) slot = {std::uint32_t(hash), number}; // else the first photo keeps it
}

std::int16_t PhotoLookup::Exact(std::string_view path) const {
    return exact_[Find(exact_, path, kPath, Hash(path))].number;
}

std::int16_t PhotoLookup::NoCase(std::string_view path) const {
    const std::string upper = UpperCase(path);
    return noCase_[Find(noCase_, upper, kUpperCase, Hash(upper))].number;
}

CalendarArrangement ParseCalendar(const Bytes& file, FileKind kind, std::string_view installDir,
                                  const PhotoLookup& photos) {
    CalendarArrangement entries;
    Reader in(file);
    const int count = in.Count();
    entries.reserve(in.MostRecords(count, 8)); // two words and two lengths
    for (int i = 0; i < count; ++i) {
        CalendarEntry entry;
        std::string_view thumb, photo;
        if (!in.Word(entry.year) || !in.Word(entry.month) || !in.String(thumb) || !in.String(photo))
            break;
        RebuildPaths(kind, kUpperFolders, installDir, photo, thumb, entry.photoPath,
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
    entries.reserve(in.MostRecords(count, 4)); // two lengths
    for (int i = 0; i < count; ++i) {
        SaverEntry entry;
        std::string_view photo, thumb;
        if (!in.String(photo) || !in.String(thumb)) break;
        RebuildPaths(kind, folders, installDir, photo, thumb, entry.photoPath, entry.thumbPath);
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
        std::string_view name;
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

CalendarArrangement ReadCalendar(const std::string& storedPath, FileKind kind,
                                 std::string_view installDir, const PhotoLookup& photos) {
    const auto file = ReadOrCreateStoredFile(storedPath);
    return file ? ParseCalendar(*file, kind, installDir, photos) : CalendarArrangement{};
}

SaverArrangement ReadSaver(const std::string& storedPath, FileKind kind,
                           std::string_view installDir, const PhotoLookup& photos) {
    const auto file = ReadOrCreateStoredFile(storedPath);
    return file ? ParseSaver(*file, kind, installDir, photos) : SaverArrangement{};
}

SetList ReadSetList(std::string_view installDir) {
    const auto file = ReadOrCreateStoredFile(SetListFilePath(installDir));
    return file ? ParseSetList(*file) : SetList{};
}

bool WriteCalendar(const std::string& storedPath, const CalendarArrangement& entries) {
    return WriteStoredDataFile(storedPath, FormatCalendar(entries));
}

bool WriteSaver(const std::string& storedPath, const SaverArrangement& entries) {
    return WriteStoredDataFile(storedPath, FormatSaver(entries));
}

bool WriteSetList(std::string_view installDir, const SetList& sets) {
    return WriteStoredDataFile(SetListFilePath(installDir), FormatSetList(sets));
}

bool CopySet(std::string_view installDir, int setNumber) {
    const auto copy = [](const std::string& from, const std::string& to) {
        const auto bytes = ReadStoredFile(from);
        return bytes && WriteStoredDataFile(to, *bytes);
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
