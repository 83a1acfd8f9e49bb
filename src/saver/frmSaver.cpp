/*
 * Runs the photo display from start to exit. StartSaver picks the mode and builds the window; a
 * Start method then shows it, sets up the background, loads the first photo and starts the timers.
 * From there timerAnimate drives NextPhoto, timerMover drives MovementTick and timerBG drives
 * DrawStar, while mouse and key events lead to EndSaver. Positions are reckoned in twips and
 * turned into pixels when widgets are moved. Stars and the background colour live in surface_,
 * from which paintEvent copies.
 */
#include "saver/frmSaver.h"

#include "platform/EndProgram.h"
#include "platform/Pointer.h"
#include "ui/Picture.h"
#include "ui/Twips.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QThreadPool>
#include <algorithm>
#include <cmath>

namespace saver {

namespace {
constexpr core::TwipsSize kPhotoBox{4230, 6330};

// The rectangles of a QRegion don't overlap, so their areas simply add up. The cast comes before
// the multiplication, so the product is already 64 bits wide.
qint64 Area(const QRegion& region) {
    qint64 area = 0;
    for (const QRect& r : region) area += qint64(r.width()) * r.height();
    return area;
}
} // namespace

frmSaver::frmSaver(core::AppState& state, core::SoundCues& cues, core::RandomSource& random,
                   QWidget* parent)
    : QWidget(parent), state_(state), cues_(cues), random_(random) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle("Tessera");
    // paintEvent fills each exposed rectangle from surface_, so Qt needn't erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt reports movement only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    // Children created later lie on top, so the tile layer is made before the photo box.
    fxTile = new TileLayer(this);
    // An explicit hide keeps the layer from appearing with its parent; SetUpBackground shows it
    // once its picture has loaded.
    fxTile->hide();
    IMGPhoto = new ui::ImageBox(this);
    // The first photo's effect starts from the black of the window.
    QPalette black = IMGPhoto->palette();
    black.setColor(QPalette::Window, Qt::black);
    IMGPhoto->setPalette(black);
    // The photo covers its box: Qt then moves it by copying what is on the
    // screen and repaints only what the move uncovers.
    IMGPhoto->setAttribute(Qt::WA_OpaquePaintEvent);
    IMGPhoto->resize(ui::Px(kPhotoBox.width), ui::Px(kPhotoBox.height));
    IMGPhoto->setMouseTracking(true);
    // The children cover parts of the window and get the mouse events there; the filter brings
    // those events, and the children's repaints, back to this class.
    IMGPhoto->installEventFilter(this);
    fxTile->installEventFilter(this);

    timerAnimate = new QTimer(this);
    timerMover = new FrameTimer(this);
    timerBG = new FrameTimer(this);
    connect(timerAnimate, &QTimer::timeout, this, &frmSaver::NextPhoto);
    connect(timerMover, &FrameTimer::Tick, this, &frmSaver::MovementTick);
    connect(timerBG, &FrameTimer::Tick, this, &frmSaver::DrawStar);

    // The speed lives here while floating; MovementTick copies it back to the settings after each
    // step.
    floating.FloatSpeed = state.settings.FloatSpeed;
}

core::TwipsSize frmSaver::WindowTwips() const {
    return {width() * ui::kTwipsPerPixel, height() * ui::kTwipsPerPixel};
}

// The geometry is set before surface_ is made, because the surface takes its size from the window.
// It is filled with background_, which may have been chosen before the surface existed. With no
// primary screen the window is 640 x 480.
void frmSaver::ShowOverScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    setGeometry(screen ? screen->geometry() : QRect(0, 0, 640, 480));
    surface_ = QImage(size(), QImage::Format_RGB32);
    surface_.fill(background_);
    showFullScreen();
    raise();
    activateWindow();
    setFocus();
    grabKeyboard();
}

void frmSaver::StartCentred() {
    platform::HidePointer();
    PhotoIndex = 0;
    IMGPhoto->SetFill(true);
    // The window must have its final size before CentrePhoto is asked for the place, and must be
    // visible before NextPhoto, which skips the effect and the camera sound in a hidden window.
    ShowOverScreen();
    SetUpBackground(false);
    const core::TwipsPoint place = core::CentrePhoto(WindowTwips(), kPhotoBox);
    IMGPhoto->move(ui::Px(place.left), ui::Px(place.top));
    NextPhoto();
    timerAnimate->start(PhotoInterval());
}

// Starts at twip (1, 1) in direction 1. The timers start after the first photo is in the box, so
// that photo gets its full interval and the first movement has a picture to carry.
void frmSaver::StartFloating() {
    platform::HidePointer();
    PhotoIndex = 0;
    floating.left = 1;
    floating.top = 1;
    floating.FloatDirection = 1;
    IMGPhoto->move(ui::Px(floating.left), ui::Px(floating.top));
    ShowOverScreen();
    SetUpBackground(true);
    NextPhoto();
    timerAnimate->setInterval(PhotoInterval());
    timerMover->Start();
    timerAnimate->start();
}

