/*
 * Builds the fifteen cells once, each a colour widget with a clickable picture area over it, and
 * keeps them hidden between uses. OpenTileChooser fills and marks them from the session's
 * settings; a click leads to PickTile, which writes the choice back, hands on the focus, hides the
 * overlay and drops the pictures. Three numberings meet here: the tile index, the swatch index
 * (through SwatchOf) and the cell position in kCellTiles, which the focus code uses.
 */
#include "setup/TileChooser.h"

#include "core/Backgrounds.h"
#include "core/Installation.h"
#include "platform/Pointer.h"
#include "setup/PanelRules.h"
#include "ui/Look.h"
#include "ui/Picture.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QPainter>

namespace setup {

namespace {

QColor ColourOf(const core::Rgb& rgb) {
    return QColor(rgb.r, rgb.g, rgb.b);
}

// The cells in the order the chooser prepares them: row 0 (tile(0) to
// tile(4)), then rows 1 and 2 (tile(10) to tile(19)).
constexpr std::array<int, 15> kCellTiles{0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

// Tile 12 gives row (12 - 10) / 5 + 1 = 1 and column 2, so its corner is at 2400, 1500 twips.
// Indexes 5 to 9 have no cell and must not be passed.
QRect CellRect(int i) {
    const int row = i < TileChooser::kColumns ? 0 : (i - 10) / TileChooser::kColumns + 1;
    const int column = i < TileChooser::kColumns ? i : (i - 10) % TileChooser::kColumns;
    return ui::PixelRect(120 + 1140 * column, 300 + 1200 * row, 1095, 975);
}

} // namespace

Swatch::Swatch(QWidget* parent) : QWidget(parent) {}

void Swatch::SetColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void Swatch::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), colour_);
}

TilePicture::TilePicture(QWidget* parent) : QAbstractButton(parent) {
    // Tab can reach a cell, but a mouse click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
}

void TilePicture::LoadPicture(const QImage& picture) {
    picture_ = picture;
    missing_ = picture.isNull();
    update();
}

void TilePicture::ReleasePicture() {
    picture_ = QImage();
    // Clearing this too makes the cell empty, so that the swatch shows instead of the missing
    // face.
    missing_ = false;
    update();
}

void TilePicture::SetSunk(bool sunk) {
    sunk_ = sunk;
    update();
}

void TilePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!picture_.isNull()) {
        painter.drawTiledPixmap(rect(), QPixmap::fromImage(picture_));
    } else if (missing_) {
        painter.fillRect(rect(), ui::kMissingFace);
        painter.setPen(ui::kMissingBorder);
        // With a thin pen drawRect covers one pixel more than the width and height, so -4 leaves
        // the same three-pixel margin as at the left and top.
        painter.drawRect(rect().adjusted(3, 3, -4, -4));
    }
    ui::DrawBevel(painter, rect(), sunk_ ? ui::Bevel::Sunk : ui::Bevel::Raised);
    if (hasFocus()) ui::DrawFocusMark(painter, rect().adjusted(5, 5, -5, -5));
}

TileChooser::TileChooser(core::Session& session,
                         std::function<void(const QString&)> setTilesCaption, QWidget* parent)
    : Panel3D(parent), session_(session), setTilesCaption_(std::move(setTilesCaption)) {
    setGeometry(ui::PixelRect(0, 0, 5955, 4095));
    for (int i : kCellTiles) {
        const int k = SwatchOf(i);
        // The swatch is made first because later siblings stack on top: the tile must lie over it
        // to get the clicks and show its bevel.
        swatch[k] = new Swatch(this);
        swatch[k]->setGeometry(CellRect(i));
        tile[i] = new TilePicture(this);
        tile[i]->setGeometry(CellRect(i));
        connect(tile[i], &TilePicture::clicked, this, [this, i] { PickTile(i); });
        // Qt's button would move the focus by its own rules on an arrow key, so the filter takes
        // the key first.
        tile[i]->installEventFilter(this);
    }
    hide();
}

