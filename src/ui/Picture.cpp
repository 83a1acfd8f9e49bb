#include "ui/Picture.h"

#include "core/HostPath.h"

#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace ui {

namespace {

// A ".." component would let a name of an arrangement file climb out of the
// photo folder; the installation's own paths never hold one.
bool ClimbsUp(std::string_view storedPath) {
    std::size_t at = 0;
    while (at <= storedPath.size()) {
        std::size_t end = storedPath.find_first_of("\\/", at);
        if (end == std::string_view::npos) end = storedPath.size();
        if (storedPath.substr(at, end - at) == "..") return true;
        at = end + 1;
    }
    return false;
}

} // namespace

std::int64_t MaxPictureFileBytes(QSize size) {
    return std::int64_t(size.width()) * size.height() * 8 + (std::int64_t(1) << 20);
}

std::optional<QSize> DecodeSize(QSize stored, std::int64_t fileBytes, bool scalable) {
    if (stored.isEmpty() || fileBytes > MaxPictureFileBytes(stored)) return std::nullopt;
    const std::int64_t pixels = std::int64_t(stored.width()) * stored.height();
    if (pixels <= kLargestPicturePixels) return stored;
    if (!scalable) return std::nullopt;
    const double scale = std::sqrt(double(kLargestPicturePixels) / double(pixels));
    return QSize(std::max(1, int(stored.width() * scale)), std::max(1, int(stored.height() * scale)));
}

QImage LoadPictureFile(std::string_view storedPath) {
    if (ClimbsUp(storedPath)) return {};
    // Core opens only regular files and never blocks (a named pipe must not
    // hang the saver); the decoder reads from the open file as it goes.
    std::uint64_t fileBytes = 0;
    const int fd = core::OpenStoredFile(storedPath, &fileBytes);
    if (fd < 0) return {};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const std::optional<QSize> size =
        DecodeSize(reader.size(), std::int64_t(std::min<std::uint64_t>(fileBytes, INT64_MAX)),
                   reader.supportsOption(QImageIOHandler::ScaledSize) &&
                       (reader.format() == "jpeg" || reader.format() == "jpg"));
    if (!size) return {};
    if (*size != reader.size()) reader.setScaledSize(*size);
    return reader.read();
}

} // namespace ui
