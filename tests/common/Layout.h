#pragma once
// The layout check of the window tests: each control in its container, at
// its rectangle given in twips within it, as the design gives it, at a scale
// of the design (1 for the desktop windows).
#include "ui/Twips.h"

#include <QRect>
#include <QWidget>
#include <gtest/gtest.h>
#include <span>

struct TwipsPlace {
    QWidget* control;
    QWidget* container;
    QRect twips;
};

inline void ExpectPlaces(std::span<const TwipsPlace> places, double scale = 1) {
    for (const TwipsPlace& p : places) {
        const QRect& t = p.twips;
        ASSERT_NE(p.control, nullptr) << "at " << t.x() << "," << t.y();
        EXPECT_EQ(p.control->parentWidget(), p.container)
            << p.control->metaObject()->className() << " at " << t.x() << "," << t.y();
        // Each edge where the design puts it, rounded to a pixel.
        const double f = scale / ui::kTwipsPerPixel;
        const QRect g = p.control->geometry();
        const double edges[][2] = {{double(g.left()), t.left() * f},
                                   {double(g.top()), t.top() * f},
                                   {double(g.left() + g.width()), (t.left() + t.width()) * f},
                                   {double(g.top() + g.height()), (t.top() + t.height()) * f}};
        for (const auto& edge : edges)
            EXPECT_NEAR(edge[0], edge[1], 0.5)
                << p.control->metaObject()->className() << " at " << t.x() << "," << t.y();
    }
}
