#pragma once
// The screen pointer over the program's windows: its shape, and the hiding of
// the saver.
namespace platform {

enum class PointerShape { Default = 0, Hourglass = 11 };

void SetScreenPointer(PointerShape shape);
PointerShape ScreenPointer();
void HidePointer();
void ShowPointer();
bool PointerHidden();

} // namespace platform
