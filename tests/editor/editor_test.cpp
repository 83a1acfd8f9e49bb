/*
 * Drives the photo editor window through simulated mouse, keyboard and drop events and checks what
 * the user sees, what the session holds and what is on disk. The fixture writes a small
 * installation into a temporary folder, opens one editor at a time on the shared session, and
 * records drags, sounds and the texts of question windows. A test prepares the session first and
 * then opens the window, which is filled from it. Where an action opens a modal window, a timer is
 * set up beforehand, since the call that opens it returns only after the timer's code has closed
 * it.
 */
#include "common/Layout.h"
#include "common/SessionFixture.h"
#include "dialogs/ConfirmWindow.h"
#include "dialogs/MessageWindow.h"
#include "dialogs/SearchDialog.h"
#include "editor/EditorWindow.h"
#include "editor/MagnifierCursor.h"
#include "editor/SinglePhotoView.h"
#include "platform/Pointer.h"
#include "saver/CalendarWindow.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QBitmap>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using core::EditorMode;
using editor::EditorWindow;
using ui::PixelRect;

// The hue steps by 37 degrees, which shares no factor with 360, so photos 1 to 360 get different
// hues: photo 1 has 37, photo 10 has 370 % 360 = 10. Going through rgb() leaves the 8-bit channels
// that a pixel holds, so a shown pixel can be compared exactly.
QColor ThumbColour(int k) {
    return QColor(QColor::fromHsv((k * 37) % 360, 220, 230).rgb());
}

// An installation of photos with thumbnails of distinct colours, the
// empty-cell picture, the click and drop sounds; today is 10 December 1997.
class EditorTest : public SessionTest {
protected:
    // The base fixture comes first, as the clock, folder and session it prepares are used here.
    // The folders must exist before the pictures are saved, because QImage::save does not create
    // them, and Click.wav is written before the click sound is opened.
    void SetUp() override {
        SessionTest::SetUp();
        clock.today = {1997, 12, 10};
        MakeFolders({"PHOTOS", "TNS", "DATA"});
        for (const char* wave : {"Click.wav", "drop.wav"}) WriteSound(wave);
        QImage empty(8, 12, QImage::Format_RGB32);
        empty.fill(Qt::gray);
        empty.save(dir.path() + "/DATA/btnbg.bmp", "BMP");
        session.ConfigMode = 1;
        InstallPhotos(20);
        cues.OpenClickSound(Install());
    }
    // The window goes before the session it was built on; deleting null is harmless when a test
    // opened none. Restoring the cursor afterwards keeps a test that stopped halfway from passing
    // the magnifier on to the next one.
    void TearDown() override {
        delete window;
        editor::RestoreEditorCursor();
        SessionTest::TearDown();
    }

    // Photo k becomes PHOTOS/p0000k.bmp and TNS/t0000k.bmp, padded to five digits, both in the
    // colour of k. A second call with a larger count overwrites the first files with the same
    // content and adds the rest; a smaller count leaves the surplus files in place, so such tests
    // empty the folders first.
    void InstallPhotos(int photos) {
        for (int k = 1; k <= photos; ++k) {
            const QString name = QString("%1.bmp").arg(k, 5, 10, QChar('0'));
            QImage picture(8, 12, QImage::Format_RGB32);
            picture.fill(ThumbColour(k));
            picture.save(dir.path() + "/PHOTOS/p" + name, "BMP");
            picture.save(dir.path() + "/TNS/t" + name, "BMP");
        }
        // Reads the folders into the session's installation; a false result means success here.
        // The ASSERT form is allowed because this helper returns void.
        ASSERT_FALSE(core::CheckPhotoFolders(session.installation));
    }
    // Takes the photo's number, counted from 1, while the lists count from 0: Saved(9) takes index
    // 8 of both lists and keeps 9 as the number. k must lie between 1 and the count of installed
    // photos.
    core::SaverEntry Saved(int k) const {
        return {session.installation.PhotoFiles[std::size_t(k - 1)],
                session.installation.ThumbFiles[std::size_t(k - 1)], std::int16_t(k)};
    }
    // Replaces the arrangement by photos 1 to count, so cell i shows photo i + 1. The tests call
    // it before Window(), which fills the cells from the session.
    void SaverOf(int count) {
        session.saver.clear();
        for (int k = 1; k <= count; ++k) session.saver.push_back(Saved(k));
    }

    // A window outside the modal loop, filled, shown, whose drags are recorded.
    EditorWindow& Window() {
        // The fixture keeps the only pointer and TearDown deletes through it, so a test that wants
        // a second window deletes the first before calling this again.
        window = new EditorWindow(session);
        // Replaces the real drag, which would run an event loop of its own and wait for the mouse.
        // It is set before the window is shown, so that no press can reach the original.
        window->startDrag = [this](ui::ImageBox& box) { drags.push_back(&box); };
        window->OpenEditor();
        window->show();
        // EXPECT and not ASSERT, because a function that returns a reference cannot use the ASSERT
        // macros.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return *window;
    }

