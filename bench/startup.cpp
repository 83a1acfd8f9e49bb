// Times the file steps of start-up (installation record, settings, folder
// checks and picture lists, SAV.DAT, CAL.DAT) on installations of growing
// size, each with as many arrangement entries as photos.
#include "BenchSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using bench::MakeInstallation;

int main() {
    std::string pattern = (fs::temp_directory_path() / "tessera-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root = pattern;
    constexpr int kRuns = 7;

    std::printf("%8s %8s %10s %14s\n", "photos", "entries", "ms", "us per photo");
    for (int photos : {100, 1000, 10000}) {
        const core::StartupFolders folders =
            MakeInstallation(root / std::to_string(photos), photos);
        std::vector<double> times;
        std::size_t entries = 0;
        for (int run = 0; run <= kRuns; ++run) { // run 0 warms the caches
            const auto start = std::chrono::steady_clock::now();
            core::AppState data;
            const auto fatalMessage = core::LoadStartup(folders, data);
            const auto end = std::chrono::steady_clock::now();
            if (fatalMessage) {
                std::printf("%8d start-up failed: %s\n", photos, fatalMessage->c_str());
                break;
            }
            entries = data.saver.size();
            if (run > 0)
                times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
        if (times.empty()) continue;
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        std::printf("%8d %8zu %10.2f %14.2f\n", photos, entries, median, median * 1000 / photos);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
