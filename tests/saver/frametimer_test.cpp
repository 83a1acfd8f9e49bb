#include "TestApp.h"
#include "saver/FrameTimer.h"

#include <QElapsedTimer>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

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

namespace {

// Timers of one rate tick at the same frames, however far apart they were
// started: the program wakes once per frame for all of them.
TEST(FrameTimer, TimersOfOneRateTickTogether) {
    TestApp();
    saver::FrameTimer first, second;
    first.SetFrameRate(60);
    second.SetFrameRate(60);
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> a, b;
    QObject::connect(&first, &saver::FrameTimer::Tick, [&] { a.push_back(clock.nsecsElapsed()); });
    QObject::connect(&second, &saver::FrameTimer::Tick, [&] { b.push_back(clock.nsecsElapsed()); });
    first.Start();
    QTest::qWait(7); // the second starts in the middle of a frame
    second.Start();
    const std::size_t already = a.size();
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.size() >= 10; }, 10000));
    first.Stop();
    second.Stop();
    ASSERT_GE(a.size(), already + 10);
    for (std::size_t k = 0; k < 10; ++k)
        EXPECT_LT(std::llabs(b[k] - a[already + k]), 500'000) << k; // within half a millisecond
}

} // namespace
