/*
 * Checks the calendar window in two ways. Tests of layout, dates and the search target build a
 * window directly through Window and call its methods with no modal loop. Tests of opening, keys
 * and buttons register a check with WhileOpen and then call OpenCalendar, OpenCalendarAt or
 * StartSaver, which run the window modally; the check runs inside that call. Both kinds read the
 * outcome from the window itself and from the session's records of sounds and program ends.
 * ConfigMode decides the behaviour: 1 means opened from the editor, 0 means running as the saver.
 */
#include "common/Layout.h"
#include "common/Modal.h"
#include "common/SessionFixture.h"
#include "dialogs/SearchDialog.h"
#include "saver/Backdrop.h"
#include "saver/CalendarWindow.h"
#include "saver/StartSaver.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using saver::CalendarWindow;

// An installation with three photos of distinct colours and a click sound;
// today is 10 February 2024, and the random source gives 0.7 every time,
// which draws photo 3 of 3.
class CalendarTest : public SessionTest {
protected:
    // Photo i has the hue 100 * i, so the pixel in the middle of the picture is enough to tell
    // which photo is shown. ConfigMode starts at 1; tests of the saver set it to 0 themselves.
    void SetUp() override {
        SessionTest::SetUp();
        clock.today = {2024, 2, 10};
        random.fixed = 0.7;
        const QString root = dir.path();
        MakeFolders({"PHOTOS", "TNS", "DATA"});
        for (int i = 1; i <= 3; ++i) {
            QImage photo(282, 422, QImage::Format_RGB32);
            photo.fill(QColor(PhotoColour(i)));
            photo.save(root + QString("/PHOTOS/p%1.bmp").arg(i), "BMP");
            session.installation.PhotoFiles.push_back(Photo(i));
        }
        WriteSound("Click.wav");
        cues.OpenClickSound(Install());
        session.ConfigMode = 1;
        session.positions[int(core::WindowId::CalendarWindow)] = {2400, 1500};
    }
    void TearDown() override {
        // The window refers to the session, so it has to go before the base class takes the
        // session down. Deleting null is fine for tests that made no window.
        delete window;
        SessionTest::TearDown();
    }

    // Returned as a plain QRgb, so that it compares as a number with what QImage::pixel gives.
    static QRgb PhotoColour(int i) { return QColor::fromHsv(i * 100, 255, 255).rgb(); }
    std::string Photo(int i) const { return Install() + "PHOTOS\\p" + std::to_string(i) + ".bmp"; }
    // The order is year before month, the reverse of core::MonthYear and ShowMonth. A photo of 0
    // makes an entry that asks for an empty photo area.
    core::CalendarEntry Entry(int year, int month, int photo) const {
        return {std::int16_t(year), std::int16_t(month), "", Photo(photo), std::int16_t(photo)};
    }

    // A window outside the modal loop, for the rules that need no loop.
    CalendarWindow& Window(core::MonthYear shown, const std::string& photo = "") {
        // The old pointer is overwritten without a delete, so a test that calls this more than
        // once deletes the window itself in between.
        window = new CalendarWindow(session);
        window->ShowFirstMonth(shown, photo);
        window->show();
        return *window;
    }

    // Runs check on the open modal calendar once its loop runs, then closes it
    // unless the check did.
    void WhileOpen(std::function<void(CalendarWindow&)> check) {
        // Has to be called before the calendar is opened, since the opening call blocks until the
        // window closes. The check is copied into the handler, so a temporary lambda may be
        // passed.
        AnswerModal<CalendarWindow>("the calendar", IfLeftOpen::Close,
                                    [this, check](CalendarWindow& open) {
                                        ++checks;
                                        check(open);
                                    });
    }

