#pragma once
// What the search dialog steers in the window that opened it, so that the
// dialog needs nothing of the windows above it.
namespace dialogs {

// The calendar window.
class SearchTarget {
public:
    virtual ~SearchTarget() = default;
    // Shows the wanted month (1 to 12) of the wanted year.
    virtual void ShowMonth(int month, int year) = 0;
};

// The editor's matrix.
class PageTarget {
public:
    virtual ~PageTarget() = default;
    // Refills the calendar view from that month on; the saver links stay.
    virtual void FillCalendarPage(int month, int year) = 0;
    // Refills the saver view from that slot on; the calendar links stay.
    virtual void FillSaverPage(int slot) = 0;
};

} // namespace dialogs
