/*
 * Tests the dialog that names a set: OK either stores the session's calendar and saver
 * arrangements under the typed name or turns the dialog to an alert. A save shows in three places
 * that the tests compare: session.sets, the editor's list box, played by FakeSetList, and the
 * files in DATA. Many tests show the dialog directly with Dialog or Typed and follow CurrentState;
 * the one that uses AskSetName meets a modal loop and queues its answer beforehand. A name that is
 * refused or cancelled must leave all three as they were.
 */
#include "common/Layout.h"
#include "common/Modal.h"
#include "common/SessionFixture.h"
#include "dialogs/MessageWindow.h"
#include "editor/SetNameDialog.h"
#include "platform/Pointer.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using editor::SetNameDialog;
using State = SetNameDialog::State;

// The editor's set list box as the dialog leaves it.
struct FakeSetList : editor::SetListView {
    // In the order of the box, top line first.
    std::vector<std::string> names;
    // Counts the times the whole box was filled anew, which tells a replaced set from a new one
    // put in with InsertSetAtTop.
    int refills = 0;
    void InsertSetAtTop(const std::string& name) override { names.insert(names.begin(), name); }
    void ShowSets(const core::SetList& sets) override {
        ++refills;
        names.clear();
        for (const auto& set : sets) names.push_back(set.name);
    }
    int changed = 0;
    void InstallationChanged() override { ++changed; }
};

