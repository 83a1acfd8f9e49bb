#include "TestApp.h"
#include "ui/Picture.h"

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
        if (decoded) EXPECT_LE(std::int64_t(decoded->width()) * decoded->height(),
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

} // namespace
