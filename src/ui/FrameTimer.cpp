#include "ui/FrameTimer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <map>
#include <vector>

namespace ui {

// The frames of one rate, and the frame timers that tick at them: frame n is
// at n frame lengths of one clock.
class FrameClock : public QObject {
public:
    explicit FrameClock(qint64 frameNs) : frameNs_(frameNs) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, &FrameClock::Fire);
    }

    static FrameClock& For(qint64 frameNs) {
        static std::map<qint64, FrameClock*> clocks; // live as long as the program
        FrameClock*& clock = clocks[frameNs];
        if (!clock) clock = new FrameClock(frameNs);
        return *clock;
    }

    void Add(FrameTimer* t) {
        if (std::find(timers_.begin(), timers_.end(), t) != timers_.end()) return;
        // In ticking order: the drawing timers first.
        timers_.insert(t->drawsFrames_
                           ? std::find_if(timers_.begin(), timers_.end(),
                                          [](FrameTimer* o) { return !o->drawsFrames_; })
                           : timers_.end(),
                       t);
        if (timers_.size() > 1) return;
        const qint64 now = Now();
        nextNs_ = (now / frameNs_ + 1) * frameNs_;
        ScheduleNext(now);
    }

    void Remove(FrameTimer* t) {
        timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end());
        if (timers_.empty()) timer_.stop();
    }

private:
    static qint64 Now() {
        static const QElapsedTimer clock = [] {
            QElapsedTimer c;
            c.start();
            return c;
        }();
        return clock.nsecsElapsed();
    }

    void ScheduleNext(qint64 now) {
        timer_.start(int(std::max<qint64>(0, (nextNs_ - now) / 1'000'000)));
    }

    void Fire() {
        const qint64 now = Now();
        // Woken early (timers count whole milliseconds): wait for the frame.
        if (nextNs_ - now > 1'000'000) return ScheduleNext(now);
        nextNs_ += frameNs_;
        // After a stall, go on from the next frame rather than catching up in a burst.
        if (nextNs_ < now) nextNs_ = (now / frameNs_ + 1) * frameNs_;
        ScheduleNext(now);
        // A tick may stop or start timers: tick those running now that still run.
        std::vector<QPointer<FrameTimer>> ticking(timers_.begin(), timers_.end());
        for (const QPointer<FrameTimer>& t : ticking)
            if (t && t->active_) emit t->Tick();
    }

    const qint64 frameNs_;
    qint64 nextNs_ = 0;
    QTimer timer_;
    std::vector<FrameTimer*> timers_;
};

FrameTimer::FrameTimer(QObject* parent) : QObject(parent) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    SetFrameRate(screen ? screen->refreshRate() : 60.0);
}

FrameTimer::~FrameTimer() {
    Stop();
}

void FrameTimer::SetFrameRate(double framesPerSecond) {
    if (!(framesPerSecond >= 20 && framesPerSecond <= 500)) framesPerSecond = 60;
    const bool running = active_;
    Stop();
    frameNs_ = qint64(1e9 / framesPerSecond);
    if (running) Start();
}

void FrameTimer::Start() {
    active_ = true;
    FrameClock::For(frameNs_).Add(this);
}

void FrameTimer::Stop() {
    if (!active_) return;
    active_ = false;
    FrameClock::For(frameNs_).Remove(this);
}

} // namespace ui
