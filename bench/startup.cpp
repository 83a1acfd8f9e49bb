// Start-up on installations of growing size, up to 100,000 photos with the
// most entries an arrangement holds (32,767), each entry naming its own photo:
//   files:    the file steps of start-up in this process (installation record,
//             settings, folder checks and picture lists, SAV.DAT, CAL.DAT);
//   dispatch: a new process that takes the program's steps up to its
//             dispatch on the command line (the single-instance lock, the
//             application object, the centred positions, the file steps) and
//             ends there, from its start to its end; it links what the program
//             links. On Qt's offscreen platform and on a private Xvfb (xcb).
// The first line gives the loading alone: a process that ends at once.
// Medians of the runs after a first one that warms the caches.
//   build/bench/startup [runs, default 7]
#include "BenchSupport.h"
#include "core/Session.h"
#include "core/SystemFolders.h"
#include "platform/Display.h"
#include "platform/Pointer.h"
#include "platform/QtSoundDevice.h"
#include "platform/SingleInstance.h"
#include "ui/Twips.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

using bench::MakeInstallation;

namespace {

using Clock = std::chrono::steady_clock;

struct Size {
    int photos, entries;
};
constexpr Size kSizes[] = {{100, 100}, {1000, 1000}, {10000, 10000}, {100000, 32767}};

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Milliseconds of LoadStartup, or nothing when start-up fails.
std::optional<double> TimeFiles(const core::StartupFolders& folders) {
    const auto start = Clock::now();
    core::AppState data;
    const auto fatalMessage = core::LoadStartup(folders, data);
    const auto end = Clock::now();
    if (fatalMessage) {
        std::printf("start-up failed: %s\n", fatalMessage->c_str());
        return std::nullopt;
    }
    return Ms(start, end);
}

// The child's steps, as the program takes them up to its dispatch (app/Startup.cpp).
int StartAndDispatch(int argc, char** argv) {
    if (!platform::AcquireSingleInstance()) return 2;
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
    std::unique_ptr<QApplication> application = platform::OpenDisplay(argc, argv);
    if (!application) return 3;
    platform::QuietenSoundService();
    platform::SetScreenPointer(platform::PointerShape::Hourglass);
    core::SoundCues cues(platform::MakeQtSoundDevice);
    core::SeededRandom random;
    core::SystemClock clock;
    core::Session session(cues, random, clock);
    const core::TwipsSize screen = ui::ScreenSizeTwips();
    session.positions = core::ComputeCentredPositions(screen.width, screen.height);
    if (core::LoadStartup({core::WindowsFolder(), core::ProgramFolder()}, session)) return 4;
    std::fflush(nullptr);
    std::_Exit(0); // as the program ends, without tearing down
}

// Milliseconds of one run of this program as a child in the given mode, or
// nothing when it does not end well.
std::optional<double> TimeChild(std::string mode) {
    std::string self = "/proc/self/exe";
    char* argv[] = {self.data(), mode.data(), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (::posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ) != 0)
        return std::nullopt;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return Ms(start, Clock::now());
}

template <class Run> std::optional<double> MedianOf(int runs, Run run) {
    std::vector<double> times;
    for (int i = 0; i <= runs; ++i) { // run 0 warms the caches
        const auto ms = run();
        if (!ms) return std::nullopt;
        if (i > 0) times.push_back(*ms);
    }
    return Median(times);
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--load") return 0;
    if (mode == "--dispatch") return StartAndDispatch(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::string pattern = (fs::temp_directory_path() / "tessera-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root = pattern;

    // The program's display and lock file are private to this run.
    QProcess xvfb;
    const QString display = bench::StartXvfb(xvfb, "1920x1080x24", QString::fromStdString(pattern));
    if (display.isEmpty())
        std::printf("Xvfb did not start: no figures on xcb\n");
    else
        ::setenv("DISPLAY", display.toUtf8().constData(), 1);
    ::setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
    // Median milliseconds of start to dispatch on a Qt platform, negative when it fails.
    const auto dispatch = [&](const char* platform) {
        if (platform == std::string("xcb") && display.isEmpty()) return -1.0;
        ::setenv("QT_QPA_PLATFORM", platform, 1);
        return MedianOf(runs, [&] { return TimeChild("--dispatch"); }).value_or(-1.0);
    };
    if (const auto loading = MedianOf(runs, [&] { return TimeChild("--load"); }))
        std::printf("loading alone: %.2f ms\n", *loading);

    std::printf("%8s %8s %10s %14s %14s %14s\n", "photos", "entries", "files ms", "us per photo",
                "offscreen ms", "xcb ms");
    for (const Size size : kSizes) {
        const core::StartupFolders folders =
            MakeInstallation(root / std::to_string(size.photos), size.photos, size.entries);
        ::setenv("TESSERA_WINDIR", folders.windowsDir.c_str(), 1);
        ::setenv("TESSERA_PROGDIR", folders.programDir.c_str(), 1);
        const auto files = MedianOf(runs, [&] { return TimeFiles(folders); });
        if (!files) continue;
        std::printf("%8d %8d %10.2f %14.2f", size.photos, size.entries, *files,
                    *files * 1000 / size.photos);
        for (const char* platform : {"offscreen", "xcb"}) {
            const double ms = dispatch(platform);
            if (ms < 0)
                std::printf(" %14s", "-");
            else
                std::printf(" %14.2f", ms);
        }
        std::printf("\n");
    }
    xvfb.terminate();
    xvfb.waitForFinished();
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
