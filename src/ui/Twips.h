#pragma once
// Twips (1/1440 inch) are the unit of every position; the screen has 15 twips
// per logical pixel (96 dpi), and Qt's device pixel ratio does the rest. These
// helpers turn the design's twips into the logical pixels Qt lays out in.
#include "core/Positions.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

namespace ui {

using core::kTwipsPerPixel;

// Logical pixels of a length in twips.
inline int Px(int twips) {
    return int(std::lround(twips / double(kTwipsPerPixel)));
}
// Twips of a length in logical pixels.
inline int Twips(double pixels) {
    return int(std::lround(pixels * kTwipsPerPixel));
}
// The pixel rectangle of a rectangle given in twips.
inline QRect PixelRect(int left, int top, int width, int height) {
    return {Px(left), Px(top), Px(width), Px(height)};
}
inline QSize PixelSize(core::TwipsSize size) {
    return {Px(size.width), Px(size.height)};
}
inline QPoint PixelPoint(core::TwipsPoint p) {
    return {Px(p.left), Px(p.top)};
}

// A control's place in twips inside its container, as the windows' tables of
// controls give it.
struct Place {
    int left, top, width, height;
    QRect Pixels() const { return PixelRect(left, top, width, height); }
};

// The twips-to-pixels step at a factor: the saver's windows draw the design
// at the size of the window they cover (factor s, see core::SaverScaleFactor),
// the desktop windows at factor 1, as the free functions above do. A
// rectangle is rounded at its edges, so that neighbours in twips stay
// neighbours in pixels at any factor.
class PixelScale {
public:
    explicit PixelScale(double factor = 1) : factor_(factor > 0 ? factor : 1) {}
    double Factor() const { return factor_; }
    bool operator==(const PixelScale&) const = default;

    int Px(int twips) const { return int(std::lround(twips * factor_ / kTwipsPerPixel)); }
    QPoint Point(core::TwipsPoint p) const { return {Px(p.left), Px(p.top)}; }
    QSize Size(core::TwipsSize size) const { return {Px(size.width), Px(size.height)}; }
    QRect Rect(int left, int top, int width, int height) const {
        const int x = Px(left), y = Px(top);
        return {x, y, Px(left + width) - x, Px(top + height) - y};
    }
    // The twips that a length of logical pixels covers at this factor.
    int Twips(double pixels) const { return int(std::lround(pixels * kTwipsPerPixel / factor_)); }
    core::TwipsSize TwipsOf(QSize pixels) const {
        return {Twips(pixels.width()), Twips(pixels.height())};
    }
    // A font size of the design at this factor.
    double Points(double points) const { return points * factor_; }

private:
    double factor_;
};

// The primary screen's size in twips.
core::TwipsSize ScreenSizeTwips();

} // namespace ui
