#include "Import.h"
#include "InstallFixture.h"
#include "Pictures.h"

#include "core/Installation.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImageWriter>

#include <filesystem>
#include <fstream>

using namespace install;

namespace {

QImage Solid(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray Encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

// A JPEG whose EXIF block says Orientation = 6: the camera was turned, and the
// stored picture must be turned 90 degrees clockwise to stand upright.
QByteArray WithOrientation6(const QByteArray& jpeg) {
    static const unsigned char exif[] = {
        0xFF, 0xE1, 0x00, 0x22,                // APP1, length 34
        'E',  'x',  'i',  'f',  0,    0,       // Exif header
        'I',  'I',  0x2A, 0x00, 0x08, 0, 0, 0, // TIFF, little-endian, IFD at 8
        0x01, 0x00,                            // one entry
        0x12, 0x01, 0x03, 0x00, 0x01, 0, 0, 0, // Orientation, SHORT, count 1
        0x06, 0x00, 0x00, 0x00,                // value 6
        0x00, 0x00, 0x00, 0x00,                // no next IFD
    };
    QByteArray result = jpeg.left(2); // SOI
    result.append(reinterpret_cast<const char*>(exif), sizeof exif);
    result.append(jpeg.mid(2));
    return result;
}

// Writes a file by the bytes of its path, which need not be UTF-8.
void Save(const std::string& path, const QByteArray& bytes) {
    std::ofstream file(path, std::ios::binary);
    ASSERT_TRUE(file.write(bytes.constData(), bytes.size())) << path;
}

// A picture with detail everywhere, so that every part of its file holds some of it.
QImage Detailed(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
    return image;
}

QByteArray ProgressiveJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

} // namespace

class ImportPhotos : public InstallTest {
protected:
    void SetUp() override {
        InstallTest::SetUp();
        photos = root + "/photos";
        target = root + "/install";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(photos)));
    }
    QColor PhotoPixel(int number, int x, int y) {
        const QImage photo(QString::fromStdString(target + "/PHOTOS/" + PhotoFileName(number, 1)));
        return photo.pixelColor(x, y);
    }
    std::string photos, target;
};

TEST_F(ImportPhotos, ImportsJpegPngAndBmpInNameOrderAndSkipsTheRest) {
    // Names in mixed case: the order is by name without regard to case.
    Save(photos + "/b.PNG", Encode(Solid({300, 200}, Qt::green), "PNG"));
    Save(photos + "/A.jpg", Encode(Solid({200, 300}, Qt::red), "JPEG"));
    Save(photos + "/c.bmp", Encode(Solid({50, 50}, Qt::blue), "BMP"));
    Save(photos + "/d-no-extension", Encode(Solid({40, 40}, Qt::yellow), "PNG"));
    Save(photos + "/notes.txt", "not a picture");
    Save(photos + "/broken.jpeg", "\xFF\xD8 broken");
    Save(photos + "/.hidden.jpg", Encode(Solid({40, 40}, Qt::white), "JPEG"));

    ASSERT_EQ(RunPhotos(photos, target), 0) << errors.str();
    EXPECT_NE(errors.str().find("tessera-install: skipped "), std::string::npos);
    EXPECT_NE(errors.str().find("broken.jpeg"), std::string::npos);

    // A, b, c and the PNG without extension; broken.jpeg is skipped.
    const QColor expected[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    EXPECT_EQ(CountEntries(target + "/PHOTOS", ".bmp"), 4);
    EXPECT_EQ(CountEntries(target + "/TNS", ".bmp"), 4);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const std::string photo = target + "/PHOTOS/" + PhotoFileName(k, 4);
        const std::string thumb = target + "/TNS/" + ThumbFileName(k, 4);
        EXPECT_EQ(BmpDepth(ReadAll(photo)), std::make_pair(24, 0));
        EXPECT_EQ(BmpDepth(ReadAll(thumb)), std::make_pair(24, 0));
        const QImage p(QString::fromStdString(photo)), t(QString::fromStdString(thumb));
        EXPECT_EQ(p.size(), kPhotoSize);
        EXPECT_EQ(t.size(), kThumbSize);
        EXPECT_TRUE(Near(p.pixelColor(141, 211), expected[k - 1]));
        EXPECT_TRUE(Near(t.pixelColor(31, 46), expected[k - 1]));
    }
    EXPECT_TRUE(Exists(target + "/PHOTOS/p0001.bmp"));
    EXPECT_TRUE(Exists(target + "/TNS/t0004.bmp"));
    // The landscape PNG has black bars above and below.
    EXPECT_EQ(PhotoPixel(2, 141, 5), QColor(Qt::black));
    EXPECT_EQ(core::ReadInstallDir(windows), target + "/");
}