    static QString Title(const CalendarWindow& w) { return w.FldDate->text(); }
    static QColor TextColour(const QLabel& label) {
        return label.palette().color(QPalette::WindowText);
    }
    // The cells whose number is red.
    static std::vector<int> RedCells(const CalendarWindow& w) {
        // Indexes come out in ascending order and count from 0 at the top left, seven cells to a
        // row, so they can be compared with a literal vector.
        std::vector<int> red;
        for (int k = 0; k < core::kDayCells; ++k)
            if (TextColour(*w.fldCalDay[k]) == ui::kRedText) red.push_back(k);
        return red;
    }
    static QRgb PhotoShown(CalendarWindow& w) {
        // Ends the running transition, so that the frame holds the new photo alone. This also
        // leaves the window settled for the next step of a test.
        w.IMGCalGirl->FinishEffect();
        return w.IMGCalGirl->Frame().pixel(140, 200);
    }
    void ClickButton(ui::LabelButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Owned by the fixture; only windows made by Window are kept here, not those opened modally.
    CalendarWindow* window = nullptr;
    // Number of checks that ran. Tests compare it at the end, because expectations inside a check
    // that did not run would pass unnoticed.
    int checks = 0;
};

TEST_F(CalendarTest, LayoutOfTheWindowAtTheScaleOfItsArea) {
    // From the editor the window keeps the design's size; in the saver it
    // takes the scale of the screen (800 x 800 here: 1.25), unless the
    // setting keeps the classic size.
    const struct {
        const char* name;
        std::int16_t configMode;
        core::SaverScale setting;
        double scale;
    } cases[] = {
        {"from the editor", 1, core::SaverScale::Fit, 1},
        {"in the saver", 0, core::SaverScale::Fit, 1.25},
        {"in the saver, classic", 0, core::SaverScale::Classic, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.ConfigMode = c.configMode;
        session.saverScale = c.setting;
        // Each case needs a new window, because the mode and the scale setting are changed before
        // it is built. On the first pass the pointer is still null.
        delete window;
        CalendarWindow& w = Window({2, 2024});
        EXPECT_EQ(w.Scale().Factor(), c.scale);
        // At 1.25 the sides are 639 * 1.25 = 798.75 and 479 * 1.25 = 598.75, which round to 799
        // and 599.
        EXPECT_EQ(w.size(),
                  QSize(int(std::lround(639 * c.scale)), int(std::lround(479 * c.scale))));
        EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
        // Places are in twips, 15 to a pixel at scale 1: the photo box of 4230 x 6330 is 282 x 422
        // pixels, the size of the test photos. Day cells step by 660 across and 600 down, so cell
        // 9, in row 1 and column 2, starts at 4680 + 2 * 660 = 6000 and 1680 + 600 = 2280.
        const TwipsPlace places[] = {
            {w.IMGCalGirl, &w, {240, 180, 4230, 6330}},
            {w.FldDate, &w, {4680, 840, 4635, 435}},
            {w.fldHeader[0], &w, {4680, 1260, 675, 435}},
            {w.fldHeader[6], &w, {8640, 1260, 675, 435}},
            {w.fldCalDay[0], &w, {4680, 1680, 675, 615}},
            {w.fldCalDay[9], &w, {6000, 2280, 675, 615}},
            {w.fldCalDay[41], &w, {8640, 4680, 675, 615}},
            {w.btnSearch, &w, {8340, 6000, 1095, 435}},
            {w.btnPrev, &w, {4620, 6600, 1755, 435}},
            {w.btnNext, &w, {6480, 6600, 1755, 435}},
            {w.btnDone, &w, {8340, 6600, 1095, 435}},
            {w.focObject, &w, {11640, 1500, 915, 495}},
        };
        ExpectPlaces(places, c.scale);
        const char* weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(w.fldHeader[i]->text(), weekdays[i]);
        EXPECT_EQ(w.btnSearch->Caption(), "Search");
        EXPECT_EQ(w.btnPrev->Caption(), "Prev Month");
        EXPECT_EQ(w.btnNext->Caption(), "Next Month");
        EXPECT_EQ(w.btnDone->Caption(), "Return");
        EXPECT_EQ(w.FldDate->font().pointSizeF(), 15 * c.scale);
        EXPECT_TRUE(w.FldDate->font().bold());
        EXPECT_EQ(w.fldCalDay[3]->font().pointSizeF(), 24 * c.scale);
        EXPECT_EQ(w.btnNext->font().pointSizeF(), 15 * c.scale);
        EXPECT_EQ(TextColour(*w.fldHeader[2]), ui::kBlueText);
        EXPECT_EQ(w.btnNext->TextColour(), ui::kBlueText);
        // The focus holder lies outside the window.
        EXPECT_FALSE(w.rect().intersects(w.focObject->geometry()));
        // The holder has the focus although it cannot be seen: keys reach the window through it
        // while no button looks selected.
        EXPECT_EQ(w.focusWidget(), w.focObject);
        // The photo is composed at the box's size: a transition runs at it too.
        w.IMGCalGirl->FinishEffect();
        EXPECT_EQ(w.IMGCalGirl->Frame().size(), w.IMGCalGirl->size());

        // Black face, black label backgrounds, a thin border of the window's own.
        const QImage shot = w.grab().toImage();
        // The point (400, 20) is bare window at both scales: the photo ends near x = 298, or 373
        // when enlarged, and the title starts at y = 56, or 70.
        EXPECT_EQ(shot.pixelColor(400, 20), QColor(Qt::black));
        EXPECT_EQ(shot.pixelColor(w.fldCalDay[0]->geometry().center()), QColor(Qt::black));
        EXPECT_EQ(shot.pixelColor(0, 0), ui::kFace);
        EXPECT_EQ(shot.pixelColor(w.width() - 1, w.height() - 1), ui::kFace);
    }
}

TEST_F(CalendarTest, FromTheSaverTheCurrentMonthWithTheEntrysPhoto) {
    session.ConfigMode = 0;
    // The same month of the year before is there to show that the photo comes from the entry asked
    // for, not from the first February.
    session.calendar = {Entry(2023, 2, 1), Entry(2024, 2, 2)};
    WhileOpen([this](CalendarWindow& w) {
        EXPECT_EQ(Title(w), "February 2024");
        EXPECT_EQ(w.Shown(), (core::MonthYear{2, 2024}));
        EXPECT_EQ(w.IMGCalGirl->Effect(), 98);
        EXPECT_TRUE(w.IMGCalGirl->Fill());
        EXPECT_EQ(PhotoShown(w), PhotoColour(2));
        // 1 February 2024 is a Thursday: the 10th is in cell 13.
        EXPECT_EQ(w.fldCalDay[3]->text(), " ");
        EXPECT_EQ(w.fldCalDay[4]->text(), "1");
        EXPECT_EQ(w.fldCalDay[13]->text(), "10");
        EXPECT_EQ(RedCells(w), std::vector<int>{13});
        // The 29th is in cell 4 + 28 = 32, the last one used in this leap month; the cells after
        // it are hidden, while those before the 1st stay and hold a blank.
        EXPECT_TRUE(w.fldCalDay[32]->isVisible());
        EXPECT_FALSE(w.fldCalDay[33]->isVisible());
        // In the middle of the screen (800 x 800) at its scale, not at the
        // desktop's centred place.
        EXPECT_EQ(w.size(), QSize(799, 599));
        EXPECT_NEAR(w.geometry().center().x(), 400, 1);
        EXPECT_NEAR(w.geometry().center().y(), 400, 1);
        EXPECT_EQ(session.pointer.shape, platform::PointerShape::Default);
        EXPECT_FALSE(session.pointer.hidden);
    });
    // Entries are numbered from 1, so 2 names the one for February 2024.
    saver::OpenCalendar(session, 2, 1);
    EXPECT_EQ(checks, 1);
}

TEST_F(CalendarTest, WithoutAnEntryARandomPhoto) {
    // The third case has an entry for the very month shown and still gets a random photo: for the
    // first month the number passed in decides, not a search by date.
    const struct {
        core::CalendarArrangement calendar;
        int item;
    } cases[] = {
        {{}, 0},
        {{}, 1}, // an empty arrangement
        {{Entry(2024, 2, 1)}, 0},
        {{Entry(2024, 2, 1)}, 7}, // a number that names no entry
    };
    for (const auto& c : cases) {
        session.calendar = c.calendar;
        // The fixed 0.7 draws photo 3, while the entry in the arrangement names photo 1, so the
        // two cannot be confused.
        WhileOpen([](CalendarWindow& w) { EXPECT_EQ(PhotoShown(w), PhotoColour(3)); });
        saver::OpenCalendar(session, c.item, 1);
    }
    EXPECT_EQ(checks, 4);
}

TEST_F(CalendarTest, StartSaverOpensTheCalendarOverTheBackdrop) {
    session.settings.DisplayMode = core::Calendar;
    // No number is passed here: the saver has to find the entry for the current month itself, and
    // it is deliberately not the first.
    session.calendar = {Entry(2024, 3, 1), Entry(2024, 2, 2)};
    WhileOpen([this](CalendarWindow& w) {
        EXPECT_EQ(Title(w), "February 2024");
        EXPECT_EQ(PhotoShown(w), PhotoColour(2));
        EXPECT_NE(qobject_cast<saver::Backdrop*>(w.parentWidget()), nullptr);
        EXPECT_TRUE(w.parentWidget()->isVisible());
        EXPECT_FALSE(session.pointer.hidden);
    });
    // The calendar has already run and closed inside this call, so there is no window left to
    // return.
    EXPECT_EQ(saver::StartSaver(session), nullptr);
    EXPECT_EQ(checks, 1);
}

TEST_F(CalendarTest, PagingAcrossTheYearEnd) {
    clock.today = {2023, 12, 15};
    // January has a photo, November has photo number 0 and December has no entry at all, so paging
    // over the three meets each kind of month.
    session.calendar = {Entry(2024, 1, 1), Entry(2023, 11, 0)};
    WhileOpen([this](CalendarWindow& w) {
        // The 1st falls in column 5, so the 15th is in cell 5 + 14 = 19.
        EXPECT_EQ(RedCells(w), std::vector<int>{19}); // 1 December 2023 is a Friday
        ClickButton(w.btnNext);
        EXPECT_EQ(Title(w), "January 2024");
        EXPECT_EQ(w.IMGCalGirl->Effect(), 101);
        EXPECT_EQ(PhotoShown(w), PhotoColour(1));
        // No cell is red, because today lies in December; the red of cell 19 has to be taken back
        // when the month changes.
        EXPECT_TRUE(RedCells(w).empty());
        EXPECT_EQ(w.fldCalDay[1]->text(), "1"); // a Monday
        EXPECT_FALSE(w.btnNext->PressedLook());

        ClickButton(w.btnPrev);
        EXPECT_EQ(Title(w), "December 2023");
        EXPECT_EQ(w.IMGCalGirl->Effect(), 100);
        EXPECT_EQ(RedCells(w), std::vector<int>{19});
        EXPECT_EQ(PhotoShown(w), PhotoColour(3)); // no entry: drawn at random

        // Photo number 0: the photo area stays empty.
        ClickButton(w.btnPrev);
        EXPECT_EQ(Title(w), "November 2023");
        EXPECT_EQ(PhotoShown(w), qRgb(0, 0, 0));
        EXPECT_TRUE(RedCells(w).empty());
        // 1 November 2023 is a Wednesday, in cell 3. Cell 2 is therefore a blank before the month
        // and cell 31 holds the 29th; both have the ordinary colour.
        for (int k : {2, 31}) EXPECT_EQ(TextColour(*w.fldCalDay[k]), ui::kBlueText);
        // One click each for Next, Prev and Prev.
        EXPECT_EQ(Heard("click"), 3);
        EXPECT_TRUE(w.isVisible());
    });
    saver::OpenCalendar(session, 0, 1);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(ends.empty());
}

TEST_F(CalendarTest, TodayOnALeapDay) {
    clock.today = {2024, 2, 29};
    CalendarWindow& w = Window({2, 2024});
    EXPECT_EQ(w.fldCalDay[32]->text(), "29");
    EXPECT_EQ(RedCells(w), std::vector<int>{32});
    // The argument is a direction and not a number of months: 1 goes to the next month, 2 to the
    // previous one.
    w.StepCalendarMonth(1);
    EXPECT_EQ(Title(w), "March 2024");
    EXPECT_TRUE(RedCells(w).empty());
    w.StepCalendarMonth(2);
    EXPECT_EQ(RedCells(w), std::vector<int>{32});
    // The same month of another year stays blue.
    for (int i = 0; i < 12; ++i) w.StepCalendarMonth(1);
    // Twelve steps forward from February 2024 end in the same month a year later, where the day in
    // red must also match the year.
    EXPECT_EQ(Title(w), "February 2025");
    EXPECT_TRUE(RedCells(w).empty());
    // With the 1st in cell 6, the 28th is in cell 6 + 27 = 33, and there is no 29th to fill cell
    // 34.
    EXPECT_TRUE(w.fldCalDay[33]->isVisible()); // 1 February 2025 is a Saturday
    EXPECT_FALSE(w.fldCalDay[34]->isVisible());
}

TEST_F(CalendarTest, AnUnreadablePhotoShowsTheMissingPicture) {
    // Opening for writing creates an empty file, which exists but holds no picture; gone.bmp is
    // not created, so both ways of failing are covered.
    QFile(dir.path() + "/PHOTOS/bad.bmp").open(QIODevice::WriteOnly);
    for (const std::string& photo :
         {Install() + "PHOTOS\\bad.bmp", Install() + "PHOTOS\\gone.bmp"}) {
        delete window;
        CalendarWindow& w = Window({2, 2024}, photo);
        EXPECT_TRUE(w.IMGCalGirl->Picture().isNull()) << photo;
        // A photo that fails to load must look different from photo number 0, which leaves the
        // area black.
        EXPECT_NE(PhotoShown(w), qRgb(0, 0, 0)) << photo;
        EXPECT_EQ(Title(w), "February 2024");
    }
}

TEST_F(CalendarTest, EnterActsAsReturn) {
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::int16_t configMode;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, 1},
        {Qt::Key_Enter, Qt::KeypadModifier, 1},
        {Qt::Key_Return, Qt::NoModifier, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 0},
    };
    for (const auto& c : cases) {
        session.ConfigMode = c.configMode;
        // Both records are emptied for each case, since the counts below are for one key press.
        ends.clear();
        heard.clear();
        // Noted inside the check, while the window is sure to exist; after OpenCalendar returns it
        // may be gone.
        bool stillOpen = false;
        WhileOpen([&](CalendarWindow& w) {
            QTest::keyClick(w.focObject, Qt::Key(c.key), c.modifiers);
            stillOpen = w.isVisible();
        });
        saver::OpenCalendar(session, 0, 1);
        EXPECT_EQ(Heard("click"), 1) << c.key;
        if (c.configMode == 1) {
            // Configuration mode: only the window closes.
            EXPECT_FALSE(stillOpen) << c.key;
            EXPECT_TRUE(ends.empty()) << c.key;
        } else {
            // As the saver, Enter asks for the program to end with code 0 instead of closing the
            // window.
            EXPECT_EQ(ends, std::vector<int>{0}) << c.key;
        }
        EXPECT_EQ(session.pointer.shape, platform::PointerShape::Default);
    }
}

