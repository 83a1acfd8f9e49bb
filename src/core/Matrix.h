#pragma once
// The photo editor's matrix: twelve cells that show either the calendar
// arrangement (twelve consecutive months) or the saver arrangement (twelve
// consecutive slots), the strip of six installed photos that the user drags
// from, and the commands that change the arrangements through them. The
// editor window draws what this model holds and passes the user's actions on
// as plain calls, so every rule can be driven and checked without a screen.
//
// Pictures are held as the stored paths of the files to show; a cell without
// a photo shows the empty-cell picture. A cell's link is the number (from 1)
// of the arrangement entry it shows, 0 for none.
#include "core/AppState.h"
#include "core/Calendar.h"
#include "core/Clock.h"
#include "core/Random.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr int kMatrixCells = 12;
inline constexpr int kStripImages = 6;
// What a 16-bit count in the arrangement files can say: a longer arrangement
// could not be saved whole, so the editor adds no entry past it.
inline constexpr int kMaxEntries = 32767;

inline constexpr std::string_view kCalendarSaveQuestion =
    "Change the Arrangement of Photos for the Calendar?";
inline constexpr std::string_view kSaverSaveQuestion =
    "Change the Arrangement of Photos for the Screen Saver?";
// The two notices differ in their capitals.
inline constexpr std::string_view kCalendarSavedNotice =
    "Rearrangement of the Photos was Successful.";
inline constexpr std::string_view kSaverSavedNotice = "Rearrangement Of The Photos Was Successful.";

// The values match the mode commands' indexes: btnCalMode(0) is the calendar.
enum class EditorMode { Calendar = 0, Saver = 1 };

// Only red counts as selected; blue is the colour of a new window, black the
// colour every unselect gives.
enum class CellBorder { Blue, Black, Red };

struct MatrixCell {
    std::string picture;
    int photoNumber = 0;
    CellBorder border = CellBorder::Blue;
    std::string caption; // "Jan 1997" in the calendar view, the slot number in the saver view
    int calendarLink = 0;
    int saverLink = 0;
    bool Selected() const { return border == CellBorder::Red; }
};

// A strip image; photo number 0 means the image is not shown (fewer than six
// installed photos).
struct StripImage {
    std::string picture;
    int photoNumber = 0;
};

// The enabled state of the commands that change it.
struct EditorCommands {
    bool addSet = true;     // btnAddPS
    bool deleteSet = false; // btnDelPS
    bool remove = false;    // btnItemRem
    bool search = true;     // btnSearch
    bool clear = false;     // btnClearCal
    bool save = false;      // btnSaveCal
};

// A photo being dragged: from a matrix cell or from a strip image.
struct DragSource {
    enum class Kind { Cell, Strip };
    Kind kind = Kind::Cell;
    int index = 0;
};

// What the set-saving command does next.
enum class AddSetStep { Limit, Refused, OpenDialog };

class Matrix {
public:
    // The arrangements and the set list live in state and are changed in place.
    Matrix(AppState& state, const Clock& clock, RandomSource& random);

    // Fills the cells, the strip and the set names, then shows the saver view.
    void OpenEditor();
    void ShowView(EditorMode mode);
    // Direction 1: later, 0: earlier. Months run on across year ends, up to
    // the years a calendar entry can hold.
    void ScrollMonths(int direction);
    // Direction 1: later (at most one empty slot past the end), 0: earlier,
    // 3: one on, with an empty last cell.
    void ScrollSlots(int direction);
    // The strip from photo number value (the scroll bar's value).
    void ScrollStrip(int value);
    // Loads the set named by the list's selected text (case ignored).
    void LoadSet(std::string_view selectedText);
    // The cells from a month, or from a slot (the search dialog's refills).
    void FillCalendarPage(int month, int year);
    void FillSaverPage(int slot);

    // The click on cell i: selects or unselects it; a cell without a photo
    // stays as it is.
    void ClickCell(int i);
    void UnselectCell(int i);
    // The set list's selected text: Delete is enabled while it is not empty.
    void SelectSetText(std::string_view text);

