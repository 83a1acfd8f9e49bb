#include "core/CursorHotSpot.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using core::HotSpot;

// An icon image with the marker colour at the given bytes (counted from 1).
std::vector<std::uint8_t> Image(std::initializer_list<int> markers) {
    std::vector<std::uint8_t> image(core::kIconPixels, 0);
    for (int n : markers) image[std::size_t(n - 1)] = core::kMarkerColour;
    return image;
}

TEST(CursorHotSpot, TheMarkerGivesTheHotSpot) {
    const struct {
        std::vector<std::uint8_t> image;
        HotSpot marker, cursor;
    } cases[] = {
        {Image({}), {0, 0}, {0, 0}},
        {Image({100}), {4, 4}, {3, 3}},
        // Several markers: the last one wins.
        {Image({40, 100}), {4, 4}, {3, 3}},
        {Image({100, 40}), {4, 4}, {3, 3}},
        {Image({1}), {1, 1}, {0, 0}},
        // The last byte of a row is that row's last column.
        {Image({32}), {32, 1}, {31, 0}},
        {Image({33}), {1, 2}, {0, 1}},
        {Image({1024}), {32, 32}, {31, 31}},
        // An image of another size has no marker that counts.
        {std::vector<std::uint8_t>(1023, core::kMarkerColour), {0, 0}, {0, 0}},
        {{}, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::MarkerHotSpot(c.image), c.marker) << c.marker.x << "," << c.marker.y;
        EXPECT_EQ(core::CursorHotSpot(c.image), c.cursor) << c.marker.x << "," << c.marker.y;
    }
}

TEST(CursorHotSpot, OtherColoursAreNoMarker) {
    std::vector<std::uint8_t> image(core::kIconPixels);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = std::uint8_t(i % 249);
    EXPECT_EQ(core::MarkerHotSpot(image), (HotSpot{0, 0}));
}

} // namespace
