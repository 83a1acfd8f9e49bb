#include "saver/StartSaver.h"

#include "core/Calendar.h"
#include "platform/EndProgram.h"
#include "platform/Pointer.h"
#include "saver/SaverLook.h"
#include "saver/frmCA.h"
#include "saver/frmCalendar.h"
#include "saver/frmDarkness.h"
#include "saver/frmSaver.h"

namespace saver {

namespace {

void StartCalendar(core::Session& session) {
    // The pointer stays visible: the calendar is used with the mouse.
    const core::Date today = session.clock.Today();
    const int entry = core::CalendarEntryFor(session.calendar, today.month, today.year);
    frmDarkness backdrop;
    backdrop.ShowBackdrop();
    OpenCalendar(session, entry, 1, &backdrop);
    backdrop.close();
}

} // namespace

frmSaver* StartSaver(core::Session& session) {
    const int mode = session.settings.DisplayMode;
    if (mode < core::Centered || mode > core::Thumbnails) {
        platform::EndProgram(0);
        return nullptr;
    }
    KeepImageWorkOnOneThread();
    switch (mode) {
    case core::Calendar:
        StartCalendar(session);
        return nullptr;
    case core::Thumbnails:
        platform::HidePointer();
        StartThumbnailPattern(session);
        return nullptr;
    default:
        break;
    }
    if (session.settings.CameraClicks == 1) session.cues.SetCameraFile(session.installation.InstallDir);
    auto* window = new frmSaver(session);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (mode == core::Centered)
        window->StartCentred();
    else
        window->StartFloating();
    return window;
}

} // namespace saver
