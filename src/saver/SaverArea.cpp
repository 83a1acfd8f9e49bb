#include "saver/SaverArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace saver {

namespace {

// How many area pixels one host pixel shows: 1 unless the host is smaller
// than the smallest area.
double AreaScale(QSize logical) {
    if (logical.isEmpty()) return 1;
    return std::max({1.0, double(kSmallestSaverArea.width()) / logical.width(),
                     double(kSmallestSaverArea.height()) / logical.height()});
}

} // namespace

bool InsideHostWindow(const core::AppState& state) {
    return state.host.window != 0;
}

QWindow* HostWindow(const core::AppState& state) {
    if (!state.host.window) return nullptr;
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle() && window->winId() == WId(state.host.window)) return window;
    return QWindow::fromWinId(WId(state.host.window));
}

QSize HostLogicalSize(const core::AppState& state) {
    const QWindow* window = HostWindow(state);
    const double ratio = window ? window->devicePixelRatio() : 1.0;
    return {int(std::ceil(state.host.width / ratio)), int(std::ceil(state.host.height / ratio))};
}

bool HostShowsScaledDown(const core::AppState& state) {
    return AreaScale(HostLogicalSize(state)) > 1;
}

QSize SaverAreaSize(const core::AppState& state) {
    if (InsideHostWindow(state)) {
        const QSize logical = HostLogicalSize(state);
        const double scale = AreaScale(logical);
        return {int(std::ceil(logical.width() * scale)), int(std::ceil(logical.height() * scale))};
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : kSmallestSaverArea;
}

} // namespace saver
