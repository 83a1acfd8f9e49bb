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

// The primary screen's size in twips.
core::TwipsSize ScreenSizeTwips();

} // namespace ui
