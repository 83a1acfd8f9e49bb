// The floating saver on a 1920 x 1080 Xvfb screen, for each background: movement
// ticks per second, CPU time of the process per second of wall time, and the
// area repainted per tick.
//   build/bench/saver [seconds per background, default 12]
#include "BenchSupport.h"
#include "Installer.h"
#include "core/Session.h"
#include "core/Startup.h"
#include "saver/SaverLook.h"
#include "saver/frmSaver.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/resource.h>

namespace {

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU seconds used so far by another process (the X server).
double OtherCpuSeconds(qint64 pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// Counts the pixels that the window and its layers repaint, and the
// movement ticks.
class PaintMeter : public QObject {
public:
    explicit PaintMeter(saver::frmSaver& window) {
        for (QWidget* w : window.findChildren<QWidget*>()) w->installEventFilter(this);
        window.installEventFilter(this);
        connect(window.timerMover, &saver::FrameTimer::Tick, this, [this] { ++ticks; });
    }
    qint64 pixels = 0, ticks = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += qint64(r.width()) * r.height();
        return false;
    }
};

struct Background {
    const char* name;
    std::int16_t backgroundsOn, kind, tile;
};

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 12;
    QTemporaryDir work;

    // A private X server of the size the figures are for.
    QProcess xvfb;
    const QString display = bench::StartXvfb(xvfb, "1920x1080x24", work.path());
    if (display.isEmpty()) {
        std::cerr << "saver: Xvfb did not start\n";
        return 1;
    }
    qputenv("DISPLAY", display.toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_NO_GLIB", "1"); // as tessera itself runs
    qputenv("TESSERA_WINDIR", work.path().toUtf8());
    qputenv("TESSERA_PROGDIR", work.path().toUtf8());
    QProcess::execute("sh", {"-c", "for i in $(seq 100); do xdpyinfo >/dev/null 2>&1 && exit; "
                                   "sleep 0.1; done"});

    QApplication app(argc, argv);
    saver::KeepImageWorkOnOneThread(); // as StartSaver does
    install::InstallerOptions options;
    options.demoCount = 8;
    options.target = (work.path() + "/install").toStdString();
    if (install::RunInstaller(options, std::cerr) != 0) return 1;

    const Background backgrounds[] = {
        {"tiles with trails", 1, 0, 4},
        {"plain colour", 1, 0, 13},
        {"starfield", 1, 1, 4},
    };
    std::printf("floating saver, 1920 x 1080, %d s each, FloatSpeed 20, photo changes every 10 s\n",
                seconds);
    std::printf("%-18s %10s %14s %14s %16s\n", "background", "ticks/s", "CPU % (ours)",
                "CPU % (Xvfb)", "pixels/tick");
    for (const Background& b : backgrounds) {
        core::SoundCues cues([] { return std::unique_ptr<core::SoundDevice>(); });
        core::SeededRandom random(1);
        core::SystemClock clock;
        core::Session session(cues, random, clock);
        if (auto fatal = core::LoadStartup({work.path().toStdString(), work.path().toStdString()},
                                           session)) {
            std::cerr << "saver: " << *fatal << "\n";
            return 1;
        }
        core::SaverSettings& settings = session.settings;
        settings.DisplayMode = core::Floating;
        settings.FloatSpeed = 20;
        settings.PhotoSeconds = 10;
        settings.BackgroundsOn = b.backgroundsOn;
        settings.BackgroundKind = b.kind;
        settings.TileNumber = b.tile;

        saver::frmSaver window(session);
        PaintMeter meter(window);
        window.StartFloating();
        // Let the window settle before measuring.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 500) app.processEvents(QEventLoop::WaitForMoreEvents, 50);

        meter.pixels = meter.ticks = 0;
        const double cpu0 = ProcessCpuSeconds(), xcpu0 = OtherCpuSeconds(xvfb.processId());
        QElapsedTimer wall;
        wall.start();
        QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
        app.exec();
        const double elapsed = wall.nsecsElapsed() / 1e9;
        const double cpu = ProcessCpuSeconds() - cpu0;
        const double xcpu = OtherCpuSeconds(xvfb.processId()) - xcpu0;
        const double ticks = double(meter.ticks);
        std::printf("%-18s %10.1f %14.2f %14.2f %16.0f\n", b.name, ticks / elapsed,
                    100 * cpu / elapsed, 100 * xcpu / elapsed,
                    ticks > 0 ? meter.pixels / ticks : 0.0);
        window.hide();
    }
    const QSize box = ui::PixelSize(core::kPhotoBoxSize);
    std::printf("photo box: %d x %d = %d pixels; screen: %d pixels\n", box.width(), box.height(),
                box.width() * box.height(), 1920 * 1080);
    xvfb.terminate();
    xvfb.waitForFinished();
    return 0;
}
