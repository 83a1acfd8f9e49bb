/*
 * Checks that label text is shrunk only when it does not fit its area, and that a label paints its
 * text and background in the expected colours.
 */
#include "TestApp.h"
#include "ui/Look.h"
#include "ui/TextLabel.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

TEST(TextLabel, TextThatFitsKeepsItsFontTooWideTextGetsASmallerOne) {
    TestApp();
    const QFont font = ui::DesignFont("Arial", 12, true);
    const QRect area(0, 0, 200, 29);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    EXPECT_EQ(ui::FitFont(font, area, flags, "Slowest").pointSizeF(), 12);
    const QString wide = "Display New Photo Every Few Seconds Or So";
    const QFont fitted = ui::FitFont(font, area, flags, wide);
    EXPECT_LT(fitted.pointSizeF(), 12);
    // Shrinking stops at 6 points, so the fitted size lies from 6 up to, but not including, 12.
    EXPECT_GE(fitted.pointSizeF(), 6);
    EXPECT_TRUE(area.contains(QFontMetrics(fitted).boundingRect(area, flags, wide)));
}

TEST(TextLabel, DrawsItsTextInItsColourOnTheFace) {
    TestApp();
    ui::TextLabel label("30");
    label.setFont(ui::DesignFont("Arial", 12, true));
    label.resize(37, 29);
    label.SetTextColour(ui::kGreyText);
    const QImage shot = label.grab().toImage();
    int grey = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) grey += shot.pixelColor(x, y) == ui::kGreyText;
    // Only exact matches count, since smoothed glyph edges blend with the background.
    EXPECT_GT(grey, 10);
    // The last column of the top row, which the text leaves free.
    EXPECT_EQ(shot.pixelColor(36, 0), ui::kFace);
}

} // namespace
