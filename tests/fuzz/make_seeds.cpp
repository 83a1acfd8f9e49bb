// Writes seed inputs for the fuzz targets: one folder per reader, each file a
// valid input made by the writers, plus a few damaged variants.
#include "FuzzInputs.h"
#include "core/Arrangement.h"
#include "core/Installation.h"
#include "core/Settings.h"
#include "core/Wave.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

static void Put(const fs::path& dir, const std::string& name, const core::Bytes& bytes) {
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The whole file, and the same cut inside its last record.
static void PutWithCut(const fs::path& dir, const std::string& name, const core::Bytes& bytes) {
    Put(dir, name, bytes);
    if (bytes.size() > 5) Put(dir, name + "-cut", core::Bytes(bytes.begin(), bytes.end() - 3));
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds <folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    const std::string dir = fuzz::kInstallDirs.front();
    const auto photos = fuzz::PhotoList(dir);

    Put(root / "install_record", "record", core::FormatInstallRecord("/home/user/Tessera/"));
    Put(root / "install_record", "windows", core::FormatInstallRecord("C:\\QVM\\caf\xc3\xa9\\"));

    core::SaverSettings settings;
    settings.PhotoSeconds = 60;
    settings.TileNumber = 17;
    Put(root / "settings", "written", core::FormatSettings(settings));
    Put(root / "settings", "short", {7, 0, 30});

    core::CalendarArrangement calendar;
    core::SaverArrangement saver;
    for (int i = 0; i < 3; ++i) {
        const std::string thumb = dir + "TNS\\t" + photos[std::size_t(i)].substr(dir.size() + 8);
        calendar.push_back({1997, std::int16_t(i + 1), thumb, photos[std::size_t(i)], 0});
        saver.push_back({photos[std::size_t(i)], thumb, 0});
    }
    saver.push_back({dir + "PHOTOS\\ spaced .bmp ", dir + "TNS\\tspaced.bmp", 0});
    PutWithCut(root / "calendar", "calendar", core::FormatCalendar(calendar));
    PutWithCut(root / "saver", "saver", core::FormatSaver(saver));

    PutWithCut(root / "set_list", "sets",
               core::FormatSetList({{"Summer", 1}, {"Fam\xc3\xadlia", 3}, {"x", 12}}));

    core::WaveData wave{8000, 2, {0, 1, -1, 32767, -32768, 5}};
    Put(root / "wave", "stereo16", core::FormatWave(wave));
    return 0;
}
