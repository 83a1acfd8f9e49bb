/*
 * Moves the mouse over a small window and checks which text and colour HoverHints passes to its
 * callback, which stores them in the fixture. The start value "untouched" is no possible hint, so
 * a missing call shows up. Since the stored text stays until the next call, a test can also tell
 * that a move reported nothing.
 */
#include "TestApp.h"
#include "ui/HoverHints.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A window with a hinted button, a panel without a hint holding a hinted
// label, and a bare face.
class HoverHintsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        window.resize(200, 100);
        hinted = new QWidget(&window);
        hinted->setGeometry(10, 10, 40, 20);
        panel = new QWidget(&window);
        panel->setGeometry(100, 10, 90, 80);
        inner = new QWidget(panel);
        inner->setGeometry(10, 10, 30, 20);
        hints = new ui::HoverHints(window, [this](const QString& text, const QColor& colour) {
            shown = text;
            shownColour = colour;
        });
        hints->Add(*hinted, "Hinted");
        // This hint is a function that counts its calls, so each request gives a new text.
        hints->Add(
            *inner, [this] { return QString("Inner %1").arg(++innerCalls); }, Qt::red);
        window.show();
        // Mouse moves go through the native window, which must be on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void MoveTo(QPoint at) { QTest::mouseMove(window.windowHandle(), at); }

    // Members are initialised in order of declaration, so this must stay above the window.
    QApplication& app = TestApp(); // before the widgets
    QWidget window;
    QWidget *hinted, *panel, *inner;
    ui::HoverHints* hints;
    QString shown = "untouched";
    QColor shownColour;
    int innerCalls = 0;
};

TEST_F(HoverHintsTest, AHintedControlShowsItsHintInItsColour) {
    MoveTo({20, 20});
    EXPECT_EQ(shown, "Hinted");
    EXPECT_EQ(shownColour, QColor(0, 0, 0));
    // The label starts at 100 + 10 = 110 and 10 + 10 = 20 in the window, so this point is inside
    // it.
    MoveTo({115, 25});
    EXPECT_EQ(shown.left(6), "Inner ");
    EXPECT_EQ(shownColour, QColor(Qt::red));
}

TEST_F(HoverHintsTest, TheBareFaceShowsASpaceAndOtherControlsNothing) {
    MoveTo({20, 20});
    MoveTo({170, 70}); // the panel, which has no hint
    // A control without a hint makes no call, so the former text remains.
    EXPECT_EQ(shown, "Hinted");
    MoveTo({70, 60}); // the bare face
    EXPECT_EQ(shown, " ");
    EXPECT_EQ(shownColour, QColor(0, 0, 0));
}

TEST_F(HoverHintsTest, ATextHintIsAskedForWhenTheMouseArrives) {
    MoveTo({115, 25});
    const QString first = shown;
    MoveTo({70, 60});
    MoveTo({116, 26});
    EXPECT_NE(shown, first);
    // A lower bound, as the function may be asked more than once per visit.
    EXPECT_GE(innerCalls, 2);
}

TEST_F(HoverHintsTest, AControlThatIsGoneIsForgotten) {
    // Qt takes a deleted child off its parent, so the window will not delete it again.
    delete hinted;
    MoveTo({20, 20}); // now the bare face
    EXPECT_EQ(shown, " ");
}

} // namespace
