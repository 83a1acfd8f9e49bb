/*
 * Builds the settings window from tables that pair member pointers with places in twips, then lets
 * the controls edit session_.settings directly, so there is no separate panel copy to merge later.
 * Two rule methods, ApplyModeRules and SelectBackground, decide which controls are enabled and
 * selected; the silent fill and the click handlers both go through them, and the handlers add the
 * sound. FillSetupPanel must run after construction and before the window is shown, because the
 * tables only supply starting texts. Ok and Cancel share one flag, so only the first of them takes
 * effect.
 */
#include "setup/SetupPanel.h"

#include "core/WriteFailure.h"
#include "dialogs/MessageWindow.h"
#include "editor/EditorWindow.h"
#include "editor/MagnifierCursor.h"
#include "platform/EndProgram.h"
#include "platform/Pointer.h"
#include "setup/Artwork.h"
#include "setup/InfoWindow.h"
#include "setup/PanelRules.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <cstdio>

namespace setup {

namespace {

using Option = ui::CheckOption::Kind;
using ui::PixelRect;

using ui::Place;

// The controls of the design, by kind, with their places in twips inside
// their containers.
struct PanelPlace {
    // A pointer to member lets a constant table name a field of a panel that does not exist yet;
    // BuildControls applies it to this.
    ui::Panel3D* SetupPanel::*member;
    Place place;
};
// The frames are built before every other table, because the later rows use them as parents.
const PanelPlace kFrames[] = {
    {&SetupPanel::frameModes, {60, 540, 2535, 1515}},
    {&SetupPanel::frameIndicators, {2640, 540, 3255, 1515}},
    {&SetupPanel::frameChecks, {60, 2100, 2595, 1035}},
    {&SetupPanel::frameBGs, {2700, 2100, 3195, 1035}},
    {&SetupPanel::statusBar, {60, 3600, 5835, 375}},
};

struct ModePlace {
    int mode;
    Place place;
    const char* caption;
};
// The rows run from top to bottom as seen on screen, which is not the order of the mode numbers.
// Qt's default focus chain follows creation order, so moving a row also moves its place in the Tab
// order.
const ModePlace kModes[] = {
    {core::Floating, {120, 60, 2115, 345}, "Floating Photos"},
    {core::Centered, {120, 420, 2295, 315}, "Centered Photos"},
    {core::Thumbnails, {120, 780, 2355, 315}, "Thumbnail Mosaic"},
    {core::Calendar, {120, 1140, 2295, 315}, "Calendar Viewer"},
};

struct LabelPlace {
    ui::TextLabel* SetupPanel::*member;
    Place place;
    const char* text;
};
// "Fastest" and "30" are only starting texts: ShowFloatSpeed and ShowPhotoSeconds replace them.
// Despite its name, fldFloatTitle holds the changing speed, and fldFloatLabel is the fixed caption
// beside it.
const LabelPlace kLabels[] = {
    {&SetupPanel::fldFloatTitle, {600, 60, 1035, 435}, "Fastest"},
    {&SetupPanel::fldFloatLabel, {1680, 60, 1515, 435}, "Float Speed"},
    {&SetupPanel::fldPhoto, {60, 540, 3135, 435}, "Display New Photo Every:"},
    {&SetupPanel::fldPhotoValue, {600, 1020, 555, 435}, "30"},
    {&SetupPanel::fldPhotoTime, {1200, 1020, 1995, 435}, "Seconds"},
};

struct CheckPlace {
    ui::CheckOption* SetupPanel::*member;
    // Names the field, not the frame itself, so it is looked up when the row is used and the frame
    // must have been built by then.
    ui::Panel3D* SetupPanel::*frame;
    Place place;
    const char* caption;
};
const CheckPlace kChecks[] = {
    {&SetupPanel::btnVTrans, &SetupPanel::frameChecks, {60, 60, 2235, 315}, "Use Transitions"},
    {&SetupPanel::btnAudio, &SetupPanel::frameChecks, {60, 360, 2475, 315}, "Use Camera Clicks"},
    {&SetupPanel::btnAccel, &SetupPanel::frameChecks, {60, 660, 2415, 315}, "Photo Acceleration"},
    {&SetupPanel::btnUseAnimation, &SetupPanel::frameBGs, {120, 60, 1875, 315}, "Backgrounds"},
};

// There is no member pointer here because the row number is the BackgroundKind: row 0 is tiles,
// row 1 the starfield. The rows must keep that order and match the size of BGAnimate.
struct BackgroundPlace {
    Place place;
    const char* caption;
};
const BackgroundPlace kBackgrounds[] = {
    {{360, 420, 1035, 255}, "Tiles"},
    {{360, 720, 1095, 255}, "Starfield"},
};

struct ButtonPlace {
    ui::LabelButton* SetupPanel::*member;
    ui::Panel3D* SetupPanel::*frame; // null: the window
    Place place;
    const char* caption;
};
const ButtonPlace kButtons[] = {
    {&SetupPanel::btnChooseTile, &SetupPanel::frameBGs, {2040, 60, 1095, 915}, "Choose Tile"},
    {&SetupPanel::btnInfo, nullptr, {60, 3180, 1815, 375}, "QVM CD-ROM"},
    {&SetupPanel::btnImport, nullptr, {1860, 3180, 975, 375}, "Import"},
    {&SetupPanel::btnEdit, nullptr, {2820, 3180, 1515, 375}, "Edit Photos"},
    {&SetupPanel::btnCancel, nullptr, {4320, 3180, 900, 375}, "Cancel"},
    {&SetupPanel::btnOK, nullptr, {5220, 3180, 690, 375}, "OK"},
};

// The information window's pages that the two buttons open.
constexpr int kFirstPage = 0, kImportPage = InfoWindow::kImportPage;

QFont ControlFont() {
    return ui::DesignFont("Arial", 12, true);
}

// Changes only the colour, so that a label can match the enabled state of the spinner it belongs
// to; the label itself is not disabled.
void SetBlue(ui::TextLabel* label, bool blue) {
    label->SetTextColour(blue ? ui::kBlueText : ui::kGreyText);
}

} // namespace

// Keeps a reference to the session, which must therefore outlive the panel.
SetupPanel::SetupPanel(core::Session& session, QWidget* parent)
    : FixedDialog(core::DesignedSize(core::WindowId::SetupPanel), ui::WindowFrame::Titled, parent),
      session_(session) {
    setWindowTitle(kPanelCaption);
    setWindowIcon(TesseraIcon());
    setFont(ui::DesignFont("Arial", 9.75, true));
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, ui::kFace);
    setPalette(face);
    // The order matters: BuildHints and Connect copy the control pointers, which are uninitialised
    // or null until BuildControls has set them.
    BuildControls();
    BuildHints();
    Connect();
}

