/*
 * Drives a real SetupPanel with simulated mouse and key events, then compares its widgets,
 * session.settings, the settings file, the sounds heard and the recorded program ends. A test puts
 * its values into session.settings first, because Open() builds a new panel and fills it from
 * them. Clicks then change session.settings in place, and the file is written when OK or Enter
 * runs. Table-driven tests call Open() once or more per row, which destroys the previous panel, so
 * a SetupPanel& from an earlier call must not be used afterwards. Handlers for modal windows have
 * to be registered before the click that opens the window, since that click returns after the
 * window has closed.
 */
#include "SetupFixture.h"
#include "common/Layout.h"
#include "core/Settings.h"
#include "dialogs/MessageWindow.h"
#include "setup/InfoWindow.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QKeyEvent>

namespace {

using setup::SetupPanel;
using setuptest::Click;
using setuptest::SetupTest;

// The states the mode rules set, one letter per control, in this order:
// F spinFloat (its labels blue), V btnVTrans, P spinPhoto (its labels blue),
// A btnAccel, T BGAnimate(0), S BGAnimate(1), C btnChooseTile, U btnAudio.
// A letter means enabled, '.' disabled; 'x' marks a label whose colour
// disagrees with its spinner.
std::string Enabled(const SetupPanel& p) {
    // The two predicates are not opposites: a label in some third colour satisfies neither, and so
    // shows up as 'x' whether its spinner is enabled or not.
    const auto blue = [](const ui::TextLabel* l) { return l->TextColour() == ui::kBlueText; };
    const auto grey = [](const ui::TextLabel* l) { return l->TextColour() == ui::kGreyText; };
    const auto spinner = [&](const ui::SpinButton* s, const ui::TextLabel* a,
                             const ui::TextLabel* b, char letter) {
        // Both labels must agree with the spinner. Since the expected strings contain no 'x',
        // comparing one of them also checks the four label colours.
        if (s->isEnabled()) return blue(a) && blue(b) ? letter : 'x';
        return grey(a) && grey(b) ? '.' : 'x';
    };
    const auto on = [](const QWidget* w, char letter) { return w->isEnabled() ? letter : '.'; };
    // The braces build the string from eight characters, so a position always means the same
    // control. "FVPATS.U" reads as everything enabled except Choose Tile, and "....T.C." as just
    // the first background option and Choose Tile.
    return {spinner(p.spinFloat, p.fldFloatTitle, p.fldFloatLabel, 'F'),
            on(p.btnVTrans, 'V'),
            spinner(p.spinPhoto, p.fldPhotoValue, p.fldPhotoTime, 'P'),
            on(p.btnAccel, 'A'),
            on(p.BGAnimate[0], 'T'),
            on(p.BGAnimate[1], 'S'),
            on(p.btnChooseTile, 'C'),
            on(p.btnAudio, 'U')};
}

// The selected option of a group, -1 for none; 9 when more than one is.
template <std::size_t N> int Selected(const std::array<ui::CheckOption*, N>& group) {
    // The first selected option stores its index and a second one turns the result into 9. A third
    // leaves it at 9, because selected is no longer -1. The groups have two and four options, so 9
    // cannot be mistaken for an index.
    int selected = -1;
    for (int i = 0; i < int(N); ++i)
        if (group[std::size_t(i)]->Value()) selected = selected == -1 ? i : 9;
    return selected;
}

// The settings that decide which controls are enabled, in the order the tables write them:
// {core::Centered, 1, 1, 4} is centred photos, starfield, backgrounds on, tile 4.
struct Start {
    std::int16_t mode, kind, backgroundsOn, tile;
};

// Sets four fields and leaves the others as the fixture or an earlier row left them. Call it
// before Open(), which is where the panel reads the settings.
void Use(core::SaverSettings& s, const Start& start) {
    s.DisplayMode = start.mode;
    s.BackgroundKind = start.kind;
    s.BackgroundsOn = start.backgroundsOn;
    s.TileNumber = start.tile;
}

// Checks the layout that the other tests take for granted, such as which frame holds a control.
// Positions are in twips relative to the parent named in the row, not to the window.
TEST_F(SetupTest, TheWindowAndItsControlsHaveTheirDesignedPlaces) {
    SetupPanel& p = Open();
    EXPECT_EQ(p.windowTitle(), "Tessera Screen Saver 1.6");
    EXPECT_EQ(p.size(), QSize(396, 279));
    EXPECT_TRUE(p.windowIcon().availableSizes().contains(QSize(32, 32)));
    // The index into btnAnimate is the display mode, not the place on the screen. From top to
    // bottom the options are 1, 0, 3, 2, with tops at 60, 420, 780 and 1140.
    const TwipsPlace places[] = {
        {p.frameModes, &p, {60, 540, 2535, 1515}},
        {p.btnAnimate[1], p.frameModes, {120, 60, 2115, 345}},
        {p.btnAnimate[0], p.frameModes, {120, 420, 2295, 315}},
        {p.btnAnimate[3], p.frameModes, {120, 780, 2355, 315}},
        {p.btnAnimate[2], p.frameModes, {120, 1140, 2295, 315}},
        {p.frameIndicators, &p, {2640, 540, 3255, 1515}},
        {p.spinFloat, p.frameIndicators, {60, 60, 495, 435}},
        {p.fldFloatTitle, p.frameIndicators, {600, 60, 1035, 435}},
        {p.fldFloatLabel, p.frameIndicators, {1680, 60, 1515, 435}},
        {p.fldPhoto, p.frameIndicators, {60, 540, 3135, 435}},
        {p.spinPhoto, p.frameIndicators, {60, 1020, 495, 435}},
        {p.fldPhotoValue, p.frameIndicators, {600, 1020, 555, 435}},
        {p.fldPhotoTime, p.frameIndicators, {1200, 1020, 1995, 435}},
        {p.frameChecks, &p, {60, 2100, 2595, 1035}},
        {p.btnVTrans, p.frameChecks, {60, 60, 2235, 315}},
        {p.btnAudio, p.frameChecks, {60, 360, 2475, 315}},
        {p.btnAccel, p.frameChecks, {60, 660, 2415, 315}},
        {p.frameBGs, &p, {2700, 2100, 3195, 1035}},
        {p.btnUseAnimation, p.frameBGs, {120, 60, 1875, 315}},
        {p.BGAnimate[0], p.frameBGs, {360, 420, 1035, 255}},
        {p.BGAnimate[1], p.frameBGs, {360, 720, 1095, 255}},
        {p.btnChooseTile, p.frameBGs, {2040, 60, 1095, 915}},
        {p.btnInfo, &p, {60, 3180, 1815, 375}},
        {p.btnImport, &p, {1860, 3180, 975, 375}},
        {p.btnEdit, &p, {2820, 3180, 1515, 375}},
        {p.btnCancel, &p, {4320, 3180, 900, 375}},
        {p.btnOK, &p, {5220, 3180, 690, 375}},
        {p.statusBar, &p, {60, 3600, 5835, 375}},
    };
    ExpectPlaces(places);
    // The first background option is left out because its caption is not fixed: it reads "Trails"
    // or "Tiles" depending on the mode and the tile number.
    const std::pair<ui::CheckOption*, const char*> captions[] = {
        {p.btnAnimate[0], "Centered Photos"}, {p.btnAnimate[1], "Floating Photos"},
        {p.btnAnimate[2], "Calendar Viewer"}, {p.btnAnimate[3], "Thumbnail Mosaic"},
        {p.btnVTrans, "Use Transitions"},     {p.btnAudio, "Use Camera Clicks"},
        {p.btnAccel, "Photo Acceleration"},   {p.btnUseAnimation, "Backgrounds"},
        {p.BGAnimate[1], "Starfield"},
    };
    for (const auto& [control, caption] : captions) EXPECT_EQ(control->Caption(), caption);
    const std::pair<ui::LabelButton*, const char*> buttons[] = {
        {p.btnChooseTile, "Choose Tile"}, {p.btnInfo, "QVM CD-ROM"}, {p.btnImport, "Import"},
        {p.btnEdit, "Edit Photos"},       {p.btnCancel, "Cancel"},   {p.btnOK, "OK"},
    };
    for (const auto& [button, caption] : buttons) EXPECT_EQ(button->Caption(), caption);
    EXPECT_EQ(p.fldFloatLabel->Text(), "Float Speed");
    EXPECT_EQ(p.fldPhoto->Text(), "Display New Photo Every:");
    EXPECT_EQ(p.fldPhotoTime->Text(), "Seconds");
    EXPECT_EQ(p.btnAnimate[0]->font().pointSizeF(), 12);
    EXPECT_TRUE(p.btnAnimate[0]->font().bold());
    // An exact comparison works here because 9.75 has an exact binary floating-point form.
    EXPECT_EQ(p.BGAnimate[0]->font().pointSizeF(), 9.75);
    EXPECT_EQ(p.statusBar->Caption(), "");
    // The tile chooser belongs to the panel from the start but stays hidden until Choose Tile is
    // clicked.
    EXPECT_FALSE(p.frameTiles->isVisible());
    EXPECT_EQ(p.btnInfo->TextColour(), ui::kRedText);
    EXPECT_EQ(p.btnOK->TextColour(), ui::kBlueText);
}

// kindAfter is separate from start.kind because filling the panel can write the background kind
// back into the settings.
struct FillCase {
    const char* name;
    Start start;
    int mode, background;
    const char* enabled;
    const char* tilesCaption;
    std::int16_t kindAfter;
};

// Covers the state right after filling, which is not always the state that clicking the same mode
// gives; ChoosingAModeAppliesItsRules holds the other half.
TEST_F(SetupTest, FillingShowsTheSettingsUnderTheModeRules) {
    // In Floating mode Choose Tile is off in all rows. In Centered mode it is off for a starfield
    // in use, but on when backgrounds are off. Calendar and Thumbnails turn a stored starfield
    // into kind 0, even with backgrounds switched off, and keep Choose Tile on.
    const FillCase cases[] = {
        {"floating, tiles", {core::Floating, 0, 1, 4}, 1, 0, "FVPATS.U", "Trails", 0},
        {"floating, colour", {core::Floating, 0, 1, 17}, 1, 0, "FVPATS.U", "Tiles", 0},
        {"floating, starfield", {core::Floating, 1, 1, 4}, 1, 1, "FVPATS.U", "Trails", 1},
        {"floating, no backgrounds", {core::Floating, 0, 0, 4}, 1, 0, "FVPA...U", "Trails", 0},
        {"centred, tiles", {core::Centered, 0, 1, 4}, 0, 0, ".VP.TSCU", "Tiles", 0},
        {"centred, starfield", {core::Centered, 1, 1, 4}, 0, 1, ".VP.TS.U", "Tiles", 1},
        {"centred, no backgrounds", {core::Centered, 0, 0, 4}, 0, 0, ".VP...CU", "Tiles", 0},
        {"calendar, starfield", {core::Calendar, 1, 1, 4}, 2, 0, "....T.C.", "Tiles", 0},
        {"thumbnails, no backgrounds", {core::Thumbnails, 1, 0, 13}, 3, 0, "......C.", "Tiles", 0},
    };
    for (const FillCase& c : cases) {
        Use(session.settings, c.start);
        // Open() runs inside the count: selecting options and setting ticks from code must stay
        // silent, unlike a user's click on the same controls.
        const int heardFilling = HeardDuring([&] { Open(); });
        EXPECT_EQ(heardFilling, 0) << c.name;
        EXPECT_EQ(Selected(panel->btnAnimate), c.mode) << c.name;
        EXPECT_EQ(Selected(panel->BGAnimate), c.background) << c.name;
        EXPECT_EQ(Enabled(*panel), c.enabled) << c.name;
        EXPECT_EQ(panel->BGAnimate[0]->Caption(), c.tilesCaption) << c.name;
        EXPECT_EQ(panel->btnUseAnimation->Value(), c.start.backgroundsOn == 1) << c.name;
        EXPECT_EQ(session.settings.BackgroundKind, c.kindAfter) << c.name;
        // Filling may change the kind, but it leaves a valid display mode alone.
        EXPECT_EQ(session.settings.DisplayMode, c.start.mode) << c.name;
    }
}

// The speed appears as a name, 25 being "Fast", while the seconds appear as digits. One box is off
// and two are on, so boxes that ignored their settings and all looked alike would fail.
TEST_F(SetupTest, FillingShowsTheNumbersAndTheTicks) {
    session.settings.FloatSpeed = 25;
    session.settings.PhotoSeconds = 45;
    session.settings.Transitions = 0;
    session.settings.CameraClicks = 1;
    session.settings.Acceleration = 1;
    Open();
    EXPECT_EQ(panel->fldFloatTitle->Text(), "Fast");
    EXPECT_EQ(panel->fldPhotoValue->Text(), "45");
    EXPECT_FALSE(panel->btnVTrans->Value());
    EXPECT_TRUE(panel->btnAudio->Value());
    EXPECT_TRUE(panel->btnAccel->Value());
}

// One number serves for several checks: click is the option to press and also the mode expected in
// the settings, and background is both the option expected to be selected and the kind expected to
// be stored.
struct ModeCase {
    const char* name;
    Start start;
    int click;
    int background;
    const char* enabled;
    const char* tilesCaption;
};

// A clicked mode applies broader rules than filling does. Filling Centered with backgrounds off
// gives ".VP...CU", but clicking Centered in that state gives ".VP.TSCU", with both background
// options enabled. Keep the two sets of expectations apart when changing either path.
TEST_F(SetupTest, ChoosingAModeAppliesItsRules) {
    const ModeCase cases[] = {
        // The forced Tiles selection of Calendar and Thumbnails is silent.
        {"starfield, then calendar", {core::Centered, 1, 1, 4}, 2, 0, "....T.C.", "Tiles"},
        {"starfield, then thumbnails", {core::Floating, 1, 1, 4}, 3, 0, "....T.C.", "Tiles"},
        // Centered and Floating enable the background options whatever
        // "Backgrounds" says.
        {"no backgrounds, then centred", {core::Calendar, 0, 0, 4}, 0, 0, ".VP.TSCU", "Tiles"},
        {"no backgrounds, then floating", {core::Centered, 0, 0, 4}, 1, 0, "FVPATS.U", "Trails"},
        // Centered enables Choose Tile even with Starfield selected.
        {"starfield, then centred", {core::Floating, 1, 1, 4}, 0, 1, ".VP.TSCU", "Tiles"},
        {"colour, then floating", {core::Thumbnails, 0, 1, 17}, 1, 0, "FVPATS.U", "Tiles"},
        {"same mode again", {core::Floating, 0, 1, 4}, 1, 0, "FVPATS.U", "Trails"},
    };
    for (const ModeCase& c : cases) {
        Use(session.settings, c.start);
        Open();
        // Exactly one sound is expected, even where the click also moves the background selection
        // from Starfield to Tiles, and even when the mode was already selected.
        const int clicks = HeardDuring([&] { Click(panel->btnAnimate[std::size_t(c.click)]); });
        EXPECT_EQ(clicks, 1) << c.name;
        EXPECT_EQ(Selected(panel->btnAnimate), c.click) << c.name;
        EXPECT_EQ(session.settings.DisplayMode, c.click) << c.name;
        EXPECT_EQ(Selected(panel->BGAnimate), c.background) << c.name;
        EXPECT_EQ(session.settings.BackgroundKind, c.background) << c.name;
        EXPECT_EQ(Enabled(*panel), c.enabled) << c.name;
        EXPECT_EQ(panel->BGAnimate[0]->Caption(), c.tilesCaption) << c.name;
    }
}

// Picking a background option switches Choose Tile by the option alone. Filling in Floating mode
// leaves the button off, yet a click on the first option turns it on without leaving that mode.
TEST_F(SetupTest, TheBackgroundOptionsSetTheKindAndChooseTileWhateverTheMode) {
    Use(session.settings, {core::Floating, 0, 1, 4});
    SetupPanel& p = Open();
    EXPECT_FALSE(p.btnChooseTile->isEnabled());
    EXPECT_EQ(HeardDuring([&] { Click(p.BGAnimate[1]); }), 1);
    EXPECT_EQ(session.settings.BackgroundKind, 1);
    EXPECT_EQ(Selected(p.BGAnimate), 1);
    EXPECT_FALSE(p.btnChooseTile->isEnabled());
    Click(p.BGAnimate[0]);
    EXPECT_EQ(session.settings.BackgroundKind, 0);
    EXPECT_EQ(Selected(p.BGAnimate), 0);
    EXPECT_TRUE(p.btnChooseTile->isEnabled()); // even in floating mode
    // Centered enables Choose Tile, so the last check sees Starfield switch the button off. In
    // Floating mode it was off before Starfield was clicked, and the check there could not tell
    // the difference.
    Click(p.btnAnimate[core::Centered]);
    Click(p.BGAnimate[1]);
    EXPECT_FALSE(p.btnChooseTile->isEnabled());
}

// BackgroundsOn and BackgroundKind are independent settings: the tick changes the first and leaves
// the second, which is how the earlier choice can come back.
TEST_F(SetupTest, UntickingBackgroundsKeepsTheKindAndTickingSelectsItAgain) {
    Use(session.settings, {core::Centered, 1, 1, 4});
    SetupPanel& p = Open();
    EXPECT_EQ(HeardDuring([&] { Click(p.btnUseAnimation); }), 1);
    EXPECT_EQ(session.settings.BackgroundsOn, 0);
    EXPECT_EQ(session.settings.BackgroundKind, 1);
    EXPECT_FALSE(p.BGAnimate[0]->isEnabled());
    EXPECT_FALSE(p.BGAnimate[1]->isEnabled());
    Click(p.BGAnimate[0]); // disabled: ignored
    EXPECT_EQ(session.settings.BackgroundKind, 1);
    // The kind is still 1 at this point, so ticking selects Starfield again and does not fall back
    // to the first option.
    Click(p.btnUseAnimation);
    EXPECT_EQ(session.settings.BackgroundsOn, 1);
    EXPECT_TRUE(p.BGAnimate[0]->isEnabled());
    EXPECT_TRUE(p.BGAnimate[1]->isEnabled());
    EXPECT_EQ(Selected(p.BGAnimate), 1);
    EXPECT_EQ(session.settings.BackgroundKind, 1);
}

// Filling Calendar with backgrounds on enables the first background option alone. Ticking
// Backgrounds in the same mode enables both, because this path does not look at the mode.
TEST_F(SetupTest, TickingBackgroundsInCalendarModeDoesNotConsultTheMode) {
    Use(session.settings, {core::Calendar, 0, 0, 4});
    SetupPanel& p = Open();
    Click(p.btnUseAnimation);
    EXPECT_TRUE(p.BGAnimate[0]->isEnabled());
    EXPECT_TRUE(p.BGAnimate[1]->isEnabled());
    EXPECT_EQ(Selected(p.BGAnimate), 0);
}

TEST_F(SetupTest, TheCheckBoxesSetTheirFields) {
    Use(session.settings, {core::Floating, 0, 1, 4});
    session.settings.Transitions = 1;
    session.settings.CameraClicks = 0;
    session.settings.Acceleration = 0;
    SetupPanel& p = Open();
    // Pairs a box with a pointer to the settings member it controls, so one loop can read that
    // member through session.settings.*field whichever box it is testing.
    const std::pair<ui::CheckOption*, std::int16_t core::SaverSettings::*> boxes[] = {
        {p.btnVTrans, &core::SaverSettings::Transitions},
        {p.btnAudio, &core::SaverSettings::CameraClicks},
        {p.btnAccel, &core::SaverSettings::Acceleration},
    };
    for (const auto& entry : boxes) {
        // Copied into named variables because the lambda below uses box, and C++17 does not let a
        // lambda capture a structured binding.
        ui::CheckOption* box = entry.first;
        std::int16_t core::SaverSettings::*field = entry.second;
        const std::int16_t before = session.settings.*field;
        EXPECT_EQ(HeardDuring([&] { Click(box); }), 1) << box->Caption().toStdString();
        // 1 - before swaps 0 and 1, so it holds just for those two values, which the test stored
        // before opening the panel.
        EXPECT_EQ(session.settings.*field, 1 - before) << box->Caption().toStdString();
        EXPECT_EQ(box->Value(), before == 0);
        // The second click must bring back the first value; a handler that could only set the
        // field, and not clear it, would fail here or above.
        Click(box);
        EXPECT_EQ(session.settings.*field, before) << box->Caption().toStdString();
    }
}

// The point of a spinner's up or down arrow.
QPoint Arrow(const ui::SpinButton* spin, int step) {
    // The points lie three pixels inside the top or bottom edge. With a height of 30 the lower one
    // has y = 26, where 29 is the last row.
    return QPoint(spin->width() / 2, step > 0 ? 3 : spin->height() - 4);
}

// Sends the click whether or not the spinner is enabled, which DisabledSpinnersIgnoreTheirArrows
// relies on.
void Spin(ui::SpinButton* spin, int step) {
    QTest::mouseClick(spin, Qt::LeftButton, {}, Arrow(spin, step));
}

// Shared by both spinner tests: the value stored before opening, the direction of one click, the
// value stored afterwards and the text then shown beside the spinner.
struct SpinCase {
    int from, step, to;
    const char* shown;
};

// A click at either end changes nothing but is still heard: 5 going down stays at 5 with one
// sound. Floating mode is needed because the speed spinner is disabled in the others.
TEST_F(SetupTest, TheFloatSpeedSpinnerStopsAtItsEndsAndClicksAtEveryStep) {
    Use(session.settings, {core::Floating, 0, 1, 4});
    const SpinCase cases[] = {
        {5, -1, 5, "Slowest"},  {40, +1, 40, "Hyper"}, {20, +1, 25, "Fast"},
        {10, -1, 5, "Slowest"}, {35, +1, 40, "Hyper"},
    };
    for (const SpinCase& c : cases) {
        session.settings.FloatSpeed = std::int16_t(c.from);
        // Opened again for the next row, since the panel takes up a speed written straight into
        // the settings when it is filled.
        Open();
        EXPECT_EQ(HeardDuring([&] { Spin(panel->spinFloat, c.step); }), 1) << c.from;
        EXPECT_EQ(session.settings.FloatSpeed, c.to) << c.from;
        EXPECT_EQ(panel->fldFloatTitle->Text(), c.shown) << c.from;
    }
}

// Unlike the speed, the seconds have no end stop: 1 going down becomes 60 and 60 going up becomes
// 1.
TEST_F(SetupTest, TheSecondsSpinnerWrapsAround) {
    Use(session.settings, {core::Centered, 0, 1, 4});
    const SpinCase cases[] = {
        {1, -1, 60, "60"},
        {60, +1, 1, "1"},
        {10, +1, 11, "11"},
        {10, -1, 9, "9"},
    };
    for (const SpinCase& c : cases) {
        session.settings.PhotoSeconds = c.from;
        Open();
        EXPECT_EQ(HeardDuring([&] { Spin(panel->spinPhoto, c.step); }), 1) << c.from;
        EXPECT_EQ(session.settings.PhotoSeconds, c.to) << c.from;
        EXPECT_EQ(panel->fldPhotoValue->Text(), c.shown) << c.from;
    }
}

// Timing decides how many repeats happen, so the test asks for a minimum count and then for no
// further change, not for one exact final number.
TEST_F(SetupTest, ASpinnerRepeatsWhileItsArrowIsHeld) {
    Use(session.settings, {core::Centered, 0, 1, 4});
    session.settings.PhotoSeconds = 10;
    SetupPanel& p = Open();
    p.spinPhoto->SetRepeat(20, 10);
    QTest::mousePress(p.spinPhoto, Qt::LeftButton, {}, Arrow(p.spinPhoto, +1));
    // The press itself makes the first step, from 10 to 11, before any repeat has had a chance to
    // run.
    EXPECT_EQ(session.settings.PhotoSeconds, 11);
    // Lets the event loop run until at least three repeats have come, for up to five seconds. The
    // comparison is >= because the value can pass 14 between two looks at it.
    QTRY_VERIFY_WITH_TIMEOUT(session.settings.PhotoSeconds >= 14, 5000);
    QTest::mouseRelease(p.spinPhoto, Qt::LeftButton, {}, Arrow(p.spinPhoto, +1));
    // Read after the release, as the number reached depends on the machine's speed. The wait that
    // follows keeps events running, so a repeat still going would show as a changed value.
    const int released = session.settings.PhotoSeconds;
    QTest::qWait(100);
    EXPECT_EQ(session.settings.PhotoSeconds, released);
    EXPECT_EQ(p.fldPhotoValue->Text(), QString::number(released));
}

// Calendar mode disables both spinners. Their arrows must then neither change a value nor make a
// sound.
TEST_F(SetupTest, DisabledSpinnersIgnoreTheirArrows) {
    Use(session.settings, {core::Calendar, 0, 1, 4});
    session.settings.FloatSpeed = 20;
    session.settings.PhotoSeconds = 10;
    SetupPanel& p = Open();
    EXPECT_EQ(HeardDuring([&] {
                  Spin(p.spinFloat, +1);
                  Spin(p.spinPhoto, -1);
              }),
              0);
    EXPECT_EQ(session.settings.FloatSpeed, 20);
    EXPECT_EQ(session.settings.PhotoSeconds, 10);
    EXPECT_EQ(p.spinFloat->ArrowColour(), ui::kGreyText);
}

// Moves the mouse, as the window system would, to the centre of control.
void Hover(SetupPanel& p, QWidget* control) {
    // Sending the move to the native window lets Qt find the widget under the point, so the
    // position must be in window coordinates. The window needs to be on screen first, which is why
    // callers wait for exposure.
    QTest::mouseMove(p.windowHandle(), control->mapTo(&p, control->rect().center()));
}

// The hints come from mouse movement alone; nothing is clicked until the last step, where the mode
// changes the first background option's caption.
TEST_F(SetupTest, HoverHintsNameTheControlUnderTheMouse) {
    Use(session.settings, {core::Floating, 0, 1, 4});
    SetupPanel& p = Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    const QColor black(0, 0, 0);
    struct HintCase {
        QWidget* control;
        const char* text;
        QColor colour;
    };
    const HintCase cases[] = {
        {p.btnAnimate[0], "Screen Saver Photos Will Be Centered On Screen", black},
        {p.btnAnimate[1], "Screen Saver Photos Will Float About The Screen", black},
        {p.btnAnimate[2], "Screen Saver Displays A Monthly Calendar", black},
        {p.btnAnimate[3], "Screen Saver Displays Thumbnail Patterns", black},
        {p.fldFloatTitle, "Controls How Fast The Photos Float", black},
        {p.fldPhoto, "Controls How Long A Photo Will Be Displayed", black},
        {p.fldPhotoValue, "Controls How Long A Photo Will Be Displayed", black},
        {p.fldPhotoTime, "Controls How Long A Photo Will Be Displayed", black},
        {p.btnVTrans, "Use Random Visual Effects With Photos", black},
        {p.btnAudio, "Camera Clicks When A Photo Is Displayed", black},
        {p.btnAccel, "Photos Accelerate As They Float", black},
        {p.btnUseAnimation, "Screen Saver Will Use Background Graphics", black},
        {p.BGAnimate[0], "Photo Leaves Trails Behind Itself", black},
        {p.BGAnimate[1], "Use Animated Starfield For Background", black},
        {p.btnChooseTile, "Choose The Tile To Use As A Background", black},
        {p.btnEdit, "Rearrange The Photos", black},
        {p.btnImport, "Import BMP Graphics", black},
        {p.btnInfo, "Discover the Tessera CD-ROM", ui::kRedText},
        {p.btnOK, "Exit And Use These Settings", black},
        {p.btnCancel, "Exit Without Saving Changes", black},
    };
    for (const HintCase& c : cases) {
        // Clears the line to a single space between rows. The three seconds labels share one hint,
        // so without this step a hint left over from the previous row would pass for a new one.
        QTest::mouseMove(p.windowHandle(), QPoint(2, 2)); // the bare face between
        EXPECT_EQ(p.statusBar->Caption(), " ");
        Hover(p, c.control);
        EXPECT_EQ(p.statusBar->Caption(), c.text);
    }
    // Controls without a hint leave the status line as it is.
    Hover(p, p.btnInfo);
    // The mouse jumps from control to control without touching the bare face, which would blank
    // the line. The centre of frameModes, about 757 twips down, falls in the gap between the
    // option ending at 735 and the one starting at 780, so it is the frame that gets the move.
    for (QWidget* quiet :
         std::initializer_list<QWidget*>{p.fldFloatLabel, p.spinFloat, p.frameModes, p.statusBar}) {
        Hover(p, quiet);
        EXPECT_EQ(p.statusBar->Caption(), "Discover the Tessera CD-ROM");
    }
    // The first background option's hint follows its caption.
    Click(p.btnAnimate[core::Centered]);
    // In Floating mode with tile 4 this same control announced trails. Now that Centered is chosen
    // its caption is "Tiles", and its hint changes with it.
    Hover(p, p.BGAnimate[0]);
    EXPECT_EQ(p.statusBar->Caption(), "Use A Tiled Surface For Background");
}

// Looks at the painted result, because a matching caption says nothing about the colour it is
// drawn in.
TEST_F(SetupTest, HintsAreBlackExceptTheInformationButtonsRed) {
    SetupPanel& p = Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    // The status line's text colour is what the panel paints it with.
    const auto textColour = [&] {
        // Searches the grabbed picture for one strongly red pixel, leaving out four columns at
        // either side. Both returns build a QString, so that the lambda has a single return type.
        const QImage shot = p.statusBar->grab().toImage();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 4; x < shot.width() - 4; ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Red above 200 with green below 80 accepts a clear red. The face, white, mid grey
                // and black are ruled out by name first.
                if (c != ui::kFace && c != QColor(255, 255, 255) && c != QColor(128, 128, 128) &&
                    c != QColor(0, 0, 0) && c.red() > 200 && c.green() < 80)
                    return QString("red");
            }
        return QString("not red");
    };
    // The red hint comes first, so the second check shows that the colour goes back and does not
    // carry over to the next hint.
    Hover(p, p.btnInfo);
    EXPECT_EQ(textColour(), "red");
    Hover(p, p.btnOK);
    EXPECT_EQ(textColour(), "not red");
}

