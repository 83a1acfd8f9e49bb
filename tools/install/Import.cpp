#include "Import.h"

#include "Pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

namespace install {

// The formats that Qt's image plugins read on this machine, by name.
static const QList<QByteArray>& ReadableFormats() {
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats;
}

// The format that a file's extension names, when Qt reads it here; else empty.
static QByteArray FormatOfExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return {};
    const QByteArray extension = QByteArray::fromStdString(path.substr(dot + 1)).toLower();
    return ReadableFormats().contains(extension) ? extension : QByteArray();
}

// Opens a file by the bytes of its path.
static bool OpenFile(QFile& file, const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    return false;
}

bool LooksLikePicture(const std::string& path) {
    if (!FormatOfExtension(path).isEmpty()) return true;
    QFile file;
    return OpenFile(file, path) && !QImageReader::imageFormat(&file).isEmpty();
}

// Qt's JPEG decoder fills what is missing of a file cut short with grey and
// reports no error. A whole file has its end-of-image marker after the last
// scan; the walk goes from segment to segment, and through a scan's data to
// the next marker, so that an end marker inside an embedded thumbnail or
// bytes after the end do not mislead it.
static bool JpegIsWhole(const QByteArray& bytes) {
    const auto at = [&](qsizetype i) { return int(quint8(bytes[i])); };
    const auto isMarker = [&](qsizetype i) { // 0xFF00 is a data byte, 0xFFD0-D7 restarts
        return at(i) == 0xFF && at(i + 1) != 0x00 && (at(i + 1) < 0xD0 || at(i + 1) > 0xD7);
    };
    qsizetype i = 2; // after the start-of-image marker
    while (i + 1 < bytes.size()) {
        const int marker = at(i + 1);
        if (at(i) != 0xFF || marker == 0xFF) { // stray or fill byte
            ++i;
            continue;
        }
        if (marker == 0xD9) return true;
        i += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; // no length
        if (i + 1 >= bytes.size()) return false;
        i += at(i) << 8 | at(i + 1);
        if (marker == 0xDA)
            while (i + 1 < bytes.size() && !isMarker(i)) ++i;
    }
    return false;
}

// Qt's BMP decoder leaves the rows missing from a file cut short without an
// error. An uncompressed BMP file holds all its rows after the pixel offset;
// compressed ones have no fixed size and are left to the decoder.
static bool BmpIsWhole(const QByteArray& bytes) {
    const auto u16 = [&](int at) { return qint64(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8); };
    const auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
    if (bytes.size() < 30) return true; // too short for a header: the decoder says so
    const qint64 offset = u32(10);
    const bool core = u32(14) == 12; // the OS/2 header of 16-bit sizes
    const qint64 width = core ? u16(18) : std::abs(qint32(u32(18)));
    const qint64 height = core ? u16(20) : std::abs(qint32(u32(22)));
    const qint64 bits = core ? u16(24) : u16(28);
    const qint64 compression = core || bytes.size() < 34 ? 0 : u32(30);
    if (compression != 0 && compression != 3 && compression != 6) return true;
    const qint64 stride = (width * bits + 31) / 32 * 4;
    return offset <= bytes.size() && (stride == 0 || height <= (bytes.size() - offset) / stride);
}

// libpng says what is wrong with a damaged PNG file on stderr (see
// LibpngReport below), which only one file at a time can have caught. A file
// whose chunks follow one another whole up to its end chunk, each with its
// checksum right, is not damaged so: it is decoded without, on every thread
// at once.
static bool PngIsWhole(const QByteArray& bytes) {
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (!bytes.startsWith(QByteArrayView(kSignature, 8))) return false;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    for (qsizetype at = 8; bytes.size() - at >= 12;) {
        const qsizetype length = qFromBigEndian<quint32>(data + at);
        if (length > bytes.size() - at - 12) return false;
        const uchar* type = data + at + 4; // the checksum covers type and data
        if (::crc32(0, type, uInt(length + 4)) != qFromBigEndian<quint32>(type + 4 + length))
            return false;
        if (std::memcmp(type, "IEND", 4) == 0) return true;
        at += 12 + length;
    }
    return false;
}

namespace {

// libpng reports a damaged file by writing "libpng error: ..." straight to the
// process's stderr, past Qt's message handler. While a PNG file is decoded,
// stderr goes to a memory file instead, so that what libpng said can join the
// skip message of that file rather than stand alone on the terminal. Stderr is
// one for the process: one PNG file at a time is decoded so, and whatever
// else writes to stderr meanwhile holds StderrLock() too.
class LibpngReport {
public:
    LibpngReport() : lock_(StderrLock()) {
        std::fflush(stderr);
        file_ = ::memfd_create("libpng-report", MFD_CLOEXEC);
        saved_ = file_ < 0 ? -1 : ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (saved_ < 0 || ::dup2(file_, STDERR_FILENO) < 0) Restore();
    }
    ~LibpngReport() {
        Restore();
        if (file_ >= 0) ::close(file_);
    }
    LibpngReport(const LibpngReport&) = delete;
    LibpngReport& operator=(const LibpngReport&) = delete;

