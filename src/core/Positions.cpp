#include "core/Positions.h"

#include <algorithm>

namespace core {

std::int32_t RoundHalvesToEven(std::int64_t value2) {
    // floor division of value2 by 2, then the remainder decides
    std::int64_t q = value2 >= 0 ? value2 / 2 : -((-value2 + 1) / 2);
    const bool half = (value2 - 2 * q) != 0;
    if (half && (q % 2 != 0)) ++q;
    return std::int32_t(q);
}

CentredPositions ComputeCentredPositions(std::int32_t screenWidth, std::int32_t screenHeight) {
    const std::int64_t halfW = RoundHalvesToEven(screenWidth);
    CentredPositions positions{};
    for (int i = 0; i < kWindowCount; ++i) {
        const TwipsSize size = kDesignedSizes[i];
        // Work in halves of a twip so that the rounding is exact.
        positions[i].left = RoundHalvesToEven(2 * halfW - size.width);
        positions[i].top = RoundHalvesToEven(std::int64_t(screenHeight) - size.height);
    }
    return positions;
}

double SaverScaleFactor(SaverScale scale, int width, int height) {
    if (scale == SaverScale::Classic || width <= 0 || height <= 0) return 1;
    return std::min(double(width) / kDesignScreenWidth, double(height) / kDesignScreenHeight);
}

} // namespace core