// Choose Tile is raised again as soon as the chooser is up, and the chooser is part of the panel,
// not a modal window, so the click returns while it is still open.
TEST_F(SetupTest, ChooseTileOpensTheChooserWhichStaysOnScreen) {
    Use(session.settings, {core::Centered, 0, 1, 4});
    SetupPanel& p = Open();
    EXPECT_EQ(HeardDuring([&] { Click(p.btnChooseTile); }), 1);
    EXPECT_TRUE(p.frameTiles->isVisible());
    EXPECT_FALSE(p.btnChooseTile->PressedLook());
    EXPECT_EQ(session.pointer.shape, platform::PointerShape::Default);
    // The overlay covers every other control, OK and Cancel included.
    for (QWidget* covered :
         std::initializer_list<QWidget*>{p.btnOK, p.btnCancel, p.statusBar, p.btnAnimate[0]}) {
        // childAt gives the topmost visible child at the point. It must be the chooser or
        // something inside it; if the covered control itself came back, the user could still click
        // it.
        QWidget* top = p.childAt(covered->mapTo(&p, covered->rect().center()));
        ASSERT_NE(top, nullptr);
        EXPECT_TRUE(top == p.frameTiles || p.frameTiles->isAncestorOf(top));
    }
}

TEST_F(SetupTest, EditPhotosGivesItsFeedbackAndRunsTheEditorHook) {
    SetupPanel& p = Open();
    int opened = 0;
    bool pressedMeanwhile = false;
    // The look is recorded inside the hook because the button is down just while the hook runs;
    // after the click it is already raised.
    p.editPhotos = [&] {
        ++opened;
        pressedMeanwhile = p.btnEdit->PressedLook();
    };
    // Edit Photos is the one button of the panel that makes no click sound.
    EXPECT_EQ(HeardDuring([&] { Click(p.btnEdit); }), 0);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(pressedMeanwhile);
    EXPECT_FALSE(p.btnEdit->PressedLook());
    EXPECT_EQ(session.pointer.shape, platform::PointerShape::Default);
    // Until the editor exists: the feedback and nothing else.
    p.editPhotos = nullptr;
    // With no hook set the click must still come back with the button raised, no modal window open
    // and the program not ended.
    Click(p.btnEdit);
    EXPECT_FALSE(p.btnEdit->PressedLook());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(ends.empty());
}

