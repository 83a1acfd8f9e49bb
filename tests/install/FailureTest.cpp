/*
 * Makes installations fail, or start from awkward places, and checks what is left behind. A
 * failure must return 1, explain itself on the error stream, and leave neither an installation
 * record nor a half-made folder. The tests share the fixture's root folder and its Windows folder,
 * where the record is kept. Some passes of a loop count on the earlier ones having left nothing.
 */
#include "InstallFixture.h"

#include "core/Installation.h"

#include <QDir>

#include <fstream>

namespace {

// Replaces whatever the file held; the folder it lies in must already exist.
void Touch(const std::string& path, const std::string& text = "x") {
    std::ofstream(path) << text;
}

} // namespace

TEST_F(InstallTest, RefusesATargetThatHoldsFilesAndLeavesItAlone) {
    const std::string target = root + "/full";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(target + "/sub")));
    // Each file is tried in turn and removed afterwards, so a hidden file is seen to count as
    // content too, and only "sub" is left for the check after the loop.
    for (const char* name : {"keep.txt", ".hidden"}) {
        SCOPED_TRACE(name);
        Touch(target + "/" + name, "mine");
        EXPECT_EQ(RunDemo(2, target), 1);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the message begins with the prefix.
        EXPECT_EQ(errors.str().rfind("tessera-install: ", 0), 0u) << errors.str();
        EXPECT_EQ(ReadAll(target + "/" + name), "mine");
        std::filesystem::remove(target + "/" + name);
    }
    // A folder that holds only a folder is not empty either.
    EXPECT_EQ(RunDemo(2, target), 1);
    EXPECT_EQ(CountEntries(target), 1);
    EXPECT_FALSE(Exists(RecordPath()));
    // A temporary folder left behind would show up as a hidden entry beside the target.
    EXPECT_FALSE(HasHiddenEntries(root));
}

TEST_F(InstallTest, InstallsIntoAnEmptyExistingFolder) {
    const std::string target = root + "/empty";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(target)));
    ASSERT_EQ(RunDemo(2, target), 0) << errors.str();
    EXPECT_TRUE(Exists(target + "/PHOTOS/p0002.bmp"));
    EXPECT_FALSE(HasHiddenEntries(root));
}

TEST_F(InstallTest, RecordsTheAbsolutePathWithATrailingSlash) {
    // A relative target with a trailing slash and a "." component.
    const std::string cwd = std::filesystem::current_path().string();
    // The current folder belongs to the whole process. It is put back before the status is
    // asserted, because a failed assertion leaves the test at once and later tests would then run
    // from here.
    std::filesystem::current_path(root);
    const int status = RunDemo(1, "./inst/");
    std::filesystem::current_path(cwd);
    ASSERT_EQ(status, 0) << errors.str();
    EXPECT_EQ(core::ReadInstallDir(windows), root + "/inst/");
}

TEST_F(InstallTest, ReplacesAnExistingRecord) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(windows)));
    ASSERT_TRUE(core::WriteInstallRecord(windows, "/somewhere/old/install/path/"));
    ASSERT_EQ(RunDemo(1, root + "/new"), 0) << errors.str();
    EXPECT_EQ(core::ReadInstallDir(windows), root + "/new/");
}

TEST_F(InstallTest, FailsCleanlyAndSaysWhy) {
    Touch(root + "/file");
    struct Case {
        const char* name;
        std::string target;
        std::string because;
    } cases[] = {
        {"parent is a regular file", root + "/file/install", "is not a folder"},
        {"parent refuses new folders", "/proc/tessera-install-test", "cannot create"},
        {"parent is missing", root + "/missing/install", "does not exist"},
        {"target is a regular file", root + "/file", "not a folder"},
        {"name outside Windows-1252", root + "/\xE6\x97\xA5\xE6\x9C\xAC", "Windows-1252"},
        {"name with a backslash", root + "/a\\b", "\\"},
        {"no target", "", "no installation folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunDemo(2, c.target), 1);
        const std::string message = errors.str();
        EXPECT_EQ(message.rfind("tessera-install: ", 0), 0u) << message;
        // Exactly one line end: the whole failure is told in one line, with no second message
        // after it.
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_NE(message.find(c.because), std::string::npos) << message;
        // An empty target names no path to look for, and root/file was made by the test itself;
        // the other targets must not have come into being.
        if (!c.target.empty() && c.target != root + "/file") EXPECT_FALSE(Exists(c.target));
        EXPECT_FALSE(Exists(RecordPath()));
        EXPECT_FALSE(HasHiddenEntries(root));
    }
}

// One below the range, a negative number and one above the largest count; each is refused before
// the target folder is made.
TEST_F(InstallTest, RefusesDemoCountsOutOfRange) {
    for (int count : {0, -1, install::kMaxPhotos + 1}) {
        EXPECT_EQ(RunDemo(count, root + "/demo"), 1) << count;
        EXPECT_FALSE(Exists(root + "/demo"));
    }
}

TEST_F(InstallTest, RemovesTheInstallationWhenTheRecordCannotBeWritten) {
    Touch(root + "/notafolder");
    // A folder cannot be made below a regular file, whatever rights the user has, so writing the
    // record is bound to fail.
    setenv("TESSERA_WINDIR", (root + "/notafolder/windows").c_str(), 1);
    const std::string target = root + "/inst";
    // The pass without a folder goes first and must clean up fully, since the second pass makes
    // the same folder itself.
    for (bool existed : {false, true}) {
        SCOPED_TRACE(existed);
        if (existed) ASSERT_TRUE(QDir().mkpath(QString::fromStdString(target)));
        EXPECT_EQ(RunDemo(2, target), 1);
        EXPECT_NE(errors.str().find("installation record"), std::string::npos) << errors.str();
        // An empty folder that was there stays, empty; otherwise nothing is left.
        EXPECT_EQ(Exists(target), existed);
        if (existed) EXPECT_EQ(CountEntries(target), 0);
        EXPECT_FALSE(HasHiddenEntries(root));
    }
}

TEST_F(InstallTest, StopsWhenCancelled) {
    // Already set before the run begins, so the outcome does not depend on timing. The options
    // hold only a pointer to it, so it must outlive the run.
    const std::atomic<bool> cancelled{true};
    install::InstallerOptions options;
    options.demoCount = 5;
    options.target = root + "/demo";
    options.cancel = &cancelled;
    EXPECT_EQ(Run(options), 1);
    EXPECT_NE(errors.str().find("interrupted"), std::string::npos);
    EXPECT_FALSE(Exists(options.target));
    EXPECT_FALSE(Exists(RecordPath()));
    EXPECT_FALSE(HasHiddenEntries(root));
}
