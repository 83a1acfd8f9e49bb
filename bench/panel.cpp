// Time from start to the setup panel on screen, and from a click on Choose
// Tile to the tile chooser on screen, on a demo installation of 24 photos and
// a private 1920 x 1080 Xvfb. The first run is cold (fonts, plugins); the
// others give the median. The cues are silent: with a sound device the click
// plays (and holds the thread) before the chooser opens, which adds the
// click's length, printed at the end.
//   build/bench/panel [runs, default 7] [tessera program, default ../tessera]
// With the program there, the time from its start to its panel's window
// being mapped is measured too (seen by xev on the root window).
#include "BenchSupport.h"
#include "Installer.h"
#include "core/HostPath.h"
#include "core/Installation.h"
#include "core/Session.h"
#include "core/Wave.h"
#include "platform/EndProgram.h"
#include "setup/SetupPanel.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

namespace {

using bench::Clock;
using bench::Median;
using bench::Ms;

// Notes when the first paint of a widget is on screen: the event loop's turn
// after the paint, by when the window's picture has gone to the display.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& widget) { widget.installEventFilter(this); }
    std::optional<Clock::time_point> painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, this, [this] { painted = Clock::now(); });
        }
        return false;
    }

private:
    bool seen_ = false;
};

void ClickOn(QWidget& widget) {
    const QPointF at = QRectF(widget.rect()).center();
    const QPointF global = widget.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QApplication::sendEvent(&widget, &release);
}

void WaitFor(const std::function<bool()>& done) {
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
}

struct Run {
    double files, shown, chooser;
};

// Runs the configuration mode's panel until it is on screen, then clicks
// Choose Tile and waits for the chooser's last cell to be painted.
Run RunOnce(const core::StartupFolders& folders, Clock::time_point t0) {
    core::SoundCues cues([] { return std::unique_ptr<core::SoundDevice>(); });
    core::SeededRandom random(1);
    core::SystemClock clock;
    core::Session session(cues, random, clock);
    if (auto fatal = core::LoadStartup(folders, session)) {
        std::cerr << "panel: " << *fatal << "\n";
        std::exit(1);
    }
    const core::TwipsSize screen{1920 * core::kTwipsPerPixel, 1080 * core::kTwipsPerPixel};
    session.positions = core::ComputeCentredPositions(screen.width, screen.height);
    cues.OpenClickSound(session.installation.InstallDir);
    session.ConfigMode = 1;
    session.sets = core::ReadSetList(session.installation.InstallDir);
    const auto t1 = Clock::now();
    Run run{Ms(t0, t1), 0, 0};
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* panel = qobject_cast<setup::SetupPanel*>(QApplication::activeModalWidget());
        if (!panel || !panel->windowHandle() || !panel->windowHandle()->isExposed()) return;
        poll.stop();
        run.shown = Ms(t0, Clock::now());
        PaintWatch watch(*panel->frameTiles->tile[19]);
        const auto click = Clock::now();
        ClickOn(*panel->btnChooseTile);
        WaitFor([&] { return watch.painted.has_value(); });
        run.chooser = watch.painted ? Ms(click, *watch.painted) : -1;
        panel->done(0);
    });
    poll.start();
    setup::RunSetupPanel(session);
    return run;
}

// Watches the screen's windows being mapped, through xev on the root window.
class MapWatch {
public:
    bool Start() {
        xev_.start("stdbuf", {"-oL", "xev", "-root", "-event", "substructure"});
        if (!xev_.waitForStarted()) return false;
        // Ready once it reports a window of our own being mapped.
        QWidget probe;
        probe.resize(10, 10);
        for (int attempt = 0; attempt < 50; ++attempt) {
            probe.show();
            QApplication::processEvents();
            if (WaitForMap(100)) {
                probe.hide();
                QApplication::processEvents();
                WaitForMap(50);
                return true;
            }
            probe.hide();
            QApplication::processEvents();
        }
        return false;
    }
    // True when a window was mapped within ms.
    bool WaitForMap(int ms) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            if (xev_.readAll().contains("MapNotify")) return true;
            xev_.waitForReadyRead(5);
        }
        return false;
    }
    void Drain() { xev_.readAll(); }
    ~MapWatch() {
        xev_.kill();
        xev_.waitForFinished();
    }

