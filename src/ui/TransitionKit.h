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
#include <functional>
#include <numbers>
#include <type_traits>
#include <utility>
#include <vector>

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
    // What out holds: the frame of this run at this progress (0: the old
    // picture), or, when negative, nothing known. Effects that can draw only
    // what changed since do; the others draw the whole frame.
    double held = -1;
    bool Holds() const { return held >= 0; }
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

// Mix over n pixels: out = a blended with b at weight t, byte by byte (the
// same as Mix, in a form the compiler runs on many bytes at once).
void BlendRow(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int n,
              std::uint32_t t);
// The same with a weight of its own for each byte.
void BlendRow(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int n,
              const std::uint16_t* weights);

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
        if (x1 > x0) BlendRow(out + x0, from + x0, to + x0, x1 - x0, t);
    }
};

inline std::uint32_t Weight(double alpha) {
    return std::uint32_t(Clamp01(alpha) * 256 + 0.5); // rounded, as it is never negative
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

// The part of r inside the box (none of a rectangle of negative size, which
// Qt's intersection would turn round).
inline QRect InBox(const QRect& r, const Frame& f) {
    return r.isValid() ? r & QRect(0, 0, f.w, f.h) : QRect();
}

// The pixels of img inside r (clipped to the box) copied to out, row by row.
void CopyRect(const Frame& f, const QImage& img, const QRect& r);

// Calls part with the rectangles that together make up a minus b.
template <typename Part> void Subtract(const QRect& a, const QRect& b, Part part) {
    if (!a.isValid()) return;
    const QRect c = b.isValid() ? a & b : QRect();
    if (c.isEmpty()) {
        part(a);
        return;
    }
    if (c.top() > a.top()) part(QRect(a.left(), a.top(), a.width(), c.top() - a.top()));
    if (c.bottom() < a.bottom())
        part(QRect(a.left(), c.bottom() + 1, a.width(), a.bottom() - c.bottom()));
    if (c.left() > a.left()) part(QRect(a.left(), c.top(), c.left() - a.left(), c.height()));
    if (c.right() < a.right())
        part(QRect(c.right() + 1, c.top(), a.right() - c.right(), c.height()));
}

// The pixels inside r (clipped to the box) set to one colour.
void FillRect(const Frame& f, const QRect& r, std::uint32_t colour);

inline constexpr std::uint32_t kBlack = 0xff000000u;

// The pixels [first, last) of an axis of size pixels whose centres lie in
// [a0, a1).
inline std::pair<int, int> Centres(double a0, double a1, int size) {
    const int first = std::clamp(int(std::ceil(a0 - 0.5)), 0, size);
    return {first, std::clamp(int(std::ceil(a1 - 0.5)), first, size)};
}

// The pixels of the box whose centres lie in r.
inline QRect PixelsOf(const QRectF& r, const Frame& f) {
    const auto [x0, x1] = Centres(r.left(), r.right(), f.w);
    const auto [y0, y1] = Centres(r.top(), r.bottom(), f.h);
    return x1 > x0 && y1 > y0 ? QRect(x0, y0, x1 - x0, y1 - y0) : QRect();
}

// For each pixel [first, last) of an axis, the pixel of a picture n pixels
// long scaled into [a0, a1) that lies under its centre.
void MapAxis(double a0, double a1, int n, int first, int last, std::vector<int>& index);

// Writes a run of a picture's pixels as they are.
struct Copied {
    void operator()(const Row& row, int x0, int x1, const std::uint32_t* shown) const {
        std::copy(shown, shown + (x1 - x0), row.out + x0);
    }
};

// img (of the box's size) scaled into target, nearest pixel, without a
// painter: the pixels of the box whose centres lie in target, row by row,
// get the pixels of the picture under them through put(row, x0, x1, shown)
// (shown[i] for x0 + i). One map for each axis a frame; a row that shows a
// run of whole pixels (a shift, no scale across) is passed as it is.
template <typename Put>
void DrawNearest(const Frame& f, const QImage& img, const QRectF& target, Put put) {
    static thread_local std::vector<int> xs, ys;
    static thread_local std::vector<std::uint32_t> shown;
    const QRect pixels = PixelsOf(target, f);
    if (pixels.isEmpty()) return;
    const int x0 = pixels.left(), x1 = pixels.right() + 1;
    MapAxis(target.left(), target.right(), img.width(), x0, x1, xs);
    MapAxis(target.top(), target.bottom(), img.height(), pixels.top(), pixels.bottom() + 1, ys);
    // The map never falls back, and steps by one or never skips, so equal
    // ends mean steps of one all along.
    const bool straight = xs.back() - xs.front() == x1 - x0 - 1;
    shown.resize(xs.size());
    const std::uint32_t* before = nullptr;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(
            img.constScanLine(ys[std::size_t(y - pixels.top())]));
        // A row of the picture shown on the row before is gathered already.
        const bool again = y > pixels.top() && src == before;
        before = src;
        if constexpr (std::is_same_v<Put, Copied>) { // gathered straight into the frame
            if (!straight) {
                std::uint32_t* out = RowOf(f, y).out + x0;
                for (std::size_t i = 0; i < xs.size(); ++i) out[i] = src[xs[i]];
                continue;
            }
        }
        if (!straight && !again)
            for (std::size_t i = 0; i < xs.size(); ++i) shown[i] = src[xs[i]];
        put(RowOf(f, y), x0, x1, straight ? src + xs.front() : shown.data());
    }
}

