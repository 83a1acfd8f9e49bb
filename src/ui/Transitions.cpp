#include "ui/Transitions.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace ui {
namespace {

using F = TransitionFamily;

// The catalogue: effect number n is entry n.
constexpr std::array<TransitionInfo, kTransitionCount + 1> kEffects{{
    {F::None, 0, "none"},
    {F::Wipe, 0, "wipe from left"},
    {F::Wipe, 1, "wipe from right"},
    {F::Wipe, 2, "wipe from top"},
    {F::Wipe, 3, "wipe from bottom"},
    {F::Wipe, 4, "wipe from top-left"},
    {F::Wipe, 5, "wipe from top-right"},
    {F::Wipe, 6, "wipe from bottom-left"},
    {F::Wipe, 7, "wipe from bottom-right"},
    {F::Blinds, 0, "horizontal blinds"},
    {F::Blinds, 1, "vertical blinds"},
    {F::Blinds, 2, "horizontal blinds from centres"},
    {F::Blinds, 3, "vertical blinds from centres"},
    {F::Cover, 0, "cover from left"},
    {F::Cover, 1, "cover from right"},
    {F::Cover, 2, "cover from top"},
    {F::Cover, 3, "cover from bottom"},
    {F::Cover, 4, "cover from top-left"},
    {F::Cover, 5, "cover from top-right"},
    {F::Cover, 6, "cover from bottom-left"},
    {F::Cover, 7, "cover from bottom-right"},
    {F::Fade, 0, "cross-dissolve"},
    {F::Fade, 1, "fade through black"},
    {F::Fade, 2, "fade through white"},
    {F::Checkerboard, 0, "checkerboard across"},
    {F::Checkerboard, 1, "checkerboard down"},
    {F::Dissolve, 0, "random blocks"},
    {F::Dissolve, 1, "random rows"},
    {F::Dissolve, 2, "soft dissolve"},
    {F::Dissolve, 3, "random columns"},
    {F::Push, 0, "push right"},
    {F::Push, 1, "push left"},
    {F::Push, 2, "push down"},
    {F::Push, 3, "push up"},
    {F::Bars, 0, "interlaced horizontal bars"},
    {F::Bars, 1, "interlaced vertical bars"},
    {F::Bars, 2, "horizontal staircase"},
    {F::Bars, 3, "vertical staircase"},
    {F::Bars, 4, "random horizontal bars"},
    {F::Bars, 5, "random vertical bars"},
    {F::Split, 0, "split horizontal in"},
    {F::Split, 1, "split horizontal out"},
    {F::Split, 2, "split vertical in"},
    {F::Split, 3, "split vertical out"},
    {F::Iris, 0, "box out"},
    {F::Iris, 1, "box in"},
    {F::Iris, 2, "circle out"},
    {F::Iris, 3, "circle in"},
    {F::Iris, 4, "diamond out"},
    {F::Iris, 5, "diamond in"},
    {F::Tiles, 0, "random tiles"},
    {F::Tiles, 1, "diagonal tiles"},
    {F::Tiles, 2, "tiles by rows"},
    {F::Tiles, 3, "tiles by columns"},
    {F::Uncover, 0, "uncover to right"},
    {F::Uncover, 1, "uncover to left"},
    {F::Uncover, 2, "uncover down"},
    {F::Uncover, 3, "uncover up"},
    {F::Uncover, 4, "uncover to bottom-right"},
    {F::Uncover, 5, "uncover to bottom-left"},
    {F::Uncover, 6, "uncover to top-right"},
    {F::Uncover, 7, "uncover to top-left"},
    {F::Zoom, 0, "zoom in"},
    {F::Zoom, 1, "zoom out"},
    {F::Zoom, 2, "zoom from corner"},
    {F::Zoom, 3, "zoom through"},
    {F::Clock, 0, "clock wipe"},
    {F::Clock, 1, "clock wipe anticlockwise"},
    {F::Clock, 2, "clock wipe from three"},
    {F::Clock, 3, "clock wipe from six"},
    {F::Clock, 4, "two blades"},
    {F::Clock, 5, "windmill"},
    {F::Clock, 6, "fan from top-left"},
    {F::Clock, 7, "fan from bottom-right"},
    {F::Spiral, 0, "spiral in"},
    {F::Spiral, 1, "spiral out"},
    {F::Spiral, 2, "spiral in anticlockwise"},
    {F::Spiral, 3, "spiral out anticlockwise"},
    {F::Stretch, 0, "stretch from left"},
    {F::Stretch, 1, "stretch from right"},
    {F::Stretch, 2, "stretch from top"},
    {F::Stretch, 3, "stretch from bottom"},
    {F::Squeeze, 0, "squeeze right"},
    {F::Squeeze, 1, "squeeze left"},
    {F::Squeeze, 2, "squeeze down"},
    {F::Squeeze, 3, "squeeze up"},
    {F::Flip, 0, "flip sideways"},
    {F::Flip, 1, "flip over"},
    {F::SoftWipe, 0, "soft wipe from left"},
    {F::SoftWipe, 1, "soft wipe from right"},
    {F::SoftWipe, 2, "soft wipe from top"},
    {F::SoftWipe, 3, "soft wipe from bottom"},
    {F::Drip, 0, "drip down"},
    {F::Drip, 1, "drip up"},
    {F::DiagonalBlinds, 0, "diagonal blinds down"},
    {F::DiagonalBlinds, 1, "diagonal blinds up"},
    {F::DiagonalSplit, 0, "diagonal split"},
    {F::DiagonalSplit, 1, "diagonal split across"},
    {F::Page, 0, "page peel"},
    {F::Page, 1, "page peel from top"},
    {F::Page, 2, "page back"},
    {F::Page, 3, "page flip up"},
}};

constexpr double kPi = std::numbers::pi;

// The eight directions of travel of wipes, covers and uncovers.
constexpr std::array<QPointF, 8> kDirections{
    {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}};

struct Frame {
    const QImage& from;
    const QImage& to;
    QImage& out;
    double p;    // progress, strictly between 0 and 1
    int variant; // within the family
    int grain;   // param2, clamped
    int w, h;
};

double Clamp01(double t) {
    return std::clamp(t, 0.0, 1.0);
}
// Slow start and end, for everything that moves.
double Ease(double t) {
    return t * t * (3 - 2 * t);
}
// Local progress of a piece that runs from start for span of the whole.
double Local(double p, double start, double span) {
    return Clamp01((p - start) / span);
}

// Fixed hash of piece coordinates: the random effects are the same every run.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t salt = 0) {
    std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u ^ salt * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}
