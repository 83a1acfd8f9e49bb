#include "saver/MosaicWindow.h"

#include "core/HostPath.h"
#include "core/Installation.h"
#include "saver/BackgroundColour.h"
#include "saver/ShowSaver.h"
#include "saver/Backdrop.h"
#include "ui/Picture.h"
#include "ui/Twips.h"

namespace saver {

namespace {

// Cell i: left 300 + 900 × column, top 240 + 1320 × row, 900 × 1350 twips
// (rows overlap by 30 twips, later rows in front).
constexpr int kCellLeft = 300, kCellTop = 240;
constexpr int kCellStepAcross = 900, kCellStepDown = 1320;
constexpr core::TwipsSize kCellSize{900, 1350};
constexpr int kTileLeft = 0, kTileTop = 0, kTileSize = 1455;

// The soft dissolve; a quarter of a second, so that a change is over well
// before the next generation, in blocks of about 4 pixels.
constexpr int kCellEffect = 28, kCellEffectQuarters = 1, kCellEffectGrain = 2;

constexpr int kGenerationMs = 500;

} // namespace

MosaicWindow::MosaicWindow(core::Session& session, QWidget* parent)
    : ui::FixedDialog(core::DesignedSize(core::WindowId::MosaicWindow), ui::WindowFrame::Borderless,
                      parent),
      session_(session), thumbnails_(ui::PixelSize(kCellSize)), exit_(session) {
    setAutoFillBackground(true);
    SetBackgroundColour(Qt::black);

    // Made first, so that it lies behind the cells.
    fxTile = new TileLayer(this);
    fxTile->setGeometry(ui::PixelRect(kTileLeft, kTileTop, kTileSize, kTileSize));
    fxTile->hide();

    for (int i = 0; i < core::kLifeCells; ++i) {
        auto* cell = new ui::ImageBox(this);
        const int column = i % core::kLifeColumns, row = i / core::kLifeColumns;
        cell->setGeometry(ui::PixelRect(kCellLeft + kCellStepAcross * column,
                                        kCellTop + kCellStepDown * row, kCellSize.width,
                                        kCellSize.height));
        cell->SetFill(true);
        cell->SetEffect(kCellEffect, kCellEffectQuarters, kCellEffectGrain);
        Cell[i] = cell;
    }
    TakeCellBackgrounds();

    timerGeneration = new QTimer(this);
    timerGeneration->setInterval(kGenerationMs);
    connect(timerGeneration, &QTimer::timeout, this, &MosaicWindow::NextGeneration);

    exit_.Watch(this);
}

void MosaicWindow::ReadThumbnailList() {
    const std::string folder = session_.installation.InstallDir + std::string(core::kThumbFolder);
    tnList = core::ListFolder(folder, core::EntryKind::Files, ".bmp")
                 .value_or(std::vector<std::string>{});
    thumbnails_.ForgetFailures();
}

void MosaicWindow::Sow(core::LifeMarks& chosen) {
    ReadThumbnailList();
    core::SowCells(states_, int(tnList.size()), session_.random, chosen);
}

void MosaicWindow::SowPattern() {
    const core::LifeCells before = states_;
    core::LifeMarks chosen;
    Sow(chosen);
    ShowCells(before, chosen);
}

void MosaicWindow::NextGeneration() {
    timerGeneration->stop();
    const core::LifeCells before = states_;
    core::LifeMarks chosen;
    if (!core::StepGeneration(states_, int(tnList.size()), session_.random, chosen)) Sow(chosen);
    ShowCells(before, chosen);
    timerGeneration->start();
}

void MosaicWindow::ShowCells(const core::LifeCells& before, const core::LifeMarks& chosen) {
    const std::string folder =
        session_.installation.InstallDir + std::string(core::kThumbFolder) + "\\";
    for (int i = 0; i < core::kLifeCells; ++i) {
        // A thumbnail that cannot be read shows as the box's missing picture;
        // the cell lives on all the same.
        if (chosen.test(i))
            Cell[i]->SetPicture(thumbnails_.Picture(folder + tnList[states_[i] - 1]));
        else if (before[i] != 0 && states_[i] == 0)
            Cell[i]->SetPicture(cellBackgrounds_[i]);
    }
}

void MosaicWindow::SetBackgroundColour(const QColor& colour) {
    background_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
}

void MosaicWindow::TakeCellBackgrounds() {
    for (int i = 0; i < core::kLifeCells; ++i) {
        const QRect place = Cell[i]->geometry();
        if (fxTile->isVisibleTo(this)) {
            cellBackgrounds_[i] = fxTile->Piece(place.translated(-fxTile->pos()));
        } else {
            cellBackgrounds_[i] = QImage(place.size(), QImage::Format_RGB32);
            cellBackgrounds_[i].fill(background_);
        }
    }
}

void MosaicWindow::SetUpBackground() {
    const core::SaverSettings& s = session_.settings;
    if (s.BackgroundsOn == 1 && s.BackgroundKind == 0) {
        if (s.TileNumber < 11) {
            fxTile->setGeometry(rect());
            const std::string tile = core::DataFilePath(session_.installation.InstallDir,
                                                        core::TilePictureName(s.TileNumber));
            // A missing tile picture leaves the layer hidden over the black window.
            if (fxTile->SetTilePicture(ui::LoadPictureFile(tile))) fxTile->show();
        } else {
            fxTile->hide();
            ApplyBackgroundColour(s, core::ColouredWindow::Thumbnails,
                                  [this](const QColor& c) { SetBackgroundColour(c); });
        }
    }
    TakeCellBackgrounds();
    // The window opens with its pattern in place: dead cells show the
    // background at once, and the sown cells' dissolves are over.
    for (int i = 0; i < core::kLifeCells; ++i) {
        ui::ImageBox* cell = Cell[i];
        if (states_[i] == 0) {
            cell->SetEffect(0, kCellEffectQuarters, kCellEffectGrain);
            cell->SetPicture(cellBackgrounds_[i]);
            cell->SetEffect(kCellEffect, kCellEffectQuarters, kCellEffectGrain);
        }
        cell->FinishEffect();
    }
}

void StartThumbnailPattern(core::Session& session) {
    Backdrop backdrop;
    backdrop.ShowBackdrop(session);
    // A child of the backdrop, so that it stays in front of it.
    MosaicWindow window(session, &backdrop);
    KeepInsideBackdrop(session, window);
    window.SowPattern();
    window.timerGeneration->start();
    window.SetUpBackground();
    ui::ShowModal(window, session, core::WindowId::MosaicWindow);
}

} // namespace saver
