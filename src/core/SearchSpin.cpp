#include "core/SearchSpin.h"

namespace core {

int SpinSearchMonth(int month, int step) {
    const int next = month + step;
    if (next < 1) return 12;
    if (next > 12) return 1;
    return next;
}

std::optional<int> SpinSearchYear(int year, int step) {
    const int next = year + step;
    // Only a step further out is refused, so that a year given from outside
    // the range can still be brought back into it.
    if ((step < 0 && next < kFirstSearchYear) || (step > 0 && next > kLastSearchYear))
        return std::nullopt;
    return next;
}

int SpinSearchSlot(int slot, int step, int count) {
    const int next = slot + step;
    if (step < 0) return next < 1 ? 1 : next;
    return next > count ? count : next;
}

} // namespace core
