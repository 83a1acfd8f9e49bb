#pragma once
// Pictures of the installation, loaded through the host path module.
#include "core/Positions.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

// The most pixels a picture is decoded with: 64 photo boxes (eight times the
// box each way, 2256 x 3376, 30 MB decoded), room for the large copies beside
// the stored photos and more.
inline constexpr std::int64_t kLargestPicturePixels =
    std::int64_t(8 * core::kPhotoBoxSize.width / core::kTwipsPerPixel) *
    (8 * core::kPhotoBoxSize.height / core::kTwipsPerPixel);

// The most bytes a file may take for a picture of `size`: eight a pixel (a
// PNG of 16 bits a channel, uncompressed) and 1 MiB of headers and metadata.
std::int64_t MaxPictureFileBytes(QSize size);

// The size a picture file is decoded at, known from its header before any of
// the rest is read: its own size; a smaller one of the same shape, within
// kLargestPicturePixels, for a larger picture of a format that decodes at a
// reduced size (JPEG, down to an eighth each way); nothing for a larger
// picture of another format, a JPEG larger than eight times that each way, a
// file longer than its picture can need, or a header without a size.
std::optional<QSize> DecodeSize(QSize stored, std::int64_t fileBytes, bool scalable);

// The picture of a BMP (or any format Qt reads) at a stored path; a null
// image when the file is missing, not a picture, or refused by
// DecodeSize. The file is decoded as it is read, never held whole.
//
// A picture that is to cover `wanted` pixels of the screen, more than the
// stored file has either way, comes from the file's large copy where there is
// one that reads (X.jpg beside X.bmp), decoded at no more than it takes to
// cover them; the image's device pixel ratio is then its pixels per pixel of
// the stored file, so that it keeps the stored file's size where it is drawn
// at its own size. Without a large copy the stored file is read, to be
// enlarged.
QImage LoadPictureFile(std::string_view storedPath, QSize wanted = {});

// The name of the large copy of a stored picture: X.jpg for X.bmp (any
// letter case); nothing for a name of another kind.
std::optional<std::string> LargeCopyPath(std::string_view storedPath);

} // namespace ui
