// The X server's canvas on a real X server, read back from the server:
// tests/e2e/test_server_canvas.sh runs these under an Xvfb of its own, once
// with shared memory and once without, with TESSERA_X_SHM saying which
// ("yes" or "no"); without it they are skipped.
#include "TestApp.h"
#include "platform/ServerCanvas.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTest>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace {

using Transfer = platform::ServerCanvas::Transfer;
constexpr QSize kWindow(200, 120);

xcb_connection_t* Connection() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The window's pixels as the server holds them, once it has drawn every
// request sent so far (its answer comes after them).
QImage WindowPixels(const QWindow& window) {
    xcb_connection_t* c = Connection();
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(
            c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_window_t(window.winId()), 0, 0,
                          std::uint16_t(kWindow.width()), std::uint16_t(kWindow.height()), ~0u),
            nullptr),
        &std::free);
    if (!reply || xcb_get_image_data_length(reply.get()) != kWindow.width() * kWindow.height() * 4)
        return {};
    QImage pixels(kWindow, QImage::Format_RGB32);
    std::memcpy(pixels.bits(), xcb_get_image_data(reply.get()), pixels.sizeInBytes());
    // The server's fourth byte means nothing.
    for (int y = 0; y < pixels.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) row[x] |= 0xff000000u;
    }
    return pixels;
}

// Where two pictures of the window differ: how many pixels, and the first.
std::string Differences(const QImage& shown, const QImage& expected) {
    if (shown.size() != expected.size()) return "a picture of another size";
    int count = 0;
    QPoint first;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != expected.pixel(x, y) && !count++) first = {x, y};
    if (!count) return "none";
    return std::to_string(count) + " pixels, the first at " + std::to_string(first.x()) + ", " +
           std::to_string(first.y()) + ": " +
           QString::number(shown.pixel(first), 16).toStdString() + " for " +
           QString::number(expected.pixel(first), 16).toStdString();
}

// A picture whose every pixel tells where it is and which picture it is from.
QImage Pattern(QSize size, int seed, QImage::Format format = QImage::Format_RGB32) {
    QImage picture(size, format);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 5 + seed, y * 7 + seed * 3, (x ^ y) + seed * 11));
    return picture;
}

// The same pattern in rows longer than its pixels (an image over memory of
// someone else's layout).
struct PaddedPattern {
    static constexpr int kPad = 3; // pixels at the end of each row
    explicit PaddedPattern(QSize size, int seed)
        : memory(std::size_t((size.width() + kPad) * size.height())) {
        const QImage pattern = Pattern(size, seed);
        for (int y = 0; y < size.height(); ++y)
            std::memcpy(&memory[std::size_t((size.width() + kPad) * y)], pattern.constScanLine(y),
                        std::size_t(size.width()) * 4);
        image = QImage(reinterpret_cast<const uchar*>(memory.data()), size.width(), size.height(),
                       (size.width() + kPad) * 4, QImage::Format_RGB32);
    }
    std::vector<QRgb> memory;
    QImage image;
};

