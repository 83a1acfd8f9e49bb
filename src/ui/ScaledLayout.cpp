#include "ui/ScaledLayout.h"

#include <algorithm>

namespace ui {

namespace {
// Qt has no font of 0 points; a tiny host window still gets legible shapes.
constexpr double kSmallestPoints = 1;
} // namespace

void ScaledLayout::Add(QWidget& control, Place twips, double points) {
    places_.push_back({&control, twips, points});
}

void ScaledLayout::LayOut(const PixelScale& scale) const {
    for (const Entry& place : places_) {
        if (!place.control) continue;
        const Place& t = place.twips;
        place.control->setGeometry(scale.Rect(t.left, t.top, t.width, t.height));
        if (place.points <= 0) continue;
        QFont font = place.control->font();
        font.setPointSizeF(std::max(kSmallestPoints, scale.Points(place.points)));
        place.control->setFont(font);
    }
}

} // namespace ui
