#pragma once
// The layout check of the window tests: each control at its rectangle, given
// in twips within its parent as the design gives it.
#include "ui/Twips.h"

#include <QRect>
#include <QWidget>
#include <gtest/gtest.h>
#include <span>

struct TwipsPlace {
    QWidget* control;
    QRect twips;
};

inline void ExpectPlaces(std::span<const TwipsPlace> places) {
    for (const TwipsPlace& p : places) {
        const QRect& t = p.twips;
        EXPECT_EQ(p.control->geometry(), ui::PixelRect(t.x(), t.y(), t.width(), t.height()))
            << p.control->metaObject()->className() << " at " << t.x() << "," << t.y();
    }
}