// Creates the widgets group by group, each with the window or a frame as its Qt parent, which
// deletes it. The sequence of the groups also sets the default Tab order, so the spinners are made
// between the modes and the check boxes.
void SetupPanel::BuildControls() {
    for (const PanelPlace& p : kFrames) {
        auto* frame = new ui::Panel3D(this);
        frame->setGeometry(p.place.Pixels());
        this->*p.member = frame;
    }
    statusBar->setFont(ControlFont());
    for (const ModePlace& m : kModes) {
        // Stored by mode number, not by row: the first row, Floating, goes into slot 1.
        // ApplyModeRules and Connect rely on this index.
        btnAnimate[m.mode] = new ui::CheckOption(Option::Option, m.caption, frameModes);
        btnAnimate[m.mode]->setGeometry(m.place.Pixels());
        btnAnimate[m.mode]->setFont(ControlFont());
    }
    spinFloat = new ui::SpinButton(frameIndicators);
    spinFloat->setGeometry(PixelRect(60, 60, 495, 435));
    spinPhoto = new ui::SpinButton(frameIndicators);
    spinPhoto->setGeometry(PixelRect(60, 1020, 495, 435));
    for (const LabelPlace& l : kLabels) {
        auto* label = new ui::TextLabel(l.text, frameIndicators);
        label->setGeometry(l.place.Pixels());
        label->setFont(ControlFont());
        this->*l.member = label;
    }
    for (const CheckPlace& c : kChecks) {
        auto* check = new ui::CheckOption(Option::Check, c.caption, this->*c.frame);
        check->setGeometry(c.place.Pixels());
        check->setFont(ControlFont());
        this->*c.member = check;
    }
    for (int kind = 0; kind < int(BGAnimate.size()); ++kind) {
        BGAnimate[kind] = new ui::CheckOption(Option::Option, kBackgrounds[kind].caption, frameBGs);
        BGAnimate[kind]->setGeometry(kBackgrounds[kind].place.Pixels());
    }
    for (const ButtonPlace& b : kButtons) {
        // The cast is needed because the two branches have unrelated pointer types, Panel3D and
        // SetupPanel, with no common type for the conditional expression.
        QWidget* container = b.frame ? static_cast<QWidget*>(this->*b.frame) : this;
        auto* button = new ui::LabelButton(b.caption, container);
        button->setGeometry(b.place.Pixels());
        this->*b.member = button;
    }
    // The information button is the other way round: red at rest, blue pressed.
    btnInfo->SetColours(ui::kRedText, ui::kBlueText);
    // Made after the frames and buttons, so it starts above them in Qt's stacking order. The
    // callback lets the chooser change the caption of the first background option without knowing
    // the panel.
    frameTiles = new TileChooser(
        session_, [this](const QString& caption) { BGAnimate[0]->SetCaption(caption); }, this);
    frameTiles->focusAfterPick = btnChooseTile;
}

