/*
 * Checks the movement, centring, photo order, effect choice and pointer rules of the core code
 * with plain numbers, without a window or a timer. The movement tests fill a FloatState, hand it
 * to MovementTick with the box size, the window size and the acceleration switch, and read back
 * the position, direction and speed it changed in place. State therefore carries over from tick to
 * tick, and a test that wants a clean start needs a new FloatState. The remaining rules are
 * checked mainly through return values, with a fixed random source where chance is involved.
 */
#include "core/ExitRule.h"
#include "core/Motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using core::Diagonal;
using core::FloatState;
using core::TwipsSize;

// The photo's largest left and top are the window size minus this box: in a 10000 x 8000 window
// that is 5770 and 1670, the limits used in the tables below.
constexpr TwipsSize kBox{4230, 6330};

// Sends a box up into the top edge at every tick, so every tick is one
// bounce, and records the speed after each.
std::vector<int> SpeedsOfBounces(int startSpeed, int bounces) {
    // One state serves all bounces because the next speed depends on more than the current one: 10
    // is followed by 15 on the way up but by 5 on the way down.
    FloatState s;
    s.left = 0;
    s.FloatSpeed = std::int16_t(startSpeed);
    std::vector<int> speeds;
    for (int i = 0; i < bounces; ++i) {
        // The previous bounce turned the photo downwards, so position and direction are set again
        // before each tick.
        s.top = 0;
        s.FloatDirection = Diagonal::RightUp;
        // left is not reset and grows by the speed at each tick. Three ticks at 32767 add up to
        // 98301, still short of the right limit of 99990, so no side bounce adds a second speed
        // change. A fourth tick at such speeds would reach it.
        core::MovementTick(s, {10, 10}, {100000, 100000}, true);
        speeds.push_back(s.FloatSpeed);
    }
    return speeds;
}

TEST(Acceleration, SpeedSwingsBetweenFiveAndForty) {
    EXPECT_EQ(SpeedsOfBounces(5, 16),
              (std::vector<int>{10, 15, 20, 25, 30, 35, 40, 35, 30, 25, 20, 15, 10, 5, 10, 15}));
    // A new state starts out speeding up, so 40 first becomes 45 and only then does the speed
    // fall.
    EXPECT_EQ(SpeedsOfBounces(40, 10), (std::vector<int>{45, 40, 35, 30, 25, 20, 15, 10, 5, 10}));
}

TEST(Acceleration, SpeedsAtTheTopOfTheRangeStopThereAndComeDown) {
    for (int start = 32762; start <= 32767; ++start) {
        SCOPED_TRACE(start);
        // FloatSpeed is cast to 16 bits, where 32767 is the largest value. From 32762 the step of
        // 5 just fits; from 32765 it is cut to 32767, and the next bounces give 32762 and 32757.
        const int first = std::min(start + 5, 32767);
        EXPECT_EQ(SpeedsOfBounces(start, 3), (std::vector<int>{first, first - 5, first - 10}));
    }
}

// A whole hour at 60 ticks a second on a 1024 x 768 screen: the photo stays
// on it and the speed stays positive, whatever speed the file gave.
TEST(Acceleration, ALongRunKeepsThePhotoOnTheScreenAtAnyStoredSpeed) {
    const TwipsSize window{1024 * 15, 768 * 15};
    for (int start : {5, 40, 1000, 32762, 32763, 32765, 32767}) {
        SCOPED_TRACE(start);
        FloatState s;
        s.FloatSpeed = std::int16_t(start);
        for (int tick = 0; tick < 60 * 3600; ++tick) {
            core::MovementTick(s, kBox, window, true);
            // ASSERT leaves the test at the first bad tick, instead of reporting up to 216000
            // failures for one start speed.
            ASSERT_GT(s.FloatSpeed, 0) << "tick " << tick;
            ASSERT_TRUE(s.left >= 0 && s.left <= window.width - kBox.width) << "tick " << tick;
            ASSERT_TRUE(s.top >= 0 && s.top <= window.height - kBox.height) << "tick " << tick;
        }
    }
}