// The frame of an effect that shows img scaled into areaAt(p) over the whole
// of base. From a held frame base comes back only where the earlier area lay
// and the new one does not.
template <typename AreaAt>
void ScaledOver(const Frame& f, const QImage& base, const QImage& over, AreaAt areaAt) {
    const QRect now = PixelsOf(areaAt(f.p), f);
    const QRect was = f.Holds() ? PixelsOf(areaAt(f.held), f) : QRect(0, 0, f.w, f.h);
    Subtract(was, now, [&](const QRect& r) { CopyRect(f, base, r); });
    DrawNearest(f, over, areaAt(f.p), Copied{});
}

// The frame of an effect that shows over inside pieces 0..n-1 (rectAt(i, p)
// gives piece i at progress p; no two pieces overlap) and base everywhere
// else. From a held frame only what each piece gained or lost is copied.
template <typename RectAt>
void ShowPieces(const Frame& f, const QImage& base, const QImage& over, int n, RectAt rectAt) {
    if (!f.Holds()) {
        CopyRect(f, base, QRect(0, 0, f.w, f.h));
        for (int i = 0; i < n; ++i) CopyRect(f, over, rectAt(i, f.p));
        return;
    }
    for (int i = 0; i < n; ++i) {
        const QRect was = InBox(rectAt(i, f.held), f), now = InBox(rectAt(i, f.p), f);
        Subtract(was, now, [&](const QRect& r) { CopyRect(f, base, r); });
        Subtract(now, was, [&](const QRect& r) { CopyRect(f, over, r); });
    }
}

// The frame of an effect whose pieces 0..n-1 (the rectangles source(i),
// which together make up the box) each show over's pixels of their piece
// moved by shiftAt(i, p) along it, and base where the piece has moved away.
// From a held frame base comes back only where a piece was and is no
// longer; what the pieces show moves, so it is drawn anew.
template <typename Source, typename ShiftAt>
void SlidePieces(const Frame& f, const QImage& base, const QImage& over, int n, Source source,
                 ShiftAt shiftAt) {
    for (int i = 0; i < n; ++i) {
        const QRect piece = source(i);
        const QPoint shift = shiftAt(i, f.p);
        const QRect now = InBox(piece.translated(shift) & piece, f);
        const QRect was =
            f.Holds() ? InBox(piece.translated(shiftAt(i, f.held)) & piece, f) : piece;
        Subtract(was, now, [&](const QRect& r) { CopyRect(f, base, r); });
        for (int y = now.top(); y <= now.bottom(); ++y) {
            const auto* src =
                reinterpret_cast<const std::uint32_t*>(over.constScanLine(y - shift.y()));
            const Row row = RowOf(f, y);
            std::copy(src + now.left() - shift.x(), src + now.right() + 1 - shift.x(),
                      row.out + now.left());
        }
    }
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

// The pixels of row y in [x0, x1) blended towards colour at weight t.
void TintSpan(const Frame& f, int y, int x0, int x1, std::uint32_t colour, std::uint32_t t);

// The same for the pixels inside r (clipped to the box) and inside a path
// (filled as FillWith fills): a shadow or a line drawn without a painter.
void Tint(const Frame& f, const QRect& r, std::uint32_t colour, std::uint32_t t);
void Tint(const Frame& f, const QPainterPath& path, std::uint32_t colour, std::uint32_t t);

// Calls span(y, x0, x1) for each run of pixels [x0, x1) of row y whose
// centres lie inside the path (odd-even rule), row by row.
void ForEachSpan(const Frame& f, const QPainterPath& path,
                 const std::function<void(int y, int x0, int x1)>& span);

// Fills a shape with the picture's own pixels at their places: the pixels
// whose centres lie inside the path (odd-even rule), copied span by span. This
// is several times faster than a textured fill or a clip path, which matters
// for the many-sided shapes of clocks, irises and diagonal bands.
void FillWith(const Frame& f, const QPainterPath& path, const QImage& img);

// The pixels of each row that lie inside exactly one of the two paths get
// their picture: over for those inside now, base for those inside was.
void FillChange(const Frame& f, const QPainterPath& was, const QPainterPath& now,
                const QImage& base, const QImage& over);

// The pixels inside each area (filled as FillWith fills) drawn again: over
// where they lie inside shape, base (unless null: what is there) elsewhere.
void RepaintWithin(const Frame& f, const QList<QPainterPath>& areas, const QPainterPath& shape,
                   const QImage* base, const QImage& over);

// The frame of an effect that shows over inside shapeAt(p) (filled as
// FillWith fills) and base everywhere else. From a held frame only the
// pixels inside one of the two shapes and not the other are copied.
template <typename ShapeAt>
void ShowShape(const Frame& f, const QImage& base, const QImage& over, ShapeAt shapeAt) {
    if (f.Holds()) return FillChange(f, shapeAt(f.held), shapeAt(f.p), base, over);
    CopyRect(f, base, QRect(0, 0, f.w, f.h));
    FillWith(f, shapeAt(f.p), over);
}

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
