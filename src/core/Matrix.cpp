// The cell model and the views: opening, switching views, scrolling the
// months, the slots and the strip, the search dialog's refills and loading a
// named set. The editing commands are in MatrixCommands.cpp.
#include "core/Matrix.h"

#include "core/InstallationChange.h"
#include "core/SystemFolders.h"
#include "core/Text.h"

#include <algorithm>
#include <charconv>

namespace core {

namespace {

MonthYear Today(const Clock& clock) {
    const Date today = clock.Today();
    return {today.month, today.year};
}

// The number a saver caption holds; 0 for a caption that is not one.
int SlotOf(std::string_view caption) {
    // The whole caption must be a number: "12" gives 12, while "Jan 1997" stops at its first
    // letter and gives 0. ShowView relies on this to tell a slot caption from a month caption.
    int slot = 0;
    const auto [end, error] =
        std::from_chars(caption.data(), caption.data() + caption.size(), slot);
    return error == std::errc() && end == caption.data() + caption.size() ? slot : 0;
}

// The month of a calendar caption; today's for one that names none (the
// captions of the calendar view always name one).
MonthYear MonthOf(std::string_view caption, const Clock& clock) {
    return CaptionMonth(caption).value_or(Today(clock));
}

// A cell takes over the picture, photo number and caption of another, and
// the link of the view that is scrolled (the other view's link stays, as
// does the border).
void TakeOver(MatrixCell& cell, const MatrixCell& from, EditorMode view) {
    cell.picture = from.picture;
    cell.photoNumber = from.photoNumber;
    cell.caption = from.caption;
    if (view == EditorMode::Calendar)
        cell.calendarLink = from.calendarLink;
    else
        cell.saverLink = from.saverLink;
}

} // namespace

std::string MonthCaption(MonthYear month) {
    return MonthName(month.month).substr(0, 3) + " " + std::to_string(month.year);
}

Matrix::Matrix(AppState& state, const Clock& clock, RandomSource& random)
    : state_(state), clock_(clock), random_(random) {}

int Matrix::PhotoCount() const {
    // The cap keeps each photo number up to this count within 16 bits, so AssignPhoto can narrow
    // it without loss. It is applied before the cast to int.
    return int(std::min<std::size_t>(state_.installation.PhotoFiles.size(), kMaxEntries));
}

int Matrix::SelectedCell() const {
    for (int i = 0; i < kMatrixCells; ++i)
        if (cells_[std::size_t(i)].Selected()) return i;
    return -1;
}

const std::string& Matrix::Thumbnail(int photo) const {
    return ThumbnailFor(state_.installation, photo);
}

CalendarEntry* Matrix::CalendarAt(int link) {
    // Links count from 1, so link 1 is element 0. Link 0 and links past the end give null, which
    // callers treat as a cell without an entry. Don't keep the pointer across an added or erased
    // entry, since the elements may move.
    if (link < 1 || std::size_t(link) > state_.calendar.size()) return nullptr;
    return &state_.calendar[std::size_t(link - 1)];
}

SaverEntry* Matrix::SaverAt(int link) {
    if (link < 1 || std::size_t(link) > state_.saver.size()) return nullptr;
    return &state_.saver[std::size_t(link - 1)];
}

void Matrix::Unselect(MatrixCell& cell) {
    // Remove is switched off even when the cell was not red, so code that selects a cell must set
    // the command after its unselecting is done.
    cell.border = CellBorder::Black;
    commands_.remove = false;
}

void Matrix::UnselectAll() {
    for (MatrixCell& cell : cells_)
        if (cell.Selected()) Unselect(cell);
}

void Matrix::Empty(MatrixCell& cell) {
    // Only the picture and number are reset. Caption, border and links stay, so a caller that
    // takes the entry away must clear the link itself.
    cell.picture = state_.installation.ButtonBackgroundPath;
    cell.photoNumber = 0;
}

void Matrix::ShowCalendarEntry(MatrixCell& cell, int link) {
    if (const CalendarEntry* entry = CalendarAt(link)) {
        cell.picture = entry->thumbPath;
        cell.photoNumber = entry->photoNumber;
    } else {
        Empty(cell);
    }
}

void Matrix::ShowSaverEntry(MatrixCell& cell, int link) {
    if (const SaverEntry* entry = SaverAt(link)) {
        cell.picture = entry->thumbPath;
        cell.photoNumber = entry->photoNumber;
    } else {
        Empty(cell);
    }
}

void Matrix::ShowStripFrom(int value) {
    const int count = PhotoCount();
    for (int i = 0; i < kStripImages; ++i) {
        StripImage& image = strip_[std::size_t(i)];
        // With 4 photos and value 1 the first four images show photos 1 to 4, and the last two are
        // blanked so that they can't be dragged.
        const int photo = value + i;
        image = photo <= count ? StripImage{Thumbnail(photo), photo} : StripImage{};
    }
}

void Matrix::SetCalendarLinks(MonthYear first) {
    for (MatrixCell& cell : cells_) {
        cell.calendarLink = CalendarEntryFor(state_.calendar, first.month, first.year);
        first = StepMonth(first, 1);
    }
}

void Matrix::SetSaverLinks(int firstSlot) {
    const int count = int(state_.saver.size());
    for (int i = 0; i < kMatrixCells; ++i) {
        const int slot = firstSlot + i;
        // With 5 entries and firstSlot 3, the first three cells get links 3, 4 and 5 and the other
        // nine get 0.
        Cell(i).saverLink = slot >= 1 && slot <= count ? slot : 0;
    }
}

// Draws from the links the cells already hold. They must belong to the same first month, or a
// caption would stand over another month's photo; a caller that changes the start runs
// SetCalendarLinks first.
void Matrix::ShowCalendarCells(MonthYear first) {
    for (MatrixCell& cell : cells_) {
        cell.caption = MonthCaption(first);
        ShowCalendarEntry(cell, cell.calendarLink);
        first = StepMonth(first, 1);
    }
}

// As with the calendar cells, the links must already match firstSlot; only captions, pictures and
// photo numbers are set here.
void Matrix::ShowSaverCells(int firstSlot) {
    for (int i = 0; i < kMatrixCells; ++i) {
        MatrixCell& cell = Cell(i);
        cell.caption = std::to_string(firstSlot + i);
        ShowSaverEntry(cell, cell.saverLink);
    }
}

void Matrix::ArrangementsChanged() {
    // The set command that both empty arrangements disabled is offered again
    // once there is something to save.
    if (!state_.calendar.empty() || !state_.saver.empty()) commands_.addSet = true;
}

// The cells are first filled as a calendar page so that the closing ShowView finds a month caption
// in cell 0 and remembers it as the calendar's start. The saver links must be set before that
// call, because ShowView draws from them.
void Matrix::OpenEditor() {
    MonthYear month = Today(clock_);
    for (MatrixCell& cell : cells_) {
        cell.caption = MonthCaption(month);
        Empty(cell);
        if (const int link = CalendarEntryFor(state_.calendar, month.month, month.year)) {
            cell.calendarLink = link;
            ShowCalendarEntry(cell, link);
        }
        month = StepMonth(month, 1);
    }
    SetSaverLinks(1);

    const int count = PhotoCount();
    stripEnabled_ = count >= kStripImages + 1;
    // The largest start still fills the strip: with 20 photos it is 15, showing 15 to 20. With 6
    // or fewer it is 1 and the scroll bar is disabled.
    stripMaximum_ = std::max(1, count - (kStripImages - 1));
    stripValue_ = 1;
    ShowStripFrom(1);

    ShowSetNames(state_.sets);
    ShowView(EditorMode::Saver);
}

void Matrix::ShowView(EditorMode mode) {
    mode_ = mode;
    if (mode == EditorMode::Saver) {
        // Twelve entries fit on one page. With 13 or more the command is left as it was, since
        // this view only ever switches it off here.
        if (state_.saver.size() < kMatrixCells + 1) commands_.search = false;
        // Only a month is remembered: a second call in the same view keeps
        // the start it had.
        if (CaptionMonth(cells_[0].caption)) firstCalendarCaption_ = cells_[0].caption;
        // Scrolling the calendar moves calendar links only, so the saver links still belong to the
        // slots counted from this start and need no new lookup.
        const int first = SlotOf(firstSaverSlot_);
        for (int i = 0; i < kMatrixCells; ++i) {
            MatrixCell& cell = Cell(i);
            if (cell.Selected()) Unselect(cell);
            cell.caption = std::to_string(first + i);
            ShowSaverEntry(cell, cell.saverLink);
        }
        commands_.save = commands_.clear = !state_.saver.empty();
        return;
    }
    // This must run before the captions are overwritten with months. If the calendar is already
    // shown, cell 0 holds a month, SlotOf gives 0 and the remembered slot survives.
    if (SlotOf(cells_[0].caption) > 0) firstSaverSlot_ = cells_[0].caption;
    commands_.search = true;
    for (MatrixCell& cell : cells_) Unselect(cell);
    if (state_.calendar.empty()) {
        // The links stay; the view starts at the current month.
        MonthYear month = Today(clock_);
        for (MatrixCell& cell : cells_) {
            cell.caption = MonthCaption(month);
            Empty(cell);
            month = StepMonth(month, 1);
        }
        commands_.save = commands_.clear = false;
        return;
    }
    ShowCalendarCells(MonthOf(firstCalendarCaption_, clock_));
    commands_.save = commands_.clear = true;
}

void Matrix::ScrollMonths(int direction) {
    if (mode_ != EditorMode::Calendar) return;
    const bool later = direction == 1;
    const MatrixCell& edge = later ? cells_[kMatrixCells - 1] : cells_[0];
    const MonthYear shown = MonthOf(edge.caption, clock_);
    // StepMonth takes the same coding as the direction, 1 for forward and 0 for back. Scrolling
    // later from a page ending in Dec 1997 brings in Jan 1998 at the right; scrolling earlier
    // works from cell 0.
    const MonthYear month = StepMonth(shown, later ? 1 : 0);
    // Past the years an entry can hold the view stays where it is.
    if (month == shown) return;
    // Each cell is read before it is overwritten: a shift to the left runs upwards and one to the
    // right runs downwards. The other order would copy one edge cell across the whole page. A red
    // border stays at its place while the months move beneath it.
    if (later)
        for (int i = 0; i < kMatrixCells - 1; ++i) TakeOver(Cell(i), Cell(i + 1), mode_);
    else
        for (int i = kMatrixCells - 1; i > 0; --i) TakeOver(Cell(i), Cell(i - 1), mode_);
    MatrixCell& cell = later ? Cell(kMatrixCells - 1) : Cell(0);
    cell.caption = MonthCaption(month);
    // The first entry of the month, as everywhere else the editor and the
    // calendar look a month up.
    cell.calendarLink = CalendarEntryFor(state_.calendar, month.month, month.year);
    ShowCalendarEntry(cell, cell.calendarLink);
}

void Matrix::ScrollSlots(int direction) {
    if (mode_ != EditorMode::Saver) return;
    const int count = int(state_.saver.size());
    const auto shiftLeft = [this] {
        for (int i = 0; i < kMatrixCells - 1; ++i) TakeOver(Cell(i), Cell(i + 1), mode_);
    };
    MatrixCell& last = Cell(kMatrixCells - 1);
    if (direction == 0) {
        const int previous = SlotOf(cells_[0].caption) - 1;
        if (previous < 1) return;
        for (int i = kMatrixCells - 1; i > 0; --i) TakeOver(Cell(i), Cell(i - 1), mode_);
        MatrixCell& first = Cell(0);
        first.caption = std::to_string(previous);
        // The view can stand past the end of the sequence, so the slot that comes in on the left
        // may have no entry either.
        first.saverLink = previous <= count ? previous : 0;
        ShowSaverEntry(first, first.saverLink);
        return;
    }
    if (direction == 3) {
        shiftLeft();
        // After the shift the cell before the last holds the old last caption, so 12 there makes
        // the new caption 13. Unlike direction 1, this step is not checked against the number of
        // entries.
        last.caption = std::to_string(SlotOf(Cell(kMatrixCells - 2).caption) + 1);
        last.saverLink = 0;
        Empty(last);
        return;
    }
    if (direction != 1) return;
    const int next = SlotOf(last.caption) + 1;
    // With 12 entries slot 13 may still come in as an empty place to drop on, but slot 14 may not.
    // With 5 entries a page from slot 1 doesn't move at all.
    if (next > count + 1) return;
    shiftLeft();
    last.caption = std::to_string(next);
    last.saverLink = next <= count ? next : 0;
    ShowSaverEntry(last, last.saverLink);
}

void Matrix::ScrollStrip(int value) {
    // The maximum is kept at 1 or more wherever it is set, which std::clamp needs: its lower bound
    // must not exceed the upper one.
    stripValue_ = std::clamp(value, 1, stripMaximum_);
    ShowStripFrom(stripValue_);
}

void Matrix::FillCalendarPage(int month, int year) {
    if (month < 1 || month > 12 || year < kFirstCalendarYear || year > kLastCalendarYear) return;
    // Links before cells, since the cells are drawn from them. A month or year outside the checked
    // ranges leaves the page as it was.
    SetCalendarLinks({month, year});
    ShowCalendarCells({month, year});
}

void Matrix::FillSaverPage(int slot) {
    SetSaverLinks(slot);
    ShowSaverCells(slot);
}

void Matrix::LoadSet(std::string_view selectedText) {
    const std::string name = UpperCase(selectedText);
    const auto set = std::find_if(state_.sets.begin(), state_.sets.end(),
                                  [&](const PhotoSet& s) { return UpperCase(s.name) == name; });
    if (set != state_.sets.end()) {
        // The entries' photo numbers are resolved as at start-up.
        const std::string& dir = state_.installation.InstallDir;
        const PhotoLookup photos(state_.installation.PhotoFiles);
        // Only the arrangements in memory are replaced. The installation's own files keep their
        // content until SaveArrangement writes them.
        state_.calendar =
            ReadCalendar(SetCalendarFilePath(dir, set->number), FileKind::Set, dir, photos);
        state_.saver = ReadSaver(SetSaverFilePath(dir, set->number), FileKind::Set, dir, photos);
        // Both views start again: the calendar at the current month, the
        // saver at slot 1.
        const MonthYear today = Today(clock_);
        firstCalendarCaption_ = MonthCaption(today);
        firstSaverSlot_ = "1";
        // Both kinds of link are renewed although one view is shown: ShowView later draws the
        // hidden view from its links without looking them up again, and old ones would point into
        // the replaced arrangement.
        SetCalendarLinks(today);
        SetSaverLinks(1);
        if (mode_ == EditorMode::Calendar)
            ShowCalendarCells(today);
        else
            ShowSaverCells(1);
        ArrangementsChanged();
    }
    commands_.clear = commands_.save = true;
}

std::optional<std::string> Matrix::TakeUpChangedInstallation(bool notSaved) {
    const std::string windows = WindowsFolder();
    if (!InstallationChanged(state_.installation))
        return notSaved ? ReloadNotice({}, true) : std::nullopt;
    const Reload reload = ReloadInstallation(windows, state_);
    // After a fatal reload the state is as it was, so cells, strip and generation must stay too.
    // Everything below assumes that the new installation has been read.
    if (reload.fatal) return ReloadNotice(reload, notSaved);
    ++generation_;
    holder_ = {};
    UnselectAll();
    const int count = PhotoCount();
    stripEnabled_ = count >= kStripImages + 1;
    stripMaximum_ = std::max(1, count - (kStripImages - 1));
    // The old position is kept as far as the new photo count allows: a strip at 15 with 12 photos
    // left is pulled back to 7 and shows 7 to 12.
    ScrollStrip(stripValue_);
    // Both views from where they start now, the one shown last.
    const bool calendar = mode_ == EditorMode::Calendar;
    // The shown view's start stands in cell 0 and the hidden view's in its remembered caption.
    // Bringing both up to date first lets the lines below treat the two views alike.
    if (calendar) firstCalendarCaption_ = cells_[0].caption;
    if (!calendar) firstSaverSlot_ = cells_[0].caption;
    const MonthYear month = reload.another ? Today(clock_) : MonthOf(firstCalendarCaption_, clock_);
    const int slot = reload.another ? 1 : std::max(1, SlotOf(firstSaverSlot_));
    firstCalendarCaption_ = MonthCaption(month);
    firstSaverSlot_ = std::to_string(slot);
    // ShowView changes no links, so both sets must be looked up in the reloaded arrangements
    // before it draws.
    SetCalendarLinks(month);
    SetSaverLinks(slot);
    ShowView(mode_);
    ShowSetNames(state_.sets);
    // The list of names was just rebuilt, so Delete waits until SelectSetText reports a selection
    // again.
    commands_.deleteSet = false;
    return ReloadNotice(reload, notSaved);
}

void Matrix::ClickCell(int i) {
    if (i < 0 || i >= kMatrixCells || Cell(i).photoNumber == 0) return;
    for (int other = 0; other < kMatrixCells; ++other)
        if (other != i && Cell(other).Selected()) {
            // At most one cell is red, so the search can stop here. Unselecting comes before the
            // new selection because it switches Remove off, which would otherwise undo the line
            // that enables it.
            Unselect(Cell(other));
            break;
        }
    MatrixCell& cell = Cell(i);
    if (cell.Selected()) {
        Unselect(cell);
    } else {
        cell.border = CellBorder::Red;
        commands_.remove = true;
    }
}

void Matrix::UnselectCell(int i) {
    if (i >= 0 && i < kMatrixCells) Unselect(Cell(i));
}

void Matrix::SelectSetText(std::string_view text) {
    commands_.deleteSet = !text.empty();
}

} // namespace core
