#pragma once
// The black backdrop behind the calendar and the thumbnail windows: a
// borderless black window over the whole screen that handles no input. The
// saver's covers of the other monitors are backdrops too.
#include "core/AppState.h"

#include <QWidget>

namespace saver {

class Backdrop : public QWidget {
    Q_OBJECT
public:
    explicit Backdrop(QWidget* parent = nullptr);
    // Shows the backdrop over the screens (or inside XScreenSaver's window)
    // without waiting.
    void ShowBackdrop(const core::AppState& state);
};

} // namespace saver
