/*
 * Drives a calendar window and the modal search dialog it opens with mouse clicks, and checks
 * which month and photo the calendar shows afterwards. A test first registers what to do in the
 * dialog through WhenSearchOpens, then clicks the Search button; that click returns once the
 * dialog has closed, so the checks after it see the final state. The session supplies the photos,
 * the one calendar entry, the fixed random number and the sounds heard.
 */
#include "common/Modal.h"
#include "common/SessionFixture.h"
#include "dialogs/SearchDialog.h"
#include "saver/CalendarWindow.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using dialogs::SearchDialog;
using saver::CalendarWindow;

// The calendar window at February 2024, over three photos of distinct
// colours, April 2024 holding photo 3; the calendar was opened from the
// editor. The random source gives 0.5, which draws photo 2 of 3.
class CalendarSearchTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        clock.today = {2024, 2, 10};
        random.fixed = 0.5;
        const QString root = dir.path();
        MakeFolders({"PHOTOS", "DATA"});
        WriteSound("Click.wav");
        const std::string install = Install();
        for (int i = 1; i <= 3; ++i) {
            QImage photo(282, 422, QImage::Format_RGB32);
            photo.fill(Colour(i));
            photo.save(root + QString("/PHOTOS/p%1.bmp").arg(i), "BMP");
            session.installation.PhotoFiles.push_back(install + "PHOTOS\\p" + std::to_string(i) +
                                                      ".bmp");
        }
        session.calendar = {{2024, 4, "", session.installation.PhotoFiles[2], 3}};
        session.saver = {{session.installation.PhotoFiles[0], "", 1}};
        session.ConfigMode = 1;
        cues.OpenClickSound(install);
        window = std::make_unique<CalendarWindow>(session);
        window->ShowFirstMonth({2, 2024}, session.installation.PhotoFiles[0]);
        window->show();
    }

    // The detour through RGB matters: comparing QColors also compares their colour model, so an
    // HSV colour would not equal the RGB one that pixelColor returns.
    static QColor Colour(int i) { return QColor(QColor::fromHsv(i * 100, 255, 255).rgb()); }
    QColor PhotoShown() {
        // The transition has to be finished first, or the sampled pixel could still belong to the
        // picture before.
        window->IMGCalGirl->FinishEffect();
        return window->IMGCalGirl->Frame().pixelColor(140, 200);
    }
    // Runs input against the search dialog once it is open modally.
    void WhenSearchOpens(std::function<void(SearchDialog&)> input) {
        AnswerModal<SearchDialog>("the search dialog", IfLeftOpen::FailAndClose,
                                  [this, input](SearchDialog& open) {
                                      ++opened;
                                      input(open);
                                  });
    }
    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    void SpinUp(ui::SpinButton* spin) {
        QTest::mouseClick(spin, Qt::LeftButton, {}, QPoint(spin->width() / 2, 3));
    }

    std::unique_ptr<CalendarWindow> window;
    // Counts the openings, so that a test can tell a dialog that did not open from one whose
    // checks passed.
    int opened = 0;
};

TEST_F(CalendarSearchTest, SearchOpensTheMonthPanelAtTheShownMonthAndOkShowsTheWantedMonth) {
    // Copies taken before the search; the comparisons at the end show that looking up a month
    // changes neither arrangement.
    const core::CalendarArrangement calendarBefore = session.calendar;
    const core::SaverArrangement saverBefore = session.saver;
    WhenSearchOpens([&](SearchDialog& w) {
        // The button's feedback came first: pressed look, one click.
        EXPECT_TRUE(window->btnSearch->PressedLook());
        EXPECT_EQ(heard.size(), 1u);
        EXPECT_EQ(w.fldMonth->Text(), "February");
        EXPECT_EQ(w.Month(), 2);
        EXPECT_EQ(w.fldYear->Text(), "2024");
        EXPECT_TRUE(w.frameSearchCal->isVisible());
        EXPECT_FALSE(w.frameSearchSaver->isVisible());
        EXPECT_EQ(w.pos(), ui::PixelPoint(session.positions[int(core::WindowId::SearchDialog)]));
        EXPECT_EQ(session.pointer.shape, platform::PointerShape::Default);
        // Two steps up take the month from February to April, the one month with an entry.
        SpinUp(w.spinMonth);
        SpinUp(w.spinMonth);
        Click(w.btnDoSearch);
    });
    Click(window->btnSearch);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(window->Shown(), (core::MonthYear{4, 2024}));
    EXPECT_EQ(window->FldDate->text(), "April 2024");
    // A random draw would give photo 2, so photo 3 shows that April's entry was used.
    EXPECT_EQ(PhotoShown(), Colour(3));
    // 1 April 2024 is a Monday.
    EXPECT_EQ(window->fldCalDay[1]->text(), "1");
    EXPECT_FALSE(window->btnSearch->PressedLook());
    EXPECT_EQ(heard.size(), 4u); // the button, two spins, OK
    EXPECT_EQ(session.calendar, calendarBefore);
    EXPECT_EQ(session.saver, saverBefore);
}

TEST_F(CalendarSearchTest, AMonthWithoutAnEntryShowsARandomPhotoWithTheLastPageEffect) {
    Click(window->btnNext); // March 2024; the page effect is now 101
    WhenSearchOpens([&](SearchDialog& w) {
        EXPECT_EQ(w.fldMonth->Text(), "March");
        // One step of the year turns March 2024 into March 2025, which has no entry, so the draw
        // of 0.5 gives photo 2.
        SpinUp(w.spinYear);
        Click(w.btnDoSearch);
    });
    Click(window->btnSearch);
    EXPECT_EQ(window->FldDate->text(), "March 2025");
    EXPECT_EQ(window->IMGCalGirl->Effect(), 101);
    EXPECT_EQ(PhotoShown(), Colour(2));
}

TEST_F(CalendarSearchTest, CancelKeepsTheShownMonth) {
    WhenSearchOpens([&](SearchDialog& w) {
        // The month is changed before cancelling, so that a dialog which applied its fields anyway
        // would show March.
        SpinUp(w.spinMonth);
        Click(w.btnXCancel);
    });
    Click(window->btnSearch);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(window->Shown(), (core::MonthYear{2, 2024}));
    EXPECT_EQ(window->FldDate->text(), "February 2024");
    EXPECT_EQ(PhotoShown(), Colour(1));
    EXPECT_FALSE(window->btnSearch->PressedLook());
}

} // namespace
