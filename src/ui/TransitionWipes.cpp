// Effects that sweep or blend the new picture in across the box: wipes,
// blinds, fades, bars, splits and soft wipes.
#include "ui/TransitionKit.h"

namespace ui::transition {

void Wipe(const Frame& f) {
    const QPointF d = kDirections[f.variant];
    const std::pair<double, double> range = DotRange(d, f);
    auto edge = [&](double p) { return range.first + p * (range.second - range.first); };
    if (f.variant < 4) { // straight edges: exact rectangles
        const bool columns = d.x() != 0;
        const double end = columns ? f.w : f.h;
        return ShowPieces(f, f.from, f.to, 1, [&](int, double p) {
            const double s = edge(p);
            return d.x() + d.y() > 0 ? Band(columns, 0, s, f) : Band(columns, -s, end, f);
        });
    }
    ShowShape(f, f.from, f.to,
              [&](double p) { return PathOf(ClipHalfPlane(BoxPolygon(f), d, edge(p))); });
}

void Blinds(const Frame& f) {
    const bool columns = f.variant % 2 == 1, fromCentre = f.variant >= 2;
    const double slat = double(columns ? f.w : f.h) / f.grain;
    ShowPieces(f, f.from, f.to, f.grain, [&](int i, double p) {
        const double a = i * slat, open = p * slat;
        const double a0 = fromCentre ? a + (slat - open) / 2 : a;
        return Band(columns, a0, a0 + open, f);
    });
}

void Fade(const Frame& f) {
    // One pass over each row: the two pictures, or one and the colour between.
    const bool first = f.p < 0.5;
    const std::uint32_t t = Weight(f.variant == 0 ? f.p : first ? 2 * f.p : 2 - 2 * f.p);
    static thread_local std::vector<std::uint32_t> colour;
    colour.assign(std::size_t(f.w), f.variant == 1 ? kBlack : 0xffffffffu);
    for (int y = 0; y < f.h; ++y) {
        const Row row = RowOf(f, y);
        if (f.variant == 0)
            BlendRow(row.out, row.from, row.to, f.w, t);
        else
            BlendRow(row.out, first ? row.from : row.to, colour.data(), f.w, t);
    }
}

void Bars(const Frame& f) {
    const bool columns = f.variant % 2 == 1;
    const double bar = double(columns ? f.w : f.h) / f.grain;
    const int across = columns ? f.h : f.w;
    if (f.variant >= 2) { // staircase and random: each bar grows from its start
        return ShowPieces(f, f.from, f.to, f.grain, [&](int i, double p) {
            const QRect band = Band(columns, i * bar, (i + 1) * bar, f);
            const double t = f.variant < 4 ? Local(p, 0.5 * i / std::max(1, f.grain - 1), 0.5)
                                           : Local(p, Unit(Hash(i, 0, 7)) * 0.6, 0.4);
            const int reach = int(std::lround(t * across));
            return columns ? QRect(band.left(), 0, band.width(), reach)
                           : QRect(0, band.top(), reach, band.height());
        });
    }
    // Interlaced: alternate bars slide in from opposite ends.
    SlidePieces(
        f, f.from, f.to, f.grain, [&](int i) { return Band(columns, i * bar, (i + 1) * bar, f); },
        [&](int i, double p) {
            const int shift = int(std::lround((1 - Ease(p)) * across)) * (i % 2 ? 1 : -1);
            return columns ? QPoint(0, shift) : QPoint(shift, 0);
        });
}

void Split(const Frame& f) {
    const bool columns = f.variant >= 2, inwards = f.variant % 2 == 0;
    const double size = columns ? f.w : f.h;
    ShowPieces(f, f.from, f.to, inwards ? 2 : 1, [&](int i, double p) {
        const double half = p * size / 2;
        if (!inwards) return Band(columns, size / 2 - half, size / 2 + half, f);
        return i == 0 ? Band(columns, 0, half, f) : Band(columns, size - half, size, f);
    });
}

// A wipe whose edge is a soft ramp a quarter of the box wide. From a held
// frame only the coordinates between the two frames' ramps are drawn.
void SoftWipe(const Frame& f) {
    const bool columns = f.variant < 2, reversed = f.variant % 2 == 1;
    const int size = columns ? f.w : f.h;
    const double ramp = std::max(1.0, size / 4.0);
    auto edgeAt = [&](double p) { return -ramp + p * (size + ramp); };
    const double edge = edgeAt(f.p);
    // Weight of the new picture at coordinate a (counted from the starting side).
    auto weight = [&](double a) { return Weight((edge + ramp - a) / ramp); };
    // In starting-side coordinates: [0, solid) new, [solid, clear) ramp, the rest old.
    const int solid = std::clamp(int(std::floor(edge)), 0, size);
    const int clear = std::clamp(int(std::ceil(edge + ramp)), 0, size);
    // The coordinates [first, last) that may differ from the held frame.
    int first = 0, last = size;
    if (f.Holds()) {
        const double was = edgeAt(f.held);
        first = std::min(solid, std::clamp(int(std::floor(was)), 0, size));
        last = std::max(clear, std::clamp(int(std::ceil(was + ramp)), 0, size));
    }
    if (!columns) {
        for (int a = first; a < last; ++a) {
            const Row row = RowOf(f, reversed ? f.h - 1 - a : a);
            const std::uint32_t t = weight(a + 0.5);
            if (t == 0 || t == 256)
                row.Copy(t != 0, 0, f.w);
            else
                row.Blend(0, f.w, t);
        }
        return;
    }
    // Spans in box coordinates of the starting-side range [a0, a1).
    auto x0 = [&](int a0, int a1) { return reversed ? f.w - a1 : a0; };
    auto x1 = [&](int a0, int a1) { return reversed ? f.w - a0 : a1; };
    // The ramp's weights in box order, one for each byte of its pixels.
    static thread_local std::vector<std::uint16_t> weights;
    const int rampX = x0(solid, clear), rampW = clear - solid;
    weights.resize(std::size_t(4 * rampW));
    for (int x = rampX; x < rampX + rampW; ++x) {
        const auto t = std::uint16_t(weight((reversed ? f.w - 1 - x : x) + 0.5));
        std::fill_n(weights.begin() + 4 * (x - rampX), 4, t);
    }
    const int newEnd = std::max(first, solid), oldStart = std::min(last, clear);
    for (int y = 0; y < f.h; ++y) {
        const Row row = RowOf(f, y);
        row.Copy(true, x0(first, newEnd), x1(first, newEnd));
        row.Copy(false, x0(oldStart, last), x1(oldStart, last));
        BlendRow(row.out + rampX, row.from + rampX, row.to + rampX, rampW, weights.data());
    }
}

} // namespace ui::transition
