/*
 * Drives the search dialog and checks which month and year, or which photo slot, it passes to the
 * window that opened it. Two fake openers write into one shared Calls record, so a test sees the
 * request that came and that no other did. The spin rules run on a dialog shown without a modal
 * loop, set up by PrepareMonth or PrepareSlot. The OK, Cancel and keyboard tests call the Search
 * functions, which block until the dialog closes, so they queue their input with WhenOpen first.
 */
#include "common/Layout.h"
#include "common/Modal.h"
#include "common/SessionFixture.h"
#include "dialogs/SearchDialog.h"
#include "platform/Pointer.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using dialogs::SearchDialog;

// What the dialog asked of the window that opened it.
struct Calls {
    // Each pair is month, then year, in the order the calls came.
    std::vector<std::pair<int, int>> months, calendarPages;
    std::vector<int> saverPages;
};
struct FakeCalendar : dialogs::SearchTarget {
    // Not owned; it points at the fixture's calls, which the editor fake shares.
    Calls* calls;
    explicit FakeCalendar(Calls* c) : calls(c) {}
    void ShowMonth(int month, int year) override { calls->months.push_back({month, year}); }
};
// Passed to PrepareSlot and also to PrepareMonth, which takes either kind of opener.
struct FakeEditor : dialogs::PageTarget {
    Calls* calls;
    explicit FakeEditor(Calls* c) : calls(c) {}
    void FillCalendarPage(int month, int year) override {
        calls->calendarPages.push_back({month, year});
    }
    void FillSaverPage(int slot) override { calls->saverPages.push_back(slot); }
};

// A session with a click sound and a saver arrangement of 15 entries; today
// is 17 June 2026.
class SearchTest : public SessionTest {
protected:
    // The base set-up comes first because the lines after it use the session's folder and sounds,
    // and the sound file has to exist before it is opened.
    void SetUp() override {
        SessionTest::SetUp();
        WriteSound("Click.wav");
        cues.OpenClickSound(Install());
        // Only the count matters here: 15 is both the highest slot and the one the photo panel
        // opens at. The entries themselves stay blank.
        session.saver.resize(15);
    }

    // A dialog outside the modal loop, for the spin rules.
    SearchDialog& Dialog() {
        // The assignment destroys the dialog of an earlier call, so a reference from that call
        // must not be used after this one.
        window = std::make_unique<SearchDialog>(session);
        window->show();
        return *window;
    }
    // Runs input against the dialog once its modal loop runs; closes it if
    // the input did not.
    void WhenOpen(std::function<void(SearchDialog&)> input) {
        // The input is captured by value because it runs after WhenOpen has returned. Whatever it
        // captures by reference must live until the blocking Search call ends.
        AnswerModal<SearchDialog>("the search dialog", IfLeftOpen::FailAndClose,
                                  [this, input](SearchDialog& open) {
                                      // Lets a test prove that the dialog opened and its
                                      // expectations ran.
                                      ++opened;
                                      input(open);
                                  });
    }

    std::unique_ptr<SearchDialog> window;
    Calls calls;
    FakeCalendar calendar{&calls};
    FakeEditor editor{&calls};
    int opened = 0;
};

// A quarter of the way down lies in the upper half: at 33 pixels high, 33 / 4 = 8.
void SpinUp(ui::SpinButton* spin) {
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, spin->height() / 4));
}
// Three quarters of the way down lies in the lower half: at 33 pixels high, 33 * 3 / 4 = 24.
void SpinDown(ui::SpinButton* spin) {
    QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, spin->height() * 3 / 4));
}
void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

TEST_F(SearchTest, Layout) {
    SearchDialog& w = Dialog();
    w.PrepareMonth(9, 2000, calendar);
    // In pixels 284 x 124, as 4260 / 15 = 284 and 1860 / 15 = 124. Both panels are 15 twips, or
    // one pixel, larger each way than the window.
    EXPECT_EQ(w.size(), ui::PixelSize({4260, 1860}));
    QWidget* const month = w.frameSearchCal;
    QWidget* const photo = w.frameSearchSaver;
    // Each place is in twips relative to the widget named second, so the controls are measured
    // from their panel and not from the window.
    const TwipsPlace places[] = {
        {w.frameSearchCal, &w, {0, 0, 4275, 1875}},
        {w.fldTitle, month, {540, 180, 3135, 315}},
        {w.spinMonth, month, {180, 600, 495, 495}},
        {w.fldMonth, month, {780, 600, 1635, 495}},
        {w.spinYear, month, {2520, 600, 495, 495}},
        {w.fldYear, month, {3120, 600, 975, 495}},
        {w.btnXCancel, month, {180, 1200, 1035, 495}},
        {w.btnDoSearch, month, {3060, 1200, 1035, 495}},
        {w.frameSearchSaver, &w, {0, 0, 4275, 1875}},
        {w.fldSavTitle, photo, {540, 180, 3135, 315}},
        {w.spinSave, photo, {1380, 600, 495, 495}},
        {w.fldSavNum, photo, {2040, 600, 915, 495}},
        {w.btnSavCancel, photo, {180, 1200, 1035, 495}},
        {w.btnSavOK, photo, {3060, 1200, 1035, 495}},
    };
    ExpectPlaces(places);
    EXPECT_EQ(w.fldTitle->Text(), "Enter The Date To Find Below:");
    EXPECT_EQ(w.fldSavTitle->Text(), "Enter The Photo To Find Below:");
    EXPECT_EQ(w.btnXCancel->Caption(), "Cancel");
    EXPECT_EQ(w.btnDoSearch->Caption(), "OK");
    EXPECT_EQ(w.fldMonth->Text(), "September");
    EXPECT_EQ(w.fldYear->Text(), "2000");
    EXPECT_EQ(w.fldMonth->font().pointSizeF(), 15);
    EXPECT_EQ(w.fldTitle->font().pointSizeF(), 9.75);
    EXPECT_EQ(w.btnSavOK->font().pointSizeF(), 12);
    EXPECT_TRUE(w.btnSavOK->font().bold());
    EXPECT_EQ(w.fldYear->TextColour(), ui::kBlueText);
    // The month panel shows; the photo panel lies hidden on the same spot.
    EXPECT_TRUE(w.frameSearchCal->isVisible());
    EXPECT_FALSE(w.frameSearchSaver->isVisible());
}

