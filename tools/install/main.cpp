// tessera-install: argument parsing; the work is done by RunInstaller.
#include "Installer.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <charconv>
#include <csignal>
#include <cstring>
#include <iostream>
#include <optional>
#include <string_view>
#include <unistd.h>

// fontconfig keeps its configuration until the process ends, which the leak
// checker of a sanitized build reports as a leak.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

namespace {

constexpr const char* kUsage =
    "usage: tessera-install --photos DIR TARGET\n"
    "       tessera-install --demo N TARGET\n"
    "\n"
    "Creates the Tessera installation folder TARGET (new, or an empty folder) with\n"
    "its PHOTOS, TNS and DATA folders, and records it for the saver.\n"
    "\n"
    "  --photos DIR   import the JPEG, PNG and BMP files of DIR\n"
    "  --demo N       generate N numbered demo photos (1 to 32767)\n"
    "  --help         show this text\n";

std::atomic<bool> cancelled{false};

void OnSignal(int) {
    cancelled = true;
}

// Qt's own notes (a missing runtime folder and the like) mean nothing to the
// user of this tool; its stderr carries only its own lines.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) std::cerr << "tessera-install: " << message.toStdString() << '\n';
}

int Usage(const char* problem) {
    if (problem) std::cerr << "tessera-install: " << problem << '\n';
    std::cerr << kUsage;
    return 2;
}

std::optional<int> ParseCount(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << kUsage;
        return 0;
    }
    if (argc != 4) return Usage(nullptr);

    install::InstallerOptions options;
    const std::string_view mode = argv[1];
    if (mode == "--photos") {
        options.source = install::InstallerOptions::Source::Photos;
        options.photosDir = argv[2];
    } else if (mode == "--demo") {
        options.source = install::InstallerOptions::Source::Demo;
        const std::optional<int> count = ParseCount(argv[2]);
        if (!count || *count < 1 || *count > install::kMaxPhotos)
            return Usage("N must be a number from 1 to 32767");
        options.demoCount = *count;
    } else {
        return Usage(nullptr);
    }
    options.target = argv[3];
    if (options.target.empty() || (mode == "--photos" && options.photosDir.empty()))
        return Usage("empty folder name");
    options.progress = ::isatty(STDERR_FILENO) == 1;
    options.cancel = &cancelled;

    qInstallMessageHandler(QuietQtMessages);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);

    return install::RunInstaller(options, std::cerr);
}