TEST_F(CalendarTest, ReturnClosesOnlyTheWindowInConfigurationMode) {
    for (std::int16_t mode : {1, 0}) {
        session.ConfigMode = mode;
        ends.clear();
        bool stillOpen = false;
        WhileOpen([&](CalendarWindow& w) {
            ClickButton(w.btnDone);
            stillOpen = w.isVisible();
        });
        saver::OpenCalendar(session, 0, 1);
        // In saver mode the window is still open after the click: the request to end the program
        // is recorded by the test, and the window is closed by WhileOpen afterwards.
        EXPECT_EQ(stillOpen, mode == 0);
        EXPECT_EQ(ends.size(), mode == 0 ? 1u : 0u);
    }
}

TEST_F(CalendarTest, OtherKeysAndMouseMovementLeaveItOpen) {
    session.ConfigMode = 0;
    WhileOpen([this](CalendarWindow& w) {
        // Letters and Escape belong in this list, because the calendar, unlike the thumbnail
        // pattern, is a window to be used and does not end on input.
        for (Qt::Key key : {Qt::Key_A, Qt::Key_7, Qt::Key_Space, Qt::Key_Escape, Qt::Key_F1,
                            Qt::Key_Left, Qt::Key_Shift, Qt::Key_Tab}) {
            QTest::keyClick(w.focObject, key);
            QTest::keyClick(&w, key);
        }
        // Movement over the bare window gives the keyboard back to the holder.
        w.setFocus();
        // Without the focus having really moved to the window, the check after the mouse movement
        // would prove nothing.
        ASSERT_EQ(w.focusWidget(), &w);
        for (QPoint p : {QPoint(400, 20), QPoint(401, 20), QPoint(620, 300)})
            QTest::mouseMove(&w, p);
        EXPECT_EQ(w.focusWidget(), w.focObject);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(Title(w), "February 2024");
        EXPECT_FALSE(session.pointer.hidden);
        // The window manager cannot close it either.
        w.close();
        EXPECT_TRUE(w.isVisible());
    });
    saver::OpenCalendar(session, 0, 1);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(ends.empty());
}