double Unit(std::uint32_t h) {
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

std::uint32_t Weight(double alpha) {
    return std::uint32_t(std::lround(Clamp01(alpha) * 256));
}

Row RowOf(const Frame& f, int y) {
    return {reinterpret_cast<std::uint32_t*>(f.out.scanLine(y)),
            reinterpret_cast<const std::uint32_t*>(f.from.constScanLine(y)),
            reinterpret_cast<const std::uint32_t*>(f.to.constScanLine(y))};
}

// Pixels of img inside r, drawn in place.
void Reveal(QPainter& painter, const QImage& img, const QRect& r) {
    if (!r.isEmpty()) painter.drawImage(r.topLeft(), img, r);
}

// The pixels whose centres lie in r.
QRect Snap(const QRectF& r) {
    const int l = int(std::lround(r.left())), t = int(std::lround(r.top()));
    return QRect(l, t, int(std::lround(r.right())) - l, int(std::lround(r.bottom())) - t);
}

// A band across the whole box between a0 and a1 along one axis.
QRect Band(bool columns, double a0, double a1, const Frame& f) {
    const int b0 = int(std::lround(a0)), b1 = int(std::lround(a1));
    return columns ? QRect(b0, 0, b1 - b0, f.h) : QRect(0, b0, f.w, b1 - b0);
}

// Fills a shape with the picture's own pixels at their places: the pixels
// whose centres lie inside the path (odd-even rule), copied span by span. This
// is several times faster than a textured fill or a clip path, which matters
// for the many-sided shapes of clocks, irises and diagonal bands.
void FillWith(const Frame& f, const QPainterPath& path, const QImage& img) {
    static thread_local std::vector<double> crossings;
    const QList<QPolygonF> polygons = path.toFillPolygons();
    const QRectF bounds = path.boundingRect();
    const int top = std::max(0, int(std::floor(bounds.top())));
    const int bottom = std::min(f.h, int(std::ceil(bounds.bottom())) + 1);
    for (int y = top; y < bottom; ++y) {
        const double yc = y + 0.5;
        crossings.clear();
        for (const QPolygonF& poly : polygons) {
            const qsizetype n = poly.size();
            for (qsizetype i = 0; i < n; ++i) {
                const QPointF a = poly[i], b = poly[(i + 1) % n];
                if ((a.y() <= yc) != (b.y() <= yc))
                    crossings.push_back(a.x() + (yc - a.y()) * (b.x() - a.x()) / (b.y() - a.y()));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        auto* out = reinterpret_cast<std::uint32_t*>(f.out.scanLine(y));
        const auto* in = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const int x0 = std::clamp(int(std::ceil(crossings[k] - 0.5)), 0, f.w);
            const int x1 = std::clamp(int(std::ceil(crossings[k + 1] - 0.5)), 0, f.w);
            if (x1 > x0) std::memcpy(out + x0, in + x0, std::size_t(x1 - x0) * 4);
        }
    }
}

QPolygonF BoxPolygon(const Frame& f) {
    return QPolygonF(QRectF(0, 0, f.w, f.h));
}

// The part of a convex polygon where dot(point, n) <= s.
QPolygonF ClipHalfPlane(const QPolygonF& poly, QPointF n, double s) {
    QPolygonF result;
    const int count = int(poly.size());
    for (int i = 0; i < count; ++i) {
        const QPointF a = poly[i], b = poly[(i + 1) % count];
        const double da = QPointF::dotProduct(a, n) - s, db = QPointF::dotProduct(b, n) - s;
        if (da <= 0) result << a;
        if ((da < 0) != (db < 0) && da != db) result << a + (b - a) * (da / (da - db));
    }
    return result;
}

// Range of dot(corner, n) over the box's corners.
std::pair<double, double> DotRange(QPointF n, const Frame& f) {
    const std::array<double, 4> d{0, n.x() * f.w, n.y() * f.h, n.x() * f.w + n.y() * f.h};
    const auto [lo, hi] = std::minmax_element(d.begin(), d.end());
    return {*lo, *hi};
}

QPainterPath PathOf(const QPolygonF& poly) {
    QPainterPath path;
    if (poly.size() >= 3) path.addPolygon(poly);
    return path;
}

QPoint Offset(QPointF d, double amount, const Frame& f) {
    return QPoint(int(std::lround(d.x() * amount * f.w)), int(std::lround(d.y() * amount * f.h)));
}

QRectF Centred(double fraction, const Frame& f) {
    const double w = fraction * f.w, h = fraction * f.h;
    return QRectF((f.w - w) / 2, (f.h - h) / 2, w, h);
}

void DrawScaled(QPainter& painter, const QRectF& target, const QImage& img) {
    if (target.width() >= 0.5 && target.height() >= 0.5) painter.drawImage(target, img);
}

// ---- families ----

void Wipe(const Frame& f) {
    QPainter painter(&f.out);
    painter.drawImage(0, 0, f.from);
    const QPointF d = kDirections[f.variant];
    const auto [lo, hi] = DotRange(d, f);
    const double s = lo + f.p * (hi - lo);
    if (f.variant < 4) { // straight edges: exact rectangles
        const bool columns = d.x() != 0;
        const double end = columns ? f.w : f.h;
        Reveal(painter, f.to,
               d.x() + d.y() > 0 ? Band(columns, 0, s, f) : Band(columns, -s, end, f));
        return;
    }
    FillWith(f, PathOf(ClipHalfPlane(BoxPolygon(f), d, s)), f.to);
}

void Blinds(const Frame& f) {
    QPainter painter(&f.out);
    painter.drawImage(0, 0, f.from);
    const bool columns = f.variant % 2 == 1, fromCentre = f.variant >= 2;
    const double slat = double(columns ? f.w : f.h) / f.grain;
    for (int i = 0; i < f.grain; ++i) {
        const double a = i * slat, open = f.p * slat;
        const double a0 = fromCentre ? a + (slat - open) / 2 : a;
        Reveal(painter, f.to, Band(columns, a0, a0 + open, f));
    }
}

void Slide(const Frame& f, bool cover) {
    QPainter painter(&f.out);
    const QPointF d = kDirections[f.variant];
    const double e = Ease(f.p);
    if (cover) {
        painter.drawImage(0, 0, f.from);
        painter.drawImage(Offset(d, e - 1, f), f.to);
    } else {
        painter.drawImage(0, 0, f.to);
        painter.drawImage(Offset(d, e, f), f.from);
    }
}
void Cover(const Frame& f) {
    Slide(f, true);
}
void Uncover(const Frame& f) {
    Slide(f, false);
}

void Push(const Frame& f) {
    QPainter painter(&f.out);
    const QPointF d = kDirections[f.variant];
    const double e = Ease(f.p);
    painter.drawImage(Offset(d, e, f), f.from);
    painter.drawImage(Offset(d, e - 1, f), f.to);
}

void Fade(const Frame& f) {
    QPainter painter(&f.out);
    if (f.variant == 0) {
        painter.drawImage(0, 0, f.from);
        painter.setOpacity(f.p);
        painter.drawImage(0, 0, f.to);
        return;
    }
    painter.fillRect(f.out.rect(), f.variant == 1 ? Qt::black : Qt::white);
    const bool first = f.p < 0.5;
    painter.setOpacity(first ? 1 - 2 * f.p : 2 * f.p - 1);
    painter.drawImage(0, 0, first ? f.from : f.to);
}

void Checkerboard(const Frame& f) {
    QPainter painter(&f.out);
    painter.drawImage(0, 0, f.from);
    const double cell = double(f.w) / f.grain;
    const int rows = int(std::ceil(f.h / cell));
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < f.grain; ++i) {
            const double t = Local(f.p, ((i + j) % 2) / 3.0, 2 / 3.0);
            const double x = i * cell, y = j * cell;
            Reveal(
                painter, f.to,
                Snap(f.variant == 0 ? QRectF(x, y, t * cell, cell) : QRectF(x, y, cell, t * cell)));
        }
    }
}

