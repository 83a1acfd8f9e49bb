// The photo editor with 10,000 installed photos and a saver arrangement of
// 10,000 entries, on a private Xvfb:
// - open: from creating the window to its filled window on screen (exposed);
//   the first run is cold (fonts, plugins), the others give the median;
// - scroll: the strip moved on by one photo (the scroll bar's value, which
//   reads the thumbnail that comes into view) and the strip repainted.
//   build/bench/editor [runs, default 7] [scrolls, default 200]
#include "BenchSupport.h"
#include "core/Session.h"
#include "editor/EditorWindow.h"
#include "platform/EndProgram.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <iostream>
#include <vector>

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

// Runs the events until the window is on screen.
void WaitUntilExposed(QWidget& window) {
    QElapsedTimer limit;
    limit.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) &&
           limit.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 7;
    const int scrolls = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    constexpr int kPhotos = 10000;
    std::string pattern = (bench::fs::temp_directory_path() / "tessera-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const bench::fs::path root = pattern;
    const core::StartupFolders folders = bench::MakeInstallation(root, kPhotos);

    QProcess xvfb;
    if (!bench::UseXvfb(xvfb, QString::fromStdString(pattern), "editor")) return 1;
    platform::SetEndProgramHandler([](int) {});
    QApplication app(argc, argv);

    core::SoundCues cues([] { return std::unique_ptr<core::SoundDevice>(); });
    core::SeededRandom random(1);
    core::SystemClock clock;
    core::Session session(cues, random, clock);
    if (auto fatal = core::LoadStartup(folders, session)) {
        std::cerr << "editor: " << *fatal << "\n";
        return 1;
    }
    session.ConfigMode = 1;

    std::vector<double> opens, scrollTimes;
    for (int run = 0; run < runs; ++run) {
        const auto t0 = Clock::now();
        editor::EditorWindow window(session);
        window.OpenEditor();
        window.show();
        WaitUntilExposed(window);
        opens.push_back(Ms(t0, Clock::now()));
        if (run + 1 < runs) continue;
        // The last window scrolls, one photo at a time, through fresh thumbnails.
        for (int i = 0; i < scrolls; ++i) {
            const auto s0 = Clock::now();
            window.spinCal->setValue(window.spinCal->value() + 1);
            window.frameMList[0]->repaint();
            scrollTimes.push_back(Ms(s0, Clock::now()));
        }
    }
    std::printf("editor, %d photos and %zu saver entries, 1920 x 1080 Xvfb\n", kPhotos,
                session.saver.size());
    std::printf("open: first run %.1f ms; later runs, median of %d: %.1f ms\n", opens[0], runs - 1,
                Median(std::vector<double>(opens.begin() + 1, opens.end())));
    std::printf("strip scroll by one photo, %d scrolls: median %.2f ms, slowest %.2f ms\n", scrolls,
                Median(scrollTimes), *std::max_element(scrollTimes.begin(), scrollTimes.end()));
    xvfb.terminate();
    xvfb.waitForFinished();
    std::error_code ec;
    bench::fs::remove_all(root, ec);
    return 0;
}
