#pragma once
// Where the saver's windows lay out: over the primary screen, or inside the
// window that XScreenSaver gave (the run's host, AppState::host).
#include "core/AppState.h"

#include <QSize>
#include <QWindow>

namespace saver {

// The smallest area the saver lays out in, in logical pixels: the screen the
// windows were designed for (the calendar and the mosaic are 640 x 479).
inline constexpr QSize kSmallestSaverArea{640, 480};

bool InsideHostWindow(const core::AppState& state);
// The host as a window of Qt's (the one window of that id, made on first
// use); null without a host.
QWindow* HostWindow(const core::AppState& state);
// The host's size in logical pixels, rounded up so that nothing of it stays bare.
QSize HostLogicalSize(const core::AppState& state);
// A host smaller than the smallest area (the small preview of XScreenSaver's
// settings) is shown as a scaled-down picture of an area of the host's shape
// that holds the smallest area, so that every display mode shows whole, as a
// miniature of the screen.
bool HostShowsScaledDown(const core::AppState& state);

// The size, in logical pixels, that the saver's windows lay out in: the
// primary screen, or the host window's area (larger than the host when it is
// shown scaled down).
QSize SaverAreaSize(const core::AppState& state);

} // namespace saver
