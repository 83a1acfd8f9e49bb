/*
 * Runs the start-up load on real folders under a temporary root and checks both the AppState it
 * fills and the files it leaves. A test builds a Machine, normally writes the install record with
 * Record, then calls LoadStartup, which returns a message on a fatal stop and nullopt on success.
 * The tests pin the order record, settings, folder checks, saver arrangement, calendar
 * arrangement, using files that do or do not exist yet to show how far a load got. The last test
 * loads once and then reloads into the same AppState.
 */
#include "TempFolder.h"
#include "core/InstallationChange.h"
#include "core/Startup.h"

#include <gtest/gtest.h>

using namespace core;
using coretest::TempFolder;

namespace {

// A Windows folder, a program folder and an installation with two photos.
struct Machine {
    // Declared first because the initialisers of inst and folders below use it, and members are
    // initialised in declaration order.
    TempFolder t;
    // The closing slash matters: the tests append "PHOTOS\\" or "TNS\\" straight to this string.
    std::string inst = t / "inst/";
    StartupFolders folders{t / "windows", t / "program"};

    Machine() {
        t.MakeFolder("windows");
        t.MakeFolder("program");
        for (const char* name :
             {"inst/PHOTOS/p1.bmp", "inst/PHOTOS/s2.bmp", "inst/TNS/t1.bmp", "inst/TNS/st2.bmp"})
            t.Write(name, "BM");
        // DATA starts empty, so a SAV.DAT or CAL.DAT found there later was made by the test or by
        // the load.
        t.MakeFolder("inst/DATA");
    }
    // ASSERT_TRUE needs a void function and on failure leaves only Record, not the test that
    // called it.
    void Record() const { ASSERT_TRUE(WriteInstallRecord(folders.windowsDir, inst)); }
};

} // namespace

TEST(Startup, NoRecordStopsFirst) {
    Machine m;
    AppState data;
    const auto fatalMessage = LoadStartup(m.folders, data);
    EXPECT_EQ(fatalMessage, std::string(kNoInstallRecordMessage));
    EXPECT_FALSE(m.t.Exists("program/MODEN1.DAT")); // the settings come after the record
}

TEST(Startup, FolderProblemStopsAfterTheSettings) {
    Machine m;
    m.Record();
    // The record is valid and PHOTOS is still there, so the thumbnail folder is the one thing the
    // checks can miss.
    std::filesystem::remove_all(m.t / "inst/TNS");
    SaverSettings settings;
    settings.DisplayMode = Calendar;
    ASSERT_TRUE(WriteSettings(m.folders.programDir, settings));
    AppState data;
    const auto fatalMessage = LoadStartup(m.folders, data);
    EXPECT_EQ(fatalMessage,
              "Unable To Locate " + m.inst + "TNS. Install Some Photos And Try Again.");
    // A fatal stop does not undo earlier steps: the settings are already in data.
    EXPECT_EQ(data.settings, settings);
    EXPECT_FALSE(m.t.Exists("inst/DATA/SAV.DAT")); // the arrangements come after the checks
}

TEST(Startup, ReadsEverything) {
    Machine m;
    m.Record();
    const std::string photos = m.inst + "PHOTOS\\", thumbs = m.inst + "TNS\\";
    // Both entries go in with photo number 0. Loading numbers them by one-based place in
    // PhotoFiles: s2.bmp is second and gets 2, while gone.bmp is not in the folder, keeps 0 and
    // still stays in the arrangement.
    ASSERT_TRUE(
        WriteSaver(SaverFilePath(m.inst), {{photos + "s2.bmp", thumbs + "st2.bmp", 0},
                                           {photos + "gone.bmp", thumbs + "tgone.bmp", 0}}));
    // P1.BMP finds p1.bmp whatever the case, which gives number 1, yet the entry keeps its own
    // spelling.
    ASSERT_TRUE(WriteCalendar(CalendarFilePath(m.inst),
                              {{1997, 5, thumbs + "t1.bmp", photos + "P1.BMP", 0}}));
    AppState data;
    const auto fatalMessage = LoadStartup(m.folders, data);
    ASSERT_EQ(fatalMessage, std::nullopt);
    EXPECT_EQ(data.installation.InstallDir, m.inst);
    EXPECT_EQ(data.installation.PhotoFiles,
              (std::vector<std::string>{photos + "p1.bmp", photos + "s2.bmp"}));
    // Without a settings file the defaults apply, and the load writes the file itself.
    EXPECT_EQ(data.settings, SaverSettings{});
    EXPECT_TRUE(m.t.Exists("program/MODEN1.DAT"));
    EXPECT_EQ(data.saver, (SaverArrangement{{photos + "s2.bmp", thumbs + "st2.bmp", 2},
                                            {photos + "gone.bmp", thumbs + "tgone.bmp", 0}}));
    EXPECT_EQ(data.calendar,
              (CalendarArrangement{{1997, 5, thumbs + "t1.bmp", photos + "P1.BMP", 1}}));
}

