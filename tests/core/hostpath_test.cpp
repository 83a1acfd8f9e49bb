#include "TempFolder.h"
#include "core/HostPath.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace core;
using coretest::TempFolder;

TEST(HostPath, SeparatorsAndLetterCase) {
    TempFolder t;
    t.Write("DATA/CAL.DAT", "x");
    t.MakeFolder("Inst/TNS");
    struct Case {
        std::string stored, host;
    } kCases[] = {
        {t.Path() + "\\DATA\\CAL.DAT", t / "DATA/CAL.DAT"},
        {t.Path() + "/DATA/CAL.DAT", t / "DATA/CAL.DAT"},
        {t.Path() + "/data\\cal.dat", t / "DATA/CAL.DAT"},
        {t.Path() + "//Data\\\\Cal.Dat", t / "DATA/CAL.DAT"},
        {t.Path() + "/inst/tns", t / "Inst/TNS"},
        {t.Path() + "/inst/tns\\", t / "Inst/TNS/"},
        // What does not exist is kept as written, below the part that does.
        {t.Path() + "\\data\\New.DAT", t / "DATA/New.DAT"},
        {t.Path() + "\\none\\data\\x", t / "none/data/x"},
    };
    for (const auto& c : kCases) EXPECT_EQ(HostPath(c.stored), c.host) << c.stored;
}

TEST(HostPath, ExactNameWinsOverOtherCase) {
    TempFolder t;
    t.MakeFolder("TNS");
    t.MakeFolder("Tns");
    EXPECT_EQ(HostPath(t.Path() + "\\Tns"), t / "Tns");
    EXPECT_EQ(HostPath(t.Path() + "\\TNS"), t / "TNS");
    // Neither spelled exactly: the one first in the listing order, every time.
    EXPECT_EQ(HostPath(t.Path() + "\\tns"), t / "TNS");
}

TEST(HostPath, LatinLettersMatchWithoutCase) {
    TempFolder t;
    t.MakeFolder("Caf\xC3\xA9");
    t.MakeFolder("\xC3\x89T\xC3\x89"); // ÉTÉ
    t.MakeFolder("\xC3\xA9t\xC3\xA9"); // été
    EXPECT_EQ(HostPath(t.Path() + "\\CAF\xC3\x89"), t / "Caf\xC3\xA9");
    // Two spellings, neither exact: the first in the listing order.
    EXPECT_EQ(HostPath(t.Path() + "\\\xC3\x89t\xC3\xA9"), t / "\xC3\x89T\xC3\x89");
}

TEST(HostPath, NulNamesNothing) {
    TempFolder t;
    t.Write("a", "x");
    const std::string withNul = t.Path() + "/a" + std::string(1, '\0') + "/b";
    EXPECT_EQ(HostPath(withNul), "");
    EXPECT_FALSE(FileExists(withNul));
    EXPECT_FALSE(ReadStoredFile(withNul));
    EXPECT_FALSE(ReadOrCreateStoredFile(withNul));
    EXPECT_FALSE(WriteStoredFile(withNul, {1}));
    EXPECT_FALSE(ListFolder(t.Path() + std::string(1, '\0'), EntryKind::Files));
    EXPECT_EQ(t.Read("a"), "x");
    EXPECT_EQ(HostPath(""), "");
}

TEST(HostPath, FileExists) {
    TempFolder t;
    t.Write("PHOTOS/p1.bmp", "x");
    ASSERT_EQ(::mkfifo((t / "pipe.bmp").c_str(), 0666), 0);
    EXPECT_TRUE(FileExists(t.Path() + "\\PHOTOS\\p1.bmp"));
    EXPECT_TRUE(FileExists(t.Path() + "\\photos\\P1.BMP"));
    EXPECT_FALSE(FileExists(t.Path() + "\\PHOTOS\\p2.bmp"));
    EXPECT_FALSE(FileExists(t.Path() + "\\PHOTOS"));   // a folder is not a file
    EXPECT_FALSE(FileExists(t.Path() + "\\pipe.bmp")); // and a pipe does not block
}