// Pixel work on scan lines (from, to and out share size and 32-bit format).
void Dissolve(const Frame& f) {
    const std::uint32_t threshold = std::uint32_t(f.p * 16777216.0);
    auto shows = [&](std::uint32_t x, std::uint32_t y) {
        return (Hash(x, y, std::uint32_t(f.variant)) >> 8) < threshold;
    };
    switch (f.variant) {
    case 0: { // random square blocks
        const int b = std::max(1, int(std::lround(f.w / (4.0 * f.grain))));
        for (int y = 0; y < f.h; ++y) {
            const Row row = RowOf(f, y);
            for (int x = 0; x < f.w; x += b) row.Copy(shows(x / b, y / b), x, std::min(f.w, x + b));
        }
        break;
    }
    case 1: { // random rows
        const int b = std::max(1, int(std::lround(f.h / (16.0 * f.grain))));
        for (int y = 0; y < f.h; ++y) RowOf(f, y).Copy(shows(0, y / b), 0, f.w);
        break;
    }
    case 2: { // soft: every block fades in on its own
        const int b = std::max(1, int(std::lround(f.w / (8.0 * f.grain))));
        for (int y = 0; y < f.h; ++y) {
            const Row row = RowOf(f, y);
            for (int x = 0; x < f.w; x += b) {
                const double start = Unit(Hash(x / b, y / b, 2)) * 0.5;
                const std::uint32_t t = Weight(Ease(Local(f.p, start, 0.5)));
                const int x1 = std::min(f.w, x + b);
                if (t == 0 || t == 256)
                    row.Copy(t != 0, x, x1);
                else
                    row.Blend(x, x1, t);
            }
        }
        break;
    }
    default: { // random columns
        const int b = std::max(1, int(std::lround(f.w / (16.0 * f.grain))));
        for (int y = 0; y < f.h; ++y) {
            const Row row = RowOf(f, y);
            for (int x = 0; x < f.w; x += b) row.Copy(shows(x / b, 0), x, std::min(f.w, x + b));
        }
        break;
    }
    }
}

