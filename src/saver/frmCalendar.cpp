/*
 * Gives OpenCalendar an empty body, so a call returns at once.
 */
#include "saver/frmCalendar.h"

namespace saver {

void OpenCalendar(core::Session&, int, int, QWidget*) {}

} // namespace saver
