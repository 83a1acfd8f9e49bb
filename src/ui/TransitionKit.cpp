#include "ui/TransitionKit.h"

#include <cstring>
#include <vector>

namespace ui::transition {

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

} // namespace ui::transition
