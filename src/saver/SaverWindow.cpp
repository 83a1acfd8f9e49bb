#include "saver/SaverWindow.h"

#include "core/Installation.h"
#include "platform/Pointer.h"
#include "saver/BackgroundColour.h"
#include "saver/DevicePixels.h"
#include "saver/SaverArea.h"
#include "saver/ShowSaver.h"
#include "ui/Picture.h"
#include "ui/Twips.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace saver {

namespace {
// The slowest of the panel's float speeds, for a stored speed that would
// not move the photo forward.
constexpr std::int16_t kSlowestFloatSpeed = 5;
// Stars waiting for a window that is not painted now (not mapped): past
// this many, the oldest go.
constexpr std::size_t kMostWaitingStars = 4096;
} // namespace

SaverWindow::SaverWindow(core::Session& session, std::unique_ptr<PhotoDecoding> firstPhoto)
    : session_(session), exit_(session), decoding_(std::move(firstPhoto)) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle("Tessera");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    fxTile = new TileLayer(this);
    fxTile->hide();
    IMGPhoto = new ui::ImageBox(this);
    // The first photo's effect starts from the black of the window.
    QPalette black = IMGPhoto->palette();
    black.setColor(QPalette::Window, Qt::black);
    IMGPhoto->setPalette(black);
    IMGPhoto->setAttribute(Qt::WA_OpaquePaintEvent); // the photo covers its box
    // The window is shown over the saver's area: its scale, until it has a size of its own.
    ApplyScale(SaverScaleFor(session, SaverAreaSize(session)));

    timerAnimate = new QTimer(this);
    // Each change keeps to its time from the first one (start + n x interval)
    // instead of drifting by the timer's slack at every change.
    timerAnimate->setTimerType(Qt::PreciseTimer);
    timerMover = new ui::FrameTimer(this);
    timerBG = new ui::FrameTimer(this);
    connect(timerAnimate, &QTimer::timeout, this, &SaverWindow::NextPhoto);
    connect(timerMover, &ui::FrameTimer::Tick, this, &SaverWindow::MovementTick);
    connect(timerBG, &ui::FrameTimer::Tick, this, &SaverWindow::DrawStar);

    // A stored speed of 0 or less (the panel offers 5 to 40) would take the
    // photo off the screen for good; such a file gets the slowest speed.
    floating.FloatSpeed =
        session.settings.FloatSpeed > 0 ? session.settings.FloatSpeed : kSlowestFloatSpeed;
    exit_.SetPhoto(IMGPhoto);
    exit_.Watch(this);
    PrepareFirstPhoto();
}

void SaverWindow::PrepareFirstPhoto() {
    if (decoding_) return;
    decoding_ = std::make_unique<PhotoDecoding>();
    decoding_->SetPath(FirstPhotoPath(session_));
    decoding_->SetPixels(IMGPhoto->PicturePixels());
}

void SaverWindow::DecodeAside(const std::string& path) {
    IMGPhoto->AwaitPicture();
    decoding_ = std::make_unique<PhotoDecoding>();
    decoding_->SetPath(path);
    decoding_->SetPixels(IMGPhoto->PicturePixels());
    decodingPath_ = path;
}

bool SaverWindow::ShowPreparedPhoto(const std::string& path) {
    if (!decoding_) return false;
    std::optional<QImage> picture = decoding_->Take(path, IMGPhoto->PicturePixels());
    decoding_.reset();
    decodingPath_.clear();
    if (!picture) return false;
    IMGPhoto->ShowLoadedPicture(std::move(*picture));
    return true;
}

core::TwipsSize SaverWindow::WindowTwips() const {
    return scale_.TwipsOf(size());
}

void SaverWindow::ApplyScale(const ui::PixelScale& scale) {
    scale_ = scale;
    IMGPhoto->resize(scale.Size(core::kPhotoBoxSize));
    IMGPhoto->SetScale(scale.Factor());
    fxTile->SetTileScale(scale.Factor());
}

QPoint SaverWindow::FloatingPlace() const {
    // Rounded to pixels, the far edge may lie a pixel past the window's.
    const QPoint place = scale_.Point({floating.left, floating.top});
    const QSize free = size() - IMGPhoto->size();
    return {std::clamp(place.x(), 0, std::max(0, free.width())),
            std::clamp(place.y(), 0, std::max(0, free.height()))};
}

