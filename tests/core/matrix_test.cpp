/*
 * Exercises the arrangement editor, whose twelve cells are a window onto two lists in AppState:
 * numbered saver slots and calendar months. Each cell keeps a link into each list, counted from 1
 * with 0 for none, and the view that is shown decides which link sets its photo and caption.
 * OpenEditor comes first in these tests; scrolling, drops, removal and random filling then change
 * the lists or the window, and the tests compare both sides. Saving, loading and deleting sets go
 * through real files in a temporary DATA folder. The clock and the random source are fixed, so
 * captions and draws are known in advance.
 */
#include "TempFolder.h"
#include "core/Matrix.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using core::CellBorder;
using core::DragSource;
using core::EditorMode;
using coretest::TempFolder;

// Gives the fractions of its list in turn, then the last one again and again.
struct ScriptedRandom : core::RandomSource {
    // Must never be empty: Fraction takes size() - 1 as its last index, which would wrap round for
    // an empty list.
    std::vector<double> fractions{0.0};
    std::size_t next = 0;
    double Fraction() override {
        // Past its end the list sticks to the last fraction. A test can so script the first draws
        // and let the rest repeat, which is also how a source that never varies is made.
        const double f = fractions[std::min(next, fractions.size() - 1)];
        ++next;
        return f;
    }
    // The fraction that draws photo k of n.
    static double Of(int k, int n) { return (k - 0.5) / n; }
};

// An installation folder with the data folder the files go to; photo k is
// PHOTOS\pk.bmp with thumbnail TNS\tk.bmp. Today is 10 December 1997.
class MatrixTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only DATA exists on disk. The photo and thumbnail paths are plain strings that these
        // tests never open.
        folder.MakeFolder("DATA");
        // The folder ends in a separator because the paths below are joined to it without adding
        // one.
        state.installation.InstallDir = folder.Path() + "/";
        state.installation.ButtonBackgroundPath = Dir() + "DATA\\btnbg.bmp";
        Install(20);
    }

    std::string Dir() const { return state.installation.InstallDir; }
    std::string PhotoPath(int k) const { return Dir() + "PHOTOS\\p" + std::to_string(k) + ".bmp"; }
    std::string ThumbPath(int k) const { return Dir() + "TNS\\t" + std::to_string(k) + ".bmp"; }
    const std::string& EmptyPicture() const { return state.installation.ButtonBackgroundPath; }

    // photos photos, of which the first thumbs have thumbnails (all by default).
    void Install(int photos, int thumbs = -1) {
        // Changes the lists the matrix works from but not what it shows; the tests call OpenEditor
        // or build a new matrix afterwards. A photo's number is its place in PhotoFiles counted
        // from 1, so pushing k in order makes photo k number k.
        auto& inst = state.installation;
        inst.PhotoFiles.clear();
        inst.ThumbFiles.clear();
        for (int k = 1; k <= photos; ++k) inst.PhotoFiles.push_back(PhotoPath(k));
        for (int k = 1; k <= (thumbs < 0 ? photos : thumbs); ++k)
            inst.ThumbFiles.push_back(ThumbPath(k));
    }
    core::SaverEntry Saved(int k) const { return {PhotoPath(k), ThumbPath(k), std::int16_t(k)}; }
    core::CalendarEntry Month(int year, int month, int k) const {
        return {std::int16_t(year), std::int16_t(month), ThumbPath(k), PhotoPath(k),
                std::int16_t(k)};
    }
    // Fills the slots so that slot k holds photo k, which lets a test read a slot number straight
    // from the photo shown.
    void SaverOf(int count) {
        state.saver.clear();
        for (int k = 1; k <= count; ++k) state.saver.push_back(Saved(k));
    }

    const core::MatrixCell& Cell(int i) const { return matrix.Cells()[std::size_t(i)]; }
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const auto& cell : matrix.Cells()) captions.push_back(cell.caption);
        return captions;
    }
    std::vector<int> Photos() const {
        std::vector<int> photos;
        for (const auto& cell : matrix.Cells()) photos.push_back(cell.photoNumber);
        return photos;
    }
    std::vector<int> SaverPhotos() const {
        std::vector<int> photos;
        for (const auto& entry : state.saver) photos.push_back(entry.photoNumber);
        return photos;
    }
    // Every cell shows what its link names in the shown view.
    void ExpectCellsMatchLinks() const {
        // Ties the window to the lists and is called after changes that could leave a link stale.
        // The at() calls throw on a link beyond the end of its list, so a list that shrank without
        // its links being updated fails here.
        for (int i = 0; i < core::kMatrixCells; ++i) {
            const auto& cell = Cell(i);
            const int link =
                matrix.Mode() == EditorMode::Calendar ? cell.calendarLink : cell.saverLink;
            if (link == 0) {
                EXPECT_EQ(cell.photoNumber, 0) << "cell " << i;
                EXPECT_EQ(cell.picture, EmptyPicture()) << "cell " << i;
            } else if (matrix.Mode() == EditorMode::Calendar) {
                const auto& entry = state.calendar.at(std::size_t(link - 1));
                EXPECT_EQ(cell.photoNumber, entry.photoNumber) << "cell " << i;
                // A month's caption comes from the entry it links to, whereas in the saver the
                // link is itself the slot number shown.
                EXPECT_EQ(core::MonthCaption({entry.month, entry.year}), cell.caption);
            } else {
                EXPECT_EQ(cell.photoNumber, state.saver.at(std::size_t(link - 1)).photoNumber)
                    << "cell " << i;
                EXPECT_EQ(std::to_string(link), cell.caption) << "cell " << i;
            }
        }
    }
    static DragSource Strip(int i) { return {DragSource::Kind::Strip, i}; }
    static DragSource CellSource(int i) { return {DragSource::Kind::Cell, i}; }

    TempFolder folder;
    core::AppState state;
    core::FixedClock clock{{1997, 12, 10}};
    ScriptedRandom random;
    // Declared last because it is built from the state, clock and random source above. Members are
    // constructed in the order of their declaration and destroyed in reverse.
    core::Matrix matrix{state, clock, random};
};