TEST_F(ImportPhotos, TurnsAPhotoUprightByItsExifOrientation) {
    // Stored landscape, red in its top left quarter; upright it is portrait
    // with the red quarter at the top right. The larger one is decoded
    // reduced for the large copies too.
    for (const QSize size : {QSize(1200, 800), QSize(3600, 2400)}) {
        SCOPED_TRACE(size.width());
        QImage stored = Solid(size, Qt::blue);
        for (int y = 0; y < size.height() / 2; ++y)
            for (int x = 0; x < size.width() / 2; ++x) stored.setPixel(x, y, qRgb(255, 0, 0));
        const std::string file = photos + "/turned.jpg";
        Save(file, WithOrientation6(Encode(stored, "JPEG")));

        QString error;
        const std::optional<QImage> loaded = LoadPhoto(file, kPhotoSize, &error);
        ASSERT_TRUE(loaded) << error.toStdString();
        EXPECT_NEAR(double(loaded->width()) / loaded->height(), 800.0 / 1200.0, 0.01);

        std::filesystem::remove_all(target);
        ASSERT_EQ(RunPhotos(photos, target), 0) << errors.str();
        EXPECT_TRUE(Near(PhotoPixel(1, 230, 100), Qt::red));
        EXPECT_TRUE(Near(PhotoPixel(1, 50, 100), Qt::blue));
        EXPECT_TRUE(Near(PhotoPixel(1, 230, 320), Qt::blue));
        // The large copies stand upright too, in the proportions of the stored files.
        const QImage large(QString::fromStdString(target + "/PHOTOS/p0001.jpg"));
        const QImage largeThumb(QString::fromStdString(target + "/TNS/t0001.jpg"));
        ASSERT_EQ(large.size(), kLargePhotoSize);
        ASSERT_EQ(largeThumb.size(), kLargeThumbSize);
        EXPECT_TRUE(Near(large.pixelColor(920, 400), Qt::red));
        EXPECT_TRUE(Near(large.pixelColor(200, 400), Qt::blue));
        EXPECT_TRUE(Near(large.pixelColor(920, 1300), Qt::blue));
        // Filled to the box's edges but for the rounding of its proportions.
        EXPECT_TRUE(Near(large.pixelColor(8, 844), Qt::blue));
        EXPECT_TRUE(Near(large.pixelColor(1119, 8), Qt::red));
        EXPECT_TRUE(Near(largeThumb.pixelColor(200, 100), Qt::red));
        EXPECT_TRUE(Near(largeThumb.pixelColor(40, 100), Qt::blue));
    }
}

TEST_F(ImportPhotos, FailsWhenNothingCanBeImported) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, QByteArray>> files;
    } cases[] = {
        {"empty folder", {}},
        {"only other files", {{"notes.txt", "text"}}},
        {"only damaged pictures", {{"bad.jpg", "\xFF\xD8 no"}, {"bad.png", "\x89PNG"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = root + "/" + c.name;
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir)));
        for (const auto& [name, bytes] : c.files) Save(dir + "/" + name, bytes);
        EXPECT_EQ(RunPhotos(dir, target), 1);
        EXPECT_NE(errors.str().rfind("tessera-install: "), std::string::npos);
        EXPECT_FALSE(Exists(target));
        EXPECT_FALSE(Exists(RecordPath()));
        EXPECT_FALSE(HasHiddenEntries(root)); // no temporary folder left
    }
}

TEST_F(ImportPhotos, FailsOnAMissingPhotoFolder) {
    EXPECT_EQ(RunPhotos(root + "/none", target), 1);
    EXPECT_EQ(errors.str().rfind("tessera-install: ", 0), 0u);
    EXPECT_FALSE(Exists(target));
}

TEST_F(ImportPhotos, ImportsPicturesWhoseNamesAreNotUtf8) {
    // Byte 0xFF never occurs in UTF-8; the second name is known by its content.
    Save(photos + "/\xFFred.jpg", Encode(Solid({200, 300}, Qt::red), "JPEG"));
    Save(photos + "/b\xFE", Encode(Solid({200, 300}, Qt::green), "PNG"));
    ASSERT_EQ(RunPhotos(photos, target), 0) << errors.str();
    EXPECT_EQ(errors.str(), "");
    ASSERT_EQ(CountEntries(target + "/PHOTOS", ".bmp"), 2);
    EXPECT_TRUE(Near(PhotoPixel(1, 141, 211), Qt::green));
    EXPECT_TRUE(Near(PhotoPixel(2, 141, 211), Qt::red));

    // Alone in its folder, it is still found.
    const std::string alone = root + "/alone";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(alone)));
    Save(alone + "/\xFF.png", Encode(Solid({20, 20}, Qt::blue), "PNG"));
    std::filesystem::remove_all(target);
    ASSERT_EQ(RunPhotos(alone, target), 0) << errors.str();
    EXPECT_EQ(CountEntries(target + "/PHOTOS", ".bmp"), 1);
}

