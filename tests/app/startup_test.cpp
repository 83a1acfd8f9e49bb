/*
 * Checks what the program settles at its start: the mode asked for on the command line, the
 * centred window positions, the saver's scale factor and the scale setting in tessera.ini. The
 * first groups run tables of inputs through functions that need no files. The setting tests put
 * real files, a folder and a named pipe into a temporary folder and read them back through
 * app::ReadScaleSetting, which takes the folder and not the file.
 */
#include "app/Startup.h"
#include "core/Positions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using app::Mode;

// The switch may stand anywhere in the text, so "x/sy" means the saver, but its letter case
// counts. "/s /c" holds both switches and gives Configure, so "/c" has to be looked for before
// "/s".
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

// The program's name is left out and the arguments are joined by one space. Thus "/" and "c"
// become "/ c", which does not contain "/c" and selects no mode.
TEST(Dispatch, CommandLineJoinsTheArguments) {
    char a0[] = "tessera", a1[] = "/", a2[] = "c";
    char* argv[] = {a0, a1, a2, nullptr};
    EXPECT_EQ(app::CommandLineText(3, argv), "/ c");
    EXPECT_EQ(app::DispatchMode(app::CommandLineText(3, argv)), Mode::None);
}

// The argument counts halves, which keeps ties exact in integers: 5 stands for 2.5 and gives 2, 7
// stands for 3.5 and gives 4, and -5 stands for -2.5 and gives -2.
TEST(CentredPositions, RoundHalvesToEven) {
    const struct {
        std::int64_t halves;
        std::int32_t rounded;
    } cases[] = {{5, 2}, {7, 4}, {-5, -2}, {-3, -2}, {-7, -4}, {4, 2}, {0, 0}, {1, 0}, {3, 2}};
    for (const auto& c : cases) EXPECT_EQ(core::RoundHalvesToEven(c.halves), c.rounded) << c.halves;
}

// A position is half the screen less half the window, and it goes negative when the window is
// larger than the screen. Several cases end on exactly half a twip, where rounding away from zero
// would differ: 802.5 must give 802.
TEST(CentredPositions, EveryWindowCentredWithTheDesignRounding) {
    using core::WindowId;
    const struct {
        std::int32_t width, height;
        WindowId window;
        core::TwipsPoint position;
    } cases[] = {
        {9600, 7200, WindowId::MessageWindow, {2130, 2925}},
        {9600, 7200, WindowId::ConfirmWindow, {2108, 2962}}, // 4800-2692.5 → 2107.5 → 2108
        {9600, 7200, WindowId::EditorWindow, {802, -22}}, // 4800-3997.5 → 802; 3600-3622.5 → -22
        {9600, 7200, WindowId::CalendarWindow, {8, 8}},   // 4800-4792.5 → 8; 3600-3592.5 → 8
        {9615,
         7215,
         WindowId::MessageWindow,
         {2138, 2932}}, // W/2 = 4807.5 → 4808; 3607.5-675 → 2932
        {9645, 7245, WindowId::MessageWindow, {2152, 2948}}, // 4822.5 → 4822; 3622.5-675 → 2948
        {28800, 16200, WindowId::InfoWindow, {9660, 4418}},  // 14400-4740; 8100-3682.5 → 4418
        {38400,
         21600,
         WindowId::SetupPanel,
         {16230, 8708}}, // past 16 bits: 19200-2970; 10800-2092.5
    };
    for (const auto& c : cases) {
        // One call gives the positions of all windows, indexed by the WindowId's value.
        const auto positions = core::ComputeCentredPositions(c.width, c.height);
        EXPECT_EQ(positions[int(c.window)], c.position) << c.width << "x" << c.height;
    }
}

