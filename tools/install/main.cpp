// tessera-install: argument parsing; the work is done by RunInstaller.
#include "Installer.h"
#include "core/About.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <charconv>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

// fontconfig keeps its configuration until the process ends, which the leak
// checker of a sanitized build reports as a leak.
extern "C" const char* __lsan_default_suppressions() {
    // Leak reports whose stack has a frame matching libfontconfig are dropped; leaks elsewhere
    // still count.
    return "leak:libfontconfig\n";
}
// Keeps the sanitizer from listing the suppressions it matched, which would otherwise add text to
// the tool's output.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

namespace {

constexpr const char* kUsage =
    "usage: tessera-install --photos DIR... [TARGET]\n"
    "       tessera-install --update [TARGET]\n"
    "       tessera-install --demo N TARGET\n"
    "\n"
    "Creates the Tessera installation folder TARGET (new, or an empty folder) with\n"
    "its PHOTOS, TNS and DATA folders, and records it for the saver. Run again on\n"
    "an installation made from folders, it brings it in step with them and keeps\n"
    "the arrangements and named sets made in the editor.\n"
    "\n"
    "  --photos DIR...  import the pictures of the folders and their subfolders;\n"
    "                   with one DIR and no TARGET, into ~/.local/share/tessera\n"
    "                   ($XDG_DATA_HOME/tessera)\n"
    "  --update         bring TARGET (else the recorded installation) in step\n"
    "                   with the folders it was made from\n"
    "  --demo N         generate N numbered demo photos (1 to 32767)\n"
    "  --progress-lines write the progress as lines \"done/total\" on stdout\n"
    "  --help           show this text\n"
    "  --version        show the version\n";

// Set by the signal handler and handed to the installer by address, so it needs static lifetime;
// atomic because the handler can interrupt code at any point.
std::atomic<bool> cancelled{false};

// Only stores the flag, since little else is allowed inside a signal handler.
void OnSignal(int) {
    cancelled = true;
}

// Qt's own notes (a missing runtime folder and the like) mean nothing to the
// user of this tool; its stderr carries only its own lines.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) std::cerr << "tessera-install: " << message.toStdString() << '\n';
}

// Goes to stderr and yields exit status 2, whereas a requested --help prints the same text on
// stdout and yields 0.
int Usage(std::string_view problem = {}) {
    if (!problem.empty()) std::cerr << "tessera-install: " << problem << '\n';
    std::cerr << kUsage;
    return 2;
}

bool IsHelp(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

// The options of the forms above, which --help and --version are only alone.
bool IsKnownOption(std::string_view argument) {
    return argument == "--photos" || argument == "--demo" || argument == "--update" ||
           argument == "--progress-lines" || argument == "--version" || IsHelp(argument);
}

// An argument that reads as an option: a dash and more, but not a negative
// number (a wrong count).
bool IsOption(std::string_view argument) {
    // "-5" counts as an operand, so "--demo -5 DIR" reaches the range check and gets the message
    // about N instead of "unknown option". A lone "-" is an operand too.
    return argument.size() > 1 && argument[0] == '-' && !(argument[1] >= '0' && argument[1] <= '9');
}

// The whole text must be a number: "12x" stops at the x, so end falls short and the result is
// empty. Empty text, a leading "+" or space, and a value too large for int also give nullopt.
std::optional<int> ParseCount(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (IsHelp(argv[1]) || std::string_view(argv[1]) == "--version")) {
        std::cout << (IsHelp(argv[1]) ? std::string(kUsage) : core::VersionText("tessera-install"))
                  << std::flush;
        // The flush above forces the write out, so a failed one, such as to a full disk, shows in
        // the exit status.
        return std::cout ? 0 : 1;
    }
    install::InstallerOptions options;
    std::vector<std::string> operands;
    // A view into argv, which outlives the loop; empty until a mode is given. A second mode, even
    // the same one again, falls through to IsKnownOption and ends in the usage text.
    std::string_view mode;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--progress-lines")
            options.progressLines = true;
        else if ((arg == "--photos" || arg == "--demo" || arg == "--update") && mode.empty())
            mode = arg;
        else if (IsKnownOption(arg))
            return Usage();
        else if (IsOption(arg))
            return Usage("unknown option '" + std::string(arg) + "'");
        else
            operands.emplace_back(arg);
    }
    if (mode == "--photos" && !operands.empty()) {
        options.source = install::InstallerOptions::Source::Photos;
        options.photoDirs = operands;
        // The last of several operands is the target: "--photos A B C" imports A and B into C.
        // With A alone, the target stays unset.
        if (operands.size() > 1) {
            options.target = operands.back();
            options.photoDirs.pop_back();
        }
    } else if (mode == "--update" && operands.size() <= 1) {
        options.source = install::InstallerOptions::Source::Update;
        if (!operands.empty()) options.target = operands.front();
    } else if (mode == "--demo" && operands.size() == 2) {
        options.source = install::InstallerOptions::Source::Demo;
        const std::optional<int> count = ParseCount(operands[0]);
        // The message and the usage text spell the limit out, so a change to kMaxPhotos has to be
        // made there too.
        if (!count || *count < 1 || *count > install::kMaxPhotos)
            return Usage("N must be a number from 1 to 32767");
        options.demoCount = *count;
        options.target = operands[1];
    } else {
        // Reached without a mode or with the wrong number of operands for it.
        return Usage();
    }
    for (const std::string& operand : operands)
        if (operand.empty()) return Usage("empty folder name");
    // Standard error is tested, not standard output, so redirecting stdout leaves this setting
    // unchanged.
    options.progress = ::isatty(STDERR_FILENO) == 1;
    options.cancel = &cancelled;
    options.endAtOnceOnCancel = true;
    options.removeInBackground = true;

    qInstallMessageHandler(QuietQtMessages);
    // Zeroed, so no SA_RESTART: a signal can interrupt a blocking system call, which then fails
    // with EINTR. Until the loop below runs, these signals keep the action the process started
    // with.
    struct sigaction action {};
    action.sa_handler = OnSignal;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);

    return install::RunInstaller(options, std::cout, std::cerr);
}