int frmSaver::PhotoInterval() const {
    // A settings file holding 0 or less (the panel offers 1 to 60) would
    // change photos in a busy loop; such a file gets one change a second.
    return std::max<int>(1, state_.settings.PhotoSeconds) * 1000;
}

// Kind 1 draws stars by timerBG; kind 0 lays tiles for TileNumber below 11 and a plain colour from
// 11 up. Other kinds, or backgrounds switched off, leave the surface as it was filled.
void frmSaver::SetUpBackground(bool floatingMode) {
    const core::SaverSettings& s = state_.settings;
    if (s.BackgroundsOn == 0) return;
    if (s.BackgroundKind == 1) timerBG->Start();
    if (s.BackgroundKind != 0) return;
    if (s.TileNumber < 11) {
        fxTile->setGeometry(rect());
        // TileNumber 3 gives InstallDir followed by DATA\tile3.bmp. No separator is put before
        // DATA, so InstallDir has to end in one.
        const std::string tile = state_.installation.InstallDir + "DATA\\" + "tile" +
                                 std::to_string(s.TileNumber) + ".bmp";
        // A missing tile picture leaves the layer hidden over the black window.
        if (!fxTile->SetTilePicture(ui::LoadPictureFile(tile))) return;
        fxTile->show();
        fxTile->stackUnder(IMGPhoto);
        // Switching AutoRedraw off is what makes MoveBoxTo leave trails; the centred photo doesn't
        // move and needs none.
        if (floatingMode) fxTile->SetAutoRedraw(false);
    } else {
        fxTile->hide();
        ApplyBackgroundColour(s, core::SaverWindow::Saver,
                              [this](const QColor& c) { SetBackgroundColour(c); });
    }
}

// The colour is kept even when there is no surface yet; ShowOverScreen then fills the new one with
// it.
void frmSaver::SetBackgroundColour(const QColor& colour) {
    background_ = colour;
    if (!surface_.isNull()) surface_.fill(colour);
    repaint();
}

void frmSaver::NextPhoto() {
    IMGPhoto->SetChanged(true);
    const bool visible = isVisible();
    // The effect is set before LoadPicture is called, so it is in place when the new picture
    // arrives.
    if (state_.settings.Transitions == 1 && visible) {
        const core::EffectChoice choice = core::ChooseEffect(random_);
        IMGPhoto->SetEffect(choice.effect, choice.param1, choice.param2);
    }
    // The user's arrangement goes first; when it is empty, the installation's own photo list is
    // shown.
    const bool arranged = !state_.saver.empty();
    const int count =
        arranged ? int(state_.saver.size()) : int(state_.installation.PhotoFiles.size());
    // With no photos the box and PhotoIndex stay as they are, and the list is not indexed.
    if (count == 0) return;
    // Photo numbers count from 1, while the lists count from 0: number 1 reads element 0.
    // PhotoIndex starts at 0, meaning that no photo has been shown.
    const int i = core::NextPhotoNumber(PhotoIndex, count);
    // A photo that cannot be loaded shows as the box's missing picture; the
    // sequence goes on at the next change.
    IMGPhoto->LoadPicture(arranged ? state_.saver[i - 1].photoPath
                                   : state_.installation.PhotoFiles[i - 1]);
    PhotoIndex = i;
    if (state_.settings.CameraClicks == 1 && visible) cues_.PlayCamera();
}

void frmSaver::MovementTick() {
    ++meter.ticks;
    if (IMGPhoto->Changed()) IMGPhoto->SetChanged(false);
    core::MovementTick(floating, kPhotoBox, WindowTwips(), state_.settings.Acceleration == 1);
    // The step can change the speed when acceleration is on; the shared settings follow it.
    state_.settings.FloatSpeed = floating.FloatSpeed;
    MoveBoxTo({ui::Px(floating.left), ui::Px(floating.top)});
    if (state_.settings.BackgroundKind == 1) DrawStar();
}

void frmSaver::MoveBoxTo(QPoint pixels) {
    const QRect old = IMGPhoto->geometry();
    // Steps are reckoned in twips, so one shorter than a pixel can end on the same pixel; then
    // there is nothing to move or keep.
    if (old.topLeft() == pixels) return;
    // The trail is the old box less the new one. A 100 x 100 box moved by (2, 2) uncovers 10000 -
    // 98 * 98 = 396 pixels, an L along its top and left edges.
    const QRect moved(pixels, old.size());
    // Trails: the tile layer keeps the photo's image where the move uncovers it.
    if (fxTile->isVisible() && !fxTile->AutoRedraw())
        fxTile->KeepTrail(IMGPhoto->Frame(), old, QRegion(old).subtracted(moved));
    // Moves last, since KeepTrail works from the place the photo is leaving.
    IMGPhoto->move(pixels);
}