// An installation with a click sound, one calendar entry and one saver entry.
class AskSetTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        WriteSound("Click.wav");
        const std::string install = Install();
        // The two kinds of entry hold their paths in opposite order: thumbnail then photo here,
        // photo then thumbnail in the saver entry below.
        session.calendar = {{1997, 12, install + "TNS\\t1.bmp", install + "PHOTOS\\p1.bmp", 1}};
        session.saver = {{install + "PHOTOS\\p2.bmp", install + "TNS\\t2.bmp", 2}};
        cues.OpenClickSound(install);
    }

    // A file that cannot be opened reads as "(missing)", so it is not mistaken for an empty one.
    QByteArray File(const QString& name) const {
        QFile file(dir.path() + "/DATA/" + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    bool Exists(const QString& name) const { return QFile::exists(dir.path() + "/DATA/" + name); }
    // Replaces the session's sets but appends to the box's names. Tests that call this in a loop
    // therefore check session.sets and not list.names.
    void SetListOf(const core::SetList& sets) {
        session.sets = sets;
        for (const auto& set : sets) list.names.push_back(set.name);
    }

    // The dialog shown outside a modal loop, in the name entry.
    SetNameDialog& Dialog() {
        // Destroys the dialog of an earlier call, so references to it end here.
        window = std::make_unique<SetNameDialog>(session, list);
        window->show();
        return *window;
    }
    SetNameDialog& Typed(const QString& name) {
        SetNameDialog& w = Dialog();
        // The keys go straight to the text box, whichever widget has the focus.
        QTest::keyClicks(w.fldAsk, name);
        return w;
    }
    static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // Enter where the keyboard is: the text box in the name entry, else the dialog.
    static void Enter(SetNameDialog& w) {
        // The state decides the target, so the same call presses OK in the name entry and the
        // alert's own button in an alert.
        QWidget* focus = w.CurrentState() == State::NameEntry ? static_cast<QWidget*>(w.fldAsk)
                                                              : static_cast<QWidget*>(&w);
        QTest::keyClick(focus, Qt::Key_Return);
    }

    FakeSetList list;
    std::unique_ptr<SetNameDialog> window;
};

TEST_F(AskSetTest, Layout) {
    SetNameDialog& w = Dialog();
    // In pixels 224 x 100, as 3360 / 15 = 224 and 1500 / 15 = 100; both frames are one pixel
    // larger each way.
    EXPECT_EQ(w.size(), ui::PixelSize({3360, 1500}));
    QWidget* const ask = w.frameAsk;
    QWidget* const alert = w.frameAlert;
    // The frames share one spot, as do the two alert OK buttons, so which of them shows depends on
    // visibility and not on place.
    const TwipsPlace places[] = {
        {w.frameAsk, &w, {0, 0, 3375, 1515}},
        {w.askLabel, ask, {120, 180, 3135, 315}},
        {w.fldAsk, ask, {120, 540, 3135, 360}},
        {w.btnCancel, ask, {1560, 1020, 795, 375}},
        {w.btnOK, ask, {2460, 1020, 735, 375}},
        {w.frameAlert, &w, {0, 0, 3375, 1515}},
        {w.fldAlert, alert, {180, 180, 3015, 615}},
        {w.btnAlertOK, alert, {2700, 960, 420, 330}},
        {w.btnPresetMaxOK, alert, {2700, 960, 420, 345}},
        {w.btnRep, alert, {2220, 960, 900, 345}},
        {w.btnRepCancel, alert, {210, 960, 780, 345}},
    };
    ExpectPlaces(places);
    EXPECT_EQ(w.askLabel->Text(), "Name the New Set");
    EXPECT_EQ(w.askLabel->font().pointSizeF(), 12);
    EXPECT_EQ(w.fldAsk->font().pointSizeF(), 9.75);
    EXPECT_EQ(w.fldAsk->palette().color(QPalette::Base), QColor(192, 192, 255));
    EXPECT_EQ(w.fldAsk->palette().color(QPalette::Text), ui::kBlueText);
    // As drawn: a thin black border to the box's corners round the entry face
    // (no rounded frame of the desktop style), the typed text in blue.
    QTest::keyClicks(w.fldAsk, "MMMM");
    // Draws the box into an image with the typed letters in it, so that the pixels can be checked
    // and not only the palette.
    const QImage box = w.fldAsk->grab().toImage();
    const int right = box.width() - 1, bottom = box.height() - 1;
    // A rounded frame would leave some other colour in the corners. The fifth point is the middle
    // of the top edge.
    for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom),
                                QPoint(right, bottom), QPoint(right / 2, 0)})
        EXPECT_EQ(box.pixelColor(corner).name(), "#000000") << corner.x() << "," << corner.y();
    // Four pixels in from the right edge, clear of both the border and the four letters, so the
    // plain entry face shows.
    EXPECT_EQ(box.pixelColor(right - 4, bottom / 2).name(), QColor(192, 192, 255).name());
    bool blueText = false;
    // Looks along the middle row of the left half, where the upright strokes of the letters cross
    // it, and stops at the first pixel of exactly the text colour.
    for (int x = 0; x < box.width() / 2 && !blueText; ++x)
        blueText = box.pixelColor(x, bottom / 2) == ui::kBlueText;
    EXPECT_TRUE(blueText);
    w.fldAsk->clear();
    EXPECT_EQ(w.btnAlertOK->font().family(), "Times New Roman");
    EXPECT_EQ(w.btnRep->font().family(), "Arial");
    EXPECT_EQ(w.btnRep->Caption(), "Replace");
    EXPECT_EQ(w.btnOK->TextColour(), ui::kBlueText);
    EXPECT_EQ(w.CurrentState(), State::NameEntry);
    EXPECT_TRUE(w.fldAsk->text().isEmpty());
    EXPECT_TRUE(w.frameAsk->isVisible());
    EXPECT_FALSE(w.frameAlert->isVisible());
    EXPECT_EQ(w.focusWidget(), w.fldAsk);
}

