/*
 * Turns paths and rectangles into runs of whole pixels and copies, fills or blends them directly
 * on 32-bit scan lines. A path becomes a Shape, which lists its edges by row once and then gives
 * the inside spans of a row on request; those spans drive the copies and tints. FillChange and
 * RepaintWithin compare the spans of two shapes, and work on what out already holds, so the
 * earlier drawing must be in place before they run. Rectangles skip the Shape and are only clipped
 * to the box. Scratch lists are static per thread: they save allocations but are overwritten by
 * the next call on that thread.
 */
#include "ui/TransitionKit.h"

#include <climits>
#include <cstring>
#include <functional>

namespace ui::transition {
namespace {

// The edges of a path's fill polygons, listed for each row they cross (at
// the row's centre), so that a row looks only at its own.
class Shape {
public:
    int top = 0, bottom = 0; // the rows that may have pixels inside

    Shape(const QPainterPath& path, int h) {
        // An empty path leaves top and bottom at 0 and first_ unfilled; Spans then returns before
        // it would index first_.
        if (path.isEmpty()) return;
        const QRectF bounds = path.boundingRect();
        top = std::max(0, int(std::floor(bounds.top())));
        // The spare row at the end costs only an empty span list. Taking the maximum with top
        // keeps the row count from going negative when the path lies above or below the box.
        bottom = std::max(top, std::min(h, int(std::ceil(bounds.bottom())) + 1));
        // Under the odd-even rule the subpaths' own edges bound the fill;
        // merging overlapping ones first (toFillPolygons) changes nothing.
        for (const QPolygonF& poly : path.toSubpathPolygons()) {
            const qsizetype n = poly.size();
            for (qsizetype i = 0; i < n; ++i) {
                const QPointF a = poly[i], b = poly[(i + 1) % n];
                // A horizontal edge never separates a row centre from the next and would divide by
                // zero here. This also drops the zero-length edge that wraps round when a polygon
                // repeats its first point at the end.
                if (a.y() != b.y()) edges_.push_back({a, b, (b.x() - a.x()) / (b.y() - a.y())});
            }
        }
        // Each edge in the rows it crosses: counted, then placed.
        first_.assign(std::size_t(bottom - top) + 1, 0);
        // Counts go one slot ahead so that the running sum below turns them into start offsets:
        // rows with 2, 0 and 2 edges give 0, 2, 2, 4.
        ForEachCrossing([&](int y, int) { ++first_[std::size_t(y - top) + 1]; });
        for (std::size_t r = 1; r < first_.size(); ++r) first_[r] += first_[r - 1];
        order_.resize(std::size_t(first_.back()));
        // A moving write position for each row, kept apart so that first_ still holds the starts
        // afterwards.
        std::vector<int> next(first_.begin(), first_.end() - 1);
        ForEachCrossing(
            [&](int y, int e) { order_[std::size_t(next[std::size_t(y - top)]++)] = e; });
    }

    // The pixels of row y whose centres lie inside (odd-even rule), as the
    // ends of spans [x0, x1), in order.
    void Spans(int y, int w, std::vector<int>& ends) const {
        static thread_local std::vector<double> crossings;
        ends.clear();
        // FillChange and RepaintWithin ask for rows that only their other shape covers, so a row
        // outside this one must give an empty list.
        if (y < top || y >= bottom) return;
        const double yc = y + 0.5;
        crossings.clear();
        const std::size_t r = std::size_t(y - top);
        for (int k = first_[r]; k < first_[r + 1]; ++k) {
            const Edge& e = edges_[std::size_t(order_[std::size_t(k)])];
            crossings.push_back(e.a.x() + (yc - e.a.y()) * e.slope);
        }
        // Edges arrive in path order; the pairing below needs them from left to right.
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Crossings at 2.5 and 5.2 give [2, 5): centres 2.5, 3.5 and 4.5 are inside. A centre
            // exactly on a left edge counts and one on a right edge does not, so shapes that share
            // an edge never both claim a pixel. A span may come out empty, and callers must allow
            // for that.
            ends.push_back(std::clamp(int(std::ceil(crossings[k] - 0.5)), 0, w));
            ends.push_back(std::clamp(int(std::ceil(crossings[k + 1] - 0.5)), 0, w));
        }
    }

private:
    // Calls visit(y, edge) for each row y whose centre the edge crosses: one
    // end at or above it, the other below.
    template <typename Visit> void ForEachCrossing(Visit visit) const {
        for (std::size_t e = 0; e < edges_.size(); ++e) {
            const auto& [a, b, slope] = edges_[e];
            const double lo = std::min(a.y(), b.y()), hi = std::max(a.y(), b.y());
            const int y0 = std::max(top, int(std::floor(lo - 0.5)) - 1);
            const int y1 = std::min(bottom, int(std::ceil(hi - 0.5)) + 1);
            for (int y = y0; y < y1; ++y) {
                const double yc = y + 0.5;
                // The range above is a row too wide on either side, and this test decides. Using
                // <= for both ends counts a corner on a centre once when the outline passes
                // through it: going 1 to 3.5 to 6, only the second edge crosses 3.5. At a peak it
                // counts twice or not at all, so crossings stay paired.
                if ((a.y() <= yc) != (b.y() <= yc)) visit(y, int(e));
            }
        }
    }

