/*
 * Picks the plain background colour of a window from the display mode and the tile number.
 * BackgroundColourFor first has ModeShows check that the window belongs to the mode, then tries
 * the colour tables; an empty result means that no plain colour applies.
 */
#include "core/Backgrounds.h"

#include <array>

namespace core {

std::optional<Rgb> TileColour(int tileNumber) {
    static constexpr std::array<Rgb, 10> kColours{{
        {255, 0, 255},
        {128, 128, 255},
        {0, 0, 192},
        {0, 255, 255},
        {0, 64, 0},
        {128, 0, 128},
        {255, 128, 0},
        {192, 0, 0},
        {128, 128, 128},
        {0, 0, 0},
    }};
    if (tileNumber < 11 || tileNumber > 20) return std::nullopt;
    // The range check above keeps the index inside the table: 11 gives element 0, 20 gives element
    // 9.
    return kColours[tileNumber - 11];
}

std::optional<Rgb> CalendarColour(int tileNumber) {
    static constexpr std::array<Rgb, 5> kColours{{
        {192, 64, 0},
        {0, 128, 0},
        {192, 192, 255},
        {255, 255, 128},
        {128, 255, 128},
    }};
    if (tileNumber < 1 || tileNumber > 5) return std::nullopt;
    return kColours[tileNumber - 1];
}

static bool ModeShows(ColouredWindow window, int displayMode) {
    switch (window) {
    case ColouredWindow::Saver:
        return displayMode == Centered || displayMode == Floating;
    case ColouredWindow::Calendar:
        return displayMode == Calendar;
    case ColouredWindow::Thumbnails:
        return displayMode == Thumbnails;
    }
    return false;
}

std::optional<Rgb> BackgroundColourFor(ColouredWindow window, const SaverSettings& settings) {
    if (!ModeShows(window, settings.DisplayMode)) return std::nullopt;
    if (auto colour = TileColour(settings.TileNumber)) return colour;
    // Only the calendar window falls back to numbers 1 to 5; with number 3 the other windows get
    // no colour.
    if (window == ColouredWindow::Calendar) return CalendarColour(settings.TileNumber);
    return std::nullopt;
}

} // namespace core
