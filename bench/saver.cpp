// The saver on a private Xvfb screen of 1920 x 1080, then of 3840 x 2160 (the
// saver fitted to each: 2.25 and 4.5 times the design), or with -w on a
// private headless sway of those sizes (its pixman renderer draws what the
// saver hands it), case by case:
// - floating over each background, and the centred photo between two photo
//   changes: movement ticks per second, CPU time of this process and of the X
//   server per second of wall time, and the area that Qt repaints per tick;
// - 50 photo changes at PhotoSeconds 1, centred: how long they take against
//   50 s, from the first change that the photo timer makes to the 50th after
//   it, and the shortest and longest time between two changes (each change
//   counted when the photo box paints the new photo);
// - the floor under the floating cases: what the least that any client could
//   do costs this process and the X server (a pixmap of the photo box's size
//   copied into a window, at a new place each tick, 60 ticks a second, by a
//   program that does nothing else: xcb alone, no toolkit), with the pixels
//   it copies per tick;
// - the peak resident memory of the real `tessera /s` in each display case,
//   and what it holds at the end: the buffers it shares with the display
//   server, the program and its libraries, and its own allocations.
// Each case runs `runs` times; the figures are the median and the range.
//   build/bench/saver [-w] [-s seconds per case, default 12] [-r runs, default 1]
//                     [--screen WxH: that screen only] [case ...]
// Cases: trails still black colour stars centred floor changes memory
// (default: all; floor only on X).
#include "BenchSupport.h"
#include "Installer.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "saver/ImageThreads.h"
#include "saver/SaverWindow.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPaintEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <vector>
#include <xcb/xcb.h>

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

// A field of /proc/PID/status in MiB ("VmHWM", "VmRSS"); 0 when not there.
double StatusMiB(qint64 pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name + ":", 0) == 0) return std::stod(line.substr(name.size() + 1)) / 1024;
    return 0;
}

// What a process holds in memory now (MiB), from /proc/PID/smaps: the
// buffers shared with the display server (the canvas's memfd buffers on
// Wayland, shared-memory segments on X), the program and its libraries, and
// the rest (its own allocations).
struct MemoryParts {
    double buffers = 0, code = 0, own = 0;
};

MemoryParts MemoryPartsOf(qint64 pid) {
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    MemoryParts parts;
    double* part = &parts.own;
    for (std::string line; std::getline(smaps, line);) {
        if (line.rfind("Rss:", 0) == 0) {
            *part += std::stod(line.substr(4)) / 1024;
            continue;
        }
        // A mapping's line: its address range first, its file last.
        const std::size_t dash = line.find('-');
        if (dash == std::string::npos || dash == 0 || line.find(':') < dash) continue;
        const std::size_t file = line.find('/');
        const std::string name = file == std::string::npos ? "" : line.substr(file);
        if (name.find("memfd:") != std::string::npos || name.find("SYSV") != std::string::npos)
            part = &parts.buffers;
        else if (!name.empty())
            part = &parts.code;
        else
            part = &parts.own;
    }
    return parts;
}

// Counts the pixels that the window and its layers repaint, and the
// movement ticks.
class PaintMeter : public QObject {
public:
    explicit PaintMeter(saver::SaverWindow& window) {
        for (QWidget* w : window.findChildren<QWidget*>()) w->installEventFilter(this);
        window.installEventFilter(this);
        connect(window.timerMover, &ui::FrameTimer::Tick, this, [this] { ++ticks; });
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

// The moments at which the photo box first paints each new photo.
class ChangeMeter : public QObject {
public:
    explicit ChangeMeter(saver::SaverWindow& window) : window_(window) {
        window.IMGPhoto->installEventFilter(this);
        clock_.start();
    }
    std::vector<double> seconds;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && window_.PhotoIndex != shown_) {
            shown_ = window_.PhotoIndex;
            seconds.push_back(clock_.nsecsElapsed() / 1e9);
        }
        return false;
    }

private:
    saver::SaverWindow& window_;
    QElapsedTimer clock_;
    int shown_ = 0;
};

