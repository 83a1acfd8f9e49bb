/*
 * Drives the check box and option button forms of CheckOption with simulated mouse input, then
 * reads the value, counts the clicked signals and examines a grab of the control. Value and signal
 * are checked separately because they do not always go together: SetValue changes the value
 * silently, and a click on a selected option reports without changing it. The drawing is judged by
 * counting pixels, not against a stored picture.
 */
#include "TestApp.h"
#include "ui/CheckOption.h"
#include "ui/Look.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using ui::CheckOption;

// Dark pixels inside the box: the tick or the dot.
int MarkPixels(CheckOption& control) {
    // Columns 3 to 11 keep the count to the box's inside, clear of its left edge and the caption.
    // Each comparison adds 1 for a pixel darker than grey 60.
    const QImage shot = control.grab().toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 3; x < 12; ++x) dark += qGray(shot.pixel(x, y)) < 60;
    return dark;
}

TEST(CheckOption, ACheckBoxTogglesAndReportsEachClick) {
    // Creates the application if need be; Qt cannot construct a widget without one.
    TestApp();
    CheckOption box(CheckOption::Kind::Check, "Use Transitions");
    box.resize(150, 21);
    box.show();
    QSignalSpy clicked(&box, &CheckOption::clicked);
    EXPECT_EQ(MarkPixels(box), 0);
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_TRUE(box.Value());
    EXPECT_GT(MarkPixels(box), 4);
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_FALSE(box.Value());
    EXPECT_EQ(clicked.count(), 2);
}

TEST(CheckOption, AnOptionStaysSelectedAndReportsEachClick) {
    TestApp();
    CheckOption option(CheckOption::Kind::Option, "Starfield");
    option.resize(80, 17);
    option.show();
    QSignalSpy clicked(&option, &CheckOption::clicked);
    QTest::mouseClick(&option, Qt::LeftButton);
    // The second click finds the option already selected: it stays so, yet the click is still
    // reported.
    QTest::mouseClick(&option, Qt::LeftButton);
    EXPECT_TRUE(option.Value());
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_GT(MarkPixels(option), 4);
}

TEST(CheckOption, SetValueDoesNotReportAndDisabledIgnoresClicks) {
    TestApp();
    CheckOption box(CheckOption::Kind::Check, "Photo Acceleration");
    box.resize(150, 21);
    box.show();
    QSignalSpy clicked(&box, &CheckOption::clicked);
    box.SetValue(true);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(box.TextColour(), ui::kBlueText);
    box.setEnabled(false);
    EXPECT_EQ(box.TextColour(), ui::kGreyText);
    QTest::mouseClick(&box, Qt::LeftButton);
    // Still true from SetValue; had the disabled box taken the click, it would have toggled to
    // false.
    EXPECT_TRUE(box.Value());
    EXPECT_EQ(clicked.count(), 0);
    // A press that leaves the control before the release is no click.
    box.setEnabled(true);
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(5, 5));
    // The box is 150 pixels wide, so x = 300 is well outside it.
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(300, 5));
    EXPECT_EQ(clicked.count(), 0);
}

TEST(CheckOption, ACaptionTooLongForTheControlIsDrawnSmallerNotCutOff) {
    TestApp();
    CheckOption box(CheckOption::Kind::Check, "A Caption Much Too Long For This Control");
    box.setFont(ui::DesignFont("Arial", 12, true));
    box.resize(120, 21);
    const QImage shot = box.grab().toImage();
    // Blue text reaches neither the right edge nor beyond the box's height.
    int blueAtEdge = 0, blue = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Loose limits, so that the softened edges of the letters count as blue too.
            const bool isBlue = c.blue() > 150 && c.red() < 120 && c.green() < 120;
            blue += isBlue;
            if (isBlue && x >= shot.width() - 1) ++blueAtEdge;
        }
    // Shows that the caption was drawn at all; without this an empty control would pass the edge
    // check.
    EXPECT_GT(blue, 20);
    EXPECT_EQ(blueAtEdge, 0);
}

} // namespace