void Bars(const Frame& f) {
    QPainter painter(&f.out);
    painter.drawImage(0, 0, f.from);
    const bool columns = f.variant % 2 == 1;
    const double bar = double(columns ? f.w : f.h) / f.grain;
    const int across = columns ? f.h : f.w;
    for (int i = 0; i < f.grain; ++i) {
        const QRect band = Band(columns, i * bar, (i + 1) * bar, f);
        if (f.variant < 2) { // interlaced: alternate bars slide in from opposite ends
            const int shift = int(std::lround((1 - Ease(f.p)) * across)) * (i % 2 ? 1 : -1);
            const QPoint at = columns ? QPoint(band.left(), shift) : QPoint(shift, band.top());
            painter.drawImage(at, f.to, band);
            continue;
        }
        const double t = f.variant < 4 ? Local(f.p, 0.5 * i / std::max(1, f.grain - 1), 0.5)
                                       : Local(f.p, Unit(Hash(i, 0, 7)) * 0.6, 0.4);
        const int reach = int(std::lround(t * across));
        Reveal(painter, f.to,
               columns ? QRect(band.left(), 0, band.width(), reach)
                       : QRect(0, band.top(), reach, band.height()));
    }
}

void Split(const Frame& f) {
    QPainter painter(&f.out);
    painter.drawImage(0, 0, f.from);
    const bool columns = f.variant >= 2, inwards = f.variant % 2 == 0;
    const double size = columns ? f.w : f.h, half = f.p * size / 2;
    if (inwards) {
        Reveal(painter, f.to, Band(columns, 0, half, f));
        Reveal(painter, f.to, Band(columns, size - half, size, f));
    } else {
        Reveal(painter, f.to, Band(columns, size / 2 - half, size / 2 + half, f));
    }
}

