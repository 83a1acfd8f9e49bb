#include "TestApp.h"
#include "ui/Picture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using ui::DecodeSize;

constexpr QSize kPhoto{282, 422};

TEST(DecodeSize, FromTheHeaderAndTheFileLength) {
    const QSize large{6000, 4000}; // 24 million pixels
    const std::int64_t kGiB = std::int64_t(1) << 30;
    const struct {
        const char* name;
        QSize stored;
        std::int64_t fileBytes;
        bool scalable;
        std::optional<QSize> decoded;
    } cases[] = {
        {"a stored photo", kPhoto, 357'000, false, kPhoto},
        {"a large copy", {1128, 1688}, 600'000, true, QSize(1128, 1688)},
        {"a photo at the most pixels", {2256, 3376}, 22'000'000, false, QSize(2256, 3376)},
        {"one row more", {2256, 3377}, 22'000'000, false, std::nullopt},
        {"a large JPEG comes smaller", large, 9'000'000, true, QSize(3379, 2253)},
        {"a large BMP is refused", large, 72'000'054, false, std::nullopt},
        {"a header of 30000 x 30000 in a small file", {30000, 30000}, 2'000, false, std::nullopt},
        {"a small picture in a 2 GiB file", kPhoto, 2 * kGiB, false, std::nullopt},
        {"a small JPEG in a 2 GiB file", kPhoto, 2 * kGiB, true, std::nullopt},
        {"metadata beside a small picture", {10, 10}, 1'000'000, true, QSize(10, 10)},
        {"no size in the header", QSize(), 100, false, std::nullopt},
        {"an empty size", {0, 422}, 100, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QSize> decoded = DecodeSize(c.stored, c.fileBytes, c.scalable);
        EXPECT_EQ(decoded, c.decoded);
        if (decoded)
            EXPECT_LE(std::int64_t(decoded->width()) * decoded->height(),
                      ui::kLargestPicturePixels);
    }
}

long PeakMemoryKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Pictures on disk: refused ones take no memory to refuse, whatever their
// length; a large JPEG comes at a size within the limit.
TEST(LoadPictureFile, ChecksTheHeaderAndTheLengthBeforeReading) {
    TestApp();
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(name).toStdString(); };
    QImage photo(kPhoto, QImage::Format_RGB32);
    photo.fill(Qt::green);
    ASSERT_TRUE(photo.save(dir.filePath("p0001.bmp"), "BMP"));
    ASSERT_TRUE(photo.save(dir.filePath("huge.bmp"), "BMP"));
    ASSERT_TRUE(photo.save(dir.filePath("huge.jpg"), "JPEG"));
    // 2 GiB after a whole picture, without taking the disk space (a sparse file).
    for (const char* name : {"huge.bmp", "huge.jpg"})
        ASSERT_EQ(::truncate(path(name).c_str(), off_t(2) << 30), 0);

    const long before = PeakMemoryKiB();
    for (const char* name : {"huge.bmp", "huge.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ui::LoadPictureFile(path(name)).isNull());
    }
    EXPECT_LT(PeakMemoryKiB() - before, 64 * 1024) << "KiB more at the peak";

    EXPECT_EQ(ui::LoadPictureFile(path("p0001.bmp")).size(), kPhoto);
    QImage camera(4000, 3000, QImage::Format_RGB32);
    camera.fill(Qt::blue);
    ASSERT_TRUE(camera.save(dir.filePath("camera.jpg"), "JPEG"));
    const QImage loaded = ui::LoadPictureFile(path("camera.jpg"));
    EXPECT_EQ(loaded.size(), *DecodeSize({4000, 3000}, 1, true));
    EXPECT_GT(loaded.pixelColor(100, 100).blue(), 240);
    EXPECT_LT(loaded.pixelColor(100, 100).red(), 16);
    ASSERT_TRUE(camera.save(dir.filePath("camera.png"), "PNG"));
    EXPECT_TRUE(ui::LoadPictureFile(path("camera.png")).isNull());
}

TEST(LargeCopyPath, TheJpegBesideAStoredBmp) {
    const struct {
        const char* stored;
        std::optional<std::string> copy;
    } cases[] = {
        {"C:\\QVM\\PHOTOS\\p0001.bmp", "C:\\QVM\\PHOTOS\\p0001.jpg"},
        {"/home/ann/tessera/TNS/T0001.BMP", "/home/ann/tessera/TNS/T0001.jpg"},
        {"a.Bmp", "a.jpg"},
        {".bmp", std::nullopt},
        {"p0001.jpg", std::nullopt},
        {"p0001.bmpx", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::LargeCopyPath(c.stored), c.copy) << c.stored;
}

// A stored photo of one colour beside a large copy of another: which file a
// load reads shows in the colour, and how many of its pixels it keeps.
TEST(LoadPictureFile, TheLargeCopyWhereTheScreenShowsMoreThanTheStoredFileHas) {
    TestApp();
    QTemporaryDir dir;
    const QString photos = dir.filePath("PHOTOS");
    ASSERT_TRUE(QDir().mkpath(photos));
    const auto write = [&](const QString& name, QSize size, Qt::GlobalColor colour,
                           const char* format) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(photos + "/" + name, format));
    };
    write("p0001.bmp", kPhoto, Qt::red, "BMP");
    write("p0001.jpg", {1128, 1688}, Qt::blue, "JPEG");
    write("p0002.bmp", kPhoto, Qt::red, "BMP"); // no copy
    write("p0003.bmp", kPhoto, Qt::red, "BMP");
    QFile garbage(photos + "/p0003.jpg"); // a copy that is no picture
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a JPEG at all");
    garbage.close();
    // A copy longer than its picture can need: refused as any such file is.
    write("p0004.bmp", kPhoto, Qt::red, "BMP");
    write("p0004.jpg", {10, 10}, Qt::blue, "JPEG");
    QFile padded(photos + "/p0004.jpg");
    ASSERT_TRUE(padded.open(QIODevice::Append));
    padded.write(QByteArray(2 << 20, '\0'));
    padded.close();
    const auto photo = [&](int n) {
        return QString("%1/p000%2.bmp").arg(photos).arg(n).toStdString();
    };
    const struct {
        const char* name;
        int photo;
        QSize wanted;
        bool copy;
        QSize size;
    } cases[] = {
        {"no size asked: the stored file", 1, {}, false, kPhoto},
        {"the stored file's size", 1, kPhoto, false, kPhoto},
        {"smaller than the stored file", 1, {100, 150}, false, kPhoto},
        {"wider only", 1, {283, 422}, true, {0, 0}},
        {"1920 x 1080: the copy at what covers the box", 1, {635, 950}, true, {0, 0}},
        {"past the copy: the whole copy", 1, {2000, 3000}, true, {1128, 1688}},
        {"no copy: the stored file, to be enlarged", 2, {635, 950}, false, kPhoto},
        {"a copy that does not read: the stored file", 3, {635, 950}, false, kPhoto},
        {"a copy refused by its length: the stored file", 4, {635, 950}, false, kPhoto},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = ui::LoadPictureFile(photo(c.photo), c.wanted);
        ASSERT_FALSE(image.isNull());
        const QColor colour = image.pixelColor(image.width() / 2, image.height() / 2);
        EXPECT_EQ(colour.blue() > 200, c.copy) << colour.name().toStdString();
        if (c.copy) {
            // It covers what is wanted, never more than the copy has, and
            // keeps the stored file's size as its size at its pixel ratio.
            EXPECT_GE(image.width(), std::min(c.wanted.width(), 1128));
            EXPECT_GE(image.height(), std::min(c.wanted.height(), 1688));
            EXPECT_LE(image.width(), 1128);
            EXPECT_NEAR(image.width() / image.devicePixelRatio(), kPhoto.width(), 0.5);
            EXPECT_NEAR(image.height() / image.devicePixelRatio(), kPhoto.height(), 1);
        }
        if (!c.size.isEmpty()) EXPECT_EQ(image.size(), c.size);
        if (!c.copy) EXPECT_EQ(image.devicePixelRatio(), 1);
    }
}

} // namespace
