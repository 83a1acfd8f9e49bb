#include "saver/MosaicWindow.h"

#include "core/HostPath.h"
#include "core/Installation.h"
#include "saver/Backdrop.h"
#include "saver/BackgroundColour.h"
#include "saver/ShowSaver.h"
#include "ui/Picture.h"

#include <QEventLoop>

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
      session_(session), scale_(SaverScaleFor(session, SaverAreaSize(session))),
      thumbnails_(QSize()), exit_(session) {
    setAutoFillBackground(true);
    SetBackgroundColour(Qt::black);

    // Made first, so that it lies behind the cells.
    fxTile = new TileLayer(this);
    fxTile->hide();

    for (int i = 0; i < core::kLifeCells; ++i) {
        auto* cell = new ui::ImageBox(this);
        const int column = i % core::kLifeColumns, row = i / core::kLifeColumns;
        layout_.Add(*cell, {kCellLeft + kCellStepAcross * column, kCellTop + kCellStepDown * row,
                            kCellSize.width, kCellSize.height});
        cell->SetFill(true);
        cell->SetEffect(kCellEffect, kCellEffectQuarters, kCellEffectGrain);
        Cell[i] = cell;
    }
    ApplyScale();

    timerGeneration = new QTimer(this);
    timerGeneration->setInterval(kGenerationMs);
    connect(timerGeneration, &QTimer::timeout, this, &MosaicWindow::NextGeneration);

    exit_.Watch(this);
}

void MosaicWindow::ApplyScale() {
    ScaleTo(scale_);
    layout_.LayOut(scale_);
    // The tiles cover the window once they are set up; until then the
    // design's first tile place.
    fxTile->setGeometry(fxTile->isVisibleTo(this)
                            ? rect()
                            : scale_.Rect(kTileLeft, kTileTop, kTileSize, kTileSize));
    fxTile->SetTileScale(scale_.Factor());
    // The thumbnails are kept at the screen's pixels of a cell.
    thumbnails_.SetCell((QSizeF(scale_.Size(kCellSize)) * devicePixelRatioF()).toSize());
    TakeCellBackgrounds();
}

void MosaicWindow::FitSaverArea(QSize area) {
    scale_ = SaverScaleFor(session_, area);
    ApplyScale();
    // The cells show their pictures again at the new size.
    for (int i = 0; i < core::kLifeCells; ++i) {
        ui::ImageBox* cell = Cell[i];
        const int effect = cell->Effect();
        cell->SetEffect(0, kCellEffectQuarters, kCellEffectGrain);
        cell->SetPicture(states_[i] == 0 ? cellBackgrounds_[i] : CellPicture(i));
        cell->SetEffect(effect, kCellEffectQuarters, kCellEffectGrain);
    }
    if (!isWindow()) move(SaverWindowPlace(session_, core::WindowId::MosaicWindow, scale_));
}

QImage MosaicWindow::CellPicture(int i) {
    const std::string folder =
        session_.installation.InstallDir + std::string(core::kThumbFolder) + "\\";
    return thumbnails_.Picture(folder + tnList[states_[i] - 1]);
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
    for (int i = 0; i < core::kLifeCells; ++i) {
        // A thumbnail that cannot be read shows as the box's missing picture;
        // the cell lives on all the same.
        if (chosen.test(i))
            Cell[i]->SetPicture(CellPicture(i));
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
            if (fxTile->SetTilePicture(ui::LoadPictureFile(tile), scale_.Factor())) fxTile->show();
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
    backdrop.ShowBackdrop(session, platform::HoldPointer::Yes);
    // A child of the backdrop, so that it stays in front of it.
    MosaicWindow window(session, &backdrop);
    KeepInsideBackdrop(session, window);
    window.EndOnInputOver(backdrop); // the covers of the other screens with it
    window.SowPattern();
    window.timerGeneration->start();
    window.SetUpBackground();
    window.move(SaverWindowPlace(session, core::WindowId::MosaicWindow, window.Scale()));
    platform::SetScreenPointer(session.pointer, platform::PointerShape::Default);
    QEventLoop running;
    QObject::connect(&window, &QDialog::finished, &running, &QEventLoop::quit);
    window.show();
    running.exec();
}

} // namespace saver
