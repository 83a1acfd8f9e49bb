#pragma once
// The monthly calendar window. (Placeholder of the entry point; the window
// itself is being built.)
#include "core/Session.h"

#include <QWidget>

namespace saver {

// Opens the calendar modally. fromSaver 1: item is the number of the
// CalendarEntry to show (0: none, a random photo), for the current month.
void OpenCalendar(core::Session& session, int item, int fromSaver, QWidget* parent = nullptr);

} // namespace saver
