/*
 * Checks the setup panel's rules as plain functions, without opening a window. Tables pair an
 * input with its expected result: how one step of -1 or +1 moves a speed or a number of seconds,
 * which text stands for a speed or a tile number, and which stored settings are replaced before
 * they are shown. Many rows lie outside the ranges the steps lead to, out to the 16-bit limits and
 * beyond.
 */
#include "setup/PanelRules.h"

#include <gtest/gtest.h>

namespace {

using setup::StepFloatSpeed;
using setup::StepPhotoSeconds;

struct SpeedStep {
    int speed, down, up;
};

// The two directions stop at different places: 5 stays 5 going down, 40 stays 40 going up. A speed
// between two multiples of five goes to the nearer end of the step in that direction, so 7 gives 5
// or 10, not 2 or 12.
TEST(PanelRules, FloatSpeedStepsStayInFiveToForty) {
    const SpeedStep cases[] = {
        {5, 5, 10},
        {10, 5, 15},
        {20, 15, 25},
        {35, 30, 40},
        {40, 35, 40},
        // Stored speeds the spinner does not offer go to their neighbours.
        {7, 5, 10},
        {42, 40, 40},
        {500, 40, 40},
        {0, 5, 5},
        {-40, 5, 5},
        {-37, 5, 5},
        {3, 5, 5},
        {32767, 40, 40},
        {-32768, 5, 5},
    };
    for (const SpeedStep& c : cases) {
        EXPECT_EQ(StepFloatSpeed(c.speed, -1), c.down) << c.speed;
        EXPECT_EQ(StepFloatSpeed(c.speed, +1), c.up) << c.speed;
    }
}

// The input is long long so that -2147483648 and 2147483647 can be written directly as table
// values.
struct SecondsStep {
    long long seconds;
    int down, up;
};

// A number outside 1 to 60 is not stepped from where it is: down gives 60 and up gives 1, whether
// it was 0 or 500.
TEST(PanelRules, PhotoSecondsWrapBetweenOneAndSixty) {
    const SecondsStep cases[] = {
        {1, 60, 2},   {2, 1, 3},      {30, 29, 31},          {59, 58, 60},
        {60, 59, 1},  {0, 60, 1},     {-5, 60, 1},           {61, 60, 1},
        {500, 60, 1}, {32767, 60, 1}, {2147483647LL, 60, 1}, {-2147483648LL, 60, 1},
    };
    for (const SecondsStep& c : cases) {
        EXPECT_EQ(StepPhotoSeconds(c.seconds, -1), c.down) << c.seconds;
        EXPECT_EQ(StepPhotoSeconds(c.seconds, +1), c.up) << c.seconds;
    }
}

// Zero and negative speeds share the lowest name, while a large unknown speed such as 500 is shown
// as digits.
TEST(PanelRules, SpeedTextIsTheNameOrTheNumber) {
    const std::pair<int, const char*> cases[] = {
        {5, "Slowest"}, {20, "Normal"}, {35, "Fastest"}, {40, "Hyper"},
        {7, "7"},       {500, "500"},   {0, "Slowest"},  {-40, "Slowest"},
    };
    for (const auto& [speed, text] : cases) EXPECT_EQ(setup::FloatSpeedText(speed), text) << speed;
}

// The caption changes between tile numbers 10 and 11; 0 counts with the pictures and 99 with the
// colours.
TEST(PanelRules, TrailsForTilePicturesTilesForColours) {
    for (int tile : {0, 1, 5, 6, 10}) EXPECT_STREQ(setup::FloatingTilesCaption(tile), "Trails");
    for (int tile : {11, 17, 20, 99}) EXPECT_STREQ(setup::FloatingTilesCaption(tile), "Tiles");
}

TEST(PanelRules, OnlyAnUnknownDisplayModeOrBackgroundKindIsReplaced) {
    core::SaverSettings odd;
    odd.DisplayMode = 9;
    odd.FloatSpeed = 7;
    odd.PhotoSeconds = 500;
    odd.TileNumber = 99;
    odd.BackgroundKind = 1;
    odd.BackgroundsOn = 2;
    // Comparing whole structs shows that speed 7, 500 seconds, tile 99 and BackgroundsOn 2 come
    // through unchanged beside the replaced mode.
    core::SaverSettings expected = odd;
    expected.DisplayMode = core::Floating;
    EXPECT_EQ(setup::PanelSettings(odd), expected);
    // The saver draws nothing for another kind: the panel takes it as
    // backgrounds off, tiles chosen for when they are switched on.
    for (std::int16_t kind :
         {std::int16_t(-1), std::int16_t(2), std::int16_t(5), std::int16_t(32767)}) {
        core::SaverSettings in = odd;
        in.BackgroundKind = kind;
        // Switched on beforehand, so that the 0 expected below must come from PanelSettings.
        in.BackgroundsOn = 1;
        const core::SaverSettings out = setup::PanelSettings(in);
        EXPECT_EQ(out.BackgroundsOn, 0) << kind;
        EXPECT_EQ(out.BackgroundKind, 0) << kind;
    }
    // With a known kind even the odd BackgroundsOn value 2 is kept.
    for (std::int16_t kind : {std::int16_t(0), std::int16_t(1)}) {
        odd.BackgroundKind = kind;
        EXPECT_EQ(setup::PanelSettings(odd).BackgroundKind, kind);
        EXPECT_EQ(setup::PanelSettings(odd).BackgroundsOn, 2);
    }
    for (std::int16_t mode : {std::int16_t(-1), std::int16_t(4), std::int16_t(-32768)}) {
        odd.DisplayMode = mode;
        EXPECT_EQ(setup::PanelSettings(odd).DisplayMode, core::Floating) << mode;
    }
    for (std::int16_t mode = 0; mode <= 3; ++mode) {
        odd.DisplayMode = mode;
        EXPECT_EQ(setup::PanelSettings(odd).DisplayMode, mode);
    }
}

} // namespace