TEST_F(CalendarTest, SearchGivesItsFeedbackAndACancelledSearchKeepsTheMonth) {
    WhileOpen([this](CalendarWindow& w) {
        // The search dialog opens over the calendar; Cancel closes it.
        AnswerModal<dialogs::SearchDialog>("the search dialog", IfLeftOpen::FailAndClose,
                                           [this](dialogs::SearchDialog& search) {
                                               EXPECT_EQ(Heard("click"), 1);
                                               ClickButton(search.btnXCancel);
                                           });
        ClickButton(w.btnSearch);
        // The second sound is that of the Cancel button.
        EXPECT_EQ(Heard("click"), 2);
        EXPECT_FALSE(w.btnSearch->PressedLook());
        EXPECT_EQ(Title(w), "February 2024");
        EXPECT_TRUE(w.isVisible());
    });
    saver::OpenCalendar(session, 0, 1);
    EXPECT_EQ(checks, 1);
}

TEST_F(CalendarTest, TheSearchDialogShowsAMonth) {
    session.calendar = {Entry(2025, 1, 2), Entry(2024, 12, 1)};
    CalendarWindow& w = Window({2, 2024});
    // Called through the interface the search dialog uses. ShowMonth takes the month first,
    // whereas Entry takes the year first.
    dialogs::SearchTarget& target = w;
    target.ShowMonth(1, 2025);
    EXPECT_EQ(Title(w), "January 2025");
    EXPECT_EQ(PhotoShown(w), PhotoColour(2));
    target.ShowMonth(12, 2024);
    EXPECT_EQ(Title(w), "December 2024");
    EXPECT_EQ(PhotoShown(w), PhotoColour(1));
    target.ShowMonth(2, 2024);
    EXPECT_EQ(RedCells(w), std::vector<int>{13});
    // The effect the paging buttons set stays for the search.
    EXPECT_EQ(w.IMGCalGirl->Effect(), 98);
    // Stands in for a press of Prev Month, which sets effect 100.
    w.IMGCalGirl->SetEffect(100, 5, 5);
    // Year 5 is accepted and shown as it is, without a century being added.
    target.ShowMonth(7, 5);
    EXPECT_EQ(Title(w), "July 5");
    EXPECT_EQ(w.IMGCalGirl->Effect(), 100);
    // One step outside the months at either end, year 0, and a year above 32767, the most that the
    // 16-bit year of an entry can hold. Such calls are ignored and leave the last month standing.
    const std::pair<int, int> outside[] = {{0, 2024}, {13, 2024}, {5, 0}, {5, 40000}};
    for (auto [month, year] : outside) {
        target.ShowMonth(month, year);
        EXPECT_EQ(Title(w), "July 5") << month << " " << year;
    }
}

