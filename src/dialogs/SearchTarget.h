#pragma once
// What the search dialog steers in the window that opened it, so that the
// dialog needs nothing of the windows above it.
namespace dialogs {

class SearchTarget {
public:
    virtual ~SearchTarget() = default;
    // Shows the wanted month (1 to 12) of the wanted year.
    virtual void ShowMonth(int month, int year) = 0;
};

} // namespace dialogs