    // A drop of source on target, as the system delivers it.
    static void Drop(ui::ImageBox* source, ui::ImageBox* target) {
        // Both events hold only a plain pointer to the data, so it must live until the drop has
        // been handled. sendEvent delivers at once, and the result can be checked as soon as Drop
        // returns.
        std::unique_ptr<QMimeData> mime(source->MakeDragData());
        // The drag enters the target first: the drop goes where it entered.
        QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction | Qt::CopyAction, mime.get(),
                              Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::MoveAction | Qt::CopyAction, mime.get(),
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    // A press starts a drag at once, so a click reaches the editor as a drag that ends on the box
    // where it began.
    static void Click(ui::ImageBox* box) { Drop(box, box); }
    bool WaitForFirstClickToEnd() {
        // Runs the event loop so that the window's 500 ms timer can fire and end the wait for a
        // second click. The result is false if the flag is still set after 3 seconds. Without this
        // wait, the next click on the cell would count as the second of a pair.
        return QTest::qWaitFor([this] { return !session.doubleClickFlag; }, 3000);
    }
    static QRgb Shown(ui::ImageBox* box) {
        // Completes a running effect first, so that the pixel belongs to the final picture. The
        // centre is read because it lies clear of the border.
        box->FinishEffect();
        return box->Frame().pixel(box->width() / 2, box->height() / 2);
    }

    // Answers every question or notice window that opens with the next key
    // of keys, recording its text.
    void AnswerConfirmations(std::vector<Qt::Key> keys) {
        // The timer is a child of the window, so a window must be open before this is called, and
        // the timer goes away with it. It ticks inside the modal loop of the question, while the
        // test itself is held in the click that opened it.
        auto* timer = new QTimer(window);
        // The keys are copied into the lambda, which is mutable so that the list shrinks from tick
        // to tick. {Escape} answers one question; {Return, Return} answers a question and then the
        // notice that follows it.
        QObject::connect(timer, &QTimer::timeout, [this, timer, keys]() mutable {
            auto* open = qobject_cast<dialogs::ConfirmWindow*>(QApplication::activeModalWidget());
            if (!open || !open->isVisible() || keys.empty()) return;
            // The caption is read before the key is sent, since the key closes the window. Texts
            // are appended to those of earlier calls; a test that compares again clears the list
            // itself.
            confirmations.push_back(open->frameMsg->Caption().toStdString());
            const Qt::Key key = keys.front();
            keys.erase(keys.begin());
            QTest::keyClick(open, key);
            if (keys.empty()) timer->stop();
        });
        timer->start(5);
    }

    // Owned by the fixture and null while no editor is open. A test that deletes it early must
    // reset it or open another, or TearDown would delete it twice.
    EditorWindow* window = nullptr;
    // The boxes whose presses started a drag, in order. They belong to the window that was open at
    // the time and are compared as addresses, not used after it closes.
    std::vector<ui::ImageBox*> drags;
    std::vector<std::string> confirmations;
};

TEST_F(EditorTest, ControlsSitWhereTheirRectanglesSay) {
    EditorWindow& w = Window();
    // The rectangles below are in twips, 15 to a pixel: the calendar frame's 7995 by 7245 gives
    // 7995 / 15 = 533 and 7245 / 15 = 483 pixels, which is the window's size.
    EXPECT_EQ(w.size(), QSize(533, 483));
    QWidget* const calendar = w.frameCalendar;
    QWidget* const strip = w.frameMList[0];
    QWidget* const matrix = w.frameCalMode;
    // A row holds a control, the widget its place is measured from, and left, top, width and
    // height. The matrix steps 1200 twips across and 1920 down over two rows of six: cell 7 is the
    // second of the lower row, at 60 + 1200 = 1260 and 240 + 1920 = 2160.
    const TwipsPlace places[] = {
        {w.frameCalendar, &w, {0, 0, 7995, 7245}},
        {w.frameMList[0], calendar, {120, 180, 5955, 1830}},
        {w.picFrame[0], strip, {120, 60, 930, 1380}},
        {w.picFrame[5], strip, {4920, 60, 930, 1380}},
        {w.btnMList[3], w.picFrame[3], {0, 0, 930, 1380}},
        {w.spinCal, strip, {120, 1500, 5715, 240}},
        {w.btnAddPS, calendar, {6180, 180, 690, 390}},
        {w.btnDelPS, calendar, {6960, 180, 840, 390}},
        {w.listCalPS, calendar, {6180, 660, 1635, 1290}},
        {w.btnCalMode[0], calendar, {180, 2100, 1680, 390}},
        {w.btnCalMode[1], calendar, {1860, 2100, 2160, 390}},
        {w.btnItemRem, calendar, {4260, 2100, 1080, 390}},
        {w.btnSearch, calendar, {5400, 2100, 930, 390}},
        {w.btnRandCal, calendar, {6420, 2100, 1440, 390}},
        {w.frameCalMode, calendar, {180, 2520, 7215, 4095}},
        {w.frameCal[0], matrix, {60, 240, 1080, 1530}},
        {w.frameCal[5], matrix, {6060, 240, 1080, 1530}},
        {w.frameCal[7], matrix, {1260, 2160, 1080, 1530}},
        {w.btnCal[7], w.frameCal[7], {75, 75, 930, 1380}},
        {w.fldCal[0], matrix, {60, 1800, 1080, 285}},
        {w.fldCal[11], matrix, {6060, 3720, 1080, 285}},
        {w.spinMonths, calendar, {7500, 2520, 375, 4035}},
        {w.statusBar, calendar, {180, 6720, 4335, 375}},
        {w.btnClearCal, calendar, {4620, 6720, 720, 390}},
        {w.btnSaveCal, calendar, {5400, 6720, 810, 390}},
        {w.btnCalDone, calendar, {6300, 6720, 1560, 390}},
        {w.imgHolder, calendar, {4200, 2280, 615, 495}},
    };
    ExpectPlaces(places);
    const std::pair<ui::LabelButton*, const char*> captions[] = {
        {w.btnAddPS, "Save"},
        {w.btnDelPS, "Delete"},
        {w.btnCalMode[0], "Edit Calendar"},
        {w.btnCalMode[1], "Edit Screen Saver"},
        {w.btnItemRem, "Remove"},
        {w.btnSearch, "Search"},
        {w.btnRandCal, "Randomize"},
        {w.btnClearCal, "Clear"},
        {w.btnSaveCal, "Save"},
        {w.btnCalDone, "Return"},
    };
    for (const auto& [button, caption] : captions) EXPECT_EQ(button->Caption(), caption);
}

TEST_F(EditorTest, OpensInTheSaverViewWithItsStartingStates) {
    EditorWindow& w = Window();
    EXPECT_TRUE(w.btnAddPS->isEnabled());
    EXPECT_FALSE(w.btnDelPS->isEnabled());
    EXPECT_TRUE(w.btnCalMode[1]->PressedLook());
    EXPECT_FALSE(w.btnCalMode[0]->PressedLook());
    EXPECT_FALSE(w.btnItemRem->isEnabled());
    EXPECT_FALSE(w.btnClearCal->isEnabled());
    EXPECT_FALSE(w.btnSaveCal->isEnabled());
    EXPECT_TRUE(w.btnCalDone->isEnabled());
    EXPECT_FALSE(w.imgHolder->isEnabled());
    EXPECT_FALSE(w.timerMouse->isActive());
    EXPECT_EQ(w.timerMouse->interval(), 500);
    EXPECT_TRUE(w.spinCal->isEnabled());
    EXPECT_EQ(w.spinCal->value(), 1);
    // The bar's value is the number of the first photo on the strip. With 20 photos and six images
    // the last full strip starts at 20 - 6 + 1 = 15.
    EXPECT_EQ(w.spinCal->maximum(), 15);
    // The casts give the list one element type; the three controls are of different classes and
    // the loop could not deduce a common one.
    for (QWidget* hidden : {static_cast<QWidget*>(w.glass1), static_cast<QWidget*>(w.glass2),
                            static_cast<QWidget*>(w.fldDiskSpace)})
        EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(w.glass1->pixmap().size(), QSize(32, 32));
    EXPECT_TRUE(w.mciDrop.IsOpen());
    for (int i = 0; i < core::kMatrixCells; ++i) {
        EXPECT_EQ(w.fldCal[i]->Caption(), QString::number(i + 1));
        // A tag holds the number of the photo shown, and "0" stands for a cell without one. The
        // arrangement is empty here, so the captions count 1 to 12 and no cell has a photo.
        EXPECT_EQ(w.btnCal[i]->Tag(), "0");
    }
    for (int i = 0; i < core::kStripImages; ++i) {
        EXPECT_EQ(w.btnMList[i]->Tag(), QString::number(i + 1));
        EXPECT_EQ(Shown(w.btnMList[i]), ThumbColour(i + 1).rgb()) << i;
    }
}

TEST_F(EditorTest, FewPhotosLeaveTheStripShortAndItsBarDisabled) {
    // SetUp has already installed 20 photos, and writing 4 would leave numbers 5 to 20 behind, so
    // both folders are emptied first. Four photos fit on a strip of six: there is nothing to
    // scroll, and images 4 and 5 stay hidden.
    QDir(dir.path() + "/PHOTOS").removeRecursively();
    QDir(dir.path() + "/TNS").removeRecursively();
    QDir(dir.path()).mkpath("PHOTOS");
    QDir(dir.path()).mkpath("TNS");
    InstallPhotos(4);
    EditorWindow& w = Window();
    EXPECT_FALSE(w.spinCal->isEnabled());
    for (int i = 0; i < core::kStripImages; ++i) EXPECT_EQ(w.btnMList[i]->isVisible(), i < 4) << i;
}

TEST_F(EditorTest, PressingACellOrAStripImageStartsADragAtOnce) {
    EditorWindow& w = Window();
    QTest::mousePress(w.btnCal[3], Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(w.btnCal[3], Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mousePress(w.btnMList[2], Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(w.btnMList[2], Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mousePress(w.btnCal[4], Qt::RightButton, {}, QPoint(20, 20));
    // Two entries from three presses: the right button starts no drag, and the releases add none.
    EXPECT_EQ(drags, (std::vector<ui::ImageBox*>{w.btnCal[3], w.btnMList[2]}));
}

TEST_F(EditorTest, ADoubleClickStartsOneDragForEachPress) {
    EditorWindow& w = Window();
    ui::ImageBox* box = w.btnCal[1];
    const auto send = [box](QEvent::Type type, ulong time) {
        // A release reports the buttons still held afterwards, which is none; a press and a double
        // click report the left button as down.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(20, 20), box->mapToGlobal(QPointF(20, 20)), Qt::LeftButton,
                          held, Qt::NoModifier);
        event.setTimestamp(time);
        QApplication::sendEvent(box, &event);
    };
    // As the system sends a double click: the second press comes with a
    // double-click event of its own.
    send(QEvent::MouseButtonPress, 1000);
    send(QEvent::MouseButtonRelease, 1010);
    send(QEvent::MouseButtonPress, 1100);
    send(QEvent::MouseButtonDblClick, 1100);
    send(QEvent::MouseButtonRelease, 1110);
    // The two presses account for both drags; the double-click event that shares the time 1100
    // with the second press adds none.
    EXPECT_EQ(drags, (std::vector<ui::ImageBox*>(2, box)));
    // A double-click event without its press starts the drag itself.
    send(QEvent::MouseButtonDblClick, 2000);
    EXPECT_EQ(drags.size(), 3u);
}

TEST_F(EditorTest, ClicksApartSelectAndUnselectAndTwoQuickOnesPreview) {
    SaverOf(3);
    EditorWindow& w = Window();
    Click(w.btnCal[1]);
    EXPECT_EQ(w.btnCal[1]->BorderColour(), QColor(255, 0, 0));
    EXPECT_TRUE(w.btnItemRem->isEnabled());
    EXPECT_TRUE(session.doubleClickFlag);
    EXPECT_TRUE(w.timerMouse->isActive());
    EXPECT_EQ(Heard("click"), 1);
    // Lets the first click expire, so that the next one on the same cell unselects it and does not
    // open the preview.
    ASSERT_TRUE(WaitForFirstClickToEnd());
    EXPECT_FALSE(w.timerMouse->isActive());

    Click(w.btnCal[1]);
    EXPECT_EQ(w.btnCal[1]->BorderColour(), QColor(0, 0, 0));
    EXPECT_FALSE(w.btnItemRem->isEnabled());
    ASSERT_TRUE(WaitForFirstClickToEnd());

    // Two within 500 ms: a click, then the preview of the cell's photo in the
    // single-photo view, which Enter closes.
    int previewed = 0;
    QTimer answer;
    answer.setInterval(5);
    // Polls because the second click below opens the view modally and does not return until it
    // closes. The timer therefore starts before the clicks, and it stops itself before the key is
    // sent.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* single = qobject_cast<editor::SinglePhotoView*>(QApplication::activeModalWidget());
        if (!single) return;
        answer.stop();
        previewed = single->thePict->Picture().isNull() ? -1 : 1;
        QTest::keyClick(single, Qt::Key_Return);
    });
    answer.start();
    Click(w.btnCal[2]);
    Click(w.btnCal[2]);
    EXPECT_EQ(previewed, 1);
    EXPECT_FALSE(session.doubleClickFlag);
    EXPECT_FALSE(w.timerMouse->isActive());
    // The first click of the pair selected the cell and the second did not undo it, so the border
    // stays red. The four click sounds are the two single clicks above and the two of the pair; a
    // drop of a box on itself makes no drop sound.
    EXPECT_EQ(w.btnCal[2]->BorderColour(), QColor(255, 0, 0));
    EXPECT_EQ(Heard("click"), 4);
    EXPECT_EQ(Heard("drop"), 0);
}

TEST_F(EditorTest, ADoubleClickInTheCalendarViewOpensTheCalendarAtTheCellsMonth) {
    // An entry gives the year, the month, the thumbnail, the photo and the photo's number. The
    // number counts from 1 and the lists from 0, so photo 2 is index 1 in both.
    session.calendar = {
        {1998, 3, session.installation.ThumbFiles[1], session.installation.PhotoFiles[1], 2}};
    EditorWindow& w = Window();
    QTest::mouseClick(w.btnCalMode[0], Qt::LeftButton);
    // The calendar view starts at the month of the test's clock, December 1997, so cell 3 is three
    // months later.
    ASSERT_EQ(w.fldCal[3]->Caption(), "Mar 1998");
    std::optional<core::MonthYear> shown;
    // Queued before the clicks, it runs once the calendar's modal loop starts. If some other
    // window is active, shown stays empty and the comparison below fails.
    QTimer::singleShot(0, [&] {
        auto* calendar = qobject_cast<saver::CalendarWindow*>(QApplication::activeModalWidget());
        if (!calendar) return;
        shown = calendar->Shown();
        calendar->Finish();
    });
    Click(w.btnCal[3]);
    Click(w.btnCal[3]);
    // MonthYear takes the month first, unlike the calendar entries, which start with the year.
    EXPECT_EQ(shown, (core::MonthYear{3, 1998}));
    // The cell is not left selected here, while the preview in the saver view leaves its cell red.
    EXPECT_EQ(w.btnCal[3]->BorderColour(), QColor(0, 0, 0));
    EXPECT_FALSE(w.btnItemRem->isEnabled());
}

TEST_F(EditorTest, EmptyCellsNeitherClickNorDrop) {
    SaverOf(2);
    EditorWindow& w = Window();
    Click(w.btnCal[6]);
    EXPECT_FALSE(session.doubleClickFlag);
    // Blue marks a cell without a photo; a filled cell has a black border, or a red one while it
    // is selected.
    EXPECT_EQ(w.btnCal[6]->BorderColour(), QColor(0, 0, 255));
    Drop(w.btnCal[6], w.btnCal[0]);
    EXPECT_EQ(session.saver.size(), 2u);
    EXPECT_EQ(w.btnCal[0]->Tag(), "1");
    EXPECT_TRUE(heard.empty());
}

TEST_F(EditorTest, AStripPhotoDroppedOnACellSoundsAndFillsIt) {
    SaverOf(3);
    EditorWindow& w = Window();
    w.spinCal->setValue(4); // the strip shows photos 4..9
    Drop(w.btnMList[2], w.btnCal[7]);
    EXPECT_EQ(Heard("drop"), 1);
    EXPECT_EQ(w.mciDrop.Position(), 0); // rewound for the next drop
    ASSERT_EQ(session.saver.size(), 4u);
    // With the strip starting at 4, image 2 shows photo 4 + 2 = 6. It was dropped on cell 7, but
    // the arrangement has no gaps: after three photos the new one becomes the fourth, so it
    // appears in cell 3.
    EXPECT_EQ(session.saver[3].photoNumber, 6);
    EXPECT_EQ(w.btnCal[3]->Tag(), "6");
    EXPECT_EQ(Shown(w.btnCal[3]), ThumbColour(6).rgb());
    EXPECT_TRUE(w.btnSaveCal->isEnabled());
    EXPECT_TRUE(w.btnClearCal->isEnabled());

    // Drops on a strip image from anywhere else do nothing.
    Drop(w.btnCal[0], w.btnMList[1]);
    Drop(w.btnMList[0], w.btnMList[1]);
    EXPECT_EQ(session.saver.size(), 4u);
    EXPECT_EQ(Heard("drop"), 1);
    EXPECT_FALSE(session.doubleClickFlag);
}

TEST_F(EditorTest, AFirstClickDoesNotOutliveItsWindow) {
    SaverOf(2);
    Click(Window().btnCal[0]);
    EXPECT_TRUE(session.doubleClickFlag);
    // The flag lives in the session and outlasts the window, so closing the window has to clear
    // it. Left set, it would make the first click in the next window count as the second of a
    // pair, and the cell would be previewed and not selected.
    delete window;
    window = nullptr;
    EXPECT_FALSE(session.doubleClickFlag);
    EditorWindow& w = Window();
    Click(w.btnCal[0]);
    EXPECT_EQ(w.btnCal[0]->BorderColour(), QColor(255, 0, 0));
}

TEST_F(EditorTest, TheModeCommandsSwitchViews) {
    session.calendar = {
        {1998, 1, session.installation.ThumbFiles[4], session.installation.PhotoFiles[4], 5}};
    EditorWindow& w = Window();
    QTest::mouseClick(w.btnCalMode[1], Qt::LeftButton);
    // The saver view is already showing, so its command changes nothing and makes no sound.
    EXPECT_EQ(Heard("click"), 0);
    QTest::mouseClick(w.btnCalMode[0], Qt::LeftButton);
    EXPECT_EQ(Heard("click"), 1);
    EXPECT_TRUE(w.btnCalMode[0]->PressedLook());
    EXPECT_FALSE(w.btnCalMode[1]->PressedLook());
    EXPECT_EQ(w.fldCal[0]->Caption(), "Dec 1997");
    EXPECT_EQ(w.fldCal[11]->Caption(), "Nov 1998");
    // Cell 0 is December 1997, so the January 1998 entry falls in cell 1.
    EXPECT_EQ(w.btnCal[1]->Tag(), "5");
    EXPECT_TRUE(w.btnSearch->isEnabled());
    EXPECT_TRUE(w.btnSaveCal->isEnabled());
}

TEST_F(EditorTest, ReturnAndEnterCloseTheEditorAndReopenTheClickSound) {
    const std::function<void(QWidget*)> ways[] = {
        [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); },
        [](QWidget* w) { QTest::keyClick(w, Qt::Key_Enter); },
        [](QWidget* w) {
            QTest::mouseClick(static_cast<EditorWindow*>(w)->btnCalDone, Qt::LeftButton);
        },
        // Enter while the set list has the focus.
        [](QWidget* w) {
            QTest::keyClick(static_cast<EditorWindow*>(w)->listCalPS, Qt::Key_Return);
        },
    };
    for (const auto& way : ways) {
        // Closing the sound first makes the check after the editor meaningful: it can be open
        // again only because the editor's closing reopened it.
        cues.mciAudio.Close();
        bool answered = false;
        // OpenEditor is modal and returns when the editor closes, so the closing action is queued
        // beforehand. The flag answered shows that it really ran on the editor.
        QTimer::singleShot(0, [&] {
            auto* open = qobject_cast<EditorWindow*>(QApplication::activeModalWidget());
            if (!open) return;
            answered = true;
            way(open);
        });
        editor::OpenEditor(session);
        EXPECT_TRUE(answered);
        EXPECT_TRUE(cues.mciAudio.IsOpen());
        EXPECT_FALSE(cues.mciDrop.IsOpen());
    }
}

TEST_F(EditorTest, CancelInTheSaveQuestionWritesNothingAndOkSaves) {
    SaverOf(3);
    EditorWindow& w = Window();
    Drop(w.btnMList[0], w.btnCal[5]);
    AnswerConfirmations({Qt::Key_Escape});
    QTest::mouseClick(w.btnSaveCal, Qt::LeftButton);
    EXPECT_EQ(confirmations,
              (std::vector<std::string>{"Change the Arrangement of Photos for the Screen Saver?"}));
    // Cancel must leave the disk alone and the change still pending, hence no file, and a Save
    // button that is still enabled with its normal text colour.
    EXPECT_FALSE(QFile::exists(dir.path() + "/DATA/SAV.DAT"));
    EXPECT_TRUE(w.btnSaveCal->isEnabled());
    EXPECT_EQ(w.btnSaveCal->TextColour(), ui::kBlueText);
    EXPECT_EQ(w.ConfirmResult, 100);

    confirmations.clear();
    // The first Return agrees to the question, the second closes the notice of success.
    AnswerConfirmations({Qt::Key_Return, Qt::Key_Return});
    QTest::mouseClick(w.btnSaveCal, Qt::LeftButton);
    EXPECT_EQ(confirmations,
              (std::vector<std::string>{"Change the Arrangement of Photos for the Screen Saver?",
                                        "Rearrangement Of The Photos Was Successful."}));
    EXPECT_FALSE(w.btnSaveCal->isEnabled());
    // Reads the file back from disk, so the comparison covers what was written and not just what
    // the session holds.
    const auto read =
        core::ReadSaver(core::SaverFilePath(Install()), core::FileKind::Live, Install(),
                        core::PhotoLookup(session.installation.PhotoFiles));
    EXPECT_EQ(read, session.saver);
}

// A file that cannot be written (a folder of its name in its place) is told
// in the message window; the editor's state stays as the files are.
TEST_F(EditorTest, WritesThatFailAreToldInTheMessageWindow) {
    session.sets = {{"Summer", 1}, {"Winter", 2}};
    ASSERT_TRUE(core::WriteSetList(Install(), session.sets));
    SaverOf(3);
    EditorWindow& w = Window();
    Drop(w.btnMList[0], w.btnCal[5]);
    for (const char* file : {"CSEL.DAT", "SAV.DAT"}) {
        QFile::remove(dir.path() + "/DATA/" + file);
        // Makes a folder with the file's own name, so that opening it for writing fails. The inner
        // folder keeps it from being empty, and a folder that is not empty is not cleared away by
        // a plain remove. This comes after the set list was written and the editor opened, so only
        // the later writes meet it.
        QDir(dir.path()).mkpath(QString("DATA/%1/inside").arg(file));
    }
    // Every message window that opens is read and closed with Enter.
    std::vector<QString> told;
    QTimer messages;
    QObject::connect(&messages, &QTimer::timeout, [&] {
        auto* open = qobject_cast<dialogs::MessageWindow*>(QApplication::activeModalWidget());
        if (!open || !open->isVisible()) return;
        told.push_back(open->frameMsg->Caption());
        QTest::keyClick(open, Qt::Key_Return);
    });
    messages.start(5);

    // List items are not widgets, so the click goes to the list's viewport at the middle of the
    // second row, in the viewport's own coordinates.
    const QRect item = w.listCalPS->visualItemRect(w.listCalPS->item(1));
    QTest::mouseClick(w.listCalPS->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseClick(w.btnDelPS, Qt::LeftButton);
    EXPECT_EQ(told, (std::vector<QString>{
                        "The set could not be deleted: DATA\\CSEL.DAT cannot be written."}));
    // The write fails, so the set must remain both in the list and in the session; dropping it
    // from either would make them disagree with the file.
    EXPECT_EQ(w.listCalPS->count(), 2);
    EXPECT_EQ(session.sets, (core::SetList{{"Summer", 1}, {"Winter", 2}}));
    EXPECT_EQ(w.btnDelPS->TextColour(), ui::kBlueText);

    told.clear();
    AnswerConfirmations({Qt::Key_Return});
    QTest::mouseClick(w.btnSaveCal, Qt::LeftButton);
    // Only the question appears. The notice of success must not follow a failed write, and Save
    // stays enabled so that the user can try again.
    EXPECT_EQ(confirmations,
              (std::vector<std::string>{"Change the Arrangement of Photos for the Screen Saver?"}));
    EXPECT_EQ(told, (std::vector<QString>{
                        "The arrangement could not be saved: DATA\\SAV.DAT cannot be written."}));
    EXPECT_TRUE(w.btnSaveCal->isEnabled());
    EXPECT_EQ(session.pointer.shape, platform::PointerShape::Default);
}

TEST_F(EditorTest, SearchStartsTheViewAtTheWantedSlotOrMonth) {
    SaverOf(20);
    EditorWindow& w = Window();
    ASSERT_TRUE(w.btnSearch->isEnabled());
    std::vector<int> offered;
    // The inner lambda runs after answer has returned, inside the dialog's modal loop. It refers
    // to offered, which lives in the test body and is still there.
    const auto answer = [&] {
        QTimer::singleShot(0, [&] {
            auto* search = qobject_cast<dialogs::SearchDialog*>(QApplication::activeModalWidget());
            if (!search) return;
            // One dialog serves both views; whether its saver part is hidden tells which value it
            // is offering.
            offered.push_back(search->frameSearchSaver->isHidden() ? search->Month()
                                                                   : search->Slot());
            QTest::keyClick(search, Qt::Key_Return);
        });
    };
    answer();
    QTest::mouseClick(w.btnSearch, Qt::LeftButton);
    // The view starts at the accepted slot, so cell 0 is slot 20 and cell 11 is 20 + 11 = 31. Slot
    // 20 holds the last photo, and the cells after it are empty.
    EXPECT_EQ(w.fldCal[0]->Caption(), "20");
    EXPECT_EQ(w.fldCal[11]->Caption(), "31");
    EXPECT_EQ(w.btnCal[0]->Tag(), "20");
    EXPECT_EQ(w.btnCal[1]->Tag(), "0");

    QTest::mouseClick(w.btnCalMode[0], Qt::LeftButton);
    // A click near the lower end hits the down arrow and moves the view from December 1997 to
    // January 1998. The search then has somewhere to go back from.
    QTest::mouseClick(w.spinMonths, Qt::LeftButton, {}, QPoint(5, w.spinMonths->height() - 5));
    ASSERT_EQ(w.fldCal[0]->Caption(), "Jan 1998");
    answer();
    QTest::mouseClick(w.btnSearch, Qt::LeftButton);
    // The calendar search offers 12, the month of the test's clock, although the view was at
    // January.
    EXPECT_EQ(offered, (std::vector<int>{20, 12}));
    EXPECT_EQ(w.fldCal[0]->Caption(), "Dec 1997");
}

TEST_F(EditorTest, RemoveTakesTheSelectedPhotoOut) {
    SaverOf(5);
    EditorWindow& w = Window();
    Click(w.btnCal[2]);
    QTest::mouseClick(w.btnItemRem, Qt::LeftButton);
    EXPECT_EQ(session.saver.size(), 4u);
    // The later photos close up: 1 2 3 4 5 without the third becomes 1 2 4 5, so cell 2 shows
    // photo 4 and cell 4 is empty.
    EXPECT_EQ(w.btnCal[2]->Tag(), "4");
    EXPECT_EQ(w.btnCal[4]->Tag(), "0");
    EXPECT_FALSE(w.btnItemRem->isEnabled());
}

TEST_F(EditorTest, TheSpinButtonAndTheStripBarScroll) {
    SaverOf(20);
    EditorWindow& w = Window();
    // Three quarters of the way down lies within the lower arrow, which moves the view on by one
    // slot.
    const QPoint down(w.spinMonths->width() / 2, w.spinMonths->height() * 3 / 4);
    QTest::mousePress(w.spinMonths, Qt::LeftButton, {}, down);
    QTest::mouseRelease(w.spinMonths, Qt::LeftButton, {}, down);
    EXPECT_EQ(w.fldCal[0]->Caption(), "2");
    EXPECT_EQ(w.btnCal[0]->Tag(), "2");
    EXPECT_EQ(Heard("click"), 1);
    w.spinCal->setValue(15);
    EXPECT_EQ(w.btnMList[0]->Tag(), "15");
    EXPECT_EQ(w.btnMList[5]->Tag(), "20");
    EXPECT_EQ(Shown(w.btnMList[5]), ThumbColour(20).rgb());
}

TEST_F(EditorTest, ThumbnailsAreReadWhenTheyComeIntoView) {
    InstallPhotos(300);
    EditorWindow& w = Window();
    // The empty-cell picture and the six strip images.
    EXPECT_EQ(w.PicturesRead(), 7u);
    w.spinCal->setValue(2);
    // Moving the strip from photos 1..6 to 2..7 brings in only photo 7, one more read. Going back
    // reads nothing, since photo 1 was kept. With 300 photos installed, reading them all at the
    // start would show at once in the first count.
    EXPECT_EQ(w.PicturesRead(), 8u);
    w.spinCal->setValue(1);
    EXPECT_EQ(w.PicturesRead(), 8u);
}

TEST_F(EditorTest, SaveOpensTheSetDialogWhoseNewSetGoesOnTopOfTheList) {
    SaverOf(2);
    session.sets = {{"Summer", 1}, {"Winter", 2}};
    EditorWindow& w = Window();
    QTimer answer;
    answer.setInterval(5);
    // The save button opens the dialog modally, so this timer waits for it, types the name and
    // confirms while the click below is still being handled.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* ask = qobject_cast<editor::SetNameDialog*>(QApplication::activeModalWidget());
        if (!ask) return;
        answer.stop();
        QTest::keyClicks(ask->fldAsk, "Autumn");
        QTest::keyClick(ask, Qt::Key_Return);
    });
    answer.start();
    QTest::mouseClick(w.btnAddPS, Qt::LeftButton);
    ASSERT_EQ(w.listCalPS->count(), 3);
    EXPECT_EQ(w.listCalPS->item(0)->text(), "Autumn");
    EXPECT_EQ(w.listCalPS->item(1)->text(), "Summer");
    ASSERT_EQ(session.sets.size(), 3u);
    // The new set is first in the list but last in the session, so after a save a row number is
    // not an index into session.sets.
    EXPECT_EQ(session.sets[2].name, "Autumn");
    EXPECT_FALSE(w.btnAddPS->PressedLook());
}