TEST_F(CalendarTest, FromTheEditorAtTheCellsMonth) {
    session.calendar = {Entry(2027, 3, 1), Entry(2027, 4, 2)};
    // The caption gives the month and the link gives the photo, independently of each other: with
    // the empty caption, link 2 still shows photo 2 although that entry is for April 2027. Link 0
    // means a random photo, which is photo 3 here.
    const struct {
        const char* caption;
        int link;
        const char* title;
        QRgb photo;
    } cases[] = {
        {"Mar 2027", 1, "March 2027", PhotoColour(1)},
        {"Apr 2027", 2, "April 2027", PhotoColour(2)},
        {"May 2027", 0, "May 2027", PhotoColour(3)},
        {"Sep 999", 0, "September 999", PhotoColour(3)},
        // A caption that names no month opens at the current one.
        {"", 2, "February 2024", PhotoColour(2)},
        {"Foo 2027", 0, "February 2024", PhotoColour(3)},
    };
    for (const auto& c : cases) {
        WhileOpen([&](CalendarWindow& w) {
            EXPECT_EQ(Title(w), c.title) << c.caption;
            EXPECT_EQ(PhotoShown(w), c.photo) << c.caption;
            // The fixture's ConfigMode of 1 makes Return close the window and leave the program
            // running.
            ClickButton(w.btnDone);
            EXPECT_FALSE(w.isVisible()) << c.caption;
        });
        saver::OpenCalendarAt(session, c.caption, c.link);
    }
    EXPECT_EQ(checks, 6);
    EXPECT_TRUE(ends.empty());
}

