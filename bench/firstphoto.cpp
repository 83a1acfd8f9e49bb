// Time from start to the first photo on the screen with 10,000 photos: the
// real `tessera /s` (centred, no transition, black background) against
// simple image viewers on the same photo, on a private 1920 x 1080 Xvfb.
//   - feh on the whole folder of photos (it lists and sorts the 10,000 names,
//     as tessera does, and shows the first), full-screen;
//   - ImageMagick's display on the one photo, centred on a backdrop.
// Each program is timed the same way: from just before it is started to the
// moment the pixel in the middle of the screen has the photo's colour, read
// from the X server every 0.2 ms (to within a few steps of each channel: the
// saver draws the photo from its large JPEG copy, fitted to the screen). Rounds run the programs in
// turn, after one round that warms the caches; the figures are medians with their ranges. With -w,
// tessera is timed on a private headless sway of that size too, the pixel read by grim (a few
// milliseconds a read), against its time on Xvfb.
//   build/bench/firstphoto [-w] [rounds, default 11] [another tessera, to time beside]
#include "BenchSupport.h"
#include "core/Settings.h"

#include <QImage>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using bench::Clock;
using bench::Median;
constexpr int kPhotos = 10000;
constexpr QRgb kPhotoColour = 0xC82878; // the first photo: one colour all over

struct Program {
    const char* name;
    std::vector<std::string> argv;
};

// The colour of one pixel of the screen, or a value no picture has when it
// cannot be read.
std::uint32_t PixelAt(xcb_connection_t* c, xcb_window_t root, int x, int y) {
    xcb_get_image_reply_t* reply =
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, std::int16_t(x),
                                          std::int16_t(y), 1, 1, ~0u),
                            nullptr);
    if (!reply) return 0xFFFFFFFFu;
    std::uint32_t pixel = 0xFFFFFFFFu;
    if (xcb_get_image_data_length(reply) >= 4)
        std::memcpy(&pixel, xcb_get_image_data(reply), sizeof pixel);
    std::free(reply);
    return pixel & 0xFFFFFF;
}

// Whether a pixel has the photo's colour, give or take what JPEG changes.
bool NearPhotoColour(std::uint32_t pixel) {
    constexpr int kSteps = 4;
    return std::abs(qRed(pixel) - qRed(kPhotoColour)) <= kSteps &&
           std::abs(qGreen(pixel) - qGreen(kPhotoColour)) <= kSteps &&
           std::abs(qBlue(pixel) - qBlue(kPhotoColour)) <= kSteps;
}

// The colour of the pixel of a Wayland compositor's outputs at a point, read
// by grim, or a value no picture has when it cannot be read.
std::uint32_t WaylandPixelAt(QPoint at) {
    const std::string command = "grim -g '" + std::to_string(at.x()) + "," +
                                std::to_string(at.y()) + " 1x1' -t ppm - 2>/dev/null";
    FILE* grim = ::popen(command.c_str(), "r");
    if (!grim) return 0xFFFFFFFFu;
    unsigned char data[64];
    const std::size_t n = std::fread(data, 1, sizeof data, grim);
    ::pclose(grim);
    if (n < 3) return 0xFFFFFFFFu;
    return std::uint32_t(data[n - 3]) << 16 | std::uint32_t(data[n - 2]) << 8 | data[n - 1];
}

// Starts a program, waits for the photo where pixel reads, ends the program
// and waits until the photo is gone. Milliseconds, or -1.
double TimeToPhoto(const Program& p, const std::function<std::uint32_t()>& pixel) {
    std::vector<char*> argv;
    for (const std::string& a : p.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return -1;
    posix_spawn_file_actions_destroy(&actions);
    double ms = -1;
    while (Clock::now() - start < std::chrono::seconds(20)) {
        if (NearPhotoColour(pixel())) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The end: SIGTERM, as XScreenSaver ends a saver; a viewer that keeps
    // running after it (feh waits for its next event) is killed.
    ::kill(pid, SIGTERM);
    int status = 0;
    const auto asked = Clock::now();
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() - asked > std::chrono::seconds(2)) ::kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    while (NearPhotoColour(pixel())) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ms;
}

bool Found(const char* program) {
    return QProcess::execute("sh", {"-c", QString("command -v %1 >/dev/null").arg(program)}) == 0;
}

} // namespace

