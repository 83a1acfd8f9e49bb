/*
 * Renders every numbered transition between two generated pictures and checks the frames against
 * rules instead of stored reference images. The helpers build the pictures and wrap
 * RenderTransition; the tests loop over the catalogue and compare whole frames for exact end
 * points, repeatable results, full coverage and equality between frames drawn afresh and frames
 * drawn over the one before. A few effects are also compared, within a tolerance, with the same
 * frame painted by Qt. The last tests cover the catalogue's numbering and unusual inputs.
 */
#include "TestApp.h"
#include "core/Motion.h"
#include "ui/Transitions.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

using ui::RenderTransition;

// Neither side is a multiple of the pattern's 16 pixel squares (282 = 17 * 16 + 10, 422 = 26 * 16
// + 6), so the last squares are cut at the right and bottom edges.
constexpr int kW = 282, kH = 422;

// Two pictures with structure that differ at every pixel (blue never agrees).
QImage Gradient(int w = kW, int h = kH) {
    QImage img(w, h, QImage::Format_RGB32);
    // Red grows with x and green with y, so a pixel's colour tells roughly where it came from.
    // Integer division keeps both below 255: at x = 281 of 282 red is 254.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 40));
    return img;
}

QImage Pattern(int w = kW, int h = kH) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A checkerboard of 16 pixel squares crossed by light diagonals three pixels wide,
            // every 23 pixels. The board alone would look the same when shifted by 32 pixels; the
            // diagonals would not, as 32 is no multiple of 23. At (16, 0) the pixel is dark, at
            // (23, 0) a diagonal makes it light.
            const bool light = ((x / 16) + (y / 16)) % 2 == 0 || (x + y) % 23 < 3;
            img.setPixel(x, y, light ? qRgb(250, 220, 30) : qRgb(20, 90, 200));
        }
    return img;
}

QImage Render(int effect, double progress, const QImage& from, const QImage& to, int p1 = 5,
              int p2 = 5) {
    // The new image's pixels are uninitialised, so a comparison of the result is meaningful only
    // if the effect paints every one of them.
    QImage out(to.size(), QImage::Format_RGB32);
    RenderTransition(effect, p1, p2, from, to, progress, out);
    return out;
}

// A frame with the parameters the saver runs the effect with.
QImage SaverFrame(int effect, double progress, const QImage& from, const QImage& to) {
    const core::EffectChoice choice = core::EffectWithParameters(effect);
    return Render(effect, progress, from, to, choice.param1, choice.param2);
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
        // Progress outside 0 to 1 behaves as the nearer end: -0.5 gives the old picture and 7 the
        // new one.
        EXPECT_EQ(Render(effect, -0.5, from, to), from);
        EXPECT_EQ(Render(effect, 7, from, to), to);
    }
}

TEST_F(Transitions, EveryMidpointShowsAMixOfBoth) {
    for (int effect = 1; effect <= ui::kTransitionCount; ++effect) {
        // The outer values demand that an effect has visibly begun by a tenth of its run and has
        // not finished by nine tenths.
        for (double progress : {0.1, 0.5, 0.9}) {
            SCOPED_TRACE(testing::Message() << effect << " at " << progress);
            const QImage mid = SaverFrame(effect, progress, from, to);
            EXPECT_NE(mid, from);
            EXPECT_NE(mid, to);
        }
    }
}

TEST_F(Transitions, NoTwoEffectsLookAlikeHalfway) {
    std::map<QByteArray, int> seen;
    for (int effect = 1; effect <= ui::kTransitionCount; ++effect) {
        const QImage mid = SaverFrame(effect, 0.5, from, to);
        // A 32-bit format has no padding at the end of its rows, so the digest covers pixel data
        // alone and equal frames give equal digests.
        const QByteArray digest = QCryptographicHash::hash(
            QByteArrayView(mid.constBits(), mid.sizeInBytes()), QCryptographicHash::Sha1);
        // emplace leaves an existing entry alone, so on a clash at->second is the earlier effect
        // with the same frame.
        const auto [at, added] = seen.emplace(digest, effect);
        EXPECT_TRUE(added) << "effect " << effect << " looks like effect " << at->second;
    }
}

TEST_F(Transitions, FramesArePureFunctionsOfTheirInputs) {
    for (int effect = 1; effect <= ui::kTransitionCount; ++effect) {
        SCOPED_TRACE(effect);
        QImage out(kW, kH, QImage::Format_RGB32);
        // This leaves the pixels of a later frame in out. The next call is not told about them, so
        // it has to paint over them completely to match a frame drawn into a new image.
        RenderTransition(effect, 5, 5, from, to, 0.8, out); // a different frame first
        RenderTransition(effect, 5, 5, from, to, 0.37, out);
        EXPECT_EQ(out, Render(effect, 0.37, from, to));
    }
}

