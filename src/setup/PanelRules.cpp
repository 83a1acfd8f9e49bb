#include "setup/PanelRules.h"

#include <algorithm>

namespace setup {

namespace {

// Floor and ceiling of speed / kSpeedStep, for negative speeds too.
int FloorSteps(int speed) {
    return speed >= 0 ? speed / kSpeedStep : -((-speed + kSpeedStep - 1) / kSpeedStep);
}

} // namespace

std::int16_t StepFloatSpeed(int speed, int step) {
    // The nearest offered speed below (or above) the present one: from a
    // speed on the grid that is one step, from one between two it is the
    // neighbour on that side.
    const int onGrid = FloorSteps(speed) * kSpeedStep;
    const int next = step < 0 ? (onGrid == speed ? speed : onGrid + kSpeedStep) - kSpeedStep
                              : onGrid + kSpeedStep;
    return std::int16_t(std::clamp(next, kSlowestSpeed, kFastestSpeed));
}

std::int32_t StepPhotoSeconds(std::int64_t seconds, int step) {
    const std::int64_t next = seconds + (step < 0 ? -1 : 1);
    if (step < 0)
        return next < kFewestSeconds || next > kMostSeconds ? kMostSeconds : std::int32_t(next);
    return next > kMostSeconds || next < kFewestSeconds ? kFewestSeconds : std::int32_t(next);
}

std::string FloatSpeedText(int speed) {
    if (speed <= 0) speed = kSlowestSpeed;
    const std::string_view name = core::FloatSpeedName(speed);
    return name.empty() ? std::to_string(speed) : std::string(name);
}

core::SaverSettings PanelSettings(core::SaverSettings settings) {
    const core::SaverSettings defaults;
    if (!IsDisplayMode(settings.DisplayMode)) settings.DisplayMode = defaults.DisplayMode;
    // For a kind other than tiles (0) and stars (1) the saver draws no
    // background at all: the panel shows that as backgrounds off, with the
    // default kind for when they are switched on again.
    if (settings.BackgroundKind != 0 && settings.BackgroundKind != 1) {
        settings.BackgroundsOn = 0;
        settings.BackgroundKind = defaults.BackgroundKind;
    }
    return settings;
}

} // namespace setup