// The month wraps without carrying into the year: up from December 2000 gives January 2000, not
// 2001.
TEST_F(SearchTest, MonthSpinWrapsWithinTheYear) {
    const struct {
        int month;
        bool up;
        int wanted;
        const char* name;
    } kCases[] = {
        {1, false, 12, "December"},
        {12, true, 1, "January"},
        {6, true, 7, "July"},
        {6, false, 5, "May"},
    };
    for (const auto& c : kCases) {
        SearchDialog& w = Dialog();
        w.PrepareMonth(c.month, 2000, calendar);
        const int clicks = HeardDuring([&] { c.up ? SpinUp(w.spinMonth) : SpinDown(w.spinMonth); });
        EXPECT_EQ(w.Month(), c.wanted) << c.month;
        EXPECT_EQ(w.fldMonth->Text(), c.name) << c.month;
        EXPECT_EQ(w.Year(), 2000) << c.month;
        EXPECT_EQ(w.fldYear->Text(), "2000") << c.month;
        EXPECT_EQ(clicks, 1) << c.month;
    }
}

// The years run from 1 to 2149. A press that would leave the range changes nothing and is silent,
// while the step that reaches a limit, such as 2148 to 2149, still sounds.
TEST_F(SearchTest, YearSpinStopsAtOneAnd2149WithoutASound) {
    const struct {
        int year;
        bool up;
        int wanted;
        int clicks;
    } kCases[] = {
        {1, false, 1, 0},      {2149, true, 2149, 0}, {2, false, 1, 1},
        {2148, true, 2149, 1}, {1, true, 2, 1},       {2149, false, 2148, 1},
    };
    for (const auto& c : kCases) {
        SearchDialog& w = Dialog();
        w.PrepareMonth(3, c.year, editor);
        const int clicks = HeardDuring([&] { c.up ? SpinUp(w.spinYear) : SpinDown(w.spinYear); });
        EXPECT_EQ(w.Year(), c.wanted) << c.year << (c.up ? " up" : " down");
        EXPECT_EQ(w.fldYear->Text(), QString::number(c.wanted)) << c.year;
        // Spinning the year leaves the month alone.
        EXPECT_EQ(w.Month(), 3) << c.year;
        EXPECT_EQ(clicks, c.clicks) << c.year << (c.up ? " up" : " down");
    }
}

// The upper limit is the size of session.saver, 15 here, and neither end wraps: up from 15 stays
// at 15 and down from 1 stays at 1.
TEST_F(SearchTest, SlotSpinStaysBetweenOneAndTheCount) {
    const struct {
        int slot;
        bool up;
        int wanted;
    } kCases[] = {
        {15, true, 15}, {1, false, 1}, {14, true, 15}, {2, false, 1}, {7, true, 8},
    };
    for (const auto& c : kCases) {
        SearchDialog& w = Dialog();
        w.PrepareSlot(c.slot, editor);
        const int clicks = HeardDuring([&] { c.up ? SpinUp(w.spinSave) : SpinDown(w.spinSave); });
        EXPECT_EQ(w.Slot(), c.wanted) << c.slot << (c.up ? " up" : " down");
        EXPECT_EQ(w.fldSavNum->Text(), QString::number(c.wanted)) << c.slot;
        EXPECT_EQ(clicks, 1) << c.slot; // the slot spin sounds at its limits too
    }
}