void SaverWindow::ShowFullScreen(bool floatingMode) {
    // The canvas comes before the window shows: on Wayland it holds the
    // window's pixels from the first frame on, and Qt paints none of them.
    bool canvas = false;
    if (!InsideHostWindow(session_)) {
        winId();
        canvas = DrawOnServer(floatingMode);
    }
    // Without tiles the window is a colour and the photo, which the canvas
    // paints by itself: Qt keeps no copy of the window's pixels to send.
    serverPaints_ = canvas && !canvas_->HoldsWindowPixels() && !TilesChosen();
    // The other monitors' covers end the saver on input as this window does.
    for (QWidget* cover : ShowSaverWindow(session_, *this, platform::HoldPointer::Yes))
        exit_.Watch(cover);
    // Only now: the covers of the other monitors, made as windows inside
    // this one, would otherwise stay inside it instead of moving to theirs.
    if (serverPaints_) setAttribute(Qt::WA_PaintOnScreen);
    if (!canvas && !(floatingMode && DrawOnServer(floatingMode))) GiveWindowOfItsOwn(*IMGPhoto);
    setFocus();
}

bool SaverWindow::DrawOnServer(bool floatingMode) {
    if (!windowHandle()) return false;
    // The centred photo changes only from photo to photo; where no canvas
    // pays for that (Wayland), the photo box keeps its window.
    canvas_ = platform::MakeWindowCanvas(*windowHandle(), floatingMode
                                                              ? platform::PictureChanges::EveryFrame
                                                              : platform::PictureChanges::Seldom);
    if (!canvas_) return false;
    if (canvas_->HoldsWindowPixels()) setAttribute(Qt::WA_PaintOnScreen);
    // Floating, each movement tick shows the frame; centred, each new frame
    // once the window is on the screen (its first painting shows the frame).
    if (!floatingMode)
        connect(IMGPhoto, &ui::ImageBox::FrameChanged, this, [this] {
            if (windowHandle()->isExposed()) ShowFrameOnServer(IMGPhoto->geometry());
        });
    IMGPhoto->hide(); // the window paints the photo itself
    // The transitions draw their frames where the canvas keeps its pictures.
    IMGPhoto->SetFrameBuffers(
        [this](QSize size) { return canvas_ ? canvas_->PictureBuffer(size) : QImage(); });
    windowHandle()->installEventFilter(this);
    return true;
}

bool SaverWindow::eventFilter(QObject* watched, QEvent* event) {
    // Qt shows an exposed area from its own copy of the window's pixels,
    // which lacks what the X server drew since: the window paints it afresh
    // (the trails and stars that were there go).
    if (canvas_ && watched == windowHandle() && event->type() == QEvent::Expose) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        update(static_cast<QExposeEvent*>(event)->region());
        QT_WARNING_POP
    }
    return QWidget::eventFilter(watched, event);
}

void SaverWindow::PlaceCentredPhoto() {
    const core::TwipsPoint place = core::CentrePhoto(WindowTwips(), core::kPhotoBoxSize);
    PlacePhoto(scale_.Point(place));
}

void SaverWindow::resizeEvent(QResizeEvent*) {
    // Only a window already shown follows a new size (XScreenSaver's window
    // can change size): the scale of the new size, the tiles over all of it,
    // and the centred photo in its middle again.
    if (!isVisible()) return;
    if (const ui::PixelScale scale = SaverScaleFor(session_, size()); !(scale == scale_))
        ApplyScale(scale);
    if (fxTile->isVisibleTo(this) || tiles_) fxTile->setGeometry(rect());
    if (canvas_ && Starfield() && !layered_) MakeStarSurface();
    if (session_.settings.DisplayMode == core::Centered) PlaceCentredPhoto();
    update();
}

void SaverWindow::StartCentred() {
    platform::HidePointer(session_.pointer);
    PhotoIndex = 0;
    IMGPhoto->SetFill(true);
    ShowFullScreen(false);
    SetUpBackground(false);
    PlaceCentredPhoto();
    NextPhoto();
    timerAnimate->start(PhotoInterval());
}

