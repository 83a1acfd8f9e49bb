#include "core/SetNaming.h"

#include "core/InstallationChange.h"
#include "core/Text.h"

#include <optional>

namespace core {

namespace {

std::size_t StoredLength(std::string_view name) {
    return Utf8ToCp1252Lossy(name).size();
}

bool Acceptable(std::string_view name) {
    return !name.empty() && IsCp1252Storable(name) && StoredLength(name) <= kMaxSetName;
}

SetStored Failed(std::string file) {
    return {StoreOutcome::WriteFailed, std::move(file), 0};
}

// Stores the arrangements as the set at position, which is either a listed
// set or the one past the end (a new set).
SetStored Store(const SetSource& source, SetList& sets, int position, std::string_view name) {
    SetList updated = sets;
    if (std::size_t(position) > updated.size()) updated.emplace_back();
    PhotoSet& set = updated[std::size_t(position) - 1];
    set.name = std::string(name);
    set.number = ChooseSetNumber(updated, position);

    std::optional<InstallationWrite> write;
    if (source.installation) {
        write.emplace(*source.installation);
        if (!write->Current()) return {StoreOutcome::Changed, "", 0};
    }
    const std::string calendarFile = CalendarFilePath(source.installDir);
    const std::string saverFile = SaverFilePath(source.installDir);
    if (!WriteCalendar(calendarFile, source.calendar)) return Failed(calendarFile);
    if (!WriteSaver(saverFile, source.saver)) return Failed(saverFile);
    if (!CopySet(source.installDir, set.number))
        return Failed(SetCalendarFilePath(source.installDir, set.number) + ", " +
                      SetSaverFilePath(source.installDir, set.number));
    // The list last: it names the set only once its files are there.
    if (!WriteSetList(source.installDir, updated))
        return Failed(SetListFilePath(source.installDir));
    sets = std::move(updated);
    return {StoreOutcome::Stored, "", position};
}

} // namespace

std::string SetName(std::string_view typed) {
    return std::string(TrimSpaces(typed));
}

NameCheck CheckSetName(const SetList& sets, std::string_view name) {
    if (name.empty()) return {NameVerdict::Empty};
    // A character the file cannot hold would be stored as '?', and names
    // that differ only there would then be taken for one another.
    if (!IsCp1252Storable(name)) return {NameVerdict::NotStorable};
    if (StoredLength(name) > kMaxSetName) return {NameVerdict::TooLong};
    for (std::size_t i = 0; i < sets.size(); ++i)
        if (EqualsNoCase(sets[i].name, name)) return {NameVerdict::Known, int(i) + 1};
    if (sets.size() >= kMaxSets) return {NameVerdict::Full};
    return {NameVerdict::New};
}

SetStored CreateSet(const SetSource& source, SetList& sets, std::string_view name) {
    if (!Acceptable(name) || sets.size() >= kMaxSets) return {};
    return Store(source, sets, int(sets.size()) + 1, name);
}

SetStored ReplaceSet(const SetSource& source, SetList& sets, int position, std::string_view name) {
    if (!Acceptable(name) || position < 1 || std::size_t(position) > sets.size()) return {};
    return Store(source, sets, position, name);
}

} // namespace core
