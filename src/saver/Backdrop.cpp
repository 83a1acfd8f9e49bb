/*
 * Builds a black frameless window and leaves the showing to ShowSaverWindow, whose list of windows
 * it hands back.
 */
#include "saver/Backdrop.h"

#include "saver/ShowSaver.h"

namespace saver {

Backdrop::Backdrop(QWidget* parent) : QWidget(parent) {
    // Qt::Window keeps it a window of its own even with a parent.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle("Tessera");
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
}

std::vector<QWidget*> Backdrop::ShowBackdrop(const core::AppState& state,
                                             platform::HoldPointer pointer) {
    return ShowSaverWindow(state, *this, pointer);
}

} // namespace saver
