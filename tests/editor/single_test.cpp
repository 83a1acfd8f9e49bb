/*
 * Tests the window that shows one photo: its layout, how photos are scaled, what it shows when a
 * photo cannot be had, and which input closes it. The fixture writes small one-colour bitmaps and
 * one broken file, then lists them in the session, so a pixel's colour tells which photo is on
 * screen. Layout and drawing tests show the window directly through View. Closing tests go through
 * the modal ShowSinglePhoto, so their input must be queued with WhenOpen before that call.
 */
#include "common/Modal.h"
#include "common/SessionFixture.h"
#include "editor/SinglePhotoView.h"
#include "platform/Pointer.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using editor::SinglePhotoView;

// The round trip through rgb() matters: QColor's comparison includes the colour model, so an HSV
// colour would never equal the RGB one that pixelColor returns. Photos 1 to 4 get hues 60, 120,
// 180 and 240.
QColor Colour(int i) {
    return QColor(QColor::fromHsv(i * 60, 255, 255).rgb());
}

// Photos of different sizes, each one colour; photo 5's file is not a picture.
struct PhotoSize {
    int width, height;
};
// Entry i - 1 is photo i. A fifth size would collide with p5.bmp, which SetUp writes as the broken
// file.
constexpr PhotoSize kSizes[] = {{280, 420}, {560, 420}, {100, 600}, {28, 42}};

class SingleTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        MakeFolders({"PHOTOS"});
        const std::string install = Install();
        for (int i = 1; i <= int(std::size(kSizes)); ++i) {
            QImage photo(kSizes[i - 1].width, kSizes[i - 1].height, QImage::Format_RGB32);
            photo.fill(Colour(i));
            photo.save(dir.path() + QString("/PHOTOS/p%1.bmp").arg(i), "BMP");
            // The list entry is a backslash path under the install folder, while the bitmap is
            // saved through the host path; both must name the same file.
            session.installation.PhotoFiles.push_back(install + "PHOTOS\\p" + std::to_string(i) +
                                                      ".bmp");
        }
        QFile broken(dir.path() + "/PHOTOS/p5.bmp");
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("BM not a picture");
        broken.close();
        session.installation.PhotoFiles.push_back(install + "PHOTOS\\p5.bmp");
    }

    // Each call replaces the window, so a reference from an earlier call dangles.
    SinglePhotoView& View(int photoNumber) {
        window = std::make_unique<SinglePhotoView>(session);
        window->ShowPhoto(photoNumber);
        window->show();
        return *window;
    }
    QImage Shown() const { return window->thePict->Frame(); }

    // Runs input against the view once its modal loop runs; records whether
    // the input closed it, and closes it if not.
    void WhenOpen(std::function<void(SinglePhotoView&)> input) {
        // The input is captured by value because it runs after this function has returned.
        AnswerModal<SinglePhotoView>("the view", IfLeftOpen::Close,
                                     [this, input](SinglePhotoView& open) {
                                         input(open);
                                         // Read straight after the input, before a window left
                                         // open is closed for it.
                                         closedByInput = !open.isVisible();
                                     });
    }

    std::unique_ptr<SinglePhotoView> window;
    bool closedByInput = false;
};

TEST_F(SingleTest, Layout) {
    SinglePhotoView& w = View(1);
    // At 15 twips to the pixel this is 281 x 420, one column wider than the 280 x 420 picture
    // area.
    EXPECT_EQ(w.size(), ui::PixelSize({4215, 6300}));
    EXPECT_EQ(w.thePict->geometry(), ui::PixelRect(0, 0, 4200, 6300));
    EXPECT_EQ(w.windowTitle(), "      ");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    // The strip of face right of the picture area is light grey.
    EXPECT_EQ(w.grab().toImage().pixelColor(w.width() - 1, 10), ui::kFace);
}

