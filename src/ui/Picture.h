#pragma once
// Pictures of the installation, loaded through the host path module.
#include <QImage>
#include <string_view>

namespace ui {

// The picture of a BMP (or any format Qt reads) at a path of the design's
// form; a null image when the file is missing or not a picture.
QImage LoadPictureFile(std::string_view designPath);

} // namespace ui