// A snapshot taken while the information window is open. The click that opens the window returns
// after it has closed, when the pressed look can no longer be seen. The page starts at -1, which
// is no page, so an unfilled snapshot cannot pass.
struct PromoSeen {
    bool opened = false;
    int page = -1;
    bool loaded[setup::InfoWindow::kPages] = {};
    QPoint place;
    platform::PointerShape pointer{};
    bool pressed = false;
    QColor buttonColour;
};

// Records the information window as it opens, and closes it.
void SeePromo(PromoSeen& seen, ui::LabelButton* button, const core::PointerState& pointer) {
    // seen and pointer are held by reference and must live until the window opens. The failing
    // ASSERT leaves just this lambda, not the test, so callers check seen.opened before they trust
    // the rest.
    WhenModalOpens([&seen, button, &pointer](QWidget* w) {
        auto* promo = qobject_cast<setup::InfoWindow*>(w);
        ASSERT_NE(promo, nullptr);
        seen.opened = true;
        seen.page = promo->Page();
        for (int i = 0; i < setup::InfoWindow::kPages; ++i)
            seen.loaded[i] = promo->PictureLoaded(i);
        seen.place = promo->pos();
        seen.pointer = pointer.shape;
        seen.pressed = button->PressedLook();
        seen.buttonColour = button->TextColour();
        // Comes last, after everything has been recorded: finishing the window lets the waiting
        // click return to the test.
        promo->Finish();
    });
}