TEST_F(MatrixTest, OpensInTheSaverViewWithTheCalendarFromTheCurrentMonth) {
    SaverOf(3);
    state.calendar = {Month(1998, 2, 7), Month(1998, 2, 8), Month(1997, 11, 9)};
    state.sets = {{"Summer", 1}, {"winter", 2}};
    matrix.OpenEditor();

    EXPECT_EQ(matrix.Mode(), EditorMode::Saver);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9",
                                                    "10", "11", "12"}));
    EXPECT_EQ(Photos(), (std::vector<int>{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ExpectCellsMatchLinks();
    EXPECT_EQ(matrix.FirstCalendarCaption(), "Dec 1997");
    EXPECT_EQ(matrix.SetNames(), (std::vector<std::string>{"Summer", "winter"}));
    EXPECT_FALSE(matrix.Commands().search); // fewer than 13 entries
    EXPECT_TRUE(matrix.Commands().save);
    EXPECT_TRUE(matrix.Commands().clear);
    EXPECT_FALSE(matrix.Commands().remove);
    for (const auto& cell : matrix.Cells()) EXPECT_EQ(cell.border, CellBorder::Blue);

    // The calendar view: December 1997 to November 1998; February shows its first entry.
    matrix.ShowView(EditorMode::Calendar);
    EXPECT_EQ(Captions(),
              (std::vector<std::string>{"Dec 1997", "Jan 1998", "Feb 1998", "Mar 1998", "Apr 1998",
                                        "May 1998", "Jun 1998", "Jul 1998", "Aug 1998", "Sep 1998",
                                        "Oct 1998", "Nov 1998"}));
    // Entries 1 and 2 are both for February 1998, and the link goes to the earlier one in the
    // list, photo 7.
    EXPECT_EQ(Cell(2).calendarLink, 1);
    EXPECT_EQ(Cell(2).photoNumber, 7);
    EXPECT_EQ(Cell(0).calendarLink, 0); // November 1997 is before the view
    ExpectCellsMatchLinks();
    // Search is open for months without regard to the number of entries, unlike the saver with its
    // three slots above.
    EXPECT_TRUE(matrix.Commands().search);
}

TEST_F(MatrixTest, EmptyArrangementsOpenWithSaveAndClearDisabled) {
    matrix.OpenEditor();
    // With nothing in either list there is nothing to write or clear, and each view has to reach
    // that verdict for its own list.
    EXPECT_FALSE(matrix.Commands().save);
    EXPECT_FALSE(matrix.Commands().clear);
    matrix.ShowView(EditorMode::Calendar);
    EXPECT_EQ(Cell(0).caption, "Dec 1997");
    EXPECT_EQ(Cell(11).caption, "Nov 1998");
    EXPECT_EQ(Photos(), std::vector<int>(12, 0));
    for (const auto& cell : matrix.Cells()) EXPECT_EQ(cell.picture, EmptyPicture());
    EXPECT_FALSE(matrix.Commands().save);
    EXPECT_FALSE(matrix.Commands().clear);
}

TEST_F(MatrixTest, TheStripShowsInstalledPhotosAndScrolls) {
    // The strip has six images, so the largest start is the photo count minus 5: 15 for 20 photos
    // and 2 for 7. With six photos or fewer the bar is off and its maximum stays 1.
    const struct {
        int photos, thumbs, scrollTo;
        bool enabled;
        int maximum;
        std::vector<int> shown;
    } cases[] = {
        {4, 4, 1, false, 1, {1, 2, 3, 4, 0, 0}},
        {6, 6, 1, false, 1, {1, 2, 3, 4, 5, 6}},
        {7, 7, 2, true, 2, {2, 3, 4, 5, 6, 7}},
        {20, 20, 15, true, 15, {15, 16, 17, 18, 19, 20}},
        // Past either end the value stays inside the bar's range.
        {20, 20, 99, true, 15, {15, 16, 17, 18, 19, 20}},
        {20, 20, -3, true, 15, {1, 2, 3, 4, 5, 6}},
        // Fewer thumbnails than photos: those photos show the empty-cell picture.
        {20, 17, 15, true, 15, {15, 16, 17, 18, 19, 20}},
    };
    for (const auto& c : cases) {
        Install(c.photos, c.thumbs);
        matrix.OpenEditor();
        if (c.enabled) matrix.ScrollStrip(c.scrollTo);
        EXPECT_EQ(matrix.StripEnabled(), c.enabled) << c.photos;
        EXPECT_EQ(matrix.StripMaximum(), c.maximum) << c.photos;
        for (int i = 0; i < core::kStripImages; ++i) {
            const auto& image = matrix.Strip()[std::size_t(i)];
            const int photo = c.shown[std::size_t(i)];
            EXPECT_EQ(image.photoNumber, photo) << c.photos << " image " << i;
            // Tells apart two kinds of missing picture. Beyond the last photo the image has no
            // path at all, while a photo without a thumbnail gets the empty-cell picture: with 17
            // thumbnails that is the case for photos 18 to 20.
            const std::string expected = photo == 0          ? ""
                                         : photo <= c.thumbs ? ThumbPath(photo)
                                                             : EmptyPicture();
            EXPECT_EQ(image.picture, expected) << c.photos << " image " << i;
        }
    }
}

TEST_F(MatrixTest, EachViewComesBackWhereItWasLeft) {
    SaverOf(20);
    state.calendar = {Month(1998, 3, 4)};
    matrix.OpenEditor();
    // Two steps forward take the first slot from 1 to 3. The months are then moved by two as well,
    // so a position shared by both views would show up on return.
    matrix.ScrollSlots(1);
    matrix.ScrollSlots(1);
    matrix.ShowView(EditorMode::Calendar);
    EXPECT_EQ(Cell(0).caption, "Dec 1997");
    matrix.ScrollMonths(1);
    matrix.ScrollMonths(1);
    EXPECT_EQ(Cell(0).caption, "Feb 1998");
    // With February in cell 0, the only entry, for March, has moved to cell 1.
    EXPECT_EQ(Cell(1).photoNumber, 4);

    matrix.ShowView(EditorMode::Saver);
    EXPECT_EQ(Cell(0).caption, "3");
    EXPECT_EQ(Cell(11).caption, "14");
    ExpectCellsMatchLinks();
    matrix.ShowView(EditorMode::Calendar);
    EXPECT_EQ(Cell(0).caption, "Feb 1998");
    EXPECT_EQ(Cell(11).caption, "Jan 1999");
    ExpectCellsMatchLinks();
}

TEST_F(MatrixTest, MonthsScrollWithoutLimitAcrossYearEnds) {
    state.calendar = {Month(1998, 12, 5), Month(1996, 12, 6)};
    matrix.OpenEditor();
    matrix.ShowView(EditorMode::Calendar);
    // From December 1997, 13 steps forward reach January 1999 and 24 steps back from there reach
    // January 1997. Both runs cross year ends, where the month has to wrap and the year change
    // with it.
    for (int i = 0; i < 13; ++i) matrix.ScrollMonths(1);
    EXPECT_EQ(Cell(0).caption, "Jan 1999");
    EXPECT_EQ(Cell(11).caption, "Dec 1999");
    for (int i = 0; i < 24; ++i) matrix.ScrollMonths(0);
    EXPECT_EQ(Cell(0).caption, "Jan 1997");
    matrix.ScrollMonths(0);
    EXPECT_EQ(Cell(0).caption, "Dec 1996");
    EXPECT_EQ(Cell(0).photoNumber, 6);
    // December 1996 is the second entry of the list although it is the earlier month, so the link
    // follows list order and not date.
    EXPECT_EQ(Cell(0).calendarLink, 2);
    ExpectCellsMatchLinks();
}

TEST_F(MatrixTest, MonthsStopAtTheYearsAnEntryCanHold) {
    state.calendar = {Month(1997, 12, 1)};
    matrix.OpenEditor();
    matrix.ShowView(EditorMode::Calendar);
    // Starts at February of year 1, so that one step back is still allowed and the next one is
    // not.
    matrix.FillCalendarPage(2, 1);
    matrix.ScrollMonths(0);
    EXPECT_EQ(Cell(0).caption, "Jan 1");
    matrix.ScrollMonths(0);
    EXPECT_EQ(Cell(0).caption, "Jan 1");
    EXPECT_EQ(Cell(1).caption, "Feb 1");

    // An entry holds its year in 16 signed bits, at most 32767. The page already ends with
    // December of that year, so a step forward must leave all twelve cells as they are.
    matrix.FillCalendarPage(1, 32767);
    matrix.ScrollMonths(1);
    EXPECT_EQ(Cell(11).caption, "Dec 32767");
    EXPECT_EQ(Cell(10).caption, "Nov 32767");
}

TEST_F(MatrixTest, AMonthWithTwoEntriesShowsTheFirstWhicheverWayItComesIntoView) {
    state.calendar = {Month(1999, 1, 3), Month(1999, 1, 4)};
    matrix.OpenEditor();
    matrix.ShowView(EditorMode::Calendar);
    // The view first ends at November 1998. Two steps bring January 1999 in as a single new last
    // cell, a different route from the full refill when the editor opens.
    for (int i = 0; i < 2; ++i) matrix.ScrollMonths(1);
    EXPECT_EQ(Cell(11).caption, "Jan 1999");
    EXPECT_EQ(Cell(11).calendarLink, 1);
    EXPECT_EQ(Cell(11).photoNumber, 3);
}

TEST_F(MatrixTest, SlotsScrollAtMostOneEmptySlotPastTheEnd) {
    SaverOf(12);
    matrix.OpenEditor();
    matrix.ScrollSlots(0);
    EXPECT_EQ(Cell(0).caption, "1"); // nothing before slot 1
    matrix.ScrollSlots(1);
    // Twelve entries fill slots 1 to 12. One step shows slot 13 as the empty place where a photo
    // can be added, and a second step must do nothing.
    EXPECT_EQ(Cell(0).caption, "2");
    EXPECT_EQ(Cell(11).caption, "13");
    EXPECT_EQ(Cell(11).photoNumber, 0);
    EXPECT_EQ(Cell(11).saverLink, 0);
    matrix.ScrollSlots(1);
    EXPECT_EQ(Cell(0).caption, "2");
    ExpectCellsMatchLinks();
    matrix.ScrollSlots(0);
    EXPECT_EQ(Cell(0).caption, "1");
    EXPECT_EQ(Cell(0).photoNumber, 1);
    ExpectCellsMatchLinks();

    // The argument gives a direction and not a distance: 3 moves one slot forward, just as 1 does.
    matrix.ScrollSlots(3);
    EXPECT_EQ(Cell(0).caption, "2");
    EXPECT_EQ(Cell(11).caption, "13");
    EXPECT_EQ(Cell(11).photoNumber, 0);
}

TEST_F(MatrixTest, TheBorderStaysWithThePositionWhenTheViewScrolls) {
    SaverOf(20);
    matrix.OpenEditor();
    matrix.ClickCell(4);
    matrix.ScrollSlots(1);
    // Selection belongs to the cell, not to the photo. Cell 4 showed photo 5 when it was clicked
    // and shows photo 6 after the step, still selected.
    EXPECT_TRUE(Cell(4).Selected());
    EXPECT_EQ(Cell(4).photoNumber, 6);
    EXPECT_TRUE(matrix.Commands().remove);
}

TEST_F(MatrixTest, ClicksSelectOneCellAtATime) {
    SaverOf(3);
    matrix.OpenEditor();
    matrix.ClickCell(5); // empty
    // A cell without a photo cannot be selected, and its border does not change either.
    EXPECT_EQ(matrix.SelectedCell(), -1);
    EXPECT_EQ(Cell(5).border, CellBorder::Blue);
    matrix.ClickCell(1);
    EXPECT_EQ(matrix.SelectedCell(), 1);
    EXPECT_TRUE(matrix.Commands().remove);
    matrix.ClickCell(2);
    EXPECT_EQ(matrix.SelectedCell(), 2);
    // A cell that loses its selection turns black, not back to blue, so the border also tells
    // which cells were selected before.
    EXPECT_EQ(Cell(1).border, CellBorder::Black);
    // A second click on the selected cell takes the selection away, and the remove command goes
    // with it.
    matrix.ClickCell(2);
    EXPECT_EQ(matrix.SelectedCell(), -1);
    EXPECT_EQ(Cell(2).border, CellBorder::Black);
    EXPECT_FALSE(matrix.Commands().remove);
}

TEST_F(MatrixTest, CalendarDropsBetweenMonths) {
    // December 1997 is cell 0: March 1998 is cell 3, April cell 4, May cell 5.
    const struct {
        const char* name;
        std::vector<core::CalendarEntry> before;
        int from, to;
        std::vector<std::pair<int, int>> after; // (month, photo) of each entry, in order
        std::vector<int> shown;                 // photos of cells 3, 4, 5
    } cases[] = {
        {"March onto an empty April moves the entry",
         {Month(1998, 3, 7)},
         3,
         4,
         {{4, 7}},
         {0, 7, 0}},
        {"March onto an occupied April exchanges the photos",
         {Month(1998, 3, 7), Month(1998, 4, 8)},
         3,
         4,
         {{3, 8}, {4, 7}},
         {8, 7, 0}},
        {"the moved entry keeps its place in the list",
         {Month(1998, 5, 9), Month(1998, 3, 7)},
         3,
         4,
         {{5, 9}, {4, 7}},
         {0, 7, 9}},
    };
    for (const auto& c : cases) {
        state.calendar = c.before;
        // A matrix of its own for each case, so the view and links of one case do not reach the
        // next. The state is the fixture's, which is why the calendar is set first.
        core::Matrix m(state, clock, random);
        m.OpenEditor();
        m.ShowView(EditorMode::Calendar);
        m.DropOnCell(CellSource(c.from), c.to);
        std::vector<std::pair<int, int>> after;
        for (const auto& e : state.calendar) after.emplace_back(e.month, e.photoNumber);
        // Compares the list in order. A move changes the month inside the entry, so (3, 7) becomes
        // (4, 7) in the same place; an exchange leaves the months alone and swaps the photos,
        // giving (3, 8) and (4, 7).
        EXPECT_EQ(after, c.after) << c.name;
        std::vector<int> shown;
        for (int i : {3, 4, 5}) shown.push_back(m.Cells()[std::size_t(i)].photoNumber);
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_TRUE(m.Commands().save) << c.name;
    }
}

TEST_F(MatrixTest, AMovedMonthIsSavedAndReadBackInItsNewMonthOnly) {
    state.calendar = {Month(1998, 3, 7)};
    matrix.OpenEditor();
    matrix.ShowView(EditorMode::Calendar);
    matrix.DropOnCell(CellSource(3), 4);
    // All three callbacks may be null: without one to ask, the save goes ahead unasked.
    ASSERT_TRUE(matrix.SaveArrangement(EditorMode::Calendar, nullptr, nullptr, nullptr));
    const auto read = core::ReadCalendar(core::CalendarFilePath(Dir()), core::FileKind::Live, Dir(),
                                         core::PhotoLookup(state.installation.PhotoFiles));
    // One entry read back means that March was not left in the file beside April.
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].month, 4);
    EXPECT_EQ(read[0].year, 1998);
    EXPECT_EQ(read[0].photoNumber, 7);
}