QPainterPath IrisShape(int shape, double fraction, const Frame& f) {
    QPainterPath path;
    const QPointF c(f.w / 2.0, f.h / 2.0);
    if (shape == 0) {
        path.addRect(Centred(fraction, f));
    } else if (shape == 1) {
        const double r = fraction * std::hypot(f.w, f.h) / 2;
        path.addEllipse(c, r, r);
    } else {
        const double a = fraction * f.w, b = fraction * f.h;
        path.addPolygon(QPolygonF{
            {c.x() - a, c.y()}, {c.x(), c.y() - b}, {c.x() + a, c.y()}, {c.x(), c.y() + b}});
        path.closeSubpath();
    }
    return path;
}

void Iris(const Frame& f) {
    QPainter painter(&f.out);
    const bool out = f.variant % 2 == 0;
    const double e = Ease(f.p);
    painter.drawImage(0, 0, out ? f.from : f.to);
    if (f.variant / 2 == 0) { // box: exact rectangle
        const QRectF r = Centred(out ? e : 1 - e, f);
        Reveal(painter, out ? f.to : f.from, Snap(r));
        return;
    }
    FillWith(f, IrisShape(f.variant / 2, out ? e : 1 - e, f), out ? f.to : f.from);
}

// Position of a cell on a square spiral that runs clockwise from the top-left
// corner inwards: 0 for the first cell, cols * rows - 1 for the last.
int SpiralIndex(int x, int y, int cols, int rows) {
    const int ring = std::min({x, y, cols - 1 - x, rows - 1 - y});
    const int w = cols - 2 * ring, h = rows - 2 * ring;
    const int before = cols * rows - w * h;
    const int l = ring, t = ring, r = cols - 1 - ring, b = rows - 1 - ring;
    int pos;
    if (y == t)
        pos = x - l;
    else if (x == r)
        pos = (w - 1) + (y - t);
    else if (y == b)
        pos = (w - 1) + (h - 1) + (r - x);
    else
        pos = 2 * (w - 1) + (h - 1) + (b - y);
    return before + pos;
}

// Square tiles, each growing from its centre when its turn (key 0..1) comes.
template <typename KeyOf> void GrowTiles(const Frame& f, int cols, double span, KeyOf keyOf) {
    QPainter painter(&f.out);
    painter.drawImage(0, 0, f.from);
    const double cell = double(f.w) / cols;
    const int rows = int(std::ceil(f.h / cell));
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const double t = Local(f.p, keyOf(i, j, rows) * (1 - span), span);
            if (t <= 0) continue;
            const double size = t * cell, x = (i + 0.5) * cell, y = (j + 0.5) * cell;
            Reveal(painter, f.to, Snap(QRectF(x - size / 2, y - size / 2, size, size)));
        }
    }
}

void Tiles(const Frame& f) {
    const int cols = f.grain;
    GrowTiles(f, cols, 0.3, [&](int i, int j, int rows) {
        const double last = std::max(1, cols * rows - 1);
        switch (f.variant) {
        case 0:
            return Unit(Hash(i, j, 50));
        case 1:
            return (i + j) / double(std::max(1, cols + rows - 2));
        case 2:
            return (j * cols + i) / last;
        default:
            return (i * rows + j) / last;
        }
    });
}

void Spiral(const Frame& f) {
    const int cols = 2 * f.grain;
    GrowTiles(f, cols, 0.15, [&](int i, int j, int rows) {
        const int x = f.variant >= 2 ? cols - 1 - i : i;
        const double key = SpiralIndex(x, j, cols, rows) / double(std::max(1, cols * rows - 1));
        return f.variant % 2 == 0 ? key : 1 - key;
    });
}

void Zoom(const Frame& f) {
    QPainter painter(&f.out);
    const double e = Ease(f.p);
    switch (f.variant) {
    case 0:
        painter.drawImage(0, 0, f.from);
        DrawScaled(painter, Centred(e, f), f.to);
        break;
    case 1:
        painter.drawImage(0, 0, f.to);
        DrawScaled(painter, Centred(1 - e, f), f.from);
        break;
    case 2:
        painter.drawImage(0, 0, f.from);
        DrawScaled(painter, QRectF(0, 0, e * f.w, e * f.h), f.to);
        break;
    default:
        DrawScaled(painter, Centred(1 + e, f), f.from);
        painter.setOpacity(e);
        painter.drawImage(0, 0, f.to);
        break;
    }
}