// Pages count from zero, so the fifth one is 4. Import goes straight there, and its picture is
// loaded although the first page's is not.
TEST_F(SetupTest, ImportOpensTheInformationWindowAtItsFifthPage) {
    SetupPanel& p = Open();
    PromoSeen seen;
    SeePromo(seen, p.btnImport, session.pointer);
    Click(p.btnImport);
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.page, 4);
    EXPECT_FALSE(seen.loaded[0]); // the pictures were not loaded first
    EXPECT_TRUE(seen.loaded[4]);
    EXPECT_EQ(seen.place, ui::PixelPoint(session.positions[int(core::WindowId::InfoWindow)]));
    EXPECT_EQ(seen.pointer, platform::PointerShape::Default);
    EXPECT_TRUE(seen.pressed);
    // Import turns red while its window is open. The information button does the reverse, being
    // red at rest and blue while pressed.
    EXPECT_EQ(seen.buttonColour, ui::kRedText);
    EXPECT_FALSE(p.btnImport->PressedLook());
}

TEST_F(SetupTest, TheInformationButtonLoadsThePicturesAndOpensTheFirstPage) {
    SetupPanel& p = Open();
    PromoSeen seen;
    SeePromo(seen, p.btnInfo, session.pointer);
    Click(p.btnInfo);
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.page, 0);
    // Here all pictures are already loaded when the window opens, whereas Import opens it without
    // the first page's picture.
    for (bool loaded : seen.loaded) EXPECT_TRUE(loaded);
    EXPECT_EQ(seen.place, ui::PixelPoint(session.positions[int(core::WindowId::InfoWindow)]));
    // Sunk with blue text, raised again with red.
    EXPECT_TRUE(seen.pressed);
    EXPECT_EQ(seen.buttonColour, ui::kBlueText);
    EXPECT_FALSE(p.btnInfo->PressedLook());
    EXPECT_EQ(p.btnInfo->TextColour(), ui::kRedText);
}