void SaverWindow::StartFloating() {
    platform::HidePointer(session_.pointer);
    PhotoIndex = 0;
    floating.left = 1;
    floating.top = 1;
    floating.FloatDirection = core::Diagonal::RightDown;
    PlacePhoto(FloatingPlace());
    ShowFullScreen(true);
    SetUpBackground(true);
    if (canvas_) SetUpCanvas();
    NextPhoto();
    timerAnimate->setInterval(PhotoInterval());
    timerMover->Start();
    timerAnimate->start();
}

int SaverWindow::PhotoInterval() const {
    // A settings file holding 0 or less (the panel offers 1 to 60) would
    // change photos in a busy loop; such a file gets one change a second.
    return std::max<int>(1, session_.settings.PhotoSeconds) * 1000;
}

bool SaverWindow::TilesChosen() const {
    const core::SaverSettings& s = session_.settings;
    return s.BackgroundsOn != 0 && s.BackgroundKind == 0 && s.TileNumber < 11;
}

void SaverWindow::SetUpBackground(bool floatingMode) {
    const core::SaverSettings& s = session_.settings;
    if (s.BackgroundsOn == 0) return;
    if (s.BackgroundKind == 1) timerBG->Start();
    if (s.BackgroundKind != 0) return;
    if (TilesChosen()) {
        fxTile->setGeometry(rect());
        const std::string tile = core::DataFilePath(session_.installation.InstallDir,
                                                    core::TilePictureName(s.TileNumber));
        // A missing tile picture leaves the layer hidden over the black window.
        if (!fxTile->SetTilePicture(ui::LoadPictureFile(tile), scale_.Factor())) return;
        if (floatingMode) fxTile->SetAutoRedraw(false);
        if (canvas_) {
            tiles_ = true;
            update();
            return;
        }
        fxTile->show();
        fxTile->stackUnder(IMGPhoto);
    } else {
        fxTile->hide();
        ApplyBackgroundColour(s, core::ColouredWindow::Saver,
                              [this](const QColor& c) { SetBackgroundColour(c); });
    }
}

void SaverWindow::SetUpCanvas() {
    // Over the tiles the photo leaves its trails; over the others what it
    // uncovers shows again.
    layered_ = canvas_->PictureOnLayer(tiles_);
    // Without a layer, the stars live in the canvas too, to show again where
    // the photo uncovers them.
    if (Starfield() && !layered_) MakeStarSurface();
}

void SaverWindow::MakeStarSurface() {
    canvas_->MakeSurface(DeviceRect(rect(), devicePixelRatioF()).size(), background_.rgb());
}

void SaverWindow::SetBackgroundColour(const QColor& colour) {
    background_ = colour;
    stars_.clear();
    repaint();
}

void SaverWindow::NextPhoto() {
    IMGPhoto->SetChanged(true);
    const bool visible = isVisible();
    if (session_.settings.Transitions == 1 && visible) {
        const core::EffectChoice choice = core::ChooseEffect(session_.random);
        IMGPhoto->SetEffect(choice.effect, choice.param1, choice.param2);
    }
    const int count = SaverPhotoCount(session_);
    if (count == 0) return;
    const int i = core::NextPhotoNumber(PhotoIndex, count);
    // A photo that cannot be loaded shows as the box's missing picture; the
    // sequence goes on at the next change.
    const std::string& path = SaverPhotoPath(session_, i);
    // Floating, the decoding of a photo would stop the movement for a frame
    // or more: it runs on a thread (the first photo is decoded ahead).
    if (!ShowPreparedPhoto(path)) {
        if (timerMover->IsActive())
            DecodeAside(path);
        else
            IMGPhoto->LoadPicture(path);
    }
    PhotoIndex = i;
    if (session_.settings.CameraClicks == 1 && visible) session_.cues.PlayCamera();
}