    // Gives stderr back and returns libpng's lines, without their prefix,
    // joined by "; ".
    QString Finish() {
        Restore();
        QByteArray text;
        char chunk[512];
        ssize_t n;
        for (off_t at = 0; file_ >= 0 && (n = ::pread(file_, chunk, sizeof chunk, at)) > 0; at += n)
            if (text.size() < 4096) text.append(chunk, qsizetype(n));
        QStringList lines;
        for (QByteArray line : text.split('\n')) {
            line = line.trimmed();
            if (line.startsWith("libpng error:")) line = line.mid(13).trimmed();
            if (!line.isEmpty()) lines << QString::fromUtf8(line);
        }
        if (lock_.owns_lock()) lock_.unlock();
        return lines.join(QStringLiteral("; "));
    }

private:
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    std::unique_lock<std::mutex> lock_;
    int file_ = -1, saved_ = -1;
};

} // namespace

std::unique_lock<std::mutex> StderrLock() {
    static std::mutex stderrMutex;
    return std::unique_lock(stderrMutex);
}

static std::optional<QByteArray> ReadWhole(const std::string& path, QString* error) {
    QFile file;
    if (!OpenFile(file, path)) {
        *error = QStringLiteral("cannot read the file (%1)").arg(std::strerror(errno));
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("cannot read the file (%1)").arg(file.errorString());
        return std::nullopt;
    }
    return bytes;
}

// How large a picture is decoded for a box: with detail to spare for a smooth
// scaling, or at the size that fits the box, for a copy not scaled again.
enum class Detail { Twice, Fitted };

// Decodes a picture upright (EXIF orientation applied), at no less than twice
// the size it needs to fill `box` or at the fitted size; *reduced says whether
// the decoder made it smaller than the picture stored in the file.
static std::optional<QImage> Decode(const QByteArray& file, const std::string& path, QSize box,
                                    QString* error, bool* reduced = nullptr,
                                    Detail detail = Detail::Twice) {
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QByteArray format = QImageReader::imageFormat(&buffer);
    if (format.isEmpty()) format = FormatOfExtension(path); // formats without a signature
    if (format.isEmpty()) {
        *error = QStringLiteral("not a picture of a kind that can be read here");
        return std::nullopt;
    }
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(true);
    const bool jpeg = format == "jpeg" || format == "jpg";
    if ((jpeg && !JpegIsWhole(bytes)) || (format == "bmp" && !BmpIsWhole(bytes))) {
        *error = QStringLiteral("damaged picture (cut short)");
        return std::nullopt;
    }
    std::optional<LibpngReport> libpng;
    if (format == "png" && !PngIsWhole(bytes)) libpng.emplace();
    // A JPEG decoder can scale while it decodes, which is much faster for large
    // photos: by a power of two in the decoder, then a short smooth step to the
    // size asked for. Twice the final size leaves detail for a smooth scaling.
    const QSize stored = reader.size();
    bool scaled = false;
    if (stored.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize storedBox = turned ? box.transposed() : box;
        const double scale = std::min(double(storedBox.width()) / stored.width(),
                                      double(storedBox.height()) / stored.height());
        if (scale < 0.5) {
            reader.setScaledSize(
                detail == Detail::Fitted
                    ? FittedSize(stored, storedBox)
                    : QSize(std::max(1, int(std::ceil(stored.width() * scale * 2))),
                            std::max(1, int(std::ceil(stored.height() * scale * 2)))));
            scaled = true;
        }
    }
    QImage image = reader.read();
    const QString said = libpng ? libpng->Finish() : QString();
    if (image.isNull()) {
        *error = said.isEmpty() ? reader.errorString()
                                : QStringLiteral("%1 (%2)").arg(reader.errorString(), said);
        return std::nullopt;
    }
    if (reduced) *reduced = scaled;
    return image;
}

std::optional<QImage> LoadPhoto(const std::string& path, QSize box, QString* error) {
    const std::optional<QByteArray> bytes = ReadWhole(path, error);
    if (!bytes) return std::nullopt;
    return Decode(*bytes, path, box, error);
}

std::optional<StoredPhoto> MakeStoredPhoto(const std::string& path, QString* error) {
    const std::optional<QByteArray> bytes = ReadWhole(path, error);
    if (!bytes) return std::nullopt;
    bool reduced = false;
    const std::optional<QImage> picture = Decode(*bytes, path, kPhotoSize, error, &reduced);
    if (!picture) return std::nullopt;
    StoredPhoto stored;
    stored.photo = EncodeBmp24(FitToBox(*picture, kPhotoSize));
    stored.thumb = EncodeBmp24(FitToBox(*picture, kThumbSize));
    // The large copies want more of the picture than the decoder kept for the
    // small ones: decoded again, straight at the large photo's size (scaling a
    // large picture from twice that size costs more than the decoding).
    std::optional<QImage> large;
    if (reduced) large = Decode(*bytes, path, kLargePhotoSize, error, nullptr, Detail::Fitted);
    const QImage& source = large ? *large : *picture;
    stored.largePhoto = EncodeJpeg(FitToBox(source, kLargePhotoSize));
    // The thumbnail's large copy is smaller than the box the small ones were decoded for.
    stored.largeThumb = EncodeJpeg(FitToBox(*picture, kLargeThumbSize));
    return stored;
}

} // namespace install
