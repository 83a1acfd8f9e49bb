#include "TestApp.h"
#include "ui/FrameTimer.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// However busy the machine, the timer never ticks faster than the frame rate.
TEST(FrameTimer, NeverFasterThanTheFrameRate) {
    TestApp();
    ui::FrameTimer timer;
    timer.SetFrameRate(60);
    int ticks = 0;
    QObject::connect(&timer, &ui::FrameTimer::Tick, [&] { ++ticks; });
    QElapsedTimer clock;
    clock.start();
    timer.Start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 12; }, 10000));
    // A tick may come up to a millisecond before its frame (timers count
    // whole milliseconds); n ticks take n - 1 frames less that millisecond.
    const double frames = (clock.nsecsElapsed() + 1'000'000) / (1e9 / 60);
    timer.Stop();
    EXPECT_LE(ticks, int(frames) + 1);
    const int stopped = ticks;
    QTest::qWait(50);
    EXPECT_EQ(ticks, stopped);
}

} // namespace

namespace {

// Timers of one rate tick at the same frames, however far apart they were
// started: the program wakes once per frame for all of them, so both tick in
// the same pass of the event loop (on a busy machine a frame may come late,
// but both timers' ticks still come in it).
TEST(FrameTimer, TimersOfOneRateTickTogether) {
    TestApp();
    int pass = 0; // the passes of the event loop, counted as it wakes
    std::vector<int> a, b;
    ui::FrameTimer first, second;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &first,
                     [&] { ++pass; });
    first.SetFrameRate(60);
    second.SetFrameRate(60);
    QObject::connect(&first, &ui::FrameTimer::Tick, [&] { a.push_back(pass); });
    // The program's own event loop, which handles each timer as it comes due.
    QEventLoop loop;
    QObject::connect(&second, &ui::FrameTimer::Tick, [&] {
        b.push_back(pass);
        if (b.size() == 10) loop.quit();
    });
    first.Start();
    QTest::qWait(7); // the second starts in the middle of a frame
    second.Start();
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    first.Stop();
    second.Stop();
    ASSERT_GE(b.size(), 10u);
    for (std::size_t k = 0; k < 10; ++k)
        EXPECT_EQ(std::count(a.begin(), a.end(), b[k]), 1) << "tick " << k << " of the second";
}

} // namespace

namespace {

// A timer that draws frames ticks before the timers that show them, in each
// wake-up, though it starts after them; the others keep their order.
TEST(FrameTimer, TheDrawingTimerTicksFirst) {
    TestApp();
    std::vector<char> order;
    ui::FrameTimer shows, stars, draws;
    draws.SetDrawsFrames(true);
    QEventLoop loop;
    for (auto [timer, name] : {std::pair{&shows, 's'}, {&stars, 't'}, {&draws, 'd'}}) {
        timer->SetFrameRate(60);
        QObject::connect(timer, &ui::FrameTimer::Tick, [&order, &loop, name = name] {
            order.push_back(name);
            if (order.size() == 12) loop.quit();
        });
    }
    shows.Start();
    stars.Start();
    QTest::qWait(40);
    order.clear();
    draws.Start();
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    shows.Stop();
    stars.Stop();
    draws.Stop();
    const std::vector<char> expected{'d', 's', 't', 'd', 's', 't', 'd', 's', 't', 'd', 's', 't'};
    EXPECT_EQ(order, expected);
}

} // namespace
