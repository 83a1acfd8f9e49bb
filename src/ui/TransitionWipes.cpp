// Effects that sweep or blend the new picture in across the box: wipes,
// blinds, fades, bars, splits and soft wipes.
#include "ui/TransitionKit.h"

namespace ui::transition {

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

} // namespace ui::transition
