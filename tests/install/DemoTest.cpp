/*
 * Runs the demo installation into a folder below the fixture's root and reads back the files it
 * left: photos, thumbnails, tiles, sounds and the installation record. Other tests call the
 * picture and file name functions directly, without installing anything. The tests on installed
 * files first require status 0, since the later checks would only repeat a failed run.
 * Distinctness is tested by putting whole files into a set, where two equal ones would make it too
 * small.
 */
#include "DemoPhotos.h"
#include "InstallFixture.h"
#include "Pictures.h"
#include "Sounds.h"
#include "Tiles.h"

#include "core/Installation.h"
#include "core/Text.h"
#include "core/Wave.h"

#include <QColor>
#include <QSet>

#include <algorithm>
#include <set>

using namespace install;

TEST_F(InstallTest, DemoMakesDistinctNumberedPhotosAndThumbnails) {
    const std::string target = root + "/demo";
    ASSERT_EQ(RunDemo(6, target), 0) << errors.str();
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(CountEntries(target + "/PHOTOS", ".bmp"), 6);
    EXPECT_EQ(CountEntries(target + "/TNS", ".bmp"), 6);
    std::set<QByteArray> photos, thumbs;
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        const QByteArray photo = ReadAll(target + "/PHOTOS/" + PhotoFileName(k, 6));
        const QByteArray thumb = ReadAll(target + "/TNS/" + ThumbFileName(k, 6));
        EXPECT_EQ(BmpDepth(photo), std::make_pair(24, 0));
        EXPECT_EQ(BmpDepth(thumb), std::make_pair(24, 0));
        EXPECT_EQ(QImage::fromData(photo).size(), kPhotoSize);
        EXPECT_EQ(QImage::fromData(thumb).size(), kThumbSize);
        // The large copies beside them: the same picture drawn four times as large.
        const QImage large(
            QString::fromStdString(target + "/PHOTOS/p000" + std::to_string(k) + ".jpg"));
        const QImage largeThumb(
            QString::fromStdString(target + "/TNS/t000" + std::to_string(k) + ".jpg"));
        // A quarter of these is 282 x 422 and 62 x 92. The numbers are written out here, so a
        // change of the size constants alone does not pass unnoticed.
        EXPECT_EQ(large.size(), QSize(1128, 1688));
        EXPECT_EQ(largeThumb.size(), QSize(248, 368));
        const QImage small = QImage::fromData(photo);
        for (const QPoint at : {QPoint(20, 20), QPoint(141, 400), QPoint(260, 300)}) {
            // One small pixel covers a block of 4 x 4 large ones, and adding 2 lands near its
            // middle: (20, 20) is compared with (82, 82). The limit of 40, summed over three
            // channels, leaves room for JPEG loss and finer drawing.
            const QColor a = small.pixelColor(at), b = large.pixelColor(at * 4 + QPoint(2, 2));
            EXPECT_LT(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                          std::abs(a.blue() - b.blue()),
                      40)
                << at.x() << "," << at.y();
        }
        photos.insert(photo);
        thumbs.insert(thumb);
    }
    EXPECT_EQ(photos.size(), 6u);
    EXPECT_EQ(thumbs.size(), 6u);
    EXPECT_EQ(core::ReadInstallDir(windows), target + "/");
}

TEST_F(InstallTest, DemoPhotoShowsItsNumberInWhite) {
    // The number is drawn white over a darker landscape; the widest numbers
    // still fit inside the picture.
    for (int number : {1, 88, 32767}) {
        SCOPED_TRACE(number);
        const QImage photo = DemoPhoto(number);
        ASSERT_EQ(photo.size(), kPhotoSize);
        // The extremes start at the opposite edges so that the first white pixel replaces both.
        // With no white at all they would pass the margin checks below, which is why the count is
        // checked as well.
        int white = 0, left = photo.width(), right = 0;
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                if (photo.pixelColor(x, y) == QColor(Qt::white)) {
                    ++white;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_GT(white, 1500);
        // Columns 0 to 5 must be free of white on the left, and the last five columns on the
        // right.
        EXPECT_GT(left, 5);
        EXPECT_LT(right, photo.width() - 5);
    }
}

TEST_F(InstallTest, DataFolderHasTilesEmptyCellAndSounds) {
    const std::string target = root + "/demo";
    ASSERT_EQ(RunDemo(1, target), 0) << errors.str();
    const std::string data = target + "/DATA/";
    std::set<QByteArray> tiles;
    for (int n = 1; n <= kTileCount; ++n) {
        const QByteArray file = ReadAll(data + "tile" + std::to_string(n) + ".bmp");
        EXPECT_EQ(BmpDepth(file), std::make_pair(24, 0)) << n;
        tiles.insert(file);
    }
    EXPECT_EQ(tiles.size(), std::size_t(kTileCount));
    const QByteArray cell = ReadAll(data + "btnbg.bmp");
    EXPECT_EQ(BmpDepth(cell), std::make_pair(24, 0));
    EXPECT_EQ(QImage::fromData(cell).size(), kThumbSize);

    struct Sound {
        const char* name;
        int minMs, maxMs;
    } sounds[] = {{"Click.wav", 20, 40}, {"Camera.wav", 200, 300}, {"drop.wav", 120, 180}};
    for (const Sound& s : sounds) {
        SCOPED_TRACE(s.name);
        const QByteArray file = ReadAll(data + s.name);
        // The span only points into the bytes of `file`, which lives until the end of this pass.
        const auto wave = core::ParseWave(std::span(
            reinterpret_cast<const std::uint8_t*>(file.data()), std::size_t(file.size())));
        ASSERT_TRUE(wave);
        EXPECT_EQ(wave->sampleRate, 22050);
        EXPECT_EQ(wave->channels, 1);
        EXPECT_GE(wave->DurationMs(), s.minMs);
        EXPECT_LE(wave->DurationMs(), s.maxMs);
        int peak = 0;
        // Measured as int, where -32768 has a magnitude, 32768, that 16 bits cannot hold.
        for (std::int16_t v : wave->samples) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 10000);
        // Starts and ends quietly: no pop at either end.
        EXPECT_LT(std::abs(int(wave->samples.front())), 2000);
        // The end is held to a tenth of the limit for the start: a sound may set in abruptly, but
        // must have faded out.
        EXPECT_LT(std::abs(int(wave->samples.back())), 200);
    }
}

