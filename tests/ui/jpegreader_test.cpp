#include "TestApp.h"
#include "ui/JpegReader.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using ui::JpegReader;

// A photo-like picture: gradients, grain, a check of 8-pixel squares and
// sharp-edged blocks of colour.
QImage Detailed(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    std::uint32_t noise = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int light = int(noise >> 28) - 8 + ((x / 8 + y / 8) % 2 ? 40 : -40);
            row[x] = qRgb(std::clamp(x * 200 / size.width() + 28 + light, 0, 255),
                          std::clamp(y * 200 / size.height() + 28 + light, 0, 255),
                          std::clamp(128 + light, 0, 255));
        }
    }
    QPainter painter(&image);
    for (int i = 0; i < 12; ++i)
        painter.fillRect(QRect(40 + 83 * i, 60 + 121 * i, 70, 90),
                         QColor::fromHsv(i * 30, 255, 200));
    return image;
}

QByteArray Encoded(const QImage& image, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(92);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// A file of the bytes, open for a reader.
struct File {
    explicit File(const QByteArray& bytes) {
        path = dir.filePath("picture.jpg").toStdString();
        const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_EQ(::write(out, bytes.constData(), std::size_t(bytes.size())), bytes.size());
        ::close(out);
        fd = ::open(path.c_str(), O_RDONLY);
    }
    ~File() { ::close(fd); }
    QTemporaryDir dir;
    std::string path;
    int fd = -1;
};

QImage QtRead(const QByteArray& bytes, QSize size) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    if (size != reader.size()) reader.setScaledSize(size);
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

struct Difference {
    int most = 0;
    double mean = 0; // per channel
};

Difference Compare(const QImage& a, const QImage& b) {
    Difference d;
    std::int64_t sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            for (const int c :
                 {std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                  std::abs(qBlue(p[x]) - qBlue(q[x]))}) {
                d.most = std::max(d.most, c);
                sum += c;
            }
    }
    d.mean = double(sum) / (3.0 * a.width() * a.height());
    return d;
}

// Our reader against Qt's on the same file: the same pixels at the picture's
// own size and at the fast scales, and within a small difference (a finer
// scaling from more pixels) at the sizes between; opaque 32-bit pixels.
TEST(JpegReader, DecodesAsQtsReaderDoes) {
    TestApp();
    const QImage colour = Detailed({1128, 1688});
    const QImage grey =
        colour.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB32);
    const struct {
        const char* name;
        QImage picture;
        QByteArray bytes;
    } files[] = {
        {"colour", colour, Encoded(colour)},
        {"grey", grey, Encoded(grey.convertToFormat(QImage::Format_Grayscale8))},
        {"progressive", colour, Encoded(colour, true)},
    };
    const struct {
        QSize size;
        bool same;
    } sizes[] = {
        {{1128, 1688}, true},  {{564, 844}, true}, // four eighths
        {{635, 950}, false},                       // a 1920 x 1080 screen's box
        {{300, 449}, false},                       // between a quarter and a half
        {{1000, 1497}, false},                     // just under the whole
        {{1200, 1796}, false},                     // past it: enlarged
    };
    for (const auto& file : files)
        for (const auto& s : sizes) {
            SCOPED_TRACE(QString("%1 at %2 x %3")
                             .arg(file.name)
                             .arg(s.size.width())
                             .arg(s.size.height())
                             .toStdString());
            File on(file.bytes);
            JpegReader reader(on.fd);
            ASSERT_EQ(reader.Kind(), JpegReader::Header::Ours);
            EXPECT_EQ(reader.Size(), QSize(1128, 1688));
            const QImage ours = reader.Read(s.size);
            ASSERT_EQ(ours.size(), s.size);
            ASSERT_EQ(ours.format(), QImage::Format_RGB32);
            for (int y = 0; y < ours.height(); y += 97)
                EXPECT_EQ(qAlpha(reinterpret_cast<const QRgb*>(ours.constScanLine(y))[y % 300]),
                          255);
            const QImage qt = QtRead(file.bytes, s.size);
            const Difference d = Compare(ours, qt);
            if (s.same) {
                EXPECT_EQ(d.most, 0);
            } else {
                // Scaled from all of the picture's pixels, ours is no further
                // from the picture itself than Qt's, which decodes at three
                // or five eighths with transforms that blur the check.
                const QImage picture =
                    file.picture.scaled(s.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                EXPECT_LE(Compare(ours, picture).mean, Compare(qt, picture).mean + 0.25);
                EXPECT_LT(d.mean, 6.0);
            }
            EXPECT_TRUE(reader.Read(s.size).isNull()) << "a second read";
        }
}

// Shrunk, a picture of one colour keeps it in every pixel, the last row and
// column included: every new pixel takes a whole pixel's worth of weight.
TEST(JpegReader, APictureOfOneColourKeepsItWhenShrunk) {
    TestApp();
    QImage flat(1128, 1688, QImage::Format_RGB32);
    flat.fill(qRgb(200, 100, 50));
    const QByteArray bytes = Encoded(flat);
    File whole(bytes);
    const QRgb colour = JpegReader(whole.fd).Read({1128, 1688}).pixel(0, 0);
    for (const QSize size : {QSize(635, 950), QSize(300, 449), QSize(1127, 1687), QSize(1, 1)}) {
        SCOPED_TRACE(QString("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        File on(bytes);
        const QImage shrunk = JpegReader(on.fd).Read(size);
        ASSERT_EQ(shrunk.size(), size);
        QImage expected(size, QImage::Format_RGB32);
        expected.fill(colour);
        EXPECT_LE(Compare(shrunk, expected).most, 1);
    }
}

} // namespace