struct ClockStyle {
    QPointF pivot; // as a fraction of the box
    double start;  // angle of the first edge; 0 is twelve o'clock, clockwise
    double sweep;  // signed angle each blade sweeps
    int blades;
};
constexpr std::array<ClockStyle, 8> kClocks{{
    {{0.5, 0.5}, 0, 2 * kPi, 1},
    {{0.5, 0.5}, 0, -2 * kPi, 1},
    {{0.5, 0.5}, kPi / 2, 2 * kPi, 1},
    {{0.5, 0.5}, kPi, 2 * kPi, 1},
    {{0.5, 0.5}, 0, kPi, 2},
    {{0.5, 0.5}, 0, kPi / 2, 4},
    {{0.0, 0.0}, kPi / 2, kPi / 2, 1},
    {{1.0, 1.0}, 3 * kPi / 2, kPi / 2, 1},
}};

QPointF OnCircle(QPointF c, double r, double angle) {
    return c + QPointF(r * std::sin(angle), -r * std::cos(angle));
}

void Clock(const Frame& f) {
    QPainter painter(&f.out);
    painter.drawImage(0, 0, f.from);
    const ClockStyle& style = kClocks[f.variant];
    const QPointF c(style.pivot.x() * f.w, style.pivot.y() * f.h);
    const double r = std::hypot(f.w, f.h), sweep = f.p * style.sweep;
    const int steps = std::max(2, int(std::ceil(std::abs(sweep) / (kPi / 32))));
    QPainterPath path;
    for (int blade = 0; blade < style.blades; ++blade) {
        const double a0 = style.start + blade * 2 * kPi / style.blades;
        QPolygonF sector{c};
        for (int k = 0; k <= steps; ++k) sector << OnCircle(c, r, a0 + sweep * k / steps);
        path.addPolygon(sector);
        path.closeSubpath();
    }
    FillWith(f, path, f.to);
    // The hand at the leading edge.
    painter.setPen(QPen(QColor(0, 0, 0, 110), 2));
    for (int blade = 0; blade < style.blades; ++blade)
        painter.drawLine(c, OnCircle(c, r, style.start + blade * 2 * kPi / style.blades + sweep));
}

void Stretch(const Frame& f) {
    QPainter painter(&f.out);
    painter.drawImage(0, 0, f.from);
    const double e = Ease(f.p), w = e * f.w, h = e * f.h;
    const std::array<QRectF, 4> targets{QRectF(0, 0, w, f.h), QRectF(f.w - w, 0, w, f.h),
                                        QRectF(0, 0, f.w, h), QRectF(0, f.h - h, f.w, h)};
    DrawScaled(painter, targets[f.variant], f.to);
}

void Squeeze(const Frame& f) {
    QPainter painter(&f.out);
    const double e = Ease(f.p);
    const bool columns = f.variant < 2, forwards = f.variant % 2 == 0;
    const double size = columns ? f.w : f.h, cut = (forwards ? e : 1 - e) * size;
    auto part = [&](double a0, double a1) {
        return columns ? QRectF(a0, 0, a1 - a0, f.h) : QRectF(0, a0, f.w, a1 - a0);
    };
    DrawScaled(painter, part(0, cut), forwards ? f.to : f.from);
    DrawScaled(painter, part(cut, size), forwards ? f.from : f.to);
}

void Flip(const Frame& f) {
    QPainter painter(&f.out);
    painter.fillRect(f.out.rect(), Qt::black);
    const bool sideways = f.variant == 0, first = f.p < 0.5;
    const double k = std::abs(std::cos(f.p * kPi));
    const QRectF card = sideways ? QRectF(f.w * (1 - k) / 2, 0, f.w * k, f.h)
                                 : QRectF(0, f.h * (1 - k) / 2, f.w, f.h * k);
    painter.setOpacity(0.35 + 0.65 * k); // the turned card catches less light
    DrawScaled(painter, card, first ? f.from : f.to);
    painter.setOpacity(1);
    if ((sideways ? card.width() : card.height()) < 2) { // edge on: the card's rim
        const QPointF c(f.w / 2.0, f.h / 2.0);
        painter.fillRect(sideways ? QRectF(c.x() - 1, 0, 2, f.h) : QRectF(0, c.y() - 1, f.w, 2),
                         QColor(160, 160, 160));
    }
}

