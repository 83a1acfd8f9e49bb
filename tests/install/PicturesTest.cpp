/*
 * Checks how the installer prepares pictures: scaling them to fit a box, centring them there on
 * black, and encoding them as BMP and JPEG. The pictures are drawn in memory, so nothing is
 * installed; BmpDepth and Near from the fixture header judge the bytes and colours. FittedSize is
 * tested on its own with a table of sizes, and the palette test then relies on it to find where in
 * the box the picture must lie. Both encoders are tested by decoding their bytes again with Qt.
 */
#include "Pictures.h"
#include "InstallFixture.h"

#include <QBuffer>
#include <QColor>

using namespace install;

TEST(FittedSize, KeepsAspectWithinTheBox) {
    // The smaller of the two scale factors wins. For 4000 x 2000 that is 282 / 4000, so the height
    // becomes 141; for 1000 x 4000 it is 422 / 4000, and the width of 105.5 comes out as 106. An
    // empty picture still gives 1 x 1, so callers never get a side of zero.
    struct Case {
        QSize picture, expected;
    } cases[] = {
        {{282, 422}, {282, 422}},   // already the box
        {{2820, 4220}, {282, 422}}, // same shape, larger
        {{4000, 2000}, {282, 141}}, // landscape: full width
        {{1000, 4000}, {106, 422}}, // tall: full height
        {{10, 10}, {282, 282}},     // small pictures are enlarged
        {{1, 100000}, {1, 422}},    // never thinner than a pixel
        {{0, 0}, {1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittedSize(c.picture, kPhotoSize), c.expected)
            << c.picture.width() << "x" << c.picture.height();
}

TEST(FitToBox, CentresOnBlackAndBlackensTransparency) {
    QImage wide(400, 100, QImage::Format_ARGB32);
    wide.fill(QColor(255, 255, 255));
    // Scaled to 62 columns, the transparent quarter covers about the first 15, so x = 5 falls in
    // it and x = 50 in the white part.
    for (int x = 0; x < 100; ++x) // a transparent left quarter
        for (int y = 0; y < 100; ++y) wide.setPixel(x, y, qRgba(0, 0, 0, 0));
    const QImage fitted = FitToBox(wide, kThumbSize);
    ASSERT_EQ(fitted.size(), kThumbSize);
    // 62 x 16 picture centred vertically: bars of 38 rows above and below.
    EXPECT_EQ(QColor(fitted.pixel(50, 5)), QColor(Qt::black));
    EXPECT_EQ(QColor(fitted.pixel(50, 86)), QColor(Qt::black));
    EXPECT_EQ(QColor(fitted.pixel(50, 46)), QColor(Qt::white));
    // Row 46 lies inside the picture, which takes rows 38 to 53, so black here comes from the
    // transparent pixels and not from a bar.
    EXPECT_EQ(QColor(fitted.pixel(5, 46)), QColor(Qt::black));
}

TEST(FitToBox, KeepsThePaletteColourOfAPalettePicture) {
    // A one-colour picture as PNG writers store it: a palette of 1 or 8 bits.
    const QRgb blue = qRgb(0, 0, 255);
    for (QImage::Format format :
         {QImage::Format_Mono, QImage::Format_MonoLSB, QImage::Format_Indexed8}) {
        QImage picture(300, 200, format);
        picture.setColorTable({qRgb(0, 0, 0), blue});
        // For a palette format this number is an index into the colour table: 1 is blue. Index 0
        // is black, so a reader that ignores the table or flips the bits shows up.
        picture.fill(1);
        for (QSize box : {kThumbSize, kPhotoSize, kLargeThumbSize}) {
            const QImage fitted = FitToBox(picture, box);
            const QSize size = FittedSize(picture.size(), box);
            // The place FitToBox must use. In the 282 x 422 box the picture becomes 282 x 188,
            // with 117 rows above it. The halves round down, so with an odd remainder the smaller
            // bar is on top or at the left.
            const QRect inside(
                QPoint((box.width() - size.width()) / 2, (box.height() - size.height()) / 2), size);
            int other = 0;
            // QRect's bottom and right are the last row and column inside, hence <=. The edge
            // pixels count too: blending them with the black around the picture would fail the
            // test.
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    other += fitted.pixel(x, y) != blue;
            EXPECT_EQ(other, 0) << int(format) << " in " << box.width() << "x" << box.height();
        }
    }
}

TEST(EncodeBmp24, WritesUncompressed24BitFromAnyFormat) {
    for (QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888,
          QImage::Format_Indexed8, QImage::Format_Grayscale8, QImage::Format_Mono}) {
        // Drawn in RGB32 and converted afterwards. The colours are not compared below, since
        // Grayscale8 and Mono cannot hold this green.
        QImage picture = QImage(7, 5, QImage::Format_RGB32);
        picture.fill(QColor(10, 200, 30));
        picture = picture.convertToFormat(format);
        const QByteArray bmp = EncodeBmp24(picture);
        EXPECT_EQ(BmpDepth(bmp), std::make_pair(24, 0)) << int(format);
        // 7 pixels of 3 bytes padded to 24 bytes a row, after the 54-byte header.
        EXPECT_EQ(bmp.size(), 54 + 24 * 5) << int(format);
        QImage back;
        ASSERT_TRUE(back.loadFromData(bmp, "BMP"));
        EXPECT_EQ(back.size(), QSize(7, 5));
    }
}

// Red on the left, blue on the right: a swap of the colour channels shows.
static QImage RedAndBlue(QSize size, QImage::Format format) {
    // With an odd width the middle column is blue: at 33 wide, columns 0 to 15 are red and 16 to
    // 32 blue. Converting comes last because setPixel takes an index, not a colour, in a palette
    // picture.
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, x < size.width() / 2 ? qRgb(220, 20, 20) : qRgb(20, 20, 220));
    return picture.convertToFormat(format);
}