struct Case {
    const char* key;
    const char* name;
    std::int16_t mode, backgroundsOn, kind, tile;
    std::int16_t transitions = 1; // on, as a new settings file has them
};

// The display cases: floating over each background (over the tiles also
// without transitions, where only the photo's moves cost), and centred over
// tiles.
const Case kCases[] = {
    {"trails", "floating, tiles with trails", core::Floating, 1, 0, 4},
    {"still", "trails, no transitions", core::Floating, 1, 0, 4, 0},
    {"black", "floating, black", core::Floating, 0, 0, 4},
    {"colour", "floating, plain colour", core::Floating, 1, 0, 13},
    {"stars", "floating, starfield", core::Floating, 1, 1, 4},
    {"centred", "centred, between changes", core::Centered, 1, 0, 4},
};
const Case& kCentred = kCases[5];

core::SaverSettings SettingsFor(const Case& c) {
    core::SaverSettings s;
    s.Transitions = c.transitions;
    s.DisplayMode = c.mode;
    s.FloatSpeed = 20;
    // The floating cases see a photo change every 10 s; the centred one none.
    s.PhotoSeconds = c.mode == core::Centered ? 3600 : 10;
    s.BackgroundsOn = c.backgroundsOn;
    s.BackgroundKind = c.kind;
    s.TileNumber = c.tile;
    return s;
}

struct Figures {
    std::vector<double> ticks, ours, x, pixels;
};

// Median and range of a list of figures, as "median [least-most]".
std::string Spread(std::vector<double> v, const char* format) {
    if (v.empty()) return "-";
    std::sort(v.begin(), v.end());
    char median[32], low[32], high[32];
    std::snprintf(median, sizeof median, format, v[v.size() / 2]);
    if (v.size() == 1) return median;
    std::snprintf(low, sizeof low, format, v.front());
    std::snprintf(high, sizeof high, format, v.back());
    return std::string(median) + " [" + low + "-" + high + "]";
}

void PrintRow(const char* name, const Figures& f) {
    std::printf("%-28s %18s %22s %22s %22s\n", name, Spread(f.ticks, "%.1f").c_str(),
                Spread(f.ours, "%.2f").c_str(), Spread(f.x, "%.2f").c_str(),
                Spread(f.pixels, "%.0f").c_str());
    std::fflush(stdout);
}

class Bench {
public:
    Bench(QApplication& app, const QString& work, qint64 xvfbPid)
        : app_(app), work_(work), xvfbPid_(xvfbPid) {}

    bool LoadSession(core::Session& session) {
        const std::string dir = work_.toStdString();
        if (auto fatal = core::LoadStartup({dir, dir}, session)) {
            std::cerr << "saver: " << *fatal << "\n";
            return false;
        }
        return true;
    }

    // Runs the event loop until the time is up or done() holds. The loop
    // waits for events; a timer wakes it to look at both. (processEvents with
    // a time limit does not wait: it would spin a core beside the saver.)
    void RunFor(int ms, const std::function<bool()>& done = {}) {
        QElapsedTimer clock;
        clock.start();
        QTimer look;
        look.start(10);
        while (clock.elapsed() < ms && !(done && done()))
            app_.processEvents(QEventLoop::WaitForMoreEvents);
    }

    // Each run's photo change has the effect of another seed: the saver picks
    // its effects at random, and their costs differ several times over.
    void MeasureCpu(const Case& c, int seconds, int run, Figures& figures) {
        core::SoundCues cues([] { return std::unique_ptr<core::SoundDevice>(); });
        core::SeededRandom random(std::uint64_t(1 + run));
        core::SystemClock clock;
        core::Session session(cues, random, clock);
        if (!LoadSession(session)) return;
        session.settings = SettingsFor(c);
        saver::SaverWindow window(session);
        PaintMeter meter(window);
        if (c.mode == core::Centered)
            window.StartCentred();
        else
            window.StartFloating();
        // The window settles and the first photo's transition ends.
        RunFor(500);
        RunFor(5000, [&] { return !window.IMGPhoto->EffectRunning(); });
        RunFor(200);
        meter.pixels = meter.ticks = 0;
        const double cpu0 = ProcessCpuSeconds(), xcpu0 = OtherCpuSeconds(xvfbPid_);
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double elapsed = wall.nsecsElapsed() / 1e9;
        const double ticks = double(meter.ticks);
        figures.ticks.push_back(ticks / elapsed);
        figures.ours.push_back(100 * (ProcessCpuSeconds() - cpu0) / elapsed);
        figures.x.push_back(100 * (OtherCpuSeconds(xvfbPid_) - xcpu0) / elapsed);
        figures.pixels.push_back(c.mode == core::Centered ? 0
                                 : ticks > 0              ? meter.pixels / ticks
                                                          : 0.0);
        window.hide();
    }

