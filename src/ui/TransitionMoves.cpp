// Effects that move or scale whole pictures: covers, pushes, uncovers, zooms,
// stretches, squeezes, flips and turning pages.
#include "ui/TransitionKit.h"

#include <QLinearGradient>

namespace ui::transition {

namespace {

// Writes a run of a picture's pixels blended with black: t 256 keeps them.
struct Darkened {
    std::uint32_t t;
    void operator()(const Row& row, int x0, int x1, const std::uint32_t* shown) const {
        static thread_local std::vector<std::uint32_t> black;
        if (black.size() < std::size_t(x1 - x0)) black.assign(std::size_t(x1 - x0), kBlack);
        BlendRow(row.out + x0, black.data(), shown, x1 - x0, t);
    }
};

// The picture over the other, placed whole at a shift by amount along d.
QRectF Shifted(QPointF d, double amount, const Frame& f) {
    return QRectF(Offset(d, amount, f), QSizeF(f.w, f.h));
}

void Slide(const Frame& f, bool cover) {
    const QPointF d = kDirections[f.variant];
    ScaledOver(f, cover ? f.from : f.to, cover ? f.to : f.from,
               [&](double p) { return Shifted(d, cover ? Ease(p) - 1 : Ease(p), f); });
}

} // namespace

void Cover(const Frame& f) {
    Slide(f, true);
}
void Uncover(const Frame& f) {
    Slide(f, false);
}

// The new picture follows the old one a whole box behind: both are placed
// from one rounded shift, so no line between them is left undrawn.
void Push(const Frame& f) {
    const QPointF d = kDirections[f.variant];
    const QPoint at = Offset(d, Ease(f.p), f);
    const QSizeF box(f.w, f.h);
    DrawNearest(f, f.from, QRectF(at, box), Copied{});
    DrawNearest(f, f.to, QRectF(at - QPoint(int(d.x()) * f.w, int(d.y()) * f.h), box), Copied{});
}

void Zoom(const Frame& f) {
    switch (f.variant) {
    case 0:
        return ScaledOver(f, f.from, f.to, [&](double p) { return Centred(Ease(p), f); });
    case 1:
        return ScaledOver(f, f.to, f.from, [&](double p) { return Centred(1 - Ease(p), f); });
    case 2:
        return ScaledOver(f, f.from, f.to, [&](double p) {
            const double e = Ease(p);
            return QRectF(0, 0, e * f.w, e * f.h);
        });
    default: { // the old picture grows past the box as the new one shows through it
        const double e = Ease(f.p);
        const std::uint32_t t = Weight(e);
        DrawNearest(f, f.from, Centred(1 + e, f),
                    [t](const Row& row, int x0, int x1, const std::uint32_t* shown) {
                        BlendRow(row.out + x0, shown, row.to + x0, x1 - x0, t);
                    });
        break;
    }
    }
}

void Stretch(const Frame& f) {
    ScaledOver(f, f.from, f.to, [&](double p) {
        const double e = Ease(p), w = e * f.w, h = e * f.h;
        const std::array<QRectF, 4> targets{QRectF(0, 0, w, f.h), QRectF(f.w - w, 0, w, f.h),
                                            QRectF(0, 0, f.w, h), QRectF(0, f.h - h, f.w, h)};
        return targets[std::size_t(f.variant)];
    });
}

void Squeeze(const Frame& f) {
    const double e = Ease(f.p);
    const bool columns = f.variant < 2, forwards = f.variant % 2 == 0;
    const double size = columns ? f.w : f.h, cut = (forwards ? e : 1 - e) * size;
    auto part = [&](double a0, double a1) {
        return columns ? QRectF(a0, 0, a1 - a0, f.h) : QRectF(0, a0, f.w, a1 - a0);
    };
    DrawNearest(f, forwards ? f.to : f.from, part(0, cut), Copied{});
    DrawNearest(f, forwards ? f.from : f.to, part(cut, size), Copied{});
}

// The card turns about the box's centre line over black, darker as it turns
// away; edge on, only its rim shows. From a held frame black comes back only
// where the card (or its rim) was and is no longer.
void Flip(const Frame& f) {
    const bool sideways = f.variant == 0;
    const int size = sideways ? f.w : f.h;
    auto turn = [](double p) { return std::abs(std::cos(p * kPi)); };
    auto card = [&](double p) {
        const double k = turn(p);
        return std::pair(size * (1 - k) / 2, size * (1 + k) / 2);
    };
    const double c = size / 2.0;
    auto edgeOn = [&](double p) { return size * turn(p) < 2; };
    // The pixels along the axis that p's frame shows other than black.
    auto shown = [&](double p) {
        const auto [a0, a1] = card(p);
        return edgeOn(p) ? Centres(std::min(a0, c - 1), std::max(a1, c + 1), size)
                         : Centres(a0, a1, size);
    };
    auto band = [&](std::pair<int, int> a) {
        return sideways ? QRect(a.first, 0, a.second - a.first, f.h)
                        : QRect(0, a.first, f.w, a.second - a.first);
    };
    const auto [a0, a1] = card(f.p);
    const auto now = Centres(a0, a1, size);
    const auto before = f.Holds() ? shown(f.held) : std::pair(0, size);
    FillRect(f, band({before.first, now.first}), kBlack);
    FillRect(f, band({now.second, before.second}), kBlack);
    const std::uint32_t t = Weight(0.35 + 0.65 * turn(f.p)); // the turned card catches less light
    DrawNearest(f, f.p < 0.5 ? f.from : f.to,
                sideways ? QRectF(a0, 0, a1 - a0, f.h) : QRectF(0, a0, f.w, a1 - a0), Darkened{t});
    if (edgeOn(f.p)) FillRect(f, band(Centres(c - 1, c + 1, size)), 0xffa0a0a0u);
}

namespace {

// A corner of the old page folds back along a line that moves across the box;
// the fold shows the paper's back and casts a shadow on the new page. From a
// held frame only the band from the farther flap's tip to the nearer fold's
// shadow is drawn: the old page lies untouched before it, the new one after.
void Peel(const Frame& f, QPointF towards) {
    const QPointF u = towards / std::hypot(towards.x(), towards.y());
    const auto range = DotRange(u, f);
    const double lo = range.first, hi = range.second;
    auto foldAt = [&](double p) { return hi - Ease(p) * (hi - lo); };
    const double s = foldAt(f.p);
    const QPolygonF box = BoxPolygon(f);
    const double shadow = 0.06 * (hi - lo);
    const QPainterPath old = PathOf(ClipHalfPlane(box, u, s));
    QPainterPath band;
    if (f.Holds()) {
        const double was = foldAt(f.held); // the flap reaches as far behind its fold as it is wide
        const double a0 = 2 * std::min(s, was) - hi - 2, a1 = std::max(s, was) + shadow + 2;
        band = PathOf(ClipHalfPlane(ClipHalfPlane(box, -u, -a0), u, a1));
        FillWith(f, band, f.to);
    } else {
        CopyRect(f, f.to, QRect(0, 0, f.w, f.h));
    }
    // The shadow fades from the fold out.
    auto along = [&](int x, int y) { return (x + 0.5) * u.x() + (y + 0.5) * u.y(); };
    ForEachSpan(f, PathOf(ClipHalfPlane(ClipHalfPlane(box, -u, -s), u, s + shadow)),
                [&](int y, int x0, int x1) {
                    auto* out = reinterpret_cast<std::uint32_t*>(f.out.scanLine(y));
                    for (int x = x0; x < x1; ++x)
                        out[x] = Mix(out[x], kBlack,
                                     Weight(120 / 255.0 * (1 - (along(x, y) - s) / shadow)));
                });
    if (f.Holds())
        RepaintWithin(f, {band}, old, nullptr, f.from);
    else
        FillWith(f, old, f.from);
    // The flap's paper, lit from the fold to half the box away; its rim.
    QPolygonF flap = ClipHalfPlane(box, -u, -s);
    for (QPointF& point : flap) point -= 2 * (QPointF::dotProduct(point, u) - s) * u;
    if (flap.size() < 3) return;
    static const std::array<std::uint32_t, 257> paper = [] {
        std::array<std::uint32_t, 257> colours{};
        QLinearGradient gradient(0, 0, 256, 0);
        gradient.setColorAt(0, QColor(190, 186, 176));
        gradient.setColorAt(0.25, QColor(236, 233, 226));
        gradient.setColorAt(1, QColor(250, 249, 245));
        QImage strip(257, 1, QImage::Format_RGB32);
        QPainter(&strip).fillRect(strip.rect(), gradient);
        for (int i = 0; i <= 256; ++i) colours[std::size_t(i)] = strip.pixel(i, 0);
        return colours;
    }();
    const double lit = (hi - lo) / 2;
    ForEachSpan(f, PathOf(flap), [&](int y, int x0, int x1) {
        auto* out = reinterpret_cast<std::uint32_t*>(f.out.scanLine(y));
        for (int x = x0; x < x1; ++x) out[x] = paper[Weight((s - along(x, y)) / lit)];
    });
    for (qsizetype i = 0; i < flap.size(); ++i) {
        const QPointF a = flap[i], b = flap[(i + 1) % flap.size()], d = b - a;
        const double length = std::hypot(d.x(), d.y());
        if (length == 0) continue;
        const QPointF across = QPointF(-d.y(), d.x()) / length / 2;
        QPainterPath rim;
        rim.addPolygon(QPolygonF{a - across, a + across, b + across, b - across});
        Tint(f, rim, 0xff78766eu, 256);
    }
}

// A page that pivots about the top edge: its foreshortened height is
// height * fractionAt(p); the page darkens as it turns and shades the one
// below. From a held frame only the rows the page or its shadow covered then
// or covers now are drawn.
template <typename FractionAt>
void TopPage(const Frame& f, const QImage& below, const QImage& page, FractionAt fractionAt) {
    auto shadowOf = [&](double fraction) { return 0.06 * f.h * (1 - fraction) + 2; };
    // The rows below which p's frame shows the page below untouched.
    auto reach = [&](double p) {
        const double fraction = fractionAt(p);
        return std::min(f.h, int(std::ceil(fraction * f.h + shadowOf(fraction))) + 1);
    };
    const double fraction = fractionAt(f.p), h = fraction * f.h, shadow = shadowOf(fraction);
    const int pageEnd = Centres(0, h, f.h).second;
    CopyRect(f, below, QRect(0, pageEnd, f.w, (f.Holds() ? reach(f.held) : f.h) - pageEnd));
    // The shadow fades from the page's edge down, row by row.
    const auto [shade0, shade1] = Centres(h, h + shadow, f.h);
    for (int y = shade0; y < shade1; ++y)
        TintSpan(f, y, 0, f.w, kBlack, Weight(130 / 255.0 * (1 - (y + 0.5 - h) / shadow)));
    const std::uint32_t t = 256 - Weight(int(90 * (1 - fraction)) / 255.0);
    DrawNearest(f, page, QRectF(0, 0, f.w, h), Darkened{t});
    const auto [edge0, edge1] = Centres(h - 1, h, f.h); // the page's edge
    Tint(f, QRect(0, edge0, f.w, edge1 - edge0), 0xffffffffu, Weight(90 / 255.0));
}

} // namespace

// Variants 0 and 1 peel the old page away from the bottom-right and the
// top-right corner; 2 lays the new page down over the top edge (the calendar's
// previous month), 3 turns the old page up over it (the next month).
void Page(const Frame& f) {
    auto angle = [](double p) { return Ease(p) * kPi / 2; };
    switch (f.variant) {
    case 0:
        Peel(f, QPointF(1, 1));
        break;
    case 1:
        Peel(f, QPointF(1, -1));
        break;
    case 2:
        TopPage(f, f.from, f.to, [&](double p) { return std::sin(angle(p)); });
        break;
    default:
        TopPage(f, f.to, f.from, [&](double p) { return std::cos(angle(p)); });
        break;
    }
}

} // namespace ui::transition