// A frame drawn over the frame before (out holding it, held naming its
// progress) is the frame drawn whole, byte for byte, whatever the steps
// between them: the saver's even steps, a repeated step, a jump back, a jump to
// the end and on, a run that starts from a frame nothing is known of.
TEST_F(Transitions, FramesDrawnFromTheFrameBeforeAreTheWholeFrames) {
    struct Steps {
        const char* what;
        std::vector<double> progress;
    };
    std::vector<double> even;
    // 0.75 * 60 gives 45 steps, hence 46 values with both 0 and 1 included.
    for (int k = 0; k <= 45; ++k) even.push_back(k / 45.0); // 0.75 s at 60 frames a second
    const Steps sequences[] = {
        {"even steps", even},
        {"a repeated step and a tiny one", {0, 0.3, 0.3, 0.3000001, 0.31}},
        {"jumps back", {0, 0.2, 0.6, 0.4, 0.1, 0.75, 0.05}},
        {"a jump to the end and back", {0, 0.1, 0.5, 1.0, 0.5, 0.9}},
        {"nothing known at first", {0.37, 0.52, 0.99}},
    };
    // Both sides are prime, so blocks of any grain above 1 leave a remainder. With grain 64 the
    // width holds one whole block and a part of 33 pixels, and the height of 61 is less than one
    // block.
    const QImage oddFrom = Gradient(97, 61), oddTo = Pattern(97, 61);
    for (int effect = 1; effect <= ui::kTransitionCount; ++effect) {
        const core::EffectChoice choice = core::EffectWithParameters(effect);
        // Holds references only; the pictures belong to the fixture and to the test body, which
        // outlive the loop.
        struct Box {
            const QImage &from, &to;
            int grain;
        };
        for (const Box& box :
             {Box{from, to, choice.param2}, Box{oddFrom, oddTo, 1}, Box{oddFrom, oddTo, 64}}) {
            for (const Steps& steps : sequences) {
                QImage out(box.from.size(), QImage::Format_RGB32);
                // A colour found in neither picture, so a pixel left undrawn in the first frame
                // shows up in the comparison.
                out.fill(Qt::magenta);
                // Tells the first call that the pixels in out stand for no frame, so it must not
                // build on the magenta.
                double held = ui::kNothingHeld;
                for (double progress : steps.progress) {
                    RenderTransition(effect, choice.param1, box.grain, box.from, box.to, progress,
                                     out, held);
                    // Has to follow each call: held names the progress of the frame that out now
                    // contains, and a stale value would make the next call build on the wrong one.
                    held = progress;
                    const QImage whole =
                        Render(effect, progress, box.from, box.to, choice.param1, box.grain);
                    // Stops at the first difference, because out is carried on into the next step
                    // and one wrong frame could spoil those after it.
                    ASSERT_EQ(out, whole)
                        << "effect " << effect << " (" << ui::TransitionAt(effect).name << ") on "
                        << box.from.width() << " x " << box.from.height() << ", grain " << box.grain
                        << ", " << steps.what << ", at " << progress;
                }
            }
        }
    }
}

TEST_F(Transitions, NoEffectAndUnknownNumbersShowTheNewPictureAtOnce) {
    // 102 is one past the last effect and -1 one before number 0, which stands for no effect.
    for (int effect : {0, -1, 102, 1000})
        for (double progress : {0.0, 0.3, 1.0}) {
            SCOPED_TRACE(testing::Message() << effect << " at " << progress);
            // This holds even at progress 0, where a real effect would still show the old picture.
            EXPECT_EQ(Render(effect, progress, from, to), to);
        }
}

TEST_F(Transitions, DurationsOfTheSaversParametersAreAboutASecond) {
    EXPECT_EQ(ui::TransitionDurationMs(0, 5, 5), 0);
    EXPECT_EQ(ui::TransitionDurationMs(102, 5, 5), 0);
    for (int effect = 1; effect <= ui::kTransitionCount; ++effect) {
        SCOPED_TRACE(effect);
        const core::EffectChoice choice = core::EffectWithParameters(effect);
        const int ms = ui::TransitionDurationMs(effect, choice.param1, choice.param2);
        EXPECT_GE(ms, 600);
        EXPECT_LE(ms, 1500);
        // Parameters outside the usual range must still give an effect some time to run.
        for (int param1 : {0, -7, 1000}) EXPECT_GT(ui::TransitionDurationMs(effect, param1, 5), 0);
    }
}