TEST_F(EditorTest, TheSetListOffersDeleteAndLoadsOnADoubleClick) {
    // The set's number names its file: "Winter" has number 2, so its arrangement of the single
    // photo 9 is written under 2.
    ASSERT_TRUE(core::WriteSaver(core::SetSaverFilePath(Install(), 2), {Saved(9)}));
    session.sets = {{"Summer", 1}, {"Winter", 2}};
    EditorWindow& w = Window();
    ASSERT_EQ(w.listCalPS->count(), 2);
    const QRect item = w.listCalPS->visualItemRect(w.listCalPS->item(1));
    QTest::mouseClick(w.listCalPS->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_TRUE(w.btnDelPS->isEnabled());
    QTest::mouseDClick(w.listCalPS->viewport(), Qt::LeftButton, {}, item.center());
    ASSERT_EQ(session.saver.size(), 1u);
    EXPECT_EQ(session.saver[0].photoNumber, 9);
    EXPECT_EQ(w.btnCal[0]->Tag(), "9");

    QTest::mouseClick(w.btnDelPS, Qt::LeftButton);
    // No question is answered in this test, so Delete must act on the click itself. The selection
    // goes with the set, which disables the button again.
    EXPECT_EQ(w.listCalPS->count(), 1);
    EXPECT_EQ(w.listCalPS->item(0)->text(), "Summer");
    EXPECT_FALSE(w.btnDelPS->isEnabled());
}

TEST_F(EditorTest, MovingOverAControlShowsItsHint) {
    EditorWindow& w = Window();
    // Delete, Remove, Clear and the calendar's Save are disabled in this fresh window and must
    // show their hints all the same. Cells and strip images have two hints between them, so two of
    // each are tried.
    const std::pair<QWidget*, const char*> hints[] = {
        {w.btnAddPS, "Save Current Choices"},
        {w.btnDelPS, "Delete Selected Group From The List"},
        {w.listCalPS, "Double-Click To Load Saved Photos"},
        {w.btnCalMode[0], "Edit The Calendar Photos"},
        {w.btnCalMode[1], "Edit The Screen Saver Photos"},
        {w.btnItemRem, "Removes The Selected Photo"},
        {w.btnSearch, "Search For Any Screen Saver Photo"},
        {w.btnRandCal, "Randomizes The Photo Arrangement"},
        {w.btnClearCal, "Clears The Photo Arrangement"},
        {w.btnSaveCal, "Saves The Photo Arrangement"},
        {w.btnCalDone, "Return To Screen Saver Setup"},
        {w.btnCal[0], "Double Click To Preview"},
        {w.btnCal[7], "Drag And Drop To Rearrange Photos"},
        {w.btnMList[4], "Drag Photos To The Matrix Below"},
        {w.btnMList[1], "Double Click To Preview"},
    };
    for (const auto& [control, hint] : hints) {
        QTest::mouseMove(control, QPoint(control->width() / 2, control->height() / 2));
        EXPECT_EQ(w.statusBar->Caption(), hint) << hint;
    }
    QTest::mouseMove(w.frameCalMode, QPoint(3, 3));
    // Over the bare frame the caption becomes a single space, not an empty text.
    EXPECT_EQ(w.statusBar->Caption(), " ");
    QTest::mouseClick(w.btnCalMode[0], Qt::LeftButton);
    QTest::mouseMove(w.btnSearch, QPoint(5, 5));
    // The search hint depends on the view, so it is checked again after the switch to the
    // calendar.
    EXPECT_EQ(w.statusBar->Caption(), "Search For Any Calendar Month");
}

TEST_F(EditorTest, MovingOutsideThePanelGivesTheSetListTheFocus) {
    EditorWindow& w = Window();
    w.btnCalDone->setFocusPolicy(Qt::StrongFocus);
    w.btnCalDone->setFocus();
    const auto move = [&w](QPoint at) {
        // Sent straight to the window, because the second point lies 2 pixels beyond its right
        // edge, where an ordinary mouse move would not be delivered to it.
        QMouseEvent event(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&w, &event);
    };
    move(QPoint(100, 100));
    // The window's own focusWidget() is asked and not the application's, so the test does not
    // depend on the window being active.
    EXPECT_EQ(w.focusWidget(), w.btnCalDone);
    move(QPoint(w.width() + 2, 10));
    EXPECT_EQ(w.focusWidget(), w.listCalPS);
}

TEST_F(EditorTest, TheMagnifierIsTheStripFramesCursor) {
    EditorWindow& before = Window();
    // Qt sets this attribute when a widget is given a cursor of its own and clears it when that is
    // unset, so it tells an own cursor from one inherited from the parent.
    EXPECT_FALSE(before.picFrame[0]->testAttribute(Qt::WA_SetCursor));
    editor::BuildEditorCursor();
    // Building the cursor must reach the frames of a window that is already open. Its hot spot,
    // (12, 12), is the lens' centre that the icon's marker pixel gives.
    for (QWidget* frame : before.picFrame) {
        EXPECT_EQ(frame->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(frame->cursor().hotSpot(), QPoint(12, 12));
    }
    // Windows opened later take it too; the cells keep the arrow.
    delete window;
    EditorWindow& w = Window();
    EXPECT_EQ(w.picFrame[3]->cursor().shape(), Qt::BitmapCursor);
    EXPECT_FALSE(w.frameCal[0]->testAttribute(Qt::WA_SetCursor));
    editor::RestoreEditorCursor();
    for (QWidget* frame : w.picFrame) EXPECT_FALSE(frame->testAttribute(Qt::WA_SetCursor));
    EXPECT_FALSE(editor::EditorCursorBuilt());
}

TEST_F(EditorTest, TheCursorsPlanesComeFromTheIconsMasks) {
    const editor::GlassIcon& first = editor::Glass1();
    const editor::GlassIcon& second = editor::Glass2();
    // One marker pixel, at the lens' centre; the second icon has none.
    EXPECT_EQ(std::count(first.image.begin(), first.image.end(), core::kMarkerColour), 1);
    // The image is stored row by row, 32 pixels each, so x 12, y 12 is index 12 * 32 + 12 = 396.
    EXPECT_EQ(first.image[12 * 32 + 12], core::kMarkerColour);
    EXPECT_EQ(std::count(second.image.begin(), second.image.end(), core::kMarkerColour), 0);

    const QCursor cursor = editor::MakeMagnifierCursor(first, second);
    const QImage bitmap = cursor.bitmap().toImage(), mask = cursor.mask().toImage();
    const auto black = [](const QImage& image, int x, int y) {
        return QColor(image.pixel(x, y)) == Qt::black;
    };
    int drawn = 0, white = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const std::size_t i = std::size_t(y * 32 + x);
            // The first icon's mask serves as the cursor's AND plane and the second icon's mask as
            // its XOR plane.
            const bool andBit = first.andMask[i], xorBit = second.andMask[i];
            // AND 1, XOR 0: the screen shows; AND 0: black, or white with XOR 1.
            EXPECT_EQ(black(mask, x, y), !andBit || xorBit) << x << "," << y;
            if (!andBit) EXPECT_EQ(black(bitmap, x, y), !xorBit) << x << "," << y;
            drawn += !andBit;
            white += !andBit && xorBit;
        }
    // Guards against empty masks, for which the comparisons above could hold without any lens
    // being drawn.
    EXPECT_GT(drawn, 100);
    EXPECT_GT(white, 30);
    EXPECT_EQ(editor::IconPicture(first).pixel(12, 12), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(editor::IconPicture(first).pixel(0, 31)), 0);
}

// Where Tab goes from the window: every enabled control once, from the top
// left down, and back again with Shift+Tab; each spin button arrow is a stop.
TEST_F(EditorTest, TabGoesThroughEveryEnabledControlFromTheTopLeftDown) {
    SaverOf(13);
    EditorWindow& w = Window();
    w.activateWindow();
    // Only an active window has the keyboard focus; without this, focusWidget() could be null and
    // the keys below would have no receiver.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), &w);
    std::vector<QWidget*> expected(w.btnMList.begin(), w.btnMList.end());
    // Delete and Remove wait for a selection.
    expected.insert(expected.end(), {w.spinCal, w.btnAddPS, w.listCalPS, w.btnCalMode[0],
                                     w.btnCalMode[1], w.btnSearch, w.btnRandCal});
    expected.insert(expected.end(), w.btnCal.begin(), w.btnCal.end());
    // The spin button is listed twice because the focus stays on the same widget while Tab moves
    // from one of its arrows to the other.
    expected.insert(expected.end(),
                    {w.spinMonths, w.spinMonths, w.btnClearCal, w.btnSaveCal, w.btnCalDone});
    std::vector<QWidget*> forward, back;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(forward, expected);
    // Starts on the last control, so one step fewer leads back to the first. Reversed, the way
    // back equals the expected list without its last entry.
    for (std::size_t i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        back.push_back(QApplication::focusWidget());
    }
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, std::vector<QWidget*>(expected.begin(), expected.end() - 1));
}

