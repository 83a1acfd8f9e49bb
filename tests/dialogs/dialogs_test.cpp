/*
 * Opens the message and confirmation windows through ShowMessage and ShowConfirmation and answers
 * them from inside their modal loops. Those calls return only once the window has closed, so a
 * test first queues its input with WhenModalOpens, copies what is visible only while the window is
 * open into local variables, and checks these afterwards. The AppState passed along supplies the
 * window's place and records the pointer's shape.
 */
#include "TestApp.h"
#include "common/Modal.h"
#include "dialogs/ConfirmWindow.h"
#include "dialogs/MessageWindow.h"
#include "platform/Pointer.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using dialogs::ConfirmWindow;

// The run's records as the windows need them: the centred positions of a
// 640 x 480 screen, and the pointer.
core::AppState State() {
    core::AppState state;
    // The size is in twips, 15 to a pixel: 640 x 15 = 9600 and 480 x 15 = 7200.
    state.positions = core::ComputeCentredPositions(9600, 7200);
    return state;
}

TEST(MessageWindow, EnterClosesEscapeDoesNotAndTheHourglassStays) {
    TestApp();
    core::AppState state = State();
    bool stillOpenAfterEscape = false;
    WhenModalOpens([&](QWidget* window) {
        // A failed ASSERT leaves only this lambda; the test itself carries on after ShowMessage.
        ASSERT_NE(window, nullptr);
        QTest::keyClick(window, Qt::Key_Escape);
        stillOpenAfterEscape = window->isVisible();
        QTest::keyClick(window, Qt::Key_Return);
    });
    dialogs::ShowMessage("Please Use The CDROM to Install Some Photos.", state);
    EXPECT_TRUE(stillOpenAfterEscape);
    EXPECT_EQ(state.pointer.shape, platform::PointerShape::Hourglass);
    // ShowMessage leaves the hourglass set when it returns, so the test puts the pointer back
    // itself.
    platform::SetScreenPointer(state.pointer, platform::PointerShape::Default);
}

TEST(MessageWindow, ShowsTheTextAtItsCentredPlaceAndClosesOnOk) {
    TestApp();
    core::AppState state = State();
    QString caption;
    QPoint place;
    WhenModalOpens([&](QWidget* window) {
        auto* message = qobject_cast<dialogs::MessageWindow*>(window);
        ASSERT_NE(message, nullptr);
        caption = message->frameMsg->Caption();
        place = message->pos();
        // QWidget::close returns false when the window ignores the close event, so the click on OK
        // is what ends the loop.
        EXPECT_FALSE(message->close()); // no control box: the window manager cannot close it
        QTest::mouseClick(message->btnOK, Qt::LeftButton);
    });
    dialogs::ShowMessage("Unable To Locate /x/PHOTOS. Install Some Photos And Try Again.", state);
    EXPECT_EQ(caption, "Unable To Locate /x/PHOTOS. Install Some Photos And Try Again.");
    EXPECT_EQ(place, QPoint(142, 195)); // 2130, 2925 twips
    platform::SetScreenPointer(state.pointer, platform::PointerShape::Default);
}

// One way to answer the window: OK gives 200 and Cancel gives 100, with or without a question, and
// cancelled tells whether the second callback ran.
struct ConfirmCase {
    const char* name;
    bool question;
    std::function<void(ConfirmWindow*)> answer;
    std::int16_t result;
    bool cancelled;
};

TEST(ConfirmationWindow, ReturnsTheAnswer) {
    TestApp();
    core::AppState state = State();
    const ConfirmCase cases[] = {
        {"question, Enter", true, [](ConfirmWindow* w) { QTest::keyClick(w, Qt::Key_Return); }, 200,
         false},
        {"question, Escape", true, [](ConfirmWindow* w) { QTest::keyClick(w, Qt::Key_Escape); },
         100, true},
        {"question, OK clicked", true,
         [](ConfirmWindow* w) { QTest::mouseClick(w->btnOK, Qt::LeftButton); }, 200, false},
        {"question, Cancel clicked", true,
         [](ConfirmWindow* w) { QTest::mouseClick(w->btnCancel, Qt::LeftButton); }, 100, true},
        {"notice, Escape", false, [](ConfirmWindow* w) { QTest::keyClick(w, Qt::Key_Escape); }, 100,
         true},
        {"notice, Enter", false, [](ConfirmWindow* w) { QTest::keyClick(w, Qt::Key_Enter); }, 200,
         false},
    };
    for (const ConfirmCase& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        bool cancelled = false;
        bool cancelShown = false;
        WhenModalOpens([&](QWidget* window) {
            auto* confirm = qobject_cast<ConfirmWindow*>(window);
            ASSERT_NE(confirm, nullptr);
            // Read while the window is open, since a closed window's buttons are not visible.
            cancelShown = confirm->btnCancel->isVisible();
            QTest::keyClick(confirm, Qt::Key_A); // other keys do nothing
            EXPECT_TRUE(confirm->isVisible());
            c.answer(confirm);
        });
        // The first callback runs once for either answer, the second only when the answer is 100.
        const std::int16_t answer = dialogs::ShowConfirmation(
            "Change the Arrangement of Photos for the Calendar?", c.question, state,
            [&] { ++clicks; }, [&] { cancelled = true; });
        EXPECT_EQ(answer, c.result);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(cancelled, c.cancelled);
        // A notice shows no Cancel button, although Escape still cancels it.
        EXPECT_EQ(cancelShown, c.question);
        // Unlike ShowMessage, this call ends with the default pointer.
        EXPECT_EQ(state.pointer.shape, platform::PointerShape::Default);
    }
}

// A window opened over another belongs to it (where the compositor places
// windows, it centres it over that one) and still asks for its centred place;
// with no window open it belongs to none.
TEST(ConfirmationWindow, BelongsToTheWindowItOpensOver) {
    TestApp();
    core::AppState state = State();
    QWidget opener;
    opener.setWindowTitle("editor");
    for (bool over : {true, false}) {
        SCOPED_TRACE(over ? "over a window" : "alone");
        if (over) {
            opener.show();
            opener.activateWindow();
            // Activation is asynchronous, so the test waits until opener really is the active
            // window before opening another over it.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
        } else {
            opener.hide();
            // Clears the application's active window, so that the second pass starts with none.
            QApplication::setActiveWindow(nullptr);
        }
        QWindow* parent = nullptr;
        QPoint place;
        WhenModalOpens([&](QWidget* window) {
            ASSERT_NE(window, nullptr);
            // The owner is a property of the native window, which can be read here because the
            // window is showing.
            parent = window->windowHandle()->transientParent();
            place = window->pos();
            QTest::keyClick(window, Qt::Key_Return);
        });
        dialogs::ShowConfirmation(
            "Save?", true, state, [] {}, [] {});
        EXPECT_EQ(parent, over ? opener.windowHandle() : nullptr);
        // The requested place is the same in both passes: the owner does not shift it.
        EXPECT_EQ(place, ui::PixelPoint(state.positions[int(core::WindowId::ConfirmWindow)]));
    }
}

} // namespace