// Whatever out held before (here black or white) never shows through, on even
// and odd sizes alike.
TEST_F(Transitions, EveryPixelOfAFrameIsDrawn) {
    const QImage oddFrom = Gradient(37, 23), oddTo = Pattern(37, 23);
    for (int effect = 1; effect <= ui::kTransitionCount; ++effect) {
        const core::EffectChoice choice = core::EffectWithParameters(effect);
        for (const auto& [a, b] : {std::pair{&from, &to}, std::pair{&oddFrom, &oddTo}}) {
            for (double progress : {0.1, 0.25, 0.5, 0.75, 0.9}) {
                SCOPED_TRACE(testing::Message() << effect << " on " << a->width() << " x "
                                                << a->height() << " at " << progress);
                QImage onBlack(a->size(), QImage::Format_RGB32), onWhite = onBlack;
                // The two images share their pixels after the copy; fill gives each its own, so
                // the two renderings cannot overwrite each other.
                onBlack.fill(Qt::black);
                onWhite.fill(Qt::white);
                RenderTransition(effect, choice.param1, choice.param2, *a, *b, progress, onBlack);
                RenderTransition(effect, choice.param1, choice.param2, *a, *b, progress, onWhite);
                // A pixel that was skipped, or blended with what out held, would differ between
                // the two backgrounds.
                EXPECT_EQ(onBlack, onWhite);
            }
        }
    }
}

// The effects that scale or shift whole pictures draw them without a painter;
// their frames show the pictures where Qt's own scaling puts them: apart from
// a sampled row or column at an edge and the rounding of a blend, the same.
TEST_F(Transitions, ScaledPicturesLandWhereQtScalesThem) {
    // The cases use this eased progress: at p = 0.3, e = 0.09 * 2.4 = 0.216. w and h are doubles
    // so that edges can fall between pixels, as in e * w = 60.912.
    const double p = 0.3, e = p * p * (3 - 2 * p), w = kW, h = kH;
    using Paint = std::function<void(QPainter&)>;
    struct Case {
        int effect;
        Paint paint; // the frame at p, drawn with a painter
    };
    auto scaled = [&](const QImage& img, QRectF r) {
        // Keeps a reference to the picture but a copy of the rectangle, which is a parameter and
        // gone once scaled returns.
        return [&img, r](QPainter& painter) { painter.drawImage(r, img); };
    };
    const Case cases[] = {
        {30,
         [&](QPainter& painter) { // push right: two shifts
             // The shift rounds to 61, so the old picture starts at x = 61 and the new one at
             // -221, its last 61 columns filling the gap.
             painter.drawImage(QPointF(std::round(e * w), 0), from);
             painter.drawImage(QPointF(std::round(e * w) - w, 0), to);
         }},
        {14,
         [&](QPainter& painter) { // cover from right
             painter.drawImage(0, 0, from);
             painter.drawImage(QPointF(std::round((1 - e) * w), 0), to);
         }},
        {62,
         [&](QPainter& painter) { // zoom in
             painter.drawImage(0, 0, from);
             // Half of the unused width and height goes on each side, which keeps the growing
             // picture centred.
             scaled(to, QRectF((w - e * w) / 2, (h - e * h) / 2, e * w, e * h))(painter);
         }},
        {65,
         [&](QPainter& painter) { // zoom through
             // The old picture grows to 1.216 times its size about the centre, so half the growth
             // hangs over each edge.
             scaled(from, QRectF(-e * w / 2, -e * h / 2, (1 + e) * w, (1 + e) * h))(painter);
             painter.setOpacity(e);
             painter.drawImage(0, 0, to);
         }},
        {79,
         [&](QPainter& painter) { // stretch from right
             painter.drawImage(0, 0, from);
             scaled(to, QRectF(w - e * w, 0, e * w, h))(painter);
         }},
        {84,
         [&](QPainter& painter) { // squeeze down
             // The two pictures meet at e * h = 91.152, inside a pixel row; such edges are where
             // sampling may differ.
             scaled(to, QRectF(0, 0, w, e * h))(painter);
             scaled(from, QRectF(0, e * h, w, h - e * h))(painter);
         }},
        {86,
         [&](QPainter& painter) { // flip sideways
             // k is the visible part of the width, about 0.588 here, so the picture is some 166
             // pixels wide. Before the halfway point the old picture is the one showing, and the
             // opacity of about 0.73 over black darkens it as it turns.
             const double k = std::abs(std::cos(p * std::numbers::pi));
             painter.fillRect(QRectF(0, 0, w, h), Qt::black);
             painter.setOpacity(0.35 + 0.65 * k);
             scaled(from, QRectF(w * (1 - k) / 2, 0, w * k, h))(painter);
         }},
        {100,
         [&](QPainter& painter) { // page back, the page without its shadow
             // About 0.333 here, so the page covers the top 140 rows or so, under a black shade of
             // alpha 60 that fades as the page comes down.
             const double fraction = std::sin(e * std::numbers::pi / 2);
             painter.drawImage(0, 0, from);
             scaled(to, QRectF(0, 0, w, fraction * h))(painter);
             painter.fillRect(QRectF(0, 0, w, fraction * h),
                              QColor(0, 0, 0, int(90 * (1 - fraction))));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ui::TransitionAt(c.effect).name);
        const core::EffectChoice choice = core::EffectWithParameters(c.effect);
        const QImage frame = Render(c.effect, p, from, to, choice.param1, choice.param2);
        QImage expected(from.size(), QImage::Format_RGB32);
        QPainter painter(&expected);
        c.paint(painter);
        painter.end();
        int apart = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const QRgb a = frame.pixel(x, y), b = expected.pixel(x, y);
                const int most =
                    std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
                // Adds one for each pixel whose worst channel is off by more than 2, so rounding
                // alone is not counted.
                apart += most > 2;
            }
        // The page's shadow and edge lie outside what is compared.
        const int allowed = c.effect == 100 ? kW * 70 : kW * kH / 100;
        // One per cent of the frame is 1190 pixels. The page effect is allowed 282 * 70 = 19740,
        // the equivalent of 70 full rows.
        EXPECT_LE(apart, allowed);
    }
}