// The arrow keys go from cell to cell of the two rows of six and stop at the
// edges; along the strip they stay on the images that show a photo.
TEST_F(EditorTest, TheArrowKeysGoFromCellToCell) {
    QDir(dir.path() + "/PHOTOS").removeRecursively();
    QDir(dir.path() + "/TNS").removeRecursively();
    MakeFolders({"PHOTOS", "TNS"});
    InstallPhotos(4);
    EditorWindow& w = Window();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The first four cases walk round a square, 0 to 1 to 7 to 6 and back to 0: down adds 6, up
    // takes 6 away. Where from and to are the same, the key must leave the focus where it is.
    const struct {
        ui::ImageBox* from;
        Qt::Key key;
        ui::ImageBox* to;
    } cases[] = {
        {w.btnCal[0], Qt::Key_Right, w.btnCal[1]},     {w.btnCal[1], Qt::Key_Down, w.btnCal[7]},
        {w.btnCal[7], Qt::Key_Left, w.btnCal[6]},      {w.btnCal[6], Qt::Key_Up, w.btnCal[0]},
        {w.btnCal[0], Qt::Key_Left, w.btnCal[0]},      {w.btnCal[0], Qt::Key_Up, w.btnCal[0]},
        {w.btnCal[11], Qt::Key_Right, w.btnCal[11]},   {w.btnCal[11], Qt::Key_Down, w.btnCal[11]},
        {w.btnMList[0], Qt::Key_Right, w.btnMList[1]}, {w.btnMList[1], Qt::Key_Down, w.btnMList[1]},
        {w.btnMList[3], Qt::Key_Right, w.btnMList[3]}, // images 4 and 5 show no photo
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Each case sets its own starting point, so a wrong move in one does not upset the next.
        cases[i].from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(cases[i].from, cases[i].key);
        EXPECT_EQ(QApplication::focusWidget(), cases[i].to) << "case " << i;
    }
}

