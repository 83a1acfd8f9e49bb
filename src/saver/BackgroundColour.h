#pragma once
// The background colour of the active display mode's window, from the
// settings' TileNumber.
#include "core/Backgrounds.h"
#include "core/Settings.h"

#include <QColor>
#include <functional>

namespace saver {

// The colour of the active display mode's window from TileNumber, given to
// setColour when there is one.
void ApplyBackgroundColour(const core::SaverSettings& settings, core::ColouredWindow window,
                           const std::function<void(const QColor&)>& setColour);

} // namespace saver
