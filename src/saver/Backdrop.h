#pragma once
// The black backdrop behind the calendar and the thumbnail windows: a
// borderless black window over the whole screen, with no input of its own
// (behind the mosaic the exit rule watches it, as it watches the mosaic).
// The saver's covers of the other monitors are backdrops too.
#include "core/AppState.h"
#include "platform/ScreenHold.h"

#include <QWidget>
#include <vector>

namespace saver {

class Backdrop : public QWidget {
    Q_OBJECT
public:
    explicit Backdrop(QWidget* parent = nullptr);
    // Shows the backdrop over the screens (or inside XScreenSaver's window)
    // without waiting; over the screens it holds them, and the pointer when
    // asked (ShowSaverWindow).
    // Returns the covers of the other screens, which the backdrop owns.
    std::vector<QWidget*> ShowBackdrop(const core::AppState& state, platform::HoldPointer pointer);
};

} // namespace saver
