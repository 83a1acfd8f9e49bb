#pragma once
// The pictures the program draws itself: the window icon and the pictures of
// the information pages.
#include <QIcon>
#include <QImage>
#include <QSize>

namespace setup {

// A 32 x 32 mosaic of sixteen-colour tiles (with a 16 x 16 form).
QIcon TesseraIcon();

// The pictures of the information pages: the welcome mosaic, the floating
// photo, the calendar, the thumbnail mosaic and the import of one's photos.
inline constexpr int kPagePictures = 5;

// The picture of information page `page`, drawn at size (a plain face for
// a page without one).
QImage DrawPagePicture(int page, QSize size);

} // namespace setup