    // The photo changes of a centred saver at PhotoSeconds 1: the time from
    // the first photo to the 50th change, and the shortest and longest gap.
    bool MeasureChanges(double& total, double& shortest, double& longest) {
        constexpr int kChanges = 50;
        core::SoundCues cues([] { return std::unique_ptr<core::SoundDevice>(); });
        core::SeededRandom random(1);
        core::SystemClock clock;
        core::Session session(cues, random, clock);
        if (!LoadSession(session)) return false;
        session.settings = SettingsFor(kCentred);
        session.settings.PhotoSeconds = 1;
        saver::SaverWindow window(session);
        ChangeMeter meter(window);
        window.StartCentred();
        // The first photo shows once the window is on the screen; the changes
        // are counted from the first change that the photo timer makes.
        RunFor((kChanges + 10) * 1000, [&] { return meter.seconds.size() > kChanges + 1; });
        window.hide();
        if (meter.seconds.size() <= kChanges + 1) return false;
        total = meter.seconds[kChanges + 1] - meter.seconds[1];
        shortest = 1e9;
        longest = 0;
        for (int i = 2; i <= kChanges + 1; ++i) {
            const double gap = meter.seconds[i] - meter.seconds[i - 1];
            shortest = std::min(shortest, gap);
            longest = std::max(longest, gap);
        }
        return true;
    }

    // Runs the real program in a display case for a few seconds with a photo
    // change every second, and gives its peak resident memory (MiB) and what
    // it holds at the end.
    double MeasureMemory(const Case& c, MemoryParts& parts) {
        core::SaverSettings settings = SettingsFor(c);
        settings.PhotoSeconds = 1;
        core::WriteSettings(work_.toStdString(), settings);
        const QString tessera = QCoreApplication::applicationDirPath() + "/../tessera";
        QProcess saver;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // tessera sets these itself
        env.remove("QT_NO_GLIB");
        env.remove("QT_WAYLAND_DISABLE_WINDOWDECORATION");
        env.insert("XDG_RUNTIME_DIR", work_ + "/run");
        saver.setProcessEnvironment(env);
        saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        saver.start(tessera, {"/s"});
        if (!saver.waitForStarted()) return 0;
        QThread::msleep(4000);
        const double peak = StatusMiB(saver.processId(), "VmHWM");
        parts = MemoryPartsOf(saver.processId());
        saver.terminate();
        if (!saver.waitForFinished(10000)) saver.kill();
        saver.waitForFinished();
        return peak;
    }

private:
    QApplication& app_;
    QString work_;
    qint64 xvfbPid_;
};

