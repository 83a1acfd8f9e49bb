/*
 * Measures the primary screen in twips, falling back to 640 x 480 pixels when Qt has no screen.
 */
#include "ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace ui {

core::TwipsSize ScreenSizeTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(640, 480);
    return {size.width() * kTwipsPerPixel, size.height() * kTwipsPerPixel};
}

} // namespace ui
