#include "ui/Picture.h"

#include "core/HostPath.h"

#include <QBuffer>
#include <QImageReader>

namespace ui {

namespace {

// A ".." component would let a name of an arrangement file climb out of the
// photo folder; the installation's own paths never hold one.
bool ClimbsUp(std::string_view designPath) {
    std::size_t at = 0;
    while (at <= designPath.size()) {
        std::size_t end = designPath.find_first_of("\\/", at);
        if (end == std::string_view::npos) end = designPath.size();
        if (designPath.substr(at, end - at) == "..") return true;
        at = end + 1;
    }
    return false;
}

} // namespace

QImage LoadPictureFile(std::string_view designPath) {
    if (ClimbsUp(designPath)) return {};
    // Read through core, which opens only regular files and never blocks (a
    // named pipe must not hang the saver), then decode from memory.
    const std::optional<core::Bytes> bytes = core::ReadDesignFile(designPath);
    if (!bytes || bytes->empty()) return {};
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes->data()),
                                              qsizetype(bytes->size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace ui
