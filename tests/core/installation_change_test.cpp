// An installation updated under the editor: the change is seen, writes made
// from what was read before are refused, and the arrangements in memory are
// carried over photo by photo.
#include "TempFolder.h"
#include "core/HostPath.h"
#include "core/InstallationChange.h"
#include "core/Matrix.h"
#include "core/SetNaming.h"
#include "core/Startup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

using namespace core;
using coretest::TempFolder;

namespace {

// Photo number and the picture it was made from.
using Photos = std::vector<std::pair<int, std::string>>;

std::string StoredName(char prefix, int number, int width) {
    char name[16];
    std::snprintf(name, sizeof name, "%c%0*d.bmp", prefix, width, number);
    return name;
}

std::string LastName(const std::string& path) {
    return path.substr(path.find_last_of("\\/") + 1);
}

// A Windows folder and an installation "inst" as the installer makes it from
// picture folders; an update builds another beside it and puts it in its place.
struct Machine {
    TempFolder t;
    std::string windows = t / "windows";
    std::string inst = t / "inst/";

    void Make(const std::string& name, const Photos& photos, int width = 4) const {
        Sources sources{{"/pictures"}, {}};
        for (const auto& [number, origin] : photos) {
            t.Write(name + "/PHOTOS/" + StoredName('p', number, width), "BM");
            t.Write(name + "/TNS/" + StoredName('t', number, width), "BM");
            sources.photos.push_back({number, {origin, 1, 2, 3}});
        }
        t.MakeFolder(name + "/DATA");
        t.Write(name + "/SOURCES.TXT", FormatSources(sources));
    }
    void Update(const Photos& photos, int width = 4) const {
        Make("next", photos, width);
        std::filesystem::rename(t / "inst", t / "old");
        std::filesystem::rename(t / "next", t / "inst");
        std::filesystem::remove_all(t / "old");
    }
    // The installation read as the panel reads it, and where its photos came
    // from as the editor reads it when it opens.
    void Load(AppState& state, bool origins = true) const {
        t.MakeFolder("windows");
        t.MakeFolder("program");
        ASSERT_TRUE(WriteInstallRecord(windows, inst));
        ASSERT_EQ(LoadStartup({windows, t / "program"}, state), std::nullopt);
        if (origins) ReadPhotoOrigins(state);
    }
};

const Photos kFive = {{1, "/pictures/a.jpg"},
                      {2, "/pictures/b.jpg"},
                      {3, "/pictures/c.jpg"},
                      {4, "/pictures/d.jpg"},
                      {5, "/pictures/e.jpg"}};

SaverEntry SaverOf(const std::string& inst, int number, int width = 4) {
    return {inst + "PHOTOS\\" + StoredName('p', number, width),
            inst + "TNS\\" + StoredName('t', number, width), std::int16_t(number)};
}

std::vector<std::string> SaverNames(const AppState& state) {
    std::vector<std::string> names;
    for (const SaverEntry& entry : state.saver)
        names.push_back(LastName(entry.photoPath) + "/" + LastName(entry.thumbPath) + "#" +
                        std::to_string(entry.photoNumber));
    return names;
}
std::vector<std::string> CalendarNames(const AppState& state) {
    std::vector<std::string> names;
    for (const CalendarEntry& entry : state.calendar)
        names.push_back(std::to_string(entry.month) + ":" + LastName(entry.photoPath) + "#" +
                        std::to_string(entry.photoNumber));
    return names;
}

} // namespace

