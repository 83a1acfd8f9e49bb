// The JPEG reader, under the size rule of the picture loader: any bytes give
// a picture of the size asked or none, without a crash or a hang, at the
// picture's decode size and at a third of it (a scaled decode).
#include "ui/JpegReader.h"
#include "ui/Picture.h"

#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create("fuzz-jpeg", MFD_CLOEXEC);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    for (const int part : {1, 3}) {
        ui::JpegReader reader(fd);
        if (reader.Kind() != ui::JpegReader::Header::Ours) return 0;
        const std::optional<QSize> at = ui::DecodeSize(reader.Size(), std::int64_t(size), true);
        if (!at) return 0;
        const QSize asked = (*at / part).expandedTo({1, 1});
        const QImage image = reader.Read(asked);
        if (!image.isNull() && (image.size() != asked || image.format() != QImage::Format_RGB32))
            std::abort();
    }
    return 0;
}