TEST_F(MatrixTest, StripDropsOnMonths) {
    state.calendar = {Month(1998, 3, 7)};
    matrix.OpenEditor();
    matrix.ShowView(EditorMode::Calendar);
    matrix.ScrollStrip(10); // strip shows 10..15
    // Image 2 of a strip that starts at 10 is photo 12, and cell 3 is March 1998, whose entry it
    // takes over. The next drop brings photo 10 to cell 6, June, which has no entry and so gets a
    // new one at the end.
    matrix.DropOnCell(Strip(2), 3);
    matrix.DropOnCell(Strip(0), 6);
    ASSERT_EQ(state.calendar.size(), 2u);
    EXPECT_EQ(state.calendar[0], Month(1998, 3, 12));
    EXPECT_EQ(state.calendar[1], Month(1998, 6, 10));
    EXPECT_EQ(Cell(6).calendarLink, 2);
    EXPECT_TRUE(matrix.Commands().clear);
    ExpectCellsMatchLinks();
}

TEST_F(MatrixTest, AMonthWhosePhotoIsGoneGetsNoSecondEntry) {
    core::CalendarEntry gone = Month(1998, 3, 1);
    gone.photoPath = Dir() + "PHOTOS\\removed.bmp";
    // Number 0 means that the photo is no longer installed, but the entry still occupies March. A
    // drop must find it by its month and reuse it; judging by the photo number would take the cell
    // for empty and add a second March.
    gone.photoNumber = 0;
    state.calendar = {gone};
    matrix.OpenEditor();
    matrix.ShowView(EditorMode::Calendar);
    matrix.DropOnCell(Strip(1), 3);
    ASSERT_EQ(state.calendar.size(), 1u);
    EXPECT_EQ(state.calendar[0], Month(1998, 3, 2));
}

