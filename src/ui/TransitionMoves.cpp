// Effects that move or scale whole pictures: covers, pushes, uncovers, zooms,
// stretches, squeezes, flips and turning pages.
#include "ui/TransitionKit.h"

#include <QLinearGradient>

namespace ui::transition {

namespace {

// The picture over the other, placed whole at a shift by amount along d.
QRectF Shifted(QPointF d, double amount, const Frame& f) {
    return QRectF(Offset(d, amount, f), QSizeF(f.w, f.h));
}

void Slide(const Frame& f, bool cover) {
    const QPointF d = kDirections[f.variant];
    const QImage& over = cover ? f.to : f.from;
    auto area = [&](double p) { return Shifted(d, cover ? Ease(p) - 1 : Ease(p), f); };
    Overlay(f, cover ? f.from : f.to, area,
            [&](QPainter& painter, double p) { painter.drawImage(area(p).topLeft(), over); });
}

// An effect that scales one picture into areaAt(p) over the other.
template <typename AreaAt>
void ScaledOver(const Frame& f, const QImage& base, const QImage& over, AreaAt areaAt) {
    Overlay(f, base, areaAt,
            [&](QPainter& painter, double p) { DrawScaled(painter, areaAt(p), over); });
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
    QPainter painter(&f.out);
    const QPointF d = kDirections[f.variant];
    const QPoint at = Offset(d, Ease(f.p), f);
    painter.drawImage(at, f.from);
    painter.drawImage(at - QPoint(int(d.x()) * f.w, int(d.y()) * f.h), f.to);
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
    default: {
        QPainter painter(&f.out);
        const double e = Ease(f.p);
        DrawScaled(painter, Centred(1 + e, f), f.from);
        painter.setOpacity(e);
        painter.drawImage(0, 0, f.to);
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

namespace {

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

} // namespace

// Variants 0 and 1 peel the old page away from the bottom-right and the
// top-right corner; 2 lays the new page down over the top edge (the calendar's
// previous month), 3 turns the old page up over it (the next month).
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

} // namespace ui::transition
