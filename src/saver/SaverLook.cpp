#include "saver/SaverLook.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThreadPool>

namespace saver {

void ApplyBackgroundColour(const core::SaverSettings& settings, core::SaverWindow window,
                           const std::function<void(const QColor&)>& setColour) {
    if (auto c = core::BackgroundColourFor(window, settings)) setColour(QColor(c->r, c->g, c->b));
}

void ShowOverScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    window.setGeometry(screen ? screen->geometry() : QRect(0, 0, 640, 480));
    window.showFullScreen();
    window.raise();
    window.activateWindow();
}

void KeepImageWorkOnOneThread() {
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

} // namespace saver