int TileChooser::FocusedCell() const {
    for (std::size_t cell = 0; cell < kCellTiles.size(); ++cell)
        if (tile[kCellTiles[cell]]->hasFocus()) return int(cell);
    return -1;
}

void TileChooser::FocusCell(int cell) {
    tile[kCellTiles[std::size_t(cell)]]->setFocus(Qt::TabFocusReason);
}

void TileChooser::MoveFocus(bool next) {
    const int cells = int(kCellTiles.size());
    const int cell = FocusedCell();
    // Adding cells - 1 steps back without a negative remainder: from cell 0, (0 + 14) % 15 is 14.
    // With no cell focused, the walk starts at the first or the last.
    FocusCell(cell < 0 ? (next ? 0 : cells - 1) : (cell + (next ? 1 : cells - 1)) % cells);
}

bool TileChooser::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return Panel3D::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!ui::IsArrowKey(*key)) return Panel3D::eventFilter(watched, event);
    // The arrow keys go from cell to cell of the three rows of five, and stop
    // at the edges.
    const int cell = FocusedCell();
    const int rows = int(kCellTiles.size()) / kColumns;
    if (cell >= 0) FocusCell(ui::ArrowStep(*key, cell, rows, kColumns));
    // The key is used up even when no cell has the focus.
    return true;
}

void TileChooser::OpenTileChooser() {
    const core::SaverSettings& settings = session_.settings;
    for (int c = 0; c < kColumns; ++c) {
        if (settings.DisplayMode == core::Calendar) {
            // Row 0 gets no picture in this mode; PickTile released the earlier ones, so the
            // swatches show.
            swatch[SwatchOf(c)]->SetColour(ColourOf(*core::CalendarColour(c + 1)));
        } else {
            const std::string path =
                core::DataFilePath(session_.installation.InstallDir, core::TilePictureName(c + 1));
            tile[c]->LoadPicture(ui::LoadPictureFile(path));
        }
    }
    for (int i = 10; i < kTiles; ++i)
        swatch[SwatchOf(i)]->SetColour(ColourOf(*core::TileColour(i + 1)));
    // A TileNumber without a cell, such as 7, leaves them all raised.
    for (int i : kCellTiles) tile[i]->SetSunk(i + 1 == settings.TileNumber);
    move(0, 0);
    show();
    raise();
    // A control of the panel that had the keyboard focus lies under the
    // chooser now: the focus goes to the chosen cell, else to the first.
    const QWidget* focus = window()->focusWidget();
    if (focus && focus != window() && !isAncestorOf(focus)) {
        int chosen = 0;
        for (std::size_t cell = 0; cell < kCellTiles.size(); ++cell)
            if (kCellTiles[cell] + 1 == settings.TileNumber) chosen = int(cell);
        FocusCell(chosen);
    }
}

void TileChooser::PickTile(int i) {
    platform::SetScreenPointer(session_.pointer, platform::PointerShape::Hourglass);
    tile[i]->SetSunk(true);
    // repaint draws at once; update would wait for the event loop, and by then the chooser is
    // hidden.
    tile[i]->repaint();
    session_.cues.PlayClick();
    session_.settings.TileNumber = std::int16_t(i + 1);
    if (session_.settings.DisplayMode == core::Floating && setTilesCaption_)
        setTilesCaption_(FloatingTilesCaption(session_.settings.TileNumber));
    // A cell that had the keyboard focus gives it back to the control that
    // opened the chooser.
    if (FocusedCell() >= 0 && focusAfterPick) focusAfterPick->setFocus(Qt::TabFocusReason);
    // Hiding comes after the focus is handed over: Qt takes the focus off a hidden cell, and
    // FocusedCell would then find none.
    hide();
    for (int c = 0; c < kColumns; ++c) tile[c]->ReleasePicture();
    // The next opening sinks the chosen cell again from TileNumber.
    tile[i]->SetSunk(false);
    platform::SetScreenPointer(session_.pointer, platform::PointerShape::Default);
}

} // namespace setup
