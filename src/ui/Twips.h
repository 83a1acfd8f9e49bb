#pragma once
// Twips (1/1440 inch) are the unit of every position; the screen has 15 twips
// per logical pixel (96 dpi), and Qt's device pixel ratio does the rest.
#include "core/Positions.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

namespace ui {

inline constexpr int kTwipsPerPixel = 15;

inline int Px(int twips) {
    return int(std::lround(twips / double(kTwipsPerPixel)));
}
inline int Twips(double pixels) {
    return int(std::lround(pixels * kTwipsPerPixel));
}
inline QRect TwipsRect(int left, int top, int width, int height) {
    return {Px(left), Px(top), Px(width), Px(height)};
}
inline QSize TwipsSize(core::TwipsSize size) {
    return {Px(size.width), Px(size.height)};
}
inline QPoint TwipsPoint(core::TwipsPoint p) {
    return {Px(p.left), Px(p.top)};
}

// The primary screen's size in twips.
core::TwipsSize ScreenSizeTwips();

} // namespace ui
