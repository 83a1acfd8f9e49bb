#pragma once
// The process-wide records of a run, created by start-up and handed to the
// windows, so that a test can build a fresh one.
#include "core/Arrangement.h"
#include "core/ExitRule.h"
#include "core/Installation.h"
#include "core/Positions.h"
#include "core/Settings.h"

#include <cstdint>

namespace core {

struct AppState {
    Installation installation;
    SaverSettings settings;
    SaverArrangement saver;
    CalendarArrangement calendar;
    SetList sets;
    CentredPositions positions{};
    std::int16_t ConfigMode = 0;
    std::string programDir; // where MODEN1.DAT lives
    ExitRule exitRule;
};

} // namespace core
