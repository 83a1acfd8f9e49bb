#pragma once
// The centred position of every window, computed once at start-up from the
// screen size and each window's designed size (all in twips).
#include <array>
#include <cstdint>

namespace core {

enum class WindowId {
    SetupPanel,
    EditorWindow,
    SinglePhotoView,
    CalendarWindow,
    SearchDialog,
    ConfirmWindow,
    MosaicWindow,
    MessageWindow,
    SetNameDialog,
    InfoWindow,
};
inline constexpr int kWindowCount = 10;

struct TwipsSize {
    std::int32_t width = 0, height = 0;
    bool operator==(const TwipsSize&) const = default;
};
struct TwipsPoint {
    std::int32_t left = 0, top = 0;
    bool operator==(const TwipsPoint&) const = default;
};

// Designed width and height of each window, in the order of WindowId.
inline constexpr std::array<TwipsSize, kWindowCount> kDesignedSizes{{
    {5940, 4185}, // SetupPanel
    {7995, 7245}, // EditorWindow
    {4215, 6300}, // SinglePhotoView
    {9585, 7185}, // CalendarWindow
    {4260, 1860}, // SearchDialog
    {5385, 1275}, // ConfirmWindow
    {9600, 7185}, // MosaicWindow
    {5340, 1350}, // MessageWindow
    {3360, 1500}, // SetNameDialog
    {9480, 7365}, // InfoWindow
}};

inline constexpr TwipsSize DesignedSize(WindowId id) {
    return kDesignedSizes[int(id)];
}

// Twips per logical pixel of the screen (96 dpi).
inline constexpr int kTwipsPerPixel = 15;

// The photo box of the saver and the calendar, whose size the installer's
// photos are made for.
inline constexpr TwipsSize kPhotoBoxSize{4230, 6330};

// The screen the saver's windows were designed for, in logical pixels: the
// calendar and the mosaic fill it, the photo box is 88 % of its height.
inline constexpr int kDesignScreenWidth = 640, kDesignScreenHeight = 480;

// How the saver takes the window it draws in: Fit draws the design at the
// factor that makes the design's screen fit that window, up or down; Classic
// draws it at its own size, whatever the window.
enum class SaverScale { Fit, Classic };

// The factor the saver draws its twips at (times 1 / 15 pixel) in an area of
// logical pixels: min(width / 640, height / 480) for Fit (1 for an empty
// area), 1 for Classic.
double SaverScaleFactor(SaverScale scale, int width, int height);

using CentredPositions = std::array<TwipsPoint, kWindowCount>;

// Rounds a value given in halves (value2 / 2) to the nearest integer, halves to even.
std::int32_t RoundHalvesToEven(std::int64_t value2);

// Left = round(round(W / 2) - w / 2), Top = round(H / 2 - h / 2).
CentredPositions ComputeCentredPositions(std::int32_t screenWidth, std::int32_t screenHeight);

} // namespace core