void SaverWindow::MovementTick() {
    if (IMGPhoto->Changed()) IMGPhoto->SetChanged(false);
    if (!decodingPath_.empty() && decoding_->Ready()) {
        // A box resized since the decoding started gets its photo decoded anew.
        const std::string path = decodingPath_;
        if (!ShowPreparedPhoto(path)) IMGPhoto->LoadPicture(path);
    }
    core::MovementTick(floating, core::kPhotoBoxSize, WindowTwips(),
                       session_.settings.Acceleration == 1);
    session_.settings.FloatSpeed = floating.FloatSpeed;
    const QRect old = IMGPhoto->geometry();
    MoveBoxTo(FloatingPlace());
    if (session_.settings.BackgroundKind == 1) DrawStar();
    if (canvas_) ShowFrameOnServer(old);
}

bool SaverWindow::Starfield() const {
    return session_.settings.BackgroundsOn != 0 && session_.settings.BackgroundKind == 1;
}

QRect SaverWindow::PhotoOnScreen(const QRect& place) const {
    // Rounded as Qt places and sizes a window of its own, and as the photo
    // box sizes its frame.
    const qreal ratio = devicePixelRatioF();
    return {place.topLeft() * ratio, place.size() * ratio};
}

QImage SaverWindow::ScreenFrame() const {
    // A frame composed for another pixel ratio (the window moved to another
    // screen since) is drawn at the photo's size here, as the box would.
    const QImage frame = IMGPhoto->Frame();
    const QSize size = PhotoOnScreen(IMGPhoto->geometry()).size();
    return frame.isNull() || frame.size() == size ? frame : frame.scaled(size);
}

void SaverWindow::ShowFrameOnServer(const QRect& old) {
    const QRect now = IMGPhoto->geometry();
    const QImage frame = IMGPhoto->Frame();
    const bool newFrame = frame.cacheKey() != canvasFrame_;
    if (now != old || newFrame) {
        const QRect to = PhotoOnScreen(now);
        // What the move uncovers shows the background again; over the tiles
        // it keeps the photo's earlier image, its trail. A photo on a layer
        // of its own uncovers the background by itself.
        if (!tiles_ && !layered_) {
            for (const QRect& strip : QRegion(PhotoOnScreen(old)).subtracted(to)) {
                if (Starfield())
                    canvas_->ShowSurface(strip);
                else
                    canvas_->Fill(strip, background_.rgb());
            }
        }
        DrawFrameOnServer(now);
    }
    canvas_->Flush(); // with the stars drawn since the last frame
}

void SaverWindow::DrawFrameOnServer(const QRect& place) {
    const QImage frame = IMGPhoto->Frame();
    if (frame.cacheKey() != canvasFrame_) {
        canvas_->SetPicture(ScreenFrame());
        canvasFrame_ = frame.cacheKey();
    }
    canvas_->DrawPicture(PhotoOnScreen(place).topLeft());
}

void SaverWindow::MoveBoxTo(QPoint pixels) {
    const QRect old = IMGPhoto->geometry();
    if (old.topLeft() == pixels) return;
    const QRect moved(pixels, old.size());
    // Trails: the tile layer keeps the photo's image where the move uncovers it.
    if (fxTile->isVisible() && !fxTile->AutoRedraw())
        fxTile->KeepTrail(IMGPhoto->Frame(), old, QRegion(old).subtracted(moved));
    PlacePhoto(pixels);
}

void SaverWindow::PlacePhoto(QPoint pixels) {
    IMGPhoto->setGeometry(QRect(pixels, IMGPhoto->size()));
}

void SaverWindow::DrawStar() {
    if (!isVisible()) return;
    const int red = int(std::lround(255 * session_.random.Fraction()));
    const int green = int(std::lround(255 * session_.random.Fraction()));
    const int blue = int(std::lround(255 * session_.random.Fraction()));
    const core::TwipsSize world = WindowTwips();
    const double x = session_.random.Fraction() * world.width;
    const double y = session_.random.Fraction() * world.height;
    // A star is one pixel of the design, placed to the screen's own pixel.
    const qreal ratio = devicePixelRatioF();
    const double pixels = scale_.Factor() * ratio / ui::kTwipsPerPixel;
    const int px = int(x * pixels), py = int(y * pixels);
    const int side = std::max(1, int(std::lround(scale_.Factor() * ratio)));
    const QRect star = QRect(px, py, side, side).intersected(DeviceRect(rect(), ratio));
    if (star.isEmpty()) return;
    const QRgb colour = qRgb(red, green, blue);
    if (canvas_ && layered_) {
        canvas_->Fill(star, colour); // under the photo's layer too, to show when it moves off
        return;
    }
    if (canvas_) {
        // On the screen but under the photo, the star shows when the photo
        // uncovers it. Sent with the frame's requests.
        canvas_->FillSurface(star, colour);
        for (const QRect& part : QRegion(star).subtracted(PhotoOnScreen(IMGPhoto->geometry())))
            canvas_->Fill(part, colour);
        // Centred, no frame follows to send it.
        if (!timerMover->IsActive()) canvas_->Flush();
        return;
    }
    if (stars_.size() >= kMostWaitingStars) stars_.erase(stars_.begin());
    stars_.push_back({star, colour});
    update(LogicalRect(star, ratio));
}