class ServerCanvasTest : public testing::Test {
protected:
    void SetUp() override {
        const char* shm = std::getenv("TESSERA_X_SHM");
        if (!shm) GTEST_SKIP() << "TESSERA_X_SHM is not set: no X server of the test's own";
        serverShares_ = std::strcmp(shm, "yes") == 0;
        TestApp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        // A bare window: Qt paints nothing into it, so only the canvas draws there.
        window_ = std::make_unique<QWindow>();
        window_->setFlags(Qt::Window | Qt::FramelessWindowHint);
        window_->setGeometry(QRect(QPoint(0, 0), kWindow));
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    // Draws the same steps on a canvas and, with QPainter, on a picture of
    // what the window should show.
    struct Both {
        explicit Both(platform::ServerCanvas& c) : canvas(c) {}
        platform::ServerCanvas& canvas;
        QImage expected = QImage(kWindow, QImage::Format_RGB32);
        QImage surface;
        QImage picture;

        void Fill(const QRect& area, QRgb colour) {
            canvas.Fill(area, colour);
            QPainter(&expected).fillRect(area, QColor(colour));
        }
        void MakeSurface(QRgb colour) {
            canvas.MakeSurface(kWindow, colour);
            surface = QImage(kWindow, QImage::Format_RGB32);
            surface.fill(colour);
        }
        void FillSurface(const QRect& area, QRgb colour) {
            canvas.FillSurface(area, colour);
            QPainter(&surface).fillRect(area, QColor(colour));
        }
        void ShowSurface(const QRect& area) {
            canvas.ShowSurface(area);
            QPainter(&expected).drawImage(area.topLeft(), surface, area);
        }
        void SetPicture(const QImage& p) {
            canvas.SetPicture(p);
            if (!p.isNull()) picture = p.convertToFormat(QImage::Format_RGB32);
        }
        void DrawPicture(QPoint at) {
            canvas.DrawPicture(at);
            QPainter(&expected).drawImage(at, picture);
        }
    };

    std::unique_ptr<QWindow> window_;
    bool serverShares_ = false;
};

// Every way of drawing, through shared memory where the server offers it
// and through the connection: the window shows the same pixels as QPainter
// draws, each picture at its own place. The pictures of one size follow one
// another, four of them, before the requests go, so that a picture put into
// memory the server still has to read from would show at an earlier place.
TEST_F(ServerCanvasTest, BothTransfersDrawWhatQPainterDraws) {
    const PaddedPattern padded({40, 30}, 3);
    for (const Transfer transfer : {Transfer::Shared, Transfer::Plain}) {
        SCOPED_TRACE(transfer == Transfer::Shared ? "shared" : "plain");
        platform::ServerCanvas canvas(*window_, transfer);
        ASSERT_TRUE(canvas.Available());
        EXPECT_EQ(canvas.SharesMemory(), transfer == Transfer::Shared && serverShares_);
        Both both(canvas);
        both.Fill(QRect(QPoint(0, 0), kWindow), qRgb(10, 20, 30));
        both.MakeSurface(qRgb(200, 0, 100));
        both.SetPicture(Pattern({40, 30}, 1));
        both.DrawPicture({5, 5});
        both.SetPicture(Pattern({40, 30}, 2, QImage::Format_ARGB32));
        both.DrawPicture({50, 5});
        both.SetPicture(padded.image);
        both.DrawPicture({95, 5});
        both.DrawPicture({95, 40});            // the picture kept, again
        both.SetPicture(Pattern({40, 30}, 5)); // after a picture drawn twice
        both.DrawPicture({140, 40});
        both.SetPicture(QImage()); // no picture: the one kept stays
        both.DrawPicture({140, 5});
        both.Fill({0, 80, 60, 20}, qRgb(0, 255, 0));
        both.FillSurface({10, 85, 30, 30}, qRgb(1, 2, 3));
        both.ShowSurface({0, 90, 80, 30});
        // A picture of another size, also partly outside the window.
        both.SetPicture(Pattern({25, 50}, 4));
        both.DrawPicture({180, 90});
        both.DrawPicture({-10, -20});
        canvas.Flush();
        const QImage shown = WindowPixels(*window_);
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(Differences(shown, both.expected), "none");
    }
}

// A picture for every frame, as a transition draws them: each frame shows
// the picture it was given, whether or not the server has read the earlier
// ones yet.
TEST_F(ServerCanvasTest, EachFrameShowsItsOwnPicture) {
    platform::ServerCanvas canvas(*window_);
    Both both(canvas);
    both.Fill(QRect(QPoint(0, 0), kWindow), qRgb(0, 0, 0));
    for (int frame = 0; frame < 12; ++frame) {
        both.SetPicture(Pattern({60, 40}, frame * 9));
        both.DrawPicture({frame * 11, frame * 6});
        canvas.Flush();
        if (frame % 4 == 3)
            EXPECT_EQ(Differences(WindowPixels(*window_), both.expected), "none")
                << "frame " << frame;
    }
}

// Pictures drawn where the canvas keeps them (as the transitions draw their
// frames): each shows where it is drawn, with no copy needed; the
// connection's canvas has no such place. A picture over the canvas's memory
// stays readable after the canvas has let go of it (a new size, the canvas
// gone).
TEST_F(ServerCanvasTest, PicturesDrawnWhereTheCanvasKeepsThemShowAsDrawn) {
    platform::ServerCanvas plain(*window_, Transfer::Plain);
    EXPECT_TRUE(plain.PictureBuffer({60, 40}).isNull());

    auto canvas = std::make_unique<platform::ServerCanvas>(*window_);
    if (!serverShares_) {
        EXPECT_TRUE(canvas->PictureBuffer({60, 40}).isNull());
        return;
    }
    Both both(*canvas);
    both.Fill(QRect(QPoint(0, 0), kWindow), qRgb(0, 0, 0));
    std::vector<QImage> drawn;
    for (int frame = 0; frame < 5; ++frame) {
        QImage buffer = canvas->PictureBuffer({60, 40});
        ASSERT_EQ(buffer.size(), QSize(60, 40));
        ASSERT_EQ(buffer.format(), QImage::Format_RGB32);
        const QImage pattern = Pattern({60, 40}, frame * 13);
        QPainter(&buffer).drawImage(0, 0, pattern);
        both.SetPicture(buffer);
        both.DrawPicture({frame * 25, frame * 15});
        drawn.push_back(pattern);
        // Drawn and kept again, the picture is the same.
        EXPECT_EQ(buffer, pattern);
    }
    canvas->Flush();
    EXPECT_EQ(Differences(WindowPixels(*window_), both.expected), "none");

    QImage kept = canvas->PictureBuffer({60, 40});
    QPainter(&kept).drawImage(0, 0, drawn[0]);
    canvas->SetPicture(Pattern({30, 20}, 1)); // another size: other segments
    EXPECT_EQ(kept, drawn[0]);
    canvas.reset();
    EXPECT_EQ(kept, drawn[0]);
}

} // namespace