private:
    QProcess xev_;
};

// The real program: from its start to its first window mapped.
std::optional<double> RealProgramMs(const QString& program, MapWatch& watch) {
    watch.Drain();
    QProcess tessera;
    const auto t0 = Clock::now();
    tessera.start(program, {"/c"});
    if (!tessera.waitForStarted()) return std::nullopt;
    std::optional<double> shown;
    if (watch.WaitForMap(10000)) shown = Ms(t0, Clock::now());
    tessera.kill();
    tessera.waitForFinished();
    return shown;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 7;
    const std::filesystem::path here = std::filesystem::absolute(argv[0]).parent_path();
    const QString program = QString::fromStdString(argc > 2 ? std::string(argv[2])
                                                            : (here / ".." / "tessera").string());
    QTemporaryDir work;
    QProcess xvfb;
    if (!bench::UseXvfb(xvfb, work.path(), "panel")) return 1;
    qputenv("TESSERA_WINDIR", work.path().toUtf8());
    qputenv("TESSERA_PROGDIR", work.path().toUtf8());
    bench::WaitUntilXAnswers();
    platform::SetEndProgramHandler([](int) {});

    // The installer program makes the installation, so that this process's
    // first run finds Qt cold; without it, the installer runs in here after
    // the application object is made.
    const std::string target = (work.path() + "/install").toStdString();
    const std::filesystem::path installer = here / ".." / "tessera-install";
    const bool installed =
        std::filesystem::exists(installer) &&
        std::system(
            ("'" + installer.string() + "' --demo 24 '" + target + "' >/dev/null").c_str()) == 0;
    const core::StartupFolders folders{work.path().toStdString(), work.path().toStdString()};
    // Centered mode, in which Choose Tile is enabled, with tile picture 4.
    core::SaverSettings settings;
    settings.DisplayMode = core::Centered;
    core::WriteSettings(folders.programDir, settings);

    const auto start = Clock::now();
    QApplication app(argc, argv);
    const double appMs = Ms(start, Clock::now());
    if (!installed) {
        install::InstallerOptions options;
        options.demoCount = 24;
        options.target = target;
        if (install::RunInstaller(options, std::cerr, std::cerr) != 0) return 1;
    }
    std::vector<Run> all;
    for (int run = 0; run < runs; ++run)
        all.push_back(RunOnce(folders, run == 0 ? start : Clock::now()));

    std::printf("setup panel, demo installation of 24 photos, 1920 x 1080 Xvfb, silent cues\n");
    std::printf(
        "first run (from the start of the process's Qt): application %.1f ms, start-up "
        "files done at %.1f ms, panel on screen at %.1f ms; Choose Tile to chooser %.1f ms\n",
        appMs, all[0].files, all[0].shown, all[0].chooser);
    std::vector<double> files, shown, chooser;
    for (std::size_t i = 1; i < all.size(); ++i) {
        files.push_back(all[i].files);
        shown.push_back(all[i].shown);
        chooser.push_back(all[i].chooser);
    }
    std::printf("later runs, median of %d: start-up files %.1f ms, panel on screen %.1f ms, "
                "Choose Tile to chooser on screen %.1f ms\n",
                runs - 1, Median(files), Median(shown), Median(chooser));
    const auto click = core::ReadStoredFile(core::DataFilePath(target + "/", core::kClickWave));
    if (const auto wave = click ? core::ParseWave(*click) : std::nullopt)
        std::printf("the click sound, which plays before the chooser opens: %.1f ms\n",
                    1000.0 * double(wave->Frames()) / wave->sampleRate);
    MapWatch watch;
    if (QFile::exists(program) && watch.Start()) {
        std::vector<double> real;
        for (int run = 0; run < runs; ++run)
            if (auto ms = RealProgramMs(program, watch)) real.push_back(*ms);
        if (real.empty())
            std::printf("the real program (%s) showed no panel\n", qPrintable(program));
        else
            std::printf("the real program, from its start to its panel's window mapped: first "
                        "%.1f ms, median %.1f ms\n",
                        real[0], Median(real));
    }
    xvfb.terminate();
    xvfb.waitForFinished();
    return 0;
}