// The floor: a window over the screen on a connection of its own, and a
// pixmap of the box's size copied into it at a new place each tick, 60 ticks
// a second on the clock's absolute times, for that many seconds.
void MeasureFloor(QSize screen, QSize box, int seconds, qint64 xvfbPid, Figures& figures) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t attributes[] = {root->black_pixel, 1};
    xcb_create_window(c, root->root_depth, window, root->root, 0, 0, std::uint16_t(screen.width()),
                      std::uint16_t(screen.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      root->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, attributes);
    xcb_map_window(c, window);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const std::uint32_t exposures = 0;
    xcb_create_gc(c, gc, window, XCB_GC_GRAPHICS_EXPOSURES, &exposures);
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    const auto w = std::uint16_t(box.width()), h = std::uint16_t(box.height());
    xcb_create_pixmap(c, root->root_depth, pixmap, window, w, h);
    // A photo's worth of pixels, a row at a time.
    std::vector<std::uint32_t> row(w);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) row[std::size_t(x)] = std::uint32_t(x * 7 + y * 13) & 0xffffff;
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, w, 1, 0, std::int16_t(y), 0,
                      root->root_depth, w * 4u, reinterpret_cast<const std::uint8_t*>(row.data()));
    }
    const auto sync = [c] {
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    };
    sync();

    const int ticks = seconds * 60;
    const double cpu0 = ProcessCpuSeconds(), xcpu0 = OtherCpuSeconds(xvfbPid);
    QElapsedTimer wall;
    wall.start();
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    int x = 0, y = 0, dx = 3, dy = 3;
    for (int tick = 0; tick < ticks; ++tick) {
        next.tv_nsec += 16'666'667;
        if (next.tv_nsec >= 1'000'000'000) {
            next.tv_nsec -= 1'000'000'000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        if (x + dx < 0 || x + dx + w > screen.width()) dx = -dx;
        if (y + dy < 0 || y + dy + h > screen.height()) dy = -dy;
        x += dx;
        y += dy;
        xcb_copy_area(c, pixmap, window, gc, 0, 0, std::int16_t(x), std::int16_t(y), w, h);
        xcb_flush(c);
    }
    sync();
    const double elapsed = wall.nsecsElapsed() / 1e9;
    figures.ticks.push_back(ticks / elapsed);
    figures.ours.push_back(100 * (ProcessCpuSeconds() - cpu0) / elapsed);
    figures.x.push_back(100 * (OtherCpuSeconds(xvfbPid) - xcpu0) / elapsed);
    figures.pixels.push_back(double(w) * h);
    xcb_disconnect(c);
}

} // namespace

// Runs this bench again for each screen size, one X server each.
int RunForEachScreen(int argc, char** argv) {
    int status = 0;
    for (const char* screen : {"1920x1080", "3840x2160"}) {
        QStringList args;
        for (int i = 1; i < argc; ++i) args << argv[i];
        args << "--screen" << screen;
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QString::fromLocal8Bit(argv[0]), args);
        if (!run.waitForStarted() || !run.waitForFinished(-1) || run.exitCode() != 0) status = 1;
        std::printf("\n");
        std::fflush(stdout);
    }
    return status;
}