// Sets one pixel of random colour in surface_, where it stays until a new colour fills the
// surface.
void frmSaver::DrawStar() {
    if (surface_.isNull()) return;
    const int red = int(std::lround(255 * random_.Fraction()));
    const int green = int(std::lround(255 * random_.Fraction()));
    const int blue = int(std::lround(255 * random_.Fraction()));
    // The place goes to twips and back: a Fraction of 0.5 in a window 640 pixels wide gives column
    // 320. Fraction must stay below 1, or the column would equal the width and fall outside the
    // surface.
    const double x = random_.Fraction() * width() * ui::kTwipsPerPixel;
    const double y = random_.Fraction() * height() * ui::kTwipsPerPixel;
    const int px = int(x / ui::kTwipsPerPixel), py = int(y / ui::kTwipsPerPixel);
    surface_.setPixel(px, py, qRgb(red, green, blue));
    // Asks for a repaint of this pixel alone; Qt may gather several such requests into one paint
    // event.
    update(px, py, 1, 1);
}

void frmSaver::paintEvent(QPaintEvent* event) {
    meter.pixels += Area(event->region());
    QPainter painter(this);
    // Source and target rectangles are the same, as the surface matches the window pixel for
    // pixel.
    for (const QRect& r : event->region()) painter.drawImage(r, surface_, r);
}

bool frmSaver::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
        // Paint events are counted and then passed on, so the child still paints itself; the mouse
        // events below return true and don't reach it.
        meter.pixels += Area(static_cast<QPaintEvent*>(event)->region());
        break;
    case QEvent::MouseButtonPress:
        // A click on the photo ends the saver.
        EndSaver();
        return true;
    case QEvent::MouseMove: {
        // Movement over the photo counts as movement over the window.
        auto* widget = static_cast<QWidget*>(watched);
        auto* move = static_cast<QMouseEvent*>(event);
        MouseAt(widget->mapTo(this, move->position()));
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Window pixels are turned into twips for exitRule, which decides whether the movement is enough
// to end the saver. Both the window's own events and those of its children come here.
void frmSaver::MouseAt(QPointF windowPixels) {
    if (state_.exitRule.MouseMoved(windowPixels.x() * ui::kTwipsPerPixel,
                                   windowPixels.y() * ui::kTwipsPerPixel))
        EndSaver();
}

void frmSaver::mouseMoveEvent(QMouseEvent* event) {
    MouseAt(event->position());
}
void frmSaver::mousePressEvent(QMouseEvent*) {
    EndSaver();
}

void frmSaver::keyPressEvent(QKeyEvent* event) {
    // Keys that produce a character end the saver (Enter and Escape among
    // them); Shift, Control, function and cursor keys produce none.
    if (!event->text().isEmpty()) EndSaver();
}

void frmSaver::EndSaver() {
    // Further input can arrive while the program is ending; the flag lets the steps below run
    // once.
    if (ended_) return;
    ended_ = true;
    IMGPhoto->hide();
    platform::ShowPointer();
    platform::EndProgram(0);
}

// Returns null when the mode shows nothing. Otherwise the window has no parent and deletes itself
// on closing, so the caller must neither delete it nor use the pointer after that.
frmSaver* StartSaver(core::AppState& state, core::SoundCues& cues, core::RandomSource& random) {
    const int mode = state.settings.DisplayMode;
    if (mode != core::Centered && mode != core::Floating) {
        // The calendar and thumbnail displays are not built yet; any other mode
        // shows nothing.
        platform::EndProgram(0);
        return nullptr;
    }
    // Comes before the window exists, so the limit already holds when the first photo is loaded.
    // The camera file is likewise set first, because the Start methods call NextPhoto, which may
    // play it.
    KeepImageWorkOnOneThread();
    if (state.settings.CameraClicks == 1) cues.SetCameraFile(state.installation.InstallDir);
    auto* window = new frmSaver(state, cues, random);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (mode == core::Centered)
        window->StartCentred();
    else
        window->StartFloating();
    return window;
}

// The global pool belongs to the whole process, so the limit also holds for other work that uses
// it.
void KeepImageWorkOnOneThread() {
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

// setColour is called during this call at most once, and not at all when the settings give no
// colour for the window; the caller's present colour then stays.
void ApplyBackgroundColour(const core::SaverSettings& settings, core::SaverWindow window,
                           const std::function<void(const QColor&)>& setColour) {
    if (auto c = core::BackgroundColourFor(window, settings)) setColour(QColor(c->r, c->g, c->b));
}

} // namespace saver
