/*
 * Turns the optional colour found for a window into a QColor; without one, setColour is not
 * called.
 */
#include "saver/BackgroundColour.h"

namespace saver {

void ApplyBackgroundColour(const core::SaverSettings& settings, core::ColouredWindow window,
                           const std::function<void(const QColor&)>& setColour) {
    if (auto c = core::BackgroundColourFor(window, settings)) setColour(QColor(c->r, c->g, c->b));
}

} // namespace saver
