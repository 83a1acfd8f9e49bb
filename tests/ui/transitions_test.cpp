#include "TestApp.h"
#include "ui/Transitions.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>

namespace {

using ui::RenderTransition;

constexpr int kW = 282, kH = 422;

// Two pictures with structure that differ at every pixel (blue never agrees).
QImage Gradient(int w = kW, int h = kH) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 40));
    return img;
}

QImage Pattern(int w = kW, int h = kH) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool light = ((x / 16) + (y / 16)) % 2 == 0 || (x + y) % 23 < 3;
            img.setPixel(x, y, light ? qRgb(250, 220, 30) : qRgb(20, 90, 200));
        }
    return img;
}

QImage Render(int effect, double progress, const QImage& from, const QImage& to, int p1 = 5,
              int p2 = 5) {
    QImage out(to.size(), QImage::Format_RGB32);
    RenderTransition(effect, p1, p2, from, to, progress, out);
    return out;
}

// Parameters the saver sets for each number.
int Grain(int effect) {
    for (int e : {9, 10, 11, 12, 24, 25, 37, 38, 39, 50})
        if (e == effect) return 10;
    return 5;
}

class Transitions : public ::testing::Test {
protected:
    void SetUp() override { TestApp(); }
    const QImage from = Gradient(), to = Pattern();
};

TEST_F(Transitions, EveryEffectStartsAtTheOldPictureAndEndsAtTheNew) {
    for (int effect = 1; effect <= ui::kTransitionCount; ++effect) {
        SCOPED_TRACE(effect);
        EXPECT_EQ(Render(effect, 0, from, to), from);
        EXPECT_EQ(Render(effect, 1, from, to), to);
        EXPECT_EQ(Render(effect, -0.5, from, to), from);
        EXPECT_EQ(Render(effect, 7, from, to), to);
    }
}

TEST_F(Transitions, EveryMidpointShowsAMixOfBoth) {
    for (int effect = 1; effect <= ui::kTransitionCount; ++effect) {
        for (double progress : {0.1, 0.5, 0.9}) {
            SCOPED_TRACE(testing::Message() << effect << " at " << progress);
            const QImage mid = Render(effect, progress, from, to, 5, Grain(effect));
            EXPECT_NE(mid, from);
            EXPECT_NE(mid, to);
        }
    }
}

TEST_F(Transitions, NoTwoEffectsLookAlikeHalfway) {
    std::map<QByteArray, int> seen;
    for (int effect = 1; effect <= ui::kTransitionCount; ++effect) {
        const QImage mid = Render(effect, 0.5, from, to, 5, Grain(effect));
        const QByteArray digest = QCryptographicHash::hash(
            QByteArrayView(mid.constBits(), mid.sizeInBytes()), QCryptographicHash::Sha1);
        const auto [at, added] = seen.emplace(digest, effect);
        EXPECT_TRUE(added) << "effect " << effect << " looks like effect " << at->second;
    }
}

TEST_F(Transitions, FramesArePureFunctionsOfTheirInputs) {
    for (int effect = 1; effect <= ui::kTransitionCount; ++effect) {
        SCOPED_TRACE(effect);
        QImage out(kW, kH, QImage::Format_RGB32);
        RenderTransition(effect, 5, 5, from, to, 0.8, out); // a different frame first
        RenderTransition(effect, 5, 5, from, to, 0.37, out);
        EXPECT_EQ(out, Render(effect, 0.37, from, to));
    }
}

TEST_F(Transitions, NoEffectAndUnknownNumbersShowTheNewPictureAtOnce) {
    for (int effect : {0, -1, 102, 1000})
        for (double progress : {0.0, 0.3, 1.0}) {
            SCOPED_TRACE(testing::Message() << effect << " at " << progress);
            EXPECT_EQ(Render(effect, progress, from, to), to);
        }
}

TEST_F(Transitions, DurationsOfTheSaversParametersAreAboutASecond) {
    EXPECT_EQ(ui::TransitionDurationMs(0, 5, 5), 0);
    EXPECT_EQ(ui::TransitionDurationMs(102, 5, 5), 0);
    for (int effect = 1; effect <= ui::kTransitionCount; ++effect) {
        SCOPED_TRACE(effect);
        const int ms = ui::TransitionDurationMs(effect, Grain(effect) == 10 ? 3 : 5, Grain(effect));
        EXPECT_GE(ms, 600);
        EXPECT_LE(ms, 1500);
        for (int param1 : {0, -7, 1000}) EXPECT_GT(ui::TransitionDurationMs(effect, param1, 5), 0);
    }
}

TEST_F(Transitions, NumbersUsedByTheWindowsLandInTheirFamilies) {
    using ui::TransitionFamily;
    EXPECT_EQ(ui::TransitionAt(28).family, TransitionFamily::Dissolve); // thumbnail cells
    for (int effect : {98, 100, 101})                                   // calendar
        EXPECT_EQ(ui::TransitionAt(effect).family, TransitionFamily::Page) << effect;
}

// Odd sizes, formats, parameters and progress values give a frame of out's size
// (the sanitizers catch any access outside the pictures).
TEST_F(Transitions, OddInputsGiveAFrameOfTheBoxsSize) {
    const QImage small = Pattern(40, 30).convertToFormat(QImage::Format_Indexed8);
    const QImage argb = Gradient(300, 500).convertToFormat(QImage::Format_ARGB32);
    struct Case {
        QImage from, to;
        QSize box;
        int p1, p2;
    };
    const Case cases[] = {
        {from, to, {kW, kH}, 0, 0},
        {from, to, {kW, kH}, -3, -9},
        {from, to, {kW, kH}, 99, 1000},
        {small, argb, {kW, kH}, 5, 5},
        {QImage(), to, {kW, kH}, 5, 5},
        {Gradient(1, 1), Pattern(1, 1), {1, 1}, 5, 64},
        {Gradient(3, 2), Pattern(3, 2), {3, 2}, 5, 10},
        {Gradient(2, 7), Pattern(2, 7), {2, 7}, 1, 1},
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : cases) {
        for (int effect = 0; effect <= ui::kTransitionCount; ++effect) {
            for (double progress : {0.0, 0.01, 0.5, 0.99, 1.0, nan}) {
                QImage out(c.box, QImage::Format_RGB32);
                RenderTransition(effect, c.p1, c.p2, c.from, c.to, progress, out);
                ASSERT_EQ(out.size(), c.box) << effect;
            }
        }
    }
}

TEST_F(Transitions, ANullOutputTakesTheNewPicturesSize) {
    QImage out;
    RenderTransition(26, 5, 5, from, to, 0.5, out);
    EXPECT_EQ(out.size(), to.size());
    QImage none;
    RenderTransition(26, 5, 5, QImage(), QImage(), 0.5, none); // nothing to draw, no crash
    EXPECT_TRUE(none.isNull());
}

} // namespace