TEST(EncodeJpeg, WritesWhatReadsBackFromAnyFormatAndRowLength) {
    // Rows longer than the pixels, as in a picture cut from a larger one.
    std::vector<uchar> wideRows(std::size_t(40 * 4 + 12) * 24);
    // The image uses the vector's memory without copying it, so wideRows must outlive it and its
    // copy in the table. Each row has 172 bytes, of which 160 are pixels; an encoder that assumes
    // packed rows would slant the picture.
    QImage padded(wideRows.data(), 40, 24, 40 * 4 + 12, QImage::Format_RGB32);
    padded.fill(QColor(20, 20, 220));
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 20; ++x) padded.setPixel(x, y, qRgb(220, 20, 20));
    struct Case {
        const char* name;
        QImage picture;
    } cases[] = {
        {"RGB32", RedAndBlue({64, 48}, QImage::Format_RGB32)},
        {"ARGB32", RedAndBlue({64, 48}, QImage::Format_ARGB32)},
        {"RGB888", RedAndBlue({64, 48}, QImage::Format_RGB888)},
        {"Indexed8", RedAndBlue({64, 48}, QImage::Format_Indexed8)},
        {"odd size", RedAndBlue({33, 17}, QImage::Format_RGB32)},
        {"padded rows", padded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray jpeg = EncodeJpeg(c.picture);
        QImage back;
        ASSERT_TRUE(back.loadFromData(jpeg, "JPEG"));
        ASSERT_EQ(back.size(), c.picture.size());
        // Both samples lie in the middle of their half, away from the edge that JPEG blurs. At 33
        // wide they are columns 8 and 24. A red and blue swap moves a channel by 200, far past the
        // 40 that Near allows.
        const int quarter = back.width() / 4;
        EXPECT_TRUE(Near(back.pixelColor(quarter, back.height() / 2), QColor(220, 20, 20)));
        EXPECT_TRUE(Near(back.pixelColor(back.width() - 1 - quarter, back.height() / 2),
                         QColor(20, 20, 220)));
    }
    // A null picture gives no bytes at all.
    EXPECT_TRUE(EncodeJpeg(QImage()).isEmpty());
}
