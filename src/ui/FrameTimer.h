#pragma once
// A timer that ticks once per displayed frame: the design's 1 ms timers mean
// "as often as the display allows", so the tick follows the screen's refresh
// rate (60 per second on most screens), never faster. Running frame timers
// of the same rate tick together, from one clock, so that the program wakes
// once per frame however many of them run; those that draw a frame tick
// before those that show it.
#include <QObject>

namespace ui {

class FrameTimer : public QObject {
    Q_OBJECT
public:
    explicit FrameTimer(QObject* parent = nullptr);
    ~FrameTimer() override;

    void Start();
    void Stop();
    bool IsActive() const { return active_; }
    // Frames per second; the primary screen's refresh rate unless set.
    void SetFrameRate(double framesPerSecond);
    // On: the timer draws what others show, and ticks before the timers
    // that are not (in the same wake-up), however they were started.
    void SetDrawsFrames(bool on) { drawsFrames_ = on; }

signals:
    void Tick();

private:
    friend class FrameClock;

    qint64 frameNs_ = 16'666'667;
    bool active_ = false;
    bool drawsFrames_ = false;
};

} // namespace ui