TEST_F(AskSetTest, TheFirstSetIsStoredListedAndPutAtTheTopOfTheEditorsList) {
    SetListOf({});
    // This name is in the box only, so that the new one can be seen to go above it.
    list.names = {"older"};
    // The blanks around the name are trimmed, which leaves 9 characters.
    SetNameDialog& w = Typed("  Summer 97 ");
    EXPECT_EQ(HeardDuring([&] { Click(w.btnOK); }), 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(session.sets, (core::SetList{{"Summer 97", 1}}));
    EXPECT_EQ(list.names, (std::vector<std::string>{"Summer 97", "older"}));
    // After a first word of 2 come the number of sets, 1, the name's length, 9, the name itself
    // and the set's number, 1. Each number takes two bytes, low byte first: 6 + 9 + 2 = 17. The
    // length is passed because the text holds zero bytes.
    EXPECT_EQ(File("CSEL.DAT"), QByteArray("\x02\x00\x01\x00\x09\x00Summer 97\x01\x00", 17));
    // The set's number, 1, is part of its file names. PSC1.DAT is a copy of the live calendar
    // file, PSS1.DAT of the live saver file.
    EXPECT_EQ(File("PSC1.DAT"), File("CAL.DAT"));
    EXPECT_EQ(File("PSS1.DAT"), File("SAV.DAT"));
    EXPECT_GT(File("CAL.DAT").size(), 4); // one record
}

TEST_F(AskSetTest, OkInTheNameEntry) {
    // For each text: the state after OK, whether the dialog is still open, the alert's words and
    // what the text box then holds. Length is measured after trimming, so 2 + 14 + 2 typed
    // characters count as 14, one over the limit. A blank name changes nothing and brings no
    // alert.
    const struct {
        const char* what;
        QString typed;
        State state;
        bool open;
        QString alert;
        QString textAfter;
    } kCases[] = {
        {"14 characters", "abcdefghijklmn", State::LengthAlert, true, "Maximum 13 Characters.",
         " "},
        {"14 with blanks around is 14", "  abcdefghijklmn  ", State::LengthAlert, true,
         "Maximum 13 Characters.", " "},
        {"blanks only", "    ", State::NameEntry, true, "", "    "},
        {"nothing", "", State::NameEntry, true, "", ""},
        {"differs only in case", "sUMMER", State::ReplaceAlert, true,
         "There is Already A Group With That Name.", "sUMMER"},
        {"13 characters (last: it writes the files)", "abcdefghijklm", State::NameEntry, false, "",
         "abcdefghijklm"},
    };
    for (const auto& c : kCases) {
        SetListOf({{"Winter", 1}, {"Summer", 2}});
        SetNameDialog& w = Typed(c.typed);
        const int clicks = HeardDuring([&] { Click(w.btnOK); });
        // OK sounds whatever comes of it, even for a blank name.
        EXPECT_EQ(clicks, 1) << c.what;
        EXPECT_EQ(w.CurrentState(), c.state) << c.what;
        EXPECT_EQ(w.isVisible(), c.open) << c.what;
        EXPECT_EQ(w.fldAsk->text(), c.textAfter) << c.what;
        // The checks below are for alerts. This also skips the last case, which has saved a third
        // set and written CSEL.DAT; run earlier, it would break the missing-file check of the
        // cases after it.
        if (c.state == State::NameEntry) continue;
        EXPECT_TRUE(w.frameAlert->isVisible()) << c.what;
        EXPECT_EQ(w.fldAlert->text(), c.alert) << c.what;
        const bool replace = c.state == State::ReplaceAlert;
        EXPECT_EQ(w.btnAlertOK->isVisible(), !replace) << c.what;
        EXPECT_EQ(w.btnRep->isVisible(), replace) << c.what;
        EXPECT_EQ(w.btnRepCancel->isVisible(), replace) << c.what;
        EXPECT_FALSE(w.btnPresetMaxOK->isVisible()) << c.what;
        EXPECT_EQ(session.sets.size(), 2u) << c.what;
        EXPECT_FALSE(Exists("CSEL.DAT")) << c.what;
    }
    // Numbers 1 and 2 are taken, so the new set gets 3.
    EXPECT_EQ(session.sets.back(), (core::PhotoSet{"abcdefghijklm", 3}));
}

TEST_F(AskSetTest, TheLengthAlertsOkGoesBackSilently) {
    // 15 characters, two over the limit.
    SetNameDialog& w = Typed("a name too long");
    Click(w.btnOK);
    ASSERT_EQ(w.CurrentState(), State::LengthAlert);
    // Silent, unlike the OK of the name entry.
    EXPECT_EQ(HeardDuring([&] { Click(w.btnAlertOK); }), 0);
    EXPECT_EQ(w.CurrentState(), State::NameEntry);
    EXPECT_FALSE(w.frameAlert->isVisible());
    EXPECT_TRUE(w.frameAsk->isVisible());
    EXPECT_EQ(w.fldAsk->text(), " ");
    // The single space stays in front of what is typed next; it is trimmed.
    QTest::keyClicks(w.fldAsk, "short");
    Click(w.btnOK);
    EXPECT_EQ(session.sets, (core::SetList{{"short", 1}}));
}

TEST_F(AskSetTest, ReplaceStoresTheArrangementsOverTheSetWithTheNameAsTyped) {
    // The set to replace stands between two others, to show that its place and its number 2 stay
    // while its name takes the new spelling.
    SetListOf({{"a", 1}, {"Summer", 2}, {"c", 3}});
    // Opening for writing creates the file empty, and the temporary closes it at once. Had the
    // replacement written to it, it would no longer be empty at the end.
    QFile(dir.path() + "/DATA/PSC3.DAT").open(QIODevice::WriteOnly);
    SetNameDialog& w = Typed("SUMMER");
    Click(w.btnOK);
    ASSERT_EQ(w.CurrentState(), State::ReplaceAlert);
    EXPECT_EQ(HeardDuring([&] { Click(w.btnRep); }), 0);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(session.sets, (core::SetList{{"a", 1}, {"SUMMER", 2}, {"c", 3}}));
    EXPECT_EQ(list.names, (std::vector<std::string>{"a", "SUMMER", "c"}));
    // One refill and no insertion: the name changes on its own line and does not move to the top.
    EXPECT_EQ(list.refills, 1);
    // After two words of 2 and 3, each set takes 2 bytes of length, its name and 2 bytes of
    // number: 4 + 5 + 10 + 5 = 24. The literal is split before "a" and "c" because both are
    // hexadecimal digits and would otherwise join the escape before them.
    EXPECT_EQ(File("CSEL.DAT"), QByteArray::fromStdString(std::string("\x02\x00\x03\x00"
                                                                      "\x01\x00"
                                                                      "a\x01\x00"
                                                                      "\x06\x00SUMMER\x02\x00"
                                                                      "\x01\x00"
                                                                      "c\x03\x00",
                                                                      24)));
    EXPECT_EQ(File("PSC2.DAT"), File("CAL.DAT"));
    EXPECT_EQ(File("PSS2.DAT"), File("SAV.DAT"));
    EXPECT_EQ(File("PSC3.DAT"), QByteArray()); // another set's file is left alone
}

TEST_F(AskSetTest, TheReplaceAlertsCancelKeepsTheTypedName) {
    SetListOf({{"Summer", 1}});
    SetNameDialog& w = Typed("summer");
    Click(w.btnOK);
    ASSERT_EQ(w.CurrentState(), State::ReplaceAlert);
    EXPECT_EQ(HeardDuring([&] { Click(w.btnRepCancel); }), 0);
    EXPECT_EQ(w.CurrentState(), State::NameEntry);
    EXPECT_TRUE(w.isVisible());
    // The typed name is kept here, whereas the length alert leaves a single space.
    EXPECT_EQ(w.fldAsk->text(), "summer");
    EXPECT_FALSE(w.btnRep->isVisible());
    EXPECT_FALSE(w.btnRepCancel->isVisible());
    // The alert frame is hidden by now, so isVisible would be false in any case. isVisibleTo asks
    // whether the button would show along with its frame, which means the buttons are back to the
    // plain alert's.
    EXPECT_TRUE(w.btnAlertOK->isVisibleTo(w.frameAlert));
    EXPECT_EQ(session.sets, (core::SetList{{"Summer", 1}}));
    EXPECT_FALSE(Exists("CSEL.DAT"));
    EXPECT_FALSE(Exists("PSC1.DAT"));
}

// Keys pressed while an alert shows do not reach the name behind it.
TEST_F(AskSetTest, TypingDuringTheReplaceAlertLeavesTheNameAlone) {
    SetListOf({{"Summer", 1}});
    SetNameDialog& w = Typed("summer");
    Click(w.btnOK);
    // Goes where real keys would: to the widget with the focus, or to the dialog if none has it.
    QTest::keyClicks(w.focusWidget() ? w.focusWidget() : &w, "xyz");
    Click(w.btnRep);
    // Replace stores "summer" and not "summerxyz".
    EXPECT_EQ(session.sets, (core::SetList{{"summer", 1}}));
}

TEST_F(AskSetTest, CancelInTheNameEntryClicksAndSavesNothing) {
    SetNameDialog& w = Typed("Summer");
    // Cancel sounds once, as OK does.
    EXPECT_EQ(HeardDuring([&] { Click(w.btnCancel); }), 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(session.sets.empty());
    EXPECT_TRUE(list.names.empty());
    EXPECT_FALSE(Exists("CSEL.DAT"));
    EXPECT_FALSE(Exists("CAL.DAT"));
}

// Uses the numbers 1 to 500, with names s1 to s500, so "new" matches none of them and cannot lead
// to the replace alert.
core::SetList FiveHundredSets() {
    core::SetList sets;
    for (int i = 1; i <= 500; ++i) sets.push_back({"s" + std::to_string(i), std::int16_t(i)});
    return sets;
}

TEST_F(AskSetTest, WithFiveHundredSetsOnlyTheLimitAlertOpensAndItsOkSavesNothing) {
    SetListOf(FiveHundredSets());
    // Starts at a count that HeardDuring would not give, so the 0 expected below must have come
    // from the lambda.
    int clicks = -1;
    bool checked = false;
    // Queued before AskSetName, which does not return until the dialog is closed.
    AnswerModal<SetNameDialog>("the naming dialog", IfLeftOpen::Close, [&](SetNameDialog& w) {
        checked = true;
        EXPECT_EQ(w.CurrentState(), State::LimitAlert);
        EXPECT_EQ(w.fldAlert->text(), "Maximum 500 Items");
        EXPECT_TRUE(w.btnPresetMaxOK->isVisible());
        EXPECT_FALSE(w.btnAlertOK->isVisible());
        EXPECT_FALSE(w.btnRep->isVisible());
        EXPECT_FALSE(w.fldAsk->isVisible());
        EXPECT_EQ(w.pos(), ui::PixelPoint(session.positions[int(core::WindowId::SetNameDialog)]));
        clicks = HeardDuring([&] { Click(w.btnPresetMaxOK); });
    });
    editor::AskSetName(session, list);
    EXPECT_TRUE(checked);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(session.sets.size(), 500u);
    EXPECT_FALSE(Exists("CSEL.DAT"));
    EXPECT_FALSE(Exists("CAL.DAT"));
}

// A new name typed while 500 sets exist (the editor refuses that before the
// dialog opens) gets the limit alert too, and nothing is saved.
TEST_F(AskSetTest, ANewNameWithAFullListGivesTheLimitAlert) {
    SetListOf(FiveHundredSets());
    SetNameDialog& w = Typed("new");
    Click(w.btnOK);
    EXPECT_EQ(w.CurrentState(), State::LimitAlert);
    // This OK closes the dialog, while that of the length alert goes back to the name entry.
    Click(w.btnPresetMaxOK);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(session.sets.size(), 500u);
    EXPECT_FALSE(Exists("CSEL.DAT"));
}

TEST_F(AskSetTest, EnterInEachState) {
    // Each case names the state in which the Enter under test is pressed, then what should follow.
    // With Replace the number of sets stays at 1, because the old entry is taken over.
    const struct {
        const char* what;
        QString typed;
        core::SetList sets;
        State before;
        State after;
        bool open;
        std::size_t setsAfter;
    } kCases[] = {
        {"name entry: OK", "Autumn", {{"Summer", 1}}, State::NameEntry, State::NameEntry, false, 2},
        {"length alert: its OK",
         "abcdefghijklmnop",
         {},
         State::LengthAlert,
         State::NameEntry,
         true,
         0},
        {"replace alert: Replace",
         "SUMMER",
         {{"Summer", 1}},
         State::ReplaceAlert,
         State::NameEntry,
         false,
         1},
        {"limit alert: its OK", "new", FiveHundredSets(), State::LimitAlert, State::LimitAlert,
         false, 500},
    };
    for (const auto& c : kCases) {
        SetListOf(c.sets);
        SetNameDialog& w = Typed(c.typed);
        // In the name entry Enter means OK, so a first one brings up the alert and the one below
        // answers it.
        if (c.before != State::NameEntry) Enter(w);
        ASSERT_EQ(w.CurrentState(), c.before) << c.what;
        Enter(w);
        EXPECT_EQ(w.isVisible(), c.open) << c.what;
        // The state is compared only while the dialog is open, so after counts only for the length
        // alert.
        if (c.open) EXPECT_EQ(w.CurrentState(), c.after) << c.what;
        EXPECT_EQ(session.sets.size(), c.setsAfter) << c.what;
    }
}

TEST_F(AskSetTest, EscapeDoesNothing) {
    SetNameDialog& w = Typed("Summer");
    // Tried on the text box and on the window itself, since either may be the one that gets the
    // key.
    QTest::keyClick(w.fldAsk, Qt::Key_Escape);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.CurrentState(), State::NameEntry);
}

// A set list that cannot be written: the dialog closes, and neither the list
// in memory nor the editor's list names the set.
TEST_F(AskSetTest, AFailedWriteListsNothingAndSaysSo) {
    // A folder of that name, with another folder inside, stands where the file should go. It can
    // neither be opened for writing nor be replaced by a file.
    QDir(dir.path()).mkpath("DATA/CSEL.DAT/blocked");
    SetListOf({{"a", 1}});
    SetNameDialog& w = Typed("b");
    QString told;
    // Queued before the click, because the message window opens inside it and holds it up until
    // answered.
    AnswerModal<dialogs::MessageWindow>("the message window", IfLeftOpen::FailAndClose,
                                        [&](dialogs::MessageWindow& m) {
                                            // Copied out while the message window is still there.
                                            told = m.frameMsg->Caption();
                                            QTest::keyClick(&m, Qt::Key_Return);
                                        });
    Click(w.btnOK);
    EXPECT_EQ(told, "The set could not be saved: DATA\\CSEL.DAT cannot be written.");
    EXPECT_FALSE(w.isVisible());
    // The new set is in neither list: both still hold just "a".
    EXPECT_EQ(session.sets, (core::SetList{{"a", 1}}));
    EXPECT_EQ(list.names, (std::vector<std::string>{"a"}));
}

// Windows-1252 would hold such names only as '?': 日本語 would be stored as
// "???", and 한국어 then taken for it. They are refused before anything is
// written, and the name stays to be mended.
TEST_F(AskSetTest, ANameTheListCannotStoreIsRefusedWithAnAlert) {
    SetListOf({{"???", 1}});
    // The first two names have three characters each, none of them in the code page. In the third
    // only the sun sign is outside it, and that one character is enough for a refusal.
    for (const QString& name :
         {QString::fromUtf8("日本語"), QString::fromUtf8("한국어"), QString::fromUtf8("Été ☀")}) {
        SCOPED_TRACE(name.toStdString());
        SetNameDialog& w = Dialog();
        w.fldAsk->setText(name); // QTest types ASCII only
        const int clicks = HeardDuring([&] { Enter(w); });
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(w.CurrentState(), State::CharacterAlert);
        EXPECT_TRUE(w.frameAlert->isVisible());
        EXPECT_EQ(w.fldAlert->text(), "Only Western Latin Letters Allowed.");
        // This alert uses the same OK button as the length alert.
        EXPECT_TRUE(w.btnAlertOK->isVisible());
        EXPECT_FALSE(w.btnRep->isVisible());
        EXPECT_FALSE(Exists("CSEL.DAT"));
        EXPECT_FALSE(Exists("CAL.DAT"));
        // Number 1 is taken, so a saved set would have been number 2 and made this file.
        EXPECT_FALSE(Exists("PSC2.DAT"));
        // The alert is showing now, so this Enter goes to the dialog and presses the alert's OK.
        Enter(w);
        EXPECT_EQ(w.CurrentState(), State::NameEntry);
        // Unlike after the length alert, the whole name is still there.
        EXPECT_EQ(w.fldAsk->text(), name);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(session.sets, (core::SetList{{"???", 1}}));
    }
}

} // namespace
