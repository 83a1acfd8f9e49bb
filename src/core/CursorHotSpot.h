#pragma once
// The hot spot of the editor's magnifier cursor, found in the first icon's
// image: the pixel of the marker colour.
#include <cstdint>
#include <span>

namespace core {

inline constexpr int kIconSide = 32;
inline constexpr int kIconPixels = kIconSide * kIconSide;
// Palette index 249 (red in the system palette) marks the hot spot.
inline constexpr std::uint8_t kMarkerColour = 249;

struct HotSpot {
    int x = 0, y = 0;
    bool operator==(const HotSpot&) const = default;
};

// The marker's column X and row Y, both counted from 1, for an image of 1024
// palette indexes row by row: of several markers the last one counts; an
// image without one (or of another size) gives (0, 0).
HotSpot MarkerHotSpot(std::span<const std::uint8_t> image);

// The cursor's hot spot in pixels from the top-left corner (counted from 0):
// the marker pixel itself; (0, 0) without a marker.
HotSpot CursorHotSpot(std::span<const std::uint8_t> image);

} // namespace core
