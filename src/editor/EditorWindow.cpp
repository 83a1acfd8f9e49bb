/*
 * Lets the user arrange photos in a matrix of cells fed from a strip of images, by mouse or
 * keyboard. The arrangement lives in matrix_: handlers pass input to it, and Sync then copies its
 * state back into the widgets. A left press on a box starts a drag, even for a plain click; a drop
 * on the same box counts as a click, and a second one within the timer's time as a double click.
 * Drops wait until their drag has ended, and a changed installation waits until no other window
 * lies above this one.
 */
#include "editor/EditorWindow.h"

#include "core/HostPath.h"
#include "core/InstallationChange.h"
#include "core/SystemFolders.h"
#include "dialogs/ConfirmWindow.h"
#include "dialogs/MessageWindow.h"
#include "dialogs/SearchDialog.h"
#include "editor/MagnifierCursor.h"
#include "editor/SinglePhotoView.h"
#include "platform/Pointer.h"
#include "saver/CalendarWindow.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include <vector>

namespace editor {

namespace {

using core::DragSource;
using core::EditorMode;
using platform::PointerShape;
using ui::PixelRect;

using ui::Place;

// The image of a cell or of a strip image, and the panel of a cell.
constexpr Place kImage{0, 0, 930, 1380};
constexpr Place kCellPanel{0, 0, 1080, 1530};
// The image leaves 75 twips of the panel on each side (75 + 930 + 75 = 1080). The border below
// starts at 30 and ends at 1050, while the image ends at 1005, so 45 twips of border show around
// it and 30 of the panel remain outside.
constexpr Place kCellImage{75, 75, 930, 1380};
// The frame of a strip photo picked up by the keyboard.
const QColor kHeldColour(255, 0, 0);
constexpr int kHeldWidth = 3;
// The border drawn around a cell's image, three pixels wide.
constexpr Place kCellBorder{30, 30, 1020, 1470};
constexpr int kStripLefts[core::kStripImages] = {120, 1080, 2040, 3000, 3960, 4920};
constexpr int kStripTop = 60;
constexpr int kCellPitch = 1200, kCellLeft = 60;
constexpr int kCellTops[2] = {240, 2160}, kCaptionTops[2] = {1800, 3720};
constexpr int kCaptionHeight = 285;

QFont CommandFont() {
    return ui::DesignFont("Arial", 12, true);
}

// Blue leaves the switch and shares the final return, which also gives a value outside the
// enumeration a colour.
QColor BorderColour(core::CellBorder border) {
    switch (border) {
    case core::CellBorder::Red:
        return QColor(255, 0, 0);
    case core::CellBorder::Black:
        return QColor(0, 0, 0);
    case core::CellBorder::Blue:
        break;
    }
    return QColor(0, 0, 255);
}

// The drag of a box: what it shows under the pointer, until the button goes up.
void RealDrag(ui::ImageBox& box) {
    auto* drag = new QDrag(&box);
    drag->setMimeData(box.MakeDragData());
    const QImage shown = box.Frame();
    if (!shown.isNull()) {
        drag->setPixmap(QPixmap::fromImage(shown));
        // The hot spot is the pointer's place inside the box, so the picture keeps the position
        // under the pointer at which it was taken hold of.
        drag->setHotSpot(box.mapFromGlobal(QCursor::pos()));
    }
    // This returns when the drag has ended, so the drop is signalled while BeginDrag is still
    // waiting for startDrag.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

} // namespace

// Strip images and cell images have the same size, so one picture store scaled to kImage serves
// both. The dragging itself sits in the startDrag member, where it can be replaced.
EditorWindow::EditorWindow(core::Session& session, QWidget* parent)
    : FixedDialog(core::DesignedSize(core::WindowId::EditorWindow), ui::WindowFrame::Titled,
                  parent),
      startDrag(RealDrag), mciDrop(session.cues.mciDrop), session_(session),
      matrix_(session, session.clock, session.random),
      pictures_(QSize(ui::Px(kImage.width), ui::Px(kImage.height))) {
    setWindowTitle("Tessera Photo Arrangement");
    setFont(ui::DesignFont("Arial", 9.75, true));
    // Without tracking, move events would come only while a button is held, and mouseMoveEvent
    // would miss the plain movement it waits for.
    setMouseTracking(true);
    // The order matters: BuildCells puts its panels into frameCalMode and chains the tab order
    // through the buttons made here, and the hints and connections need the finished widgets of
    // both.
    BuildControls();
    BuildCells();
    BuildHints();
    Connect();
    installationWatch_ = new QFileSystemWatcher(this);
    connect(installationWatch_, &QFileSystemWatcher::directoryChanged, this,
            [this] { TakeUpInstallation(); });
    Sync();
}

EditorWindow::~EditorWindow() {
    // The first click's flag ends with the double-click time; a window that
    // closes before then takes the time with it, so it ends the flag too.
    if (timerMouse->isActive()) session_.doubleClickFlag = false;
    session_.cues.CloseDropSound();
}

void EditorWindow::Pointer(PointerShape shape) {
    platform::SetScreenPointer(session_.pointer, shape);
}

void EditorWindow::BuildControls() {
    // The controls of the design, by kind, with their places in twips inside
    // their containers.
    const struct {
        // Holds the addresses of the members, not their values, because the panels do not exist
        // yet when the table is filled. A container is read when the loop reaches its row, so it
        // must stand above the panels inside it; frameCalendar is therefore first.
        ui::Panel3D** panel;
        ui::Panel3D** container; // null: the window
        Place place;
    } panels[] = {
        {&frameCalendar, nullptr, {0, 0, 7995, 7245}},
        {&frameMList[0], &frameCalendar, {120, 180, 5955, 1830}},
        {&frameCalMode, &frameCalendar, {180, 2520, 7215, 4095}},
        {&statusBar, &frameCalendar, {180, 6720, 4335, 375}},
    };
    for (const auto& p : panels) {
        QWidget* container = p.container ? static_cast<QWidget*>(*p.container) : this;
        *p.panel = new ui::Panel3D(container);
        (*p.panel)->setGeometry(p.place.Pixels());
    }
    statusBar->setFont(CommandFont());

    // The scratch image lies behind the matrix frame.
    imgHolder = new ui::ImageBox(frameCalendar);
    imgHolder->setGeometry(PixelRect(4200, 2280, 615, 495));
    imgHolder->setEnabled(false);
    imgHolder->lower();

    for (int i = 0; i < core::kStripImages; ++i) {
        picFrame[i] = new QWidget(frameMList[0]);
        picFrame[i]->setGeometry(PixelRect(kStripLefts[i], kStripTop, kImage.width, kImage.height));
        UseFrameCursor(*picFrame[i]);
        btnMList[i] = new ui::ImageBox(picFrame[i]);
        btnMList[i]->setGeometry(kImage.Pixels());
        btnMList[i]->SetFill(true);
        // Tag 0 stands for no photo, as photo number 0 does in the matrix; Sync later writes the
        // real numbers.
        btnMList[i]->SetTag("0");
    }
    spinCal = new ui::ScrollBar(Qt::Horizontal, frameMList[0]);
    spinCal->setGeometry(PixelRect(120, 1500, 5715, 240));
    // Positions count from 1, and a range of 1 to 1 leaves nothing to scroll until Sync sets the
    // real maximum. A page step moves by a whole strip.
    spinCal->setRange(1, 1);
    spinCal->setPageStep(core::kStripImages);

    listCalPS = new ui::ListBox(frameCalendar);
    listCalPS->setGeometry(PixelRect(6180, 660, 1635, 1290));
    listCalPS->setFont(ui::DesignFont("Arial", 9.75, true));
    listCalPS->setSelectionMode(QAbstractItemView::SingleSelection);

    spinMonths = new ui::SpinButton(frameCalendar);
    spinMonths->setGeometry(PixelRect(7500, 2520, 375, 4035));

    const struct {
        ui::LabelButton** button;
        Place place;
        const char* caption;
    } buttons[] = {
        {&btnAddPS, {6180, 180, 690, 390}, "Save"},
        {&btnDelPS, {6960, 180, 840, 390}, "Delete"},
        {&btnCalMode[int(EditorMode::Calendar)], {180, 2100, 1680, 390}, "Edit Calendar"},
        {&btnCalMode[int(EditorMode::Saver)], {1860, 2100, 2160, 390}, "Edit Screen Saver"},
        {&btnItemRem, {4260, 2100, 1080, 390}, "Remove"},
        {&btnSearch, {5400, 2100, 930, 390}, "Search"},
        {&btnRandCal, {6420, 2100, 1440, 390}, "Randomize"},
        {&btnClearCal, {4620, 6720, 720, 390}, "Clear"},
        {&btnSaveCal, {5400, 6720, 810, 390}, "Save"},
        {&btnCalDone, {6300, 6720, 1560, 390}, "Return"},
    };
    for (const auto& b : buttons) {
        *b.button = new ui::LabelButton(b.caption, frameCalendar);
        (*b.button)->setGeometry(b.place.Pixels());
        (*b.button)->setFont(CommandFont());
    }

    timerMouse = new QTimer(this);
    timerMouse->setInterval(kDoubleClickMs);

    // The hidden helpers, outside the visible area.
    fldDiskSpace = new ui::TextLabel("", this);
    fldDiskSpace->hide();
    glass1 = new QLabel(this);
    glass2 = new QLabel(this);
    for (auto [label, icon] : {std::pair{glass1, &Glass1()}, std::pair{glass2, &Glass2()}}) {
        label->setPixmap(QPixmap::fromImage(IconPicture(*icon)));
        label->setGeometry(-core::kIconSide, -core::kIconSide, core::kIconSide, core::kIconSide);
        label->hide();
    }
}

// Cells are numbered along the rows, six to a row. Cell 7 is in row 1, column 1: its left is 60 +
// 1200 = 1260, its top 2160 and its caption's top 3720, which is 30 twips below the panel's end at
// 2160 + 1530 = 3690.
void EditorWindow::BuildCells() {
    for (int i = 0; i < core::kMatrixCells; ++i) {
        const int row = i / core::kStripImages, left = kCellLeft + kCellPitch * (i % 6);
        frameCal[i] = new ui::Panel3D(frameCalMode);
        frameCal[i]->setGeometry(
            PixelRect(left, kCellTops[row], kCellPanel.width, kCellPanel.height));
        // Made before the image so that it lies beneath it. It is a filled rectangle of which the
        // image leaves just the rim visible.
        cellBorder_[i] = new QWidget(frameCal[i]);
        cellBorder_[i]->setGeometry(kCellBorder.Pixels());
        cellBorder_[i]->setAutoFillBackground(true);
        btnCal[i] = new ui::ImageBox(frameCal[i]);
        btnCal[i]->setGeometry(kCellImage.Pixels());
        btnCal[i]->SetFill(true);
        btnCal[i]->SetTag("0");
        fldCal[i] = new ui::Panel3D(frameCalMode);
        fldCal[i]->setGeometry(
            PixelRect(left, kCaptionTops[row], kCellPanel.width, kCaptionHeight));
        fldCal[i]->setFont(ui::DesignFont("Arial", 9.75, false));
    }
    for (ui::ImageBox* box : btnCal) {
        box->SetDropTarget(true);
        box->setFocusPolicy(Qt::TabFocus);
        // The filter lets the window see presses and keys before the box does, which is how it
        // starts drags and handles Space and the arrows.
        box->installEventFilter(this);
    }
    for (ui::ImageBox* box : btnMList) {
        box->SetDropTarget(true);
        box->setFocusPolicy(Qt::TabFocus);
        box->installEventFilter(this);
    }
    // Tab and Shift+Tab go from the top left down: the strip, the set list's
    // commands, the mode and command row, the matrix and its spin button, the
    // bottom row.
    std::vector<QWidget*> order(btnMList.begin(), btnMList.end());
    order.insert(order.end(),
                 {spinCal, btnAddPS, btnDelPS, listCalPS, btnCalMode[int(EditorMode::Calendar)],
                  btnCalMode[int(EditorMode::Saver)], btnItemRem, btnSearch, btnRandCal});
    order.insert(order.end(), btnCal.begin(), btnCal.end());
    order.insert(order.end(), {spinMonths, btnClearCal, btnSaveCal, btnCalDone});
    // Links the widgets pair by pair from front to back; a later pair builds on the one before it,
    // so the calls must keep the order of the list.
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void EditorWindow::BuildHints() {
    const auto show = [this](const QString& text, const QColor& colour) { ShowHint(text, colour); };
    // Each of the three panels blanks the line where nothing else lies.
    auto* window = new ui::HoverHints(*frameCalendar, show);
    auto* strip = new ui::HoverHints(*frameMList[0], show);
    auto* matrix = new ui::HoverHints(*frameCalMode, show);
    const std::pair<QWidget*, const char*> hints[] = {
        {btnAddPS, "Save Current Choices"},
        {btnDelPS, "Delete Selected Group From The List"},
        {listCalPS, "Double-Click To Load Saved Photos"},
        {btnCalMode[int(EditorMode::Calendar)], "Edit The Calendar Photos"},
        {btnCalMode[int(EditorMode::Saver)], "Edit The Screen Saver Photos"},
        {btnItemRem, "Removes The Selected Photo"},
        {btnRandCal, "Randomizes The Photo Arrangement"},
        {btnClearCal, "Clears The Photo Arrangement"},
        {btnSaveCal, "Saves The Photo Arrangement"},
        {btnCalDone, "Return To Screen Saver Setup"},
    };
    for (const auto& [control, text] : hints) window->Add(*control, text);
    // A function instead of a fixed text, because the button's meaning depends on the mode at the
    // moment the hint is shown.
    window->Add(*btnSearch, [this] {
        return matrix_.Mode() == EditorMode::Calendar ? "Search For Any Calendar Month"
                                                      : "Search For Any Screen Saver Photo";
    });
    // Neighbouring boxes alternate between two hints, so moving along a row brings up both.
    for (int i = 0; i < core::kMatrixCells; ++i)
        matrix->Add(*btnCal[i],
                    i % 2 == 0 ? "Double Click To Preview" : "Drag And Drop To Rearrange Photos");
    for (int i = 0; i < core::kStripImages; ++i)
        strip->Add(*btnMList[i],
                   i % 2 == 0 ? "Drag Photos To The Matrix Below" : "Double Click To Preview");
}

void EditorWindow::Connect() {
    // The index is captured by value, so a box's signal names its own place as the target; the box
    // passed along is the one the drag came from.
    for (int i = 0; i < core::kMatrixCells; ++i)
        connect(btnCal[i], &ui::ImageBox::Dropped, this, [this, i](ui::ImageBox* source) {
            Dropped({DragSource::Kind::Cell, i}, source);
        });
    for (int i = 0; i < core::kStripImages; ++i)
        connect(btnMList[i], &ui::ImageBox::Dropped, this, [this, i](ui::ImageBox* source) {
            Dropped({DragSource::Kind::Strip, i}, source);
        });
    // The timer repeats by default, so the handler stops it. Its running out means that the next
    // click is a first click again.
    connect(timerMouse, &QTimer::timeout, this, [this] {
        session_.doubleClickFlag = false;
        timerMouse->stop();
    });

    connect(btnAddPS, &ui::LabelButton::clicked, this, &EditorWindow::AddSet);
    connect(btnDelPS, &ui::LabelButton::clicked, this, [this] {
        // The selected name is read when the click is carried out, not when the connection is
        // made.
        Click(*btnDelPS, [this] { matrix_.DeleteSet(SelectedSetText(), ShowFailure()); });
    });
    for (EditorMode mode : {EditorMode::Calendar, EditorMode::Saver})
        connect(btnCalMode[int(mode)], &ui::LabelButton::clicked, this,
                [this, mode] { SwitchMode(mode); });
    connect(btnItemRem, &ui::LabelButton::clicked, this,
            [this] { Click(*btnItemRem, [this] { matrix_.RemoveSelected(); }); });
    connect(btnSearch, &ui::LabelButton::clicked, this, &EditorWindow::Search);
    connect(btnRandCal, &ui::LabelButton::clicked, this, [this] {
        Click(*btnRandCal, [this] {
            if (matrix_.Mode() == EditorMode::Calendar)
                matrix_.RandomizeCalendar();
            else
                matrix_.RandomizeSaver();
        });
    });
    connect(btnClearCal, &ui::LabelButton::clicked, this,
            [this] { Click(*btnClearCal, [this] { matrix_.ClearArrangement(matrix_.Mode()); }); });
    connect(btnSaveCal, &ui::LabelButton::clicked, this, &EditorWindow::Save);
    connect(btnCalDone, &ui::LabelButton::clicked, this, &EditorWindow::Done);

    // Spin takes a direction flag, 1 for down and 0 for up, and not a signed step as in the search
    // dialog.
    connect(spinMonths, &ui::SpinButton::SpinDown, this, [this] { Spin(1); });
    connect(spinMonths, &ui::SpinButton::SpinUp, this, [this] { Spin(0); });
    connect(spinCal, &QScrollBar::valueChanged, this, [this](int value) {
        // A photo picked up from the strip by the keyboard is put back: its
        // place now shows another.
        heldStrip_.reset();
        matrix_.ScrollStrip(value);
        Sync();
    });
    // The matrix is told about the selection because the commands that Sync enables or disables
    // come from it.
    connect(listCalPS, &QListWidget::itemSelectionChanged, this, [this] {
        matrix_.SelectSetText(SelectedSetText());
        Sync();
    });
    // A double click, or Space, loads the set.
    const auto loadSet = [this] {
        Pointer(PointerShape::Hourglass);
        matrix_.LoadSet(SelectedSetText());
        Sync();
        Pointer(PointerShape::Default);
    };
    connect(listCalPS, &QListWidget::itemDoubleClicked, this, loadSet);
    connect(listCalPS, &ui::ListBox::Chosen, this, loadSet);
}

// The window has to be constructed before this runs, and this has to run before it is shown. The
// matrix takes up a changed installation first, so that the folders watched, the sound opened and
// the arrangement loaded belong to the same one.
void EditorWindow::OpenEditor() {
    // What the panel read may have changed since; where the photos came from
    // is read now, to carry the arrangements over a later update.
    matrix_.TakeUpChangedInstallation();
    // Origins already in the session are kept and not read again.
    if (!session_.origins) core::ReadPhotoOrigins(session_);
    WatchInstallation();
    session_.cues.OpenDropSound(session_.installation.InstallDir);
    matrix_.OpenEditor();
    Sync();
}

// Replaces the whole watch list and can be called repeatedly. The old folders go first, or a
// former installation folder would still report changes.
void EditorWindow::WatchInstallation() {
    // The installation folder is replaced by an update (the folder watched
    // moves away), the record rewritten when another installation is made.
    if (!installationWatch_->directories().isEmpty())
        installationWatch_->removePaths(installationWatch_->directories());
    QStringList folders;
    // A path that comes out empty is left out of the list.
    for (const std::string& folder :
         {core::HostPath(session_.installation.InstallDir), core::HostPath(core::WindowsFolder())})
        if (!folder.empty()) folders << QString::fromStdString(folder);
    installationWatch_->addPaths(folders);
}

// Carries a change of the installation into the matrix and the widgets. A change reported while
// another modal window is on top is just noted in installationPending_, and changeEvent calls
// again when the editor is active. With notSaved set it runs at once, since the caller has a
// failed store to report.
void EditorWindow::TakeUpInstallation(bool notSaved) {
    if (closing_) return;
    if (!notSaved && QApplication::activeModalWidget() != this) {
        installationPending_ = true;
        return;
    }
    installationPending_ = false;
    const std::optional<std::string> notice = matrix_.TakeUpChangedInstallation(notSaved);
    // The strip may now hold other photos at the same index, so a photo picked up by the keyboard
    // is let go.
    heldStrip_.reset();
    Sync();
    // Told after Sync, so the editor behind the message already shows the new state.
    if (notice) ShowFailure()(*notice);
}

// The zero timer runs the work after the activation event has been dealt with, because it may open
// a message window. With this window as its context the call is dropped if the window is gone by
// then.
void EditorWindow::changeEvent(QEvent* event) {
    FixedDialog::changeEvent(event);
    // Back in front after a window of its own or of another program.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && installationPending_)
        QTimer::singleShot(0, this, [this] { TakeUpInstallation(); });
}

// The search dialog calls this from its OK while it is still open, so the page is shown here
// without waiting for the dialog to close.
void EditorWindow::FillCalendarPage(int month, int year) {
    matrix_.FillCalendarPage(month, year);
    Sync();
}

void EditorWindow::FillSaverPage(int slot) {
    matrix_.FillSaverPage(slot);
    Sync();
}

// Remembers in shown, one string for each box, which picture the box has. An unchanged name
// returns early, which spares fetching and drawing the picture again at each Sync; an empty name
// clears the box.
void EditorWindow::ShowPicture(ui::ImageBox& box, std::string& shown, const std::string& picture) {
    if (picture == shown) return;
    shown = picture;
    if (picture.empty())
        box.Clear();
    else
        box.SetPicture(pictures_.Picture(picture));
}

// Copies the matrix into the widgets and can be called after any command, more than once if need
// be: pictures and set names are compared with what is on screen and redone on a difference.
// Nothing flows back to the matrix, as the signals of the scroll bar and the list are blocked
// while they are written.
void EditorWindow::Sync() {
    if (matrix_.Generation() != shownGeneration_) {
        // Another installation: its pictures may differ under the same names.
        shownGeneration_ = matrix_.Generation();
        pictures_.Forget();
        shownCell_ = {};
        shownStrip_ = {};
        // The installation may now lie in another folder, so the watch moves with it.
        WatchInstallation();
    }
    const core::EditorCommands& commands = matrix_.Commands();
    for (int i = 0; i < core::kMatrixCells; ++i) {
        const core::MatrixCell& cell = matrix_.Cells()[std::size_t(i)];
        ShowPicture(*btnCal[i], shownCell_[i], cell.picture);
        btnCal[i]->SetTag(QString::number(cell.photoNumber));
        const QColor border = BorderColour(cell.border);
        btnCal[i]->SetBorderColour(border);
        // The border widget fills its background from the palette's window colour, so changing
        // that one role recolours the rim.
        QPalette palette = cellBorder_[i]->palette();
        palette.setColor(QPalette::Window, border);
        cellBorder_[i]->setPalette(palette);
        fldCal[i]->SetCaption(QString::fromStdString(cell.caption));
    }
    for (int i = 0; i < core::kStripImages; ++i) {
        const core::StripImage& image = matrix_.Strip()[std::size_t(i)];
        ShowPicture(*btnMList[i], shownStrip_[i], image.picture);
        btnMList[i]->SetTag(QString::number(image.photoNumber));
        // An image without a photo is hidden, which also keeps the arrow keys in BoxKey from
        // moving to it.
        btnMList[i]->setVisible(image.photoNumber > 0);
        // A photo picked up by the keyboard shows a red frame.
        btnMList[i]->SetBorderColour(
            heldStrip_ == i ? std::optional<QColor>(kHeldColour) : std::nullopt, kHeldWidth);
    }
    {
        // Unblocked, the two calls below could emit valueChanged, whose handler lets go of a held
        // photo, scrolls the matrix and calls Sync again.
        const QSignalBlocker quiet(spinCal);
        // The range goes before the value because the scroll bar limits a value to its present
        // range: with an old maximum of 10, a new value of 25 would end up as 10.
        spinCal->setRange(1, matrix_.StripMaximum());
        spinCal->setValue(matrix_.StripValue());
        spinCal->setEnabled(matrix_.StripEnabled());
    }
    const std::pair<ui::LabelButton*, bool> enabled[] = {
        {btnAddPS, commands.addSet},  {btnDelPS, commands.deleteSet}, {btnItemRem, commands.remove},
        {btnSearch, commands.search}, {btnClearCal, commands.clear},  {btnSaveCal, commands.save},
    };
    for (const auto& [button, on] : enabled) button->setEnabled(on);
    for (EditorMode mode : {EditorMode::Calendar, EditorMode::Saver})
        btnCalMode[int(mode)]->SetPressedLook(matrix_.Mode() == mode);
    // Refilling the list loses its selection, so it is done just when the names differ. With the
    // signals blocked, the matrix is not told of that loss.
    if (matrix_.SetNames() != shownSets_) {
        shownSets_ = matrix_.SetNames();
        const QSignalBlocker quiet(listCalPS);
        listCalPS->clear();
        for (const std::string& name : shownSets_) listCalPS->addItem(QString::fromStdString(name));
    }
}

void EditorWindow::ShowHint(const QString& text, const QColor& colour) {
    statusBar->SetTextColour(colour);
    statusBar->SetCaption(text);
}

void EditorWindow::PlayClick() {
    session_.cues.PlayClick();
}

// Wraps a command button's work in the shared click handling and brings the widgets up to date
// afterwards. The action is captured by reference, so this relies on RunClick calling it before it
// returns.
void EditorWindow::Click(ui::LabelButton& button, const std::function<void()>& action) {
    ui::RunClick(
        session_.pointer, button, [this] { PlayClick(); },
        [this, &action] {
            action();
            // An action can run windows of its own, so the editor may be closing by now; the
            // widgets are then left as they are.
            if (!closing_) Sync();
        });
}

// The list allows a single selection, so the first item is the whole of it. With nothing selected
// the text is empty, and that is what the matrix receives.
std::string EditorWindow::SelectedSetText() const {
    const QList<QListWidgetItem*> selected = listCalPS->selectedItems();
    return selected.isEmpty() ? std::string() : selected.front()->text().toStdString();
}

// Returning true keeps the event from the box, false lets the box have it. Objects other than the
// cells and strip images pass through untouched, as do mouse buttons other than the left on a
// press.
bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<ui::ImageBox*>(watched);
    if (!box || !SourceOf(box)) return false;
    if (event->type() == QEvent::KeyPress)
        return BoxKey(*SourceOf(box), *static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        dragPressTime_ = mouse->timestamp();
        BeginDrag(*box);
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The second press of a double click: its own press event has run
        // the drag already, unless the system sent only this one.
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The timestamp tells the two cases apart. After a press stored at 5000, a double-click
        // event also stamped 5000 belongs to that press and is swallowed; one stamped 5200 came
        // without its own press and starts the drag itself.
        if (mouse->button() == Qt::LeftButton && mouse->timestamp() != dragPressTime_ &&
            (mouse->buttons() & Qt::LeftButton)) {
            dragPressTime_ = mouse->timestamp();
            BeginDrag(*box);
        }
        return true;
    }
    return false;
}

// Runs one drag from press to drop. While startDrag is busy, Dropped stores the drop in
// pendingDrop_, and it is handled here once the drag is over. A press arriving meanwhile is
// ignored.
void EditorWindow::BeginDrag(ui::ImageBox& box) {
    if (dragging_) return;
    dragging_ = true;
    // The window can be destroyed while the drag runs; the guarded pointer then turns null and no
    // member may be touched.
    const QPointer<EditorWindow> alive(this);
    if (startDrag) startDrag(box);
    if (!alive) return;
    dragging_ = false;
    if (pendingDrop_) {
        // Copied and cleared before handling, because HandleDrop can open windows during which
        // another drag may store a new drop.
        const auto [target, source] = *pendingDrop_;
        pendingDrop_.reset();
        HandleDrop(target, source);
    }
}

// Finds a box's kind and index by comparing addresses. A null pointer or a foreign box matches
// nothing and gives no source.
std::optional<DragSource> EditorWindow::SourceOf(const ui::ImageBox* box) const {
    for (int i = 0; i < core::kMatrixCells; ++i)
        if (btnCal[i] == box) return DragSource{DragSource::Kind::Cell, i};
    for (int i = 0; i < core::kStripImages; ++i)
        if (btnMList[i] == box) return DragSource{DragSource::Kind::Strip, i};
    return std::nullopt;
}

void EditorWindow::Dropped(DragSource target, ui::ImageBox* box) {
    const std::optional<DragSource> source = SourceOf(box);
    // Only the editor's own cells and strip images carry photos.
    if (!source) return;
    // A drop during a drag is handled once the drag has ended, so that what
    // it opens (the calendar window, a question) does not run inside it.
    if (dragging_)
        pendingDrop_ = {target, *source};
    else
        HandleDrop(target, *source);
}

// Sorts a drop into three cases. A box dropped on itself is a click, a strip image accepts nothing
// else, and a cell takes the photo of another box. Strip image 2 dropped on cell 7 becomes
// DropOnCell with that source and index 7; cell 7 dropped on cell 7 goes to SelfDrop.
void EditorWindow::HandleDrop(DragSource target, DragSource source) {
    const bool self = source.kind == target.kind && source.index == target.index;
    if (target.kind == DragSource::Kind::Strip) {
        // A drop from elsewhere on a strip image does nothing.
        if (self) SelfDrop(source);
        return;
    }
    const int photo = source.kind == DragSource::Kind::Cell
                          ? matrix_.Cells()[std::size_t(source.index)].photoNumber
                          : matrix_.Strip()[std::size_t(source.index)].photoNumber;
    // An empty source ends here, before the click case, so clicking an empty cell neither makes a
    // sound nor starts the double-click time.
    if (photo == 0) return;
    if (self) return SelfDrop(source);
    Pointer(PointerShape::Hourglass);
    session_.cues.PlayDrop();
    matrix_.DropOnCell(source, target.index);
    Sync();
    Pointer(PointerShape::Default);
}

// Handles the keys of a focused box and returns true for those it used up; the others go on to the
// box. Space on strip image 2 picks it up, and Space on cell 4 then drops it there, just as the
// mouse would. Space twice on the same strip image is a drop on itself and so a click.
bool EditorWindow::BoxKey(DragSource box, const QKeyEvent& key) {
    const bool cell = box.kind == DragSource::Kind::Cell;
    if (ui::IsArrowKey(key)) {
        // Within the matrix's two rows of six, or along the strip's images
        // that show a photo; the edges stop.
        const int next = ui::ArrowStep(key, box.index, cell ? 2 : 1, core::kStripImages);
        ui::ImageBox* to = cell ? btnCal[next] : btnMList[next];
        if (to->isVisible()) to->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Escape is used up just while a photo is held, to put it back.
    if (key.key() == Qt::Key_Escape && heldStrip_) {
        heldStrip_.reset();
        Sync();
        return true;
    }
    if (key.key() != Qt::Key_Space) return false;
    // Holding Space down would otherwise pick a photo up and drop it on its own place straight
    // away. The repeats are used up without effect.
    if (key.isAutoRepeat()) return true;
    // Space is the mouse's press on a strip photo (it is picked up) and its
    // release over a box (the drop there, with the drop's own checks); on a
    // cell with nothing picked up, press and release at once: a click.
    if (!cell && !heldStrip_) {
        if (matrix_.Strip()[std::size_t(box.index)].photoNumber > 0) heldStrip_ = box.index;
        Sync();
        return true;
    }
    const DragSource source = heldStrip_ ? DragSource{DragSource::Kind::Strip, *heldStrip_} : box;
    // Let go before the drop is handled, so the red frame is gone by the time a window may open.
    heldStrip_.reset();
    Sync();
    HandleDrop(box, source);
    return true;
}

// The flag tells whether a first click is still waiting for a second. The first click acts at
// once, without waiting to see if another follows, so a double click on a cell performs the click
// action and then the double-click action.
void EditorWindow::SelfDrop(DragSource box) {
    if (!session_.doubleClickFlag) {
        session_.doubleClickFlag = true;
        ClickAction(box);
        // Started after the action, so the time the action takes does not count against the second
        // click.
        timerMouse->start();
        return;
    }
    // Cleared before the action, which may open a window and last long; a click after it is a
    // first click again.
    session_.doubleClickFlag = false;
    timerMouse->stop();
    Pointer(PointerShape::Hourglass);
    DoubleClickAction(box);
    Pointer(PointerShape::Default);
}

void EditorWindow::ClickAction(DragSource box) {
    // A click on a strip image does nothing.
    if (box.kind != DragSource::Kind::Cell) return;
    PlayClick();
    Pointer(PointerShape::Hourglass);
    matrix_.ClickCell(box.index);
    Sync();
    Pointer(PointerShape::Default);
}

// A strip photo is previewed. A cell depends on the mode: the saver view previews its photo, the
// calendar view opens the calendar window at the cell's link.
void EditorWindow::DoubleClickAction(DragSource box) {
    if (box.kind == DragSource::Kind::Strip) {
        PlayClick();
        Preview(matrix_.Strip()[std::size_t(box.index)].photoNumber);
        return;
    }
    // A copy, because UnselectCell and Sync run before the caption and the link are used, and the
    // matrix may change its cells meanwhile.
    const core::MatrixCell cell = matrix_.Cells()[std::size_t(box.index)];
    if (cell.photoNumber == 0) return;
    PlayClick();
    if (matrix_.Mode() == EditorMode::Saver) return Preview(cell.photoNumber);
    // The first click of the pair has already gone through ClickCell, so the cell is unselected
    // before the calendar opens.
    matrix_.UnselectCell(box.index);
    Sync();
    saver::OpenCalendarAt(session_, cell.caption, cell.calendarLink, this);
}

void EditorWindow::Preview(int photoNumber) {
    ShowSinglePhoto(session_, photoNumber, this);
}

// Pressing the button of the current mode does nothing, not even sound a click. Otherwise Sync
// moves the pressed look to the other button, and the repaint shows it at once.
void EditorWindow::SwitchMode(EditorMode mode) {
    if (matrix_.Mode() == mode) return;
    PlayClick();
    Pointer(PointerShape::Hourglass);
    matrix_.ShowView(mode);
    Sync();
    for (ui::LabelButton* button : btnCalMode) button->repaint();
    Pointer(PointerShape::Default);
}

// The same spin button moves by months or by slots, depending on the view shown.
void EditorWindow::Spin(int direction) {
    PlayClick();
    if (matrix_.Mode() == EditorMode::Calendar)
        matrix_.ScrollMonths(direction);
    else
        matrix_.ScrollSlots(direction);
    Sync();
}

void EditorWindow::AddSet() {
    Click(*btnAddPS, [this] {
        // The set dialog opens in its name entry, or in its limit alert
        // ("Maximum 500 Items") when the list is full; with both arrangements
        // empty there is nothing to store.
        setNotStored_ = false;
        if (matrix_.AddSet() != core::AddSetStep::Refused) AskSetName(session_, *this, this);
        // Looked at after the set dialog has closed, so the message opens over the editor. The
        // argument skips the wait for this window to be the active one.
        if (setNotStored_) TakeUpInstallation(true);
        Sync();
    });
}

void EditorWindow::InsertSetAtTop(const std::string& name) {
    matrix_.InsertSetNameAtTop(name);
    Sync();
}

void EditorWindow::ShowSets(const core::SetList& sets) {
    matrix_.ShowSetNames(sets);
    Sync();
}

// The editor passes itself as the page target, so the dialog's OK comes back through
// FillCalendarPage or FillSaverPage before the dialog returns.
void EditorWindow::Search() {
    Click(*btnSearch, [this] {
        if (matrix_.Mode() == EditorMode::Calendar)
            dialogs::SearchCalendarView(session_, *this, this);
        else
            dialogs::SearchSaverView(session_, *this, this);
    });
}

// The matrix decides what has to be asked or told during a save, and these callbacks supply the
// windows for it. A question answered with Cancel returns false; OK returns true.
void EditorWindow::Save() {
    Click(*btnSaveCal, [this] {
        const auto ask = [this](std::string_view question) {
            ConfirmResult = dialogs::ShowConfirmation(
                std::string(question), true, session_, [this] { PlayClick(); },
                [this] { btnSaveCal->SetColours(ui::kBlueText, ui::kRedText); });
            fldDiskSpace->SetText(QString::number(ConfirmResult));
            if (ConfirmResult == dialogs::kConfirmCancel) return false;
            // The confirmation window leaves the default pointer behind when it closes, so the
            // hourglass is set again for the work that follows.
            Pointer(PointerShape::Hourglass);
            return true;
        };
        const auto tell = [this](std::string_view notice) {
            // A notice has no Cancel button and its answer decides nothing, so the cancel callback
            // is left empty.
            ConfirmResult = dialogs::ShowConfirmation(std::string(notice), false, session_,
                                                      [this] { PlayClick(); }, {});
        };
        matrix_.SaveArrangement(matrix_.Mode(), ask, tell, ShowFailure());
    });
}

// Hands the matrix a way to report a failure without knowing about windows. The function holds
// this window's address, so it must not be kept beyond the window's life.
std::function<void(std::string_view)> EditorWindow::ShowFailure() {
    return [this](std::string_view text) { dialogs::ShowMessage(std::string(text), session_); };
}

// Setting closing_ first makes a second click or key harmless and stops installation changes from
// being taken up during the close. It calls RunClick directly instead of Click, as no Sync is
// wanted afterwards. Nothing is saved here.
void EditorWindow::Done() {
    if (closing_) return;
    closing_ = true;
    ui::RunClick(
        session_.pointer, *btnCalDone, [this] { PlayClick(); },
        [this] {
            Finish(0);
            // Opened from the folder the session holds now, which may have changed while the
            // editor was open.
            session_.cues.OpenClickSound(session_.installation.InstallDir);
        });
}

void EditorWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) Done();
}

void EditorWindow::mouseMoveEvent(QMouseEvent* event) {
    // Outside the panel that fills the window the set list takes the focus.
    if (!frameCalendar->geometry().contains(event->position().toPoint())) listCalPS->setFocus();
}

// The arrangement is loaded before the window is shown. When the modal run ends, the window is
// destroyed on return, and its destructor closes the drop sound.
void OpenEditor(core::Session& session, QWidget* parent) {
    EditorWindow window(session, parent);
    window.OpenEditor();
    ui::ShowModal(window, session, core::WindowId::EditorWindow);
}

} // namespace editor
