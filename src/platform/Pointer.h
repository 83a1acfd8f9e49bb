#pragma once
// The screen pointer over the program's windows: its shape, and the hiding of
// the saver. The state is the run's (AppState::pointer); these apply it to the
// screen.
#include "core/AppState.h"

namespace platform {

using core::PointerShape;

void SetScreenPointer(core::PointerState& pointer, PointerShape shape);
void HidePointer(core::PointerState& pointer);
void ShowPointer(core::PointerState& pointer);

} // namespace platform
