#pragma once
// The saver mode's start, by DisplayMode: the centred or floating photo, the
// calendar over the black backdrop, or the thumbnail pattern.
#include "core/Session.h"
#include "saver/PhotoDecoding.h"

#include <memory>

namespace saver {

class SaverWindow;

// Starts the display of the session's DisplayMode. Returns the saver window
// for the centred and floating modes, whose timers then run in the event
// loop. The calendar and the thumbnail pattern run modally here and end the
// program themselves; a mode outside 0 to 3 ends it without a window. Those
// return null.
//
// With XSCREENSAVER_WINDOW set, the display goes inside that window at its
// size; a value that names no window ends the program with status 1 and a
// line on stderr. From here SIGTERM, SIGINT and SIGHUP end the program.
// The saver window takes its first photo from firstPhoto where it fits.
SaverWindow* StartSaver(core::Session& session,
                        std::unique_ptr<PhotoDecoding> firstPhoto = nullptr);

// The same in the area set up already (the screens, or the session's host
// window), without looking at XSCREENSAVER_WINDOW.
SaverWindow* StartSaverInArea(core::Session& session,
                              std::unique_ptr<PhotoDecoding> firstPhoto = nullptr);

} // namespace saver
