#include "Import.h"

#include "core/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace install {

static bool IsImportableFormat(const QByteArray& format) {
    return format == "jpeg" || format == "jpg" || format == "png" || format == "bmp";
}

static bool HasImportableExtension(const QString& name) {
    static const QStringList extensions{"jpg", "jpeg", "jpe", "png", "bmp"};
    return extensions.contains(QFileInfo(name).suffix().toLower());
}

std::optional<QStringList> ListImportable(const QString& dir) {
    QDir folder(dir);
    if (!folder.exists() || !folder.isReadable()) return std::nullopt;
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Readable, QDir::NoSort);
    std::vector<QFileInfo> found;
    for (const QFileInfo& entry : entries) {
        if (HasImportableExtension(entry.fileName()) ||
            IsImportableFormat(QImageReader::imageFormat(entry.absoluteFilePath())))
            found.push_back(entry);
    }
    std::sort(found.begin(), found.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const std::string x = a.fileName().toStdString(), y = b.fileName().toStdString();
        return core::LessNoCase(x, y);
    });
    QStringList paths;
    for (const QFileInfo& entry : found) paths << entry.absoluteFilePath();
    return paths;
}

std::optional<QImage> LoadPhoto(const QString& path, QSize box, QString* error) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    if (!IsImportableFormat(reader.format())) {
        *error = QStringLiteral("not a JPEG, PNG or BMP picture");
        return std::nullopt;
    }
    // A JPEG decoder can scale while it decodes, which is much faster for large
    // photos; keep twice the final size so that the smooth scaling has detail.
    const QSize stored = reader.size();
    if (stored.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize storedBox = turned ? box.transposed() : box;
        const double scale = std::min(double(storedBox.width()) / stored.width(),
                                      double(storedBox.height()) / stored.height());
        if (scale < 0.5)
            reader.setScaledSize(QSize(std::max(1, int(std::ceil(stored.width() * scale * 2))),
                                       std::max(1, int(std::ceil(stored.height() * scale * 2)))));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        *error = reader.errorString();
        return std::nullopt;
    }
    return image;
}

} // namespace install
