#pragma once
// Where the saver's windows lay out: over the primary screen, or inside the
// window that XScreenSaver gave (the run's host, AppState::host).
#include "core/AppState.h"
#include "ui/Twips.h"

#include <QPoint>
#include <QSize>
#include <QWindow>

namespace saver {

// The screen the saver's windows were designed for, in logical pixels.
inline constexpr QSize kDesignScreen{core::kDesignScreenWidth, core::kDesignScreenHeight};

bool InsideHostWindow(const core::AppState& state);
// Whether the windows over the backdrop (the calendar, the mosaic) are part
// of it rather than windows of their own: inside a host window, so that they
// show inside it too; and where the window system places windows itself
// (Wayland), so that they lie exactly in the middle of the backdrop, above
// it, and the pointer's places over them and over the backdrop agree.
bool WindowsInsideBackdrop(const core::AppState& state);
// The host as a window of Qt's (the one window of that id, made on first
// use); null without a host.
QWindow* HostWindow(const core::AppState& state);
// The host's size in logical pixels, rounded up so that nothing of it stays bare.
QSize HostLogicalSize(const core::AppState& state);

// The size, in logical pixels, that the saver's windows lay out in: the
// primary screen, or the host window.
QSize SaverAreaSize(const core::AppState& state);

// The scale the saver's windows draw the design at in an area of logical
// pixels, by the run's scale setting; 1 in configuration mode (the calendar
// opened from the editor is a desktop window).
ui::PixelScale SaverScaleFor(const core::AppState& state, QSize area);
ui::PixelScale SaverScaleFor(core::SaverScale scale, QSize area);
// Where a window of the design goes over the backdrop at a scale: its
// centred place in the saver's area, in logical pixels (of the screen, or of
// the backdrop where the window is part of it).
QPoint SaverWindowPlace(const core::AppState& state, core::WindowId id,
                        const ui::PixelScale& scale);

// A window shown over the backdrop (the calendar, the mosaic): when the
// host window changes size it lays itself out at the new size's scale, in
// the middle of the backdrop.
class FitsSaverArea {
public:
    virtual void FitSaverArea(QSize area) = 0;

protected:
    ~FitsSaverArea() = default;
};

} // namespace saver
