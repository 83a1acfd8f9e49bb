#pragma once
// The saver options and their 20-byte file MODEN1.DAT in the program folder.
#include "core/HostFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// The settings file's name in the program folder.
inline constexpr std::string_view kSettingsFileName = "MODEN1.DAT";

enum DisplayModes : std::int16_t { Centered = 0, Floating = 1, Calendar = 2, Thumbnails = 3 };

struct SaverSettings {
    std::int32_t PhotoSeconds = 10;
    std::int16_t CameraClicks = 0;
    std::int16_t Transitions = 1;
    std::int16_t DisplayMode = Floating;
    std::int16_t FloatSpeed = 5;
    std::int16_t BackgroundKind = 0;
    std::int16_t Acceleration = 0;
    std::int16_t BackgroundsOn = 1;
    std::int16_t TileNumber = 4;
    bool operator==(const SaverSettings&) const = default;
};

// The name of a FloatSpeed, or nothing for a speed without one.
std::string_view FloatSpeedName(int floatSpeed);

SaverSettings ParseSettings(const Bytes& file);
Bytes FormatSettings(const SaverSettings& settings);

// programDir is the program file's folder (stored path without trailing separator).
// Reading creates an empty file when none exists; any failure gives the defaults.
SaverSettings ReadSettings(std::string_view programDir);
// False, and the old file untouched, when the file cannot be replaced.
bool WriteSettings(std::string_view programDir, const SaverSettings& settings);

} // namespace core