void SetupPanel::BuildHints() {
    hints_ = new ui::HoverHints(
        *this, [this](const QString& text, const QColor& colour) { ShowHint(text, colour); });
    const std::pair<QWidget*, const char*> hints[] = {
        {btnAnimate[core::Centered], "Screen Saver Photos Will Be Centered On Screen"},
        {btnAnimate[core::Floating], "Screen Saver Photos Will Float About The Screen"},
        {btnAnimate[core::Calendar], "Screen Saver Displays A Monthly Calendar"},
        {btnAnimate[core::Thumbnails], "Screen Saver Displays Thumbnail Patterns"},
        {fldFloatTitle, "Controls How Fast The Photos Float"},
        {fldPhoto, "Controls How Long A Photo Will Be Displayed"},
        {fldPhotoValue, "Controls How Long A Photo Will Be Displayed"},
        {fldPhotoTime, "Controls How Long A Photo Will Be Displayed"},
        {btnVTrans, "Use Random Visual Effects With Photos"},
        {btnAudio, "Camera Clicks When A Photo Is Displayed"},
        {btnAccel, "Photos Accelerate As They Float"},
        {btnUseAnimation, "Screen Saver Will Use Background Graphics"},
        {BGAnimate[1], "Use Animated Starfield For Background"},
        {btnChooseTile, "Choose The Tile To Use As A Background"},
        {btnEdit, "Rearrange The Photos"},
        {btnImport, "Import BMP Graphics"},
        {btnOK, "Exit And Use These Settings"},
        {btnCancel, "Exit Without Saving Changes"},
    };
    for (const auto& [control, text] : hints) hints_->Add(*control, text);
    // Given as a function because this option's caption changes with the mode and the tile. The
    // comparison depends on the exact word that FloatingTilesCaption returns, so the two must be
    // changed together.
    hints_->Add(*BGAnimate[0], [this] {
        return BGAnimate[0]->Caption() == "Trails" ? "Photo Leaves Trails Behind Itself"
                                                   : "Use A Tiled Surface For Background";
    });
    hints_->Add(*btnInfo, "Discover the Tessera CD-ROM", ui::kRedText);
}

