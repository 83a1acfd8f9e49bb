#pragma once
// The background tile chooser: an overlay over the whole setup panel with
// fifteen cells in three rows of five. Row 0 holds the tile pictures 1 to 5
// (in Calendar mode the five calendar colours instead), rows 1 and 2 the ten
// plain colours 11 to 20. Picking a cell stores its number in TileNumber and
// closes the overlay; there is no other way out. From the keyboard: Tab,
// Shift+Tab and the arrow keys go from cell to cell, and Space picks one.
#include "core/Session.h"
#include "ui/Panel3D.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>

namespace setup {

// The colour under a cell's picture area.
class Swatch : public QWidget {
    Q_OBJECT
public:
    explicit Swatch(QWidget* parent = nullptr);
    void SetColour(const QColor& colour);
    QColor Colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor colour_{255, 255, 255};
};

// A cell's clickable picture area, with a 3-D bevel (raised, or sunk). It
// shows its picture repeated from the top-left corner, as the saver tiles
// it; a picture that could not be read shows as the missing picture (a dark
// grey face with a lighter border); without a picture the swatch below shows.
// Qt's button does the press and the release, and reports clicked().
class TilePicture : public QAbstractButton {
    Q_OBJECT
public:
    explicit TilePicture(QWidget* parent = nullptr);
    // A null picture is the missing picture.
    void LoadPicture(const QImage& picture);
    void ReleasePicture();
    QImage Picture() const { return picture_; }
    bool Missing() const { return missing_; }
    bool Empty() const { return picture_.isNull() && !missing_; }
    void SetSunk(bool sunk);
    bool Sunk() const { return sunk_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage picture_;
    bool missing_ = false, sunk_ = false;
};

class TileChooser : public ui::Panel3D {
    Q_OBJECT
public:
    static constexpr int kColumns = 5;
    // tile(i) has tile number i + 1; tile(5) to tile(9) do not exist.
    static constexpr int kTiles = 20;
    static constexpr int kSwatches = 15;

    // setTilesCaption writes the panel's first background option's caption.
    TileChooser(core::Session& session, std::function<void(const QString&)> setTilesCaption,
                QWidget* parent);

    // Prepares the cells from DisplayMode and TileNumber and shows the overlay.
    void OpenTileChooser();
    // The click on tile(i): stores TileNumber i + 1 and closes the overlay.
    void PickTile(int i);

    static int SwatchOf(int i) { return i < kColumns ? i + 10 : i - 10; }

    // Tab and Shift+Tab while the chooser is open: the next or the previous
    // cell, round the fifteen.
    void MoveFocus(bool next);
    // Where the keyboard focus goes when a focused cell is picked.
    QWidget* focusAfterPick = nullptr;

    std::array<TilePicture*, kTiles> tile{};
    std::array<Swatch*, kSwatches> swatch{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Cells by position: row 0 then rows 1 and 2, left to right; -1 for none.
    int FocusedCell() const;
    void FocusCell(int cell);

    core::Session& session_;
    std::function<void(const QString&)> setTilesCaption_;
};

} // namespace setup
