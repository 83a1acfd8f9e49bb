#pragma once
// Month and calendar arithmetic.
#include "core/Arrangement.h"

namespace core {

// The number (from 1) of the first entry of month and year; 0 when none.
int CalendarEntryFor(const CalendarArrangement& calendar, int month, int year);

} // namespace core
