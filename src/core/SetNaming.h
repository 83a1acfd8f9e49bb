#pragma once
// Named sets: the rules for a new set's name, and storing the current
// arrangements as a set (the set list, CAL.DAT and SAV.DAT, and their byte
// copies in the set's PSCn.DAT and PSSn.DAT).
#include "core/Arrangement.h"
#include "core/Installation.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

inline constexpr std::size_t kMaxSetName = 13;

// The typed name as the set list stores it: without leading and trailing spaces.
std::string SetName(std::string_view typed);

enum class NameVerdict {
    Empty,       // nothing to do
    NotStorable, // a character that the set list's code page (Windows-1252) cannot hold
    TooLong,     // more than kMaxSetName characters
    Known,       // a listed set has the name, letter case aside
    Full,        // a new name, but the list holds kMaxSets sets already
    New,
};
struct NameCheck {
    NameVerdict verdict = NameVerdict::Empty;
    int position = 0; // Known: the first listed set with the name, from 1
};
// The verdict on a name given by SetName.
NameCheck CheckSetName(const SetList& sets, std::string_view name);

// What the current arrangements are stored from and into.
struct SetSource {
    std::string_view installDir;
    const CalendarArrangement& calendar;
    const SaverArrangement& saver;
    // The installation as read: the set is not stored once it has changed
    // (InstallationWrite). None: not looked at.
    const Installation* installation = nullptr;
};

// The outcome of storing a set.
enum class StoreOutcome {
    Stored,
    Refused,     // a full list, a position that names no set, or a name CheckSetName refuses
    WriteFailed, // a file could not be written; the list is unchanged
    Changed,     // the installation changed since it was read; nothing was written
};
struct SetStored {
    StoreOutcome outcome = StoreOutcome::Refused;
    std::string failed; // WriteFailed: the file or files not written (stored paths)
    int position = 0;   // Stored: the set's place in the list, from 1
};

// CreateSet appends a set of that name; ReplaceSet gives the set at position
// (from 1) the name as now typed. Either writes CAL.DAT and SAV.DAT from the
// arrangements, copies them to the files of the set's number (chosen by
// ChooseSetNumber, so no other listed set's files are written) and then
// writes CSEL.DAT. The list changes only when every file was written, so that
// it never names a set whose files were left behind. A name that is empty, too
// long or not storable is refused; so is a new set when the list is full.
SetStored CreateSet(const SetSource& source, SetList& sets, std::string_view name);
SetStored ReplaceSet(const SetSource& source, SetList& sets, int position, std::string_view name);

} // namespace core