// Joins each control to its handler. The lambdas in the loops capture the index by value, since
// the loop variable is gone by the time a click arrives.
void SetupPanel::Connect() {
    for (int mode = 0; mode < int(btnAnimate.size()); ++mode)
        connect(btnAnimate[mode], &ui::CheckOption::clicked, this,
                [this, mode] { ModeClicked(mode); });
    for (int kind = 0; kind < int(BGAnimate.size()); ++kind)
        connect(BGAnimate[kind], &ui::CheckOption::clicked, this,
                [this, kind] { BackgroundClicked(kind); });
    connect(btnUseAnimation, &ui::CheckOption::clicked, this, &SetupPanel::BackgroundsClicked);
    // These three checks affect no other control, so one handler serves them all, with the
    // settings field to write given as a pointer to member.
    const std::pair<ui::CheckOption*, std::int16_t core::SaverSettings::*> flags[] = {
        {btnVTrans, &core::SaverSettings::Transitions},
        {btnAudio, &core::SaverSettings::CameraClicks},
        {btnAccel, &core::SaverSettings::Acceleration},
    };
    for (const auto& flag : flags) {
        ui::CheckOption* check = flag.first;
        std::int16_t core::SaverSettings::*field = flag.second;
        // Relies on the check having taken its new value before clicked is emitted. It stores
        // exactly 1 or 0, which matters because FillSetupPanel shows a check only for 1.
        connect(check, &ui::CheckOption::clicked, this, [this, check, field] {
            session_.cues.PlayClick();
            session_.settings.*field = check->Value() ? 1 : 0;
        });
    }
    connect(spinFloat, &ui::SpinButton::SpinDown, this, [this] { SpinFloat(-1); });
    connect(spinFloat, &ui::SpinButton::SpinUp, this, [this] { SpinFloat(+1); });
    connect(spinPhoto, &ui::SpinButton::SpinDown, this, [this] { SpinPhoto(-1); });
    connect(spinPhoto, &ui::SpinButton::SpinUp, this, [this] { SpinPhoto(+1); });

    const auto playClick = [this] { session_.cues.PlayClick(); };
    const auto playFromHere = [this] { session_.cues.PlayClickFromHere(); };
    connect(btnChooseTile, &ui::LabelButton::clicked, this, [this, playClick] {
        ui::RunClick(session_.pointer, *btnChooseTile, playClick,
                     [this] { frameTiles->OpenTileChooser(); });
    });
    connect(btnEdit, &ui::LabelButton::clicked, this, [this] {
        // The null argument means no sound is passed for this button. The test of editPhotos is
        // needed because it is assigned after construction, and calling an empty std::function
        // throws.
        ui::RunClick(session_.pointer, *btnEdit, nullptr, [this] {
            if (editPhotos) editPhotos();
        });
    });
    connect(btnImport, &ui::LabelButton::clicked, this, [this, playFromHere] {
        // Opens the import page without drawing every picture first; that page draws its own when
        // it is turned to.
        ui::RunClick(session_.pointer, *btnImport, playFromHere,
                     [this] { ShowInformation(kImportPage, false); });
    });
    connect(btnInfo, &ui::LabelButton::clicked, this, [this, playFromHere] {
        // This one sounds before it looks pressed.
        playFromHere();
        ui::RunClick(session_.pointer, *btnInfo, nullptr,
                     [this] { ShowInformation(kFirstPage, true); });
    });
    connect(btnOK, &ui::LabelButton::clicked, this, &SetupPanel::Ok);
    connect(btnCancel, &ui::LabelButton::clicked, this, &SetupPanel::Cancel);
}

// Works in layers: the mode rules first, then the stored values, then corrections where the second
// layer overrode the first. It calls the rule methods directly and not the click handlers, which
// would play a sound.
void SetupPanel::FillSetupPanel() {
    core::SaverSettings& s = session_.settings;
    // Must come first, because ApplyModeRules indexes kModeRules without a range check: a stored
    // DisplayMode of 7 would read past its four rows. The adjusted values go back into the
    // session, so OK stores them.
    s = PanelSettings(s);
    // For Calendar and Thumbnails this already sets BackgroundKind to 0. Since s is a reference, a
    // stored kind of 1 is 0 by the time SelectBackground reads it below.
    ApplyModeRules(s.DisplayMode);
    ShowFloatSpeed();
    ShowPhotoSeconds();
    // Any stored value other than 1 shows as unchecked, but stays in the settings until the check
    // is clicked.
    btnVTrans->SetValue(s.Transitions == 1);
    btnAudio->SetValue(s.CameraClicks == 1);
    btnAccel->SetValue(s.Acceleration == 1);
    btnUseAnimation->SetValue(s.BackgroundsOn == 1);
    // Replaces what the mode rules decided for both options, so a mode that bars the starfield has
    // to disable it again below.
    for (ui::CheckOption* option : BGAnimate) option->setEnabled(s.BackgroundsOn == 1);
    SelectBackground(s.BackgroundKind);
    // What steps 5 and 6 undid of the mode rules.
    if (s.DisplayMode == core::Floating) {
        BGAnimate[0]->SetCaption(FloatingTilesCaption(s.TileNumber));
        // SelectBackground has just enabled this button if the kind is tiles, while the Floating
        // row of kModeRules wants it off.
        btnChooseTile->setEnabled(false);
    } else if (kModeRules[s.DisplayMode].forceTiles) {
        BGAnimate[1]->setEnabled(false);
        SelectBackground(0);
        btnAudio->setEnabled(false);
    }
}