TEST(Startup, WhatTheSaversPhotosNeedIsSeenBeforeTheCalendarIsRead) {
    Machine m;
    m.Record();
    const std::string photos = m.inst + "PHOTOS\\", thumbs = m.inst + "TNS\\";
    ASSERT_TRUE(WriteSaver(SaverFilePath(m.inst), {{photos + "s2.bmp", thumbs + "st2.bmp", 0}}));
    SaverSettings settings;
    settings.DisplayMode = Floating;
    ASSERT_TRUE(WriteSettings(m.folders.programDir, settings));
    AppState data;
    // Counts the calls, because expectations inside a callback that never ran would pass
    // unnoticed.
    int seen = 0;
    const auto saverRead = [&](const AppState& state) {
        ++seen;
        EXPECT_EQ(&state, &data);
        EXPECT_EQ(state.settings.DisplayMode, Floating);
        EXPECT_EQ(state.installation.PhotoFiles.size(), 2u);
        EXPECT_EQ(state.saver, (SaverArrangement{{photos + "s2.bmp", thumbs + "st2.bmp", 2}}));
        EXPECT_FALSE(m.t.Exists("inst/DATA/CAL.DAT")); // made by its reading, which comes later
    };
    ASSERT_EQ(LoadStartup(m.folders, data, ThumbnailList::CheckOnly, saverRead), std::nullopt);
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(m.t.Exists("inst/DATA/CAL.DAT"));

    // A fatal problem comes before it: nothing is seen.
    std::filesystem::remove_all(m.t / "inst/TNS");
    seen = 0;
    EXPECT_NE(LoadStartup(m.folders, data, ThumbnailList::CheckOnly, saverRead), std::nullopt);
    EXPECT_EQ(seen, 0);
}

TEST(Startup, FirstStartCreatesTheLiveFiles) {
    Machine m;
    m.Record();
    AppState data;
    const auto fatalMessage = LoadStartup(m.folders, data);
    ASSERT_EQ(fatalMessage, std::nullopt);
    EXPECT_TRUE(data.saver.empty());
    EXPECT_TRUE(data.calendar.empty());
    // An empty arrangement is a file of zero bytes, not a missing one.
    EXPECT_EQ(m.t.Read("inst/DATA/SAV.DAT"), "");
    EXPECT_EQ(m.t.Read("inst/DATA/CAL.DAT"), "");
}

TEST(Startup, ReloadTakesTheInstallationThatTheRecordNamesNowOrKeepsTheOld) {
    Machine m;
    m.Record();
    AppState data;
    ASSERT_EQ(LoadStartup(m.folders, data), std::nullopt);
    const Installation before = data.installation;

    // An installation the installer has made since, with a saver arrangement and a set.
    const std::string other = m.t / "other/";
    for (const char* name : {"other/PHOTOS/p0001.bmp", "other/PHOTOS/p0002.bmp",
                             "other/TNS/t0001.bmp", "other/TNS/t0002.bmp"})
        m.t.Write(name, "BM");
    m.t.MakeFolder("other/DATA");
    ASSERT_TRUE(WriteSaver(SaverFilePath(other),
                           {{other + "PHOTOS\\p0002.bmp", other + "TNS\\t0002.bmp", 0}}));
    ASSERT_TRUE(WriteSetList(other, {{"Summer", 1}}));
    // From here the record and data disagree until the reload brings them together.
    ASSERT_TRUE(WriteInstallRecord(m.folders.windowsDir, other));
    const Reload reload = ReloadInstallation(m.folders.windowsDir, data);
    ASSERT_EQ(reload.fatal, std::nullopt);
    EXPECT_TRUE(reload.another);
    EXPECT_EQ(data.installation.InstallDir, other);
    EXPECT_EQ(data.installation.PhotoFiles,
              (std::vector<std::string>{other + "PHOTOS\\p0001.bmp", other + "PHOTOS\\p0002.bmp"}));
    EXPECT_EQ(data.installation.ThumbFiles.size(), 2u);
    ASSERT_EQ(data.saver.size(), 1u);
    EXPECT_EQ(data.saver[0].photoNumber, 2);
    EXPECT_EQ(data.sets, (SetList{{"Summer", 1}}));

    // A record that names no usable installation leaves the one in memory.
    const AppState reloaded = data;
    // The record still names the second installation, so the reload gets as far as the folder
    // check and fails there.
    std::filesystem::remove_all(m.t / "other/TNS");
    EXPECT_EQ(ReloadInstallation(m.folders.windowsDir, data).fatal,
              "Unable To Locate " + other + "TNS. Install Some Photos And Try Again.");
    EXPECT_EQ(data.installation.PhotoFiles, reloaded.installation.PhotoFiles);
    EXPECT_EQ(data.saver, reloaded.saver);
    // What stays is the second installation; a failed reload does not fall back to the first.
    EXPECT_NE(data.installation.InstallDir, before.InstallDir);
}
