#include "Pictures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>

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

bool WriteNewFile(const QString& path, const QByteArray& bytes, QString* error) {
    QFile file(path);
    if (bytes.isEmpty()) {
        *error = QStringLiteral("cannot encode %1").arg(path);
        return false;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace install
