/*
 * Pins down two steps that lead from a stored path to a checked installation. The install record
 * is a 16-bit length followed by the folder in Windows-1252, and the first tests parse it, format
 * it and pass it through a real file in a temporary folder. The later tests build a small
 * installation folder on disk, hand its path to CheckPhotoFolders and compare the message or the
 * file lists it leaves in the Installation. Each test has its own TempFolder, so they share no
 * files and can run in any order.
 */
#include "TempFolder.h"
#include "core/Installation.h"

#include <gtest/gtest.h>

using namespace core;
using coretest::TempFolder;
using coretest::ToBytes;
using coretest::Word;

// The length decides what is read. Bytes beyond it are ignored, while a length the data cannot
// fill makes the whole record unreadable. An empty path with length 0 is still a valid record and
// differs from no record at all.
TEST(InstallRecord, Parse) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::string> dir;
    } kCases[] = {
        {"empty file", "", std::nullopt},
        {"half a length", "\x05", std::nullopt},
        {"empty path", Word(0), ""},
        {"path", Word(5) + "/ins/", "/ins/"},
        {"bytes after the path", Word(5) + "/ins/garbage", "/ins/"},
        {"shorter than its length", Word(6) + "/ins/", std::nullopt},
        {"negative length", Word(-1) + "/ins/", std::nullopt},
        {"huge length", Word(0x7FFF) + "/ins/", std::nullopt},
        {"Windows-1252 bytes", Word(9) + "C:\\Caf\xE9\x80\\", "C:\\Caf\xC3\xA9\xE2\x82\xAC\\"},
    };
    // The Windows-1252 row counts stored bytes: nine of them, where E9 becomes the two bytes C3 A9
    // and 80 becomes the three bytes E2 82 AC, so the result is twelve bytes of UTF-8.
    for (const auto& c : kCases) EXPECT_EQ(ParseInstallRecord(ToBytes(c.bytes)), c.dir) << c.what;
}

TEST(InstallRecord, FormatWritesWindows1252) {
    // The length is counted after conversion. The path has nine bytes as UTF-8, but C3 A9 shrinks
    // to E9, so the record must say 8; a 9 would make it longer than its data and unreadable.
    EXPECT_EQ(coretest::ToString(FormatInstallRecord("/home/\xC3\xA9/")), Word(8) + "/home/\xE9/");
    EXPECT_EQ(ParseInstallRecord(FormatInstallRecord("/a b/")), "/a b/");
}

TEST(InstallRecord, WriteAndRead) {
    TempFolder t;
    // Neither an existing folder without a record nor an empty folder name yields a path.
    EXPECT_FALSE(ReadInstallDir(t.Path()));
    EXPECT_FALSE(ReadInstallDir(""));
    // The Windows folder stand-in is created when it is missing.
    const std::string windows = t / "config/tessera";
    ASSERT_TRUE(WriteInstallRecord(windows, "/photos/inst/"));
    EXPECT_EQ(t.Read("config/tessera/pathn1.dat"), Word(13) + "/photos/inst/");
    EXPECT_EQ(ReadInstallDir(windows), "/photos/inst/");
    // Found in another letter case, as Windows' file system would.
    std::filesystem::rename(t / "config/tessera/pathn1.dat", t / "config/tessera/PATHN1.DAT");
    EXPECT_EQ(ReadInstallDir(windows), "/photos/inst/");
    // A folder that the record cannot hold is not written as another one.
    EXPECT_FALSE(WriteInstallRecord(windows, "/\xE2\x82\xAD/"));
    // The character in the refused path, U+20AD, has no place in Windows-1252. The refusal has to
    // come before the file is touched, since the earlier record must still read back.
    EXPECT_EQ(ReadInstallDir(windows), "/photos/inst/");
}

TEST(InstallRecord, DamagedRecordReadsAsNone) {
    TempFolder t;
    // The record promises 40 bytes and only 7 follow, so the file is found but gives no folder.
    t.Write("pathn1.dat", Word(40) + "/short/");
    EXPECT_FALSE(ReadInstallDir(t.Path()));
    t.MakeFolder("win/pathn1.dat"); // a folder of that name is no record
    EXPECT_FALSE(ReadInstallDir(t / "win"));
}

namespace {

const std::string kPhotoMessageEnd = ". Install Some Photos And Try Again.";

// Builds an installation folder "inst" from a list of entries (a trailing "/"
// makes a folder) and checks it.
std::optional<std::string> Check(const TempFolder& t, std::initializer_list<const char*> entries,
                                 const std::string& installDir, Installation* out = nullptr,
                                 ThumbnailList thumbnails = ThumbnailList::Read) {
    // The folder exists even when the list is empty, so "nothing there" tests an installation
    // without contents and not a missing one. The entries must not be empty strings, because the
    // loop looks at their last character.
    t.MakeFolder("inst");
    for (const char* entry : entries) {
        const std::string e = entry;
        if (e.back() == '/')
            t.MakeFolder("inst/" + e);
        else
            t.Write("inst/" + e, "BM");
    }
    Installation installation;
    installation.InstallDir = installDir;
    auto message = CheckPhotoFolders(installation, thumbnails);
    // Copied out whether or not the check failed, so a caller can look at the lists next to the
    // message.
    if (out) *out = installation;
    return message;
}

} // namespace

