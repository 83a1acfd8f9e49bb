#pragma once
// What the transition renderers share: the frame being drawn, easing and
// piece timing, a fixed hash for the random orders, scan-line blends and the
// span copies that reveal one picture over the other. Internal to the
// Transition*.cpp files.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace ui::transition {

inline constexpr double kPi = std::numbers::pi;

// The eight directions of travel of wipes, covers and uncovers.
inline constexpr std::array<QPointF, 8> kDirections{
    {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}};

// The frame being drawn: from, to and out share one size and 32-bit format.
struct Frame {
    const QImage& from;
    const QImage& to;
    QImage& out;
    double p;    // progress, strictly between 0 and 1
    int variant; // within the family
    int grain;   // param2, clamped
    int w, h;
};

inline double Clamp01(double t) {
    return std::clamp(t, 0.0, 1.0);
}
// Slow start and end, for everything that moves.
inline double Ease(double t) {
    return t * t * (3 - 2 * t);
}
// Local progress of a piece that runs from start for span of the whole.
inline double Local(double p, double start, double span) {
    return Clamp01((p - start) / span);
}

// Fixed hash of piece coordinates: the random effects are the same every run.
inline std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t salt = 0) {
    std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}
inline double Unit(std::uint32_t h) {
    return (h >> 8) * (1.0 / 16777216.0);
}

// Blend of two 32-bit pixels, t from 0 (a) to 256 (b), all four channels.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t t) {
    const std::uint32_t s = 256 - t;
    const std::uint32_t rb = (((a & 0xff00ffu) * s + (b & 0xff00ffu) * t) >> 8) & 0xff00ffu;
    const std::uint32_t ag =
        (((a >> 8) & 0xff00ffu) * s + ((b >> 8) & 0xff00ffu) * t) & 0xff00ff00u;
    return rb | ag;
}

// One scan line of the three pictures (same size, 32-bit).
struct Row {
    std::uint32_t* out;
    const std::uint32_t* from;
    const std::uint32_t* to;
    // Pixels [x0, x1) of the new picture (or the old).
    void Copy(bool fromNew, int x0, int x1) const {
        const std::uint32_t* src = fromNew ? to : from;
        if (x1 > x0) std::copy(src + x0, src + x1, out + x0);
    }
    void Blend(int x0, int x1, std::uint32_t t) const {
        for (int x = x0; x < x1; ++x) out[x] = Mix(from[x], to[x], t);
    }
};

inline std::uint32_t Weight(double alpha) {
    return std::uint32_t(std::lround(Clamp01(alpha) * 256));
}

inline Row RowOf(const Frame& f, int y) {
    return {reinterpret_cast<std::uint32_t*>(f.out.scanLine(y)),
            reinterpret_cast<const std::uint32_t*>(f.from.constScanLine(y)),
            reinterpret_cast<const std::uint32_t*>(f.to.constScanLine(y))};
}

// Pixels of img inside r, drawn in place.
inline void Reveal(QPainter& painter, const QImage& img, const QRect& r) {
    if (!r.isEmpty()) painter.drawImage(r.topLeft(), img, r);
}

// The pixels whose centres lie in r.
inline QRect Snap(const QRectF& r) {
    const int l = int(std::lround(r.left())), t = int(std::lround(r.top()));
    return QRect(l, t, int(std::lround(r.right())) - l, int(std::lround(r.bottom())) - t);
}

// A band across the whole box between a0 and a1 along one axis.
inline QRect Band(bool columns, double a0, double a1, const Frame& f) {
    const int b0 = int(std::lround(a0)), b1 = int(std::lround(a1));
    return columns ? QRect(b0, 0, b1 - b0, f.h) : QRect(0, b0, f.w, b1 - b0);
}

// Fills a shape with the picture's own pixels at their places: the pixels
// whose centres lie inside the path (odd-even rule), copied span by span. This
// is several times faster than a textured fill or a clip path, which matters
// for the many-sided shapes of clocks, irises and diagonal bands.
void FillWith(const Frame& f, const QPainterPath& path, const QImage& img);

inline QPolygonF BoxPolygon(const Frame& f) {
    return QPolygonF(QRectF(0, 0, f.w, f.h));
}

// The part of a convex polygon where dot(point, n) <= s.
QPolygonF ClipHalfPlane(const QPolygonF& poly, QPointF n, double s);

// Range of dot(corner, n) over the box's corners.
inline std::pair<double, double> DotRange(QPointF n, const Frame& f) {
    const std::array<double, 4> d{0, n.x() * f.w, n.y() * f.h, n.x() * f.w + n.y() * f.h};
    const auto [lo, hi] = std::minmax_element(d.begin(), d.end());
    return {*lo, *hi};
}

inline QPainterPath PathOf(const QPolygonF& poly) {
    QPainterPath path;
    if (poly.size() >= 3) path.addPolygon(poly);
    return path;
}

// A whole picture's shift by amount (a fraction of the box) along d.
inline QPoint Offset(QPointF d, double amount, const Frame& f) {
    return QPoint(int(std::lround(d.x() * amount * f.w)), int(std::lround(d.y() * amount * f.h)));
}

// A box of fraction of the box's size about its centre.
inline QRectF Centred(double fraction, const Frame& f) {
    const double w = fraction * f.w, h = fraction * f.h;
    return QRectF((f.w - w) / 2, (f.h - h) / 2, w, h);
}

// The whole of img scaled into target, unless target is too thin to show.
inline void DrawScaled(QPainter& painter, const QRectF& target, const QImage& img) {
    if (target.width() >= 0.5 && target.height() >= 0.5) painter.drawImage(target, img);
}

// The renderers of the families: each draws a frame strictly between the
// start and the end of its effect.
using Renderer = void (*)(const Frame&);

// TransitionWipes.cpp
void Wipe(const Frame& f);
void Blinds(const Frame& f);
void Fade(const Frame& f);
void Bars(const Frame& f);
void Split(const Frame& f);
void SoftWipe(const Frame& f);
// TransitionMoves.cpp
void Cover(const Frame& f);
void Push(const Frame& f);
void Uncover(const Frame& f);
void Zoom(const Frame& f);
void Stretch(const Frame& f);
void Squeeze(const Frame& f);
void Flip(const Frame& f);
void Page(const Frame& f);
// TransitionShapes.cpp
void Iris(const Frame& f);
void Clock(const Frame& f);
void DiagonalBlinds(const Frame& f);
void DiagonalSplit(const Frame& f);
// TransitionPieces.cpp
void Checkerboard(const Frame& f);
void Dissolve(const Frame& f);
void Tiles(const Frame& f);
void Spiral(const Frame& f);
void Drip(const Frame& f);

} // namespace ui::transition
