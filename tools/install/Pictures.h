#pragma once
// Picture helpers shared by the import, the demo photos and the data folder:
// fitting a picture into a box and writing it as a 24-bit BMP or a JPEG file.
#include "core/Positions.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <string>

namespace install {

// The saver's photo box in pixels.
inline constexpr QSize kPhotoSize{core::kPhotoBoxSize.width / core::kTwipsPerPixel,
                                  core::kPhotoBoxSize.height / core::kTwipsPerPixel};
inline constexpr QSize kThumbSize{62, 92}; // the editor's cells and the mosaic
// The large copies beside the stored files, for a saver drawn larger than its
// design: four times the photo box and four times the thumbnail cell.
inline constexpr int kLargeFactor = 4;
inline constexpr QSize kLargePhotoSize = kPhotoSize * kLargeFactor;
inline constexpr QSize kLargeThumbSize = kThumbSize * kLargeFactor;
inline constexpr int kLargeQuality = 92; // JPEG quality of the large copies

// The size of a picture of size `size` scaled to fit into `box`, keeping its
// aspect ratio; never smaller than 1 x 1.
QSize FittedSize(QSize size, QSize box);

// The picture scaled smoothly to fit into a box of exactly `box`, centred on
// black (transparent parts come out black too).
QImage FitToBox(const QImage& picture, QSize box);

// The picture as the bytes of a 24-bit uncompressed BMP file.
QByteArray EncodeBmp24(const QImage& picture);

// The picture as the bytes of a JPEG file of the large copies' quality.
QByteArray EncodeJpeg(const QImage& picture);

// Writes bytes to a new file, named by the bytes of its path; false with errno
// set when it cannot be written whole.
bool WriteNewFile(const std::string& path, const QByteArray& bytes);

} // namespace install
