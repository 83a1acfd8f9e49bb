#include "Pictures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace install {

QSize FittedSize(QSize size, QSize box) {
    if (size.isEmpty()) return {1, 1};
    const double scale =
        std::min(double(box.width()) / size.width(), double(box.height()) / size.height());
    const int w = std::clamp(int(std::lround(size.width() * scale)), 1, box.width());
    const int h = std::clamp(int(std::lround(size.height() * scale)), 1, box.height());
    return {w, h};
}

QImage FitToBox(const QImage& picture, QSize box) {
    QImage canvas(box, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    if (picture.isNull()) return canvas;
    const QSize size = FittedSize(picture.size(), box);
    const QImage scaled = picture.size() == size ? picture
                                                 : picture.scaled(size, Qt::IgnoreAspectRatio,
                                                                  Qt::SmoothTransformation);
    QPainter painter(&canvas);
    painter.drawImage((box.width() - size.width()) / 2, (box.height() - size.height()) / 2, scaled);
    return canvas;
}

QByteArray EncodeBmp24(const QImage& picture) {
    // Qt's BMP writer stores 32-bit pictures without alpha as 24 bits per pixel.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(rgb)) return {};
    return bytes;
}

QByteArray EncodeJpeg(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kLargeQuality);
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32))) return {};
    return bytes;
}

bool WriteNewFile(const std::string& path, const QByteArray& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + at, std::size_t(bytes.size() - at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            errno = error;
            return false;
        }
        at += n;
    }
    return ::close(fd) == 0;
}

} // namespace install
