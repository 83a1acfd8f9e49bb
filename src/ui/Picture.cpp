#include "ui/Picture.h"

#include "core/HostPath.h"

#include <QImageReader>

namespace ui {

QImage LoadPictureFile(std::string_view designPath) {
    const std::string host = core::HostPath(designPath);
    if (host.empty()) return {};
    QImageReader reader(QString::fromStdString(host));
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace ui
