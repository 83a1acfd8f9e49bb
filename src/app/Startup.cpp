#include "app/Startup.h"

#include "core/AppState.h"
#include "core/Random.h"
#include "core/SoundCues.h"
#include "core/Startup.h"
#include "core/SystemFolders.h"
#include "dialogs/frmError.h"
#include "platform/EndProgram.h"
#include "platform/Pointer.h"
#include "platform/QtSoundDevice.h"
#include "platform/SingleInstance.h"
#include "saver/frmSaver.h"
#include "ui/Twips.h"

#include <QApplication>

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

int RunTessera(int argc, char** argv) {
    if (!platform::AcquireSingleInstance()) return 0;

    // Qt's own event dispatcher wakes less often than GLib's, which matters
    // to a saver that moves a photo at every displayed frame.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
    QApplication application(argc, argv);
    platform::SetScreenPointer(platform::PointerShape::Hourglass);

    core::AppState state;
    const core::TwipsSize screen = ui::ScreenSizeTwips();
    state.positions = core::ComputeCentredPositions(screen.width, screen.height);

    state.programDir = core::ProgramFolder();
    core::StartupData data = core::LoadStartup({core::WindowsFolder(), state.programDir});
    if (data.fatalMessage) {
        dialogs::ShowMessage(*data.fatalMessage, state.positions);
        platform::EndProgram(1);
        return 1;
    }
    state.installation = std::move(data.installation);
    state.settings = data.settings;
    state.saver = std::move(data.saver);
    state.calendar = std::move(data.calendar);

    core::SoundCues cues(platform::MakeQtSoundDevice);
    core::SeededRandom random;
    switch (DispatchMode(CommandLineText(argc, argv))) {
    case Mode::Configure:
        cues.OpenClickSound(state.installation.InstallDir);
        state.ConfigMode = 1;
        state.sets = core::ReadSetList(state.installation.InstallDir);
        // The setup panel comes here; until it exists the program ends.
        break;
    case Mode::Saver:
        platform::SetScreenPointer(platform::PointerShape::Default);
        // From here the saver owns the program; it ends through EndSaver.
        if (saver::StartSaver(state, cues, random)) return application.exec();
        break;
    case Mode::None:
        break;
    }
    platform::EndProgram(0);
    return 0;
}

} // namespace app
