#pragma once
// JPEG files decoded by libjpeg-turbo straight into QImage's 32-bit pixels:
// no pass through 24-bit pixels, and only the scales that libjpeg-turbo has
// fast (SIMD) code for, so that a large copy fitted to the screen costs one
// full decode and one shrinking on the way.
#include <QImage>
#include <QSize>

#include <memory>

namespace ui {

class JpegReader {
public:
    // Reads the header of the JPEG file open at fd, from its start, whatever
    // the descriptor's position; the descriptor stays the caller's and must
    // stay open while the reader lives.
    explicit JpegReader(int fd);
    ~JpegReader();
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    enum class Header {
        Ours,    // a picture that Read decodes
        ForQt,   // one that Qt's reader is to decode: with EXIF data (which
                 // may turn it), or in CMYK or other colours
        Damaged, // no header that reads
    };
    Header Kind() const { return kind_; }

    // The picture's size from its header (Ours and ForQt).
    QSize Size() const { return size_; }

    // The picture at `size` (Format_RGB32): decoded at the smallest fast scale
    // that covers it and shrunk to it as the rows come (each pixel the mean of
    // the area it covers), so that the picture at the decoded size is never
    // held whole; a size larger than the picture is enlarged smoothly.
    // A null image for damaged data, a file cut short, a picture that needs
    // more memory than libjpeg is given (a progressive one of more than 40
    // million pixels), or a header that is not Ours; any warning from
    // libjpeg counts as damage, and none is printed. Once only.
    QImage Read(QSize size);

private:
    struct Decoder;
    std::unique_ptr<Decoder> decoder_;
    Header kind_ = Header::Damaged;
    QSize size_;
    bool read_ = false;
};

} // namespace ui
