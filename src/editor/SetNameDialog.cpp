/*
 * Runs the naming of a new set as a small state machine over two panels of equal size, the name
 * entry and the alert that takes its place. A typed name goes from Ok to CheckSetName, which
 * either has CreateSet store it or shows an alert; the replace alert leads on to ReplaceSet. Both
 * ways of storing end in Close, which passes the outcome on and closes the dialog. state_ decides
 * which button Enter stands for, and knownPosition_ carries the duplicate's place from the check
 * to the replace.
 */
#include "editor/SetNameDialog.h"

#include "core/WriteFailure.h"
#include "dialogs/MessageWindow.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QKeyEvent>

namespace editor {

using ui::PixelRect;

namespace {

constexpr double kLabelPoints = 12;
constexpr double kSmallPoints = 9.75;
const QColor kEntryFace(192, 192, 255);

// The alert texts spell the limits out, while the tests take them from core, so a changed limit
// needs its text changed here too.
constexpr const char* kLengthText = "Maximum 13 Characters.";
constexpr const char* kKnownText = "There is Already A Group With That Name.";
constexpr const char* kLimitText = "Maximum 500 Items";
// A name of characters that the set list's file cannot hold.
constexpr const char* kNotStorableText = "Only Western Latin Letters Allowed.";

// Both panels cover the window, the alert over the name entry.
constexpr int kPanelWidth = 3375, kPanelHeight = 1515;

// The member pointers let one table row say which panel is the button's parent and which field
// receives it, so BuildControls can make every button in one loop.
struct ButtonPlace {
    ui::Panel3D* SetNameDialog::*panel;
    ui::LabelButton* SetNameDialog::*button;
    const char* caption;
    const char* family;
    bool shown;
    ui::Place place;
};
using D = SetNameDialog;
// The alert buttons share one strip of the panel: Replace spans 2220 to 3120 and covers the place
// of both OK buttons, which start at 2700. Only the buttons of the current alert may therefore be
// visible.
constexpr ButtonPlace kButtons[] = {
    {&D::frameAsk, &D::btnCancel, "Cancel", "Arial", true, {1560, 1020, 795, 375}},
    {&D::frameAsk, &D::btnOK, "OK", "Arial", true, {2460, 1020, 735, 375}},
    {&D::frameAlert, &D::btnAlertOK, "OK", "Times New Roman", true, {2700, 960, 420, 330}},
    {&D::frameAlert, &D::btnPresetMaxOK, "OK", "Arial", false, {2700, 960, 420, 345}},
    {&D::frameAlert, &D::btnRep, "Replace", "Arial", false, {2220, 960, 900, 345}},
    {&D::frameAlert, &D::btnRepCancel, "Cancel", "Arial", false, {210, 960, 780, 345}},
};

} // namespace

SetNameDialog::SetNameDialog(core::Session& session, SetListView& setList, QWidget* parent)
    : FixedDialog(core::DesignedSize(core::WindowId::SetNameDialog), ui::WindowFrame::Titled,
                  parent),
      session_(session), setList_(setList) {
    // This comes before the connections because it assigns the button pointers, which have no
    // value until then.
    BuildControls();
    connect(btnOK, &ui::LabelButton::clicked, this, &SetNameDialog::Ok);
    connect(btnCancel, &ui::LabelButton::clicked, this, &SetNameDialog::Cancel);
    connect(btnAlertOK, &ui::LabelButton::clicked, this, &SetNameDialog::AlertOk);
    connect(btnPresetMaxOK, &ui::LabelButton::clicked, this, &SetNameDialog::PresetMaxOk);
    connect(btnRep, &ui::LabelButton::clicked, this, &SetNameDialog::Replace);
    connect(btnRepCancel, &ui::LabelButton::clicked, this, &SetNameDialog::RepCancel);
}

void SetNameDialog::BuildControls() {
    frameAsk = new ui::Panel3D(this);
    frameAsk->setGeometry(PixelRect(0, 0, kPanelWidth, kPanelHeight));
    askLabel = new ui::TextLabel("Name the New Set", frameAsk);
    askLabel->setGeometry(PixelRect(120, 180, 3135, 315));
    askLabel->setFont(ui::DesignFont("Arial", kLabelPoints, true));

    fldAsk = new QLineEdit(frameAsk);
    fldAsk->setGeometry(PixelRect(120, 540, 3135, 360));
    fldAsk->setFont(ui::DesignFont("Arial", kSmallPoints, true));
    QPalette entry = fldAsk->palette();
    entry.setColor(QPalette::Base, kEntryFace);
    entry.setColor(QPalette::Text, ui::kBlueText);
    fldAsk->setPalette(entry);
    // A plain text box of the classic look, a thin black border round the
    // face, in place of the desktop style's rounded frame and focus glow. A
    // style sheet draws its own face, so it is told the palette's colours.
    fldAsk->setStyleSheet(
        QString("QLineEdit { border: 1px solid black; padding: 0 2px; background: %1; color: %2; }")
            .arg(kEntryFace.name(), ui::kBlueText.name()));

    frameAlert = new ui::Panel3D(this);
    frameAlert->setGeometry(PixelRect(0, 0, kPanelWidth, kPanelHeight));
    fldAlert = new QLabel(frameAlert);
    fldAlert->setGeometry(PixelRect(180, 180, 3015, 615));
    fldAlert->setFont(ui::DesignFont("Arial", kLabelPoints, true));
    fldAlert->setWordWrap(true);
    fldAlert->setAlignment(Qt::AlignCenter);
    QPalette alert = fldAlert->palette();
    alert.setColor(QPalette::Window, ui::kFace);
    alert.setColor(QPalette::WindowText, ui::kBlueText);
    fldAlert->setPalette(alert);
    fldAlert->setAutoFillBackground(true);
    frameAlert->hide();

    for (const ButtonPlace& p : kButtons) {
        auto* button = new ui::LabelButton(p.caption, this->*p.panel);
        button->setGeometry(p.place.Pixels());
        button->setFont(ui::DesignFont(p.family, kSmallPoints, true));
        button->setVisible(p.shown);
        this->*p.button = button;
    }
    fldAsk->setFocus();
}

// Sets the visibility of all four alert buttons from the state, so nothing is left over from an
// earlier alert.
void SetNameDialog::ShowAlert(State state, const char* text) {
    state_ = state;
    fldAlert->setText(text);
    btnAlertOK->setVisible(state == State::LengthAlert || state == State::CharacterAlert);
    btnPresetMaxOK->setVisible(state == State::LimitAlert);
    btnRep->setVisible(state == State::ReplaceAlert);
    btnRepCancel->setVisible(state == State::ReplaceAlert);
    frameAlert->show();
    // The name entry under the alert is put away, so that keys pressed while
    // the alert shows cannot change the name behind it.
    frameAsk->hide();
    // With the focus on the dialog itself, Enter arrives in keyPressEvent and answers the alert.
    setFocus();
}

// Leaves the text box as it is, so the user comes back to the name typed before, and puts the
// alert's buttons back to their starting visibility.
void SetNameDialog::ShowNameEntry() {
    state_ = State::NameEntry;
    frameAlert->hide();
    btnRep->hide();
    btnRepCancel->hide();
    btnPresetMaxOK->hide();
    btnAlertOK->show();
    frameAsk->show();
    fldAsk->setFocus();
}

void SetNameDialog::ShowLimitAlert() {
    ShowAlert(State::LimitAlert, kLimitText);
}

// Ok and Replace both read the name through here, so the name stored over a duplicate has the same
// form as the one that was checked.
std::string SetNameDialog::TypedName() const {
    return core::SetName(fldAsk->text().toStdString());
}

core::SetSource SetNameDialog::Source() const {
    return {session_.installation.InstallDir, session_.calendar, session_.saver,
            &session_.installation};
}

void SetNameDialog::CheckSetName(const std::string& name) {
    const core::NameCheck check = core::CheckSetName(session_.sets, name);
    switch (check.verdict) {
    case core::NameVerdict::Empty:
        return;
    case core::NameVerdict::NotStorable:
        ShowAlert(State::CharacterAlert, kNotStorableText);
        return;
    case core::NameVerdict::TooLong:
        ShowAlert(State::LengthAlert, kLengthText);
        // A name that is too long is dropped and a single blank left in its place; the other
        // alerts keep the typed text.
        fldAsk->setText(" ");
        return;
    case core::NameVerdict::Known:
        // Kept for ReplaceSet, which runs in a later click. The name entry is hidden in between,
        // so the position still belongs to the typed name.
        knownPosition_ = check.position;
        ShowAlert(State::ReplaceAlert, kKnownText);
        return;
    case core::NameVerdict::Full:
        ShowLimitAlert();
        return;
    case core::NameVerdict::New:
        CreateSet(name);
        return;
    }
}

// The box gets its new row only after a successful store, so it does not list a set that was not
// written.
void SetNameDialog::CreateSet(const std::string& name) {
    const core::SetStored stored = core::CreateSet(Source(), session_.sets, name);
    if (stored.outcome == core::StoreOutcome::Stored) setList_.InsertSetAtTop(name);
    Close(stored);
}

// Needs an earlier CheckSetName that found the name as known, since knownPosition_ is set nowhere
// else.
void SetNameDialog::ReplaceSet(const std::string& name) {
    const core::SetStored stored = core::ReplaceSet(Source(), session_.sets, knownPosition_, name);
    if (stored.outcome == core::StoreOutcome::Stored) setList_.ShowSets(session_.sets);
    Close(stored);
}

// Every outcome ends in Finish, so after a failed store the user does not return to the name
// entry.
void SetNameDialog::Close(const core::SetStored& stored) {
    if (stored.outcome == core::StoreOutcome::Changed) setList_.InstallationChanged();
    // The set is not listed then; the message window says why.
    if (stored.outcome == core::StoreOutcome::WriteFailed)
        dialogs::ShowMessage(core::NotWrittenText(core::kSetNotSaved, stored.failed,
                                                  session_.installation.InstallDir),
                             session_);
    Finish();
}

void SetNameDialog::Ok() {
    ui::RunClick(
        session_.pointer, *btnOK, [this] { session_.cues.PlayClick(); },
        [this] {
            const std::string name = TypedName();
            // An empty name does nothing: no alert appears and the dialog stays open.
            if (!name.empty()) CheckSetName(name);
        });
}

void SetNameDialog::Cancel() {
    ui::RunClick(
        session_.pointer, *btnCancel, [this] { session_.cues.PlayClick(); }, [this] { Finish(); });
}

void SetNameDialog::AlertOk() {
    ui::RunClick(session_.pointer, *btnAlertOK, nullptr, [this] { ShowNameEntry(); });
}

// Unlike the other alerts' OK, this one closes the dialog, since a full list leaves no name to ask
// for.
void SetNameDialog::PresetMaxOk() {
    ui::RunClick(session_.pointer, *btnPresetMaxOK, nullptr, [this] {
        btnPresetMaxOK->hide();
        Finish();
    });
}

void SetNameDialog::Replace() {
    ui::RunClick(session_.pointer, *btnRep, nullptr, [this] {
        const std::string name = TypedName();
        // The alert is put away before storing, so a message about a failed write does not appear
        // together with the replace question.
        ShowNameEntry();
        ReplaceSet(name);
    });
}

void SetNameDialog::RepCancel() {
    ui::RunClick(session_.pointer, *btnRepCancel, nullptr, [this] { ShowNameEntry(); });
}

// QLineEdit lets Enter travel on to its parents, so it also arrives here while the user is typing.
// Other keys stop here and are not handed to the base class.
void SetNameDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return;
    switch (state_) {
    case State::NameEntry:
        return Ok();
    case State::LengthAlert:
    case State::CharacterAlert:
        return AlertOk();
    case State::ReplaceAlert:
        return Replace();
    case State::LimitAlert:
        return PresetMaxOk();
    }
}

void AskSetName(core::Session& session, SetListView& setList, QWidget* parent) {
    SetNameDialog window(session, setList, parent);
    // Done before the window is shown, so the name entry does not appear first.
    if (session.sets.size() >= core::kMaxSets) window.ShowLimitAlert();
    ui::ShowModal(window, session, core::WindowId::SetNameDialog);
}

} // namespace editor
