#include "saver/StartSaver.h"

#include "core/Calendar.h"
#include "platform/EndOnSignal.h"
#include "platform/EndProgram.h"
#include "platform/HostWindow.h"
#include "platform/Pointer.h"
#include "saver/Backdrop.h"
#include "saver/CalendarWindow.h"
#include "saver/ImageThreads.h"
#include "saver/MosaicWindow.h"
#include "saver/SaverArea.h"
#include "saver/SaverWindow.h"
#include "saver/ShowSaver.h"
#include "ui/Twips.h"

#include <QCoreApplication>
#include <cstdio>

namespace saver {

namespace {

void StartCalendar(core::Session& session) {
    // The pointer stays visible: the calendar is used with the mouse.
    const core::Date today = session.clock.Today();
    const int entry = core::CalendarEntryFor(session.calendar, today.month, today.year);
    Backdrop backdrop;
    // Only Return or Enter ends the calendar: the pointer stays free for its buttons.
    backdrop.ShowBackdrop(session, platform::HoldPointer::No);
    OpenCalendar(session, entry, 1, &backdrop);
    backdrop.close();
}

// XScreenSaver's window, when it names one: the saver draws inside it and
// follows its size; the end of the window ends the saver. False, with the
// reason on stderr, for a window that is not there.
bool FindHost(core::Session& session) {
    const platform::HostLookup lookup = platform::FindHostWindow();
    if (!lookup.error.empty()) {
        std::fprintf(stderr, "tessera: %s\n", lookup.error.c_str());
        return false;
    }
    if (!lookup.host) return true;
    session.host = {lookup.host->id, lookup.host->size.width(), lookup.host->size.height()};
    auto* watch = new platform::HostWindowWatch(lookup.host->id, QCoreApplication::instance());
    QObject::connect(watch, &platform::HostWindowWatch::Resized,
                     [&session](QSize size) { ResizeHostWindow(session, size); });
    QObject::connect(watch, &platform::HostWindowWatch::Gone, [] { platform::EndProgram(0); });
    return true;
}

} // namespace

SaverWindow* StartSaver(core::Session& session, std::unique_ptr<PhotoDecoding> firstPhoto) {
    if (!FindHost(session)) {
        platform::EndProgram(1);
        return nullptr;
    }
    return StartSaverInArea(session, std::move(firstPhoto));
}

SaverWindow* StartSaverInArea(core::Session& session, std::unique_ptr<PhotoDecoding> firstPhoto) {
    const int mode = session.settings.DisplayMode;
    if (mode < core::Centered || mode > core::Thumbnails) {
        platform::EndProgram(0);
        return nullptr;
    }
    // XScreenSaver ends a saver with SIGTERM; the saver writes no file, and
    // the end goes through the same door as every other end.
    platform::EndOnTerminationSignals();
    KeepImageWorkOnOneThread();
    if (InsideHostWindow(session)) {
        // The windows centre in the host's area, not on the screen.
        const QSize area = SaverAreaSize(session);
        session.positions =
            core::ComputeCentredPositions(ui::Twips(area.width()), ui::Twips(area.height()));
    }
    switch (mode) {
    case core::Calendar:
        StartCalendar(session);
        return nullptr;
    case core::Thumbnails:
        platform::HidePointer(session.pointer);
        StartThumbnailPattern(session);
        return nullptr;
    default:
        break;
    }
    if (session.settings.CameraClicks == 1)
        session.cues.SetCameraFile(session.installation.InstallDir);
    auto* window = new SaverWindow(session, std::move(firstPhoto));
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (mode == core::Centered)
        window->StartCentred();
    else
        window->StartFloating();
    return window;
}

} // namespace saver
