#include "BuildFolder.h"
#include "InstallFixture.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Another run in a process of its own: it makes its build folder for `target`,
// puts a folder in its installation and then waits until it is killed.
class OtherRun {
public:
    explicit OtherRun(const std::string& target) {
        int pipe[2];
        if (::pipe(pipe) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlives the test
            ::close(pipe[0]);
            install::BuildFolder build;
            if (build.Create(target) &&
                ::mkdir((build.Installation() + "/PHOTOS").c_str(), 0777) == 0)
                (void)!::write(pipe[1], build.Path().data(), build.Path().size());
            ::close(pipe[1]);
            for (;;) ::pause();
        }
        ::close(pipe[1]);
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
            folder_.append(buffer, n);
        ::close(pipe[0]);
    }
    ~OtherRun() { Kill(); }
    // The run's build folder; empty when it could not make one.
    const std::string& Folder() const { return folder_; }
    // SIGKILL: the run cleans nothing up.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string folder_;
};

} // namespace

TEST_F(InstallTest, RemovesTheBuildFolderOfAKilledRunButNotOfARunStillGoing) {
    const std::string target = root + "/inst";
    OtherRun other(target);
    const std::string folder = other.Folder();
    ASSERT_TRUE(Exists(folder + "/new/PHOTOS")) << folder;
    EXPECT_EQ(fs::path(folder).parent_path().string(), root);

    // The other run is still going: its folder stays.
    ASSERT_EQ(RunDemo(1, target), 0) << errors.str();
    EXPECT_TRUE(Exists(folder + "/new/PHOTOS"));

    fs::remove_all(target);
    other.Kill();
    ASSERT_TRUE(Exists(folder + "/new/PHOTOS"));
    ASSERT_EQ(RunDemo(1, target), 0) << errors.str();
    EXPECT_FALSE(Exists(folder));
    EXPECT_FALSE(HasHiddenEntries(root));
}

TEST_F(InstallTest, LeavesFoldersThatOnlyLookLikeLeftovers) {
    const std::string target = root + "/inst";
    // Leftovers of killed runs, moved to names off the pattern.
    const std::string offPattern[] = {
        ".inst.tessera-Ab12C",   // one letter short
        ".inst.tessera-Ab12Cde", // one letter more
        ".inst.tessera-Ab-2Cd",  // not a letter or digit
        ".inst2.tessera-Ab12Cd", // another target's
        "inst.tessera-Ab12Cd",   // not hidden
        "moved",                 // named by the symbolic link below
    };
    for (const std::string& name : offPattern) {
        OtherRun other(target);
        ASSERT_FALSE(other.Folder().empty());
        other.Kill();
        fs::rename(other.Folder(), root + "/" + name);
    }
    // On the pattern, but not made by the installer: without the marker, a
    // symbolic link to a real leftover, a file.
    ASSERT_TRUE(fs::create_directories(root + "/.inst.tessera-Ab12Cd/PHOTOS"));
    fs::create_directory_symlink(root + "/moved", root + "/.inst.tessera-Zz99Zz");
    std::ofstream(root + "/.inst.tessera-Qq11Qq") << "mine";

    ASSERT_EQ(RunDemo(1, target), 0) << errors.str();
    for (const std::string& name : offPattern)
        EXPECT_TRUE(Exists(root + "/" + name + "/new")) << name;
    EXPECT_TRUE(Exists(root + "/.inst.tessera-Ab12Cd/PHOTOS"));
    EXPECT_TRUE(fs::is_symlink(root + "/.inst.tessera-Zz99Zz"));
    EXPECT_EQ(ReadAll(root + "/.inst.tessera-Qq11Qq"), "mine");
}

TEST_F(InstallTest, TheBackgroundRemovalHoldsOnlyTheLockOfItsOwnFolder) {
    // A run holds the lock of the folder that holds the installation while it
    // works; the removal it leaves behind must not keep that lock, or the next
    // run would find the folder busy until the removal is done.
    const int parent = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(parent, 0);
    ASSERT_EQ(::flock(parent, LOCK_EX), 0);
    std::string folder;
    {
        install::BuildFolder build;
        ASSERT_TRUE(build.Create(root + "/inst"));
        folder = build.Path();
        // Enough files that the removal is still at work when the lock is tried.
        for (int d = 0; d < 20; ++d) {
            const std::string sub = build.Installation() + "/" + std::to_string(d);
            ASSERT_EQ(::mkdir(sub.c_str(), 0777), 0);
            for (int f = 0; f < 250; ++f) std::ofstream(sub + "/" + std::to_string(f)) << f;
        }
        build.RemoveInBackground();
    }
    ::close(parent);
    const int next = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(next, 0);
    EXPECT_EQ(::flock(next, LOCK_EX | LOCK_NB), 0) << "the removal holds the folder's lock";
    ::close(next);
    // Its own folder stays locked while it goes: a later run leaves it alone.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Exists(folder) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(Exists(folder));
}