int main(int argc, char** argv) {
    int seconds = 12, runs = 1;
    bool wayland = false;
    QString screen;
    std::set<std::string> chosen;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-w"))
            wayland = true;
        else if (!std::strcmp(argv[i], "-s") && i + 1 < argc)
            seconds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "-r") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--screen") && i + 1 < argc)
            screen = argv[++i];
        else
            chosen.insert(argv[i]);
    }
    if (screen.isEmpty()) return RunForEachScreen(argc, argv);
    const QStringList sides = screen.split('x');
    const int screenWidth = sides.value(0).toInt(), screenHeight = sides.value(1).toInt();
    if (screenWidth <= 0 || screenHeight <= 0) {
        std::fprintf(stderr, "saver: --screen WxH, not %s\n", qPrintable(screen));
        return 1;
    }
    const auto wanted = [&](const char* key) { return chosen.empty() || chosen.count(key); };
    QTemporaryDir work;

    // A private X server (or sway) of the size the figures are for.
    QProcess xvfb;
    if (wayland ? !bench::UseHeadlessSway(xvfb, work.path(), "saver", screen)
                : !bench::UseXvfb(xvfb, work.path(), "saver", screen))
        return 1;
    qputenv("TESSERA_WINDIR", work.path().toUtf8());
    qputenv("TESSERA_PROGDIR", work.path().toUtf8());
    QDir(work.path()).mkpath("run");
    QFile::setPermissions(work.path() + "/run",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!wayland) bench::WaitUntilXAnswers();

    // The application ends before its display server: Qt takes a compositor
    // that goes first for a failure.
    const int status = [&] {
        QApplication app(argc, argv);
        saver::KeepImageWorkOnOneThread(); // as StartSaver does
        install::InstallerOptions options;
        options.demoCount = 8;
        options.target = (work.path() + "/install").toStdString();
        if (install::RunInstaller(options, std::cerr, std::cerr) != 0) return 1;
        Bench bench(app, work.path(), xvfb.processId());

        const ui::PixelScale scale(
            core::SaverScaleFactor(core::SaverScale::Fit, screenWidth, screenHeight));
        const char* server = wayland ? "sway" : "Xvfb";
        std::printf("saver on %d x %d %s (the design at %.2f times), %d s a case, %d run(s): "
                    "median [range]\n",
                    screenWidth, screenHeight, wayland ? "headless sway (pixman)" : "Xvfb",
                    scale.Factor(), seconds, runs);
        std::printf(
            "measured from the end of the first photo's transition; floating at FloatSpeed "
            "20 with a photo change every 10 s (each run's with another effect, as the saver picks "
            "them), centred without one\n");
        const std::string serverCpu = std::string("CPU % (") + server + ")";
        std::printf("%-28s %18s %22s %22s %22s\n", "case", "ticks/s", "CPU % (ours)",
                    serverCpu.c_str(), "pixels/tick");
        for (const Case& c : kCases) {
            if (!wanted(c.key)) continue;
            Figures f;
            for (int run = 0; run < runs; ++run) bench.MeasureCpu(c, seconds, run, f);
            PrintRow(c.name, f);
        }
        if (!wayland && wanted("floor")) {
            Figures f;
            for (int run = 0; run < runs; ++run)
                MeasureFloor({screenWidth, screenHeight}, scale.Size(core::kPhotoBoxSize), seconds,
                             xvfb.processId(), f);
            PrintRow("floor: a copy a tick", f);
        }
        if (wanted("changes")) {
            std::vector<double> totals, shortest, longest;
            for (int run = 0; run < runs; ++run) {
                double t = 0, s = 0, l = 0;
                if (!bench.MeasureChanges(t, s, l)) {
                    std::printf("50 photo changes: fewer changes than that within 60 s\n");
                    break;
                }
                totals.push_back(t);
                shortest.push_back(s);
                longest.push_back(l);
            }
            std::vector<double> off;
            for (double t : totals) off.push_back(100 * (t / 50 - 1));
            std::printf("50 photo changes at PhotoSeconds 1, centred: %s s (%s %% off 50 s), gaps "
                        "%s to %s s\n",
                        Spread(totals, "%.3f").c_str(), Spread(off, "%+.3f").c_str(),
                        Spread(shortest, "%.3f").c_str(), Spread(longest, "%.3f").c_str());
            std::fflush(stdout);
        }
        if (wanted("memory")) {
            std::printf(
                "peak resident memory of tessera /s (MiB), 4 s with a photo change a second; at "
                "the end: buffers shared with the display server, program and libraries, "
                "its own allocations\n");
            for (const Case& c : kCases) {
                std::vector<double> peaks, buffers, code, own;
                for (int run = 0; run < runs; ++run) {
                    MemoryParts parts;
                    peaks.push_back(bench.MeasureMemory(c, parts));
                    buffers.push_back(parts.buffers);
                    code.push_back(parts.code);
                    own.push_back(parts.own);
                }
                std::printf("  %-28s %-18s buffers %s, code %s, own %s\n", c.name,
                            Spread(peaks, "%.1f").c_str(), Spread(buffers, "%.1f").c_str(),
                            Spread(code, "%.1f").c_str(), Spread(own, "%.1f").c_str());
                std::fflush(stdout);
            }
        }
        const QSize box = scale.Size(core::kPhotoBoxSize);
        std::printf("photo box: %d x %d = %d pixels; screen: %d pixels\n", box.width(),
                    box.height(), box.width() * box.height(), screenWidth * screenHeight);
        return 0;
    }();
    xvfb.terminate();
    xvfb.waitForFinished();
    return status;
}