QPaintEngine* SaverWindow::paintEngine() const {
    // The canvas's own pixels take the window's painting (see paintEvent).
    return canvas_ && (canvas_->HoldsWindowPixels() || serverPaints_) ? nullptr
                                                                      : QWidget::paintEngine();
}

void SaverWindow::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    if (canvas_ && canvas_->HoldsWindowPixels()) {
        // Pixels painted before the compositor shows the window would wait
        // for it: the window is painted whole once it shows (eventFilter).
        if (!windowHandle()->isExposed()) return;
        // A plain background needs no pixels of the window's size.
        if (layered_ && !tiles_ && !Starfield() && canvas_->FillWindow(background_.rgb()))
            return canvas_->Flush();
        QRegion pixels;
        for (const QRect& r : event->region()) pixels += DeviceRect(r, ratio);
        if (auto painter = canvas_->PaintWindow(pixels)) PaintForServer(*painter, event->region());
        canvas_->Flush();
        return;
    }
    if (canvas_ && serverPaints_) return PaintOnServer(event->region());
    QPainter painter(this);
    if (canvas_) return PaintForServer(painter, event->region());
    PaintDevicePixels(painter, ratio);
    // Painted whole, the window is its colour afresh; otherwise its pixels
    // keep the stars, and only new ones are drawn.
    if (QRegion(rect()).subtracted(event->region()).isEmpty())
        painter.fillRect(DeviceRect(rect(), ratio), background_);
    std::vector<Star> later;
    for (const Star& star : stars_) {
        if (event->region().intersects(LogicalRect(star.at, ratio)))
            painter.fillRect(star.at, QColor::fromRgb(star.colour));
        else
            later.push_back(star);
    }
    stars_ = std::move(later);
}

void SaverWindow::PaintOnServer(const QRegion& region) {
    // What is drawn before the window is on the screen is lost: it is
    // painted whole once it shows.
    if (!windowHandle()->isExposed()) return;
    const qreal ratio = devicePixelRatioF();
    for (const QRect& r : region) {
        const QRect pixels = DeviceRect(r, ratio);
        canvas_->Fill(pixels, background_.rgb());
        if (Starfield() && !layered_) canvas_->FillSurface(pixels, background_.rgb());
    }
    if (!layered_ && !IMGPhoto->Frame().isNull()) DrawFrameOnServer(IMGPhoto->geometry());
    canvas_->Flush();
}

void SaverWindow::PaintForServer(QPainter& painter, const QRegion& region) {
    // The state that the X server's drawing continues from: the background
    // afresh (the stars and trails there go, also from the server's
    // surface), and the photo at its place.
    const qreal ratio = devicePixelRatioF();
    if (tiles_) {
        for (const QRect& r : region) {
            painter.setClipRect(r);
            fxTile->DrawTiles(painter, r);
        }
        painter.setClipping(false);
    }
    PaintDevicePixels(painter, ratio);
    for (const QRect& r : region) {
        const QRect pixels = DeviceRect(r, ratio);
        if (!tiles_) painter.fillRect(pixels, background_);
        if (Starfield() && !layered_) canvas_->FillSurface(pixels, background_.rgb());
    }
    // A photo on a layer of its own is not the window's: what it hides is.
    if (layered_) return;
    const QImage frame = ScreenFrame();
    if (!frame.isNull())
        painter.drawImage(PhotoOnScreen(IMGPhoto->geometry()), frame, frame.rect());
}

} // namespace saver
