#include "TestApp.h"
#include "saver/FrameTimer.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// However busy the machine, the timer never ticks faster than the frame rate.
TEST(FrameTimer, NeverFasterThanTheFrameRate) {
    TestApp();
    saver::FrameTimer timer;
    timer.SetFrameRate(60);
    int ticks = 0;
    QObject::connect(&timer, &saver::FrameTimer::Tick, [&] { ++ticks; });
    QElapsedTimer clock;
    clock.start();
    timer.Start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 12; }, 10000));
    const double frames = clock.nsecsElapsed() / (1e9 / 60);
    timer.Stop();
    EXPECT_LE(ticks, int(frames) + 1);
    const int stopped = ticks;
    QTest::qWait(50);
    EXPECT_EQ(ticks, stopped);
}

} // namespace
