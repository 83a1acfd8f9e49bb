#pragma once
// The plain background colours of the saver windows.
#include "core/Settings.h"

#include <cstdint>
#include <optional>

namespace core {

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The plain colours of TileNumber 11 to 20.
std::optional<Rgb> TileColour(int tileNumber);
// The calendar colours of TileNumber 1 to 5.
std::optional<Rgb> CalendarColour(int tileNumber);

enum class ColouredWindow { Saver, Calendar, Thumbnails };

// The colour that the window of the given kind takes from TileNumber, when
// that window belongs to the active display mode and the number gives one.
std::optional<Rgb> BackgroundColourFor(ColouredWindow window, const SaverSettings& settings);

} // namespace core
