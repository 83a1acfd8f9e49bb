/*
 * Checks the settings file MODEN1.DAT, first as bytes through ParseSettings and FormatSettings,
 * then on disk through ReadSettings and WriteSettings. The file is ten words: a marker, then the
 * nine values in the order of the struct's fields. Reading falls back to the defaults when there
 * is nothing usable, while writing reports failure through its result. The disk tests each use a
 * temporary folder of their own.
 */
#include "TempFolder.h"
#include "core/Settings.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace core;
using coretest::TempFolder;
using coretest::ToBytes;
using coretest::Word;

namespace {

std::string Words(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) bytes += Word(v);
    return bytes;
}

} // namespace

// SaverSettings{} stands for these values in the tests below, so they are pinned by number here.
TEST(Settings, DefaultsAreTheFirstRun) {
    const SaverSettings d;
    EXPECT_EQ(d.PhotoSeconds, 10);
    EXPECT_EQ(d.CameraClicks, 0);
    EXPECT_EQ(d.Transitions, 1);
    EXPECT_EQ(d.DisplayMode, Floating);
    EXPECT_EQ(d.FloatSpeed, 5);
    EXPECT_EQ(d.BackgroundKind, 0);
    EXPECT_EQ(d.Acceleration, 0);
    EXPECT_EQ(d.BackgroundsOn, 1);
    EXPECT_EQ(d.TileNumber, 4);
}

