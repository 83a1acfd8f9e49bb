#include "app/Startup.h"

#include "core/About.h"
#include "core/Session.h"
#include "core/Startup.h"
#include "core/SystemFolders.h"
#include "dialogs/MessageWindow.h"
#include "platform/Display.h"
#include "platform/EndProgram.h"
#include "platform/HostWindow.h"
#include "platform/Memory.h"
#include "platform/Pointer.h"
#include "platform/SingleInstance.h"
#include "platform/SoundModule.h"
#include "saver/StartSaver.h"
#include "setup/SetupPanel.h"
#include "ui/Twips.h"

#include "core/HostPath.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QSettings>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>

namespace app {

std::string CommandLineText(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}

Mode DispatchMode(std::string_view commandLine) {
    if (commandLine.find("/c") != std::string_view::npos) return Mode::Configure;
    if (commandLine.find("/s") != std::string_view::npos) return Mode::Saver;
    return Mode::None;
}

ScaleSetting ReadScaleSetting(const std::string& programDir) {
    // Only a regular file is read: QSettings would wait for ever on a named pipe.
    const std::string path = core::HostPath(programDir + "\\tessera.ini");
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return {};
    const QSettings file(QString::fromStdString(path), QSettings::IniFormat);
    if (file.status() != QSettings::NoError) return {};
    const QVariant value = file.value("saver/scale");
    if (!value.isValid()) return {};
    // A value with a comma reads as a list.
    const QString text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(", ")
                                                                  : value.toString();
    const QString word = text.trimmed().toLower();
    if (word == "fit") return {};
    if (word == "classic") return {core::SaverScale::Classic, {}};
    return {core::SaverScale::Fit, "tessera.ini: [saver] scale=" + text.toStdString() +
                                       " is neither fit nor classic; the saver fits the screen"};
}

namespace {

constexpr const char* kUsage =
    "usage: tessera /s    run the screen saver\n"
    "       tessera /c    open its setup panel, and from it the photo editor\n"
    "\n"
    "Shows the photos of the installation made by tessera-install. Any other\n"
    "command line ends at once, without a window or output.\n"
    "\n"
    "  --help       show this text\n"
    "  --version    show the version\n";

// How long after the start the saver's windows get the program's icon.
constexpr int kSaverIconLaterMs = 1000;

// The program's icon, in every size it carries, for the windows that have
// none of their own.
QIcon ProgramIcon() {
    QIcon icon;
    QDirIterator pictures(QStringLiteral(":/icons"), {QStringLiteral("tessera.png")}, QDir::Files,
                          QDirIterator::Subdirectories);
    while (pictures.hasNext()) {
        // Read as PNG by name: a reader left to recognise the file loads every
        // image plugin of the system first, which slows the start and holds
        // their libraries in memory.
        QImageReader reader(pictures.next(), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage picture = reader.read();
        if (!picture.isNull()) icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

// What --help or --version, alone on the command line, prints on standard
// output; nothing for every other command line. The saver's own switches
// never take that form.
std::optional<std::string> AnswerText(int argc, char** argv) {
    if (argc != 2) return std::nullopt;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) return kUsage;
    if (std::strcmp(argv[1], "--version") == 0) return core::VersionText("tessera");
    return std::nullopt;
}

} // namespace

int RunTessera(int argc, char** argv, RunTo runTo) {
    platform::ReturnLargeBlocksWhenFreed();
    if (const auto answer = AnswerText(argc, argv)) {
        std::fputs(answer->c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Any other command line ends at once, without a window or a word, and
    // without touching a file.
    const Mode mode = DispatchMode(CommandLineText(argc, argv));
    if (mode == Mode::None) return 0;
    // A saver inside XScreenSaver's window belongs to XScreenSaver, which
    // starts and ends it (its settings' preview beside the saver itself, or
    // beside the setup panel): only stand-alone copies are one at a time.
    const bool hosted =
        mode == Mode::Saver && !qEnvironmentVariableIsEmpty(platform::kHostWindowVariable);

    // The start-up files are read while the display opens: neither needs the
    // other, and on a large installation each takes tens of milliseconds.
    // Only the editor shows the thumbnail list; the saver's windows never use it.
    const core::ThumbnailList thumbnails =
        mode == Mode::Configure ? core::ThumbnailList::Read : core::ThumbnailList::CheckOnly;
    const core::StartupFolders folders{core::WindowsFolder(), core::ProgramFolder()};
    core::AppState loaded;
    // The saver's first photo is decoded as soon as its path (from the
    // files) and its size (from the display) are known; a start that ends
    // at the dispatch shows none.
    auto firstPhoto = mode == Mode::Saver && runTo == RunTo::End
                          ? std::make_unique<saver::PhotoDecoding>()
                          : nullptr;
    auto files = std::async(std::launch::async | std::launch::deferred, [&] {
        // Its path is known before the calendar is read.
        const auto saverRead = [&](const core::AppState& state) {
            if (firstPhoto) firstPhoto->SetPath(saver::FirstPhotoPath(state));
        };
        auto fatal = core::LoadStartup(folders, loaded, thumbnails, saverRead);
        if (firstPhoto) firstPhoto->SetPath({}); // no photo after a fatal problem
        return fatal;
    });

    // Qt's own event dispatcher wakes less often than GLib's, which matters
    // to a saver that moves a photo at every displayed frame.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
    if (mode == Mode::Saver) platform::StartNoSessionBus();
    std::unique_ptr<QApplication> application = platform::OpenDisplay(
        argc, argv,
        mode == Mode::Saver ? platform::WindowFrames::None : platform::WindowFrames::Some);
    if (!application) {
        std::fprintf(stderr, "tessera: %s\n", platform::kNoDisplayMessage);
        return 1;
    }
    // The mark of the running copy is kept on the display itself.
    if (!hosted && !platform::AcquireSingleInstance()) return 0;
    ScaleSetting scale;
    if (mode == Mode::Saver) {
        scale = ReadScaleSetting(folders.programDir);
        if (firstPhoto)
            firstPhoto->SetPixels(hosted ? QSize() : saver::FirstPhotoPixels(scale.scale));
    }
    platform::QuietenSoundService();
    // The saver's windows have no frame and take the whole screen: their icon
    // only shows in a window list, which can wait until the first photo is
    // up (its decoding costs a few milliseconds of the start).
    if (mode == Mode::Saver)
        QTimer::singleShot(kSaverIconLaterMs, [] { QApplication::setWindowIcon(ProgramIcon()); });
    else
        QApplication::setWindowIcon(ProgramIcon());
    core::SoundCues cues(platform::MakeSoundDevice);
    core::SeededRandom random;
    core::SystemClock clock;
    core::Session session(cues, random, clock);
    platform::SetScreenPointer(session.pointer, platform::PointerShape::Hourglass);

    const auto fatal = files.get();
    loaded.pointer = session.pointer; // the hourglass stays up to the dispatch
    static_cast<core::AppState&>(session) = std::move(loaded);
    if (mode == Mode::Saver) {
        if (!scale.problem.empty()) std::fprintf(stderr, "tessera: %s\n", scale.problem.c_str());
        session.saverScale = scale.scale;
    }
    const core::TwipsSize screen = ui::ScreenSizeTwips();
    session.positions = core::ComputeCentredPositions(screen.width, screen.height);
    if (runTo == RunTo::Dispatch) return fatal ? 1 : 0;
    if (fatal) {
        // Inside XScreenSaver's window a message window would wait behind
        // it for an answer nobody can give: say it on stderr instead.
        if (hosted) {
            std::fprintf(stderr, "tessera: %s\n", fatal->c_str());
            platform::EndProgram(1);
            return 1;
        }
        dialogs::ShowMessage(*fatal, session);
        platform::EndProgram(1);
        return 1;
    }

    if (mode == Mode::Configure) {
        cues.OpenClickSound(session.installation.InstallDir);
        session.ConfigMode = 1;
        session.sets = core::ReadSetList(session.installation.InstallDir);
        const int status = setup::RunSetupPanel(session);
        platform::EndProgram(status);
        return status;
    }
    platform::SetScreenPointer(session.pointer, platform::PointerShape::Default);
    // From here the saver owns the program; it ends through EndSaver.
    // Inside XScreenSaver's window the window decodes its first photo itself,
    // for the box at the window's size.
    if (hosted) firstPhoto.reset();
    if (saver::StartSaver(session, std::move(firstPhoto))) return application->exec();
    platform::EndProgram(0);
    return 0;
}

} // namespace app
