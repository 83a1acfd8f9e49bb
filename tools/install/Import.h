#pragma once
// Finding and decoding the user's photos. Paths are the bytes the system gives:
// a file name need not be UTF-8, and Qt's Unicode file names would lose it.
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace install {

// Absolute paths of the JPEG, PNG and BMP files directly in `dir` (known by
// their extension, without regard to case, or else by their content; hidden
// files left out), in ascending order of name without regard to case.
// Nothing when `dir` cannot be listed.
std::optional<std::vector<std::string>> ListImportable(const std::string& dir);

// The photo upright (EXIF orientation applied), decoded at no less than twice
// the size it needs to fill `box`. Nothing, with *error set, when it cannot be
// read or decoded, or when the file is cut short.
std::optional<QImage> LoadPhoto(const std::string& path, QSize box, QString* error);

} // namespace install