TEST_F(CalendarTest, BackgroundColour) {
    // A colour needs three things together: backgrounds on, Calendar as the saved mode, and a tile
    // number that stands for a plain colour. Numbers 0, 6, 10 and 21 have none and fall back to
    // black.
    const struct {
        std::int16_t on, mode, tile;
        QColor colour;
    } cases[] = {
        {1, core::Calendar, 1, QColor(192, 64, 0)},
        {1, core::Calendar, 3, QColor(192, 192, 255)},
        {1, core::Calendar, 5, QColor(128, 255, 128)},
        {1, core::Calendar, 11, QColor(255, 0, 255)},
        {1, core::Calendar, 13, QColor(0, 0, 192)},
        {1, core::Calendar, 19, QColor(128, 128, 128)},
        {1, core::Calendar, 20, QColor(0, 0, 0)},
        {1, core::Calendar, 6, Qt::black},
        {1, core::Calendar, 10, Qt::black},
        {1, core::Calendar, 21, Qt::black},
        {1, core::Calendar, 0, Qt::black},
        // From the editor with another saved mode: no colour.
        {1, core::Centered, 3, Qt::black},
        {1, core::Thumbnails, 13, Qt::black},
        {0, core::Calendar, 3, Qt::black},
        {0, core::Calendar, 13, Qt::black},
    };
    for (const auto& c : cases) {
        session.settings.BackgroundsOn = c.on;
        session.settings.DisplayMode = c.mode;
        session.settings.TileNumber = c.tile;
        WhileOpen([&](CalendarWindow& w) {
            EXPECT_EQ(w.BackgroundColour(), c.colour) << c.on << " " << c.mode << " " << c.tile;
            const QImage shot = w.grab().toImage();
            // Sampled on bare window, beside the photo and above the title, to see that the colour
            // is painted and not just reported.
            EXPECT_EQ(shot.pixelColor(400, 20), c.colour) << c.tile;
            // The labels keep their black background.
            EXPECT_EQ(shot.pixelColor(w.fldCalDay[0]->geometry().center()), QColor(Qt::black));
        });
        saver::OpenCalendar(session, 0, 1);
    }
}

} // namespace
