// A set saved and loaded again must show the thumbnail of each of its photos:
// the set readers rebuild the thumbnail name from the stored one, which only
// works for the installer's names.
#include "InstallFixture.h"

#include "core/Arrangement.h"
#include "core/HostPath.h"
#include "core/Installation.h"
#include "core/Text.h"

// An installation of 12 demo photos, found the way a program would find it: the folder is read
// from the record in the Windows folder, and the photo and thumbnail lists come from the folder
// check.
class SetFiles : public InstallTest {
protected:
    void SetUp() override {
        // Must come first: it sets root and windows, and points the installer at that Windows
        // folder.
        InstallTest::SetUp();
        ASSERT_EQ(RunDemo(12, root + "/inst"), 0) << errors.str();
        const std::optional<std::string> dir = core::ReadInstallDir(windows);
        ASSERT_TRUE(dir);
        installation.InstallDir = *dir;
        // False is the good result. The call also fills PhotoFiles and ThumbFiles, on which both
        // tests index.
        ASSERT_FALSE(core::CheckPhotoFolders(installation));
        ASSERT_EQ(installation.PhotoFiles.size(), 12u);
        ASSERT_EQ(installation.ThumbFiles.size(), 12u);
    }
    // Photo numbers in an order that is not the list's.
    static constexpr int kOrder[] = {7, 1, 12, 3, 3, 10, 2};

    void ExpectThumbnailOf(int number, const std::string& thumbPath) {
        // Photo numbers start at 1 and the list at 0, so photo 7 is entry 6. Case is ignored,
        // since the rebuilt name may differ from the listed one in case alone.
        EXPECT_TRUE(core::EqualsNoCase(thumbPath, installation.ThumbFiles[number - 1]))
            << thumbPath;
        EXPECT_TRUE(core::FileExists(thumbPath)) << thumbPath;
    }

    core::Installation installation;
};

// Formats an arrangement to bytes and parses it again as both kinds of file. The order has a
// number twice and differs from the list's, so an entry matched by its position instead of its
// name is caught: the first must be photo 7, not 1.
TEST_F(SetFiles, SaverSetShowsTheRightThumbnails) {
    core::SaverArrangement saved;
    for (int k : kOrder)
        saved.push_back(
            {installation.PhotoFiles[k - 1], installation.ThumbFiles[k - 1], std::int16_t(k)});
    const core::PhotoLookup lookup(installation.PhotoFiles);
    for (core::FileKind kind : {core::FileKind::Set, core::FileKind::Live}) {
        const core::SaverArrangement loaded =
            core::ParseSaver(core::FormatSaver(saved), kind, installation.InstallDir, lookup);
        ASSERT_EQ(loaded.size(), saved.size());
        for (std::size_t i = 0; i < saved.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(loaded[i].photoNumber, kOrder[i]);
            ExpectThumbnailOf(kOrder[i], loaded[i].thumbPath);
        }
    }
}

TEST_F(SetFiles, CalendarSetShowsTheRightThumbnails) {
    core::CalendarArrangement saved;
    std::int16_t month = 0;
    // Each entry gets a month of its own, 1 to 7, so that the repeated photo 3 still gives two
    // entries that can be told apart.
    for (int k : kOrder)
        saved.push_back({1997, ++month, installation.ThumbFiles[k - 1],
                         installation.PhotoFiles[k - 1], std::int16_t(k)});
    const core::PhotoLookup lookup(installation.PhotoFiles);
    for (core::FileKind kind : {core::FileKind::Set, core::FileKind::Live}) {
        const core::CalendarArrangement loaded =
            core::ParseCalendar(core::FormatCalendar(saved), kind, installation.InstallDir, lookup);
        ASSERT_EQ(loaded.size(), saved.size());
        for (std::size_t i = 0; i < saved.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(loaded[i].month, saved[i].month);
            EXPECT_EQ(loaded[i].photoNumber, kOrder[i]);
            ExpectThumbnailOf(kOrder[i], loaded[i].thumbPath);
        }
    }
}

TEST(SetFileNames, FiveDigitNamesRebuildTheirThumbnail) {
    // Installations past 9999 photos, without making the photos: the paths as
    // the folder checks would list them.
    const std::string dir = "/inst/";
    for (int count : {10000, install::kMaxPhotos}) {
        std::vector<std::string> photos, thumbs;
        core::SaverArrangement saved;
        // The count goes to the name functions along with the number, so photo 1 is named as in an
        // installation of that size.
        for (int k : {1, 9999, count}) {
            photos.push_back(dir + "PHOTOS\\" + install::PhotoFileName(k, count));
            thumbs.push_back(dir + "TNS\\" + install::ThumbFileName(k, count));
            saved.push_back({photos.back(), thumbs.back(), std::int16_t(photos.size())});
        }
        const core::SaverArrangement loaded = core::ParseSaver(
            core::FormatSaver(saved), core::FileKind::Set, dir, core::PhotoLookup(photos));
        ASSERT_EQ(loaded.size(), saved.size());
        for (std::size_t i = 0; i < saved.size(); ++i) {
            // The lookup knows just these three paths, so the number is the place in that short
            // list: photo 9999 comes back as 2.
            EXPECT_EQ(loaded[i].photoNumber, int(i + 1));
            EXPECT_TRUE(core::EqualsNoCase(loaded[i].thumbPath, thumbs[i])) << loaded[i].thumbPath;
        }
    }
}
