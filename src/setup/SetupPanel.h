#pragma once
// The setup panel: the configuration window of the saver. Each control
// writes its field of the settings in memory as it changes; OK (or Enter)
// stores them in MODEN1.DAT and ends the program, Cancel ends it without
// writing. While the tile chooser or a window opened from the panel is on
// screen, the panel's own controls cannot be used. Tab and Shift+Tab go from
// control to control from the top left (modes, spinners, check boxes, the
// background options, then the buttons), and Space works the one with the
// focus; Enter stays OK wherever the focus is.
#include "core/Session.h"
#include "setup/TileChooser.h"
#include "ui/CheckOption.h"
#include "ui/Dialog.h"
#include "ui/HoverHints.h"
#include "ui/LabelButton.h"
#include "ui/Panel3D.h"
#include "ui/SpinButton.h"
#include "ui/TextLabel.h"

#include <array>
#include <functional>

namespace setup {

inline constexpr const char* kPanelCaption = "Tessera Screen Saver 1.6";

class SetupPanel : public ui::FixedDialog {
    Q_OBJECT
public:
    explicit SetupPanel(core::Session& session, QWidget* parent = nullptr);

    // Puts the settings into the controls, without a sound.
    void FillSetupPanel();

    // Edit Photos' action: fills and shows the editor once there is one.
    std::function<void()> editPhotos;

    ui::Panel3D* frameModes;
    std::array<ui::CheckOption*, 4> btnAnimate{}; // indexed by DisplayMode
    ui::Panel3D* frameIndicators;
    ui::SpinButton* spinFloat;
    ui::TextLabel* fldFloatTitle;
    ui::TextLabel* fldFloatLabel;
    ui::TextLabel* fldPhoto;
    ui::SpinButton* spinPhoto;
    ui::TextLabel* fldPhotoValue;
    ui::TextLabel* fldPhotoTime;
    ui::Panel3D* frameChecks;
    ui::CheckOption* btnVTrans;
    ui::CheckOption* btnAudio;
    ui::CheckOption* btnAccel;
    ui::Panel3D* frameBGs;
    ui::CheckOption* btnUseAnimation;
    std::array<ui::CheckOption*, 2> BGAnimate{}; // indexed by BackgroundKind
    ui::LabelButton* btnChooseTile;
    ui::LabelButton* btnInfo;
    ui::LabelButton* btnImport;
    ui::LabelButton* btnEdit;
    ui::LabelButton* btnCancel;
    ui::LabelButton* btnOK;
    ui::Panel3D* statusBar;
    TileChooser* frameTiles;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void BuildControls();
    void BuildHints();
    void Connect();

    // The mode rules for a mode, without a sound; DisplayMode takes the mode.
    void ApplyModeRules(int mode);
    // The background rule; nothing for a kind without an option.
    void SelectBackground(int kind);
    void ShowFloatSpeed();
    void ShowPhotoSeconds();
    void ShowHint(const QString& text, const QColor& colour);

    void ModeClicked(int mode);
    void BackgroundClicked(int kind);
    void BackgroundsClicked();
    void SpinFloat(int step);
    void SpinPhoto(int step);
    void ShowInformation(int page, bool loadPictures);
    void Ok();
    void Cancel();

    core::Session& session_;
    ui::HoverHints* hints_ = nullptr;
    bool ending_ = false;
};

// Configuration mode's panel: fills it from the settings, builds the editor's
// cursor, shows the panel modally at its centred position with the normal
// pointer, and returns when it has closed (OK and Cancel end the program
// themselves). Returns the exit status for a panel that closed otherwise.
int RunSetupPanel(core::Session& session);

} // namespace setup
