#pragma once
// The new-set naming dialog: asks for a name, refuses one that is too long,
// offers to replace the set that has the name already, and stores the current
// arrangements as that set. With the set list full it shows only the limit
// alert. The editor opens it inside its save-set button's click, which gives
// the button its normal look again when the dialog has closed.
#include "core/Session.h"
#include "core/SetNaming.h"
#include "ui/Dialog.h"
#include "ui/LabelButton.h"
#include "ui/Panel3D.h"
#include "ui/TextLabel.h"

#include <QLabel>
#include <QLineEdit>
#include <string>

namespace editor {

// The editor's set list box, as the dialog updates it.
class SetListView {
public:
    virtual ~SetListView() = default;
    // A new set: its name goes at the top of the box.
    virtual void InsertSetAtTop(const std::string& name) = 0;
    // After a replace: the box is cleared and filled with every name in list order.
    virtual void ShowSets(const core::SetList& sets) = 0;
    // Nothing was stored: the installation changed since it was read.
    virtual void InstallationChanged() = 0;
};

class SetNameDialog : public ui::FixedDialog {
    Q_OBJECT
public:
    // CharacterAlert: a name the set list cannot store; it leaves as the length alert does.
    enum class State { NameEntry, LengthAlert, CharacterAlert, ReplaceAlert, LimitAlert };

    SetNameDialog(core::Session& session, SetListView& setList, QWidget* parent = nullptr);

    // The limit alert in place of the name entry: its OK closes the dialog.
    void ShowLimitAlert();
    State CurrentState() const { return state_; }

    // The name rules and the duplicate test on a name (without its leading and
    // trailing blanks); then the set is created or an alert shown.
    void CheckSetName(const std::string& name);
    void CreateSet(const std::string& name);
    // Stores the arrangements over the set found by CheckSetName.
    void ReplaceSet(const std::string& name);

    ui::Panel3D* frameAsk;
    ui::TextLabel* askLabel;
    QLineEdit* fldAsk;
    ui::LabelButton* btnCancel;
    ui::LabelButton* btnOK;
    ui::Panel3D* frameAlert;
    QLabel* fldAlert;
    ui::LabelButton* btnAlertOK;
    ui::LabelButton* btnPresetMaxOK;
    ui::LabelButton* btnRep;
    ui::LabelButton* btnRepCancel;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void ShowAlert(State state, const char* text);
    void ShowNameEntry();
    void Ok();
    void Cancel();
    void AlertOk();
    void PresetMaxOk();
    void Replace();
    void RepCancel();
    std::string TypedName() const;
    core::SetSource Source() const;
    void Close(const core::SetStored& stored);

    core::Session& session_;
    SetListView& setList_;
    State state_ = State::NameEntry;
    int knownPosition_ = 0;
};

// Opens the dialog modally at its centred position: in the limit alert when
// the set list is full, else in the name entry with an empty text box.
void AskSetName(core::Session& session, SetListView& setList, QWidget* parent = nullptr);

} // namespace editor
