#pragma once
// What the benchmark programs share: a fixture installation of tiny pictures
// with arrangement files naming every photo, a private X server or Wayland
// compositor, and the figures' arithmetic.
#include "core/Arrangement.h"
#include "core/HostFile.h"
#include "core/Installation.h"
#include "core/Startup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QThread>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iostream>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The middle figure (the upper of the two middle ones), 0 for no figures.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A 1 x 1 24-bit BMP: file header, info header, one padded pixel.
inline const core::Bytes kTinyBitmap = {
    'B',  'M',  58,   0, 0, 0, 0, 0, 0,    0,    54, 0, 0,    0, // file header
    40,   0,    0,    0, 1, 0, 0, 0, 1,    0,    0,  0, 1,    0,
    24,   0, // size, 1 x 1, 24 bits
    0,    0,    0,    0, 4, 0, 0, 0, 0x13, 0x0B, 0,  0, 0x13, 0x0B,
    0,    0,                         // no compression, 4 bytes
    0,    0,    0,    0, 0, 0, 0, 0, // colours
    0x80, 0x40, 0x20, 0,             // the pixel
};

// Plain writes: the pictures are fixtures, and syncing each would dominate the set-up.
inline void WriteBitmap(const fs::path& path) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(kTinyBitmap.data()),
               std::streamsize(kTinyBitmap.size()));
}

inline std::string Numbered(const char* prefix, int i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%05d.bmp", prefix, i);
    return name;
}

// An installation of `photos` photos and thumbnails under root, with SAV.DAT
// naming the first `entries` photos once each (every photo when entries is
// negative) and CAL.DAT one of them a month from January 1997.
// Returns the Windows and program folders that name it.
inline core::StartupFolders MakeInstallation(const fs::path& root, int photos, int entries = -1) {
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
        if (entries >= 0 && i > entries) continue;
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

// A private X server of the given size ("1920x1080x24") on a display it
// chooses itself, as the real-window tests start theirs. Returns the display
// name (":N"), or empty when it does not start.
inline QString StartXvfb(QProcess& xvfb, const QString& size, const QString& folder) {
    const QString displayFile = folder + "/display";
    xvfb.setStandardOutputFile(displayFile);
    xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", size, "-nolisten", "tcp"});
    if (!xvfb.waitForStarted()) return {};
    for (int i = 0; i < 300; ++i) {
        QFile file(displayFile);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray number = file.readAll().trimmed();
            if (!number.isEmpty()) return ":" + QString::fromLatin1(number);
        }
        QThread::msleep(100);
    }
    return {};
}

// A private X server (StartXvfb, 1920 x 1080 unless told) for this process's Qt, on the
// xcb platform without the GLib event loop, as tessera itself runs. False,
// having said so on stderr after the bench's name, when it does not start.
inline bool UseXvfb(QProcess& xvfb, const QString& folder, const char* bench,
                    const QString& screen = "1920x1080") {
    const QString display = StartXvfb(xvfb, screen + "x24", folder);
    if (display.isEmpty()) {
        std::cerr << bench << ": Xvfb did not start\n";
        return false;
    }
    qputenv("DISPLAY", display.toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_NO_GLIB", "1");
    return true;
}

// A private headless sway with one output of the screen's size, drawn by its pixman
// renderer without direct scan-out (as on a machine without a GPU), in a
// runtime folder under folder. sway refuses to run as root: as root it runs
// as the user nobody. Returns the absolute path of its socket, which
// WAYLAND_DISPLAY may name, or empty (said on stderr) when it does not start.
inline QString StartHeadlessSway(QProcess& sway, const QString& folder, const char* bench,
                                 const QString& screen = "1920x1080") {
    const QString run = folder + "/sway-run";
    QDir().mkpath(run);
    QFile config(run + "/sway.conf");
    if (!config.open(QIODevice::WriteOnly)) return {};
    config.write("xwayland disable\ndefault_border none\noutput HEADLESS-1 resolution " +
                 screen.toUtf8() + " position 0 0\n");
    config.close();
    QStringList command = {"sway", "-D", "noscanout", "-c", config.fileName()};
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody) {
            std::cerr << bench << ": running as root, and there is no user nobody for sway\n";
            return {};
        }
        ::chmod(folder.toLocal8Bit().constData(), 0711);
        for (const QString& path : {run, config.fileName()})
            if (::chown(path.toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid) != 0)
                return {};
        command =
            QStringList{"setpriv", "--reuid=" + QString::number(nobody->pw_uid),
                        "--regid=" + QString::number(nobody->pw_gid), "--clear-groups", "--"} +
            command;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", run);
    env.insert("WLR_BACKENDS", "headless");
    env.insert("WLR_RENDERER", "pixman");
    env.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    env.insert("WLR_HEADLESS_OUTPUTS", "1");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    sway.setProcessEnvironment(env);
    sway.setStandardOutputFile(QProcess::nullDevice());
    sway.setStandardErrorFile(folder + "/sway.log");
    sway.start(command.takeFirst(), command);
    if (sway.waitForStarted()) {
        for (int i = 0; i < 300; ++i) {
            for (const QString& name : QDir(run).entryList({"wayland-*"}, QDir::System))
                if (!name.endsWith(".lock")) return run + "/" + name;
            QThread::msleep(100);
        }
    }
    std::cerr << bench << ": sway did not start (is it installed?)\n";
    return {};
}

// StartHeadlessSway for this process's Qt and the programs it starts: the
// wayland platform, without the GLib event loop and without window frames,
// as tessera /s runs.
inline bool UseHeadlessSway(QProcess& sway, const QString& folder, const char* bench,
                            const QString& screen = "1920x1080") {
    const QString socket = StartHeadlessSway(sway, folder, bench, screen);
    if (socket.isEmpty()) return false;
    qunsetenv("DISPLAY");
    qputenv("WAYLAND_DISPLAY", socket.toUtf8());
    qputenv("QT_QPA_PLATFORM", "wayland");
    qputenv("QT_NO_GLIB", "1");
    qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    return true;
}

// Waits, for 10 s at the most, until the X server answers a client.
inline void WaitUntilXAnswers() {
    QProcess::execute("sh", {"-c", "for i in $(seq 100); do xdpyinfo >/dev/null 2>&1 && exit; "
                                   "sleep 0.1; done"});
}

} // namespace bench
