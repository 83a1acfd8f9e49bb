#pragma once
// The process-wide records of a run, created by start-up: the installation
// and its picture lists, the settings, the arrangements, the set list, the
// centred window positions, the configuration flag and the exit rule's state.
#include "core/Arrangement.h"
#include "core/ExitRule.h"
#include "core/Installation.h"
#include "core/Positions.h"
#include "core/Settings.h"

#include <cstdint>
#include <string>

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
