#pragma once
// What the saver windows share: the background colour of the active display
// mode's window, where the saver's windows go (over every screen, or inside
// the window that XScreenSaver gave), and the image-thread setting.
#include "core/Backgrounds.h"
#include "core/Settings.h"

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <vector>

namespace saver {

// The colour of the active display mode's window from TileNumber, given to
// setColour when there is one.
void ApplyBackgroundColour(const core::SaverSettings& settings, core::ColouredWindow window,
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

// Shows the saver's window (SaverWindow, or Backdrop behind the calendar and
// the mosaic) without waiting: over the whole primary screen, on top, with the
// keyboard, and a black cover over every other screen; or inside the host
// window, at its size. Returns the covers, which root owns.
std::vector<QWidget*> ShowSaverWindow(QWidget& root);

// Inside a host window, a window opened over the backdrop (the calendar, the
// mosaic) becomes part of the backdrop, its parent, so that it shows inside
// the host too. Over the screens it stays a window of its own.
void KeepInsideBackdrop(QWidget& window);

// Makes a child widget shown on the screen a window of its own inside its
// parent's window, at the same place: the window system then moves its
// pixels itself when it moves, and the parent's pixels under it stay in the
// parent's window, so that neither is sent again. For a box that moves at
// every displayed frame. Place it with setGeometry from then on: move()
// places a window's frame, which Qt looks for at the X server.
void GiveWindowOfItsOwn(QWidget& child);

// The device pixels that a rectangle of logical pixels covers, and the
// logical pixels that cover a rectangle of device pixels.
QRect DeviceRect(const QRect& logical, qreal ratio);
QRect LogicalRect(const QRect& device, qreal ratio);
// From now on the painter of a widget works in the device's own pixels:
// an image drawn there one to one is copied, not scaled.
void PaintDevicePixels(QPainter& painter, qreal ratio);

// Qt splits large image work (scaling, and drawing through a clip of many
// rows) across its global thread pool. At one change per displayed frame,
// waking the pool's threads costs more than the work itself, so the saver
// keeps the pool to one thread; its windows draw what changes as plain
// copies under a rectangular clip (PaintDevicePixels), which Qt does not split.
void KeepImageWorkOnOneThread();

} // namespace saver