// A wipe whose edge is a soft ramp a quarter of the box wide.
void SoftWipe(const Frame& f) {
    const bool columns = f.variant < 2, reversed = f.variant % 2 == 1;
    const int size = columns ? f.w : f.h;
    const double ramp = std::max(1.0, size / 4.0), edge = -ramp + f.p * (size + ramp);
    // Weight of the new picture at coordinate a (counted from the starting side).
    auto weight = [&](double a) { return Weight((edge + ramp - a) / ramp); };
    // In starting-side coordinates: [0, solid) new, [solid, clear) ramp, the rest old.
    const int solid = std::clamp(int(std::floor(edge)), 0, size);
    const int clear = std::clamp(int(std::ceil(edge + ramp)), 0, size);
    for (int y = 0; y < f.h; ++y) {
        const Row row = RowOf(f, y);
        if (!columns) {
            const std::uint32_t t = weight((reversed ? f.h - 1 - y : y) + 0.5);
            if (t == 0 || t == 256)
                row.Copy(t != 0, 0, f.w);
            else
                row.Blend(0, f.w, t);
            continue;
        }
        row.Copy(true, reversed ? f.w - solid : 0, reversed ? f.w : solid);
        row.Copy(false, reversed ? 0 : clear, reversed ? f.w - clear : f.w);
        for (int a = solid; a < clear; ++a) {
            const int x = reversed ? f.w - 1 - a : a;
            row.out[x] = Mix(row.from[x], row.to[x], weight(a + 0.5));
        }
    }
}

void Drip(const Frame& f) {
    QPainter painter(&f.out);
    painter.drawImage(0, 0, f.from);
    const int strips = 4 * f.grain;
    const double strip = double(f.w) / strips;
    for (int i = 0; i < strips; ++i) {
        const double t = Ease(Local(f.p, Unit(Hash(i, 0, 92)) * 0.5, 0.5));
        if (t <= 0) continue;
        const QRect band = Band(true, i * strip, (i + 1) * strip, f);
        const int shift = int(std::lround((1 - t) * f.h)) * (f.variant == 0 ? -1 : 1);
        painter.drawImage(QPoint(band.left(), shift), f.to, band);
    }
}

void DiagonalBlinds(const Frame& f) {
    QPainter painter(&f.out);
    painter.drawImage(0, 0, f.from);
    const QPointF n = f.variant == 0 ? QPointF(1, 1) : QPointF(1, -1);
    const auto [lo, hi] = DotRange(n, f);
    const double slat = (hi - lo) / f.grain;
    QPainterPath path;
    for (int i = 0; i < f.grain; ++i) {
        const double a = lo + i * slat;
        const QPolygonF band =
            ClipHalfPlane(ClipHalfPlane(BoxPolygon(f), -n, -a), n, a + f.p * slat);
        path.addPath(PathOf(band));
    }
    FillWith(f, path, f.to);
}

void DiagonalSplit(const Frame& f) {
    QPainter painter(&f.out);
    painter.drawImage(0, 0, f.from);
    // Normal of the diagonal and its value on it.
    const QPointF n = f.variant == 0 ? QPointF(f.h, -f.w) : QPointF(f.h, f.w);
    const double centre = f.variant == 0 ? 0 : double(f.w) * f.h;
    const double reach = Ease(f.p) * double(f.w) * f.h;
    const QPolygonF band =
        ClipHalfPlane(ClipHalfPlane(BoxPolygon(f), n, centre + reach), -n, reach - centre);
    FillWith(f, PathOf(band), f.to);
}

// A corner of the old page folds back along a line that moves across the box;
// the fold shows the paper's back and casts a shadow on the new page.
void Peel(const Frame& f, QPointF towards) {
    QPainter painter(&f.out);
    painter.drawImage(0, 0, f.to);
    const QPointF u = towards / std::hypot(towards.x(), towards.y());
    const auto [lo, hi] = DotRange(u, f);
    const double s = hi - Ease(f.p) * (hi - lo);
    const QPolygonF box = BoxPolygon(f);
    const double shadow = 0.06 * (hi - lo);
    QLinearGradient shade(u * s, u * (s + shadow));
    shade.setColorAt(0, QColor(0, 0, 0, 120));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillPath(PathOf(ClipHalfPlane(ClipHalfPlane(box, -u, -s), u, s + shadow)), shade);
    FillWith(f, PathOf(ClipHalfPlane(box, u, s)), f.from);
    QPolygonF flap = ClipHalfPlane(box, -u, -s);
    for (QPointF& point : flap) point -= 2 * (QPointF::dotProduct(point, u) - s) * u;
    QLinearGradient paper(u * s, u * (s - (hi - lo) / 2));
    paper.setColorAt(0, QColor(190, 186, 176));
    paper.setColorAt(0.25, QColor(236, 233, 226));
    paper.setColorAt(1, QColor(250, 249, 245));
    painter.setPen(QPen(QColor(120, 118, 110), 1));
    painter.setBrush(paper);
    if (flap.size() >= 3) painter.drawPolygon(flap);
}

