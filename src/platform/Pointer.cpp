#include "platform/Pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

namespace {
PointerShape shape = PointerShape::Default;
bool hidden = false;
bool overridden = false;

// One application-wide override cursor stands for the whole state.
void Apply() {
    if (!qGuiApp) return;
    const bool want = hidden || shape == PointerShape::Hourglass;
    const QCursor cursor(hidden ? Qt::BlankCursor : Qt::WaitCursor);
    if (want && overridden) QGuiApplication::changeOverrideCursor(cursor);
    if (want && !overridden) QGuiApplication::setOverrideCursor(cursor);
    if (!want && overridden) QGuiApplication::restoreOverrideCursor();
    overridden = want;
}
} // namespace

void SetScreenPointer(PointerShape newShape) {
    shape = newShape;
    Apply();
}
PointerShape ScreenPointer() {
    return shape;
}

void HidePointer() {
    hidden = true;
    Apply();
}
void ShowPointer() {
    hidden = false;
    Apply();
}
bool PointerHidden() {
    return hidden;
}

} // namespace platform
