/*
 * Checks how pictures are loaded from disk: which size they are decoded at, which file is read,
 * and what is refused. The pure functions are tested on tables of cases; the loader is tested on
 * real files written to a temporary directory that goes away with the test. Stored files are red
 * and large copies blue where both exist, so the colour of a loaded pixel tells which file it came
 * from. Tests that bound memory compare the process's peak before and after a load, so what runs
 * before the first reading matters. The helpers near the end build JPEG bytes and then damage them
 * for the later tests.
 */
#include "TestApp.h"
#include "ui/Picture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using ui::DecodeSize;

// A quarter of 1128 x 1688 each way, the size used for large copies below, so a whole copy has
// exactly four pixels for one stored pixel along each side.
constexpr QSize kPhoto{282, 422};

TEST(DecodeSize, FromTheHeaderAndTheFileLength) {
    const QSize large{6000, 4000}; // 24 million pixels
    // Widened before the shift: 2 * kGiB is 2^31, one more than a 32-bit int holds.
    const std::int64_t kGiB = std::int64_t(1) << 30;
    // The pixel limit shows in neighbouring rows: 2256 x 3376 = 7,616,256 passes and one row more
    // does not. For 6000 x 4000 the scale is sqrt(7,616,256 / 24,000,000) = 0.5633, giving 3379.99
    // x 2253.3, rounded down to 3379 x 2253. 18048 x 27008 is the last size that fits at one
    // eighth.
    const struct {
        const char* name;
        QSize stored;
        std::int64_t fileBytes;
        // Whether the decoder can deliver a smaller picture. It turns the same 6000 x 4000 from a
        // refusal into a reduced size, but does not excuse a file that is far too long.
        bool scalable;
        std::optional<QSize> decoded;
    } cases[] = {
        {"a stored photo", kPhoto, 357'000, false, kPhoto},
        {"a large copy", {1128, 1688}, 600'000, true, QSize(1128, 1688)},
        {"a photo at the most pixels", {2256, 3376}, 22'000'000, false, QSize(2256, 3376)},
        {"one row more", {2256, 3377}, 22'000'000, false, std::nullopt},
        {"a large JPEG comes smaller", large, 9'000'000, true, QSize(3379, 2253)},
        {"a large BMP is refused", large, 72'000'054, false, std::nullopt},
        {"a JPEG of eight times the most each way",
         {18048, 27008},
         9'000'000,
         true,
         QSize(2256, 3376)},
        {"one row more", {18048, 27009}, 9'000'000, true, std::nullopt},
        {"a JPEG header of 65000 x 65000", {65000, 65000}, 2'000, true, std::nullopt},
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

// The peak never falls during the life of the process, so a difference of two readings shows only
// growth beyond the earlier peak. Linux gives ru_maxrss in KiB.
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

    // Read before the 4000 x 3000 image below exists: its 48 MB of pixels would raise the peak
    // first and could hide what a refusal takes.
    const long before = PeakMemoryKiB();
    for (const char* name : {"huge.bmp", "huge.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ui::LoadPictureFile(path(name)).isNull());
    }
    EXPECT_LT(PeakMemoryKiB() - before, 64 * 1024) << "KiB more at the peak";

    EXPECT_EQ(ui::LoadPictureFile(path("p0001.bmp")).size(), kPhoto);
    // 12 million pixels, over the limit: the JPEG has to come back reduced, while the same picture
    // as a PNG further down is refused.
    QImage camera(4000, 3000, QImage::Format_RGB32);
    camera.fill(Qt::blue);
    ASSERT_TRUE(camera.save(dir.filePath("camera.jpg"), "JPEG"));
    const QImage loaded = ui::LoadPictureFile(path("camera.jpg"));
    // A file length of 1 is enough here, as the length serves to refuse files that are too long
    // and has no part in the expected size.
    EXPECT_EQ(loaded.size(), *DecodeSize({4000, 3000}, 1, true));
    // Bounds instead of exact values, because JPEG is lossy and a pure blue may come back slightly
    // off.
    EXPECT_GT(loaded.pixelColor(100, 100).blue(), 240);
    EXPECT_LT(loaded.pixelColor(100, 100).red(), 16);
    ASSERT_TRUE(camera.save(dir.filePath("camera.png"), "PNG"));
    EXPECT_TRUE(ui::LoadPictureFile(path("camera.png")).isNull());
}

// The ending is matched in either case and replaced by a lower-case .jpg, with the rest of the
// path kept as written. A bare ".bmp" has no name before the ending and gives nothing.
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
    // A failed ASSERT_TRUE in here leaves only the lambda: the failure is recorded, but the test
    // goes on.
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
    // Closed before the load, since QFile buffers its writes and the loader opens the file by its
    // path.
    garbage.close();
    // A copy longer than its picture can need: refused as any such file is.
    write("p0004.bmp", kPhoto, Qt::red, "BMP");
    write("p0004.jpg", {10, 10}, Qt::blue, "JPEG");
    QFile padded(photos + "/p0004.jpg");
    ASSERT_TRUE(padded.open(QIODevice::Append));
    // The padding follows a complete JPEG, so only the length can be the reason for refusal. The
    // 1,000,000 bytes allowed for a 10 x 10 picture in the DecodeSize cases lie below these 2 MiB.
    padded.write(QByteArray(2 << 20, '\0'));
    padded.close();
    const auto photo = [&](int n) {
        return QString("%1/p000%2.bmp").arg(photos).arg(n).toStdString();
    };
    const struct {
        const char* name;
        int photo;
        // The default QSize is -1 x -1, which stands for no size asked.
        QSize wanted;
        bool copy;
        // The exact size expected; {0, 0} is empty and leaves the check to the bounds in the loop.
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
            // Capped at the copy's own size: for 2000 x 3000 wanted, the lower bounds become 1128
            // and 1688, so together with the upper bound on the width the whole copy is required.
            EXPECT_GE(image.height(), std::min(c.wanted.height(), 1688));
            EXPECT_LE(image.width(), 1128);
            // One ratio serves both sides, so rounding leaves a remainder. At 635 x 950 a ratio of
            // 635 / 282 = 2.2518 gives a height of 421.9 instead of 422, hence the wider tolerance
            // there.
            EXPECT_NEAR(image.width() / image.devicePixelRatio(), kPhoto.width(), 0.5);
            EXPECT_NEAR(image.height() / image.devicePixelRatio(), kPhoto.height(), 1);
        }
        if (!c.size.isEmpty()) EXPECT_EQ(image.size(), c.size);
        if (!c.copy) EXPECT_EQ(image.devicePixelRatio(), 1);
    }
}

QByteArray JpegOf(QSize size, Qt::GlobalColor colour, bool progressive = false) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// The same JPEG with another size in its frame header (height, then width).
QByteArray WithDeclaredSize(QByteArray jpeg, QSize size) {
    // Starts after the two-byte start marker and stops while at + 8, the last byte patched, is
    // still inside the array. C0 marks a baseline frame and C2 a progressive one, the two kinds
    // JpegOf is used to make.
    for (qsizetype at = 2; at + 9 < jpeg.size(); ++at)
        if (uchar(jpeg[at]) == 0xFF &&
            (uchar(jpeg[at + 1]) == 0xC0 || uchar(jpeg[at + 1]) == 0xC2)) {
            // After the marker come two bytes of length and one of precision, so the height starts
            // at offset 5 and the width at 7, high byte first: 65000 is 0xFDE8, stored as FD E8.
            jpeg[at + 5] = char(size.height() >> 8);
            jpeg[at + 6] = char(size.height());
            jpeg[at + 7] = char(size.width() >> 8);
            jpeg[at + 8] = char(size.width());
            return jpeg;
        }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

// Every 97th byte of the coded data changed, its markers left alone.
QByteArray Corrupted(QByteArray jpeg) {
    // The last start-of-scan marker; the 20 bytes skipped from it cover the scan header, so that
    // only coded data changes. The loop also stops short of the two-byte end marker.
    const qsizetype data = jpeg.lastIndexOf("\xFF\xDA");
    // Bytes that are FF, follow an FF or would become FF (0xCA ^ 0x35) are passed over, so no
    // marker or stuffed zero is made or broken and the damage stays in the coded values.
    for (qsizetype at = data + 20; at < jpeg.size() - 2; at += 97)
        if (uchar(jpeg[at - 1]) != 0xFF && uchar(jpeg[at]) != 0xFF &&
            uchar(jpeg[at] ^ 0x35) != 0xFF)
            jpeg[at] = char(jpeg[at] ^ 0x35);
    return jpeg;
}

// Damaged JPEG files: as a large copy, the stored file is shown in its place,
// whole; loaded by itself, such a file is no picture. Whatever a file
// declares, its refusal takes little memory. The whole copy shows that the
// check sees the copy.
TEST(LoadPictureFile, ADamagedJpegIsNoPicture) {
    TestApp();
    QTemporaryDir dir;
    const QByteArray whole = JpegOf({1128, 1688}, Qt::blue);
    const struct {
        const char* name;
        QByteArray copy;
        bool reads;
    } cases[] = {
        {"whole", whole, true},
        {"cut short", whole.left(whole.size() / 2), false},
        {"cut in its header", whole.left(200), false},
        {"corrupt", Corrupted(whole), false},
        {"a JPEG's first bytes, then text", "\xFF\xD8\xFF not a picture", false},
        {"a header of 65000 x 65000 in a small file", WithDeclaredSize(whole, {65000, 65000}),
         false},
        // 64 million pixels, whose coefficients would take 190 MB.
        {"a progressive header of 8000 x 8000 in a small file",
         WithDeclaredSize(JpegOf({64, 64}, Qt::blue, true), {8000, 8000}), false},
    };
    QImage stored(kPhoto, QImage::Format_RGB32);
    stored.fill(Qt::red);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new name for each case, so that no case finds the copy of the one before.
        const QString name = dir.filePath(QString("p%1").arg(++n));
        ASSERT_TRUE(stored.save(name + ".bmp", "BMP"));
        QFile copy(name + ".jpg");
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(c.copy);
        copy.close();
        const long before = PeakMemoryKiB();
        const QImage shown = ui::LoadPictureFile((name + ".bmp").toStdString(), {635, 950});
        const QImage alone = ui::LoadPictureFile((name + ".jpg").toStdString());
        // 64 MiB is far below what the declared sizes would need: 8000 x 8000 at four bytes a
        // pixel is already 256 MB.
        EXPECT_LT(PeakMemoryKiB() - before, 64 * 1024) << "KiB more at the peak";
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.size(), c.reads ? QSize(635, 950) : kPhoto);
        // Taken from the last row, since a file cut short loses its lower rows first and a partly
        // decoded picture would show it there.
        const QColor colour = shown.pixelColor(shown.width() / 2, shown.height() - 1);
        EXPECT_EQ(colour.blue() > 200, c.reads) << colour.name().toStdString();
        // Checked besides blue because the grey a decoder may fill in for lost data is neither
        // strongly blue nor strongly red.
        EXPECT_EQ(colour.red() > 200, !c.reads) << colour.name().toStdString();
        EXPECT_EQ(alone.isNull(), !c.reads);
    }
}

// A JPEG with EXIF data comes upright, as Qt's reader turns it.
TEST(LoadPictureFile, AJpegTurnedByItsExifData) {
    TestApp();
    QTemporaryDir dir;
    // Not square, so a quarter turn shows in the size alone: 40 x 20 becomes 20 x 40.
    QByteArray jpeg = JpegOf({40, 20}, Qt::blue);
    // APP1: "Exif", a little-endian TIFF header, one entry: orientation 6
    // (turned a quarter to the right).
    const char exif[] = "\xFF\xE1\x00\x22"
                        "Exif\0\0"
                        "II*\0\x08\0\0\0"
                        "\x01\0"
                        "\x12\x01\x03\0\x01\0\0\0\x06\0\0\0"
                        "\0\0\0\0";
    // Goes in right after the start marker. The length is given because the data holds zero bytes,
    // and the literal's own terminator is left off. The segment's length field 0x22 is 34: 2 for
    // itself, 6 for "Exif", 8 for the TIFF header, 2 for the count, 12 for the entry and 4 for the
    // closing offset.
    jpeg.insert(2, exif, sizeof exif - 1);
    QFile file(dir.filePath("turned.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpeg);
    file.close();
    const QImage image = ui::LoadPictureFile(file.fileName().toStdString());
    EXPECT_EQ(image.size(), QSize(20, 40));
}

} // namespace