// The order of sound and sinking is seen by looking at the button at the very moment a click is
// heard. Centered mode is needed so that Choose Tile is enabled.
TEST_F(SetupTest, TheInformationButtonSoundsBeforeItLooksPressedTheOthersAfter) {
    session.settings.DisplayMode = core::Centered;
    SetupPanel& p = Open();
    struct Pressed {
        ui::LabelButton* button;
        bool sunkWhileSounding;
        bool opensAWindow;
    };
    const Pressed cases[] = {
        {p.btnInfo, false, true}, {p.btnImport, true, true}, {p.btnChooseTile, true, false}};
    for (const Pressed& c : cases) {
        // One entry is added per sound, so comparing with a one-element vector checks the number
        // of sounds as well as the button's look.
        std::vector<bool> sunk;
        onHeard = [&] { sunk.push_back(c.button->PressedLook()); };
        // Makes the sound fresh again for this row. The information button and Import use a cue
        // that would stay silent straight after a complete click, and then nothing would be
        // recorded.
        cues.OpenClickSound(session.installation.InstallDir);
        if (c.opensAWindow)
            WhenModalOpens([](QWidget* w) { static_cast<ui::FixedDialog*>(w)->Finish(); });
        Click(c.button);
        // The callback refers to sunk, which ends with this pass of the loop, so it has to be
        // removed before then.
        onHeard = nullptr;
        EXPECT_EQ(sunk, std::vector<bool>{c.sunkWhileSounding})
            << c.button->Caption().toStdString();
    }
}

// The values are used as row numbers of the expected table in TheSoundPolicy; a change of order
// here needs the same change there.
enum class Cue { Click, FromHere, None };