TEST_F(MatrixTest, SaverDrops) {
    SaverOf(3);
    matrix.OpenEditor();
    // A strip photo dropped on the third of the five empty cells in view
    // (cells 3 to 7 and on) goes to the first empty cell, at the end.
    matrix.DropOnCell(Strip(4), 5);
    // Slots have no gaps: the fourth entry belongs in cell 3 even though the drop was on cell 5,
    // which stays empty.
    EXPECT_EQ(SaverPhotos(), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(Cell(3).photoNumber, 5);
    EXPECT_EQ(Cell(5).photoNumber, 0);
    ExpectCellsMatchLinks();

    // Slot 2 dragged onto an empty cell adds a copy and keeps its own.
    matrix.DropOnCell(CellSource(1), 9);
    // Unlike a calendar move this is a copy. It joins the end of the list as entry 5 and therefore
    // appears in cell 4, not in cell 9 where it was dropped.
    EXPECT_EQ(SaverPhotos(), (std::vector<int>{1, 2, 3, 5, 2}));
    EXPECT_EQ(Cell(1).photoNumber, 2);
    EXPECT_EQ(Cell(4).photoNumber, 2);
    ExpectCellsMatchLinks();

    // Two slots exchange their photos.
    matrix.DropOnCell(CellSource(0), 2);
    EXPECT_EQ(SaverPhotos(), (std::vector<int>{3, 2, 1, 5, 2}));
    EXPECT_EQ(matrix.Holder().photoNumber, 3); // the target's photo, held meanwhile
    ExpectCellsMatchLinks();

    // A strip photo on a slot replaces its photo.
    matrix.DropOnCell(Strip(5), 1);
    EXPECT_EQ(SaverPhotos(), (std::vector<int>{3, 6, 1, 5, 2}));
    // The whole entry is compared, since the photo path, thumbnail path and number must change
    // together.
    EXPECT_EQ(state.saver[1], Saved(6));
    ExpectCellsMatchLinks();
}

TEST_F(MatrixTest, SearchIsOfferedOnceTheSaverHasMoreThanTwelveEntries) {
    SaverOf(11);
    matrix.OpenEditor();
    matrix.DropOnCell(Strip(0), 11);
    EXPECT_FALSE(matrix.Commands().search);
    // Twelve entries fill the view and are not enough for searching. One step brings empty slot 13
    // into cell 11, and the drop there makes the thirteenth entry.
    matrix.ScrollSlots(1);
    matrix.DropOnCell(Strip(0), 11);
    EXPECT_EQ(state.saver.size(), 13u);
    EXPECT_TRUE(matrix.Commands().search);
    ExpectCellsMatchLinks();
}

TEST_F(MatrixTest, RemovingASlotMovesTheLaterPhotosDown) {
    SaverOf(5);
    matrix.OpenEditor();
    matrix.ClickCell(2);
    matrix.RemoveSelected();
    // Photo 3 goes and photos 4 and 5 each move one slot down, so the cell after the last entry
    // has to lose its link and picture.
    EXPECT_EQ(SaverPhotos(), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(Photos(), (std::vector<int>{1, 2, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Cell(4).saverLink, 0);
    EXPECT_EQ(Cell(4).picture, EmptyPicture());
    EXPECT_EQ(Cell(2).border, CellBorder::Black);
    EXPECT_FALSE(matrix.Commands().remove);
    EXPECT_TRUE(matrix.Commands().save);
    ExpectCellsMatchLinks();
}

TEST_F(MatrixTest, RemovingFromAScrolledViewKeepsTheLastCellRight) {
    SaverOf(20);
    matrix.OpenEditor();
    matrix.FillSaverPage(5); // slots 5..16
    matrix.ClickCell(0);
    matrix.RemoveSelected();
    EXPECT_EQ(Cell(0).photoNumber, 6);
    // Cell 11 stands for slot 16, which held photo 16. After the removal it must be filled from
    // entry 17, which was outside the view, and not left empty.
    EXPECT_EQ(Cell(11).photoNumber, 17);
    ExpectCellsMatchLinks();
}

TEST_F(MatrixTest, RemovingTheLastSlotDisablesSaveAndClear) {
    SaverOf(1);
    matrix.OpenEditor();
    matrix.ClickCell(0);
    matrix.RemoveSelected();
    EXPECT_TRUE(state.saver.empty());
    // Taking out the last entry by hand turns Save off, whereas ClearArrangement leaves it on for
    // the emptied calendar.
    EXPECT_FALSE(matrix.Commands().save);
    EXPECT_FALSE(matrix.Commands().clear);
    EXPECT_FALSE(matrix.Commands().search);
}

TEST_F(MatrixTest, RemovingAMonthKeepsTheOtherMonthsAndTheirLinks) {
    state.calendar = {Month(1998, 1, 1), Month(1998, 2, 2), Month(1998, 3, 3), Month(1998, 4, 4)};
    matrix.OpenEditor();
    matrix.ShowView(EditorMode::Calendar);
    matrix.ClickCell(2); // February, entry 2 of 4
    matrix.RemoveSelected();
    ASSERT_EQ(state.calendar.size(), 3u);
    // Months stay where they are and only February becomes empty. The entries behind it move up in
    // the list, so March's link drops from 3 to 2 and April's from 4 to 3; without that they would
    // point one entry too far.
    EXPECT_EQ(Photos(), (std::vector<int>{0, 1, 0, 3, 4, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Cell(3).calendarLink, 2);
    EXPECT_EQ(Cell(4).calendarLink, 3);
    ExpectCellsMatchLinks();
    EXPECT_TRUE(matrix.Commands().save);
}

TEST_F(MatrixTest, ASelectionThatAScrollLeftOnAnEmptyCellRemovesNothing) {
    const struct {
        // In both views the last cell holds a photo when it is clicked: slot 12 in the saver and
        // November 1998 in the calendar. One step forward puts slot 13 or December 1998 there,
        // both empty, while the selection stays on the cell.
        EditorMode mode;
        int cell;
    } cases[] = {{EditorMode::Saver, 11}, {EditorMode::Calendar, 11}};
    for (const auto& c : cases) {
        SaverOf(12);
        state.calendar = {Month(1998, 11, 1)};
        core::Matrix m(state, clock, random);
        m.OpenEditor();
        m.ShowView(c.mode);
        m.ClickCell(c.cell);
        ASSERT_EQ(m.SelectedCell(), c.cell);
        if (c.mode == EditorMode::Saver)
            m.ScrollSlots(1);
        else
            m.ScrollMonths(1);
        // Must check the cell's link before erasing: 0 stands for no entry and cannot be turned
        // into a list position. The selection is dropped all the same.
        m.RemoveSelected();
        EXPECT_EQ(state.saver.size(), 12u);
        EXPECT_EQ(state.calendar.size(), 1u);
        EXPECT_EQ(m.SelectedCell(), -1);
        EXPECT_FALSE(m.Commands().remove);
    }
}

TEST_F(MatrixTest, RandomizingTheCalendarDrawsOnceMoreOnARepeatOnly) {
    state.calendar = {Month(1998, 1, 9), Month(1996, 5, 8)};
    matrix.OpenEditor();
    matrix.ShowView(EditorMode::Calendar);
    // Selects January, so that the lost selection can be checked after the cells are filled anew.
    matrix.ClickCell(1);
    const int n = 20;
    // Cell 0 draws 4; cell 1 draws 4 again and then 5; cell 2 draws 5, then 5
    // once more, which stays; cells 3.. draw 6, 7, ...
    random.fractions = {ScriptedRandom::Of(4, n), ScriptedRandom::Of(4, n),
                        ScriptedRandom::Of(5, n), ScriptedRandom::Of(5, n),
                        ScriptedRandom::Of(5, n)};
    // Nine more draws, 6 to 14, for cells 3 to 11. Had the third 5 in a row caused yet another
    // draw, these would all shift by one cell.
    for (int k = 6; k <= 14; ++k) random.fractions.push_back(ScriptedRandom::Of(k, n));
    matrix.RandomizeCalendar();
    EXPECT_EQ(Photos(), (std::vector<int>{4, 5, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    // January 1998 kept its entry; the month outside the view is untouched.
    EXPECT_EQ(state.calendar.size(), 13u);
    // The existing entry is reused in its place with photo 5 from cell 1. The other eleven months
    // get new entries, which with May 1996 makes 13.
    EXPECT_EQ(state.calendar[0], Month(1998, 1, 5));
    EXPECT_EQ(state.calendar[1], Month(1996, 5, 8));
    EXPECT_EQ(matrix.SelectedCell(), -1);
    EXPECT_TRUE(matrix.Commands().save);
    EXPECT_TRUE(matrix.Commands().clear);
    ExpectCellsMatchLinks();
}

TEST_F(MatrixTest, RandomizingTheSaverGivesTwelveSlots) {
    const struct {
        // Whether all twelve photos must differ. With 13 or more they do; with 12 the test makes
        // no demand, and with 5 repeats cannot be avoided in twelve slots.
        int photos;
        bool distinct;
    } cases[] = {{30, true}, {13, true}, {12, false}, {5, false}};
    for (const auto& c : cases) {
        Install(c.photos);
        SaverOf(3);
        core::SeededRandom seeded(7);
        core::Matrix m(state, clock, seeded);
        m.OpenEditor();
        m.RandomizeSaver();
        ASSERT_EQ(state.saver.size(), 12u) << c.photos;
        std::vector<int> photos = SaverPhotos();
        for (int p : photos) EXPECT_TRUE(p >= 1 && p <= c.photos) << c.photos;
        // Sorting comes first because adjacent_find only notices equal values that stand side by
        // side. It sorts a copy, so the slots keep their order for the checks below.
        std::sort(photos.begin(), photos.end());
        const bool distinct = std::adjacent_find(photos.begin(), photos.end()) == photos.end();
        if (c.distinct) EXPECT_TRUE(distinct) << c.photos;
        if (c.photos < 12) EXPECT_FALSE(distinct) << c.photos;
        // The view shows slots 2..13 with 13 empty.
        EXPECT_EQ(m.Cells()[0].caption, "2");
        // Cell 0 shows slot 2, which is index 1 in the list.
        EXPECT_EQ(m.Cells()[0].photoNumber, state.saver[1].photoNumber);
        EXPECT_EQ(m.Cells()[11].caption, "13");
        EXPECT_EQ(m.Cells()[11].saverLink, 0);
        EXPECT_TRUE(m.SpinMonthsOn());
        // Twelve entries are one short of what searching needs, although the view reaches slot 13.
        EXPECT_FALSE(m.Commands().search);
        EXPECT_TRUE(m.Commands().save);
        EXPECT_TRUE(m.Commands().clear);
    }
}

TEST_F(MatrixTest, RandomizingTheSaverEndsWithARandomSourceThatRepeats) {
    // Each draw names the same one of the 20 photos. Redrawing until a new photo turns up would
    // never finish, so filling must find unused photos in some other way and still give no
    // repeats.
    random.fractions = {0.5};
    matrix.OpenEditor();
    matrix.RandomizeSaver();
    std::vector<int> photos = SaverPhotos();
    std::sort(photos.begin(), photos.end());
    EXPECT_EQ(std::adjacent_find(photos.begin(), photos.end()), photos.end());
}

TEST_F(MatrixTest, PhotosWithoutThumbnailsShowTheEmptyCellPicture) {
    Install(20, 2);
    // The fraction is 18.5 / 20 = 0.925, which draws photo 19 each time. Only photos 1 and 2 have
    // thumbnails here.
    random.fractions = {ScriptedRandom::Of(19, 20)};
    matrix.OpenEditor();
    matrix.ScrollStrip(15);
    // The strip starts at 15, so image 5 is photo 20.
    matrix.DropOnCell(Strip(5), 0);
    EXPECT_EQ(Cell(0).photoNumber, 20);
    EXPECT_EQ(Cell(0).picture, EmptyPicture());
    // Only the picture in the cell is replaced. The entry still names the real photo, so the
    // missing thumbnail does not change what is arranged.
    EXPECT_EQ(state.saver[0].photoPath, PhotoPath(20));
    matrix.ShowView(EditorMode::Calendar);
    matrix.RandomizeCalendar();
    EXPECT_EQ(Cell(0).photoNumber, 19);
    EXPECT_EQ(Cell(0).picture, EmptyPicture());
}

TEST_F(MatrixTest, ClearingEmptiesTheWholeArrangement) {
    // Only the first entry lies in the view of December 1997 to November 1998. Clearing must also
    // take those of 2005 and 1990, which no cell shows.
    state.calendar = {Month(1998, 1, 1), Month(2005, 6, 2), Month(1990, 6, 3)};
    SaverOf(20);
    matrix.OpenEditor();
    matrix.ShowView(EditorMode::Calendar);
    matrix.ClearArrangement(EditorMode::Calendar);
    EXPECT_TRUE(state.calendar.empty());
    EXPECT_EQ(Photos(), std::vector<int>(12, 0));
    for (const auto& cell : matrix.Cells()) EXPECT_EQ(cell.calendarLink, 0);
    EXPECT_FALSE(matrix.Commands().clear);
    // Save stays on after clearing so that the empty calendar can be written to its file.
    EXPECT_TRUE(matrix.Commands().save);
    EXPECT_EQ(state.saver.size(), 20u);

    matrix.ShowView(EditorMode::Saver);
    matrix.ScrollSlots(1);
    matrix.ClearArrangement(EditorMode::Saver);
    EXPECT_TRUE(state.saver.empty());
    // The view had moved on to slot 2. Clearing takes it back to slot 1, since no entries are left
    // to scroll past.
    EXPECT_EQ(Cell(0).caption, "1");
    EXPECT_EQ(Cell(11).caption, "12");
    EXPECT_FALSE(matrix.Commands().search);
    ExpectCellsMatchLinks();
}

TEST_F(MatrixTest, SavingAsksFirstAndCancelWritesNothing) {
    SaverOf(2);
    matrix.OpenEditor();
    matrix.DropOnCell(Strip(0), 5);
    std::vector<std::string> asked, told;
    const auto ask = [&](bool answer) {
        // The answer is captured by value because it is a parameter of the outer lambda and is
        // gone when the returned one is called. The list of questions outlives both and is
        // captured by reference.
        return [&, answer](std::string_view q) {
            asked.emplace_back(q);
            return answer;
        };
    };
    const auto tell = [&](std::string_view notice) { told.emplace_back(notice); };

    // A refused question ends the save with false, before a file is made or a notice given, and
    // leaves Save on for another try.
    EXPECT_FALSE(matrix.SaveArrangement(EditorMode::Saver, ask(false), tell, nullptr));
    EXPECT_FALSE(folder.Exists("DATA/SAV.DAT"));
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(matrix.Commands().save);

    EXPECT_TRUE(matrix.SaveArrangement(EditorMode::Saver, ask(true), tell, nullptr));
    EXPECT_FALSE(matrix.Commands().save);
    const auto read = core::ReadSaver(core::SaverFilePath(Dir()), core::FileKind::Live, Dir(),
                                      core::PhotoLookup(state.installation.PhotoFiles));
    EXPECT_EQ(read, state.saver);

    matrix.ShowView(EditorMode::Calendar);
    // The calendar is empty and is saved all the same: the question is asked and a file is
    // written.
    EXPECT_TRUE(matrix.SaveArrangement(EditorMode::Calendar, ask(true), tell, nullptr));
    EXPECT_EQ(asked, (std::vector<std::string>{"Change the Arrangement of Photos for the Screen "
                                               "Saver?",
                                               "Change the Arrangement of Photos for the Screen "
                                               "Saver?",
                                               "Change the Arrangement of Photos for the "
                                               "Calendar?"}));
    // Two notices for three questions, as the cancelled save reported nothing. The wording is the
    // same for both views but the capitals differ, so the texts must not be merged into one.
    EXPECT_EQ(told, (std::vector<std::string>{"Rearrangement Of The Photos Was Successful.",
                                              "Rearrangement of the Photos was Successful."}));
    // The length 4 is given because the bytes contain zeros, and a string built from the literal
    // alone would end after the first byte.
    EXPECT_EQ(folder.Read("DATA/CAL.DAT"), std::string("\x02\x00\x00\x00", 4));
}

TEST_F(MatrixTest, AFailedSaveSaysSoAndKeepsSaveOffered) {
    SaverOf(2);
    matrix.OpenEditor();
    matrix.ShowView(EditorMode::Calendar);
    matrix.DropOnCell(Strip(0), 5);
    folder.MakeFolder("DATA/SAV.DAT/inside"); // a folder in the file's place
    // The folder inside keeps this one from being empty, so a file cannot simply be renamed over
    // it.
    folder.MakeFolder("DATA/CAL.DAT/inside");
    for (EditorMode mode : {EditorMode::Saver, EditorMode::Calendar}) {
        SCOPED_TRACE(int(mode));
        matrix.ShowView(mode);
        std::vector<std::string> told, failed;
        EXPECT_FALSE(matrix.SaveArrangement(
            mode, [](std::string_view) { return true; },
            [&](std::string_view notice) { told.emplace_back(notice); },
            [&](std::string_view text) { failed.emplace_back(text); }));
        EXPECT_TRUE(told.empty());
        const std::string file = mode == EditorMode::Saver ? "SAV.DAT" : "CAL.DAT";
        // The message must name the file of the arrangement being saved, and it goes to the third
        // callback only; the success notice stays silent.
        EXPECT_EQ(failed, (std::vector<std::string>{"The arrangement could not be saved: DATA\\" +
                                                    file + " cannot be written."}));
        EXPECT_TRUE(matrix.Commands().save);
    }
}

TEST_F(MatrixTest, LoadingASetReplacesBothArrangements) {
    // Set 4 holds one month and two slots, written as the set dialog leaves them.
    core::SaverArrangement saver = {Saved(5), Saved(6)};
    core::CalendarArrangement calendar = {Month(1998, 1, 7)};
    ASSERT_TRUE(core::WriteSaver(core::SetSaverFilePath(Dir(), 4), saver));
    ASSERT_TRUE(core::WriteCalendar(core::SetCalendarFilePath(Dir(), 4), calendar));
    state.sets = {{"Other", 1}, {"Holiday", 4}};
    SaverOf(20);
    matrix.OpenEditor();
    // Both views are left scrolled, the slots by one and the months by one, so that the checks
    // below can show loading to bring them back to slot 1 and December 1997.
    matrix.ScrollSlots(1);
    matrix.ShowView(EditorMode::Calendar);
    matrix.ScrollMonths(1);
    matrix.ShowView(EditorMode::Saver);

    // Loading finds the set whatever the letter case, "HOLIDAY" for "Holiday". The number 4 stored
    // with the name picks the two files written above.
    matrix.LoadSet("HOLIDAY");
    EXPECT_EQ(SaverPhotos(), (std::vector<int>{5, 6}));
    ASSERT_EQ(state.calendar.size(), 1u);
    EXPECT_EQ(state.calendar[0].photoNumber, 7);
    EXPECT_EQ(Cell(0).caption, "1");
    EXPECT_EQ(Photos(), (std::vector<int>{5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ExpectCellsMatchLinks();
    EXPECT_TRUE(matrix.Commands().save);
    EXPECT_TRUE(matrix.Commands().clear);
    matrix.ShowView(EditorMode::Calendar);
    EXPECT_EQ(Cell(0).caption, "Dec 1997");
    // January 1998 is the second month of the view. The calendar was loaded while the saver was
    // shown, so its cells must be refreshed as well and not only those in sight.
    EXPECT_EQ(Cell(1).photoNumber, 7);
    ExpectCellsMatchLinks();
}

TEST_F(MatrixTest, ASetWithoutFilesLoadsAsTwoEmptyArrangements) {
    state.sets = {{"Never Saved", 9}};
    SaverOf(4);
    state.calendar = {Month(1998, 1, 1)};
    matrix.OpenEditor();
    matrix.ShowView(EditorMode::Calendar);
    matrix.LoadSet("never saved");
    EXPECT_TRUE(state.saver.empty());
    EXPECT_TRUE(state.calendar.empty());
    EXPECT_EQ(Photos(), std::vector<int>(12, 0));
    EXPECT_EQ(Cell(0).caption, "Dec 1997");
    // A set that was never written loads as two empty arrangements and not as a failure, and
    // loading leaves its saver file behind with no bytes in it.
    EXPECT_EQ(folder.Read("DATA/PSC9.DAT"), "");
    EXPECT_EQ(folder.Read("DATA/PSS9.DAT"), "");
    EXPECT_TRUE(folder.Exists("DATA/PSS9.DAT"));
}

TEST_F(MatrixTest, LoadingANameThatNoSetHasChangesNoArrangement) {
    state.sets = {{"One", 1}};
    SaverOf(4);
    matrix.OpenEditor();
    matrix.LoadSet("Two");
    // An unknown name must be noticed before the lists are emptied, or a mistyped name would cost
    // the unsaved arrangement.
    EXPECT_EQ(state.saver.size(), 4u);
}

TEST_F(MatrixTest, DeletingSets) {
    // Two names that differ only in case. Loading would match either one, but deleting must take
    // exactly the one that was named.
    state.sets = {{"Alpha", 1}, {"Beta", 2}, {"alpha", 3}};
    matrix.OpenEditor();
    matrix.SelectSetText("Alpha");
    EXPECT_TRUE(matrix.Commands().deleteSet);
    EXPECT_TRUE(matrix.DeleteSet("Alpha", nullptr));
    // Names are compared with their case; the others keep their numbers.
    EXPECT_EQ(state.sets, (core::SetList{{"Beta", 2}, {"alpha", 3}}));
    EXPECT_EQ(matrix.SetNames(), (std::vector<std::string>{"Beta", "alpha"}));
    // The shorter list is on disk as soon as the set is deleted, without a separate save.
    EXPECT_EQ(core::ReadSetList(Dir()), state.sets);
    // The selected name is gone, so the command is turned off until another set is picked.
    EXPECT_FALSE(matrix.Commands().deleteSet);

    state.sets = {{"Only", 1}};
    EXPECT_TRUE(matrix.DeleteSet("Only", nullptr));
    EXPECT_TRUE(state.sets.empty());
    EXPECT_TRUE(matrix.SetNames().empty());
    // Deleting the last set writes a list with no entries, four bytes, and does not remove the
    // file.
    EXPECT_EQ(folder.Read("DATA/CSEL.DAT"), std::string("\x02\x00\x00\x00", 4));
}

// When CSEL.DAT cannot be written the set stays, in memory, on the list and
// on disk alike, and the failure is told.
TEST_F(MatrixTest, ADeleteThatCannotBeWrittenKeepsTheSetAndSaysSo) {
    // Runs once with a set left over and once with the last one, so both a shortened and an
    // emptied list meet the failed write.
    for (const core::SetList& sets :
         {core::SetList{{"Alpha", 1}, {"Beta", 2}}, core::SetList{{"Only", 1}}}) {
        SCOPED_TRACE(sets.size());
        state.sets = sets;
        ASSERT_TRUE(core::WriteSetList(Dir(), sets));
        matrix.OpenEditor();
        matrix.SelectSetText(sets[0].name);
        // The file cannot be replaced: a folder of that name holds a file.
        const std::string list = folder.Read("DATA/CSEL.DAT");
        // The file has to go first, because a folder cannot be made under a name that a file still
        // holds.
        std::filesystem::remove(folder / "DATA/CSEL.DAT");
        folder.MakeFolder("DATA/CSEL.DAT/inside");
        std::vector<std::string> failed;
        EXPECT_FALSE(matrix.DeleteSet(sets[0].name,
                                      [&](std::string_view text) { failed.emplace_back(text); }));
        EXPECT_EQ(failed, (std::vector<std::string>{
                              "The set could not be deleted: DATA\\CSEL.DAT cannot be written."}));
        // Memory may only change once the write has succeeded. Otherwise the set would vanish from
        // the list now and come back when the file is next read.
        EXPECT_EQ(state.sets, sets);
        std::vector<std::string> names;
        for (const core::PhotoSet& set : sets) names.push_back(set.name);
        EXPECT_EQ(matrix.SetNames(), names);
        EXPECT_TRUE(matrix.Commands().deleteSet);
        // The blocking folder has to be removed with its contents, or WriteSetList at the start of
        // the next round would fail.
        std::filesystem::remove_all(folder / "DATA/CSEL.DAT");
        folder.Write("DATA/CSEL.DAT", list);
    }
}

TEST_F(MatrixTest, SavingASetIsRefusedAtTheLimitAndWithNothingToSave) {
    matrix.OpenEditor();
    // With both arrangements empty the attempt itself turns the command off, so later changes must
    // turn it on again.
    EXPECT_EQ(matrix.AddSet(), core::AddSetStep::Refused);
    EXPECT_FALSE(matrix.Commands().addSet);
    // Once there is something to save the command is offered again.
    matrix.DropOnCell(Strip(0), 0);
    EXPECT_TRUE(matrix.Commands().addSet);
    EXPECT_EQ(matrix.AddSet(), core::AddSetStep::OpenDialog);
    for (int i = 0; i < 500; ++i) state.sets.push_back({"s" + std::to_string(i), std::int16_t(i)});
    // With 500 sets the limit answers first, even though there is now an arrangement that could be
    // saved.
    EXPECT_EQ(matrix.AddSet(), core::AddSetStep::Limit);
}

TEST_F(MatrixTest, SearchRefillsStartAtTheWantedMonthOrSlot) {
    SaverOf(100);
    state.calendar = {Month(2000, 10, 3)};
    matrix.OpenEditor();
    matrix.FillSaverPage(95);
    EXPECT_EQ(Cell(0).caption, "95");
    EXPECT_EQ(Cell(11).caption, "106");
    // Slot 95 is cell 0, so the last entry, 100, is in cell 5 and cell 6 is the first empty one. A
    // search may open far nearer the end than scrolling allows.
    EXPECT_EQ(Cell(6).photoNumber, 0);
    ExpectCellsMatchLinks();
    matrix.ShowView(EditorMode::Calendar);
    matrix.FillCalendarPage(9, 2000);
    EXPECT_EQ(Cell(0).caption, "Sep 2000");
    EXPECT_EQ(Cell(0).photoNumber, 0);
    EXPECT_EQ(Cell(1).photoNumber, 3);
    ExpectCellsMatchLinks();
    // A cell keeps its saver link while the calendar is shown, which is what lets the saver view
    // return to slot 95.
    EXPECT_EQ(Cell(0).saverLink, 95);
}

TEST_F(MatrixTest, DropsThatCarryNoPhotoChangeNothing) {
    SaverOf(2);
    matrix.OpenEditor();
    const core::SaverArrangement before = state.saver;
    // None of the four drops may reach the list: a source with no photo, a cell dropped on itself,
    // a target beyond the last cell, 11, and a strip index below 0. The last two must be caught
    // before they are used as indexes.
    matrix.DropOnCell(CellSource(7), 0); // an empty cell
    matrix.DropOnCell(CellSource(0), 0); // itself
    matrix.DropOnCell(Strip(0), 12);     // no such cell
    matrix.DropOnCell(Strip(-1), 3);
    EXPECT_EQ(state.saver, before);
}

} // namespace
