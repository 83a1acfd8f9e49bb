#pragma once
// Month and calendar arithmetic of the calendar window: month names, day
// counts, the weekday placement of the day grid, paging, and which photo a
// month shows. Years follow the Gregorian rule for every year from 1 on
// (years before its introduction included), and show as their plain number.
#include "core/Arrangement.h"
#include "core/Clock.h"
#include "core/Random.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The years the calendar can show: a stored calendar year is 16-bit.
inline constexpr int kFirstCalendarYear = 1;
inline constexpr int kLastCalendarYear = 32767;

struct MonthYear {
    int month = 0; // 1 to 12
    int year = 0;
    bool operator==(const MonthYear&) const = default;
};

// "January" to "December" for 1 to 12; any other number gives "".
std::string MonthName(int month);
// The number of the three-letter month prefix that begins an editor cell's
// caption ("Mar 2027" gives 3); 0 when it begins with none of them.
int MonthNumber(std::string_view caption);
// The month and year of an editor cell's caption: the prefix, one space and
// the year in decimal. Nullopt when it does not read so or the year is
// outside the calendar's years.
std::optional<MonthYear> CaptionMonth(std::string_view caption);

bool IsLeapYear(int year);
// Days of the month with this full name in that year; 0 for an unknown name.
int DaysInMonth(std::string_view monthName, int year);
// Weekday of the first day of the month, Sunday 0 to Saturday 6.
int FirstWeekday(int month, int year);

// Direction 1: the next month; any other value: the previous one. A step past
// the calendar's first or last year keeps the month shown.
MonthYear StepMonth(MonthYear shown, int direction);

// "September 2000".
std::string MonthTitle(MonthYear shown);

// One of the 42 day cells, row k / 7 and column k % 7 (Sunday first). Cells
// before the first day show a blank and stay visible; cells after the last
// day are hidden. The number of today is red, every other one blue.
struct DayCell {
    std::string text = " ";
    bool visible = true;
    bool red = false;
    bool operator==(const DayCell&) const = default;
};
inline constexpr int kDayCells = 42;
using DayGrid = std::array<DayCell, kDayCells>;
DayGrid MonthGrid(MonthYear shown, Date today);

// The number (from 1) of the first entry of month and year; 0 when none.
int CalendarEntryFor(const CalendarArrangement& calendar, int month, int year);

// The photos of the calendar as stored paths; "" leaves the
// photo area empty.
//
// A photo drawn from the photo list, all with the same chance ("" when the
// list is empty).
std::string RandomPhoto(const std::vector<std::string>& photoFiles, RandomSource& random);
// The photo of a month: the photo list's entry at the photo number of the
// month's first calendar entry ("" for a number that names no photo), or a
// random photo when the month has no entry.
std::string MonthPhoto(const CalendarArrangement& calendar,
                       const std::vector<std::string>& photoFiles, MonthYear shown,
                       RandomSource& random);
// The photo the window opens with: the photo path of calendar entry
// entryNumber (from 1), or a random photo when that names no entry (0, or an
// empty arrangement).
std::string OpeningPhoto(const CalendarArrangement& calendar,
                         const std::vector<std::string>& photoFiles, int entryNumber,
                         RandomSource& random);

} // namespace core
