#include "Pictures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <jpeglib.h>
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
    // A picture of a palette (1 or 8 bits a pixel) is scaled in 32 bits: Qt
    // scales it in its own format, which dithers its colours into a pattern.
    const QImage source =
        picture.colorCount() == 0
            ? picture
            : picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                : QImage::Format_RGB32);
    const QImage scaled = source.size() == size ? source
                                                : source.scaled(size, Qt::IgnoreAspectRatio,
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

namespace {

// libjpeg reports an error by calling error_exit, which must not return: it
// jumps back to the encoder instead of ending the process.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1);
}

// Encodes 32-bit pixels as they lie in memory, without a copy in another
// format: libjpeg-turbo converts straight from them. Plain C, since the jump
// back from an error passes over this frame: nothing here has a destructor.
bool CompressJpeg(const uchar* pixels, int width, int height, qsizetype stride, uchar** out,
                  unsigned long* size) {
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpBack;
    if (setjmp(error.back)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    // QImage's 32-bit pixels are 0xffRRGGBB words.
    info.in_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_set_defaults(&info); // baseline, standard Huffman tables (optimised ones cost time)
    jpeg_set_quality(&info, kLargeQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uchar*>(pixels + qsizetype(info.next_scanline) * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

QByteArray EncodeJpeg(const QImage& picture) {
    if (picture.isNull()) return {};
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    uchar* out = nullptr;
    unsigned long size = 0;
    const bool done =
        CompressJpeg(rgb.constBits(), rgb.width(), rgb.height(), rgb.bytesPerLine(), &out, &size);
    QByteArray bytes;
    if (done) bytes = QByteArray(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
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