// Space on a strip photo picks it up (a red frame shows it) and Space on a
// cell drops it there: the same arrangement, drop sound and states as the
// drag of that photo onto that cell.
TEST_F(EditorTest, SpaceCarriesAStripPhotoToACellAsTheDragDoes) {
    struct Outcome {
        std::vector<int> saver;
        int drops;
        QString tag;
        bool save;
    };
    // Plays the same move once by mouse and once by keys, each time with the three photos
    // restored, the recorded sounds cleared and a fresh window. The outcome is copied out before
    // the window is deleted, and the pointer is reset for the next run and for TearDown.
    const auto run = [this](bool keys) {
        SaverOf(3);
        heard.clear();
        EditorWindow& w = Window();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        w.spinCal->setValue(4); // the strip shows photos 4..9
        if (keys) {
            w.btnMList[2]->setFocus(Qt::TabFocusReason);
            QTest::keyClick(w.btnMList[2], Qt::Key_Space);
            EXPECT_EQ(w.btnMList[2]->BorderColour(), QColor(255, 0, 0));
            // Picking up is silent; the one sound of the whole move comes with the drop on the
            // cell.
            EXPECT_TRUE(heard.empty());
            w.btnCal[7]->setFocus(Qt::TabFocusReason);
            QTest::keyClick(w.btnCal[7], Qt::Key_Space);
            // A strip image that is not picked up has no border colour at all, unlike a cell,
            // which goes back to black or blue.
            EXPECT_EQ(w.btnMList[2]->BorderColour(), std::nullopt);
        } else {
            Drop(w.btnMList[2], w.btnCal[7]);
        }
        Outcome outcome{{}, Heard("drop"), w.btnCal[3]->Tag(), w.btnSaveCal->isEnabled()};
        for (const core::SaverEntry& entry : session.saver)
            outcome.saver.push_back(entry.photoNumber);
        delete window;
        window = nullptr;
        return outcome;
    };
    const Outcome dragged = run(false), carried = run(true);
    // Image 2 of a strip that starts at 4 is photo 6, added after 1, 2 and 3. Checking the numbers
    // as well as the equality keeps two equally wrong runs from passing.
    EXPECT_EQ(carried.saver, (std::vector<int>{1, 2, 3, 6}));
    EXPECT_EQ(carried.saver, dragged.saver);
    EXPECT_EQ(carried.drops, 1);
    EXPECT_EQ(carried.drops, dragged.drops);
    EXPECT_EQ(carried.tag, "6");
    EXPECT_EQ(carried.tag, dragged.tag);
    EXPECT_TRUE(carried.save);
}

