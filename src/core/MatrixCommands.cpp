// The editing commands of the matrix: drops, removing, randomizing, clearing
// and saving an arrangement, and the set list's Save and Delete.
#include "core/InstallationChange.h"
#include "core/Matrix.h"
#include "core/WriteFailure.h"

#include <algorithm>

namespace core {

namespace {

// Draws after which the saver's Randomize stops waiting for a photo it has not
// used yet and takes the next unused one: a fair random source gets there
// long before, one that keeps repeating must not hang the editor.
constexpr int kMaxDraws = 1000;

// Places not filled yet hold 0, which matches no photo because photo numbers start at 1.
bool Used(const std::array<int, kMatrixCells>& used, int photo) {
    return std::find(used.begin(), used.end(), photo) != used.end();
}

} // namespace

// The photo must lie between 1 and PhotoCount(); it is not checked here, so callers must see to
// it. The entry's year and month are left alone, which lets the same call fill a new entry or
// change the photo of an old one.
void Matrix::AssignPhoto(CalendarEntry& entry, int photo) const {
    entry.photoPath = state_.installation.PhotoFiles[std::size_t(photo - 1)];
    entry.thumbPath = Thumbnail(photo);
    entry.photoNumber = std::int16_t(photo);
}

void Matrix::AssignPhoto(SaverEntry& entry, int photo) const {
    entry.photoPath = state_.installation.PhotoFiles[std::size_t(photo - 1)];
    entry.thumbPath = Thumbnail(photo);
    entry.photoNumber = std::int16_t(photo);
}

int Matrix::SourcePhoto(DragSource source) const {
    // An index out of range gives 0, as does a cell or strip image without a photo. DropOnCell
    // refuses 0, which is why SourcePicture can index without a check of its own.
    if (source.index < 0) return 0;
    if (source.kind == DragSource::Kind::Cell)
        return source.index < kMatrixCells ? cells_[std::size_t(source.index)].photoNumber : 0;
    return source.index < kStripImages ? strip_[std::size_t(source.index)].photoNumber : 0;
}

const std::string& Matrix::SourcePicture(DragSource source) const {
    return source.kind == DragSource::Kind::Cell ? cells_[std::size_t(source.index)].picture
                                                 : strip_[std::size_t(source.index)].picture;
}

void Matrix::DropOnCell(DragSource source, int target) {
    const int photo = SourcePhoto(source);
    if (target < 0 || target >= kMatrixCells || photo < 1 || photo > PhotoCount()) return;
    // A cell dropped on itself must stop here, or in the saver view a drag that ends where it
    // began would count as a change and enable Save.
    if (source.kind == DragSource::Kind::Cell && source.index == target) return;
    if (mode_ == EditorMode::Calendar)
        CalendarDrop(source, target);
    else
        SaverDrop(source, target);
    ArrangementsChanged();
}

void Matrix::CalendarDrop(DragSource source, int target) {
    MatrixCell& t = Cell(target);
    const std::optional<MonthYear> month = CaptionMonth(t.caption);
    if (!month) return;
    if (source.kind == DragSource::Kind::Cell) {
        MatrixCell& s = Cell(source.index);
        const int a = s.calendarLink, b = t.calendarLink;
        // A cell can show a photo only through its entry here, since a calendar drag moves the
        // entry's content as well as the picture. Without an entry nothing has been touched yet
        // and the drop ends.
        CalendarEntry* moved = CalendarAt(a);
        if (!moved) return;
        // The two cells exchange pictures and numbers through the holder.
        holder_ = {t.picture, t.photoNumber};
        t.picture = s.picture;
        t.photoNumber = s.photoNumber;
        s.picture = holder_.picture;
        s.photoNumber = holder_.photoNumber;
        if (CalendarEntry* other = CalendarAt(b)) {
            // Only the photo fields change places; year and month stay, as they say which month
            // the entry is for. If January had photo 4 and March photo 9, January now has 9 and
            // March 4.
            std::swap(moved->photoPath, other->photoPath);
            std::swap(moved->thumbPath, other->thumbPath);
            std::swap(moved->photoNumber, other->photoNumber);
        } else {
            // The target month has no entry: the source's entry moves there.
            moved->year = std::int16_t(month->year);
            moved->month = std::int16_t(month->month);
            // The entry keeps its position, so its link number moves along unchanged: January's
            // entry 2 dropped on an empty March becomes March's entry 2, and January is left with
            // link 0.
            t.calendarLink = a;
            s.calendarLink = 0;
        }
        commands_.save = true;
        return;
    }
    const int photo = SourcePhoto(source);
    // A month that has an entry keeps it, also when its photo is no longer
    // installed (photo number 0): a month never gets a second entry.
    if (CalendarEntry* entry = CalendarAt(t.calendarLink)) {
        AssignPhoto(*entry, photo);
    } else {
        // The limit is tested before the cell or the commands change, so a refused drop leaves the
        // page as it was.
        if (state_.calendar.size() >= std::size_t(kMaxEntries)) return;
        CalendarEntry added{std::int16_t(month->year), std::int16_t(month->month), {}, {}, 0};
        AssignPhoto(added, photo);
        state_.calendar.push_back(std::move(added));
        // The entry was added at the end and links count from 1, so the new size is its link.
        t.calendarLink = int(state_.calendar.size());
    }
    commands_.clear = commands_.save = true;
    t.picture = SourcePicture(source);
    t.photoNumber = photo;
}

void Matrix::SaverDrop(DragSource source, int target) {
    MatrixCell& t = Cell(target);
    // A cell holds a slot while it has a link, whatever its photo number.
    if (source.kind == DragSource::Kind::Cell && t.saverLink > 0) {
        MatrixCell& s = Cell(source.index);
        SaverEntry* from = SaverAt(s.saverLink);
        SaverEntry* to = SaverAt(t.saverLink);
        if (!from || !to) return;
        holder_ = {t.picture, t.photoNumber};
        t.picture = s.picture;
        t.photoNumber = s.photoNumber;
        s.picture = holder_.picture;
        s.photoNumber = holder_.photoNumber;
        // Whole entries are swapped, unlike in the calendar: a slot is just a position in the
        // sequence. The links stay with their cells and now lead to the exchanged entries.
        std::swap(*from, *to);
        commands_.save = true;
        return;
    }
    const int photo = SourcePhoto(source);
    // A copy, not a reference, because cells are written below. A cell dragged to an empty place
    // is not changed itself, so its photo then appears in the sequence twice.
    const std::string picture = SourcePicture(source);
    if (SaverEntry* entry = SaverAt(t.saverLink)) {
        AssignPhoto(*entry, photo);
        t.picture = picture;
        t.photoNumber = photo;
    } else {
        // Dropped in the empty part of the view: the photo goes to the end of
        // the sequence, shown in the first cell without a slot.
        const auto cell = std::find_if(cells_.begin(), cells_.end(),
                                       [](const MatrixCell& c) { return c.saverLink == 0; });
        // The filled cell need not be the target: with 5 entries seen from slot 1, a drop on the
        // tenth cell fills the sixth, which gets link 6. This keeps the sequence free of gaps.
        if (cell == cells_.end() || state_.saver.size() >= std::size_t(kMaxEntries)) return;
        SaverEntry added;
        AssignPhoto(added, photo);
        state_.saver.push_back(std::move(added));
        cell->picture = picture;
        cell->photoNumber = photo;
        cell->saverLink = int(state_.saver.size());
    }
    commands_.clear = commands_.save = true;
    if (state_.saver.size() > kMatrixCells) commands_.search = true;
}

void Matrix::RemoveSelected() {
    const int selected = SelectedCell();
    if (selected < 0) return;
    MatrixCell& s = Cell(selected);
    if (mode_ == EditorMode::Calendar) {
        const int k = s.calendarLink;
        Unselect(s);
        // A selection that a scroll left on an empty month removes nothing.
        if (!CalendarAt(k)) return;
        Empty(s);
        s.calendarLink = 0;
        state_.calendar.erase(state_.calendar.begin() + (k - 1));
        // The entries behind the erased one moved down by one. After entry 3 of 5 goes, links 4
        // and 5 must become 3 and 4, or those cells would lead to the wrong month's entry or past
        // the end.
        for (MatrixCell& cell : cells_)
            if (cell.calendarLink > k) --cell.calendarLink;
        commands_.save = true;
        return;
    }
    const int k = s.saverLink;
    Unselect(s);
    if (!SaverAt(k)) return;
    state_.saver.erase(state_.saver.begin() + (k - 1));
    const int count = int(state_.saver.size());
    // The later slots move down one place; the captions and links stay.
    for (int i = selected; i < kMatrixCells - 1; ++i) {
        MatrixCell& cell = Cell(i);
        // Removing slot 2 of 5 leaves 4: the cells of slots 2 to 4 take the photo of their right
        // neighbour, and the cell of slot 5 is emptied. Running upwards reads each neighbour
        // before it is changed itself.
        if (cell.saverLink > count) {
            Empty(cell);
            cell.saverLink = 0;
        } else {
            cell.picture = Cell(i + 1).picture;
            cell.photoNumber = Cell(i + 1).photoNumber;
        }
    }
    MatrixCell& last = Cell(kMatrixCells - 1);
    // The last cell has no neighbour on the page to copy from, so its photo is read from the
    // arrangement: after a removal from a page of slots 1 to 12, the former slot 13 appears here.
    if (last.saverLink == 0 || last.saverLink > count) {
        Empty(last);
        last.saverLink = 0;
    } else {
        ShowSaverEntry(last, last.saverLink);
    }
    if (count < kMatrixCells + 1) commands_.search = false;
    commands_.save = true;
    if (count == 0) commands_.save = commands_.clear = false;
    commands_.remove = false;
}

void Matrix::RandomizeCalendar() {
    const int n = PhotoCount();
    if (n == 0) return;
    commands_.clear = commands_.save = true;
    UnselectAll();
    std::array<int, kMatrixCells> used{};
    // Just the twelve months on the page are drawn for; entries of other months keep their photos.
    // A month with an entry has its photo replaced, so no month gets a second entry.
    for (int i = 0; i < kMatrixCells; ++i) {
        MatrixCell& cell = Cell(i);
        const std::optional<MonthYear> month = CaptionMonth(cell.caption);
        if (!month) continue;
        int photo = random_.Draw(n);
        // One second draw; a repeat after it stays.
        if (Used(used, photo)) photo = random_.Draw(n);
        cell.picture = Thumbnail(photo);
        if (CalendarEntry* entry = CalendarAt(cell.calendarLink)) {
            AssignPhoto(*entry, photo);
        } else if (state_.calendar.size() < std::size_t(kMaxEntries)) {
            CalendarEntry added{std::int16_t(month->year), std::int16_t(month->month), {}, {}, 0};
            AssignPhoto(added, photo);
            state_.calendar.push_back(std::move(added));
            cell.calendarLink = int(state_.calendar.size());
        }
        cell.photoNumber = photo;
        used[std::size_t(i)] = photo;
    }
    ArrangementsChanged();
}

void Matrix::RandomizeSaver() {
    const int n = PhotoCount();
    if (n == 0) return;
    // This comes after the test for no photos, so that an installation without any keeps its
    // sequence. It must also come before the next line, because clearing switches the Clear
    // command off.
    ClearArrangement(EditorMode::Saver);
    commands_.clear = commands_.save = true;
    UnselectAll();
    std::array<int, kMatrixCells> used{};
    for (int i = 0; i < kMatrixCells; ++i) {
        MatrixCell& cell = Cell(i);
        cell.caption = std::to_string(i + 1);
        int photo = random_.Draw(n);
        // With more photos than cells every photo is a different one.
        for (int draws = 1; n > kMatrixCells && Used(used, photo); ++draws) {
            if (draws < kMaxDraws) {
                photo = random_.Draw(n);
            } else {
                while (Used(used, photo)) photo = photo % n + 1;
            }
        }
        cell.picture = Thumbnail(photo);
        cell.photoNumber = photo;
        used[std::size_t(i)] = photo;
        SaverEntry added;
        AssignPhoto(added, photo);
        state_.saver.push_back(std::move(added));
        cell.saverLink = int(state_.saver.size());
    }
    // In the saver view this moves the page on to slots 2 to 13, so that the last cell is empty
    // and can take a further photo.
    ScrollSlots(3);
    spinMonthsOn_ = true;
    if (state_.saver.size() > kMatrixCells) commands_.search = true;
    ArrangementsChanged();
}

void Matrix::ClearArrangement(EditorMode mode) {
    commands_.clear = false;
    for (int i = 0; i < kMatrixCells; ++i) {
        MatrixCell& cell = Cell(i);
        Empty(cell);
        if (mode == EditorMode::Calendar) {
            cell.calendarLink = 0;
        } else {
            cell.saverLink = 0;
            // The saver page starts again at slot 1. Calendar captions are left alone, so the same
            // months stay in view, now empty.
            cell.caption = std::to_string(i + 1);
        }
    }
    if (mode == EditorMode::Calendar) {
        state_.calendar.clear();
    } else {
        state_.saver.clear();
        commands_.search = false;
    }
    // Only memory was cleared. The file holds the old arrangement until the empty one is saved, so
    // Save is offered.
    commands_.save = true;
}

std::optional<bool> Matrix::WriteToInstallation(const std::function<bool()>& write,
                                                const std::function<void(std::string_view)>& fail) {
    {
        // The check and the write happen under one lock, so an update can't put a new installation
        // in place between them. The block ends the lock before the reload below.
        const InstallationWrite writing(state_.installation);
        if (writing.Current()) return write();
    }
    const std::optional<std::string> notice = TakeUpChangedInstallation(true);
    if (fail && notice) fail(*notice);
    // Nothing returned means that the write was never tried, as opposed to false, which means that
    // it was tried and failed.
    return std::nullopt;
}

bool Matrix::SaveArrangement(EditorMode mode, const std::function<bool(std::string_view)>& ask,
                             const std::function<void(std::string_view)>& tell,
                             const std::function<void(std::string_view)>& fail) {
    const bool calendar = mode == EditorMode::Calendar;
    if (ask && !ask(calendar ? kCalendarSaveQuestion : kSaverSaveQuestion)) return false;
    const std::string& dir = state_.installation.InstallDir;
    const std::string file = calendar ? CalendarFilePath(dir) : SaverFilePath(dir);
    const std::optional<bool> written = WriteToInstallation(
        [&] {
            return calendar ? WriteCalendar(file, state_.calendar) : WriteSaver(file, state_.saver);
        },
        fail);
    // The user has been told already. The path in file was built before the reload and may no
    // longer fit the installation, so it must not be used from here on.
    if (!written) return false;
    // A file that could not be written keeps its old content (the writers
    // replace files whole); the success notice is not shown and Save stays
    // offered.
    if (!*written) {
        if (fail) fail(NotWrittenText(kArrangementNotSaved, file, dir));
        return false;
    }
    if (tell) tell(calendar ? kCalendarSavedNotice : kSaverSavedNotice);
    commands_.save = false;
    return true;
}

bool Matrix::DeleteSet(std::string_view selectedText,
                       const std::function<void(std::string_view)>& fail) {
    // The change is made on a copy, so a failed write leaves the list in memory as it was. Names
    // are compared exactly here, whereas LoadSet ignores case.
    SetList remaining = state_.sets;
    if (remaining.size() > 1)
        std::erase_if(remaining, [&](const PhotoSet& set) { return set.name == selectedText; });
    else
        remaining.clear();
    const std::string& dir = state_.installation.InstallDir;
    const std::optional<bool> written =
        WriteToInstallation([&] { return WriteSetList(dir, remaining); }, fail);
    // The reload may have read a new set list, so the copy made from the old one must not be
    // stored over it.
    if (!written) return false;
    if (!*written) {
        if (fail) fail(NotWrittenText(kSetNotDeleted, SetListFilePath(dir), dir));
        return false;
    }
    state_.sets = std::move(remaining);
    ShowSetNames(state_.sets);
    commands_.deleteSet = false;
    return true;
}

void Matrix::InsertSetNameAtTop(const std::string& name) {
    setNames_.insert(setNames_.begin(), name);
}

void Matrix::ShowSetNames(const SetList& sets) {
    setNames_.clear();
    for (const PhotoSet& set : sets) setNames_.push_back(set.name);
}

AddSetStep Matrix::AddSet() {
    // The limit is tested first, so a full list gives Limit even when both arrangements are empty.
    if (state_.sets.size() >= kMaxSets) return AddSetStep::Limit;
    if (state_.calendar.empty() && state_.saver.empty()) {
        // The command stays off until ArrangementsChanged finds an entry in either arrangement.
        // Nothing is saved here; the result just tells the caller what to do next.
        commands_.addSet = false;
        return AddSetStep::Refused;
    }
    return AddSetStep::OpenDialog;
}

} // namespace core
