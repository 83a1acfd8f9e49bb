/*
 * Checks which background colour, if any, a window gets for a display mode and tile number. One
 * table holds the window, the two settings and the expected colour, and the loop compares each row
 * with the function's answer. A colour is expected where tile and window fit the mode, and none
 * for another mode's window, a tile without a colour or an unlisted mode such as 7.
 */
#include "core/Backgrounds.h"

#include <gtest/gtest.h>

namespace {

using core::ColouredWindow;
using core::Rgb;

TEST(Backgrounds, ColourOfTheActiveModesWindowOnly) {
    const struct {
        std::int16_t mode, tile;
        ColouredWindow window;
        // No value means that no colour applies, which is not the same as black: tile 20 expects
        // Rgb{0, 0, 0}.
        std::optional<Rgb> colour;
    } cases[] = {
        {core::Centered, 13, ColouredWindow::Saver, Rgb{0, 0, 192}},
        {core::Floating, 11, ColouredWindow::Saver, Rgb{255, 0, 255}},
        {core::Floating, 20, ColouredWindow::Saver, Rgb{0, 0, 0}},
        {core::Thumbnails, 17, ColouredWindow::Thumbnails, Rgb{255, 128, 0}},
        {core::Calendar, 19, ColouredWindow::Calendar, Rgb{128, 128, 128}},
        {core::Centered, 13, ColouredWindow::Calendar, std::nullopt},
        {core::Calendar, 13, ColouredWindow::Saver, std::nullopt},
        // The calendar colours of tiles 1 to 5 are for the calendar mode alone.
        {core::Calendar, 3, ColouredWindow::Calendar, Rgb{192, 192, 255}},
        {core::Calendar, 1, ColouredWindow::Calendar, Rgb{192, 64, 0}},
        {core::Calendar, 5, ColouredWindow::Calendar, Rgb{128, 255, 128}},
        {core::Centered, 3, ColouredWindow::Saver, std::nullopt},
        {core::Thumbnails, 3, ColouredWindow::Thumbnails, std::nullopt},
        {core::Calendar, 6, ColouredWindow::Calendar, std::nullopt},
        {core::Calendar, 10, ColouredWindow::Calendar, std::nullopt},
        {core::Centered, 21, ColouredWindow::Saver, std::nullopt},
        {core::Centered, 0, ColouredWindow::Saver, std::nullopt},
        {7, 13, ColouredWindow::Saver, std::nullopt},
    };
    for (const auto& c : cases) {
        // Made anew for each row, so nothing set for one case carries into the next.
        core::SaverSettings settings;
        settings.DisplayMode = c.mode;
        settings.TileNumber = c.tile;
        EXPECT_EQ(core::BackgroundColourFor(c.window, settings), c.colour)
            << "mode " << c.mode << ", tile " << c.tile;
    }
}

} // namespace
