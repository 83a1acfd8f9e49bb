// Time per frame of every transition effect on the saver's photo box, over
// frames spread across the whole effect: the table for the design's box
// (282 x 422 pixels), and the summary for the box the saver draws on a
// 1920 x 1080 screen (635 x 950) and on a 3840 x 2160 one (1269 x 1899).
// Then the frames as the saver draws them, one each 60th of a second with
// the cache emptied in between (the saver's pictures are cold by the next
// frame): each frame drawn whole, and drawn over the frame before, as a mean
// over all the effects (the saver picks one at random).
//
//   transitions                      prints the table and the summaries
//   transitions --sheet FILE [P]     also writes a contact sheet of every
//                                    effect at progress P (0.35) to FILE
//   transitions --cold [EFFECT...]   prints instead each effect's cold frames
//                                    at 635 x 950 (or the effects named),
//                                    whole and drawn over the frame before
//                                    (us a frame, ms a run)
//   transitions --checksums          prints instead a checksum of each
//                                    effect's frames, to compare a change of
//                                    the renderer against (same machine and Qt)
#include "ui/Transitions.h"
#include "core/Motion.h"
#include "saver/ImageThreads.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kW = 282, kH = 422, kFrames = 200;

// A picture with the gradients and edges of a photo, drawn at the design's
// box and enlarged to another.
QImage Photo(QColor sky, QColor ground, QColor sun, int seed, QSize box = {kW, kH}) {
    QImage img(kW, kH, QImage::Format_RGB32);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, kH);
    back.setColorAt(0, sky);
    back.setColorAt(0.6, sky.lighter(150));
    back.setColorAt(0.61, ground);
    back.setColorAt(1, ground.darker(160));
    painter.fillRect(img.rect(), back);
    QRadialGradient glow(QPointF(70 + seed * 120, 110), 60);
    glow.setColorAt(0, sun);
    glow.setColorAt(1, QColor(sun.red(), sun.green(), sun.blue(), 0));
    painter.fillRect(img.rect(), glow);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        painter.setBrush(ground.darker(120 + 15 * ((i + seed) % 4)));
        const int x = (i * 53 + seed * 29) % kW, h = 40 + (i * 37) % 90;
        painter.drawRect(x, int(kH * 0.61) - h, 18 + (i % 3) * 10, h);
    }
    painter.end();
    return box == img.size() ? img
                             : img.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void WriteSheet(const char* file, double progress, const QImage& from, const QImage& to) {
    constexpr int perRow = 10, scale = 3, gap = 4, label = 14;
    const int cw = kW / scale, ch = kH / scale;
    const int rows = (ui::kTransitionCount + perRow - 1) / perRow;
    QImage sheet(perRow * (cw + gap) + gap, rows * (ch + label + gap) + gap, QImage::Format_RGB32);
    sheet.fill(QColor(40, 40, 40));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::white);
    QImage frame(kW, kH, QImage::Format_RGB32);
    for (int effect = 1; effect <= ui::kTransitionCount; ++effect) {
        ui::RenderTransition(effect, 5, 5, from, to, progress, frame);
        const int i = effect - 1, x = gap + (i % perRow) * (cw + gap);
        const int y = gap + (i / perRow) * (ch + label + gap);
        painter.drawImage(QRect(x, y + label, cw, ch), frame);
        painter.drawText(QRect(x, y, cw, label), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::number(effect));
    }
    painter.end();
    std::printf("%s sheet at progress %.2f: %s\n", sheet.save(file) ? "wrote" : "could not write",
                progress, file);
}

// Frames across the effect with the saver's parameters, with the coarsest and
// finest grain, and on odd sizes and formats; one SHA-1 of them per effect.
int PrintChecksums(const QImage& from, const QImage& to) {
    const QImage smallFrom = from.scaled(41, 29).convertToFormat(QImage::Format_Indexed8);
    const QImage smallTo = to.scaled(3, 2).convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash all(QCryptographicHash::Sha1);
    for (int effect = 0; effect <= ui::kTransitionCount; ++effect) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        auto add = [&](int param2, const QImage& a, const QImage& b, QSize size, double progress) {
            QImage frame(size, QImage::Format_RGB32);
            frame.fill(Qt::magenta); // a pixel left undrawn shows, the same every run
            ui::RenderTransition(effect, 5, param2, a, b, progress, frame);
            hash.addData(QByteArrayView(frame.constBits(), frame.sizeInBytes()));
        };
        const int grain = core::EffectWithParameters(effect).param2;
        for (int k = 0; k <= 20; ++k) {
            const double progress = k / 20.0;
            for (int param2 : {grain, 1, 64}) add(param2, from, to, from.size(), progress);
            add(grain, smallFrom, smallTo, QSize(37, 23), progress);
            add(grain, to, from, QSize(2, 7), progress);
        }
        const QByteArray digest = hash.result();
        all.addData(digest);
        std::printf("%-4d %s\n", effect, digest.toHex().constData());
    }
    std::printf("all  %s\n", all.result().toHex().constData());
    return 0;
}