// prepare brings the panel into the state that act needs, such as an open chooser. It runs before
// counting starts, so its own sounds do not matter, and rows that need none leave it out.
struct SoundCase {
    const char* name;
    Start start;
    std::function<void(SetupPanel&)> act;
    Cue cue;
    std::function<void(SetupPanel&)> prepare = nullptr;
};

TEST_F(SetupTest, TheSoundPolicy) {
    // Called within act, just before the click, because that click waits for the window to close.
    // As act runs twice per row, the handler is registered anew both times.
    const auto closeNextModal = [] {
        WhenModalOpens([](QWidget* w) { static_cast<ui::FixedDialog*>(w)->Finish(); });
    };
    const Start floating{core::Floating, 0, 1, 4}, centred{core::Centered, 0, 1, 4};
    const SoundCase cases[] = {
        {"a mode option", floating, [](SetupPanel& p) { Click(p.btnAnimate[0]); }, Cue::Click},
        {"a background option", floating, [](SetupPanel& p) { Click(p.BGAnimate[1]); }, Cue::Click},
        {"Backgrounds", floating, [](SetupPanel& p) { Click(p.btnUseAnimation); }, Cue::Click},
        {"Use Transitions", floating, [](SetupPanel& p) { Click(p.btnVTrans); }, Cue::Click},
        {"Use Camera Clicks", floating, [](SetupPanel& p) { Click(p.btnAudio); }, Cue::Click},
        {"Photo Acceleration", floating, [](SetupPanel& p) { Click(p.btnAccel); }, Cue::Click},
        {"float speed", floating, [](SetupPanel& p) { Spin(p.spinFloat, +1); }, Cue::Click},
        {"seconds", floating, [](SetupPanel& p) { Spin(p.spinPhoto, -1); }, Cue::Click},
        {"Choose Tile", centred, [](SetupPanel& p) { Click(p.btnChooseTile); }, Cue::Click},
        {"a tile cell", centred, [](SetupPanel& p) { Click(p.frameTiles->tile[12]); }, Cue::Click,
         [](SetupPanel& p) { Click(p.btnChooseTile); }},
        {"Edit Photos", floating, [](SetupPanel& p) { Click(p.btnEdit); }, Cue::None},
        {"Import", floating,
         [&](SetupPanel& p) {
             closeNextModal();
             Click(p.btnImport);
         },
         Cue::FromHere},
        {"the information button", floating,
         [&](SetupPanel& p) {
             closeNextModal();
             Click(p.btnInfo);
         },
         Cue::FromHere},
        {"OK", floating, [](SetupPanel& p) { Click(p.btnOK); }, Cue::FromHere},
        {"Enter", floating, [](SetupPanel& p) { QTest::keyClick(&p, Qt::Key_Return); },
         Cue::FromHere},
        {"Cancel", floating, [](SetupPanel& p) { Click(p.btnCancel); }, Cue::FromHere},
    };
    for (const SoundCase& c : cases) {
        // Heard with the click sound fresh, and right after a complete click:
        // PlayClick rewinds and is heard both times, PlayClickFromHere only
        // the first time.
        int clicks[2];
        for (int afterClick = 0; afterClick < 2; ++afterClick) {
            // Both rounds start from the row's settings and a new panel, because act may change
            // the mode, open the chooser or end the panel.
            Use(session.settings, c.start);
            Open();
            if (c.prepare) c.prepare(*panel);
            // Reopened after prepare, whose click would otherwise leave the sound played and spoil
            // the fresh round.
            cues.OpenClickSound(session.installation.InstallDir);
            if (afterClick) cues.PlayClick();
            clicks[afterClick] = HeardDuring([&] { c.act(*panel); });
        }
        // Rows follow Cue, columns are fresh and after a click. OK is FromHere, so it must be
        // heard once when fresh and not at all after a click, while a mode option is heard in both
        // rounds and Edit Photos in neither.
        const int expected[3][2] = {{1, 1}, {1, 0}, {0, 0}};
        EXPECT_EQ(clicks[0], expected[int(c.cue)][0]) << c.name << ", fresh";
        EXPECT_EQ(clicks[1], expected[int(c.cue)][1]) << c.name << ", after a click";
    }
}

// A file that cannot be read comes back as empty bytes, not as a failure. Tests that must know
// whether the file exists call core::ReadFileBytes themselves.
core::Bytes FileBytes(const std::string& path) {
    return core::ReadFileBytes(path).value_or(core::Bytes{});
}

// Starts from stored values, changes two of them by clicks and compares the whole parsed file, so
// a field that is lost or mixed up on the way to the disk is noticed.
TEST_F(SetupTest, OkWritesEverySettingRestoresTheCursorAndEnds) {
    core::SaverSettings stored;
    stored.DisplayMode = core::Centered;
    stored.PhotoSeconds = 33;
    stored.CameraClicks = 1;
    stored.Acceleration = 1;
    stored.TileNumber = 17;
    stored.FloatSpeed = 35;
    ASSERT_TRUE(core::WriteSettings(ProgramDir(), stored));
    session.settings = stored;
    SetupPanel& p = Open();
    // Gives OK a cursor to take down; without it the later check for no cursor would hold from the
    // start.
    editor::BuildEditorCursor();
    Click(p.btnAnimate[core::Floating]);
    Spin(p.spinPhoto, +1);
    // Both start at the failing value, so a handler that is not called cannot let the checks pass.
    bool pressedAtEnd = false, cursorBuiltAtEnd = true;
    // Takes the place of the recording handler and therefore adds the code to ends itself. The
    // button and cursor are looked at here because what counts is their state at the moment the
    // program ends.
    platform::SetEndProgramHandler([&](int code) {
        ends.push_back(code);
        pressedAtEnd = p.btnOK->PressedLook();
        cursorBuiltAtEnd = editor::EditorCursorBuilt();
    });
    Click(p.btnOK);
    EXPECT_EQ(ends, std::vector<int>{0});
    EXPECT_TRUE(pressedAtEnd); // not raised again
    EXPECT_FALSE(cursorBuiltAtEnd);
    const core::Bytes file = FileBytes(SettingsFile());
    EXPECT_EQ(file.size(), 20u);
    // Only the two clicked settings differ: the mode, and the seconds stepped from 33 to 34.
    core::SaverSettings expected = stored;
    expected.DisplayMode = core::Floating;
    expected.PhotoSeconds = 34;
    EXPECT_EQ(core::ParseSettings(file), expected);
    EXPECT_FALSE(p.isVisible());
}

TEST_F(SetupTest, EnterSavesAndEndsLikeOk) {
    session.settings.DisplayMode = core::Centered;
    SetupPanel& p = Open();
    Click(p.btnAnimate[core::Floating]);
    // Qt has separate codes for the keypad's Enter and the main Return key. The test sends one
    // first and the other afterwards, so both are tried.
    QTest::keyClick(&p, Qt::Key_Enter);
    EXPECT_EQ(ends, std::vector<int>{0});
    EXPECT_EQ(core::ParseSettings(FileBytes(SettingsFile())).DisplayMode, core::Floating);
    // A second Enter (a key held down) does not run OK again.
    QTest::keyClick(&p, Qt::Key_Return);
    // Ending is just recorded in the tests, so the panel still exists and receives the second key;
    // the count must stay at one.
    EXPECT_EQ(ends.size(), 1u);
}