// The rows fix which complaint wins when several apply: PHOTOS missing, then TNS missing, then no
// BMP photo, then no thumbnail. With both folders empty, for example, the message is the one about
// photos.
TEST(PhotoFolders, BrokenInstallationsInOrder) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> entries;
        const char* installDir; // relative to the temporary folder
        const char* message;    // "P" / "T": the not-found message of PHOTOS / TNS
    } kCases[] = {
        {"nothing there", {}, "inst/", "P"},
        {"no install folder", {}, "elsewhere/", "P"},
        {"no photo folder", {"TNS/t1.bmp"}, "inst/", "P"},
        {"photo folder is a file", {"PHOTOS", "TNS/t1.bmp"}, "inst/", "P"},
        {"no thumbnail folder", {"PHOTOS/p1.bmp"}, "inst/", "T"},
        {"both empty",
         {"PHOTOS/", "TNS/"},
         "inst/",
         "Please Use The CDROM to Install Some Photos."},
        {"only JPEG photos",
         {"PHOTOS/p1.jpg", "TNS/t1.bmp"},
         "inst/",
         "Please Use The CDROM to Install Some Photos."},
        {"no thumbnails",
         {"PHOTOS/p1.bmp", "TNS/t1.jpg"},
         "inst/",
         "Unable To Find Any Photos. Install Some Photos And Try Again."},
        {"folders in lower case", {"photos/p1.bmp", "tns/t1.bmp"}, "inst/", nullptr},
        {"fewer thumbnails than photos",
         {"PHOTOS/p1.bmp", "PHOTOS/p2.bmp", "TNS/t1.bmp"},
         "inst/",
         nullptr},
        {"record without its separator", {"PHOTOS/p1.bmp", "TNS/t1.bmp"}, "inst", "P"},
        {"Windows separators", {"PHOTOS/p1.bmp", "TNS/t1.bmp"}, "inst\\", nullptr},
        {"only a folder named as a thumbnail",
         {"PHOTOS/p1.bmp", "TNS/t1.bmp/"},
         "inst/",
         "Unable To Find Any Photos. Install Some Photos And Try Again."},
        {"a thumbnail among other files",
         {"PHOTOS/p1.bmp", "TNS/a.jpg", "TNS/b.txt", "TNS/T9.BMP", "TNS/z.png"},
         "inst/",
         nullptr},
    };
    // The saver only checks that there is a thumbnail: the same verdict.
    for (const auto& c : kCases)
        for (const ThumbnailList thumbnails : {ThumbnailList::Read, ThumbnailList::CheckOnly}) {
            SCOPED_TRACE(std::string(c.what) +
                         (thumbnails == ThumbnailList::Read ? "" : " (thumbnails checked only)"));
            TempFolder t;
            // The path is joined as text without adding a separator. For "inst" the expected
            // message therefore names a folder ending in "instPHOTOS".
            const std::string dir = t.Path() + "/" + c.installDir;
            Installation installation;
            const auto message = Check(t, c.entries, dir, &installation, thumbnails);
            if (thumbnails == ThumbnailList::CheckOnly)
                EXPECT_TRUE(installation.ThumbFiles.empty());
            // The null message has to be handled first, because the comparisons below would
            // otherwise build or compare a string from a null pointer.
            if (!c.message) {
                EXPECT_EQ(message, std::nullopt);
            } else if (c.message == std::string("P")) {
                EXPECT_EQ(message, "Unable To Locate " + dir + "PHOTOS" + kPhotoMessageEnd);
            } else if (c.message == std::string("T")) {
                EXPECT_EQ(message, "Unable To Locate " + dir + "TNS" + kPhotoMessageEnd);
            } else {
                EXPECT_EQ(message, c.message);
            }
        }
}

TEST(PhotoFolders, RecordWithoutSeparatorNamesTheJoinedPath) {
    TempFolder t;
    // The joined path really exists here, so a bare existence test on it would pass. The check
    // must still fail.
    t.MakeFolder("instPHOTOS"); // beside the folder, not in it
    const auto message = Check(t, {"PHOTOS/p1.bmp", "TNS/t1.bmp"}, t / "inst");
    EXPECT_EQ(message, "Unable To Locate " + t.Path() + "/instPHOTOS" + kPhotoMessageEnd);
}

TEST(PhotoFolders, ListsInNameOrder) {
    TempFolder t;
    Installation inst;
    const std::string dir = t / "inst/";
    ASSERT_EQ(Check(t,
                    {"photos/b.bmp", "photos/A.BMP", "photos/c.jpg", "photos/sub.bmp/",
                     "TNS/tb.bmp", "TNS/ta.bmp"},
                    dir, &inst),
              std::nullopt);
    EXPECT_EQ(inst.InstallDir, dir);
    EXPECT_EQ(inst.ButtonBackgroundPath, dir + "DATA\\btnbg.bmp");
    // The folder on disk is "photos", yet the listed paths spell it PHOTOS and keep each file's
    // own letter case. The JPEG and the folder named sub.bmp are left out.
    EXPECT_EQ(inst.PhotoFiles,
              (std::vector<std::string>{dir + "PHOTOS\\A.BMP", dir + "PHOTOS\\b.bmp"}));
    EXPECT_EQ(inst.ThumbFiles,
              (std::vector<std::string>{dir + "TNS\\ta.bmp", dir + "TNS\\tb.bmp"}));
}
