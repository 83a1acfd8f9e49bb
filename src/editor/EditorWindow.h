#pragma once
// The photo-arrangement editor: a strip of six installed photos over a matrix
// of twelve cells that shows the calendar or the saver arrangement. The user
// drags photos from the strip onto the cells and cells onto each other,
// double-clicks to preview, and saves, clears, randomizes the arrangement or
// keeps it as a named set. What the cells hold and every command's rules
// live in core::Matrix; the window draws it and passes the user's actions on.
//
// The cells and the strip images start a drag as soon as the mouse button
// goes down, so a plain click arrives as a drop of an image onto itself: one
// such drop is a click, a second one within 500 ms (timerMouse) a double
// click. The flag that remembers the first click is one for the whole program.
//
// From the keyboard: Tab and Shift+Tab reach every control, the arrow keys go
// from cell to cell of the matrix and along the strip, Space on a strip photo
// picks it up and Space on a cell drops it there (Escape puts it back), and
// Space on a cell with nothing picked up clicks it. Enter stays Return.
#include "core/Matrix.h"
#include "core/Session.h"
#include "core/SoundPlayer.h"
#include "dialogs/SearchTarget.h"
#include "editor/SetNameDialog.h"
#include "ui/Dialog.h"
#include "ui/HoverHints.h"
#include "ui/ImageBox.h"
#include "ui/LabelButton.h"
#include "ui/Panel3D.h"
#include "ui/SpinButton.h"
#include "ui/StockControls.h"
#include "ui/TextLabel.h"
#include "ui/ThumbnailCache.h"

#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>
#include <string>

namespace editor {

// Two clicks within this time are a double click.
inline constexpr int kDoubleClickMs = 500;

class EditorWindow : public ui::FixedDialog, public dialogs::PageTarget, public SetListView {
    Q_OBJECT
public:
    explicit EditorWindow(core::Session& session, QWidget* parent = nullptr);
    ~EditorWindow() override;

    // Opens the drop sound and fills the cells, the strip and the set list;
    // the window then shows the saver view.
    void OpenEditor();

    // The search dialog's refills.
    void FillCalendarPage(int month, int year) override;
    void FillSaverPage(int slot) override;
    // The set dialog's changes to the set list box.
    void InsertSetAtTop(const std::string& name) override;
    void ShowSets(const core::SetList& sets) override;
    void InstallationChanged() override { setNotStored_ = true; }

    const core::Matrix& Matrix() const { return matrix_; }
    // Picture files read so far: the strip and the cells read only what
    // they show.
    std::size_t PicturesRead() const { return pictures_.Decodes(); }

    // Runs the drag of a pressed cell or strip image, returning when it has
    // ended (a drop on this window meanwhile is handled after it). Tests
    // replace it: QTest's mouse moves start no drag.
    std::function<void(ui::ImageBox& box)> startDrag;

    ui::Panel3D* frameCalendar;
    std::array<ui::Panel3D*, 1> frameMList{};
    std::array<QWidget*, core::kStripImages> picFrame{};
    std::array<ui::ImageBox*, core::kStripImages> btnMList{};
    ui::ScrollBar* spinCal;
    ui::LabelButton* btnAddPS;
    ui::LabelButton* btnDelPS;
    ui::ListBox* listCalPS;
    std::array<ui::LabelButton*, 2> btnCalMode{}; // indexed by core::EditorMode
    ui::LabelButton* btnItemRem;
    ui::LabelButton* btnSearch;
    ui::LabelButton* btnRandCal;
    ui::Panel3D* frameCalMode;
    std::array<ui::Panel3D*, core::kMatrixCells> frameCal{};
    std::array<ui::ImageBox*, core::kMatrixCells> btnCal{};
    std::array<ui::Panel3D*, core::kMatrixCells> fldCal{};
    ui::SpinButton* spinMonths;
    ui::Panel3D* statusBar;
    ui::LabelButton* btnClearCal;
    ui::LabelButton* btnSaveCal;
    ui::LabelButton* btnCalDone;
    ui::ImageBox* imgHolder;
    QTimer* timerMouse;
    core::SoundPlayer& mciDrop;
    ui::TextLabel* fldDiskSpace;
    QLabel* glass1;
    QLabel* glass2;

    // The answer of the last question window: 200 OK, 100 Cancel.
    std::int16_t ConfirmResult = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildCells();
    void BuildHints();
    void Connect();
    // Draws the model: pictures that changed, tags, borders, captions, the
    // commands' states, the strip's scroll bar and the set list.
    void Sync();
    void ShowPicture(ui::ImageBox& box, std::string& shown, const std::string& picture);
    void ShowHint(const QString& text, const QColor& colour);
    void Click(ui::LabelButton& button, const std::function<void()>& action);
    void PlayClick();
    void Pointer(platform::PointerShape shape);
    // Shows a failure's text in the message window.
    std::function<void(std::string_view)> ShowFailure();
    // The installation changed under the editor (an update by the installer):
    // it is taken up at once while the editor is the window in front, else
    // once it is again; notSaved: a write was refused for it.
    void WatchInstallation();
    void TakeUpInstallation(bool notSaved = false);

    // The drag of a cell or strip image, and the drops on them.
    void BeginDrag(ui::ImageBox& box);
    std::optional<core::DragSource> SourceOf(const ui::ImageBox* box) const;
    void Dropped(core::DragSource target, ui::ImageBox* source);
    void HandleDrop(core::DragSource target, core::DragSource source);
    // A key on a cell or a strip image: the arrows, Space and Escape; false
    // for the keys it leaves to the window.
    bool BoxKey(core::DragSource box, const QKeyEvent& key);
    void SelfDrop(core::DragSource box);
    void ClickAction(core::DragSource box);
    void DoubleClickAction(core::DragSource box);
    void Preview(int photoNumber);

    void SwitchMode(core::EditorMode mode);
    void Spin(int direction);
    void AddSet();
    void Search();
    void Save();
    void Done();
    std::string SelectedSetText() const;

    core::Session& session_;
    core::Matrix matrix_;
    ui::ThumbnailCache pictures_;
    std::array<QWidget*, core::kMatrixCells> cellBorder_{};
    std::array<std::string, core::kMatrixCells> shownCell_;
    std::array<std::string, core::kStripImages> shownStrip_;
    std::vector<std::string> shownSets_;
    bool dragging_ = false;
    // The strip image whose photo Space picked up, until Space drops it.
    std::optional<int> heldStrip_;
    std::optional<std::pair<core::DragSource, core::DragSource>> pendingDrop_;
    quint64 dragPressTime_ = 0;
    bool closing_ = false;
    QFileSystemWatcher* installationWatch_;
    bool installationPending_ = false;
    bool setNotStored_ = false;
    int shownGeneration_ = 0;
};

// The setup panel's Edit Photos: fills the editor and shows it modally at
// its centred position; returns when Return has closed it.
void OpenEditor(core::Session& session, QWidget* parent = nullptr);

} // namespace editor