namespace {

// The sum of the three channel differences, from 0 for equal colours to 765 for black against
// white; alpha is left out.
int Difference(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
           std::abs(qBlue(a) - qBlue(b));
}

// Each line of the tile (a row, or with `columns` a column) where the tile
// meets its own copy: the step across that edge may be no larger than the
// largest step inside the same line, give or take the slope of a smooth pattern.
bool SeamlessAcross(const QImage& tile, bool columns) {
    // The width serves for both directions, so the tile must be square; the test below asserts its
    // size before calling this.
    const int size = tile.width();
    // j chooses the line and i runs along it, so one loop serves rows and columns alike.
    auto at = [&](int i, int j) { return columns ? tile.pixel(j, i) : tile.pixel(i, j); };
    for (int j = 0; j < size; ++j) {
        int inner = 0;
        for (int i = 0; i + 1 < size; ++i)
            inner = std::max(inner, Difference(at(i, j), at(i + 1, j)));
        // A largest inner step of 20 allows 20 * 5 / 4 + 6 = 31 across the edge. On a flat line,
        // where the inner step is 0, the edge may still differ by 6.
        if (Difference(at(size - 1, j), at(0, j)) > inner * 5 / 4 + 6) return false;
    }
    return true;
}

} // namespace

TEST(Tiles, AreDistinctPatternsWithoutSeams) {
    for (int n = 1; n <= kTileCount; ++n) {
        SCOPED_TRACE(n);
        const QImage tile = Tile(n);
        ASSERT_EQ(tile.size(), QSize(kTileSize, kTileSize));
        QSet<QRgb> colours;
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x) colours.insert(tile.pixel(x, y));
        // A tile of one flat colour would pass both seam checks, so a minimum of colours is asked
        // for first.
        EXPECT_GE(colours.size(), 4);
        EXPECT_TRUE(SeamlessAcross(tile, false)) << "left and right edges";
        EXPECT_TRUE(SeamlessAcross(tile, true)) << "top and bottom edges";
        // Looks only at lower numbers, so each pair is compared once: tile 3 with 1 and 2.
        for (int m = 1; m < n; ++m) EXPECT_NE(Tile(m), tile) << m;
    }
}

TEST(EmptyCell, IsAQuietGreyCell) {
    const QImage cell = EmptyCellPicture();
    ASSERT_EQ(cell.size(), kThumbSize);
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x) {
            const QColor c = cell.pixelColor(x, y);
            EXPECT_TRUE(c.red() == c.green() && c.green() == c.blue()) << x << "," << y;
        }
}

TEST(FileNames, HaveEqualLengthsAndSortInNumberOrder) {
    struct Case {
        int count;
        const char* first;
        const char* last;
    } cases[] = {{1, "p0001.bmp", "p0001.bmp"},
                 {9999, "p0001.bmp", "p9999.bmp"},
                 {10000, "p00001.bmp", "p10000.bmp"},
                 {kMaxPhotos, "p00001.bmp", "p32767.bmp"}};
    // The total, not the number itself, decides the digits: photo 1 is p0001 among 9999 but p00001
    // among 10000.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(PhotoFileName(1, c.count), c.first);
        EXPECT_EQ(PhotoFileName(c.count, c.count), c.last);
        // The values sit where a number gains a digit, such as 9 and 10. They ascend, so the first
        // k without a successor ends the list: a count of 1 stops at once, and 9999 still compares
        // 999 with 1000.
        for (int k : {1, 9, 10, 99, 100, 999, 1000, 9999, 10000, 32766}) {
            if (k + 1 > c.count) break;
            EXPECT_EQ(PhotoFileName(k, c.count).size(), ThumbFileName(k, c.count).size());
            EXPECT_EQ(ThumbFileName(k, c.count), "t" + PhotoFileName(k, c.count).substr(1));
            // The leading zeros make text order agree with number order; without them p10 would
            // sort before p9.
            EXPECT_TRUE(core::LessNoCase(PhotoFileName(k, c.count), PhotoFileName(k + 1, c.count)));
        }
    }
}

TEST_F(InstallTest, ProgressBarCountsUpToTheTotal) {
    install::InstallerOptions options;
    options.demoCount = 3;
    options.target = root + "/demo";
    options.progress = true;
    ASSERT_EQ(Run(options), 0) << errors.str();
    const std::string out = errors.str();
    // The carriage return redraws the bar on the same line. It has 30 cells, all dots at 0 of 3;
    // only the full bar is looked for with a line end after it, so that later text starts on a
    // line of its own.
    EXPECT_NE(out.find("\r[" + std::string(30, '.') + "]  0/3"), std::string::npos) << out;
    EXPECT_NE(out.find("\r[##############################]  3/3\n"), std::string::npos) << out;
}
