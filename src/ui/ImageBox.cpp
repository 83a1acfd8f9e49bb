#include "ui/ImageBox.h"

#include "ui/Look.h"
#include "ui/Picture.h"
#include "ui/Transitions.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <unordered_map>

namespace ui {
namespace {

// The live boxes by serial number, so that drag data can name its source.
std::unordered_map<quint64, ImageBox*>& Boxes() {
    static std::unordered_map<quint64, ImageBox*> boxes;
    return boxes;
}
quint64 nextSerial = 1;

QByteArray DragKey(quint64 serial) {
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(serial);
}

// A frame of the box's size with one pixel for each pixel of the screen: on
// a screen of two pixels per logical pixel a picture with the detail for it
// stays sharp, and a smaller one is enlarged once, smoothly.
QImage BlankFrame(const QWidget& box) {
    const qreal ratio = box.devicePixelRatioF();
    QImage frame((QSizeF(box.size()) * ratio).toSize(), QImage::Format_RGB32);
    frame.setDevicePixelRatio(ratio);
    return frame;
}

} // namespace

ImageBox::ImageBox(QWidget* parent) : QWidget(parent), serial_(nextSerial++) {
    Boxes()[serial_] = this;
    // A frame is drawn before the owner shows it, in the same wake-up.
    timer_.SetDrawsFrames(true);
    connect(&timer_, &FrameTimer::Tick, this, &ImageBox::Tick);
}

ImageBox::~ImageBox() {
    Boxes().erase(serial_);
}

QMimeData* ImageBox::MakeDragData() const {
    auto* mime = new QMimeData;
    mime->setData(kCellMime, DragKey(serial_));
    return mime;
}

ImageBox* ImageBox::SourceOf(const QMimeData* data) {
    if (!data || !data->hasFormat(kCellMime)) return nullptr;
    const QList<QByteArray> parts = data->data(kCellMime).split(':');
    if (parts.size() != 2 || parts[0] != QByteArray::number(QCoreApplication::applicationPid()))
        return nullptr;
    const auto found = Boxes().find(parts[1].toULongLong());
    return found == Boxes().end() ? nullptr : found->second;
}

void ImageBox::AwaitPicture() {
    // The change starts from the frame shown: the picture behind it can go
    // before the next one is decoded.
    FinishEffect();
    if (!frame_.isNull()) picture_ = QImage();
}

bool ImageBox::LoadPicture(const std::string& storedPath) {
    AwaitPicture();
    // The large copy where the box shows more pixels than the stored file has.
    return ShowLoadedPicture(LoadPictureFile(storedPath, PicturePixels()));
}

QSize ImageBox::PicturePixels() const {
    return (QSizeF(size()) * devicePixelRatioF()).toSize();
}

bool ImageBox::ShowLoadedPicture(QImage picture) {
    // A picture that fills the box pixel for pixel takes the box's ratio (its
    // own ratio only counts when it is drawn at its own size).
    if (fill_ && picture.size() == PicturePixels())
        picture.setDevicePixelRatio(devicePixelRatioF());
    const bool loaded = !picture.isNull();
    ChangeTo(std::move(picture), !loaded);
    return loaded;
}

void ImageBox::SetPicture(const QImage& picture) {
    ChangeTo(picture, picture.isNull());
}

void ImageBox::Clear() {
    ChangeTo(QImage(), false);
}

void ImageBox::SetFill(bool fill) {
    if (fill == fill_) return;
    fill_ = fill;
    Recompose();
}

void ImageBox::SetScale(double scale) {
    if (scale == scale_) return;
    scale_ = scale;
    Recompose();
}

void ImageBox::SetTiled(bool tiled) {
    if (tiled == tiled_) return;
    tiled_ = tiled;
    Recompose();
}

void ImageBox::SetBorderColour(std::optional<QColor> colour, int width) {
    border_ = colour;
    borderWidth_ = width;
    update();
}

void ImageBox::SetEffect(int number, int param1, int param2) {
    effect_ = number;
    param1_ = param1;
    param2_ = param2;
}

void ImageBox::SetDropTarget(bool on) {
    setAcceptDrops(on);
}

QImage ImageBox::Compose() const {
    if (width() <= 0 || height() <= 0) return {};
    // A picture of the frame's own pixels, to fill the box, is the frame
    // itself: a large photo is not held twice.
    const qreal ratio = devicePixelRatioF();
    if (fill_ && !tiled_ && !missing_ && picture_.format() == QImage::Format_RGB32 &&
        picture_.size() == (QSizeF(size()) * ratio).toSize() &&
        picture_.devicePixelRatio() == ratio)
        return picture_;
    QImage frame = BlankFrame(*this);
    frame.fill(missing_ ? kMissingFace : palette().color(backgroundRole()));
    QPainter painter(&frame);
    const QRect box(QPoint(0, 0), size()); // the painter works in logical pixels
    if (missing_) {
        painter.setPen(kMissingBorder);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        return frame;
    }
    if (picture_.isNull()) return frame;
    if (tiled_) {
        painter.fillRect(box, QBrush(picture_));
    } else if (fill_) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(box, picture_);
    } else {
        // At a scale, the picture's own size (that of the stored file, for a
        // large copy) times the scale, rounded to pixels as the box is: a
        // picture of the box's design size fills it.
        const QSize stored = (QSizeF(picture_.size()) / picture_.devicePixelRatio()).toSize();
        const QSizeF own = QSizeF(stored) * scale_;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), own.toSize()), picture_);
    }
    return frame;
}

