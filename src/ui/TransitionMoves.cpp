// Effects that move or scale whole pictures: covers, pushes, uncovers, zooms,
// stretches, squeezes, flips and turning pages.
#include "ui/TransitionKit.h"

#include <QLinearGradient>

namespace ui::transition {

namespace {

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