    struct Edge {
        QPointF a, b;
        double slope; // dx / dy
    };
    std::vector<Edge> edges_;
    std::vector<int> first_, order_; // order_[first_[r] .. first_[r + 1]): row top + r
};

void CopySpan(const Frame& f, const QImage& img, int y, int x0, int x1) {
    // RepaintWithin passes reversed ends for spans that do not meet; without this test their
    // negative length would become a huge size.
    if (x1 <= x0) return;
    auto* out = reinterpret_cast<std::uint32_t*>(f.out.scanLine(y));
    const auto* in = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
    std::memcpy(out + x0, in + x0, std::size_t(x1 - x0) * 4);
}

} // namespace

// The blends run on 32 bytes at once where the processor can.
__attribute__((target_clones("avx2", "default"))) void BlendRow(std::uint32_t* out,
                                                                const std::uint32_t* a,
                                                                const std::uint32_t* b, int n,
                                                                std::uint32_t t) {
    auto* o = reinterpret_cast<std::uint8_t*>(out);
    const auto* pa = reinterpret_cast<const std::uint8_t*>(a);
    const auto* pb = reinterpret_cast<const std::uint8_t*>(b);
    const auto s = std::uint16_t(256 - t), u = std::uint16_t(t);
    // The weights add up to 256, so the sum is at most 255 * 256 = 65280 and fits 16 bits. With t
    // 64, bytes 200 and 100 give (38400 + 6400) >> 8 = 175; t 0 and 256 return a and b exactly.
    for (int i = 0; i < 4 * n; ++i) o[i] = std::uint8_t(std::uint16_t(pa[i] * s + pb[i] * u) >> 8);
}

__attribute__((target_clones("avx2", "default"))) void BlendRow(std::uint32_t* out,
                                                                const std::uint32_t* a,
                                                                const std::uint32_t* b, int n,
                                                                const std::uint16_t* weights) {
    auto* o = reinterpret_cast<std::uint8_t*>(out);
    const auto* pa = reinterpret_cast<const std::uint8_t*>(a);
    const auto* pb = reinterpret_cast<const std::uint8_t*>(b);
    // Needs 4 * n weights, each from 0 to 256.
    for (int i = 0; i < 4 * n; ++i)
        o[i] = std::uint8_t(std::uint16_t(pa[i] * (256 - weights[i]) + pb[i] * weights[i]) >> 8);
}

void CopyRect(const Frame& f, const QImage& img, const QRect& r) {
    const QRect c = InBox(r, f);
    for (int y = c.top(); y <= c.bottom(); ++y) CopySpan(f, img, y, c.left(), c.right() + 1);
}

void FillRect(const Frame& f, const QRect& r, std::uint32_t colour) {
    // Flip passes bands of negative width where the card has grown; they become a null rectangle
    // here, whose bottom lies above its top, so no row is visited.
    const QRect c = InBox(r, f);
    for (int y = c.top(); y <= c.bottom(); ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(f.out.scanLine(y));
        std::fill(out + c.left(), out + c.right() + 1, colour);
    }
}

void MapAxis(double a0, double a1, int n, int first, int last, std::vector<int>& index) {
    index.resize(std::size_t(std::max(0, last - first)));
    // Picture pixels per target pixel, so a1 must exceed a0. A picture of 100 pixels in [10, 60)
    // has ratio 2: pixel 10 reads 0.5 * 2, index 1, and pixel 59 reads index 99.
    const double ratio = n / (a1 - a0);
    for (int i = first; i < last; ++i)
        index[std::size_t(i - first)] =
            std::clamp(int(std::floor((i + 0.5 - a0) * ratio)), 0, n - 1);
}

void ForEachSpan(const Frame& f, const QPainterPath& path,
                 const std::function<void(int y, int x0, int x1)>& span) {
    // Still being read while span runs, so a callback must not call ForEachSpan itself.
    static thread_local std::vector<int> ends;
    const Shape shape(path, f.h);
    for (int y = shape.top; y < shape.bottom; ++y) {
        shape.Spans(y, f.w, ends);
        for (std::size_t k = 0; k + 1 < ends.size(); k += 2)
            if (ends[k + 1] > ends[k]) span(y, ends[k], ends[k + 1]);
    }
}

