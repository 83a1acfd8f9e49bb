// Times the file steps of start-up (installation record, settings, folder
// checks and picture lists, SAV.DAT, CAL.DAT) on installations of growing
// size, each with as many arrangement entries as photos.
#include "core/Startup.h"
#include "core/Arrangement.h"
#include "core/HostFile.h"
#include "core/Installation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A 1 x 1 24-bit BMP: file header, info header, one padded pixel.
const core::Bytes kTinyBitmap = {
    'B',  'M',  58,   0, 0, 0, 0, 0, 0,    0,    54, 0, 0,    0, // file header
    40,   0,    0,    0, 1, 0, 0, 0, 1,    0,    0,  0, 1,    0,
    24,   0, // size, 1 x 1, 24 bits
    0,    0,    0,    0, 4, 0, 0, 0, 0x13, 0x0B, 0,  0, 0x13, 0x0B,
    0,    0,                         // no compression, 4 bytes
    0,    0,    0,    0, 0, 0, 0, 0, // colours
    0x80, 0x40, 0x20, 0,             // the pixel
};

// Plain writes: the pictures are fixtures, and syncing each would dominate the set-up.
void WriteBitmap(const fs::path& path) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(kTinyBitmap.data()),
               std::streamsize(kTinyBitmap.size()));
}

std::string Numbered(const char* prefix, int i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%05d.bmp", prefix, i);
    return name;
}

// An installation of `photos` photos and thumbnails, with SAV.DAT and CAL.DAT
// naming each photo once.
core::StartupFolders MakeInstallation(const fs::path& root, int photos) {
    const fs::path inst = root / "inst";
    for (const char* folder : {"PHOTOS", "TNS", "DATA"}) fs::create_directories(inst / folder);
    fs::create_directories(root / "windows");
    const std::string dir = inst.string() + "/";
    core::SaverArrangement saver;
    core::CalendarArrangement calendar;
    for (int i = 1; i <= photos; ++i) {
        const std::string photo = Numbered("p", i), thumb = Numbered("t", i);
        WriteBitmap(inst / "PHOTOS" / photo);
        WriteBitmap(inst / "TNS" / thumb);
        const std::string photoPath = dir + "PHOTOS\\" + photo, thumbPath = dir + "TNS\\" + thumb;
        saver.push_back({photoPath, thumbPath, 0});
        calendar.push_back({std::int16_t(1997 + (i - 1) / 12), std::int16_t((i - 1) % 12 + 1),
                            thumbPath, photoPath, 0});
    }
    core::WriteSaver(core::SaverFilePath(dir), saver);
    core::WriteCalendar(core::CalendarFilePath(dir), calendar);
    core::WriteInstallRecord((root / "windows").string(), dir);
    return {(root / "windows").string(), (root / "windows").string()};
}

} // namespace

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
