#pragma once
// The setup panel's rules that need no window: the steps of the two spinners,
// the texts it shows for the settings, the table of what each display mode
// enables, and what the panel makes of stored values outside its sets.
#include "core/Settings.h"

#include <array>
#include <cstdint>
#include <string>

namespace setup {

// The float speeds the spinner offers: 5 to 40 in steps of 5.
inline constexpr int kSlowestSpeed = 5, kFastestSpeed = 40, kSpeedStep = 5;
// The seconds the spinner offers: 1 to 60.
inline constexpr int kFewestSeconds = 1, kMostSeconds = 60;

// One step of the float speed spinner (step -1 down, +1 up). Down from 5 and
// up from 40 stay there. A speed outside the offered ones steps to the
// nearest offered speed in that direction (down from 7 gives 5, up gives 10).
std::int16_t StepFloatSpeed(int speed, int step);

// One step of the seconds spinner: below 1 wraps to 60, above 60 to 1. A
// stored value above 60 steps down to 60 (not one second at a time).
std::int32_t StepPhotoSeconds(std::int64_t seconds, int step);

// The speed label: the speed's name; 0 and less, which the saver runs at the
// slowest speed, show that speed's name; any other speed shows its number.
std::string FloatSpeedText(int speed);

// The caption of the first background option in floating mode.
inline const char* FloatingTilesCaption(int tileNumber) {
    return tileNumber > 10 ? "Tiles" : "Trails";
}

// What selecting a display mode does to the other controls.
struct ModeRule {
    bool floatSpeed;    // spinFloat enabled, its two labels blue
    bool transitions;   // btnVTrans
    bool photoTime;     // spinPhoto, fldPhotoValue, fldPhotoTime
    bool acceleration;  // btnAccel
    bool tilesOption;   // BGAnimate(0) enabled; false: left as it is
    bool starfield;     // BGAnimate(1)
    bool chooseTile;    // btnChooseTile
    bool cameraClicks;  // btnAudio
    bool trailsCaption; // BGAnimate(0) says "Trails" for the tile pictures
    bool forceTiles;    // BGAnimate(0) selected by the panel itself
};

// Indexed by DisplayMode: Centered, Floating, Calendar, Thumbnails.
inline constexpr std::array<ModeRule, 4> kModeRules{{
    {false, true, true, false, true, true, true, true, false, false},
    {true, true, true, true, true, true, false, true, true, false},
    {false, false, false, false, false, false, true, false, false, true},
    {false, false, false, false, false, false, true, false, false, true},
}};

inline bool IsDisplayMode(int mode) {
    return mode >= core::Centered && mode <= core::Thumbnails;
}

// The settings as the panel takes them over: a DisplayMode outside 0 to 3,
// with which the saver would end at once, becomes the default mode; a
// BackgroundKind outside 0 and 1, for which the saver draws no background,
// becomes backgrounds off (and the default kind); every other value stays as
// it was read.
core::SaverSettings PanelSettings(core::SaverSettings settings);

} // namespace setup
