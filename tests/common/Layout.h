#pragma once
// The layout check of the window tests: each control in its container, at
// its rectangle given in twips within it, as the design gives it.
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

inline void ExpectPlaces(std::span<const TwipsPlace> places) {
    for (const TwipsPlace& p : places) {
        const QRect& t = p.twips;
        ASSERT_NE(p.control, nullptr) << "at " << t.x() << "," << t.y();
        EXPECT_EQ(p.control->parentWidget(), p.container)
            << p.control->metaObject()->className() << " at " << t.x() << "," << t.y();
        EXPECT_EQ(p.control->geometry(), ui::PixelRect(t.x(), t.y(), t.width(), t.height()))
            << p.control->metaObject()->className() << " at " << t.x() << "," << t.y();
    }
}
