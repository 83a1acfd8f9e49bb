#pragma once
// How the saver's windows show: over every screen, or inside the window that
// XScreenSaver gave (the run's host), following its size.
#include "core/AppState.h"
#include "platform/ScreenHold.h"

#include <QSize>
#include <QWidget>
#include <vector>

namespace saver {

// Shows the saver's window (SaverWindow, or Backdrop behind the calendar and
// the mosaic) without waiting: over the whole primary screen and a black
// cover over every other screen, holding the screen for as long as root is
// there (the saver's windows above all others, the keyboard, and the pointer
// when asked); or inside the host window, at its size (SaverAreaSize), where
// the screen and the input are the host's. Returns the covers, which root owns.
std::vector<QWidget*> ShowSaverWindow(const core::AppState& state, QWidget& root,
                                      platform::HoldPointer pointer);

// The host window changed size; the saver's windows in it follow.
void ResizeHostWindow(core::AppState& state, QSize devicePixels);

// A window opened over the backdrop (the calendar, the mosaic) becomes part
// of the backdrop, its parent, where WindowsInsideBackdrop says so; on X over
// the screens it stays a window of its own.
void KeepInsideBackdrop(const core::AppState& state, QWidget& window);

// Makes a child widget shown on the screen a window of its own inside its
// parent's window, at the same place: the window system then moves its
// pixels itself when it moves, and the parent's pixels under it stay in the
// parent's window, so that neither is sent again. For a box that moves at
// every displayed frame. Place it with setGeometry from then on: move()
// places a window's frame, which Qt looks for at the X server.
void GiveWindowOfItsOwn(QWidget& child);

} // namespace saver
