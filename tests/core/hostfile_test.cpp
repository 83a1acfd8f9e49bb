#include "TempFolder.h"
#include "core/HostFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using coretest::TempFolder;
using coretest::ToBytes;
namespace fs = std::filesystem;

namespace {

// Names in a folder, hidden ones included.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(WriteFileAtomic, WritesThroughASymbolicLinkAndKeepsTheLink) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // link, what it names
        std::string file;                                       // the file that gets the bytes
    } cases[] = {
        {"relative link", {{"MODEN1.DAT", "real/settings.dat"}}, "real/settings.dat"},
        {"absolute link", {{"MODEN1.DAT", "@/real/settings.dat"}}, "real/settings.dat"},
        {"link to a link",
         {{"MODEN1.DAT", "real/step"}, {"real/step", "../other/settings.dat"}},
         "other/settings.dat"},
        {"link to a file not made yet", {{"MODEN1.DAT", "real/new.dat"}}, "real/new.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder t;
        t.Write("real/settings.dat", "old");
        t.Write("other/settings.dat", "old");
        for (const auto& [link, named] : c.links) {
            const std::string target = named[0] == '@' ? t.Path() + named.substr(1) : named;
            ASSERT_EQ(::symlink(target.c_str(), (t / link).c_str()), 0);
        }
        ::chmod((t / "real/settings.dat").c_str(), 0600);
        ASSERT_TRUE(core::WriteFileAtomic(t / "MODEN1.DAT", ToBytes("new")));
        EXPECT_TRUE(fs::is_symlink(t / "MODEN1.DAT"));
        EXPECT_EQ(t.Read(c.file), "new");
        EXPECT_EQ(t.Read("MODEN1.DAT"), "new");
        for (const auto& [link, named] : c.links) EXPECT_TRUE(fs::is_symlink(t / link)) << link;
        if (c.file == "real/settings.dat") // the replaced file keeps its permissions
            EXPECT_EQ(fs::status(t / c.file).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write);
        for (const char* folder : {"", "real", "other"})
            for (const std::string& name : Names(t / folder))
                EXPECT_EQ(name.find(".saving-"), std::string::npos) << name;
    }
}

TEST(WriteFileAtomic, ALoopOfLinksIsRefusedAndLeftAsItWas) {
    TempFolder t;
    ASSERT_EQ(::symlink("b", (t / "a").c_str()), 0);
    ASSERT_EQ(::symlink("a", (t / "b").c_str()), 0);
    EXPECT_FALSE(core::WriteFileAtomic(t / "a", ToBytes("new")));
    EXPECT_EQ(Names(t.Path()), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(fs::is_symlink(t / "a"));
}

// What a write killed before its end leaves is removed by the next write to
// the same folder; nothing else is, whatever its name.
TEST(WriteFileAtomic, RemovesWhatKilledWritesLeftAndNothingElse) {
    TempFolder t;
    t.Write("outside/keep", "mine");
    const char* const leftovers[] = {".MODEN1.DAT.saving-a1B2c3", ".CSEL.DAT.saving-ZZZZZZ",
                                     ".PSC1.DAT.saving-000000"};
    for (const char* name : leftovers) t.Write(name, "half a file");
    const char* const kept[] = {
        "MODEN1.DAT.backup",          // the user's own copy
        "MODEN1.DAT.a1B2c3",          // not hidden
        ".MODEN1.DAT.saving-a1B2c",   // five letters
        ".MODEN1.DAT.saving-a1B2c34", // seven
        ".MODEN1.DAT.saving-a1B2c!",  // not a letter or digit
        ".saving-abcdef",             // no name before the mark
    };
    for (const char* name : kept) t.Write(name, "mine");
    t.MakeFolder(".folder.saving-abcdef/inside");
    ASSERT_EQ(::symlink((t / "outside/keep").c_str(), (t / ".link.saving-abcdef").c_str()), 0);
    // A write still going holds the lock on its file.
    t.Write(".SAV.DAT.saving-busy00", "being written");
    const int busy = ::open((t / ".SAV.DAT.saving-busy00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    ASSERT_TRUE(core::WriteFileAtomic(t / "MODEN1.DAT", ToBytes("new")));
    for (const char* name : leftovers) EXPECT_FALSE(t.Exists(name)) << name;
    for (const char* name : kept) EXPECT_EQ(t.Read(name), "mine") << name;
    EXPECT_TRUE(t.Exists(".folder.saving-abcdef/inside"));
    EXPECT_TRUE(fs::is_symlink(t / ".link.saving-abcdef"));
    EXPECT_EQ(t.Read("outside/keep"), "mine");
    EXPECT_EQ(t.Read(".SAV.DAT.saving-busy00"), "being written");
    EXPECT_EQ(t.Read("MODEN1.DAT"), "new");
    ::close(busy);

    // Once its write has ended (or was killed), the lock is gone and so is the file.
    ASSERT_TRUE(core::WriteFileAtomic(t / "SAV.DAT", ToBytes("x")));
    EXPECT_FALSE(t.Exists(".SAV.DAT.saving-busy00"));
}

// Writes killed while they run, as a person ends a program they think hangs:
// each leaves the old file or the new one whole, and the next write leaves no
// trace of them.
TEST(WriteFileAtomic, WritesKilledMidwayLeaveNothingAfterTheNextWrite) {
    TempFolder t;
    const core::Bytes big(8 << 20, 'x');
    ASSERT_TRUE(core::WriteFileAtomic(t / "MODEN1.DAT", ToBytes("old")));
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        // The child's write is under way once a temporary file of its own is there.
        const std::vector<std::string> before = Names(t.Path());
        const auto writing = [&] {
            for (const std::string& name : Names(t.Path()))
                if (name != "MODEN1.DAT" &&
                    std::find(before.begin(), before.end(), name) == before.end())
                    return true;
            return false;
        };
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) core::WriteFileAtomic(t / "MODEN1.DAT", big);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!writing() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::size_t size = fs::file_size(t / "MODEN1.DAT");
        EXPECT_TRUE(size == 3 || size == big.size()) << size;
    }
    ASSERT_TRUE(core::WriteFileAtomic(t / "MODEN1.DAT", ToBytes("new")));
    EXPECT_EQ(Names(t.Path()), (std::vector<std::string>{"MODEN1.DAT"}));
    EXPECT_EQ(t.Read("MODEN1.DAT"), "new");
}

TEST(WriteFileAtomic, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    TempFolder t;
    t.MakeFolder("CSEL.DAT/inside"); // a folder is never replaced
    EXPECT_FALSE(core::WriteFileAtomic(t / "CSEL.DAT", ToBytes("new")));
    EXPECT_EQ(Names(t.Path()), (std::vector<std::string>{"CSEL.DAT"}));
    EXPECT_FALSE(core::WriteFileAtomic(t / "missing/CSEL.DAT", ToBytes("new")));
}