TEST(InstallationChange, TheArrangementsInMemoryAreCarriedOverPhotoByPhoto) {
    // Photos 1 to 5 (a to e). The arrangements in memory, not saved: the
    // saver shows 1 to 5 and an entry that names no photo; the calendar gives
    // January photo 1, February photo 5, March photo 3.
    struct Case {
        const char* name;
        Photos after;
        int width;
        std::vector<std::string> saver, calendar;
        int dropped;
    } cases[] = {
        {"nothing changed",
         kFive,
         4,
         {"p0001.bmp/t0001.bmp#1", "p0002.bmp/t0002.bmp#2", "p0003.bmp/t0003.bmp#3",
          "p0004.bmp/t0004.bmp#4", "p0005.bmp/t0005.bmp#5", "p0099.bmp/t0099.bmp#0"},
         {"1:p0001.bmp#1", "2:p0005.bmp#5", "3:p0003.bmp#3"},
         0},
        {"c removed: the photos after it move up the list",
         {kFive[0], kFive[1], kFive[3], kFive[4]},
         4,
         {"p0001.bmp/t0001.bmp#1", "p0002.bmp/t0002.bmp#2", "p0004.bmp/t0004.bmp#3",
          "p0005.bmp/t0005.bmp#4", "p0099.bmp/t0099.bmp#0"},
         {"1:p0001.bmp#1", "2:p0005.bmp#4"},
         2},
        {"e removed and its number given to a new picture",
         {kFive[0], kFive[1], kFive[2], kFive[3], {5, "/pictures/f.jpg"}},
         4,
         {"p0001.bmp/t0001.bmp#1", "p0002.bmp/t0002.bmp#2", "p0003.bmp/t0003.bmp#3",
          "p0004.bmp/t0004.bmp#4", "p0099.bmp/t0099.bmp#0"},
         {"1:p0001.bmp#1", "3:p0003.bmp#3"},
         2},
        {"a new picture and longer file names",
         {kFive[0], kFive[1], kFive[2], kFive[3], kFive[4], {10000, "/pictures/f.jpg"}},
         5,
         {"p00001.bmp/t00001.bmp#1", "p00002.bmp/t00002.bmp#2", "p00003.bmp/t00003.bmp#3",
          "p00004.bmp/t00004.bmp#4", "p00005.bmp/t00005.bmp#5", "p0099.bmp/t0099.bmp#0"},
         {"1:p00001.bmp#1", "2:p00005.bmp#5", "3:p00003.bmp#3"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m;
        m.Make("inst", kFive);
        AppState state;
        m.Load(state);
        state.saver = {SaverOf(m.inst, 1), SaverOf(m.inst, 2), SaverOf(m.inst, 3),
                       SaverOf(m.inst, 4), SaverOf(m.inst, 5), SaverOf(m.inst, 99)};
        state.saver.back().photoNumber = 0;
        const auto month = [&](int month, int photo) {
            const SaverEntry s = SaverOf(m.inst, photo);
            return CalendarEntry{2026, std::int16_t(month), s.thumbPath, s.photoPath,
                                 std::int16_t(photo)};
        };
        state.calendar = {month(1, 1), month(2, 5), month(3, 3)};
        EXPECT_FALSE(InstallationChanged(state.installation));

        m.Update(c.after, c.width);
        EXPECT_TRUE(InstallationChanged(state.installation));
        const Reload reload = ReloadInstallation(m.windows, state);
        EXPECT_EQ(reload.fatal, std::nullopt);
        EXPECT_FALSE(reload.another);
        EXPECT_EQ(reload.dropped, c.dropped);
        EXPECT_EQ(SaverNames(state), c.saver);
        EXPECT_EQ(CalendarNames(state), c.calendar);
        EXPECT_EQ(state.installation.PhotoFiles.size(), c.after.size());
        EXPECT_FALSE(InstallationChanged(state.installation));
        // Where the new photos came from is known for the next update.
        ASSERT_TRUE(state.origins);
        EXPECT_EQ(state.origins->size(), c.after.size());
    }
}

TEST(InstallationChange, WithoutTheEditorOrForAnotherInstallationTheFilesAreRead) {
    // Where the photos came from is read when the editor opens: before, the
    // arrangements in memory are those of the files, which the update brought
    // in step. Another installation has arrangements of its own.
    Machine m;
    m.Make("inst", kFive);
    AppState state;
    m.Load(state, false);
    state.saver = {SaverOf(m.inst, 3)};
    m.Update({kFive[0], kFive[1]});
    ASSERT_TRUE(WriteSaver(SaverFilePath(m.inst), {SaverOf(m.inst, 2)}));
    Reload reload = ReloadInstallation(m.windows, state);
    EXPECT_EQ(reload.dropped, 0);
    EXPECT_EQ(SaverNames(state), (std::vector<std::string>{"p0002.bmp/t0002.bmp#2"}));
    EXPECT_FALSE(state.origins);

    ReadPhotoOrigins(state);
    const std::string other = m.t / "other/";
    m.Make("other", {kFive[3]});
    ASSERT_TRUE(WriteSaver(SaverFilePath(other), {SaverOf(other, 4)}));
    ASSERT_TRUE(WriteInstallRecord(m.windows, other));
    reload = ReloadInstallation(m.windows, state);
    EXPECT_TRUE(reload.another);
    EXPECT_EQ(state.installation.InstallDir, other);
    EXPECT_EQ(SaverNames(state), (std::vector<std::string>{"p0004.bmp/t0004.bmp#1"}));
    EXPECT_EQ(state.origins, (PhotoOrigins{{4, "/pictures/d.jpg"}}));
}

TEST(InstallationChange, AWriteIsRefusedOnceTheInstallationWasReplaced) {
    Machine m;
    m.Make("inst", kFive);
    AppState state;
    m.Load(state);
    {
        const InstallationWrite write(state.installation);
        EXPECT_TRUE(write.Current());
        // The writers under it take the lock again at once.
        EXPECT_TRUE(WriteSaver(SaverFilePath(m.inst), {SaverOf(m.inst, 1)}));
    }
    m.Update(kFive);
    EXPECT_FALSE(InstallationWrite(state.installation).Current());
    // A named set made from what was read before is not stored either.
    SetList sets;
    const SetStored stored =
        CreateSet({m.inst, state.calendar, state.saver, &state.installation}, sets, "Summer");
    EXPECT_EQ(stored.outcome, StoreOutcome::Changed);
    EXPECT_TRUE(sets.empty());
    EXPECT_FALSE(m.t.Exists("inst/DATA/CSEL.DAT"));
    EXPECT_FALSE(m.t.Exists("inst/DATA/SAV.DAT"));
    ASSERT_EQ(ReloadInstallation(m.windows, state).fatal, std::nullopt);
    EXPECT_TRUE(InstallationWrite(state.installation).Current());
    // An installation read by hand, not from its folders, is never taken as changed.
    const Installation byHand{m.inst, "", {}, {}, {}};
    EXPECT_FALSE(InstallationChanged(byHand));
    EXPECT_TRUE(InstallationWrite(byHand).Current());
}

TEST(InstallationChange, TheEditorsSaveAfterAnUpdateWritesNothingAndTakesTheUpdateUp) {
    Machine m;
    m.Make("inst", kFive);
    // The editor finds the record where the program does.
    struct WindowsFolder {
        explicit WindowsFolder(const std::string& path) {
            setenv("TESSERA_WINDIR", path.c_str(), 1);
        }
        ~WindowsFolder() { unsetenv("TESSERA_WINDIR"); }
    } windowsFolder(m.windows);
    AppState state;
    m.Load(state);
    FixedClock clock{{2026, 6, 17}};
    SeededRandom random{3};
    Matrix matrix(state, clock, random);
    matrix.OpenEditor();
    state.saver = {SaverOf(m.inst, 2), SaverOf(m.inst, 4)};
    matrix.FillSaverPage(1);
    // The update removes d; its own SAV.DAT no longer names it.
    m.Update({kFive[0], kFive[1], kFive[2], kFive[4]});
    ASSERT_TRUE(WriteSaver(SaverFilePath(m.inst), {SaverOf(m.inst, 2)}));
    const Bytes updated = *ReadStoredFile(SaverFilePath(m.inst));

    std::vector<std::string> told;
    const auto save = [&] {
        return matrix.SaveArrangement(
            EditorMode::Saver, [](std::string_view) { return true; },
            [&](std::string_view text) { told.emplace_back(text); },
            [&](std::string_view text) { told.emplace_back(text); });
    };
    EXPECT_FALSE(save());
    EXPECT_EQ(*ReadStoredFile(SaverFilePath(m.inst)), updated);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "The photos were updated while the editor was open. Nothing was saved. 1 "
                       "place of a photo that is gone was taken out of the arrangements. Save "
                       "again to keep the arrangement as it is now.");
    EXPECT_EQ(matrix.Generation(), 1);
    EXPECT_EQ(matrix.Cells()[0].photoNumber, 2);
    EXPECT_EQ(matrix.Cells()[1].photoNumber, 0);
    EXPECT_EQ(matrix.PhotoCount(), 4);
    EXPECT_EQ(matrix.Strip()[3].photoNumber, 4);
    EXPECT_EQ(LastName(matrix.Strip()[3].picture), "t0005.bmp");

    // Saved again: the arrangement as it is now.
    EXPECT_TRUE(save());
    EXPECT_EQ(*ReadStoredFile(SaverFilePath(m.inst)), FormatSaver({SaverOf(m.inst, 2)}));
}
