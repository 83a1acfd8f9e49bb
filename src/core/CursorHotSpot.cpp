#include "core/CursorHotSpot.h"

#include <algorithm>

namespace core {

HotSpot MarkerHotSpot(std::span<const std::uint8_t> image) {
    HotSpot spot;
    if (image.size() != std::size_t(kIconPixels)) return spot;
    for (int n = 1; n <= kIconPixels; ++n) {
        if (image[std::size_t(n - 1)] != kMarkerColour) continue;
        // Byte n lies in row (n - 1) / 32 and column (n - 1) % 32, from 0. The
        // last byte of a row belongs to that row, not to the next one.
        spot.y = (n - 1) / kIconSide + 1;
        spot.x = n - (spot.y - 1) * kIconSide;
    }
    return spot;
}

HotSpot CursorHotSpot(std::span<const std::uint8_t> image) {
    const HotSpot marker = MarkerHotSpot(image);
    return {std::max(0, marker.x - 1), std::max(0, marker.y - 1)};
}

} // namespace core
