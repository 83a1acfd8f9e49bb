#pragma once
// Generated demo photos: a small landscape whose colours vary with the number,
// with the number itself written large, so that order and arrangement can be
// seen on screen. Needs a QGuiApplication (for the font).
#include "Import.h"

#include <QImage>

namespace install {

// Demo photo `number` (1 to 32767), of the photo box's size times `scale`:
// the same picture drawn larger, not enlarged.
QImage DemoPhoto(int number, int scale = 1);

// The stored files of demo photo `number`.
StoredPhoto MakeDemoStoredPhoto(int number);

} // namespace install
