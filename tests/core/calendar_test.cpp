/*
 * Checks the calendar's month arithmetic, its day grid and the choice of a month's photo. The
 * early tests are tables of inputs and results for names, captions, month lengths, first weekdays
 * and stepping; the grid tests then rely on the same weekday numbers to place the days. The photo
 * tests share a fixture with a photo list and calendar entries, and pass in the random source, so
 * that a fixed fraction makes each draw predictable.
 */
#include "core/Calendar.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using core::Date;
using core::MonthYear;

// A random source that gives the same fraction every time.
struct FixedFraction : core::RandomSource {
    double value;
    explicit FixedFraction(double v) : value(v) {}
    // Nothing advances between calls, so one object can serve several checks and each result
    // depends on the chosen fraction alone.
    double Fraction() override { return value; }
};

TEST(Calendar, MonthNamesAndCaptionPrefixes) {
    EXPECT_EQ(core::MonthName(1), "January");
    EXPECT_EQ(core::MonthName(5), "May");
    EXPECT_EQ(core::MonthName(9), "September");
    EXPECT_EQ(core::MonthName(12), "December");
    // Months outside 1 to 12 give an empty name.
    for (int outside : {0, 13, -1, 100}) EXPECT_EQ(core::MonthName(outside), "") << outside;

    const struct {
        const char* caption;
        // Only the first three letters count, and their case matters: "January" gives 1 like "Jan
        // 2000", while "jan 2000" and the too short "Ja" give 0.
        int month;
    } cases[] = {{"Jan 2000", 1}, {"Feb 1999", 2}, {"May 2027", 5}, {"Sep 2000", 9},
                 {"Dec 1", 12},   {"Mar", 3},      {"jan 2000", 0}, {"Ja", 0},
                 {"", 0},         {"Foo 2000", 0}, {"January", 1}};
    for (const auto& c : cases) EXPECT_EQ(core::MonthNumber(c.caption), c.month) << c.caption;
}

