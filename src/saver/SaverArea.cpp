/*
 * Finds the area the saver fills, the scale of the design in it and each window's place. A host
 * window goes before the primary screen; without either, the design's own screen size serves.
 * Areas are in logical pixels, and the scale converts them to twips and back for centring.
 */
#include "saver/SaverArea.h"

#include "platform/Display.h"
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace saver {

bool InsideHostWindow(const core::AppState& state) {
    return state.host.window != 0;
}

bool WindowsInsideBackdrop(const core::AppState& state) {
    return InsideHostWindow(state) || platform::WindowSystemPlacesWindows();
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
    // Rounded up so that the last device pixels stay covered: 1001 at ratio 2 gives 501.
    return {int(std::ceil(state.host.width / ratio)), int(std::ceil(state.host.height / ratio))};
}

QSize SaverAreaSize(const core::AppState& state) {
    if (InsideHostWindow(state)) return HostLogicalSize(state);
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : kDesignScreen;
}

ui::PixelScale SaverScaleFor(const core::AppState& state, QSize area) {
    if (state.ConfigMode == 1) return ui::PixelScale(1);
    return SaverScaleFor(state.saverScale, area);
}

ui::PixelScale SaverScaleFor(core::SaverScale scale, QSize area) {
    return ui::PixelScale(core::SaverScaleFactor(scale, area.width(), area.height()));
}

QPoint SaverWindowPlace(const core::AppState& state, core::WindowId id,
                        const ui::PixelScale& scale) {
    const QSize area = SaverAreaSize(state);
    const core::TwipsPoint place = core::ComputeCentredPositions(
        scale.Twips(area.width()), scale.Twips(area.height()))[int(id)];
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Inside a backdrop or host the place counts from the parent's corner, otherwise from the
    // desktop's, where the primary screen may not start at 0, 0.
    const QPoint origin =
        WindowsInsideBackdrop(state) || !screen ? QPoint() : screen->geometry().topLeft();
    return origin + scale.Point(place);
}

} // namespace saver
