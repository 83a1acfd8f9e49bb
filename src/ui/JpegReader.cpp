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
// others go through its plain scaled transforms, which cost more than a
// decode at the next fast scale followed by a shrinking.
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
// that covers them.
int EighthsFor(QSize picture, QSize wanted) {
    for (int eighths : kFastEighths) {
        const QSize at = Scaled(picture, eighths);
        if (at.width() >= wanted.width() && at.height() >= wanted.height()) return eighths;
    }
    return 8;
}

// The pixels of a line of `from` pixels that each pixel of a line of `to`
// (no more than from) covers, with their weights (of kWhole in all): what
// the mean of the covered area takes from each. Every pixel has as many
// weights, the last ones 0 where it covers fewer (no unforeseen branches in
// the sums); they may reach past the line's end.
constexpr std::uint32_t kWhole = 256;

struct Covers {
    int taps = 0;                       // weights a pixel
    std::vector<int> first, last;       // the first and the last pixel each covers
    std::vector<std::uint16_t> weights; // taps a pixel
};

Covers CoversOf(int from, int to) {
    // Pixel x of the line covers [x * from, (x + 1) * from) of the other
    // line, measured in 1 / to of its pixels: its pixel i is [i * to, (i + 1) * to).
    Covers covers;
    covers.taps = int((from + to - 1) / to) + 1;
    covers.first.reserve(std::size_t(to));
    covers.last.reserve(std::size_t(to));
    covers.weights.assign(std::size_t(to) * std::size_t(covers.taps), 0);
    for (std::int64_t x = 0; x < to; ++x) {
        const std::int64_t begin = x * from, end = begin + from;
        const int first = int(begin / to), last = int((end - 1) / to);
        covers.first.push_back(first);
        covers.last.push_back(last);
        std::uint16_t* weights = &covers.weights[std::size_t(x) * std::size_t(covers.taps)];
        std::uint32_t given = 0;
        for (std::int64_t i = first; i < last; ++i) {
            const std::int64_t part = std::min(end, (i + 1) * to) - std::max(begin, i * to);
            weights[i - first] = std::uint16_t(part * kWhole / from);
            given += weights[i - first];
        }
        weights[last - first] = std::uint16_t(kWhole - given); // what rounding left
    }
    return covers;
}

// Four 16-bit lanes of a word, each a byte's value times up to kWhole, to
// the four bytes of a 32-bit pixel: each rounded and divided by kWhole.
constexpr std::uint64_t kLaneBytes = 0x00FF00FF00FF00FFu;

std::uint64_t RoundedLanes(std::uint64_t lanes) {
    return (lanes + 0x0080008000800080u) >> 8 & kLaneBytes;
}

std::uint32_t Pack(std::uint64_t lanes) {
    std::uint64_t v = RoundedLanes(lanes);
    v = (v | v >> 8) & 0x0000FFFF0000FFFFu;
    return std::uint32_t(v | v >> 16);
}

// Shrinks a picture row by row to a smaller size (or the same), each new
// pixel the mean of the area it covers, as Qt's smooth scaling does going
// down: the picture at its decoded size is never held whole. It treats the
// four bytes of each 32-bit pixel alike, whatever their order; the fourth
// (0xff) stays 0xff.
class Shrinker {
public:
    Shrinker(QSize from, QImage& to)
        : to_(to), across_(CoversOf(from.width(), to.width())),
          down_(CoversOf(from.height(), to.height())), sum_(std::size_t(from.width()) * 4),
          row_(std::size_t(from.width() + across_.taps)) {}