void FillWith(const Frame& f, const QPainterPath& path, const QImage& img) {
    ForEachSpan(f, path, [&](int y, int x0, int x1) { CopySpan(f, img, y, x0, x1); });
}

void TintSpan(const Frame& f, int y, int x0, int x1, std::uint32_t colour, std::uint32_t t) {
    static thread_local std::vector<std::uint32_t> colours;
    if (x1 <= x0) return;
    colours.assign(std::size_t(x1 - x0), colour);
    auto* out = reinterpret_cast<std::uint32_t*>(f.out.scanLine(y)) + x0;
    // The row is both source and target, which works because each byte is read before it is
    // written.
    BlendRow(out, out, colours.data(), x1 - x0, t);
}

void Tint(const Frame& f, const QRect& r, std::uint32_t colour, std::uint32_t t) {
    const QRect c = InBox(r, f);
    for (int y = c.top(); y <= c.bottom(); ++y) TintSpan(f, y, c.left(), c.right() + 1, colour, t);
}

void Tint(const Frame& f, const QPainterPath& path, std::uint32_t colour, std::uint32_t t) {
    ForEachSpan(f, path, [&](int y, int x0, int x1) { TintSpan(f, y, x0, x1, colour, t); });
}

void FillChange(const Frame& f, const QPainterPath& was, const QPainterPath& now,
                const QImage& base, const QImage& over) {
    static thread_local std::vector<int> before, after;
    const Shape a(was, f.h), b(now, f.h);
    // An empty shape has top 0 and so may widen this range; the extra rows cost little, as both
    // span lists are empty there.
    const int top = std::min(a.top, b.top), bottom = std::max(a.bottom, b.bottom);
    for (int y = top; y < bottom; ++y) {
        a.Spans(y, f.w, before);
        b.Spans(y, f.w, after);
        // Walk both lists of span ends together; between two ends a pixel is
        // inside one shape, both or neither.
        std::size_t i = 0, j = 0;
        bool inWas = false, inNow = false;
        int x = 0;
        while (i < before.size() || j < after.size()) {
            // A list that has run out counts as INT_MAX, so the other one decides; the loop
            // condition ensures that one end is real.
            const int next = std::min(i < before.size() ? before[i] : INT_MAX,
                                      j < after.size() ? after[j] : INT_MAX);
            // With was [2, 6) and now [4, 9), base goes to [2, 4), [4, 6) stays as it is and over
            // goes to [6, 9).
            if (inWas != inNow) CopySpan(f, inNow ? over : base, y, x, next);
            x = next;
            // Takes every end at this place, so an empty span flips the state twice and changes
            // nothing.
            for (; i < before.size() && before[i] == next; ++i) inWas = !inWas;
            for (; j < after.size() && after[j] == next; ++j) inNow = !inNow;
        }
    }
}

void RepaintWithin(const Frame& f, const QList<QPainterPath>& areas, const QPainterPath& shape,
                   const QImage* base, const QImage& over) {
    static thread_local std::vector<int> within, inside;
    const Shape s(shape, f.h);
    for (const QPainterPath& area : areas) {
        const Shape a(area, f.h);
        for (int y = a.top; y < a.bottom; ++y) {
            a.Spans(y, f.w, within);
            s.Spans(y, f.w, inside);
            for (std::size_t i = 0; i + 1 < within.size(); i += 2) {
                const int x0 = within[i], x1 = within[i + 1];
                // Base must come first, as over is then laid on top of it. Peel passes null to
                // keep the new page and shadow it has just drawn.
                if (base) CopySpan(f, *base, y, x0, x1);
                for (std::size_t k = 0; k + 1 < inside.size(); k += 2)
                    CopySpan(f, over, y, std::max(x0, inside[k]), std::min(x1, inside[k + 1]));
            }
        }
    }
}

QPolygonF ClipHalfPlane(const QPolygonF& poly, QPointF n, double s) {
    QPolygonF result;
    const int count = int(poly.size());
    for (int i = 0; i < count; ++i) {
        const QPointF a = poly[i], b = poly[(i + 1) % count];
        const double da = QPointF::dotProduct(a, n) - s, db = QPointF::dotProduct(b, n) - s;
        if (da <= 0) result << a;
        // The distances are in proportion, so n need not have unit length: da -2 and db 6 cut a
        // quarter of the way from a to b. A corner exactly on the line can come out twice; the
        // zero-length edge this makes is dropped by Shape and skipped by Peel's rim.
        if ((da < 0) != (db < 0) && da != db) result << a + (b - a) * (da / (da - db));
    }
    // Empty when the polygon lies wholly beyond the line; PathOf makes an empty path of fewer than
    // three points.
    return result;
}

} // namespace ui::transition
