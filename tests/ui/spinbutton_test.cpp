/*
 * Drives a spin button widget with synthetic mouse and key events and counts the signals it sends.
 * The fixture shows one small widget with short repeat settings, and each test presses, moves,
 * types or disables, then compares the two signal counts with the arrow reported as held. Checks
 * that expect silence wait a fixed 80 ms, while those that expect repeats poll for up to five
 * seconds, so a slow machine delays them instead of failing them.
 */
#include "TestApp.h"
#include "ui/Look.h"
#include "ui/SpinButton.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using ui::SpinButton;

// Both points lie on the middle column of the 33 x 29 widget, three rows in from its top edge (y
// 0) and its bottom edge (y 28).
const QPoint kUp(16, 3), kDown(16, 25);

class SpinButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        spin.resize(33, 29);
        spin.SetRepeat(30, 10);
        spin.show();
    }
    // Members are constructed in order of declaration, before SetUp runs, so this line rather than
    // the call in SetUp makes the application exist when spin is constructed.
    QApplication& app = TestApp(); // before the widgets
    SpinButton spin;
    QSignalSpy up{&spin, &SpinButton::SpinUp};
    QSignalSpy down{&spin, &SpinButton::SpinDown};
};

TEST_F(SpinButtonTest, APressReportsItsArrowAtOnce) {
    QTest::mouseClick(&spin, Qt::LeftButton, {}, kUp);
    QTest::mouseClick(&spin, Qt::LeftButton, {}, kDown);
    QTest::mouseClick(&spin, Qt::LeftButton, {}, kDown);
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(down.count(), 2);
    EXPECT_EQ(spin.Held(), SpinButton::Arrow::None);
}

TEST_F(SpinButtonTest, AHeldArrowRepeatsUntilReleased) {
    QTest::mousePress(&spin, Qt::LeftButton, {}, kDown);
    EXPECT_EQ(spin.Held(), SpinButton::Arrow::Down);
    // The press itself gives the first signal, so a count of four needs at least three repeats.
    QTRY_VERIFY_WITH_TIMEOUT(down.count() >= 4, 5000);
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, kDown);
    const int released = int(down.count());
    QTest::qWait(80);
    EXPECT_EQ(down.count(), released);
    EXPECT_EQ(up.count(), 0);
}

TEST_F(SpinButtonTest, RepeatingPausesWhileThePointerIsOffTheArrow) {
    QTest::mousePress(&spin, Qt::LeftButton, {}, kUp);
    // Off the held arrow (a move with the button down reaches the control).
    QMouseEvent move(QEvent::MouseMove, QPointF(kDown), QPointF(spin.mapToGlobal(kDown)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent returns after the widget has handled the move, so the count read next already
    // belongs to the pause.
    QApplication::sendEvent(&spin, &move);
    const int before = int(up.count());
    QTest::qWait(80);
    EXPECT_EQ(up.count(), before);
    EXPECT_EQ(down.count(), 0);
    QMouseEvent back(QEvent::MouseMove, QPointF(kUp), QPointF(spin.mapToGlobal(kUp)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&spin, &back);
    QTRY_VERIFY_WITH_TIMEOUT(up.count() > before, 5000);
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, kUp);
}

TEST_F(SpinButtonTest, DisabledItIgnoresPressesAndShowsGreyArrows) {
    EXPECT_EQ(spin.ArrowColour(), ui::kBlueText);
    spin.setEnabled(false);
    EXPECT_EQ(spin.ArrowColour(), ui::kGreyText);
    QTest::mouseClick(&spin, Qt::LeftButton, {}, kUp);
    EXPECT_EQ(up.count(), 0);
    // The arrows are drawn in the colour.
    const QImage shot = spin.grab().toImage();
    EXPECT_EQ(shot.pixelColor(16, 7), ui::kGreyText);
}

TEST_F(SpinButtonTest, DisablingWhileHeldStopsTheRepeat) {
    QTest::mousePress(&spin, Qt::LeftButton, {}, kUp);
    spin.setEnabled(false);
    EXPECT_EQ(spin.Held(), SpinButton::Arrow::None);
    QTest::qWait(80);
    // The one signal comes from the press, before the button was disabled.
    EXPECT_EQ(up.count(), 1);
}

// From the keyboard: the Up and Down keys press their arrows; Space presses
// the focused arrow, again as the key repeats, and shows it sunk until the
// key goes up.
TEST_F(SpinButtonTest, TheKeysPressTheArrows) {
    spin.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&spin));
    spin.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&spin, Qt::Key_Up);
    QTest::keyClick(&spin, Qt::Key_Down);
    QTest::keyClick(&spin, Qt::Key_Down);
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(down.count(), 2);

    // Taken with the focus already set, so a focus mark appears in both pictures and only the sunk
    // arrow can make them differ.
    const QImage raised = spin.grab().toImage();
    QTest::keyPress(&spin, Qt::Key_Space);
    // The last argument marks the event as an auto-repeat, which keyPress does not do.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    QApplication::sendEvent(&spin, &repeat);
    // One from the Up key, one from Space and one from its repeat; the Down keys before left the
    // focus on the up arrow.
    EXPECT_EQ(up.count(), 3);
    EXPECT_NE(spin.grab().toImage(), raised);
    QTest::keyRelease(&spin, Qt::Key_Space);
    EXPECT_EQ(spin.grab().toImage(), raised);
    EXPECT_EQ(down.count(), 2);

    // A disabled spin button takes no focus and no key.
    spin.setEnabled(false);
    QTest::keyClick(&spin, Qt::Key_Up);
    EXPECT_EQ(up.count(), 3);
}

} // namespace