    // The next row of the picture, of from.width() pixels.
    void Add(const uchar* pixels) {
        // Into the new rows that it lies in (the one being summed, and the
        // next where it lies across both): the rows are summed first, at the
        // picture's width, and shrunk across once a new row has all of its own.
        while (next_ < down_.first.size() && in_ >= down_.first[next_]) {
            const std::size_t tap =
                next_ * std::size_t(down_.taps) + std::size_t(in_ - down_.first[next_]);
            const std::uint16_t w = down_.weights[tap];
            if (in_ == down_.first[next_]) { // the new row's first: no sum to add to
                for (std::size_t i = 0; i < sum_.size(); ++i)
                    sum_[i] = std::uint16_t(w * pixels[i]);
            } else {
                for (std::size_t i = 0; i < sum_.size(); ++i)
                    sum_[i] = std::uint16_t(sum_[i] + w * pixels[i]);
            }
            if (in_ < down_.last[next_]) break;
            Emit();
        }
        ++in_;
    }

private:
    void Emit() {
        // A pixel's four sums lie in memory as the lanes of a word do, in the
        // same order as its bytes.
        for (std::size_t x = 0; x + across_.taps < row_.size(); ++x) {
            std::uint64_t lanes;
            std::memcpy(&lanes, &sum_[x * 4], sizeof lanes);
            row_[x] = RoundedLanes(lanes);
        }
        auto* out = reinterpret_cast<std::uint32_t*>(to_.scanLine(int(next_++)));
        // The usual counts of weights (shrinking by up to 2 and 3) unrolled.
        switch (across_.taps) {
        case 2:
            return Across<2>(out);
        case 3:
            return Across<3>(out);
        case 4:
            return Across<4>(out);
        default:
            return Across<0>(out);
        }
    }

    template <int kTaps> void Across(std::uint32_t* out) const {
        const int taps = kTaps ? kTaps : across_.taps;
        const std::uint16_t* w = across_.weights.data();
        for (const int first : across_.first) {
            const std::uint64_t* from = &row_[std::size_t(first)];
            std::uint64_t lanes = 0;
            for (int t = 0; t < taps; ++t) lanes += w[t] * from[t];
            w += taps;
            *out++ = Pack(lanes);
        }
    }

    QImage& to_;
    const Covers across_, down_;
    std::vector<std::uint16_t> sum_; // the new row being summed, at the picture's width
    std::vector<std::uint64_t> row_; // and summed: a pixel's bytes in the lanes of a word
    int in_ = 0;                     // the row of the picture that comes next
    std::size_t next_ = 0;           // the new row being summed
};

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

// The rows (of 32-bit pixels) that a call decodes at most.
constexpr int kRows = 16;

// Decodes the next rows, up to kRows and to the last, into rows of the
// output's width `stride` bytes apart; their count, 0 on an error or a
// warning. After the last row it reads the file to its end.
int ReadRows(jpeg_decompress_struct& info, Errors& errors, uchar* bits, qsizetype stride) {
    if (setjmp(errors.back)) return 0;
    const int count = int(std::min<JDIMENSION>(info.output_height - info.output_scanline, kRows));
    JSAMPROW rows[kRows];
    for (int i = 0; i < count; ++i) rows[i] = bits + i * stride;
    for (int done = 0; done < count;) {
        // Several rows a call: libjpeg then writes into them directly.
        const JDIMENSION n = jpeg_read_scanlines(&info, rows + done, JDIMENSION(count - done));
        if (n == 0) return 0;
        done += int(n);
    }
    if (info.output_scanline == info.output_height) jpeg_finish_decompress(&info);
    return count;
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
    const QSize decoded(int(d.info.output_width), int(d.info.output_height));
    const bool shrinks =
        decoded != size && decoded.width() >= size.width() && decoded.height() >= size.height();
    // Decoded straight into the picture, or into a band of rows for the
    // shrinker; a picture larger than its own pixels is enlarged after.
    QImage image(shrinks ? size : decoded, QImage::Format_RGB32);
    if (image.isNull()) return {};
    std::optional<Shrinker> shrinker;
    QImage band;
    if (shrinks) {
        shrinker.emplace(decoded, image);
        band = QImage(decoded.width(), kRows, QImage::Format_RGB32);
        if (band.isNull()) return {};
    }
    while (d.info.output_scanline < d.info.output_height) {
        const int row = int(d.info.output_scanline);
        const int rows =
            shrinks ? ReadRows(d.info, d.errors, band.bits(), band.bytesPerLine())
                    : ReadRows(d.info, d.errors, image.scanLine(row), image.bytesPerLine());
        if (rows == 0) return {};
        if (shrinks)
            for (int i = 0; i < rows; ++i) shrinker->Add(band.constScanLine(i));
    }
    if (image.size() == size) return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace ui
