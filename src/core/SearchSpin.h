#pragma once
// The spin rules of the search dialog: the wanted month, year and saver slot.
#include <optional>

namespace core {

inline constexpr int kFirstSearchYear = 1;
inline constexpr int kLastSearchYear = 2149;

// Step -1 or +1; down from 1 gives 12, up from 12 gives 1 (the year stays).
int SpinSearchMonth(int month, int step);
// Nothing (no change and no cue) when the step would go below 1 or above 2149.
std::optional<int> SpinSearchYear(int year, int step);
// Down: never below 1. Up: never above the count of the saver arrangement.
int SpinSearchSlot(int slot, int step, int count);

} // namespace core
