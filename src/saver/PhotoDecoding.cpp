#include "saver/PhotoDecoding.h"

#include "core/Motion.h"
#include "core/Positions.h"
#include "saver/SaverArea.h"
#include "ui/Picture.h"
#include "ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace saver {

namespace {

// A photo of the box's design size with fewer pixels than the box shows (a
// large copy on a screen beyond its size, or a stored file without one) is
// enlarged to the box's pixels here, off the window's thread: the box then
// draws it one to one. A box whose sides are not at one scale keeps it as
// decoded, for the box to scale.
QImage EnlargedToBox(QImage picture, QSize pixels) {
    const QSize design = ui::PixelScale().Size(core::kPhotoBoxSize);
    const QSize own = (QSizeF(picture.size()) / picture.devicePixelRatio()).toSize();
    if (picture.isNull() || own != design || picture.width() >= pixels.width()) return picture;
    const qreal ratio = qreal(pixels.width()) / design.width();
    if ((QSizeF(pixels) / ratio).toSize() != design) return picture;
    QImage enlarged = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    enlarged.setDevicePixelRatio(ratio);
    return enlarged;
}

} // namespace

PhotoDecoding::PhotoDecoding() {
    decoded_ = std::async(
        std::launch::async, [path = path_.get_future(), pixels = pixels_.get_future()]() mutable {
            Decoded result;
            try {
                result.path = path.get();
                if (result.path.empty()) return result;
                result.pixels = pixels.get();
            } catch (const std::future_error&) {
                return Decoded{}; // given up before the path or the size came
            }
            if (!result.pixels.isEmpty())
                result.picture =
                    EnlargedToBox(ui::LoadPictureFile(result.path, result.pixels), result.pixels);
            return result;
        });
}

void PhotoDecoding::SetPath(std::string path) {
    if (!pathGiven_.exchange(true)) path_.set_value(std::move(path));
}

void PhotoDecoding::SetPixels(QSize pixels) {
    if (!pixelsGiven_.exchange(true)) pixels_.set_value(pixels);
}

std::optional<QImage> PhotoDecoding::Take(const std::string& path, QSize pixels) {
    if (!decoded_.valid()) return std::nullopt;
    SetPath({});
    SetPixels({});
    Decoded decoded = decoded_.get();
    if (decoded.path.empty() || decoded.pixels.isEmpty() || decoded.path != path ||
        decoded.pixels != pixels)
        return std::nullopt;
    return std::move(decoded.picture);
}

bool PhotoDecoding::Ready() const {
    return decoded_.valid() &&
           decoded_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

int SaverPhotoCount(const core::AppState& state) {
    return state.saver.empty() ? int(state.installation.PhotoFiles.size())
                               : int(state.saver.size());
}

const std::string& SaverPhotoPath(const core::AppState& state, int number) {
    return state.saver.empty() ? state.installation.PhotoFiles[std::size_t(number - 1)]
                               : state.saver[std::size_t(number - 1)].photoPath;
}

std::string FirstPhotoPath(const core::AppState& state) {
    const int mode = state.settings.DisplayMode;
    const int count = SaverPhotoCount(state);
    if ((mode != core::Centered && mode != core::Floating) || count == 0) return {};
    // Both modes start from PhotoIndex 0.
    return SaverPhotoPath(state, core::NextPhotoNumber(0, count));
}

QSize FirstPhotoPixels(core::SaverScale scale) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->geometry().size() : kDesignScreen;
    // As the photo box has them (ImageBox::PicturePixels).
    const QSize box = SaverScaleFor(scale, area).Size(core::kPhotoBoxSize);
    return (QSizeF(box) * (screen ? screen->devicePixelRatio() : 1.0)).toSize();
}

} // namespace saver