// The clicks change session.settings at once, so Cancel has to leave the file alone rather than
// write the old values back.
TEST_F(SetupTest, CancelAfterChangesWritesNothing) {
    core::SaverSettings stored;
    stored.DisplayMode = core::Thumbnails;
    ASSERT_TRUE(core::WriteSettings(ProgramDir(), stored));
    const core::Bytes before = FileBytes(SettingsFile());
    session.settings = stored;
    SetupPanel& p = Open();
    editor::BuildEditorCursor();
    // Must come first: Thumbnails disables both Use Transitions and the speed spinner, and the
    // next two clicks would be ignored.
    Click(p.btnAnimate[core::Floating]);
    Click(p.btnVTrans);
    Spin(p.spinFloat, +1);
    Click(p.btnCancel);
    // Cancel ends with the same code 0 as a successful OK; a failed save is what gives 1.
    EXPECT_EQ(ends, std::vector<int>{0});
    EXPECT_EQ(FileBytes(SettingsFile()), before);
    EXPECT_FALSE(editor::EditorCursorBuilt());
}

// The order matters to the user: the message is shown and answered first, and the program ends
// afterwards with code 1.
TEST_F(SetupTest, OkThatCannotSaveSaysSoLeavesTheFileAndEndsWithAFailure) {
    // A folder that does not exist makes the write fail. It is set before the panel is opened and
    // used when OK saves.
    session.programDir = dir.path().toStdString() + "/no such folder";
    SetupPanel& p = Open();
    QString told;
    // Registered before OK is clicked, since the message window is modal and holds up that click
    // until it is answered with Return.
    AnswerModal<dialogs::MessageWindow>("the message window", IfLeftOpen::FailAndClose,
                                        [&](dialogs::MessageWindow& w) {
                                            told = w.frameMsg->Caption();
                                            EXPECT_TRUE(ends.empty()); // told before the end
                                            QTest::keyClick(&w, Qt::Key_Return);
                                        });
    Click(p.btnOK);
    EXPECT_EQ(told, "The settings could not be saved: MODEN1.DAT cannot be written.");
    EXPECT_EQ(ends, std::vector<int>{1});
    // Reads the file directly, so that no file at all is told apart from an empty one.
    EXPECT_FALSE(core::ReadFileBytes(session.programDir + "/MODEN1.DAT"));
}

TEST_F(SetupTest, EnterDoesNothingWhileTheTileChooserIsOpen) {
    session.settings.DisplayMode = core::Centered;
    SetupPanel& p = Open();
    Click(p.btnChooseTile);
    QTest::keyClick(&p, Qt::Key_Return);
    EXPECT_TRUE(ends.empty());
    EXPECT_FALSE(core::ReadFileBytes(SettingsFile()));
    // Picking a tile closes the chooser, after which the same key works as OK again. This shows
    // that Enter was held back by the chooser and not lost for good.
    Click(p.frameTiles->tile[0]);
    QTest::keyClick(&p, Qt::Key_Return);
    EXPECT_EQ(ends, std::vector<int>{0});
}

// store puts one odd value into default settings, shown checks the filled panel, and saved checks
// the file that OK wrote.
struct OddCase {
    const char* name;
    std::function<void(core::SaverSettings&)> store;
    std::function<void(const SetupPanel&)> shown;
    std::function<void(const core::SaverSettings&)> saved;
};

// Stored values outside the panel's sets: what the panel shows, and what an
// OK that does not touch them stores.
TEST_F(SetupTest, StoredValuesOutsideThePanelsSets) {
    // Most odd values are displayed as well as can be and saved unchanged: speed -40 reads
    // "Slowest" but stays -40 in the file. An unknown mode or background kind is replaced, in the
    // panel and in what is saved.
    const OddCase cases[] = {
        {"FloatSpeed 7", [](auto& s) { s.FloatSpeed = 7; },
         [](const SetupPanel& p) { EXPECT_EQ(p.fldFloatTitle->Text(), "7"); },
         [](const auto& s) { EXPECT_EQ(s.FloatSpeed, 7); }},
        {"FloatSpeed -40", [](auto& s) { s.FloatSpeed = -40; },
         [](const SetupPanel& p) { EXPECT_EQ(p.fldFloatTitle->Text(), "Slowest"); },
         [](const auto& s) { EXPECT_EQ(s.FloatSpeed, -40); }},
        {"PhotoSeconds 0", [](auto& s) { s.PhotoSeconds = 0; },
         [](const SetupPanel& p) { EXPECT_EQ(p.fldPhotoValue->Text(), "0"); },
         [](const auto& s) { EXPECT_EQ(s.PhotoSeconds, 0); }},
        {"PhotoSeconds 500", [](auto& s) { s.PhotoSeconds = 500; },
         [](const SetupPanel& p) { EXPECT_EQ(p.fldPhotoValue->Text(), "500"); },
         [](const auto& s) { EXPECT_EQ(s.PhotoSeconds, 500); }},
        {"TileNumber 0", [](auto& s) { s.TileNumber = 0; },
         [](const SetupPanel& p) { EXPECT_EQ(p.BGAnimate[0]->Caption(), "Trails"); },
         [](const auto& s) { EXPECT_EQ(s.TileNumber, 0); }},
        {"TileNumber 99", [](auto& s) { s.TileNumber = 99; },
         [](const SetupPanel& p) { EXPECT_EQ(p.BGAnimate[0]->Caption(), "Tiles"); },
         [](const auto& s) { EXPECT_EQ(s.TileNumber, 99); }},
        // The saver ends at once on such a mode: the panel shows and stores
        // the default mode.
        {"DisplayMode 9", [](auto& s) { s.DisplayMode = 9; },
         [](const SetupPanel& p) { EXPECT_EQ(Selected(p.btnAnimate), core::Floating); },
         [](const auto& s) { EXPECT_EQ(s.DisplayMode, core::Floating); }},
        {"DisplayMode -1", [](auto& s) { s.DisplayMode = -1; },
         [](const SetupPanel& p) { EXPECT_EQ(Enabled(p), "FVPATS.U"); },
         [](const auto& s) { EXPECT_EQ(s.DisplayMode, core::Floating); }},
        // The saver draws no background for such a kind: the panel shows
        // backgrounds off, and tiles chosen for when they are switched on.
        {"BackgroundKind 5", [](auto& s) { s.BackgroundKind = 5; },
         [](const SetupPanel& p) {
             EXPECT_EQ(Selected(p.BGAnimate), 0);
             EXPECT_FALSE(p.btnUseAnimation->Value());
         },
         [](const auto& s) {
             EXPECT_EQ(s.BackgroundKind, 0);
             EXPECT_EQ(s.BackgroundsOn, 0);
         }},
        {"BackgroundKind -1", [](auto& s) { s.BackgroundKind = -1; },
         [](const SetupPanel& p) { EXPECT_EQ(Selected(p.BGAnimate), 0); },
         [](const auto& s) { EXPECT_EQ(s.BackgroundsOn, 0); }},
        {"Transitions 2", [](auto& s) { s.Transitions = 2; },
         [](const SetupPanel& p) { EXPECT_FALSE(p.btnVTrans->Value()); },
         [](const auto& s) { EXPECT_EQ(s.Transitions, 2); }},
    };
    for (const OddCase& c : cases) {
        // The callbacks do not name their row in a failure, so the trace adds it to whatever fails
        // inside them.
        SCOPED_TRACE(c.name);
        // Back to defaults, so an odd value from the row before cannot influence this one.
        session.settings = core::SaverSettings{};
        c.store(session.settings);
        SetupPanel& p = Open();
        c.shown(p);
        // OK writes the file anew for this row, so what is parsed next is not left over from the
        // previous one.
        Click(p.btnOK);
        c.saved(core::ParseSettings(FileBytes(SettingsFile())));
    }
}

