#pragma once
// What the saver windows share: the background colour of the active display
// mode's window, the full-screen placement, and the image-thread setting.
#include "core/Backgrounds.h"
#include "core/Settings.h"

#include <QColor>
#include <QWidget>
#include <functional>

namespace saver {

// The colour of the active display mode's window from TileNumber, given to
// setColour when there is one.
void ApplyBackgroundColour(const core::SaverSettings& settings, core::SaverWindow window,
                           const std::function<void(const QColor&)>& setColour);

// Shows a borderless window over the whole primary screen, on top, with the
// keyboard.
void ShowOverScreen(QWidget& window);

// Qt splits large image copies, the photo's move among them, across its global
// thread pool. At one move per displayed frame, waking the pool's threads
// costs more than the copy itself (about half the saver's CPU time), so the
// saver keeps that work on one thread.
void KeepImageWorkOnOneThread();

} // namespace saver
