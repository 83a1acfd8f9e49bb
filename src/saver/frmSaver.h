#pragma once
// The saver window of the centred and floating modes: a borderless black
// window over the whole primary screen with, from back to front, its surface
// (background colour and stars), the tile layer and the photo box.
#include "core/AppState.h"
#include "core/Backgrounds.h"
#include "core/Motion.h"
#include "core/Random.h"
#include "core/SoundCues.h"
#include "saver/FrameTimer.h"
#include "saver/TileLayer.h"
#include "ui/ImageBox.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace saver {

// What the window painted, for the benchmark: pixels repainted by the window
// and its layers, and movement ticks.
struct PaintMeter {
    qint64 pixels = 0;
    qint64 ticks = 0;
};

class frmSaver : public QWidget {
    Q_OBJECT
public:
    frmSaver(core::AppState& state, core::SoundCues& cues, core::RandomSource& random,
             QWidget* parent = nullptr);

    // The start of the centred and floating modes: hides the pointer, shows
    // the window, sets up the background, shows the first photo and starts
    // the timers.
    void StartCentred();
    void StartFloating();

    void NextPhoto();
    void MovementTick();
    void DrawStar();
    // Repaints the surface in the colour at once (stars drawn so far go).
    void SetBackgroundColour(const QColor& colour);
    // Hides the photo, shows the pointer again and ends the program.
    void EndSaver();

    ui::ImageBox* IMGPhoto;
    TileLayer* fxTile;
    QTimer* timerAnimate;
    FrameTimer* timerMover;
    FrameTimer* timerBG;

    int PhotoIndex = 0;
    core::FloatState floating;
    const QImage& Surface() const { return surface_; }
    PaintMeter meter;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowOverScreen();
    void SetUpBackground(bool floatingMode);
    void MoveBoxTo(QPoint pixels);
    void MouseAt(QPointF windowPixels);
    core::TwipsSize WindowTwips() const;
    int PhotoInterval() const;

    core::AppState& state_;
    core::SoundCues& cues_;
    core::RandomSource& random_;
    QImage surface_;
    QColor background_ = Qt::black;
    bool ended_ = false;
};

// The saver mode's start, by DisplayMode; a mode outside 0 to 3 ends the
// program without a window. Returns the window when one runs.
frmSaver* StartSaver(core::AppState& state, core::SoundCues& cues, core::RandomSource& random);

// Qt splits large image copies, the photo's move among them, across its global
// thread pool. At one move per displayed frame, waking the pool's threads
// costs more than the copy itself (about half the saver's CPU time), so the
// saver keeps that work on one thread.
void KeepImageWorkOnOneThread();

// The colour of the active display mode's window from TileNumber, given to
// setColour when there is one.
void ApplyBackgroundColour(const core::SaverSettings& settings, core::SaverWindow window,
                           const std::function<void(const QColor&)>& setColour);

} // namespace saver