// Fit takes the smaller of width/640 and height/480: 1920 x 1080 gives 3 and 2.25, hence 2.25. An
// area without a positive width and height gives 1, as Classic does at any size.
TEST(SaverScaleFactor, TheDesignsScreenFittedIntoTheAreaUpOrDown) {
    using core::SaverScale;
    const struct {
        SaverScale setting;
        int width, height;
        double factor;
    } cases[] = {
        {SaverScale::Fit, 640, 480, 1},        {SaverScale::Fit, 1024, 768, 1.6},
        {SaverScale::Fit, 1920, 1080, 2.25},   {SaverScale::Fit, 3840, 2160, 4.5},
        {SaverScale::Fit, 1080, 1920, 1.6875}, {SaverScale::Fit, 300, 200, 200 / 480.0},
        {SaverScale::Fit, 0, 480, 1},          {SaverScale::Fit, 640, -1, 1},
        {SaverScale::Classic, 1920, 1080, 1},  {SaverScale::Classic, 300, 200, 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(core::SaverScaleFactor(c.setting, c.width, c.height), c.factor)
            << c.width << "x" << c.height;
}

// A bad value falls back to Fit and is quoted in the problem text, while a missing file, section
// or key is no problem at all.
TEST(ScaleSetting, FitUnlessTheFileSaysClassicAndABadValueIsNamed) {
    using core::SaverScale;
    const struct {
        const char* name;     // the file's name in the program folder
        const char* contents; // nullptr: no file
        SaverScale scale;
        const char* named; // in the problem; nullptr: no problem
    } cases[] = {
        {"tessera.ini", nullptr, SaverScale::Fit, nullptr},
        {"tessera.ini", "[saver]\nscale=classic\n", SaverScale::Classic, nullptr},
        {"tessera.ini", "[saver]\nscale=fit\n", SaverScale::Fit, nullptr},
        {"tessera.ini", "[saver]\r\nscale = Classic \r\n", SaverScale::Classic, nullptr},
        {"TESSERA.INI", "[saver]\nscale=classic\n", SaverScale::Classic, nullptr},
        {"tessera.ini", "", SaverScale::Fit, nullptr},
        {"tessera.ini", "[other]\nscale=classic\n", SaverScale::Fit, nullptr},
        {"tessera.ini", "[saver]\nscale=huge\n", SaverScale::Fit, "scale=huge"},
        {"tessera.ini", "[saver]\nscale=\n", SaverScale::Fit, "scale= "},
        {"tessera.ini", "[saver]\nscale=classic, fit\n", SaverScale::Fit, "classic, fit"},
        {"tessera.ini", "\x01\xff\xfe[[[\n=\n", SaverScale::Fit, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents ? c.contents : "no file");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        if (c.contents) {
            // The file is closed at the end of this block, so its bytes are on disk before the
            // setting is read.
            QFile file(dir.filePath(c.name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
        const app::ScaleSetting setting = app::ReadScaleSetting(dir.path().toStdString());
        EXPECT_EQ(setting.scale, c.scale);
        if (c.named)
            EXPECT_NE(setting.problem.find(c.named), std::string::npos) << setting.problem;
        else
            EXPECT_EQ(setting.problem, "");
    }
}

TEST(ScaleSetting, WhatCannotBeReadAsAFileMeansFitWithoutWaiting) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("tessera.ini");
    // Each call reads the folder afresh, so the same lambda serves for everything put at this path
    // in turn.
    const auto read = [&] { return app::ReadScaleSetting(dir.path().toStdString()); };
    // A folder of that name.
    ASSERT_TRUE(QDir(dir.path()).mkdir("tessera.ini"));
    EXPECT_EQ(read().scale, core::SaverScale::Fit);
    // The folder must go first, because mkfifo fails on a path that exists.
    ASSERT_TRUE(QDir(path).removeRecursively());
    // A named pipe, which nobody writes: reading it would wait for ever.
    ASSERT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(read().scale, core::SaverScale::Fit);
    ASSERT_TRUE(QFile::remove(path));
    // A file that cannot be read (unless the test runs as root, who reads it).
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[saver]\nscale=classic\n");
    file.close();
    ASSERT_TRUE(file.setPermissions({}));
    EXPECT_EQ(read().scale, ::geteuid() == 0 ? core::SaverScale::Classic : core::SaverScale::Fit);
    // An unreadable file is treated like a missing one: no problem is reported.
    EXPECT_EQ(read().problem, "");
}

} // namespace