// The editor's calendar view opens the month panel at today's month; OK
// fills the calendar page from the wanted month, whether or not it has an
// entry, and leaves the saver page alone.
TEST_F(SearchTest, MonthPanelOkFillsTheEditorsCalendarPage) {
    int clicks = 0;
    WhenOpen([&](SearchDialog& w) {
        EXPECT_EQ(w.fldMonth->Text(), "June");
        EXPECT_EQ(w.fldYear->Text(), "2026");
        EXPECT_TRUE(w.frameSearchCal->isVisible());
        EXPECT_FALSE(w.frameSearchSaver->isVisible());
        EXPECT_EQ(w.pos(), ui::PixelPoint(session.positions[int(core::WindowId::SearchDialog)]));
        EXPECT_EQ(session.pointer.shape, platform::PointerShape::Default);
        // One step each takes June 2026 to 7 and 2027. Both are made outside HeardDuring, so that
        // only the sound of OK is counted.
        SpinUp(w.spinMonth);
        SpinUp(w.spinYear);
        clicks = HeardDuring([&] { Click(w.btnDoSearch); });
    });
    dialogs::SearchCalendarView(session, editor);
    // Without this a dialog that never opened would skip the expectations in the lambda.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(calls.calendarPages, (std::vector<std::pair<int, int>>{{7, 2027}}));
    EXPECT_TRUE(calls.saverPages.empty());
    EXPECT_TRUE(calls.months.empty());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(session.pointer.shape, platform::PointerShape::Default);
}

TEST_F(SearchTest, MonthPanelOkFromTheCalendarShowsTheMonthThereOnly) {
    WhenOpen([&](SearchDialog& w) {
        EXPECT_EQ(w.fldMonth->Text(), "December");
        SpinUp(w.spinMonth); // January, same year
        Click(w.btnDoSearch);
    });
    // Opens at the month the caller passes, not at today's. December 1997 stepped up comes back as
    // January 1997.
    dialogs::SearchFromCalendar(session, 12, 1997, calendar);
    EXPECT_EQ(calls.months, (std::vector<std::pair<int, int>>{{1, 1997}}));
    EXPECT_TRUE(calls.calendarPages.empty());
    EXPECT_TRUE(calls.saverPages.empty());
}

// The editor's saver view opens the photo panel at the last slot.
TEST_F(SearchTest, PhotoPanelOkFillsTheEditorsSaverPage) {
    WhenOpen([&](SearchDialog& w) {
        EXPECT_TRUE(w.frameSearchSaver->isVisible());
        EXPECT_EQ(w.fldSavNum->Text(), "15");
        // Two steps down from the last slot: 15, 14, 13.
        SpinDown(w.spinSave);
        SpinDown(w.spinSave);
        Click(w.btnSavOK);
    });
    dialogs::SearchSaverView(session, editor);
    EXPECT_EQ(calls.saverPages, std::vector<int>{13});
    EXPECT_TRUE(calls.calendarPages.empty());
}

TEST_F(SearchTest, CancelOfEitherPanelChangesNothing) {
    const struct {
        const char* what;
        std::function<void()> open;
        // Pointers to members, because the dialog whose button is meant exists only once the case
        // has opened it.
        ui::SpinButton* SearchDialog::*spin;
        ui::LabelButton* SearchDialog::*cancel;
    } kCases[] = {
        {"month panel, calendar", [&] { dialogs::SearchFromCalendar(session, 5, 2001, calendar); },
         &SearchDialog::spinMonth, &SearchDialog::btnXCancel},
        {"month panel, editor", [&] { dialogs::SearchCalendarView(session, editor); },
         &SearchDialog::spinYear, &SearchDialog::btnXCancel},
        {"photo panel", [&] { dialogs::SearchSaverView(session, editor); }, &SearchDialog::spinSave,
         &SearchDialog::btnSavCancel},
    };
    for (const auto& c : kCases) {
        int clicks = 0;
        WhenOpen([&](SearchDialog& w) {
            // Changes a value first, so that Cancel has something to discard.
            SpinDown(w.*c.spin);
            clicks = HeardDuring([&] { Click(w.*c.cancel); });
        });
        c.open();
        // The record is not emptied between cases, so a call made in one case would also fail
        // those after it.
        EXPECT_TRUE(calls.months.empty()) << c.what;
        EXPECT_TRUE(calls.calendarPages.empty()) << c.what;
        EXPECT_TRUE(calls.saverPages.empty()) << c.what;
        EXPECT_EQ(clicks, 1) << c.what;
        EXPECT_EQ(session.pointer.shape, platform::PointerShape::Default) << c.what;
    }
}

TEST_F(SearchTest, EnterIsTheShownPanelsOkAndEscapeDoesNothing) {
    WhenOpen([&](SearchDialog& w) {
        // Escape must leave the dialog open, for the Return that follows has to reach it.
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        QTest::keyClick(&w, Qt::Key_Return);
    });
    dialogs::SearchSaverView(session, editor);
    // Qt::Key_Enter is the keypad's key, Qt::Key_Return the main one; both have to work.
    WhenOpen([&](SearchDialog& w) { QTest::keyClick(&w, Qt::Key_Enter); });
    dialogs::SearchCalendarView(session, editor);
    // Nothing was spun, so the opening values come back: the last slot, 15, and today's month,
    // June 2026.
    EXPECT_EQ(calls.saverPages, std::vector<int>{15});
    EXPECT_EQ(calls.calendarPages, (std::vector<std::pair<int, int>>{{6, 2026}}));
}

} // namespace
