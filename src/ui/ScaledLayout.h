#pragma once
// The places of a window's controls in twips, with the sizes of their fonts
// in points, laid out at any scale: a window of the saver lays its controls
// out again when the area it covers takes another scale.
#include "ui/Twips.h"

#include <QPointer>
#include <QWidget>
#include <vector>

namespace ui {

class ScaledLayout {
public:
    // A control at a place in twips; a font size above 0 is the control's
    // font size in points at scale 1.
    void Add(QWidget& control, Place twips, double points = 0);
    // Places every control, and sizes its font, at a scale.
    void LayOut(const PixelScale& scale) const;

private:
    struct Entry {
        QPointer<QWidget> control;
        Place twips;
        double points;
    };
    std::vector<Entry> places_;
};

} // namespace ui
