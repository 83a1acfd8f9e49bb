#pragma once
// The thumbnail pattern window. (Placeholder of the entry point; the window
// itself is being built.)
#include "core/Session.h"

namespace saver {

// Shows the black backdrop, sows the pattern and shows the window modally;
// input ends the program through the exit rule.
void StartThumbnailPattern(core::Session& session);

} // namespace saver