// Every photo keeps its proportions and fits inside the 280 x 420 area,
// centred on the light grey face.
TEST_F(SingleTest, PhotosAreFittedInsideWithTheirProportions) {
    // The scale is the smaller of the two side ratios. Photo 2: min(280/560, 420/420) = 0.5 gives
    // 280 x 210, with (420 - 210) / 2 = 105 above. Photo 3: min(2.8, 0.7) = 0.7 gives 70 x 420,
    // with 105 at the left.
    const struct {
        int photo;
        QRect covered; // the part of the area the photo covers
    } kCases[] = {
        {1, {0, 0, 280, 420}},   // the area's own size
        {2, {0, 105, 280, 210}}, // twice as wide: scaled down, bands above and below
        {3, {105, 0, 70, 420}},  // tall and narrow: bands left and right
        {4, {0, 0, 280, 420}},   // small: scaled up to fill
    };
    for (const auto& c : kCases) {
        View(c.photo);
        const QImage shown = Shown();
        ASSERT_EQ(shown.size(), QSize(280, 420)) << c.photo;
        // One pixel in from the border, so blending at the photo's edge cannot affect the samples.
        const QRect inner = c.covered.adjusted(1, 1, -1, -1);
        for (QPoint p : {inner.topLeft(), inner.bottomRight(), inner.center()})
            EXPECT_EQ(shown.pixelColor(p), Colour(c.photo))
                << c.photo << " at " << p.x() << "," << p.y();
        for (QPoint p : {QPoint(0, 0), QPoint(279, 419), QPoint(140, 0), QPoint(0, 210)}) {
            // Photos 1 and 4 cover all four points, so only photos 2 and 3 test the bands.
            if (c.covered.contains(p)) continue;
            EXPECT_EQ(shown.pixelColor(p), ui::kFace) << c.photo << " at " << p.x() << "," << p.y();
        }
    }
}

TEST_F(SingleTest, ANumberThatNamesNoPhotoOrAnUnreadableFileShowsTheMissingPicture) {
    // Below the first number, one past the five listed, and the file that does not decode.
    for (int number : {0, -1, 6, 5}) {
        View(number);
        EXPECT_EQ(Shown().pixelColor(140, 210), ui::kMissingFace) << number;
        EXPECT_TRUE(window->thePict->Picture().isNull()) << number;
    }
}

TEST_F(SingleTest, EnterAndALeftClickCloseNothingElseDoes) {
    const struct {
        const char* what;
        std::function<void(SinglePhotoView&)> input;
        bool closes;
    } kCases[] = {
        {"Enter", [](SinglePhotoView& w) { QTest::keyClick(&w, Qt::Key_Return); }, true},
        {"keypad Enter", [](SinglePhotoView& w) { QTest::keyClick(&w, Qt::Key_Enter); }, true},
        {"click on the photo",
         [](SinglePhotoView& w) { QTest::mouseClick(w.thePict, Qt::LeftButton); }, true},
        {"Escape", [](SinglePhotoView& w) { QTest::keyClick(&w, Qt::Key_Escape); }, false},
        {"Space", [](SinglePhotoView& w) { QTest::keyClick(&w, Qt::Key_Space); }, false},
        {"a letter", [](SinglePhotoView& w) { QTest::keyClick(&w, Qt::Key_A); }, false},
        {"right click", [](SinglePhotoView& w) { QTest::mouseClick(w.thePict, Qt::RightButton); },
         false},
        {"a release without a press",
         [](SinglePhotoView& w) { QTest::mouseRelease(w.thePict, Qt::LeftButton); }, false},
        {"the window manager's close", [](SinglePhotoView& w) { w.close(); }, false},
    };
    for (const auto& c : kCases) {
        // Reset for each case, or a true left from the previous one could hide input that never
        // ran.
        closedByInput = false;
        WhenOpen(c.input);
        editor::ShowSinglePhoto(session, 1);
        EXPECT_EQ(closedByInput, c.closes) << c.what;
    }
}

TEST_F(SingleTest, OpensCentredAndShowsTheSecondPhotoWhenOpenedTwice) {
    // Filled in while the window is open and checked after the modal calls return.
    QColor first, second;
    QPoint place;
    WhenOpen([&](SinglePhotoView& w) {
        first = w.thePict->Frame().pixelColor(140, 210);
        place = w.pos();
        EXPECT_EQ(session.pointer.shape, platform::PointerShape::Default);
        QTest::keyClick(&w, Qt::Key_Return);
    });
    editor::ShowSinglePhoto(session, 1);
    WhenOpen([&](SinglePhotoView& w) {
        second = w.thePict->Frame().pixelColor(140, 210);
        QTest::keyClick(&w, Qt::Key_Return);
    });
    editor::ShowSinglePhoto(session, 2);
    EXPECT_EQ(first, Colour(1));
    EXPECT_EQ(second, Colour(2));
    EXPECT_EQ(place, ui::PixelPoint(session.positions[int(core::WindowId::SinglePhotoView)]));
}

} // namespace
