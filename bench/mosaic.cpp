// The thumbnail pattern with 1,000 thumbnails of the installer's size
// (62 x 92): the time per generation, of the rules alone and of the window's
// NextGeneration (offscreen, not painted: births, deaths, sowings with the
// folder read again, thumbnails through the cache, the cells' picture
// changes), and the resident memory at the start and the end of the run.
//   build/bench/mosaic [generations, default 100000]
#include "core/HostPath.h"
#include "core/Life.h"
#include "core/Session.h"
#include "saver/MosaicWindow.h"
#include "ui/Picture.h"

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kThumbnails = 1000;

// Resident memory of this process in kB (VmRSS), 0 when unknown.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

double Us(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void WriteThumbnails(const fs::path& folder) {
    fs::create_directories(folder);
    for (int k = 1; k <= kThumbnails; ++k) {
        QImage thumb(62, 92, QImage::Format_RGB32);
        for (int y = 0; y < thumb.height(); ++y)
            for (int x = 0; x < thumb.width(); ++x)
                thumb.setPixel(x, y, qRgb((k * 7 + x) & 255, (k * 13 + y) & 255, k & 255));
        char name[32];
        std::snprintf(name, sizeof name, "t%04d.bmp", k);
        thumb.save(QString::fromStdString((folder / name).string()), "BMP");
    }
}

struct Percentiles {
    double mean, median, p99, max;
};
Percentiles Summarise(std::vector<double> us) {
    double sum = 0;
    for (double u : us) sum += u;
    std::sort(us.begin(), us.end());
    return {sum / double(us.size()), us[us.size() / 2], us[us.size() * 99 / 100], us.back()};
}

} // namespace

int main(int argc, char** argv) {
    const int generations = argc > 1 ? std::max(100, std::atoi(argv[1])) : 100000;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    std::string pattern = (fs::temp_directory_path() / "tessera-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const fs::path root = pattern;
    WriteThumbnails(root / "TNS");

    core::SoundCues cues([] { return std::unique_ptr<core::SoundDevice>(); });
    core::SeededRandom random(1);
    core::SystemClock clock;
    core::Session session(cues, random, clock);
    session.installation.InstallDir = root.string() + "/";
    session.settings.DisplayMode = core::Thumbnails;

    // The rules alone, with a sowing whenever nothing is born.
    {
        core::LifeCells cells{};
        core::LifeMarks chosen;
        core::SowCells(cells, kThumbnails, random, chosen);
        const auto start = Clock::now();
        long sowings = 0;
        for (int g = 0; g < generations; ++g) {
            chosen.reset();
            if (!core::StepGeneration(cells, kThumbnails, random, chosen)) {
                core::SowCells(cells, kThumbnails, random, chosen);
                ++sowings;
            }
        }
        const double us = Us(Clock::now() - start) / generations;
        std::printf("rules alone: %d generations, %.3f us per generation, %.1f %% sown\n",
                    generations, us, 100.0 * double(sowings) / generations);
    }

    // The window. The timings are stored in memory taken (and touched) before
    // the first reading of the resident memory, so that they do not count.
    saver::MosaicWindow window(session);
    window.SowPattern();
    window.SetUpBackground();
    std::vector<double> times(std::size_t(generations), 0.0);
    const long rssStart = ResidentKb();
    long rssTenth = 0, changes = 0;
    for (int g = 0; g < generations; ++g) {
        const core::LifeCells before = window.States();
        const auto start = Clock::now();
        window.NextGeneration();
        times[std::size_t(g)] = Us(Clock::now() - start);
        for (int i = 0; i < core::kLifeCells; ++i) changes += before[i] != window.States()[i];
        if (g + 1 == generations / 10) rssTenth = ResidentKb();
    }
    const long rssEnd = ResidentKb();
    const Percentiles p = Summarise(times);
    ui::ThumbnailCache& cache = window.Thumbnails();
    const std::size_t reads = cache.Decodes();
    std::printf("window: %d generations over %d thumbnails\n", generations, kThumbnails);
    std::printf("  us per generation: mean %.1f, median %.1f, 99th percentile %.1f, max %.1f\n",
                p.mean, p.median, p.p99, p.max);
    std::printf("  cells changed per generation: %.2f\n", double(changes) / generations);
    std::printf("  thumbnail files read: %zu (%.3f per generation); cache %zu of %zu pictures\n",
                reads, double(reads) / generations, cache.Size(), cache.Capacity());
    std::printf("  cache bound: %zu pictures x %d x %d x 4 bytes = %.1f MB\n", cache.Capacity(),
                window.Cell[0]->width(), window.Cell[0]->height(),
                double(cache.Capacity()) * window.Cell[0]->width() * window.Cell[0]->height() * 4 /
                    1e6);
    std::printf("  VmRSS: start %ld kB, after %d generations %ld kB, end %ld kB (%+ld kB)\n",
                rssStart, generations / 10, rssTenth, rssEnd, rssEnd - rssStart);

    // The heaviest generation: one that sows (the folder of 1,000 names read
    // again, about 25 thumbnails shown). A run settles into oscillators that
    // are never sown again, so this is forced here.
    const int sowingRuns = std::max(10, generations / 10);
    std::vector<double> sowTimes(std::size_t(sowingRuns), 0.0);
    for (int g = 0; g < sowingRuns; ++g) {
        const auto start = Clock::now();
        window.SowPattern();
        window.NextGeneration();
        sowTimes[std::size_t(g)] = Us(Clock::now() - start);
    }
    const long rssSown = ResidentKb();
    const Percentiles s = Summarise(sowTimes);
    std::printf("sowing and a generation, %d times: us mean %.1f, median %.1f, 99th percentile "
                "%.1f, max %.1f; files read %.2f per time\n",
                sowingRuns, s.mean, s.median, s.p99, s.max,
                double(cache.Decodes() - reads) / sowingRuns);
    std::printf("  VmRSS at the end: %ld kB (%+ld kB since the start)\n", rssSown,
                rssSown - rssStart);

    // The parts of a sowing, each the mean of many runs.
    const std::string folder = session.installation.InstallDir + "TNS";
    const int partRuns = 2000;
    auto mean = [&](auto&& part) {
        const auto start = Clock::now();
        for (int r = 0; r < partRuns; ++r) part(r);
        return Us(Clock::now() - start) / partRuns;
    };
    std::size_t sink = 0;
    const double listing = mean(
        [&](int) { sink += core::ListFolder(folder, core::EntryKind::Files, ".bmp")->size(); });
    const double reading = mean([&](int r) {
        sink += std::size_t(ui::LoadPictureFile(folder + "\\" + window.tnList[r % 1000]).width());
    });
    const QImage thumb = ui::LoadPictureFile(folder + "\\" + window.tnList[0]);
    const QSize cell = window.Cell[0]->size();
    const double scaling = mean([&](int) {
        sink += std::size_t(
            thumb.scaled(cell, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).width());
    });
    const QImage scaled = thumb.scaled(cell).convertToFormat(QImage::Format_RGB32);
    const double change = mean([&](int r) { window.Cell[r % 50]->SetPicture(scaled); });
    std::printf("parts: listing the folder %.1f us, reading a thumbnail %.1f us, scaling it %.1f "
                "us, changing a cell's picture %.1f us (%zu)\n",
                listing, reading, scaling, change, sink % 10);

    std::error_code ec;
    fs::remove_all(root, ec);
    return 0;
}
