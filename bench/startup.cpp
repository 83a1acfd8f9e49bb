// Start-up on installations of growing size, up to 100,000 photos with the
// most entries an arrangement holds (32,767), each entry naming its own photo:
//   files:    the file steps of start-up in this process (installation record,
//             settings, folder checks and picture lists, SAV.DAT, CAL.DAT),
//             for the saver (/s: the thumbnails only checked) and for the
//             setup panel (/c: the thumbnails listed for the editor);
//   dispatch: a new process that runs the program up to its dispatch on the
//             command line (the single-instance lock, the application object,
//             the centred positions, the file steps) and ends there, from its
//             start to its end; it links what the program links. /s on Qt's
//             offscreen platform and on a private Xvfb (xcb), /c on xcb.
// The first line gives the loading alone: a process that ends at once.
// Medians of the runs after a first one that warms the caches.
//   build/bench/startup [runs, default 7]
//   build/bench/startup --make DIR PHOTOS ENTRIES   (an installation to profile:
//     TESSERA_WINDIR=TESSERA_PROGDIR=DIR/windows, then startup --dispatch /s)
#include "app/Startup.h"
#include "BenchSupport.h"
#include "core/Startup.h"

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

using bench::Clock;
using bench::MakeInstallation;
using bench::Median;
using bench::Ms;

namespace {

struct Size {
    int photos, entries;
};
constexpr Size kSizes[] = {{100, 100}, {1000, 1000}, {10000, 10000}, {100000, 32767}};

// Milliseconds of LoadStartup, or nothing when start-up fails.
std::optional<double> TimeFiles(const core::StartupFolders& folders,
                                core::ThumbnailList thumbnails) {
    const auto start = Clock::now();
    core::AppState data;
    const auto fatalMessage = core::LoadStartup(folders, data, thumbnails);
    const auto end = Clock::now();
    if (fatalMessage) {
        std::printf("start-up failed: %s\n", fatalMessage->c_str());
        return std::nullopt;
    }
    return Ms(start, end);
}

// Milliseconds of one run of this program as a child with the given
// arguments, or nothing when it does not end well.
std::optional<double> TimeChild(std::string mode, std::string command = {}) {
    std::string self = "/proc/self/exe";
    char* argv[] = {self.data(), mode.data(), command.empty() ? nullptr : command.data(), nullptr};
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
    if (mode == "--dispatch") {
        // The program's own steps up to its dispatch on "/s" or "/c", ended as
        // the program ends, without tearing down.
        const int status = app::RunTessera(argc, argv, app::RunTo::Dispatch);
        std::fflush(nullptr);
        std::_Exit(status);
    }
    if (mode == "--make" && argc == 5) {
        MakeInstallation(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
        return 0;
    }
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
    const auto dispatch = [&](const char* platform, const char* command) {
        if (platform == std::string("xcb") && display.isEmpty()) return -1.0;
        ::setenv("QT_QPA_PLATFORM", platform, 1);
        return MedianOf(runs, [&] { return TimeChild("--dispatch", command); }).value_or(-1.0);
    };
    if (const auto loading = MedianOf(runs, [&] { return TimeChild("--load"); }))
        std::printf("loading alone: %.2f ms\n", *loading);

    std::printf("%8s %8s %12s %12s %16s %12s %12s\n", "photos", "entries", "files /s ms",
                "files /c ms", "offscreen /s ms", "xcb /s ms", "xcb /c ms");
    for (const Size size : kSizes) {
        const core::StartupFolders folders =
            MakeInstallation(root / std::to_string(size.photos), size.photos, size.entries);
        ::setenv("TESSERA_WINDIR", folders.windowsDir.c_str(), 1);
        ::setenv("TESSERA_PROGDIR", folders.programDir.c_str(), 1);
        const auto saverFiles =
            MedianOf(runs, [&] { return TimeFiles(folders, core::ThumbnailList::CheckOnly); });
        const auto panelFiles =
            MedianOf(runs, [&] { return TimeFiles(folders, core::ThumbnailList::Read); });
        if (!saverFiles || !panelFiles) continue;
        std::printf("%8d %8d %12.2f %12.2f", size.photos, size.entries, *saverFiles, *panelFiles);
        const std::pair<const char*, const char*> kRuns[] = {
            {"offscreen", "/s"}, {"xcb", "/s"}, {"xcb", "/c"}};
        for (const auto& [platform, command] : kRuns) {
            const double ms = dispatch(platform, command);
            if (ms < 0)
                std::printf(" %*s", platform == std::string("offscreen") ? 16 : 12, "-");
            else
                std::printf(" %*.2f", platform == std::string("offscreen") ? 16 : 12, ms);
        }
        std::printf("\n");
    }
    xvfb.terminate();
    xvfb.waitForFinished();
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
