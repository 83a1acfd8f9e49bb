#include "app/Startup.h"
#include "core/Positions.h"

#include <gtest/gtest.h>

namespace {

using app::Mode;

TEST(Dispatch, ExactCaseSubstringsWithConfigureFirst) {
    const struct {
        const char* commandLine;
        Mode mode;
    } cases[] = {
        {"/c", Mode::Configure},      {"/s", Mode::Saver},
        {"/C", Mode::None},           {"/S", Mode::None},
        {"/c:1234", Mode::Configure}, {"/s /c", Mode::Configure},
        {"x/sy", Mode::Saver},        {"", Mode::None},
        {"-s", Mode::None},           {"/p 1234", Mode::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::DispatchMode(c.commandLine), c.mode) << c.commandLine;
}

TEST(Dispatch, CommandLineJoinsTheArguments) {
    char a0[] = "tessera", a1[] = "/", a2[] = "c";
    char* argv[] = {a0, a1, a2, nullptr};
    EXPECT_EQ(app::CommandLineText(3, argv), "/ c");
    EXPECT_EQ(app::DispatchMode(app::CommandLineText(3, argv)), Mode::None);
}

TEST(CentredPositions, RoundHalvesToEven) {
    const struct {
        std::int64_t halves;
        std::int32_t rounded;
    } cases[] = {{5, 2}, {7, 4}, {-5, -2}, {-3, -2}, {-7, -4}, {4, 2}, {0, 0}, {1, 0}, {3, 2}};
    for (const auto& c : cases) EXPECT_EQ(core::RoundHalvesToEven(c.halves), c.rounded) << c.halves;
}

TEST(CentredPositions, EveryWindowCentredWithTheDesignRounding) {
    using core::WindowId;
    const struct {
        std::int32_t width, height;
        WindowId window;
        core::TwipsPoint position;
    } cases[] = {
        {9600, 7200, WindowId::MessageWindow, {2130, 2925}},
        {9600, 7200, WindowId::ConfirmWindow, {2108, 2962}}, // 4800-2692.5 → 2107.5 → 2108
        {9600, 7200, WindowId::EditorWindow, {802, -22}},    // 4800-3997.5 → 802; 3600-3622.5 → -22
        {9600, 7200, WindowId::CalendarWindow, {8, 8}},    // 4800-4792.5 → 8; 3600-3592.5 → 8
        {9615, 7215, WindowId::MessageWindow, {2138, 2932}}, // W/2 = 4807.5 → 4808; 3607.5-675 → 2932
        {9645, 7245, WindowId::MessageWindow, {2152, 2948}},    // 4822.5 → 4822; 3622.5-675 → 2948
        {28800, 16200, WindowId::InfoWindow, {9660, 4418}},  // 14400-4740; 8100-3682.5 → 4418
        {38400, 21600, WindowId::SetupPanel, {16230, 8708}}, // past 16 bits: 19200-2970; 10800-2092.5
    };
    for (const auto& c : cases) {
        const auto positions = core::ComputeCentredPositions(c.width, c.height);
        EXPECT_EQ(positions[int(c.window)], c.position) << c.width << "x" << c.height;
    }
}

} // namespace