// Requires a mode from 0 to 3. Clicks pass an index of btnAnimate, and FillSetupPanel passes a
// value that PanelSettings has checked.
void SetupPanel::ApplyModeRules(int mode) {
    const ModeRule& rule = kModeRules[mode];
    for (int m = 0; m < int(btnAnimate.size()); ++m) btnAnimate[m]->SetValue(m == mode);
    spinFloat->setEnabled(rule.floatSpeed);
    SetBlue(fldFloatTitle, rule.floatSpeed);
    SetBlue(fldFloatLabel, rule.floatSpeed);
    btnVTrans->setEnabled(rule.transitions);
    spinPhoto->setEnabled(rule.photoTime);
    SetBlue(fldPhotoValue, rule.photoTime);
    SetBlue(fldPhotoTime, rule.photoTime);
    btnAccel->setEnabled(rule.acceleration);
    // In Floating mode, tile number 10 gives "Trails" and 11 gives "Tiles"; the other modes show
    // "Tiles" whatever the number.
    BGAnimate[0]->SetCaption(rule.trailsCaption ? FloatingTilesCaption(session_.settings.TileNumber)
                                                : "Tiles");
    // There is no else branch on purpose of the rule: Calendar and Thumbnails keep whatever
    // enabled state the option had before.
    if (rule.tilesOption) BGAnimate[0]->setEnabled(true);
    BGAnimate[1]->setEnabled(rule.starfield);
    btnChooseTile->setEnabled(rule.chooseTile);
    btnAudio->setEnabled(rule.cameraClicks);
    // Comes after the button states because SelectBackground sets btnChooseTile too; both rows
    // with forceTiles also have chooseTile set, so the results agree.
    if (rule.forceTiles) SelectBackground(0);
    session_.settings.DisplayMode = std::int16_t(mode);
}

// Keeps exactly one option selected and the stored kind equal to it. A kind outside 0 and 1 leaves
// the controls and the settings untouched.
void SetupPanel::SelectBackground(int kind) {
    if (kind < 0 || kind >= int(BGAnimate.size())) return;
    for (int k = 0; k < int(BGAnimate.size()); ++k) BGAnimate[k]->SetValue(k == kind);
    session_.settings.BackgroundKind = std::int16_t(kind);
    btnChooseTile->setEnabled(kind == 0);
}

void SetupPanel::ShowFloatSpeed() {
    fldFloatTitle->SetText(QString::fromStdString(FloatSpeedText(session_.settings.FloatSpeed)));
}

// Shows the stored number even when the spinner does not offer it: 90 appears as 90 until the
// first step, which gives 60 going down or 1 going up.
void SetupPanel::ShowPhotoSeconds() {
    fldPhotoValue->SetText(QString::number(session_.settings.PhotoSeconds));
}

void SetupPanel::ShowHint(const QString& text, const QColor& colour) {
    statusBar->SetTextColour(colour);
    statusBar->SetCaption(text);
}

void SetupPanel::ModeClicked(int mode) {
    session_.cues.PlayClick();
    ApplyModeRules(mode);
}

void SetupPanel::BackgroundClicked(int kind) {
    session_.cues.PlayClick();
    SelectBackground(kind);
}

// Switching backgrounds off only disables the two options; their selection and BackgroundKind are
// kept, so switching on again brings back the same choice.
void SetupPanel::BackgroundsClicked() {
    session_.cues.PlayClick();
    core::SaverSettings& s = session_.settings;
    const bool on = btnUseAnimation->Value();
    s.BackgroundsOn = on ? 1 : 0;
    for (ui::CheckOption* option : BGAnimate) option->setEnabled(on);
    // The option of the kept kind again; the rule runs only when that changes
    // the selection.
    if (on && s.BackgroundKind >= 0 && s.BackgroundKind < int(BGAnimate.size()) &&
        !BGAnimate[s.BackgroundKind]->Value())
        SelectBackground(s.BackgroundKind);
}