TEST_F(Transitions, NumbersUsedByTheWindowsNameTheirEffects) {
    struct Case {
        int effect;
        std::string family, name;
    };
    const Case cases[] = {
        {0, "none", "none"},
        {1, "wipe", "wipe from left"},
        {28, "dissolve", "soft dissolve"}, // thumbnail cells
        {98, "page", "page peel"},         // calendar: first month
        {100, "page", "page back"},        // calendar: previous month
        {101, "page", "page flip up"},     // calendar: next month
        {-1, "none", "none"},
        {102, "none", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        EXPECT_EQ(ui::TransitionAt(c.effect).family, c.family);
        EXPECT_EQ(ui::TransitionAt(c.effect).name, c.name);
    }
}

// Each family's variants are numbered 0, 1, ... on consecutive effect numbers,
// and no two effects share a name.
TEST_F(Transitions, TheCatalogueNumbersFamiliesInTurn) {
    // Both sets start with the name of number 0, so no effect can reuse it.
    std::set<std::string> names{"none"}, families{"none"};
    for (int effect = 1; effect <= ui::kTransitionCount; ++effect) {
        SCOPED_TRACE(effect);
        const ui::TransitionInfo &info = ui::TransitionAt(effect),
                                 &before = ui::TransitionAt(effect - 1);
        if (std::string(info.family) == before.family) {
            EXPECT_EQ(info.variant, before.variant + 1);
        } else {
            EXPECT_EQ(info.variant, 0);
            // A family already in the set had an earlier run of numbers, so a second run of it
            // fails here.
            EXPECT_TRUE(families.insert(info.family).second) << info.family << " comes back";
        }
        EXPECT_TRUE(names.insert(info.name).second) << info.name;
    }
}

// Odd sizes, formats, parameters and progress values give a frame of out's size
// (the sanitizers catch any access outside the pictures).
TEST_F(Transitions, OddInputsGiveAFrameOfTheBoxsSize) {
    // A palette format, and a size other than the box; the next picture is larger than the box and
    // has an alpha channel.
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
            // NaN makes every ordered comparison false, so it can pass range checks that stop
            // other values.
            for (double progress : {0.0, 0.01, 0.5, 0.99, 1.0, nan}) {
                QImage out(c.box, QImage::Format_RGB32);
                RenderTransition(effect, c.p1, c.p2, c.from, c.to, progress, out);
                ASSERT_EQ(out.size(), c.box) << effect;
            }
        }
    }
}

TEST_F(Transitions, ANullOutputTakesTheNewPicturesSize) {
    // A null image has no size of its own, so the renderer has to allocate it.
    QImage out;
    RenderTransition(26, 5, 5, from, to, 0.5, out);
    EXPECT_EQ(out.size(), to.size());
    QImage none;
    RenderTransition(26, 5, 5, QImage(), QImage(), 0.5, none); // nothing to draw, no crash
    EXPECT_TRUE(none.isNull());
}

} // namespace