// The marker decides. When it is 0 or absent the result is the defaults, even if values follow.
// Any other marker means the values are taken as stored: missing ones read 0 and not their
// default, surplus bytes are ignored, and nothing is clamped to a range.
TEST(Settings, ParseFileContents) {
    SaverSettings stored{60, 1, 0, Calendar, 35, 1, 1, 0, 17};
    // Marker and PhotoSeconds only: the rest read 0.
    const SaverSettings truncated{30, 0, 0, 0, 0, 0, 0, 0, 0};
    SaverSettings halfWord = truncated; // a word cut in two: the missing byte reads 0
    // The single byte 01 is the low half of the word, so the value is 1 and not 256.
    halfWord.CameraClicks = 1;
    struct Case {
        const char* what;
        std::string bytes;
        SaverSettings expected;
    } kCases[] = {
        {"empty file", "", SaverSettings{}},
        {"a zero byte", std::string(1, '\0'), SaverSettings{}},
        {"half a marker", "\x01", SaverSettings{0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"marker 0 with values", Words({0, 60, 1, 0, 2, 35, 1, 1, 0, 17}), SaverSettings{}},
        {"marker 1", Words({1, 60, 1, 0, 2, 35, 1, 1, 0, 17}), stored},
        {"marker 7", Words({7, 60, 1, 0, 2, 35, 1, 1, 0, 17}), stored},
        {"marker -1", Words({-1, 60, 1, 0, 2, 35, 1, 1, 0, 17}), stored},
        {"truncated", Words({1, 30}), truncated},
        {"half a word", Words({1, 30}) + "\x01", halfWord},
        {"trailing bytes", Words({1, 60, 1, 0, 2, 35, 1, 1, 0, 17, 99, 99}), stored},
        {"out of range kept", Words({1, -5, 9, 9, 9, 7, 9, 9, 9, 999}),
         SaverSettings{-5, 9, 9, 9, 7, 9, 9, 9, 999}},
    };
    for (const auto& c : kCases) EXPECT_EQ(ParseSettings(ToBytes(c.bytes)), c.expected) << c.what;
}

TEST(Settings, FormatIsTwentyBytes) {
    const SaverSettings s{60, 1, 0, Thumbnails, 40, 1, 0, 1, 17};
    EXPECT_EQ(coretest::ToString(FormatSettings(s)), Words({1, 60, 1, 0, 3, 40, 1, 0, 1, 17}));
    // PhotoSeconds is kept in 16 bits by the file.
    SaverSettings wide;
    // 70000 does not fit: 70000 - 65536 = 4464 is what comes back.
    wide.PhotoSeconds = 70000;
    const Bytes file = FormatSettings(wide);
    ASSERT_EQ(file.size(), 20u);
    EXPECT_EQ(ParseSettings(file).PhotoSeconds, std::int16_t(70000));
}

// Reading has a side effect here: it creates the missing file. An empty file parses to the
// defaults, so a later read gives the same result.
TEST(Settings, FirstRunCreatesAnEmptyFile) {
    TempFolder t;
    EXPECT_EQ(ReadSettings(t.Path()), SaverSettings{});
    ASSERT_TRUE(t.Exists("MODEN1.DAT"));
    EXPECT_EQ(t.Read("MODEN1.DAT"), "");
}

TEST(Settings, WriteThenRead) {
    TempFolder t;
    SaverSettings s;
    s.PhotoSeconds = 60;
    s.TileNumber = 17;
    ASSERT_TRUE(WriteSettings(t.Path(), s));
    EXPECT_EQ(t.Read("MODEN1.DAT").size(), 20u);
    EXPECT_EQ(ReadSettings(t.Path()), s);
    // Found again in another letter case, and replaced in place.
    t.Write("MODEN1.DAT", "");
    // The file was emptied just before, so the read below can match only if the write reached the
    // settings again.
    std::filesystem::rename(t / "MODEN1.DAT", t / "moden1.dat");
    ASSERT_TRUE(WriteSettings(t.Path(), s));
    EXPECT_EQ(ReadSettings(t.Path()), s);
    // A file in capitals here would mean that the write had made a second one beside moden1.dat.
    EXPECT_FALSE(t.Exists("MODEN1.DAT"));
}

// A MODEN1.DAT that is a link to a file kept elsewhere (a dotfiles folder):
// the settings go into that file and the link stays; a killed write's
// leftover beside it goes.
TEST(Settings, ALinkedFileIsWrittenWhereTheLinkPoints) {
    TempFolder t;
    t.Write("dotfiles/tessera.dat", "");
    t.MakeFolder("program");
    // A relative link is resolved from the folder that holds it, hence the step up out of program.
    ASSERT_EQ(::symlink("../dotfiles/tessera.dat", (t / "program/MODEN1.DAT").c_str()), 0);
    // The leftover lies beside the link's target and carries the target's name, so the cleanup has
    // to work in that folder and not in program.
    t.Write("dotfiles/.tessera.dat.saving-k1LLed", "half");
    SaverSettings s;
    s.TileNumber = 17;
    ASSERT_TRUE(WriteSettings(t / "program", s));
    // Renaming a new file onto the link's own name would have replaced the link with a regular
    // file.
    EXPECT_TRUE(std::filesystem::is_symlink(t / "program/MODEN1.DAT"));
    EXPECT_EQ(t.Read("dotfiles/tessera.dat").size(), 20u);
    EXPECT_EQ(ReadSettings(t / "program"), s);
    EXPECT_FALSE(t.Exists("dotfiles/.tessera.dat.saving-k1LLed"));
}

TEST(Settings, FolderThatCannotBeWritten) {
    TempFolder t;
    t.Write("notafolder", "x");
    // A path below a regular file fails even for root.
    const std::string blocked = t / "notafolder";
    EXPECT_EQ(ReadSettings(blocked), SaverSettings{});
    EXPECT_FALSE(WriteSettings(blocked, SaverSettings{}));
    EXPECT_EQ(ReadSettings(t / "missing/folder"), SaverSettings{});
    // Reading creates a missing file but not a missing folder.
    EXPECT_FALSE(t.Exists("missing"));
    EXPECT_FALSE(WriteSettings(t / "missing/folder", SaverSettings{}));
    EXPECT_EQ(ReadSettings(""), SaverSettings{});
    EXPECT_FALSE(WriteSettings("", SaverSettings{}));
}

// Mode 0555 stops new entries and renames in the folder. The write must fail and leave the old
// file whole, so the earlier values can still be read.
TEST(Settings, ReadOnlyFolderKeepsTheOldFile) {
    TempFolder t;
    SaverSettings old;
    old.TileNumber = 12;
    ASSERT_TRUE(WriteSettings(t.Path(), old));
    ::chmod(t.Path().c_str(), 0555);
    // access() returns 0 when the folder is still writable, as it is for root. The mode is
    // restored before the skip so that the temporary folder can be cleaned up.
    if (::access(t.Path().c_str(), W_OK) == 0) {
        ::chmod(t.Path().c_str(), 0755);
        GTEST_SKIP() << "permissions do not stop this user (root)";
    }
    SaverSettings changed;
    changed.TileNumber = 3;
    EXPECT_FALSE(WriteSettings(t.Path(), changed));
    EXPECT_EQ(ReadSettings(t.Path()), old);
    ::chmod(t.Path().c_str(), 0755);
}

TEST(Settings, ReadOnlyFolderWithoutFileGivesDefaults) {
    TempFolder t;
    ::chmod(t.Path().c_str(), 0555);
    if (::access(t.Path().c_str(), W_OK) == 0) {
        ::chmod(t.Path().c_str(), 0755);
        GTEST_SKIP() << "permissions do not stop this user (root)";
    }
    // The file cannot be created here, and the read still gives the defaults instead of failing.
    EXPECT_EQ(ReadSettings(t.Path()), SaverSettings{});
    EXPECT_FALSE(t.Exists("MODEN1.DAT"));
    ::chmod(t.Path().c_str(), 0755);
}

// Only the multiples of 5 from 5 to 40 have a name. A speed between two steps, such as 7, is not
// rounded and gives an empty name.
TEST(Settings, FloatSpeedNames) {
    const std::pair<int, std::string_view> kNames[] = {
        {5, "Slowest"},  {10, "Slower"}, {15, "Slow"}, {20, "Normal"}, {25, "Fast"}, {30, "Faster"},
        {35, "Fastest"}, {40, "Hyper"},  {0, ""},      {7, ""},        {45, ""},     {-5, ""},
    };
    for (const auto& [speed, name] : kNames) EXPECT_EQ(FloatSpeedName(speed), name) << speed;
}
