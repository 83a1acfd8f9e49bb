#include "saver/FrameTimer.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace saver {

FrameTimer::FrameTimer(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FrameTimer::Fire);
    const QScreen* screen = QGuiApplication::primaryScreen();
    SetFrameRate(screen ? screen->refreshRate() : 60.0);
}

void FrameTimer::SetFrameRate(double framesPerSecond) {
    if (!(framesPerSecond >= 20 && framesPerSecond <= 500)) framesPerSecond = 60;
    frameNs_ = qint64(1e9 / framesPerSecond);
}

void FrameTimer::Start() {
    active_ = true;
    clock_.start();
    nextNs_ = frameNs_;
    ScheduleNext(0);
}

void FrameTimer::Stop() {
    active_ = false;
    timer_.stop();
}

void FrameTimer::ScheduleNext(qint64 now) {
    timer_.start(int(std::max<qint64>(0, (nextNs_ - now) / 1'000'000)));
}

void FrameTimer::Fire() {
    const qint64 now = clock_.nsecsElapsed();
    // Woken early (timers count whole milliseconds): wait for the frame.
    if (nextNs_ - now > 1'000'000) return ScheduleNext(now);
    nextNs_ += frameNs_;
    // After a stall, start counting afresh rather than catching up in a burst.
    if (nextNs_ < now) nextNs_ = now + frameNs_;
    ScheduleNext(now);
    emit Tick();
}

} // namespace saver