    // The editing commands.
    void DropOnCell(DragSource source, int target);
    void RemoveSelected();
    void RandomizeCalendar();
    void RandomizeSaver();
    void ClearArrangement(EditorMode mode);
    // ask shows the question and says whether to go on; tell shows the
    // notice, fail the text of a file that could not be written. True when
    // the file was written.
    bool SaveArrangement(EditorMode mode, const std::function<bool(std::string_view)>& ask,
                         const std::function<void(std::string_view)>& tell,
                         const std::function<void(std::string_view)>& fail);
    // The list in memory changes only when CSEL.DAT was written; otherwise
    // fail is given the text of the failure, and false returned.
    bool DeleteSet(std::string_view selectedText,
                   const std::function<void(std::string_view)>& fail);
    AddSetStep AddSet();

    // Takes up the installation on the disk when it changed since it was read
    // (InstallationChanged): reloads it with the arrangements carried over
    // (ReloadInstallation) and shows the strip and the cells again where they
    // were. What to tell the user, if anything; notSaved: a write was refused
    // because the installation had changed, which is then told in any case.
    std::optional<std::string> TakeUpChangedInstallation(bool notSaved = false);
    // How many installations were taken up: pictures kept by their paths are
    // read afresh when it changes (a photo made again keeps its file name).
    int Generation() const { return generation_; }

    EditorMode Mode() const { return mode_; }
    const std::array<MatrixCell, kMatrixCells>& Cells() const { return cells_; }
    const std::array<StripImage, kStripImages>& Strip() const { return strip_; }
    // The picture and photo number held while two cells exchange theirs.
    const StripImage& Holder() const { return holder_; }
    const EditorCommands& Commands() const { return commands_; }
    const std::vector<std::string>& SetNames() const { return setNames_; }
    // The set dialog's changes to the list box: a new name goes on top; after
    // a replace the box shows every set in list order again.
    void InsertSetNameAtTop(const std::string& name);
    void ShowSetNames(const SetList& sets);
    // The strip's scroll bar: value, largest value, and whether it is enabled.
    int StripValue() const { return stripValue_; }
    int StripMaximum() const { return stripMaximum_; }
    bool StripEnabled() const { return stripEnabled_; }
    // The month spin button is switched on by the saver's Randomize.
    bool SpinMonthsOn() const { return spinMonthsOn_; }
    // The remembered start of the view that is not shown.
    const std::string& FirstCalendarCaption() const { return firstCalendarCaption_; }
    // Photos the editor can name (photo numbers are 16-bit).
    int PhotoCount() const;
    // The cell that is selected, or -1.
    int SelectedCell() const;

private:
    MatrixCell& Cell(int i) { return cells_[std::size_t(i)]; }
    void Unselect(MatrixCell& cell);
    void UnselectAll();
    void Empty(MatrixCell& cell);
    void ShowCalendarEntry(MatrixCell& cell, int link);
    void ShowSaverEntry(MatrixCell& cell, int link);
    void ShowStripFrom(int value);
    void SetCalendarLinks(MonthYear first);
    void SetSaverLinks(int firstSlot);
    void ShowCalendarCells(MonthYear first);
    void ShowSaverCells(int firstSlot);
    void ArrangementsChanged();
    // Entry link of the arrangement, or null when the link names none.
    CalendarEntry* CalendarAt(int link);
    SaverEntry* SaverAt(int link);
    void AssignPhoto(CalendarEntry& entry, int photo) const;
    void AssignPhoto(SaverEntry& entry, int photo) const;
    const std::string& Thumbnail(int photo) const;
    int SourcePhoto(DragSource source) const;
    const std::string& SourcePicture(DragSource source) const;
    void CalendarDrop(DragSource source, int target);
    // Runs write (a writer of arrangement files, whose outcome it gives)
    // under InstallationWrite; when the installation changed since it was
    // read, takes the change up instead, tells of it through fail, and gives
    // nothing.
    std::optional<bool> WriteToInstallation(const std::function<bool()>& write,
                                            const std::function<void(std::string_view)>& fail);
    void SaverDrop(DragSource source, int target);

    AppState& state_;
    const Clock& clock_;
    RandomSource& random_;
    EditorMode mode_ = EditorMode::Saver;
    std::array<MatrixCell, kMatrixCells> cells_;
    std::array<StripImage, kStripImages> strip_;
    StripImage holder_;
    EditorCommands commands_;
    std::vector<std::string> setNames_;
    int stripValue_ = 1, stripMaximum_ = 1;
    bool stripEnabled_ = false;
    bool spinMonthsOn_ = false;
    std::string firstCalendarCaption_;
    std::string firstSaverSlot_ = "1";
    int generation_ = 0;
};

// "Jan 1997": the first three letters of the month's name, a space and the year.
std::string MonthCaption(MonthYear month);

} // namespace core
