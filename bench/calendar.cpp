// Time from start to the calendar on screen, in calendar mode, with 10,000
// photos and a calendar arrangement of 10,000 months, on a private Xvfb:
// the application object, the start-up files, and StartSaver until the
// calendar window is exposed. The first run is cold (fonts, plugins); the
// others give the median.
//   build/bench/calendar [runs, default 7]
#include "BenchSupport.h"
#include "core/Session.h"
#include "platform/EndProgram.h"
#include "saver/StartSaver.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <vector>

namespace {

using bench::Clock;
using bench::Ms;

// Runs the calendar mode's start and returns when the calendar is on screen
// (its window exposed), having closed it again.
void RunUntilCalendarShows(core::Session& session) {
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed()) return;
        poll.stop();
        dialog->done(0);
    });
    poll.start();
    saver::StartSaver(session);
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 7;
    constexpr int kPhotos = 10000;
    std::string pattern = (bench::fs::temp_directory_path() / "tessera-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const bench::fs::path root = pattern;
    const core::StartupFolders folders = bench::MakeInstallation(root, kPhotos);
    core::SaverSettings settings;
    settings.DisplayMode = core::Calendar;
    core::WriteSettings(folders.programDir, settings);

    QProcess xvfb;
    if (!bench::UseXvfb(xvfb, QString::fromStdString(pattern), "calendar")) return 1;
    platform::SetEndProgramHandler([](int) {});

    const auto start = Clock::now();
    QApplication app(argc, argv);
    const double appMs = Ms(start, Clock::now());
    std::vector<double> files, shown;
    for (int run = 0; run < runs; ++run) {
        const auto t0 = run == 0 ? start : Clock::now();
        core::SoundCues cues([] { return std::unique_ptr<core::SoundDevice>(); });
        core::SeededRandom random(run);
        core::SystemClock clock;
        core::Session session(cues, random, clock);
        if (auto fatal = core::LoadStartup(folders, session)) {
            std::cerr << "calendar: " << *fatal << "\n";
            return 1;
        }
        const auto t1 = Clock::now();
        RunUntilCalendarShows(session);
        const auto t2 = Clock::now();
        files.push_back(Ms(t0, t1));
        shown.push_back(Ms(t0, t2));
    }
    std::printf("calendar mode, %d photos and calendar entries, 1920 x 1080 Xvfb\n", kPhotos);
    std::printf("first run (from the start of the process's Qt): application %.1f ms, start-up "
                "files done at %.1f ms, calendar on screen at %.1f ms\n",
                appMs, files[0], shown[0]);
    std::vector<double> warmFiles(files.begin() + 1, files.end());
    std::vector<double> warmShown(shown.begin() + 1, shown.end());
    std::sort(warmFiles.begin(), warmFiles.end());
    std::sort(warmShown.begin(), warmShown.end());
    std::printf("later runs, median of %d: start-up files %.1f ms, calendar on screen %.1f ms\n",
                runs - 1, warmFiles[warmFiles.size() / 2], warmShown[warmShown.size() / 2]);
    xvfb.terminate();
    xvfb.waitForFinished();
    std::error_code ec;
    bench::fs::remove_all(root, ec);
    return 0;
}
