// tessera-install: what one photo costs, the first import of demo photos with
// every copy the installation keeps, and updates of an installation made from
// a folder of pictures (nothing changed; some new among many; some removed),
// with how long each holds the data folder's lock. The threads are those of
// the processors this process may use: run it under `taskset -c 0,1` for two.
//   build/bench/installer [photos]      (default 10000)
#include "Installer.h"
#include "DemoPhotos.h"
#include "Import.h"
#include "Pictures.h"

#include "core/Arrangement.h"

#include <QBuffer>
#include <QPainter>
#include <QThreadPool>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Processor time of the calling thread, which other processes on a busy
// machine do not stretch as they stretch the time on the clock.
double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Milliseconds of processor time that one call of `step` takes, the middle of several.
double PerCall(const std::function<void(int)>& step) {
    std::vector<double> times;
    for (int i = 1; i <= 15; ++i) {
        const double start = ThreadCpuMilliseconds();
        step(i);
        times.push_back(ThreadCpuMilliseconds() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Run {
    double wall, cpu;
    int status;
};

Run Install(install::InstallerOptions options) {
    std::ostringstream out, err;
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    const int status = install::RunInstaller(options, out, err);
    Run run{Seconds(start), CpuSeconds() - cpu, status};
    if (status != 0) std::fprintf(stderr, "install failed: %s", err.str().c_str());
    return run;
}

install::InstallerOptions FromFolder(const std::string& folder, const std::string& target) {
    install::InstallerOptions options;
    options.source = install::InstallerOptions::Source::Photos;
    options.photoDirs = {folder};
    options.target = target;
    options.removeInBackground = true; // as tessera-install does
    return options;
}

// Pictures as a camera folder holds them (JPEG, 600 x 800 unless said), made
// on every thread.
void MakePictures(const std::string& folder, int from, int to, QSize size = {600, 800}) {
    fs::create_directories(folder);
    const int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int n = from + t; n <= to; n += threads) {
                const QImage image =
                    install::DemoPhoto(n, size.width() > 600 ? install::kLargeFactor : 1)
                        .scaled(size);
                char name[32];
                std::snprintf(name, sizeof name, "/IMG_%05d.jpg", n);
                image.save(QString::fromStdString(folder + name), "JPEG", 90);
            }
        });
    for (std::thread& worker : workers) worker.join();
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (count < 100 || count > install::kMaxPhotos) {
        std::fprintf(stderr, "usage: installer [photos, 100 to 32767]\n");
        return 2;
    }
    install::EnsureGuiApplication();
    const fs::path root =
        fs::temp_directory_path() / ("tessera-bench-install-" + std::to_string(::getpid()));
    fs::create_directories(root);
    setenv("TESSERA_WINDIR", (root / "windows").c_str(), 1);
    cpu_set_t set;
    sched_getaffinity(0, sizeof set, &set);
    std::printf("threads: %d (the processors this process may use)\n\n", CPU_COUNT(&set));

    // Measured on a thread of Qt's pool, as the installer's workers run, so
    // that Qt does not spread the work of one picture over other threads.
    QThreadPool::globalInstance()->start([&] {
        std::printf("one demo photo, on one thread (ms of processor time, middle of 15):\n");
        QImage photo, large;
        std::printf("  draw 282 x 422          %7.2f\n",
                    PerCall([&](int n) { photo = install::DemoPhoto(n); }));
        std::printf("  draw 1128 x 1688        %7.2f\n",
                    PerCall([&](int n) { large = install::DemoPhoto(n, install::kLargeFactor); }));
        std::printf("  photo and thumb .bmp    %7.2f\n", PerCall([&](int) {
                        install::EncodeBmp24(photo);
                        install::EncodeBmp24(install::FitToBox(photo, install::kThumbSize));
                    }));
        std::printf("  large photo .jpg        %7.2f\n",
                    PerCall([&](int) { install::EncodeJpeg(large); }));
        std::printf("  large thumb .jpg        %7.2f\n", PerCall([&](int) {
                        install::EncodeJpeg(install::FitToBox(photo, install::kLargeThumbSize));
                    }));
        std::printf("  all four files          %7.2f\n\n",
                    PerCall([&](int n) { install::MakeDemoStoredPhoto(n); }));
    });
    QThreadPool::globalInstance()->waitForDone();

    install::InstallerOptions demo;
    demo.demoCount = count;
    demo.target = (root / "demo").string();
    const Run first = Install(demo);
    std::printf("first import of %d demo photos with their copies: %.1f s (%.0f s of processor "
                "time, %.1f processors busy)\n",
                count, first.wall, first.cpu, first.cpu / first.wall);
    fs::remove_all(root / "demo");

    const std::string camera = (root / "camera").string();
    MakePictures(camera, 1, 100, {3000, 4000});
    const Run cameraImport = Install(FromFolder(camera, (root / "camera-inst").string()));
    std::printf("\nfirst import of 100 JPEG pictures, 4000 x 3000: %.2f s (%.0f s of processor "
                "time)\n",
                cameraImport.wall, cameraImport.cpu);

    const std::string folder = (root / "pictures").string();
    const auto made = Clock::now();
    MakePictures(folder, 1, count);
    std::printf("\na folder of %d JPEG pictures, 800 x 600 (made in %.1f s)\n", count,
                Seconds(made));
    const std::string target = (root / "inst").string();
    const Run fromFolder = Install(FromFolder(folder, target));
    std::printf("  first import                        %7.2f s\n", fromFolder.wall);
    const Run unchanged = Install(FromFolder(folder, target));
    std::printf("  update, nothing changed             %7.2f s\n", unchanged.wall);
    install::InstallerOptions update;
    update.source = install::InstallerOptions::Source::Update;
    update.target = target;
    update.removeInBackground = true;
    const Run unchangedByUpdate = Install(update);
    std::printf("  --update, nothing changed           %7.2f s\n", unchangedByUpdate.wall);

    // How long an update's last step holds the data folder's lock before the
    // swap: what a save by the editor meanwhile may wait.
    double locked = 0;
    Clock::time_point lockedFrom;
    update.lastStep = [&](bool held) {
        if (held)
            locked = Seconds(lockedFrom);
        else
            lockedFrom = Clock::now();
    };

    const std::string extra = (root / "extra").string();
    MakePictures(extra, count + 1, count + 100);
    const Run alone = Install(FromFolder(extra, (root / "alone").string()));
    std::vector<std::string> moved;
    for (const auto& entry : fs::directory_iterator(extra)) {
        moved.push_back(folder + "/" + entry.path().filename().string());
        fs::rename(entry.path(), moved.back());
    }
    const Run added = Install(update);
    std::printf("  100 new pictures alone              %7.2f s\n", alone.wall);
    std::printf("  update, 100 new among %d         %7.2f s (%+.2f s)\n", count, added.wall,
                added.wall - alone.wall);
    std::printf("    data folder locked for            %7.2f ms\n", locked * 1000);
    // A saver arrangement of every photo, whose entries of the removed ones leave.
    core::SaverArrangement every;
    for (int n = 1; n <= count + 100; ++n) {
        const std::string name = install::PhotoFileName(n, count + 100);
        every.push_back(
            {target + "/PHOTOS\\" + name, target + "/TNS\\t" + name.substr(1), std::int16_t(n)});
    }
    core::WriteSaver(core::SaverFilePath(target + "/"), every);
    for (const std::string& path : moved) fs::remove(path);
    // The removal of what the last update replaced holds the lock of its own
    // hidden folder beside the installation until it is done: waited for
    // here, so that it takes no disk time from the run measured next.
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.path().filename().string().starts_with(".inst.tessera-"))
            if (const int removal =
                    ::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                removal >= 0) {
                ::flock(removal, LOCK_EX);
                ::close(removal);
            }
    const Run removed = Install(update);
    std::printf("  update, 100 removed                 %7.2f s (SAV.DAT of %d entries)\n",
                removed.wall, count + 100);
    std::printf("    data folder locked for            %7.2f ms\n", locked * 1000);
    // What the updates replaced is removed by processes of their own meanwhile.
    std::error_code ec;
    for (int attempt = 0; attempt < 100 && fs::exists(root); ++attempt) {
        fs::remove_all(root, ec);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return first.status || cameraImport.status || fromFolder.status || unchanged.status ||
           added.status || alone.status || removed.status;
}