TEST(HostPath, ListsBitmapsInListingOrder) {
    TempFolder t;
    for (const char* name : {"b.bmp", "A.BMP", "c.Bmp", "X.bmp", "x.bmp", "d.jpg", "bmp",
                             "\xC3\xA9t\xC3\xA9.bmp", "sub.bmp/inner.bmp"})
        t.Write(name, "x");
    // Names the files could not hold: a backslash, a character outside the
    // code page, bytes that are not UTF-8.
    for (const char* name : {"back\\slash.bmp", "\xE2\x82\xAD.bmp", "\xFF.bmp"}) t.Write(name, "x");
    std::filesystem::create_symlink("b.bmp", t / "link.bmp");
    std::filesystem::create_symlink("missing.bmp", t / "broken.bmp");
    ASSERT_EQ(::mkfifo((t / "pipe.bmp").c_str(), 0666), 0);

    const auto files = ListFolder(t.Path(), EntryKind::Files, ".bmp");
    ASSERT_TRUE(files);
    const std::vector<std::string> expected = {
        "A.BMP", "b.bmp", "c.Bmp", "link.bmp", "X.bmp", "x.bmp", "\xC3\xA9t\xC3\xA9.bmp"};
    EXPECT_EQ(*files, expected);

    const auto folders = ListFolder(t.Path(), EntryKind::Folders);
    ASSERT_TRUE(folders);
    EXPECT_EQ(*folders, std::vector<std::string>{"sub.bmp"});
}

// By upper case (as bytes), and names with the same upper case by their
// bytes: names that share long beginnings, that begin others, and Latin-1
// letters, also where they fall across the first eight bytes.
TEST(HostPath, ListingOrderOfNamesAlike) {
    const std::vector<std::string> expected = {
        "abcdefg.bmp",
        "abcdefgz.bmp",
        "ABCDEFG\xC3\x89.bmp",
        "abcdefg\xC3\xA9.bmp",
        "IMG_2023.bmp",
        "IMG_2023010.bmp",
        "IMG_20230101_120000.BMP",
        "IMG_20230101_120000.bmp",
        "img_20230101_120000.bmp",
        "IMG_20230101_120001.bmp",
        "z.bmp",
        "_x.bmp",
        "\xC3\xA0.bmp",
        "\xC3\xA9t\xC3\xA9.bmp",
    };
    TempFolder t;
    for (auto name = expected.rbegin(); name != expected.rend(); ++name) t.Write(*name, "x");
    EXPECT_EQ(ListFolder(t.Path(), EntryKind::Files, ".bmp"), expected);
}

TEST(HostPath, LinkToAFolderListsAsAFolder) {
    TempFolder t;
    t.MakeFolder("PHOTOS");
    std::filesystem::create_directory_symlink("PHOTOS", t / "Photos2");
    std::filesystem::create_symlink("gone", t / "broken");
    EXPECT_EQ(ListFolder(t.Path(), EntryKind::Folders),
              (std::vector<std::string>{"PHOTOS", "Photos2"}));
    EXPECT_EQ(ListFolder(t.Path(), EntryKind::Files), std::vector<std::string>{});
}

TEST(HostPath, FolderThatCannotBeListed) {
    TempFolder t;
    t.Write("file", "x");
    EXPECT_FALSE(ListFolder("", EntryKind::Folders));
    EXPECT_FALSE(ListFolder(t / "missing", EntryKind::Files));
    EXPECT_FALSE(ListFolder(t / "file", EntryKind::Files));
    const auto empty = ListFolder(t.Path() + "\\", EntryKind::Folders);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(HostPath, StoredFileAccess) {
    TempFolder t;
    t.Write("DATA/SAV.DAT", "old");
    // A write through another spelling replaces the existing file.
    ASSERT_TRUE(WriteStoredFile(t.Path() + "\\data\\sav.dat", coretest::ToBytes("new")));
    EXPECT_EQ(t.Read("DATA/SAV.DAT"), "new");
    EXPECT_FALSE(t.Exists("data"));

    EXPECT_FALSE(ReadStoredFile(t.Path() + "\\DATA\\CAL.DAT"));
    EXPECT_FALSE(t.Exists("DATA/CAL.DAT"));
    const auto created = ReadOrCreateStoredFile(t.Path() + "\\DATA\\CAL.DAT");
    ASSERT_TRUE(created);
    EXPECT_TRUE(created->empty());
    EXPECT_TRUE(t.Exists("DATA/CAL.DAT"));

    ASSERT_EQ(::mkfifo((t / "DATA/pipe").c_str(), 0666), 0);
    EXPECT_FALSE(ReadOrCreateStoredFile(t.Path() + "\\DATA\\pipe"));
    EXPECT_FALSE(ReadOrCreateStoredFile(t.Path() + "\\DATA"));
    EXPECT_FALSE(WriteStoredFile(t.Path() + "\\DATA", {1})); // a folder is not replaced
}