void ImageBox::ChangeTo(QImage picture, bool missing) {
    FinishEffect();
    durationMs_ = TransitionDurationMs(effect_, param1_, param2_);
    // The frame an effect starts from; without an effect none is needed.
    const QImage from = durationMs_ <= 0 ? QImage() : frame_.isNull() ? Compose() : frame_;
    picture_ = missing ? QImage() : std::move(picture);
    missing_ = missing;
    hasPicture_ = true;
    QImage to = Compose();
    if (durationMs_ <= 0 || to.isNull() || from.size() != to.size()) {
        frame_ = std::move(to);
        ShowFrame();
        return;
    }
    runEffect_ = effect_;
    runParam1_ = param1_;
    runParam2_ = param2_;
    fromFrame_ = from;
    toFrame_ = std::move(to);
    frame_ = QImage(); // drawn in a buffer given, or a frame of the box's own
    givenFrames_.clear();
    RenderFrame(0);
    clock_.start();
    timer_.Start();
    ShowFrame();
}

void ImageBox::Recompose() {
    FinishEffect();
    // A box that has shown nothing yet paints nothing: its frame is composed
    // at its first change, not at every size and setting it gets before.
    frame_ = hasPicture_ ? Compose() : QImage();
    ShowFrame();
}

void ImageBox::Tick() {
    const double progress = double(clock_.elapsed()) / durationMs_;
    if (progress >= 1) return FinishEffect();
    RenderFrame(progress);
    ShowFrame();
}

void ImageBox::RenderFrame(double progress) {
    // The frame drawn last is drawn over where it still is (the same pixels):
    // then the effect draws only what changed since.
    double held = frame_.isNull() ? kNothingHeld : heldProgress_;
    bool given = false;
    if (frameBuffers_) {
        QImage buffer = frameBuffers_(toFrame_.size());
        given = buffer.size() == toFrame_.size() && buffer.format() == QImage::Format_RGB32;
        if (given) {
            held = kNothingHeld;
            for (const auto& [frame, at] : givenFrames_)
                if (frame.constBits() == buffer.constBits()) held = at;
            buffer.setDevicePixelRatio(toFrame_.devicePixelRatio());
            frame_ = std::move(buffer);
        } else if (!givenFrames_.empty()) {
            // Not over a picture given before, which may be on the screen now.
            frame_ = QImage();
            held = kNothingHeld;
        }
    }
    if (frame_.isNull()) frame_ = BlankFrame(*this);
    RenderTransition(runEffect_, runParam1_, runParam2_, fromFrame_, toFrame_, progress, frame_,
                     held);
    heldProgress_ = progress;
    if (!given) return;
    std::erase_if(givenFrames_, [this](const auto& kept) {
        return kept.first.constBits() == frame_.constBits();
    });
    // A few at most are given out in turn.
    constexpr std::size_t kMostGiven = 4;
    if (givenFrames_.size() == kMostGiven) givenFrames_.erase(givenFrames_.begin());
    givenFrames_.emplace_back(frame_, progress);
}

void ImageBox::FinishEffect() {
    if (!timer_.IsActive()) return;
    timer_.Stop();
    frame_ = toFrame_;
    fromFrame_ = QImage();
    toFrame_ = QImage();
    givenFrames_.clear();
    ShowFrame();
}

void ImageBox::ShowFrame() {
    update();
    emit FrameChanged();
}

void ImageBox::paintEvent(QPaintEvent*) {
    // A box moved to a screen of another pixel ratio composes its frame anew.
    if (!frame_.isNull() && frame_.devicePixelRatio() != devicePixelRatioF()) Recompose();
    QPainter painter(this);
    if (hasPicture_) painter.drawImage(0, 0, frame_);
    if (border_) {
        painter.setPen(*border_);
        painter.setBrush(Qt::NoBrush);
        for (int i = 0; i < borderWidth_; ++i)
            painter.drawRect(rect().adjusted(i, i, -1 - i, -1 - i));
    }
    if (hasFocus()) DrawFocusMark(painter, rect().adjusted(4, 4, -4, -4));
}

void ImageBox::resizeEvent(QResizeEvent*) {
    Recompose();
}

void ImageBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        pressPosition_ = event->position().toPoint();
    }
    emit MousePressed(event->position().toPoint());
}

void ImageBox::mouseMoveEvent(QMouseEvent* event) {
    if (!dragSource_ || !pressed_ || !(event->buttons() & Qt::LeftButton)) return;
    if ((event->position().toPoint() - pressPosition_).manhattanLength() <
        QApplication::startDragDistance())
        return;
    pressed_ = false;
    StartDrag();
}

void ImageBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    const bool click = event->button() == Qt::LeftButton && pressed_ && rect().contains(position);
    if (event->button() == Qt::LeftButton) pressed_ = false;
    emit MouseReleased(position);
    if (click) emit Clicked();
}

void ImageBox::mouseDoubleClickEvent(QMouseEvent*) {
    emit DoubleClicked();
}

void ImageBox::StartDrag() {
    auto* drag = new QDrag(this);
    drag->setMimeData(MakeDragData());
    const QImage shown = frame_.isNull() ? picture_ : frame_;
    if (!shown.isNull()) {
        drag->setPixmap(QPixmap::fromImage(shown));
        drag->setHotSpot(pressPosition_);
    }
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

static ImageBox* SourceBox(const QDropEvent* event) {
    return ImageBox::SourceOf(event->mimeData());
}

void ImageBox::dragEnterEvent(QDragEnterEvent* event) {
    if (SourceBox(event)) event->acceptProposedAction();
}

void ImageBox::dragMoveEvent(QDragMoveEvent* event) {
    if (SourceBox(event)) event->acceptProposedAction();
}

void ImageBox::dropEvent(QDropEvent* event) {
    ImageBox* source = SourceBox(event);
    if (!source) return;
    event->acceptProposedAction();
    emit Dropped(source);
}

} // namespace ui
