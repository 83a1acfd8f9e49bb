/*
 * Works out what the calendar window shows: captions are parsed into months, months are stepped
 * and laid out as a day grid, and a photo is chosen for them. Month numbers count from 1
 * throughout, so table lookups subtract 1 and searches return index plus 1, with 0 for no match.
 * The functions keep no state between calls; only the random photo choice depends on the source
 * passed in.
 */
#include "core/Calendar.h"

namespace core {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};
constexpr std::array<int, 12> kDaysInMonth{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::size_t kPrefixLength = 3;

int MonthOfName(std::string_view name) {
    for (std::size_t i = 0; i < kMonthNames.size(); ++i)
        if (kMonthNames[i] == name) return int(i) + 1;
    return 0;
}

bool ValidYear(long year) {
    return year >= kFirstCalendarYear && year <= kLastCalendarYear;
}

} // namespace

std::string MonthName(int month) {
    if (month < 1 || month > 12) return "";
    return std::string(kMonthNames[month - 1]);
}

int MonthNumber(std::string_view caption) {
    // A caption shorter than three letters gives a shorter prefix, which equals no month; the
    // comparison is case-sensitive.
    const std::string_view prefix = caption.substr(0, kPrefixLength);
    for (std::size_t i = 0; i < kMonthNames.size(); ++i)
        if (kMonthNames[i].substr(0, kPrefixLength) == prefix) return int(i) + 1;
    return 0;
}

std::optional<MonthYear> CaptionMonth(std::string_view caption) {
    const int month = MonthNumber(caption);
    // The length is tested before the separator is indexed, and "Mar " without a digit is refused
    // here. A full name such as "March 2027" fails because its fourth character is not a space.
    if (month == 0 || caption.size() <= kPrefixLength + 1 || caption[kPrefixLength] != ' ')
        return std::nullopt;
    long year = 0;
    for (char c : caption.substr(kPrefixLength + 1)) {
        if (c < '0' || c > '9') return std::nullopt;
        year = year * 10 + (c - '0');
        // Stopping as soon as the limit is passed keeps a long run of digits from overflowing the
        // year.
        if (year > kLastCalendarYear) return std::nullopt;
    }
    if (!ValidYear(year)) return std::nullopt;
    return MonthYear{month, int(year)};
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(std::string_view monthName, int year) {
    const int month = MonthOfName(monthName);
    if (month == 0) return 0;
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDaysInMonth[month - 1];
}

int FirstWeekday(int month, int year) {
    // Sakamoto's method on the Gregorian calendar: the day number counted from
    // a Sunday, with January and February counted as months of the year before.
    static constexpr std::array<int, 12> kMonthOffset{0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 1 || month > 12) return 0;
    const long y = long(year) - (month < 3 ? 1 : 0);
    // September 2000 gives 2000 + 500 - 20 + 5 + 4 + 1 = 2490, and 2490 % 7 = 5, a Friday.
    const long days = y + y / 4 - y / 100 + y / 400 + kMonthOffset[month - 1] + 1;
    // The remainder of a negative number is negative in C++, so 7 is added before the second
    // remainder.
    return int(((days % 7) + 7) % 7);
}

MonthYear StepMonth(MonthYear shown, int direction) {
    MonthYear next = shown;
    if (direction == 1) {
        if (++next.month > 12) next = {1, shown.year + 1};
    } else {
        if (--next.month < 1) next = {12, shown.year - 1};
    }
    // Stepping on from December 32767 would give year 32768, so the month shown is returned
    // unchanged.
    return ValidYear(next.year) ? next : shown;
}

std::string MonthTitle(MonthYear shown) {
    return MonthName(shown.month) + " " + std::to_string(shown.year);
}

DayGrid MonthGrid(MonthYear shown, Date today) {
    DayGrid grid{};
    const int first = FirstWeekday(shown.month, shown.year);
    const int days = DaysInMonth(MonthName(shown.month), shown.year);
    const bool thisMonth = today.month == shown.month && today.year == shown.year;
    // Cells before the first day keep their default blank. September 2000 starts at cell 5, puts
    // 30 in cell 34 and hides cells 35 to 41. The latest start, 6, plus 31 days needs 37 cells, so
    // every month fits.
    for (int k = first; k < kDayCells; ++k) {
        const int d = k - first + 1;
        DayCell& cell = grid[std::size_t(k)];
        if (d > days) {
            cell.visible = false;
            continue;
        }
        cell.text = std::to_string(d);
        cell.red = thisMonth && today.day == d;
    }
    return grid;
}

int CalendarEntryFor(const CalendarArrangement& calendar, int month, int year) {
    for (std::size_t i = 0; i < calendar.size(); ++i)
        if (calendar[i].month == month && calendar[i].year == year) return int(i) + 1;
    return 0;
}

std::string RandomPhoto(const std::vector<std::string>& photoFiles, RandomSource& random) {
    if (photoFiles.empty()) return "";
    // The draw is used as a number from 1, so 1 picks the first photo; the empty list has already
    // returned, so no draw is made from zero photos.
    return photoFiles[std::size_t(random.Draw(int(photoFiles.size())) - 1)];
}

std::string MonthPhoto(const CalendarArrangement& calendar,
                       const std::vector<std::string>& photoFiles, MonthYear shown,
                       RandomSource& random) {
    const int entry = CalendarEntryFor(calendar, shown.month, shown.year);
    if (entry == 0) return RandomPhoto(photoFiles, random);
    const int photo = calendar[std::size_t(entry - 1)].photoNumber;
    // A stored number can be 0 or exceed the current list, so it is checked before indexing; such
    // an entry gives no photo rather than a random one.
    if (photo < 1 || photo > int(photoFiles.size())) return "";
    return photoFiles[std::size_t(photo - 1)];
}

std::string OpeningPhoto(const CalendarArrangement& calendar,
                         const std::vector<std::string>& photoFiles, int entryNumber,
                         RandomSource& random) {
    if (entryNumber < 1 || entryNumber > int(calendar.size()))
        return RandomPhoto(photoFiles, random);
    // Unlike MonthPhoto, this takes the path stored in the entry and does not consult its photo
    // number.
    return calendar[std::size_t(entryNumber - 1)].photoPath;
}

} // namespace core