TEST_F(ImportPhotos, SkipsPicturesCutShortAndNamesThemSafely) {
    const QImage picture = Detailed({640, 480});
    const QByteArray jpeg = Encode(picture, "JPEG"), progressive = ProgressiveJpeg(picture);
    const QByteArray bmp = Encode(picture, "BMP"), png = Encode(picture, "PNG");
    // A comment segment after the start marker that holds the bytes of an end marker.
    const QByteArray commented =
        jpeg.left(2) + QByteArray("\xFF\xFE\x00\x06a\xFF\xD9z", 8) + jpeg.mid(2, jpeg.size() / 2);
    const std::string cutShort = ": damaged picture (cut short)\n";
    struct Case {
        std::string name;
        QByteArray bytes;
        std::string skipped; // the rest of the "skipped" line; empty when imported
    } cases[] = {
        {"a-cut.jpg", jpeg.left(jpeg.size() / 2), cutShort},
        {"b-cut-before-end.jpg", jpeg.chopped(2), cutShort},
        {"c-cut-progressive.jpg", progressive.left(progressive.size() / 2), cutShort},
        {"d-cut.bmp", bmp.left(bmp.size() / 2), cutShort},
        {"e-cut.png", png.left(png.size() / 2), ": "},
        {"f-whole.jpg", jpeg, ""},
        {"g-whole-then-more.jpg", jpeg + QByteArray(100, '\0'), ""},
        {"h-cut-end-marker-in-comment.jpg", commented, cutShort},
        {"i-whole-progressive.jpg", progressive, ""},
        {"j-whole.bmp", bmp, ""},
    };
    for (const Case& c : cases) Save(photos + "/" + c.name, c.bytes);
    // A name that would move a terminal's cursor and is not UTF-8 is shown escaped.
    Save(photos + "/k-\x1B[2J\xFF.jpg", jpeg.left(jpeg.size() / 2));

    ASSERT_EQ(RunPhotos(photos, target), 0) << errors.str();
    const std::string message = errors.str();
    int imported = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = "tessera-install: skipped " + photos + "/" + c.name + c.skipped;
        if (c.skipped.empty()) {
            ++imported;
            EXPECT_EQ(message.find(c.name), std::string::npos) << message;
        } else {
            EXPECT_NE(message.find(line), std::string::npos) << message;
        }
    }
    EXPECT_NE(message.find("skipped " + photos + "/k-\\x1B[2J\\xFF.jpg" + cutShort),
              std::string::npos)
        << message;
    EXPECT_EQ(message.find('\x1B'), std::string::npos);
    EXPECT_EQ(CountEntries(target + "/PHOTOS", ".bmp"), imported);
}

TEST_F(ImportPhotos, PutsWhatLibpngSaysIntoTheSkipMessage) {
    const QByteArray png = Encode(Detailed({64, 64}), "PNG");
    QByteArray badChunk = png;
    badChunk[40] = char(badChunk[40] ^ 0xFF); // inside the type of the first data chunk
    QByteArray badData = png; // a byte of the pixels changed: only the checksum tells
    const qsizetype pixels = badData.indexOf("IDAT") + 20;
    badData[pixels] = char(badData[pixels] ^ 0x01);
    struct Case {
        std::string name;
        QByteArray bytes;
        std::string said; // libpng's words, in the skip message of that file
    } cases[] = {
        {"a-cut.png", png.left(60), "(Read Error)"},
        {"b-bad-chunk.png", badChunk, "invalid chunk type)"},
        {"b-bad-data.png", badData, "CRC error)"},
    };
    for (const Case& c : cases) Save(photos + "/" + c.name, c.bytes);
    Save(photos + "/c-whole.png", png);

    testing::internal::CaptureStderr();
    const int status = RunPhotos(photos, target);
    const std::string bare = testing::internal::GetCapturedStderr();
    ASSERT_EQ(status, 0) << errors.str();
    EXPECT_EQ(bare, "");
    const std::string message = errors.str();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t line = message.find("tessera-install: skipped " + photos + "/" + c.name);
        ASSERT_NE(line, std::string::npos) << message;
        const std::string text = message.substr(line, message.find('\n', line) - line);
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
        EXPECT_EQ(text.find("libpng error"), std::string::npos) << text;
    }
    EXPECT_EQ(CountEntries(target + "/PHOTOS", ".bmp"), 1);
    // Ours again after the import.
    testing::internal::CaptureStderr();
    std::fputs("after", stderr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "after");
}