int main(int argc, char** argv) {
    const bool wayland = argc > 1 && !std::strcmp(argv[1], "-w");
    if (wayland) --argc, ++argv;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    std::string pattern = (bench::fs::temp_directory_path() / "tessera-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const bench::fs::path root = pattern;

    // 10,000 photos named in SAV.DAT; the first is a photo of the box's size.
    const core::StartupFolders folders = bench::MakeInstallation(root, kPhotos);
    const std::string photos = (root / "inst" / "PHOTOS").string();
    const std::string first = photos + "/" + bench::Numbered("p", 1);
    QImage photo(282, 422, QImage::Format_RGB32);
    photo.fill(kPhotoColour);
    if (!photo.save(QString::fromStdString(first), "BMP")) return 1;
    // Its large copy, as the installer makes one: four times the box, JPEG.
    QImage large(4 * 282, 4 * 422, QImage::Format_RGB32);
    large.fill(kPhotoColour);
    const std::string copy = first.substr(0, first.size() - 4) + ".jpg";
    if (!large.save(QString::fromStdString(copy), "JPEG", 92)) return 1;
    core::SaverSettings settings;
    settings.DisplayMode = core::Centered;
    settings.Transitions = 0;
    settings.BackgroundsOn = 0;
    settings.PhotoSeconds = 60;
    core::WriteSettings(folders.programDir, settings);

    QProcess xvfb;
    const QString display = bench::StartXvfb(xvfb, "1920x1080x24", QString::fromStdString(pattern));
    if (display.isEmpty()) {
        std::fprintf(stderr, "firstphoto: Xvfb did not start\n");
        return 1;
    }
    const bench::fs::path runtime = root / "run";
    bench::fs::create_directories(runtime);
    bench::fs::permissions(runtime, bench::fs::perms::owner_all);
    ::setenv("DISPLAY", display.toUtf8().constData(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("TESSERA_WINDIR", folders.windowsDir.c_str(), 1);
    ::setenv("TESSERA_PROGDIR", folders.programDir.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::unsetenv("QT_NO_GLIB"); // tessera sets it itself

    xcb_connection_t* c = nullptr;
    for (int i = 0; i < 100 && (!c || xcb_connection_has_error(c)); ++i) {
        if (c) xcb_disconnect(c);
        c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (xcb_connection_has_error(c)) return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const QPoint middle(screen->width_in_pixels / 2, screen->height_in_pixels / 2);

    const std::string tessera =
        (bench::fs::canonical("/proc/self/exe").parent_path().parent_path() / "tessera").string();
    std::vector<Program> programs = {{"tessera /s", {tessera, "/s"}}};
    if (argc > 2) programs.push_back({"other tessera /s", {argv[2], "/s"}});
    if (Found("feh"))
        programs.push_back({"feh (folder)", {"feh", "--fullscreen", "--sort", "filename", photos}});
    if (Found("display"))
        programs.push_back(
            {"display (photo)",
             {"display", "-backdrop", "-background", "black", "-borderwidth", "0", first}});
    std::vector<std::vector<double>> times(programs.size());
    for (int round = 0; round <= rounds; ++round)
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const double ms = TimeToPhoto(
                programs[i], [&] { return PixelAt(c, screen->root, middle.x(), middle.y()); });
            if (round > 0 && ms >= 0) times[i].push_back(ms);
        }

    std::printf("start to the first photo on screen, %d photos, 1920 x 1080 Xvfb, %d rounds\n",
                kPhotos, rounds);
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const auto& t = times[i];
        if (t.empty()) {
            std::printf("%-18s no photo shown\n", programs[i].name);
            continue;
        }
        std::printf("%-18s median %7.1f ms  [%.1f-%.1f]", programs[i].name, Median(t),
                    *std::min_element(t.begin(), t.end()), *std::max_element(t.begin(), t.end()));
        if (i > 0 && !times[0].empty())
            std::printf("  tessera / this: %.2f", Median(times[0]) / Median(t));
        std::printf("\n");
    }
    if (programs.size() < 2) std::printf("(feh and display not found: nothing to compare with)\n");
    xcb_disconnect(c);
    xvfb.terminate();
    xvfb.waitForFinished();

    if (wayland) {
        QProcess sway;
        const QString socket =
            bench::StartHeadlessSway(sway, QString::fromStdString(pattern), "firstphoto");
        if (socket.isEmpty()) return 1;
        ::unsetenv("DISPLAY");
        ::setenv("WAYLAND_DISPLAY", socket.toUtf8().constData(), 1);
        ::setenv("QT_QPA_PLATFORM", "wayland", 1);
        std::vector<double> onWayland;
        for (int round = 0; round <= rounds; ++round) {
            const double ms = TimeToPhoto(programs[0], [&] { return WaylandPixelAt(middle); });
            if (round > 0 && ms >= 0) onWayland.push_back(ms);
        }
        sway.terminate();
        sway.waitForFinished();
        if (onWayland.empty()) {
            std::printf("tessera /s on headless sway (pixman): no photo shown\n");
        } else {
            std::printf("tessera /s on headless sway (pixman): median %7.1f ms  [%.1f-%.1f]",
                        Median(onWayland), *std::min_element(onWayland.begin(), onWayland.end()),
                        *std::max_element(onWayland.begin(), onWayland.end()));
            if (!times[0].empty())
                std::printf("  Wayland / X: %.2f", Median(onWayland) / Median(times[0]));
            std::printf("\n");
        }
    }
    std::error_code ec;
    bench::fs::remove_all(root, ec);
    return 0;
}
