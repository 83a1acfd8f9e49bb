#pragma once
// Reading the user's photos and making the stored files of each. Paths are the
// bytes the system gives: a file name need not be UTF-8, and Qt's Unicode file
// names would lose it.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <mutex>
#include <optional>
#include <string>

namespace install {

// Whether a file is worth decoding: its extension names a picture format that
// Qt's image plugins read on this machine (without regard to case), or else its
// first bytes are those of one.
bool LooksLikePicture(const std::string& path);

// The photo upright (EXIF orientation applied), decoded at no less than twice
// the size it needs to fill `box`. Nothing, with *error set, when it cannot be
// read or decoded, or when the file is cut short.
std::optional<QImage> LoadPhoto(const std::string& path, QSize box, QString* error);

// Held by whatever writes to stderr while pictures are decoded on other
// threads: a PNG decoder's stderr is caught for its message meanwhile.
std::unique_lock<std::mutex> StderrLock();

// The files that an installation keeps of one photo: the photo and its
// thumbnail as 24-bit BMP files, and the large copy of each as JPEG.
struct StoredPhoto {
    QByteArray photo, thumb, largePhoto, largeThumb;
};

// The stored files of the picture at `path`; nothing, with *error set, when it
// cannot be read (as LoadPhoto).
std::optional<StoredPhoto> MakeStoredPhoto(const std::string& path, QString* error);

} // namespace install
