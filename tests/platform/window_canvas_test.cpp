#include "TestApp.h"
#include "platform/ServerCanvas.h"
#include "platform/SurfaceCanvas.h"

#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Each display's canvas, off its display (the tests' offscreen one).
template <class Canvas> class WindowCanvasTest : public ::testing::Test {};
using Canvases = ::testing::Types<platform::ServerCanvas, platform::SurfaceCanvas>;
TYPED_TEST_SUITE(WindowCanvasTest, Canvases);

// Off its display the canvas says so, and the saver keeps drawing through
// Qt; drawing on it anyway, with pictures of any kind, changes nothing and
// fails nowhere.
TYPED_TEST(WindowCanvasTest, OffItsDisplayItIsUnavailableAndDrawingOnItDoesNothing) {
    TestApp();
    ASSERT_NE(QGuiApplication::platformName(), "xcb");
    ASSERT_NE(QGuiApplication::platformName(), "wayland");
    QWidget window;
    window.resize(64, 48);
    window.show();
    ASSERT_NE(window.windowHandle(), nullptr);
    TypeParam canvas(*window.windowHandle());
    EXPECT_FALSE(canvas.Available());
    for (const QImage& picture :
         {QImage(), QImage(5, 7, QImage::Format_RGB32), QImage(3, 3, QImage::Format_Indexed8)})
        canvas.SetPicture(picture);
    canvas.DrawPicture({10, 10});
    for (const bool trails : {false, true}) EXPECT_FALSE(canvas.PictureOnLayer(trails));
    canvas.DrawPicture({12, 12});
    canvas.Fill({0, 0, 64, 48}, qRgb(1, 2, 3));
    canvas.MakeSurface({64, 48}, qRgb(0, 0, 0));
    canvas.FillSurface({-5, -5, 10, 10}, qRgb(9, 9, 9));
    canvas.ShowSurface({0, 0, 64, 48});
    EXPECT_EQ(canvas.PaintWindow(QRegion(0, 0, 64, 48)), nullptr);
    EXPECT_FALSE(canvas.FillWindow(qRgb(0, 0, 192)));
    canvas.Flush();
    EXPECT_FALSE(canvas.Available());
    // The saver then has none, and paints through Qt.
    EXPECT_EQ(platform::MakeWindowCanvas(*window.windowHandle()), nullptr);
}

// A window without its native window yet gives an unavailable canvas too.
TYPED_TEST(WindowCanvasTest, AWindowNotCreatedYetGivesAnUnavailableCanvas) {
    TestApp();
    QWindow window;
    TypeParam canvas(window);
    EXPECT_FALSE(canvas.Available());
    canvas.Fill({0, 0, 4, 4}, qRgb(255, 0, 0));
    canvas.Flush();
}

} // namespace