// RunSetupPanel does not return while the panel is open, so the checks on the open panel sit in
// the callback, and seen proves that the callback ran to that point.
TEST_F(SetupTest, RunSetupPanelShowsTheFilledPanelModallyAndRestoresTheCursor) {
    session.settings.DisplayMode = core::Calendar;
    bool seen = false;
    WhenModalOpens([&](QWidget* w) {
        auto* p = qobject_cast<SetupPanel*>(w);
        ASSERT_NE(p, nullptr);
        seen = true;
        EXPECT_EQ(p->pos(), ui::PixelPoint(session.positions[int(core::WindowId::SetupPanel)]));
        EXPECT_EQ(session.pointer.shape, platform::PointerShape::Default);
        EXPECT_EQ(Selected(p->btnAnimate), core::Calendar);
        EXPECT_TRUE(editor::EditorCursorBuilt());
        EXPECT_FALSE(p->close()); // no control box: the window manager cannot close it
        // Comes last because it ends the modal run, after which the panel must not be touched.
        Click(p->btnCancel);
    });
    // Counted from before the call, so that a sound made while building and filling the panel
    // would be noticed too.
    const std::size_t heard0 = heard.size();
    setup::RunSetupPanel(session);
    EXPECT_TRUE(seen);
    EXPECT_EQ(heard.size() - heard0, 1u); // Cancel's click; filling was silent
    EXPECT_EQ(ends, std::vector<int>{0});
    // The cursor was built while the panel was up, as checked in the callback, and must be gone
    // once the call has returned.
    EXPECT_FALSE(editor::EditorCursorBuilt());
}

// Tab goes from the window through every enabled control of the panel, the
// spin buttons' arrows one stop each, and round again; Shift+Tab goes back.
// Space works the control reached, with its click sound; Enter stays OK.
TEST_F(SetupTest, TabReachesEveryControlAndSpaceWorksIt) {
    session.settings.DisplayMode = core::Floating;
    session.settings.BackgroundsOn = 1;
    SetupPanel& p = Open();
    p.activateWindow();
    // Keyboard focus depends on the window being active; without this wait focusWidget() may be
    // null and there would be nothing to send keys to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    EXPECT_EQ(QApplication::focusWidget(), &p);
    // Choose Tile is off in Floating mode.
    const std::vector<QWidget*> expected = {p.btnAnimate[core::Floating],
                                            p.btnAnimate[core::Centered],
                                            p.btnAnimate[core::Thumbnails],
                                            p.btnAnimate[core::Calendar],
                                            p.spinFloat,
                                            p.spinFloat,
                                            p.spinPhoto,
                                            p.spinPhoto,
                                            p.btnVTrans,
                                            p.btnAudio,
                                            p.btnAccel,
                                            p.btnUseAnimation,
                                            p.BGAnimate[0],
                                            p.BGAnimate[1],
                                            p.btnInfo,
                                            p.btnImport,
                                            p.btnEdit,
                                            p.btnCancel,
                                            p.btnOK,
                                            p.btnAnimate[core::Floating]};
    std::vector<QWidget*> forward;
    // The list holds the 19 stops and then the first one again, so the last Tab checks the way
    // round. A spinner appears twice because moving between its arrows keeps the focus on the same
    // widget.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(forward, expected);
    // After the full round the focus is on the Floating option, the first stop, so one step back
    // must reach the last stop, OK.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), p.btnOK);

    // Speed up twice from the up arrow, and Centered, each with its click.
    const std::int16_t speed = session.settings.FloatSpeed;
    // Focus given with the Tab reason lands on the up arrow, which is why Space raises the speed.
    p.spinFloat->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(HeardDuring([] {
                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
              }),
              2);
    // Two steps of five, held at the upper end: 20 becomes 30, while 35 becomes 40 and not 45.
    EXPECT_EQ(session.settings.FloatSpeed, std::min(speed + 10, 40));
    p.btnAnimate[core::Centered]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(p.btnAnimate[core::Centered], Qt::Key_Space);
    EXPECT_EQ(session.settings.DisplayMode, core::Centered);
    // Two sounds from the spinner and one from Centered. The Tab presses earlier in the test added
    // none.
    EXPECT_EQ(Heard("click"), 3);

    // Enter on a focused control is still OK.
    QTest::keyClick(p.btnAnimate[core::Centered], Qt::Key_Return);
    EXPECT_EQ(ends, (std::vector<int>{0}));
}

// The chooser from the keyboard: Space on Choose Tile opens it with the
// chosen cell focused; the arrow keys go through the three rows of five,
// Tab stays among the cells, Space picks one, and the focus is back on
// Choose Tile.
TEST_F(SetupTest, TheTileChooserWorksFromTheKeyboard) {
    session.settings.DisplayMode = core::Centered;
    session.settings.BackgroundsOn = 1;
    session.settings.BackgroundKind = 0;
    session.settings.TileNumber = 4;
    SetupPanel& p = Open();
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    setup::TileChooser& chooser = *p.frameTiles;
    p.btnChooseTile->setFocus(Qt::TabFocusReason);
    QTest::keyClick(p.btnChooseTile, Qt::Key_Space);
    ASSERT_TRUE(chooser.isVisible());
    // Cells count from zero and tile numbers from one, so stored tile 4 is cell 3.
    EXPECT_EQ(QApplication::focusWidget(), chooser.tile[3]);
    // Sends the key to whatever has the focus at that moment, so a step starts where the one
    // before it ended.
    const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    // The rows start at cells 0, 10 and 15: Down from 4 goes to 14 and then 19, passing over 5 to
    // 9. Arrows stop at the edges, as Right does at 4 and Down at 19, but Tab wraps from 19 to 0
    // and Shift+Tab wraps back.
    const struct {
        Qt::Key key;
        int tile; // where the focus is then
    } steps[] = {
        {Qt::Key_Right, 4},  {Qt::Key_Right, 4}, {Qt::Key_Down, 14},    {Qt::Key_Down, 19},
        {Qt::Key_Down, 19},  {Qt::Key_Tab, 0},   {Qt::Key_Backtab, 19}, {Qt::Key_Left, 18},
        {Qt::Key_Up, 13},    {Qt::Key_Up, 3},    {Qt::Key_Up, 3},       {Qt::Key_Left, 2},
        {Qt::Key_Return, 2}, // Enter does nothing while the chooser is open
    };
    for (const auto& step : steps) {
        key(step.key);
        EXPECT_EQ(QApplication::focusWidget(), chooser.tile[step.tile]) << step.tile;
    }
    EXPECT_TRUE(ends.empty());
    // The steps end on cell 2, so Down reaches cell 12 and Space stores tile number 13.
    key(Qt::Key_Down);
    EXPECT_EQ(HeardDuring([&] { key(Qt::Key_Space); }), 1);
    EXPECT_EQ(session.settings.TileNumber, 13);
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), p.btnChooseTile);
}

// Opened by the mouse while a control behind it has the focus, the chooser
// takes the focus, so that no key reaches the hidden controls.
TEST_F(SetupTest, TheChooserTakesTheFocusFromTheControlsItCovers) {
    session.settings.DisplayMode = core::Centered;
    session.settings.BackgroundsOn = 1;
    // Tile 20 is the last cell, index 19, so the focus must follow the stored tile and not simply
    // go to the first cell.
    session.settings.TileNumber = 20;
    SetupPanel& p = Open();
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    // This option will lie under the chooser. If it kept the focus, the Space sent below would
    // switch the mode to Floating; the mode staying Centered shows that the key went to the cell.
    p.btnAnimate[core::Floating]->setFocus(Qt::TabFocusReason);
    Click(p.btnChooseTile);
    EXPECT_EQ(QApplication::focusWidget(), p.frameTiles->tile[19]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(session.settings.DisplayMode, core::Centered);
}

} // namespace
