#include "platform/Pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

namespace {
// Whether our one entry is on the application's stack of override cursors,
// which is the process's, as the screen pointer is (a drag puts its own
// entries on the same stack).
bool overridden = false;

// One application-wide override cursor stands for the whole state.
void Apply(const core::PointerState& pointer) {
    if (!qGuiApp) return;
    const bool want = pointer.hidden || pointer.shape == PointerShape::Hourglass;
    const QCursor cursor(pointer.hidden ? Qt::BlankCursor : Qt::WaitCursor);
    if (want && overridden) QGuiApplication::changeOverrideCursor(cursor);
    if (want && !overridden) QGuiApplication::setOverrideCursor(cursor);
    if (!want && overridden) QGuiApplication::restoreOverrideCursor();
    overridden = want;
}
} // namespace

void SetScreenPointer(core::PointerState& pointer, PointerShape shape) {
    pointer.shape = shape;
    Apply(pointer);
}

void HidePointer(core::PointerState& pointer) {
    pointer.hidden = true;
    Apply(pointer);
}

void ShowPointer(core::PointerState& pointer) {
    pointer.hidden = false;
    Apply(pointer);
}

} // namespace platform
