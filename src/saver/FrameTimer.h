#pragma once
// A timer that ticks once per displayed frame: the design's 1 ms timers mean
// "as often as the display allows", so the tick follows the screen's refresh
// rate (60 per second on most screens), never faster.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace saver {

class FrameTimer : public QObject {
    Q_OBJECT
public:
    explicit FrameTimer(QObject* parent = nullptr);

    void Start();
    void Stop();
    bool IsActive() const { return active_; }
    // Frames per second; the primary screen's refresh rate unless set.
    void SetFrameRate(double framesPerSecond);

signals:
    void Tick();

private:
    void Fire();
    void ScheduleNext(qint64 now);

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 frameNs_ = 16'666'667;
    qint64 nextNs_ = 0;
    bool active_ = false;
};

} // namespace saver
