#pragma once
// What the saver windows share: the background colour of the active display
// mode's window, where the saver's windows go (over every screen, or inside
// the window that XScreenSaver gave), and the image-thread setting.
#include "core/Backgrounds.h"
#include "core/Settings.h"

#include <QColor>
#include <QSize>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <vector>

namespace saver {

// The colour of the active display mode's window from TileNumber, given to
// setColour when there is one.
void ApplyBackgroundColour(const core::SaverSettings& settings, core::SaverWindow window,
                           const std::function<void(const QColor&)>& setColour);

// The smallest area the saver lays out in, in logical pixels: the screen the
// windows were designed for (the calendar and the mosaic are 640 x 479).
inline constexpr QSize kSmallestSaverArea{640, 480};

// The saver runs inside host (XScreenSaver's window, of the given size in
// device pixels) from now on; null: over the screens again.
void UseHostWindow(QWindow* host, QSize devicePixels);
bool InsideHostWindow();
// The host window changed size; the saver's windows follow.
void ResizeHostWindow(QSize devicePixels);

// The size, in logical pixels, that the saver's windows lay out in: the
// primary screen, or the host window. A host smaller than the smallest area
// (the small preview of XScreenSaver's settings) is shown as a scaled-down
// picture of an area of the host's shape that holds the smallest area, so
// that every display mode shows whole, as a miniature of the screen.
QSize SaverAreaSize();

// Shows the saver's window (frmSaver, or frmDarkness behind the calendar and
// the mosaic) without waiting: over the whole primary screen, on top, with the
// keyboard, and a black cover over every other screen; or inside the host
// window, at its size. Returns the covers, which root owns.
std::vector<QWidget*> ShowSaverWindow(QWidget& root);

// Inside a host window, a window opened over the backdrop (the calendar, the
// mosaic) becomes part of the backdrop, its parent, so that it shows inside
// the host too. Over the screens it stays a window of its own.
void KeepInsideBackdrop(QWidget& window);

// Qt splits large image copies, the photo's move among them, across its global
// thread pool. At one move per displayed frame, waking the pool's threads
// costs more than the copy itself (about half the saver's CPU time), so the
// saver keeps that work on one thread.
void KeepImageWorkOnOneThread();

} // namespace saver