TEST(Acceleration, OffKeepsTheSpeed) {
    FloatState s;
    s.FloatSpeed = 20;
    s.top = 0;
    s.FloatDirection = Diagonal::RightUp;
    // The last argument switches only the speed change; the bounce still turns the direction.
    core::MovementTick(s, kBox, {9600, 7200}, false);
    EXPECT_EQ(s.FloatSpeed, 20);
    EXPECT_EQ(s.FloatDirection, Diagonal::RightDown);
}

// A bounce needs a step beyond the limit: from top 1660 a step of 10 lands on 1670 and keeps its
// direction, while from 1665 it reaches 1675, is set back to 1670 and turns. In a corner the
// horizontal turn replaces the vertical one, so right-down ends as left-down and not as left-up.
TEST(MovementTick, StepsAndBouncesOfEachDirection) {
    const TwipsSize window{10000, 8000};
    constexpr Diagonal RD = Diagonal::RightDown, RU = Diagonal::RightUp;
    constexpr Diagonal LD = Diagonal::LeftDown, LU = Diagonal::LeftUp;
    const struct {
        const char* name;
        std::int32_t left, top;
        Diagonal direction;
        std::int32_t newLeft, newTop;
        Diagonal newDirection;
    } cases[] = {
        {"right-down, free", 100, 100, RD, 110, 110, RD},
        {"right-up, free", 100, 100, RU, 110, 90, RU},
        {"left-down, free", 100, 100, LD, 90, 110, LD},
        {"left-up, free", 100, 100, LU, 90, 90, LU},
        {"down hits the bottom", 100, 1665, RD, 110, 1670, RU},
        {"left-down hits the bottom", 100, 1665, LD, 90, 1670, LU},
        {"up hits the top", 100, 5, RU, 110, 0, RD},
        {"left-up hits the top", 100, 5, LU, 90, 0, LD},
        {"right hits the right edge", 5765, 100, RD, 5770, 110, LD},
        {"right-up hits the right edge", 5765, 100, RU, 5770, 90, LU},
        {"left hits the left edge", 5, 100, LD, 0, 110, RD},
        {"left-up hits the left edge", 5, 100, LU, 0, 90, RU},
        {"exactly at the bottom is no bounce", 100, 1660, RD, 110, 1670, RD},
        {"corner: horizontal result wins", 5765, 1665, RD, 5770, 1670, LD},
        {"top-left corner", 5, 5, LU, 0, 0, RU},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FloatState s;
        s.left = c.left;
        s.top = c.top;
        s.FloatDirection = c.direction;
        s.FloatSpeed = 10;
        core::MovementTick(s, kBox, window, false);
        EXPECT_EQ(s.left, c.newLeft);
        EXPECT_EQ(s.top, c.newTop);
        EXPECT_EQ(s.FloatDirection, c.newDirection);
    }
}

TEST(MovementTick, CornerRunsTheBounceStepTwiceAndThenPinsToTheBottom) {
    FloatState s;
    s.left = 5765;
    s.top = 1665;
    s.FloatSpeed = 10;
    core::MovementTick(s, kBox, {10000, 8000}, true);
    EXPECT_EQ(s.FloatDirection, Diagonal::LeftDown);
    // Both edges are hit in one tick and each adds 5, so the speed goes from 10 through 15 to 20.
    EXPECT_EQ(s.FloatSpeed, 20);
    // The photo rests on the bottom limit but still heads down, so this step of 20 overshoots to
    // 1690 and causes one more bounce.
    core::MovementTick(s, kBox, {10000, 8000}, true);
    EXPECT_EQ(s.FloatDirection, Diagonal::LeftUp); // pinned to the bottom edge again, turned up
    EXPECT_EQ(s.top, 8000 - 6330);
    EXPECT_EQ(s.FloatSpeed, 25);
}