TEST(Calendar, CaptionGivesMonthAndYear) {
    const struct {
        const char* caption;
        // Stricter than MonthNumber: three letters, one space, then digits up to the end, so "June
        // 2000" has no value although its first three letters name a month. The year must lie in 1
        // to 32767; the twenty-digit one does not fit 64 bits either, so overflow has to be
        // refused and not wrapped into a valid year.
        std::optional<MonthYear> shown;
    } cases[] = {
        {"Mar 2027", MonthYear{3, 2027}},
        {"Sep 2000", MonthYear{9, 2000}},
        // The search dialog allows years below 1000, which the editor writes
        // without leading zeros.
        {"Jan 5", MonthYear{1, 5}},
        {"Dec 2149", MonthYear{12, 2149}},
        {"Jun 32767", MonthYear{6, 32767}},
        {"Jun 32768", std::nullopt},
        {"Jun 99999999999999999999", std::nullopt},
        {"Jun 0", std::nullopt},
        {"Jun ", std::nullopt},
        {"Jun", std::nullopt},
        {"Jun-2000", std::nullopt},
        {"June 2000", std::nullopt},
        {"Jun 20x0", std::nullopt},
        {"Foo 2000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(core::CaptionMonth(c.caption), c.shown) << c.caption;
}

TEST(Calendar, DaysInMonthFollowTheGregorianLeapRule) {
    const struct {
        const char* name;
        // A century year is a leap year only if 400 divides it: 1600 and 2000 give 29 days, 1900
        // and 2100 give 28. A name that is not the full, capitalised month name gives 0 days.
        int year, days;
    } cases[] = {
        {"February", 2000, 29}, {"February", 2024, 29}, {"February", 2023, 28},
        {"February", 2100, 28}, {"February", 1900, 28}, {"February", 1600, 29},
        {"February", 4, 29},    {"February", 1, 28},    {"January", 2023, 31},
        {"April", 2024, 30},    {"June", 2024, 30},     {"September", 2024, 30},
        {"November", 2024, 30}, {"December", 2024, 31}, {"August", 2024, 31},
        {"Feb", 2024, 0},       {"", 2024, 0},          {"february", 2024, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::DaysInMonth(c.name, c.year), c.days) << c.name << " " << c.year;
}

TEST(Calendar, WeekdayOfTheFirstDay) {
    const struct {
        // Weekdays run from 0 for Sunday to 6 for Saturday. The number is also the grid cell of
        // day 1, so January 2000, with 6, has six blank cells before it.
        int month, year, weekday;
    } cases[] = {
        {1, 2000, 6},  // Saturday
        {2, 2015, 0},  // Sunday
        {2, 2024, 4},  // Thursday
        {3, 2024, 5},  // Friday
        {9, 2000, 5},  // Friday
        {1, 1900, 1},  // Monday
        {12, 2149, 1}, // Monday
        {10, 1582, 5}, // Friday: the Gregorian count carried back
        {1, 1, 1},     // Monday, 1 January of year 1 (proleptic)
        {3, 1, 4},     // Thursday
        {1, 32767, 0}, // Sunday
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::FirstWeekday(c.month, c.year), c.weekday) << c.month << "/" << c.year;
}

TEST(Calendar, StepsAcrossYearEndsAndStopsAtTheCalendarsEnds) {
    const struct {
        MonthYear from;
        // 1 steps forward; the other values tried here, 2, 0 and -1, all step back.
        int direction;
        // At either end the month stays put: January of year 1 does not go back to year 0, and
        // December 32767 does not go past the largest year a caption may hold.
        MonthYear to;
    } cases[] = {
        {{12, 2023}, 1, {1, 2024}},
        {{1, 2024}, 2, {12, 2023}},
        {{1, 2024}, 0, {12, 2023}},
        {{1, 2024}, -1, {12, 2023}},
        {{6, 2024}, 1, {7, 2024}},
        {{6, 2024}, 2, {5, 2024}},
        // The search dialog shows a month by stepping forward from the one before.
        {{0, 2024}, 1, {1, 2024}},
        {{11, 2024}, 1, {12, 2024}},
        {{1, 1}, 2, {1, 1}},
        {{2, 1}, 2, {1, 1}},
        {{12, 32767}, 1, {12, 32767}},
        {{11, 32767}, 1, {12, 32767}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::StepMonth(c.from, c.direction), c.to)
            << c.from.month << "/" << c.from.year << " direction " << c.direction;
    }
}

TEST(Calendar, Title) {
    EXPECT_EQ(core::MonthTitle({9, 2000}), "September 2000");
    EXPECT_EQ(core::MonthTitle({2, 2024}), "February 2024");
    EXPECT_EQ(core::MonthTitle({1, 5}), "January 5");
}

// The day numbers of a grid, " " for a blank and "-" for a hidden cell.
std::string Layout(const core::DayGrid& grid) {
    std::string text;
    // A hidden cell shows as "-" whatever its text, and the bar after each cell keeps neighbours
    // apart, so one string comparison checks the whole grid.
    for (const core::DayCell& cell : grid) text += (cell.visible ? cell.text : "-") + "|";
    return text;
}

// Builds the expected grid from the table's own numbers, without calling the calendar functions,
// so a wrong weekday or month length shows up as a difference.
std::string ExpectedLayout(int first, int days) {
    std::string text;
    for (int k = 0; k < core::kDayCells; ++k) {
        // With first 6 and days 31, cell 5 gives 0 and is blank, cell 6 gives 1, cell 36 gives 31,
        // and cell 37 gives 32 and is hidden.
        const int d = k - first + 1;
        text += (d < 1 ? " " : d <= days ? std::to_string(d) : "-") + "|";
    }
    return text;
}

TEST(Calendar, DayGridByWeekday) {
    // Lies in none of the months shown below, so no cell may be red.
    const Date elsewhere{1999, 7, 4};
    const struct {
        MonthYear shown;
        int first, days;
    } cases[] = {
        {{1, 2000}, 6, 31}, // uses the sixth row: cells 6 to 36
        {{2, 2015}, 0, 28}, // cells 0 to 27
        {{2, 2000}, 2, 29}, {{2, 2024}, 4, 29}, {{2, 2023}, 3, 28},
        {{2, 2100}, 1, 28}, {{2, 1900}, 4, 28}, {{1, 5}, 6, 31},
    };
    for (const auto& c : cases) {
        const core::DayGrid grid = core::MonthGrid(c.shown, elsewhere);
        EXPECT_EQ(Layout(grid), ExpectedLayout(c.first, c.days))
            << c.shown.month << "/" << c.shown.year;
        for (const core::DayCell& cell : grid) EXPECT_FALSE(cell.red);
    }

    // Layout leaves out the colour and the text of hidden cells, so some cells are compared whole.
    // Blanks before day 1 are visible, those after the last day are hidden, and both hold a single
    // space.
    const core::DayGrid january = core::MonthGrid({1, 2000}, elsewhere);
    EXPECT_EQ(january[0], (core::DayCell{" ", true, false}));
    EXPECT_EQ(january[5], (core::DayCell{" ", true, false}));
    EXPECT_EQ(january[6], (core::DayCell{"1", true, false}));
    EXPECT_EQ(january[36], (core::DayCell{"31", true, false}));
    EXPECT_EQ(january[37], (core::DayCell{" ", false, false}));
    EXPECT_EQ(january[41], (core::DayCell{" ", false, false}));
}

TEST(Calendar, TodayIsRedOnlyInItsOwnMonthAndYear) {
    const Date leapDay{2024, 2, 29};
    const core::DayGrid february = core::MonthGrid({2, 2024}, leapDay);
    for (int k = 0; k < core::kDayCells; ++k)
        EXPECT_EQ(february[k].red, k == 4 + 28) << "cell " << k;
    EXPECT_EQ(february[32].text, "29");

    // Each of these differs from today in the month or the year alone; both must match before a
    // cell turns red.
    for (MonthYear other :
         {MonthYear{3, 2024}, MonthYear{2, 2023}, MonthYear{2, 2025}, MonthYear{1, 2024}}) {
        for (const core::DayCell& cell : core::MonthGrid(other, leapDay))
            EXPECT_FALSE(cell.red) << other.month << "/" << other.year;
    }
    // The same day number in another month stays blue.
    const core::DayGrid march = core::MonthGrid({3, 2024}, Date{2024, 2, 10});
    for (const core::DayCell& cell : march) EXPECT_FALSE(cell.red);
    // This month starts on a Sunday, so today falls in the very first cell.
    const core::DayGrid first = core::MonthGrid({2, 2015}, Date{2015, 2, 1});
    EXPECT_TRUE(first[0].red);
}

class CalendarPhotos : public ::testing::Test {
protected:
    std::vector<std::string> photos{"P\\a.bmp", "P\\b.bmp", "P\\c.bmp", "P\\d.bmp"};
    // An entry gives the year before the month, the reverse of MonthYear, then two paths and the
    // photo's number, which counts from 1 in the list above.
    core::CalendarArrangement calendar{
        {2024, 3, "T\\c.bmp", "P\\c.bmp", 3},
        {2024, 4, "T\\x.bmp", "P\\x.bmp", 0}, // a photo no longer in the list
        {2024, 3, "T\\a.bmp", "P\\a.bmp", 1}, // a second entry of a month is not used
        {2024, 5, "T\\d.bmp", "P\\d.bmp", 9}, // a number past the list
    };
};

TEST_F(CalendarPhotos, TheMonthsFirstEntryGivesItsPhotoNumber) {
    // A random draw with 0.0 would give a.bmp. Getting c.bmp therefore shows that the entry was
    // used, and the empty results show that an entry with an unusable number, 0 or 9, does not
    // fall back to a draw.
    FixedFraction random(0.0);
    EXPECT_EQ(core::MonthPhoto(calendar, photos, {3, 2024}, random), "P\\c.bmp");
    EXPECT_EQ(core::MonthPhoto(calendar, photos, {4, 2024}, random), "");
    EXPECT_EQ(core::MonthPhoto(calendar, photos, {5, 2024}, random), "");
    // The result is the entry's position counted from 1, with 0 for none. March 2024 stands at
    // positions 1 and 3, and the first one counts.
    EXPECT_EQ(core::CalendarEntryFor(calendar, 3, 2024), 1);
    EXPECT_EQ(core::CalendarEntryFor(calendar, 4, 2024), 2);
    EXPECT_EQ(core::CalendarEntryFor(calendar, 3, 2025), 0);
}

TEST_F(CalendarPhotos, AMonthWithoutEntryDrawsFromThePhotoList) {
    const struct {
        // The fraction times the four photos, rounded down, is the index: 0.2499 gives 0.9996 and
        // so the first photo, 0.25 gives exactly 1 and so the second, and 0.9999 gives 3.9996,
        // still inside the list.
        double fraction;
        const char* photo;
    } cases[] = {{0.0, "P\\a.bmp"},
                 {0.2499, "P\\a.bmp"},
                 {0.25, "P\\b.bmp"},
                 {0.74, "P\\c.bmp"},
                 {0.9999, "P\\d.bmp"}};
    for (const auto& c : cases) {
        FixedFraction random(c.fraction);
        EXPECT_EQ(core::MonthPhoto(calendar, photos, {3, 2023}, random), c.photo) << c.fraction;
        // With no entries at all, even March 2024 is drawn at random.
        EXPECT_EQ(core::MonthPhoto({}, photos, {3, 2024}, random), c.photo) << c.fraction;
    }
    FixedFraction random(0.5);
    // An empty list has nothing to draw from and gives an empty path.
    EXPECT_EQ(core::MonthPhoto(calendar, {}, {3, 2023}, random), "");
    EXPECT_EQ(core::RandomPhoto({}, random), "");
}

TEST_F(CalendarPhotos, EveryPhotoHasTheSameChance) {
    core::SeededRandom random(11);
    std::map<std::string, int> drawn;
    for (int i = 0; i < 4000; ++i) ++drawn[core::RandomPhoto(photos, random)];
    // The loop below sees only photos that were drawn, so one that never came up has to be caught
    // here.
    ASSERT_EQ(drawn.size(), photos.size());
    for (const auto& [photo, count] : drawn) {
        // About 1000 draws are expected for each photo, with a standard deviation near 27, so the
        // limits lie more than five deviations away.
        EXPECT_GT(count, 850) << photo;
        EXPECT_LT(count, 1150) << photo;
    }
}

TEST_F(CalendarPhotos, TheOpeningPhotoIsTheEntrysPhotoPath) {
    // 0.6 times four photos is 2.4, so a random draw gives the third photo, c.bmp.
    FixedFraction random(0.6);
    EXPECT_EQ(core::OpeningPhoto(calendar, photos, 1, random), "P\\c.bmp");
    // The path comes straight from the entry: x.bmp is not in the list and its number is 0, yet it
    // is returned, where MonthPhoto gives an empty path for the same entry.
    EXPECT_EQ(core::OpeningPhoto(calendar, photos, 2, random), "P\\x.bmp");
    EXPECT_EQ(core::OpeningPhoto(calendar, photos, 0, random), "P\\c.bmp");
    EXPECT_EQ(core::OpeningPhoto({}, photos, 1, random), "P\\c.bmp");
    // A number that names no entry gives a random photo too.
    EXPECT_EQ(core::OpeningPhoto(calendar, photos, 5, random), "P\\c.bmp");
    EXPECT_EQ(core::OpeningPhoto(calendar, photos, -3, random), "P\\c.bmp");
}

} // namespace