// For example, 38 steps up to 40 and down to 35, because StepFloatSpeed moves to the next multiple
// of 5 on that side.
void SetupPanel::SpinFloat(int step) {
    session_.settings.FloatSpeed = StepFloatSpeed(session_.settings.FloatSpeed, step);
    ShowFloatSpeed();
    // repaint draws at once instead of waiting for the event loop, so the new text is on screen
    // before the click sound is requested.
    fldFloatTitle->repaint();
    session_.cues.PlayClick();
}

// Unlike the speed, which stops at its ends, the seconds wrap: 1 steps down to 60, and 60 steps up
// to 1.
void SetupPanel::SpinPhoto(int step) {
    session_.settings.PhotoSeconds = StepPhotoSeconds(session_.settings.PhotoSeconds, step);
    ShowPhotoSeconds();
    fldPhotoValue->repaint();
    session_.cues.PlayClick();
}

void SetupPanel::ShowInformation(int page, bool loadPictures) {
    ShowPromo(session_, page, loadPictures, this);
}

// Other keys are not handed on to the base class, so its own key handling, such as a dialog's
// closing on Escape, does not run.
void SetupPanel::keyPressEvent(QKeyEvent* event) {
    // Enter is OK; while the tile chooser is open only a cell closes it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !frameTiles->isVisible())
        Ok();
}

bool SetupPanel::focusNextPrevChild(bool next) {
    // The open tile chooser covers every other control.
    if (!frameTiles->isVisible()) return FixedDialog::focusNextPrevChild(next);
    frameTiles->MoveFocus(next);
    // Tells Qt that the focus has been dealt with, so it does not go looking for another widget
    // under the chooser.
    return true;
}

void SetupPanel::Ok() {
    if (ending_) return;
    // Set before RunClick and never cleared, so a second Enter or a click on Cancel that arrives
    // during the first ending does nothing.
    ending_ = true;
    ui::RunClick(
        session_.pointer, *btnOK, [this] { session_.cues.PlayClickFromHere(); },
        [this] {
            // Saving comes first because its result decides the message and the exit status: 0
            // when written, 1 when not.
            const bool saved = core::WriteSettings(session_.programDir, session_.settings);
            editor::RestoreEditorCursor();
            // The old file stays as it was; the person at the panel is told,
            // and the folder goes to stderr for the one who started the program.
            if (!saved) {
                std::fprintf(stderr, "tessera: the settings could not be saved in %s\n",
                             session_.programDir.c_str());
                // Shown before EndProgram, while there is still a running program to show it.
                dialogs::ShowMessage(
                    core::NotWrittenText(core::kSettingsNotSaved, core::kSettingsFileName, {}),
                    session_);
            }
            platform::EndProgram(saved ? 0 : 1);
            Finish(saved ? 0 : 1);
        });
}

// Leaves the settings file alone; the changes made in memory are simply not written. The status is
// 0, since cancelling is not a failure.
void SetupPanel::Cancel() {
    if (ending_) return;
    ending_ = true;
    ui::RunClick(
        session_.pointer, *btnCancel, [this] { session_.cues.PlayClickFromHere(); },
        [this] {
            editor::RestoreEditorCursor();
            platform::EndProgram(0);
            Finish(0);
        });
}

int RunSetupPanel(core::Session& session) {
    SetupPanel panel(session);
    panel.FillSetupPanel();
    // Capturing the panel by reference works because the function object is a member of that panel
    // and cannot outlive it.
    panel.editPhotos = [&session, &panel] { editor::OpenEditor(session, &panel); };
    editor::BuildEditorCursor();
    ui::ShowModal(panel, session, core::WindowId::SetupPanel);
    // Ok and Cancel restore the cursor themselves; this call covers a panel that closed in some
    // other way.
    editor::RestoreEditorCursor();
    return panel.result();
}

} // namespace setup
