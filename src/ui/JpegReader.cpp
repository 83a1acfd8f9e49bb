#include "ui/JpegReader.h"

#include "ui/Picture.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE declared before it
#include <cstring>
#include <jerror.h>
#include <jpeglib.h>
#include <unistd.h>

namespace ui {

namespace {

// The most memory libjpeg may take for its own buffers: the coefficients of a
// progressive photo of 40 million pixels (its colour at half resolution). A
// file that needs more is refused before its pixels are read, however small
// it is.
constexpr long kMostJpegMemory = 128L << 20;

// The scales (in eighths) that libjpeg-turbo decodes with SIMD code. The
// others go through its plain scaled transforms, which cost more than a full
// decode followed by a smooth scaling.
constexpr int kFastEighths[] = {1, 2, 4, 8};

// QImage's 32-bit pixels are 0xffRRGGBB words; libjpeg-turbo sets the X byte
// to 0xff.
constexpr J_COLOR_SPACE kPixelLayout =
    Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// The file, read from its start with pread at an offset of our own.
struct Source {
    jpeg_source_mgr manager; // first: libjpeg sees the address of the whole
    int fd;
    off_t offset;
    JOCTET buffer[64 * 1024];
};

boolean Fill(j_decompress_ptr info) {
    Source& source = *reinterpret_cast<Source*>(info->src);
    ssize_t n;
    do {
        n = ::pread(source.fd, source.buffer, sizeof source.buffer, source.offset);
    } while (n < 0 && errno == EINTR);
    // A file cut short is damaged: no grey rows in place of the rest.
    if (n <= 0) ERREXIT(info, JERR_INPUT_EOF);
    source.offset += n;
    source.manager.next_input_byte = source.buffer;
    source.manager.bytes_in_buffer = std::size_t(n);
    return TRUE;
}

void Skip(j_decompress_ptr info, long bytes) {
    Source& source = *reinterpret_cast<Source*>(info->src);
    if (bytes <= 0) return;
    if (std::size_t(bytes) <= source.manager.bytes_in_buffer) {
        source.manager.next_input_byte += bytes;
        source.manager.bytes_in_buffer -= std::size_t(bytes);
        return;
    }
    source.offset += off_t(std::size_t(bytes) - source.manager.bytes_in_buffer);
    source.manager.bytes_in_buffer = 0;
}

void Nothing(j_decompress_ptr) {}

// libjpeg's errors end in error_exit, which must not return, and its warnings
// in emit_message: both jump back to the call that set `back`.
struct Errors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<Errors*>(info->err)->back, 1);
}

void Message(j_common_ptr info, int level) {
    if (level < 0) JumpBack(info); // a warning: the data is damaged
}

void Silent(j_common_ptr) {}

QSize Scaled(QSize size, int eighths) {
    return {int((std::int64_t(size.width()) * eighths + 7) / 8),
            int((std::int64_t(size.height()) * eighths + 7) / 8)};
}

// The scale to decode `picture` at for `wanted` pixels: the smallest fast one
// that covers them within kLargestPicturePixels, else the smallest that
// covers them.
int EighthsFor(QSize picture, QSize wanted) {
    const auto covers = [&](int eighths) {
        const QSize at = Scaled(picture, eighths);
        return at.width() >= wanted.width() && at.height() >= wanted.height();
    };
    for (int eighths : kFastEighths) {
        const QSize at = Scaled(picture, eighths);
        if (covers(eighths) && std::int64_t(at.width()) * at.height() <= kLargestPicturePixels)
            return eighths;
    }
    for (int eighths = 1; eighths < 8; ++eighths)
        if (covers(eighths)) return eighths;
    return 8;
}

} // namespace

// What libjpeg keeps between the header and the pixels. Every call into
// libjpeg is made by the plain functions below, each setting the jump back
// from an error: nothing with a destructor lies between them and libjpeg.
struct JpegReader::Decoder {
    jpeg_decompress_struct info;
    Errors errors;
    Source source;
    bool created = false;
};

namespace {

// Reads the header; false on an error or a warning.
bool ReadHeader(jpeg_decompress_struct& info, Errors& errors, Source& source, int fd,
                bool& created) {
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpBack;
    errors.manager.emit_message = Message;
    errors.manager.output_message = Silent;
    if (setjmp(errors.back)) return false;
    jpeg_create_decompress(&info);
    created = true;
    info.mem->max_memory_to_use = kMostJpegMemory;
    source.fd = fd;
    source.offset = 0;
    source.manager.next_input_byte = nullptr;
    source.manager.bytes_in_buffer = 0;
    source.manager.init_source = Nothing;
    source.manager.fill_input_buffer = Fill;
    source.manager.skip_input_data = Skip;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = Nothing;
    info.src = &source.manager;
    // EXIF data starts its APP1 marker with "Exif\0\0".
    jpeg_save_markers(&info, JPEG_APP0 + 1, 6);
    return jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
}

bool CarriesExif(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 &&
            !std::memcmp(m->data, "Exif\0\0", 6))
            return true;
    return false;
}

// Starts the decode at the scale, into 32-bit pixels; false on an error or a
// warning. libjpeg takes its own buffers here: a picture that needs more
// memory than it is given fails before any pixel is read.
bool Start(jpeg_decompress_struct& info, Errors& errors, int eighths) {
    if (setjmp(errors.back)) return false;
    info.out_color_space = kPixelLayout;
    info.scale_num = unsigned(eighths);
    info.scale_denom = 8;
    return jpeg_start_decompress(&info);
}

// Decodes into rows of 32-bit pixels of the output's size; false on an error
// or a warning.
bool ReadRows(jpeg_decompress_struct& info, Errors& errors, uchar* bits, qsizetype stride) {
    if (setjmp(errors.back)) return false;
    constexpr int kRows = 16; // several rows a call: libjpeg then writes into them directly
    JSAMPROW rows[kRows];
    while (info.output_scanline < info.output_height) {
        const JDIMENSION left = info.output_height - info.output_scanline;
        const int n = int(std::min<JDIMENSION>(left, kRows));
        for (int i = 0; i < n; ++i) rows[i] = bits + (info.output_scanline + unsigned(i)) * stride;
        if (jpeg_read_scanlines(&info, rows, JDIMENSION(n)) == 0) return false;
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

JpegReader::JpegReader(int fd) : decoder_(std::make_unique<Decoder>()) {
    Decoder& d = *decoder_;
    if (!ReadHeader(d.info, d.errors, d.source, fd, d.created)) return;
    size_ = QSize(int(d.info.image_width), int(d.info.image_height));
    const J_COLOR_SPACE colours = d.info.jpeg_color_space;
    const bool converted = colours == JCS_YCbCr || colours == JCS_GRAYSCALE || colours == JCS_RGB;
    kind_ = converted && !CarriesExif(d.info) ? Header::Ours : Header::ForQt;
}

JpegReader::~JpegReader() {
    if (decoder_->created) jpeg_destroy_decompress(&decoder_->info);
}

QImage JpegReader::Read(QSize size) {
    if (kind_ != Header::Ours || read_ || size.isEmpty()) return {};
    read_ = true;
    Decoder& d = *decoder_;
    if (!Start(d.info, d.errors, EighthsFor(size_, size))) return {};
    QImage image(int(d.info.output_width), int(d.info.output_height), QImage::Format_RGB32);
    if (image.isNull() || !ReadRows(d.info, d.errors, image.bits(), image.bytesPerLine()))
        return {};
    if (image.size() == size) return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace ui
