// Effects that reveal the new picture through a growing shape: irises, clock
// hands and diagonal bands.
#include "ui/TransitionKit.h"

namespace ui::transition {
namespace {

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

} // namespace

void Iris(const Frame& f) {
    const bool out = f.variant % 2 == 0;
    // The old picture shows around the shape, the new one inside (in: the reverse).
    const QImage &around = out ? f.from : f.to, &inside = out ? f.to : f.from;
    auto fraction = [&](double p) { return out ? Ease(p) : 1 - Ease(p); };
    if (f.variant / 2 == 0) // box: exact rectangle
        return ShowPieces(f, around, inside, 1,
                          [&](int, double p) { return Snap(Centred(fraction(p), f)); });
    ShowShape(f, around, inside,
              [&](double p) { return IrisShape(f.variant / 2, fraction(p), f); });
}

namespace {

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

} // namespace

void Clock(const Frame& f) {
    const ClockStyle& style = kClocks[f.variant];
    const QPointF c(style.pivot.x() * f.w, style.pivot.y() * f.h);
    const double r = std::hypot(f.w, f.h);
    auto angle = [&](int blade, double p) {
        return style.start + blade * 2 * kPi / style.blades + p * style.sweep;
    };
    auto sectors = [&](double p) {
        const double sweep = p * style.sweep;
        const int steps = std::max(2, int(std::ceil(std::abs(sweep) / (kPi / 32))));
        QPainterPath path;
        for (int blade = 0; blade < style.blades; ++blade) {
            QPolygonF sector{c};
            for (int k = 0; k <= steps; ++k)
                sector << OnCircle(c, r, angle(blade, 0) + sweep * k / steps);
            path.addPolygon(sector);
            path.closeSubpath();
        }
        return path;
    };
    const QPainterPath now = sectors(f.p);
    if (f.Holds()) {
        // The earlier hands go (their lines lie well inside bands three pixels
        // to each side), then what the sectors gained or lost changes.
        QList<QPainterPath> hands;
        for (int blade = 0; blade < style.blades; ++blade) {
            const QPointF end = OnCircle(c, r, angle(blade, f.held));
            const QPointF along = (end - c) / r * 3, across(-along.y(), along.x());
            hands.append(QPainterPath());
            hands.back().addPolygon(QPolygonF{c - along - across, c - along + across,
                                              end + along + across, end + along - across});
        }
        RepaintWithin(f, hands, now, &f.from, f.to);
        FillChange(f, sectors(f.held), now, f.from, f.to);
    } else {
        CopyRect(f, f.from, QRect(0, 0, f.w, f.h));
        FillWith(f, now, f.to);
    }
    // The hand at the leading edge: a shadow two pixels wide.
    for (int blade = 0; blade < style.blades; ++blade) {
        const QPointF end = OnCircle(c, r, angle(blade, f.p));
        const QPointF across = QPointF(c.y() - end.y(), end.x() - c.x()) / r;
        QPainterPath hand;
        hand.addPolygon(QPolygonF{c - across, c + across, end + across, end - across});
        Tint(f, hand, kBlack, Weight(110 / 255.0));
    }
}

void DiagonalBlinds(const Frame& f) {
    const QPointF n = f.variant == 0 ? QPointF(1, 1) : QPointF(1, -1);
    const auto [lo, hi] = DotRange(n, f);
    const double start = lo, slat = (hi - lo) / f.grain;
    ShowShape(f, f.from, f.to, [&](double p) {
        QPainterPath path;
        for (int i = 0; i < f.grain; ++i) {
            const double a = start + i * slat;
            const QPolygonF band =
                ClipHalfPlane(ClipHalfPlane(BoxPolygon(f), -n, -a), n, a + p * slat);
            path.addPath(PathOf(band));
        }
        return path;
    });
}

void DiagonalSplit(const Frame& f) {
    // Normal of the diagonal and its value on it.
    const QPointF n = f.variant == 0 ? QPointF(f.h, -f.w) : QPointF(f.h, f.w);
    const double centre = f.variant == 0 ? 0 : double(f.w) * f.h;
    ShowShape(f, f.from, f.to, [&](double p) {
        const double reach = Ease(p) * double(f.w) * f.h;
        return PathOf(
            ClipHalfPlane(ClipHalfPlane(BoxPolygon(f), n, centre + reach), -n, reach - centre));
    });
}

} // namespace ui::transition
