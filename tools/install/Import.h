#pragma once
// Finding and decoding the user's photos.
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace install {

// Absolute paths of the JPEG, PNG and BMP files directly in `dir` (known by
// their extension, without regard to case, or else by their content), in
// ascending order of name without regard to case. Nothing when `dir` cannot be listed.
std::optional<QStringList> ListImportable(const QString& dir);

// The photo upright (EXIF orientation applied), decoded at no less than twice
// the size it needs to fill `box`. Nothing, with *error set, when it cannot be decoded.
std::optional<QImage> LoadPhoto(const QString& path, QSize box, QString* error);

} // namespace install