// A page that pivots about the top edge: its foreshortened height is
// height * fraction; the page darkens as it turns and shades the one below.
void TopPage(const Frame& f, const QImage& below, const QImage& page, double fraction) {
    QPainter painter(&f.out);
    painter.drawImage(0, 0, below);
    const double h = fraction * f.h, shadow = 0.06 * f.h * (1 - fraction) + 2;
    QLinearGradient shade(0, h, 0, h + shadow);
    shade.setColorAt(0, QColor(0, 0, 0, 130));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(QRectF(0, h, f.w, shadow), shade);
    DrawScaled(painter, QRectF(0, 0, f.w, h), page);
    painter.fillRect(QRectF(0, 0, f.w, h), QColor(0, 0, 0, int(90 * (1 - fraction))));
    painter.fillRect(QRectF(0, h - 1, f.w, 1), QColor(255, 255, 255, 90)); // the page's edge
}

void Page(const Frame& f) {
    const double angle = Ease(f.p) * kPi / 2;
    switch (f.variant) {
    case 0:
        Peel(f, QPointF(1, 1));
        break;
    case 1:
        Peel(f, QPointF(1, -1));
        break;
    case 2:
        TopPage(f, f.from, f.to, std::sin(angle));
        break;
    default:
        TopPage(f, f.to, f.from, std::cos(angle));
        break;
    }
}

void Render(TransitionFamily family, const Frame& f) {
    switch (family) {
    case F::None:
        break;
    case F::Wipe:
        Wipe(f);
        break;
    case F::Blinds:
        Blinds(f);
        break;
    case F::Cover:
        Cover(f);
        break;
    case F::Fade:
        Fade(f);
        break;
    case F::Checkerboard:
        Checkerboard(f);
        break;
    case F::Dissolve:
        Dissolve(f);
        break;
    case F::Push:
        Push(f);
        break;
    case F::Bars:
        Bars(f);
        break;
    case F::Split:
        Split(f);
        break;
    case F::Iris:
        Iris(f);
        break;
    case F::Tiles:
        Tiles(f);
        break;
    case F::Uncover:
        Uncover(f);
        break;
    case F::Zoom:
        Zoom(f);
        break;
    case F::Clock:
        Clock(f);
        break;
    case F::Spiral:
        Spiral(f);
        break;
    case F::Stretch:
        Stretch(f);
        break;
    case F::Squeeze:
        Squeeze(f);
        break;
    case F::Flip:
        Flip(f);
        break;
    case F::SoftWipe:
        SoftWipe(f);
        break;
    case F::Drip:
        Drip(f);
        break;
    case F::DiagonalBlinds:
        DiagonalBlinds(f);
        break;
    case F::DiagonalSplit:
        DiagonalSplit(f);
        break;
    case F::Page:
        Page(f);
        break;
    }
}

// img as out's size and format: itself when it already is (no copy), else
// drawn at the top-left over black.
QImage Conformed(const QImage& img, const QImage& out) {
    if (img.size() == out.size() && img.format() == out.format()) return img;
    QImage result(out.size(), out.format());
    result.fill(Qt::black);
    QPainter painter(&result);
    painter.drawImage(0, 0, img);
    return result;
}

void CopyInto(QImage& out, const QImage& src) {
    const auto bytes = std::size_t(out.width()) * 4;
    for (int y = 0; y < out.height(); ++y)
        std::memcpy(out.scanLine(y), src.constScanLine(y), bytes);
}

} // namespace

const TransitionInfo& TransitionAt(int effect) {
    return effect >= 0 && effect <= kTransitionCount ? kEffects[std::size_t(effect)] : kEffects[0];
}

int TransitionDurationMs(int effect, int param1, int /*param2*/) {
    if (TransitionAt(effect).family == F::None) return 0;
    return 250 * std::clamp(param1, 1, 40);
}

void RenderTransition(int effect, int param1, int param2, const QImage& from, const QImage& to,
                      double progress, QImage& out) {
    (void)param1; // the duration only
    if (out.isNull() || out.depth() != 32)
        out = QImage(out.isNull() ? (to.isNull() ? from.size() : to.size()) : out.size(),
                     QImage::Format_RGB32);
    if (out.isNull()) return; // nothing to draw on
    const QImage src = Conformed(from, out), dst = Conformed(to, out);
    const TransitionInfo& info = TransitionAt(effect);
    const double p = std::isnan(progress) ? 1.0 : std::clamp(progress, 0.0, 1.0);
    if (info.family == F::None || p >= 1) return CopyInto(out, dst);
    if (p <= 0) return CopyInto(out, src);
    const Frame frame{src,         dst,         out, p, info.variant, std::clamp(param2, 1, 64),
                      out.width(), out.height()};
    Render(info.family, frame);
}

} // namespace ui