// What else Space does on the strip and the cells: on a cell with nothing
// picked up it clicks (the cell is selected, Remove offered), Escape and a
// scroll of the strip put a picked-up photo back, and a picked-up photo
// dropped on another strip image goes nowhere.
TEST_F(EditorTest, SpaceClicksACellAndAPickedUpPhotoCanBePutBack) {
    SaverOf(3);
    EditorWindow& w = Window();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const auto space = [](ui::ImageBox* box) {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Space);
    };
    space(w.btnCal[1]);
    EXPECT_EQ(w.btnCal[1]->BorderColour(), QColor(255, 0, 0));
    EXPECT_TRUE(w.btnItemRem->isEnabled());
    EXPECT_EQ(Heard("click"), 1);
    // Lets the click on cell 1 run out, so that no pending first click affects the presses that
    // follow.
    ASSERT_TRUE(WaitForFirstClickToEnd());

    const struct {
        const char* what;
        std::function<void()> putBack;
    } ways[] = {
        {"Escape", [&w] { QTest::keyClick(w.btnMList[0], Qt::Key_Escape); }},
        {"a scroll of the strip", [&w] { w.spinCal->setValue(2); }},
        {"a drop on another strip image", [&] { space(w.btnMList[1]); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        // The scrolling case leaves the strip at 2, so each round starts it again at photo 1, and
        // before the pick-up, since a scroll puts the photo back.
        w.spinCal->setValue(1);
        space(w.btnMList[0]);
        ASSERT_EQ(w.btnMList[0]->BorderColour(), QColor(255, 0, 0));
        way.putBack();
        EXPECT_EQ(w.btnMList[0]->BorderColour(), std::nullopt);
        // Shows that nothing is carried any more: a photo still picked up would be added here,
        // giving four entries and a drop sound.
        space(w.btnCal[6]); // an empty cell: neither a drop nor a click
        EXPECT_EQ(session.saver.size(), 3u);
        EXPECT_EQ(Heard("drop"), 0);
    }
}

// Space on the set list loads the selected set, as a double click does.
TEST_F(EditorTest, SpaceOnTheSetListLoadsTheSelectedSet) {
    ASSERT_TRUE(core::WriteSaver(core::SetSaverFilePath(Install(), 2), {Saved(9)}));
    session.sets = {{"Summer", 1}, {"Winter", 2}};
    EditorWindow& w = Window();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.listCalPS->setFocus(Qt::TabFocusReason);
    // Two presses in a list of two rows end on "Winter", whose number 2 leads to the file written
    // above with photo 9.
    QTest::keyClick(w.listCalPS, Qt::Key_Down);
    QTest::keyClick(w.listCalPS, Qt::Key_Down);
    EXPECT_TRUE(w.btnDelPS->isEnabled());
    QTest::keyClick(w.listCalPS, Qt::Key_Space);
    ASSERT_EQ(session.saver.size(), 1u);
    EXPECT_EQ(session.saver[0].photoNumber, 9);
}

} // namespace
