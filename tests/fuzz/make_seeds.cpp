// Writes seed inputs for the fuzz targets: one folder per reader, each file a
// valid input made by the writers, plus a few damaged variants.
#include "FuzzInputs.h"
#include "core/Arrangement.h"
#include "core/Installation.h"
#include "core/Settings.h"
#include "core/Wave.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <jpeglib.h>

namespace fs = std::filesystem;

// Creates the folder on demand, so calls may come in any order; a file already there under the
// same name is replaced.
static void Put(const fs::path& dir, const std::string& name, const core::Bytes& bytes) {
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The whole file, and the same cut inside its last record.
static void PutWithCut(const fs::path& dir, const std::string& name, const core::Bytes& bytes) {
    Put(dir, name, bytes);
    // Takes three bytes off the end. More than five are asked for so that something stays: a file
    // of six bytes leaves a variant of three.
    if (bytes.size() > 5) Put(dir, name + "-cut", core::Bytes(bytes.begin(), bytes.end() - 3));
}

// A small JPEG of a gradient, written by libjpeg (which ends this program on
// an error): of one or three components, baseline or progressive, with or
// without restart markers, its colour at half or full resolution.
struct JpegKind {
    int components;
    bool progressive;
    unsigned restartRows;
    bool halfColour;
};

// Encodes into memory that libjpeg allocates and returns a copy of it. The order of the calls
// matters, as later ones overwrite or read what earlier ones set.
static core::Bytes Jpeg(JpegKind kind) {
    constexpr int kWidth = 40, kHeight = 24;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // Set before the compressor is created, because creating it can already report an error
    // through this handler.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null pointer and size 0, libjpeg allocates the buffer itself and grows it; the buffer
    // stays ours to free.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = kind.components;
    info.in_color_space = kind.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Reads in_color_space and fills in every other parameter, so the choices below must come
    // after it or they would be lost.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (kind.progressive) jpeg_simple_progression(&info);
    info.restart_in_rows = int(kind.restartRows);
    // The defaults for RGB input sample brightness 2 x 2 against 1 x 1 for colour, which halves
    // the colour. With 1 x 1 for all three, the colour keeps full resolution.
    if (kind.components == 3 && !kind.halfColour)
        info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t(kWidth * kind.components));
    while (info.next_scanline < info.image_height) {
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<unsigned char>(i * 5 + info.next_scanline * 9);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Copied before the free below; destroying the compressor does not release this buffer.
    core::Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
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
        // Skips the folder and eight more characters, the length of "PHOTOS\p", so
        // PHOTOS\p0001.bmp becomes TNS\t0001.bmp.
        const std::string thumb = dir + "TNS\\t" + photos[std::size_t(i)].substr(dir.size() + 8);
        // The calendar takes the thumbnail before the photo, the saver the photo before the
        // thumbnail.
        calendar.push_back({1997, std::int16_t(i + 1), thumb, photos[std::size_t(i)], 0});
        saver.push_back({photos[std::size_t(i)], thumb, 0});
    }
    saver.push_back({dir + "PHOTOS\\ spaced .bmp ", dir + "TNS\\tspaced.bmp", 0});
    PutWithCut(root / "calendar", "calendar", core::FormatCalendar(calendar));
    PutWithCut(root / "saver", "saver", core::FormatSaver(saver));

    PutWithCut(root / "set_list", "sets",
               core::FormatSetList({{"Summer", 1}, {"Fam\xc3\xadlia", 3}, {"x", 12}}));

    // Six samples in two channels make three whole frames, with both ends of the 16-bit range
    // among them.
    core::WaveData wave{8000, 2, {0, 1, -1, 32767, -32768, 5}};
    Put(root / "wave", "stereo16", core::FormatWave(wave));
    PutWithCut(root / "jpeg", "colour", Jpeg({3, false, 0, true}));
    PutWithCut(root / "jpeg", "progressive", Jpeg({3, true, 0, false}));
    PutWithCut(root / "jpeg", "grey-restarts", Jpeg({1, false, 1, false}));
    return 0;
}