// Touches every cache line of a buffer larger than the processor's caches,
// so that the next frame starts from memory.
void EmptyCaches() {
    static std::vector<std::uint64_t> junk(std::size_t(48) << 17); // 48 MiB
    for (std::size_t i = 0; i < junk.size(); i += 8) junk[i] += i;
}

// Every effect's run at the saver's 60 frames a second and its parameters,
// from cold memory: the mean time per frame and per run over all effects (in
// us and ms) and the effect of the slowest frames, each frame drawn whole and
// each drawn over the one before.
void PrintColdFrames(const char* box, const QImage& from, const QImage& to,
                     std::vector<int> effects = {}) {
    const bool eachEffect = !effects.empty();
    if (!eachEffect)
        for (int effect = 1; effect <= ui::kTransitionCount; ++effect) effects.push_back(effect);
    struct Way {
        const char* name;
        bool over;
        double frames = 0, runs = 0, slowest = 0;
        int slowestEffect = 0;
    } ways[] = {{"whole frames", false}, {"drawn over the frame before", true}};
    // Per effect: us a frame and ms a run, for each way.
    std::vector<std::array<double, 4>> perEffect(ui::kTransitionCount + 1);
    for (Way& way : ways) {
        QImage frame(from.size(), QImage::Format_RGB32);
        for (int effect : effects) {
            const core::EffectChoice choice = core::EffectWithParameters(effect);
            const int frames = std::max(
                2, ui::TransitionDurationMs(effect, choice.param1, choice.param2) * 60 / 1000);
            double total = 0, held = ui::kNothingHeld;
            for (int k = 0; k < frames; ++k) {
                const double progress = double(k) / frames;
                EmptyCaches();
                const auto start = std::chrono::steady_clock::now();
                ui::RenderTransition(effect, choice.param1, choice.param2, from, to, progress,
                                     frame, way.over ? held : ui::kNothingHeld);
                total += std::chrono::duration<double, std::micro>(
                             std::chrono::steady_clock::now() - start)
                             .count();
                held = progress;
            }
            way.frames += total / frames;
            way.runs += total / 1000;
            const std::size_t at = way.over ? 2 : 0;
            perEffect[std::size_t(effect)][at] = total / frames;
            perEffect[std::size_t(effect)][at + 1] = total / 1000;
            if (total / frames > way.slowest) {
                way.slowest = total / frames;
                way.slowestEffect = effect;
            }
        }
    }
    if (eachEffect) {
        std::printf("%s from cold memory:\n%-6s %-34s %22s %22s\n", box, "effect", "name",
                    "whole us/frame ms/run", "over us/frame ms/run");
        for (int effect : effects) {
            const auto& e = perEffect[std::size_t(effect)];
            std::printf("%-6d %-34s %12.1f %9.2f %12.1f %9.2f\n", effect,
                        ui::TransitionAt(effect).name, e[0], e[1], e[2], e[3]);
        }
    }
    const double n = double(effects.size());
    std::printf("%s from cold memory, mean over %d effects:\n", box, int(effects.size()));
    for (const Way& way : ways)
        std::printf("    %-28s %7.1f us a frame, %6.2f ms a run; slowest effect %d, %.1f us a "
                    "frame\n",
                    way.name, way.frames / n, way.runs / n, way.slowestEffect, way.slowest);
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    saver::KeepImageWorkOnOneThread(); // as in the saver
    const QImage from = Photo(QColor(70, 120, 200), QColor(60, 120, 50), QColor(255, 230, 150), 0);
    const QImage to = Photo(QColor(230, 120, 70), QColor(120, 90, 60), QColor(255, 255, 220), 1);
    if (argc >= 2 && std::strcmp(argv[1], "--checksums") == 0) return PrintChecksums(from, to);
    if (argc >= 2 && std::strcmp(argv[1], "--cold") == 0) {
        const QSize box(635, 950);
        std::vector<int> effects;
        for (int i = 2; i < argc; ++i)
            if (const int effect = std::atoi(argv[i]);
                effect >= 1 && effect <= ui::kTransitionCount)
                effects.push_back(effect);
        if (effects.empty())
            for (int effect = 1; effect <= ui::kTransitionCount; ++effect)
                effects.push_back(effect);
        PrintColdFrames(
            "635 x 950 (1920 x 1080)",
            Photo(QColor(70, 120, 200), QColor(60, 120, 50), QColor(255, 230, 150), 0, box),
            Photo(QColor(230, 120, 70), QColor(120, 90, 60), QColor(255, 255, 220), 1, box),
            effects);
        return 0;
    }
    // Each effect on a box: the mean and median time per frame, in us.
    struct Figures {
        std::vector<double> means, medians;
    };
    const auto measure = [](const QImage& from, const QImage& to, bool print) {
        Figures f;
        QImage frame(from.size(), QImage::Format_RGB32);
        std::vector<double> times(kFrames);
        for (int effect = 1; effect <= ui::kTransitionCount; ++effect) {
            const core::EffectChoice choice = core::EffectWithParameters(effect);
            double total = 0, worst = 0;
            for (int k = 0; k < kFrames; ++k) {
                const double progress = double(k) / (kFrames - 1);
                const auto start = std::chrono::steady_clock::now();
                ui::RenderTransition(effect, choice.param1, choice.param2, from, to, progress,
                                     frame);
                const double us = std::chrono::duration<double, std::micro>(
                                      std::chrono::steady_clock::now() - start)
                                      .count();
                total += us;
                worst = std::max(worst, us);
                times[k] = us;
            }
            // The median is the figure a busy machine disturbs least.
            std::sort(times.begin(), times.end());
            f.means.push_back(total / kFrames);
            f.medians.push_back(times[kFrames / 2]);
            if (print)
                std::printf("%-6d %-34s %10.1f %10.1f %10.1f\n", effect,
                            ui::TransitionAt(effect).name, f.means.back(), f.medians.back(), worst);
        }
        return f;
    };
    const auto summary = [](const char* box, const Figures& f) {
        std::vector<double> sorted = f.means;
        std::sort(sorted.begin(), sorted.end());
        const auto slowest = std::max_element(f.means.begin(), f.means.end()) - f.means.begin() + 1;
        const auto slowestMedian = std::max_element(f.medians.begin(), f.medians.end());
        std::printf("%s: mean per frame over %d effects: median %.1f us, max %.1f us (effect %ld); "
                    "slowest median frame %.1f us (effect %ld)\n",
                    box, ui::kTransitionCount, sorted[sorted.size() / 2], sorted.back(),
                    long(slowest), *slowestMedian, long(slowestMedian - f.medians.begin() + 1));
    };

    std::printf("%-6s %-34s %10s %10s %10s\n", "effect", "name", "mean us", "median us", "max us");
    const Figures design = measure(from, to, true);
    std::printf("\n");
    summary("282 x 422 (the design's box)", design);
    // The boxes of the saver fitted to larger screens (the design times 2.25 and 4.5).
    const struct {
        const char* name;
        QSize box;
    } larger[] = {{"635 x 950 (1920 x 1080)", {635, 950}},
                  {"1269 x 1899 (3840 x 2160)", {1269, 1899}}};
    std::vector<std::pair<QImage, QImage>> pictures;
    for (const auto& l : larger) {
        pictures.emplace_back(
            Photo(QColor(70, 120, 200), QColor(60, 120, 50), QColor(255, 230, 150), 0, l.box),
            Photo(QColor(230, 120, 70), QColor(120, 90, 60), QColor(255, 255, 220), 1, l.box));
        summary(l.name, measure(pictures.back().first, pictures.back().second, false));
    }
    std::printf("\n");
    for (std::size_t i = 0; i < pictures.size(); ++i)
        PrintColdFrames(larger[i].name, pictures[i].first, pictures[i].second);

    if (argc >= 3 && std::strcmp(argv[1], "--sheet") == 0)
        WriteSheet(argv[2], argc >= 4 ? std::atof(argv[3]) : 0.35, from, to);
    return 0;
}