TEST(CentrePhoto, RoundsHalvesToEven) {
    EXPECT_EQ(core::CentrePhoto({9600, 7200}, kBox), (core::TwipsPoint{2685, 435}));
    EXPECT_EQ(core::CentrePhoto({28800, 16200}, kBox), (core::TwipsPoint{12285, 4935}));
    // W / 2 = 4807.5 rounds to 4808; H / 2 - h / 2 = 3607.5 - 3165 = 442.5 rounds to 442
    EXPECT_EQ(core::CentrePhoto({9615, 7215}, kBox), (core::TwipsPoint{2693, 442}));
}

// Photo numbers run from 1 to the count. 0 stands before the first photo and leads to 1, as does
// the last number.
TEST(PhotoSequence, WrapsAround) {
    EXPECT_EQ(core::NextPhotoNumber(0, 3), 1);
    EXPECT_EQ(core::NextPhotoNumber(2, 3), 3);
    EXPECT_EQ(core::NextPhotoNumber(3, 3), 1);
    EXPECT_EQ(core::NextPhotoNumber(1, 1), 1);
}

// Gives the same fraction on every call, so the chosen effect depends only on the table value.
struct FixedRandom : core::RandomSource {
    double value;
    explicit FixedRandom(double v) : value(v) {}
    double Fraction() override { return value; }
};

TEST(ChooseEffect, CoversOneToOneHundredOneWithTheParameterRule) {
    const struct {
        double r;
        int effect, p1, p2;
    } cases[] = {
        {0.0, 1, 5, 5},         {8.0 / 101, 9, 3, 10},   {11.5 / 101, 12, 3, 10},
        {12.5 / 101, 13, 5, 5}, {23.5 / 101, 24, 3, 10}, {49.5 / 101, 50, 3, 10},
        {50.5 / 101, 51, 5, 5}, {0.9999999, 101, 5, 5},
    };
    for (const auto& c : cases) {
        FixedRandom random(c.r);
        const core::EffectChoice choice = core::ChooseEffect(random);
        EXPECT_EQ(choice.effect, c.effect) << c.r;
        EXPECT_EQ(choice.param1, c.p1) << c.r;
        EXPECT_EQ(choice.param2, c.p2) << c.r;
    }
}

// A recorded coordinate of 0 acts as not yet recorded for its own axis. Going from x 0 to 15
// therefore only records 15, and the next step to 30 ends; a change of y from 450 to 465 ends at
// once even in the leftmost column.
TEST(ExitRule, FirstReportRecordsLaterMovementEnds) {
    const struct {
        const char* name;
        std::vector<std::pair<double, double>> reports;
        bool ends; // at the last report
    } cases[] = {
        {"first report only records", {{300, 450}}, false},
        {"still pointer", {{300, 450}, {300, 450}, {300.9, 450.5}}, false},
        {"one pixel right", {{300, 450}, {315, 450}}, true},
        {"one pixel down", {{300, 450}, {300, 465}}, true},
        {"fractions within the same twip", {{300.2, 450.7}, {300.8, 450.1}}, false},
        {"leftmost column: horizontal move only records", {{0, 450}, {15, 450}}, false},
        {"leftmost column: then a further horizontal move ends",
         {{0, 450}, {15, 450}, {30, 450}},
         true},
        {"leftmost column: vertical move ends", {{0, 450}, {0, 465}}, true},
        {"top row: vertical move only records", {{300, 0}, {300, 15}}, false},
        {"top row: horizontal move ends", {{300, 0}, {315, 0}}, true},
        {"negative fractions floor down", {{-0.5, 450}, {-1, 450}}, false},
    };
    for (const auto& c : cases) {
        // The rule remembers the last position, so each row needs its own object.
        core::ExitRule rule;
        bool ends = false;
        // Each report overwrites the result, so only the answer to the last one is compared.
        for (auto [x, y] : c.reports) ends = rule.MouseMoved(x, y);
        EXPECT_EQ(ends, c.ends) << c.name;
    }
}

} // namespace
