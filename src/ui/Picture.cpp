#include "ui/Picture.h"

#include "core/HostPath.h"
#include "ui/JpegReader.h"

#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>

#include <algorithm>
#include <cctype>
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
    // A JPEG decodes at down to an eighth each way.
    if (!scalable || pixels / 64 > kLargestPicturePixels) return std::nullopt;
    const double scale = std::sqrt(double(kLargestPicturePixels) / double(pixels));
    return QSize(std::max(1, int(stored.width() * scale)),
                 std::max(1, int(stored.height() * scale)));
}

namespace {

// The format of the installation's own kinds of picture (BMP, JPEG), known by
// their first bytes; empty for any other, which the reader then recognises
// itself. A named format is read by its one handler: the reader then does not
// load every image plugin of the system to ask each whether it knows the file.
QByteArray KnownFormat(QIODevice& file) {
    const QByteArray start = file.peek(3);
    if (start.startsWith("BM")) return "bmp";
    if (start == QByteArray("\xFF\xD8\xFF", 3)) return "jpeg";
    return {};
}

// A picture file open for decoding, its header read: the reader decodes from
// the open file as it goes. A JPEG is decoded by our own reader where it can
// be, any other picture by Qt's.
struct PictureFile {
    QFile file;
    QImageReader reader;
    std::optional<JpegReader> jpeg;
    std::optional<QSize> size; // what DecodeSize allows; nothing: refused

    QSize StoredSize() const { return jpeg ? jpeg->Size() : reader.size(); }
};

// Opens a picture file and reads its header; false when there is no regular
// file at the path.
bool Open(std::string_view storedPath, PictureFile& picture) {
    if (ClimbsUp(storedPath)) return false;
    // Core opens only regular files and never blocks (a named pipe must not
    // hang the saver).
    std::uint64_t fileBytes = 0;
    const int fd = core::OpenStoredFile(storedPath, &fileBytes);
    if (fd < 0) return false;
    if (!picture.file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    const std::int64_t bytes = std::int64_t(std::min<std::uint64_t>(fileBytes, INT64_MAX));
    const QByteArray format = KnownFormat(picture.file);
    if (format == "jpeg") {
        picture.jpeg.emplace(fd);
        switch (picture.jpeg->Kind()) {
        case JpegReader::Header::Ours:
            picture.size = DecodeSize(picture.jpeg->Size(), bytes, true);
            return true;
        case JpegReader::Header::Damaged:
            return true; // refused
        case JpegReader::Header::ForQt:
            picture.jpeg.reset();
            break;
        }
    }
    QImageReader& reader = picture.reader;
    reader.setDevice(&picture.file);
    if (!format.isEmpty()) {
        reader.setFormat(format);
        reader.setAutoDetectImageFormat(false);
    }
    reader.setAutoTransform(true);
    picture.size = DecodeSize(reader.size(), bytes,
                              reader.supportsOption(QImageIOHandler::ScaledSize) &&
                                  (reader.format() == "jpeg" || reader.format() == "jpg"));
    return true;
}

QImage Decode(PictureFile& picture, std::optional<QSize> size = {}) {
    if (!picture.size) return {};
    const QSize at = size.value_or(*picture.size);
    if (picture.jpeg) return picture.jpeg->Read(at);
    if (at != picture.reader.size()) picture.reader.setScaledSize(at);
    return picture.reader.read();
}

// The large copy of a stored picture of the given size, for wanted pixels.
QImage LoadLargeCopy(std::string_view storedPath, QSize stored, QSize wanted) {
    const std::optional<std::string> path = LargeCopyPath(storedPath);
    PictureFile copy;
    if (!path || !Open(*path, copy) || !copy.size) return {};
    // Enough to cover the wanted pixels, never more than the copy holds.
    QSize size = copy.size->scaled(wanted, Qt::KeepAspectRatioByExpanding);
    if (size.width() > copy.size->width() || size.height() > copy.size->height()) size = *copy.size;
    QImage image = Decode(copy, size);
    if (!image.isNull() && stored.width() > 0)
        image.setDevicePixelRatio(double(image.width()) / stored.width());
    return image;
}

} // namespace

std::optional<std::string> LargeCopyPath(std::string_view storedPath) {
    constexpr std::string_view kStored = ".bmp";
    if (storedPath.size() <= kStored.size()) return std::nullopt;
    const std::string_view ending = storedPath.substr(storedPath.size() - kStored.size());
    for (std::size_t i = 0; i < kStored.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(ending[i])) != kStored[i]) return std::nullopt;
    return std::string(storedPath.substr(0, storedPath.size() - kStored.size())) + ".jpg";
}

QImage LoadPictureFile(std::string_view storedPath, QSize wanted) {
    PictureFile stored;
    if (!Open(storedPath, stored)) return {};
    const QSize size = stored.StoredSize();
    if (!wanted.isEmpty() && size.isValid() &&
        (wanted.width() > size.width() || wanted.height() > size.height())) {
        QImage large = LoadLargeCopy(storedPath, size, wanted);
        if (!large.isNull()) return large;
    }
    return Decode(stored);
}

} // namespace ui
