#pragma once
// The thumbnail pattern window: 50 cells, ten across and five down, that
// evolve by the rules of Conway's Game of Life (core/Life.h) twice a second.
// A live cell shows a thumbnail taken at random from the installation's TNS
// folder; a dead cell shows the window's background. A generation without a
// birth sows the grid again, so the pattern never freezes. Input ends the
// saver through the exit rule.
#include "core/Life.h"
#include "core/Session.h"
#include "saver/ExitOnInput.h"
#include "saver/SaverArea.h"
#include "saver/TileLayer.h"
#include "ui/Dialog.h"
#include "ui/ImageBox.h"
#include "ui/ScaledLayout.h"
#include "ui/ThumbnailCache.h"

#include <QColor>
#include <QImage>
#include <QTimer>
#include <array>
#include <string>
#include <vector>

namespace saver {

class MosaicWindow : public ui::FixedDialog, public FitsSaverArea {
    Q_OBJECT
public:
    explicit MosaicWindow(core::Session& session, QWidget* parent = nullptr);

    // Reads the thumbnail list again and sows random live cells.
    void SowPattern();
    // Computes and shows one generation; run by timerGeneration, which is off
    // while it runs.
    void NextGeneration();
    // The tile picture, the plain colour or black, by the settings; the
    // pattern sown so far is then shown at once.
    void SetUpBackground();
    // The exit rule applies over another of the saver's windows too (the
    // backdrop and its covers of the other screens): input anywhere on the
    // screens ends the saver.
    void EndOnInputOver(QWidget& window) { exit_.Watch(&window); }

    // The cell states: 0 dead, k alive with thumbnail k of tnList.
    const core::LifeCells& States() const { return states_; }
    ui::ThumbnailCache& Thumbnails() { return thumbnails_; }
    QColor BackgroundColour() const { return background_; }
    // The window draws the design at the scale of the saver's area; a new
    // area lays it out again, its pattern kept.
    const ui::PixelScale& Scale() const { return scale_; }
    void FitSaverArea(QSize area) override;

    std::array<ui::ImageBox*, core::kLifeCells> Cell{};
    TileLayer* fxTile = nullptr;
    // The names of the TNS folder's pictures: thumbnail k is tnList[k - 1].
    std::vector<std::string> tnList;
    QTimer* timerGeneration = nullptr;

private:
    void ApplyScale();
    // The thumbnail of live cell i.
    QImage CellPicture(int i);
    void ReadThumbnailList();
    void Sow(core::LifeMarks& chosen);
    // Loads the pictures of the chosen cells and clears those that died.
    void ShowCells(const core::LifeCells& before, const core::LifeMarks& chosen);
    void SetBackgroundColour(const QColor& colour);
    // What the window shows under each cell: the picture of a dead cell.
    void TakeCellBackgrounds();

    core::Session& session_;
    ui::PixelScale scale_;
    ui::ScaledLayout layout_;
    core::LifeCells states_{};
    ui::ThumbnailCache thumbnails_;
    QColor background_ = Qt::black;
    std::array<QImage, core::kLifeCells> cellBackgrounds_;
    ExitOnInput exit_;
};

// Shows the black backdrop, sows the pattern and shows the window over it,
// then runs until input ends the program through the exit rule (or, in a
// test, until the window finishes). The window is not modal: a modal window
// would keep the backdrop's input from the exit rule.
void StartThumbnailPattern(core::Session& session);

} // namespace saver
