#pragma once
// The arrangement files of the data folder: CAL.DAT, SAV.DAT, CSEL.DAT and the
// set files PSCn.DAT and PSSn.DAT. Every arrangement is a list whose entry k
// (from 1) is element k - 1; its count is its size.
#include "core/HostFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct CalendarEntry {
    std::int16_t year = 0;
    std::int16_t month = 0;
    std::string thumbPath;
    std::string photoPath;
    std::int16_t photoNumber = 0;
    bool operator==(const CalendarEntry&) const = default;
};

struct SaverEntry {
    std::string photoPath;
    std::string thumbPath;
    std::int16_t photoNumber = 0;
    bool operator==(const SaverEntry&) const = default;
};

struct PhotoSet {
    std::string name;
    std::int16_t number = 0;
    bool operator==(const PhotoSet&) const = default;
};

using CalendarArrangement = std::vector<CalendarEntry>;
using SaverArrangement = std::vector<SaverEntry>;
using SetList = std::vector<PhotoSet>;

// Photo numbers by path, built once from the photo list so that resolving a
// file's entries never compares every entry with every photo.
class PhotoLookup {
public:
    explicit PhotoLookup(const std::vector<std::string>& photoFiles);
    // 1-based photo number of the first photo with this path, 0 when none.
    std::int16_t Exact(std::string_view path) const;
    std::int16_t NoCase(std::string_view path) const;

private:
    // Open-addressed tables, a power of two in size and at most half full,
    // placed by the hash of the path (exact_) or of its upper case (noCase_).
    struct Slot {
        std::uint32_t hash = 0;  // low bits of the key's hash, compared before the key
        std::int16_t number = 0; // 0 marks a free slot
    };
    enum Which { kPath, kUpperCase };
    // Photo number's path or its upper case.
    std::string_view Key(std::int16_t number, Which which) const;
    // The slot holding key (whose hash is hash), or else the free slot where it would go.
    std::size_t Find(const std::vector<Slot>& table, std::string_view key, Which which,
                     std::size_t hash) const;
    void Insert(std::vector<Slot>& table, std::string_view key, Which which, std::int16_t number);
    // Every photo's path and its upper case, one after another in one text, so
    // that building the lookup costs few allocations; ends_ says where each ends.
    std::string keys_;
    std::vector<std::size_t> ends_;
    std::vector<Slot> exact_, noCase_;
};

// Which rule rebuilds the stored names into paths: the live files (CAL.DAT,
// SAV.DAT) or the files of a named set (PSCn.DAT, PSSn.DAT).
enum class FileKind { Live, Set };

// Byte-level readers and writers. Damaged input never fails: records that are
// whole are kept, the rest is dropped; a type tag other than 2 reads as empty.
CalendarArrangement ParseCalendar(const Bytes& file, FileKind kind, std::string_view installDir,
                                  const PhotoLookup& photos);
SaverArrangement ParseSaver(const Bytes& file, FileKind kind, std::string_view installDir,
                            const PhotoLookup& photos);
SetList ParseSetList(const Bytes& file);
Bytes FormatCalendar(const CalendarArrangement& entries);
Bytes FormatSaver(const SaverArrangement& entries);
Bytes FormatSetList(const SetList& sets);

// Paths of the files, as stored paths.
std::string CalendarFilePath(std::string_view installDir);                   // DATA\CAL.DAT
std::string SaverFilePath(std::string_view installDir);                      // DATA\SAV.DAT
std::string SetListFilePath(std::string_view installDir);                    // DATA\CSEL.DAT
std::string SetCalendarFilePath(std::string_view installDir, int setNumber); // DATA\PSCn.DAT
std::string SetSaverFilePath(std::string_view installDir, int setNumber);    // DATA\PSSn.DAT

// File readers: a missing file is created empty and reads as empty.
CalendarArrangement ReadCalendar(const std::string& storedPath, FileKind kind,
                                 std::string_view installDir, const PhotoLookup& photos);
SaverArrangement ReadSaver(const std::string& storedPath, FileKind kind,
                           std::string_view installDir, const PhotoLookup& photos);
SetList ReadSetList(std::string_view installDir);

// File writers: atomic, under the lock of the data folder (FolderLock), so that
// an update of the installation never loses what they write; false, with the
// old file untouched, on failure.
bool WriteCalendar(const std::string& storedPath, const CalendarArrangement& entries);
bool WriteSaver(const std::string& storedPath, const SaverArrangement& entries);
bool WriteSetList(std::string_view installDir, const SetList& sets);
// Copies CAL.DAT and SAV.DAT byte for byte to the files of set setNumber.
bool CopySet(std::string_view installDir, int setNumber);

// The number for the set at list position (1-based) that is being added or
// replaced: the position itself unless another listed set uses it, else the
// smallest positive number that no other listed set uses. The files of one
// listed set are thus never written for another.
std::int16_t ChooseSetNumber(const SetList& sets, int position);

inline constexpr std::size_t kMaxSets = 500;

} // namespace core
