#include "TestApp.h"
#include "ui/ImageBox.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace {

using ui::ImageBox;

const QColor kMissingFace(64, 64, 64), kMissingBorder(128, 128, 128);

// 20 x 10: left half red, right half blue.
QImage TwoColours() {
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::blue);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) img.setPixel(x, y, qRgb(255, 0, 0));
    return img;
}

QImage Plain(QColor colour, QSize size = {40, 30}) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

QColor Shown(ImageBox& box, QPoint at) {
    return box.grab().toImage().pixelColor(at);
}

class ImageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        box.resize(40, 30);
        box.show();
    }
    std::string Path(const QString& name) const { return dir.filePath(name).toStdString(); }

    QApplication& app = TestApp(); // before any widget
    QTemporaryDir dir;
    ImageBox box;
};

TEST_F(ImageBoxTest, FilesThatAreNoPictureShowTheMissingPicture) {
    QFile fake(dir.filePath("fake.bmp"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("BM this is not a picture at all");
    fake.close();
    QFile empty(dir.filePath("empty.bmp"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // A named pipe must not block the loader; a real picture reached through
    // ".." lies outside the folder it was named in.
    ASSERT_EQ(::mkfifo(Path("pipe.bmp").c_str(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkpath("PHOTOS/folder.bmp"));
    ASSERT_TRUE(Plain(Qt::green).save(dir.filePath("outside.bmp"), "BMP"));

    for (const std::string& path :
         {Path("missing.bmp"), Path("fake.bmp"), Path("empty.bmp"), std::string(), Path(""),
          Path("pipe.bmp"), Path("PHOTOS/folder.bmp"), Path("PHOTOS") + "\\..\\outside.bmp"}) {
        SCOPED_TRACE(path);
        box.SetPicture(Plain(Qt::green));
        EXPECT_FALSE(box.LoadPicture(path));
        EXPECT_TRUE(box.Picture().isNull());
        EXPECT_EQ(Shown(box, {20, 15}), kMissingFace);
        EXPECT_EQ(Shown(box, {0, 0}), kMissingBorder);
        EXPECT_EQ(Shown(box, {39, 29}), kMissingBorder);
    }
}

TEST_F(ImageBoxTest, LoadsABitmapByAStoredPath) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("PHOTOS"));
    ASSERT_TRUE(Plain(QColor(10, 200, 30)).save(dir.filePath("PHOTOS/p0001.bmp"), "BMP"));
    EXPECT_TRUE(box.LoadPicture(dir.path().toStdString() + "\\photos\\P0001.BMP"));
    EXPECT_EQ(box.Picture().size(), QSize(40, 30));
    EXPECT_EQ(Shown(box, {20, 15}), QColor(10, 200, 30));
}

TEST_F(ImageBoxTest, WithoutAnEffectThePictureChangesAtOnce) {
    box.SetPicture(Plain(Qt::red));
    EXPECT_FALSE(box.EffectRunning());
    EXPECT_EQ(Shown(box, {20, 15}), QColor(Qt::red));
}

TEST_F(ImageBoxTest, AnEffectRunsToItsEndWithoutBlocking) {
    box.SetPicture(Plain(Qt::red));
    box.SetEffect(21, 1, 5); // a quarter-second cross-dissolve
    EXPECT_EQ(box.Effect(), 21);
    EXPECT_EQ(box.Param1(), 1);
    EXPECT_EQ(box.Param2(), 5);
    box.SetPicture(Plain(Qt::blue));
    EXPECT_TRUE(box.EffectRunning());
    EXPECT_EQ(Shown(box, {20, 15}), QColor(Qt::red)); // the first frame is the old picture
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box.EffectRunning(); }, 5000));
    EXPECT_EQ(Shown(box, {20, 15}), QColor(Qt::blue));
}

TEST_F(ImageBoxTest, TheFirstPicturesEffectStartsFromTheBackgroundAtTheBoxsSizeThen) {
    QPalette black = box.palette();
    black.setColor(QPalette::Window, Qt::black);
    box.setPalette(black);
    // Sizes and settings before the first picture: nothing to show yet.
    box.resize(60, 50);
    box.SetFill(true);
    box.SetScale(2);
    EXPECT_TRUE(box.Frame().isNull());
    box.SetEffect(21, 40, 5); // ten seconds
    box.SetPicture(Plain(Qt::red, {60, 50}));
    ASSERT_TRUE(box.EffectRunning());
    EXPECT_EQ(box.Frame().size(), QSize(60, 50));
    EXPECT_EQ(Shown(box, {50, 40}), QColor(Qt::black));
    box.FinishEffect();
    EXPECT_EQ(Shown(box, {50, 40}), QColor(Qt::red));
}

TEST_F(ImageBoxTest, AChangeDuringAnEffectFinishesItAtOnce) {
    box.SetPicture(Plain(Qt::red));
    box.SetEffect(21, 40, 5); // ten seconds
    box.SetPicture(Plain(Qt::green));
    ASSERT_TRUE(box.EffectRunning());
    box.SetPicture(Plain(Qt::blue));
    // The new effect starts from the first one's end picture.
    EXPECT_TRUE(box.EffectRunning());
    EXPECT_EQ(Shown(box, {20, 15}), QColor(Qt::green));
    box.FinishEffect();
    EXPECT_FALSE(box.EffectRunning());
    EXPECT_EQ(Shown(box, {20, 15}), QColor(Qt::blue));
}

// Given buffers, an effect draws each frame into the one it is given at that
// frame, and the box shows it; a buffer that does not fit (another size or
// kind of pixels, or none) leaves the box drawing into a frame of its own.
TEST_F(ImageBoxTest, AnEffectDrawsEachFrameIntoTheBufferItIsGiven) {
    struct Case {
        const char* what;
        std::function<QImage(QSize)> make;
        bool used;
    };
    const Case cases[] = {
        {"fits", [](QSize s) { return QImage(s, QImage::Format_RGB32); }, true},
        {"another size", [](QSize s) { return QImage(s / 2, QImage::Format_RGB32); }, false},
        {"another format", [](QSize s) { return QImage(s, QImage::Format_ARGB32); }, false},
        {"none", [](QSize) { return QImage(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<QSize> asked;
        std::vector<const uchar*> given;
        box.SetFrameBuffers([&](QSize size) {
            asked.push_back(size);
            QImage buffer = c.make(size);
            given.push_back(buffer.constBits());
            return buffer;
        });
        box.SetEffect(0, 5, 5);
        box.SetPicture(Plain(Qt::red));
        EXPECT_TRUE(asked.empty()); // no effect, no frames
        box.SetEffect(21, 40, 5);   // a cross-dissolve of ten seconds
        box.SetPicture(Plain(Qt::blue));
        ASSERT_TRUE(box.EffectRunning());
        // Drawn as the box's own frame would be: a blend of red and blue.
        const auto blended = [&] {
            const QColor mid = Shown(box, {20, 15});
            return asked.size() >= 3 && mid.blue() > 0 && mid.red() > 0;
        };
        ASSERT_TRUE(QTest::qWaitFor(blended, 5000));
        for (const QSize& size : asked) EXPECT_EQ(size, QSize(40, 30));
        EXPECT_EQ(box.Frame().constBits() == given.back(), c.used);
        EXPECT_EQ(box.Frame().size(), QSize(40, 30));
        box.FinishEffect();
        EXPECT_EQ(Shown(box, {20, 15}), QColor(Qt::blue));
    }
    box.SetFrameBuffers({});
}

// Each frame is drawn over the frame before only where that frame still is:
// buffers of the same pixels every time, two that take turns and a new one
// each time (filled with green, as memory the box never drew) all show true
// frames of a wipe from the left, red giving way to blue at one column.
TEST_F(ImageBoxTest, AnEffectDrawsOverOnlyTheFrameItDrewLast) {
    const QSize size(400, 30);
    // Pictures over memory of their own, as a canvas gives them (not shared
    // with another picture, so drawing does not copy them first).
    std::vector<std::uint32_t> memory[2];
    for (auto& m : memory) m.assign(std::size_t(size.width() * size.height()), 0);
    auto over = [&](int i) {
        return QImage(reinterpret_cast<uchar*>(memory[i].data()), size.width(), size.height(),
                      QImage::Format_RGB32);
    };
    int frames = 0;
    struct Case {
        const char* what;
        std::function<QImage()> buffer;
    };
    const Case cases[] = {
        {"the same pixels", [&] { return over(0); }},
        {"two in turn", [&] { return over(frames % 2); }},
        {"a new one each time",
         [&] {
             QImage fresh(size, QImage::Format_RGB32);
             fresh.fill(Qt::green);
             return fresh;
         }},
    };
    box.resize(size);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box.SetFrameBuffers([&](QSize) { return c.buffer(); });
        box.SetEffect(0, 5, 5);
        box.SetPicture(Plain(Qt::red, size));
        box.SetEffect(1, 4, 5); // a wipe from the left in one second
        frames = 0;
        std::vector<int> edges;
        const QMetaObject::Connection checks = QObject::connect(&box, &ImageBox::FrameChanged, [&] {
            if (!box.EffectRunning()) return;
            ++frames;
            const QImage frame = box.Frame();
            int edge = 0;
            while (edge < size.width() && frame.pixelColor(edge, 0) == QColor(Qt::blue)) ++edge;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    ASSERT_EQ(frame.pixelColor(x, y), QColor(x < edge ? Qt::blue : Qt::red))
                        << "frame " << frames << " at " << x << ", " << y;
            edges.push_back(edge);
        });
        box.SetPicture(Plain(Qt::blue, size));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !box.EffectRunning(); }, 10000));
        QObject::disconnect(checks);
        EXPECT_GE(frames, 3);
        EXPECT_TRUE(std::is_sorted(edges.begin(), edges.end()));
        EXPECT_NE(edges.front(), edges.back());
    }
    box.SetFrameBuffers({});
}

// Two buffers in turn each hold the frame drawn there last, and the next
// frame there is drawn over it: a mark put in the part that no longer changes
// (the blue of a wipe from the left) is still there when the same buffer
// comes again, two frames later, instead of the whole frame being drawn anew.
TEST_F(ImageBoxTest, BuffersGivenInTurnAreEachDrawnOverTheFrameTheyHold) {
    const QSize size(400, 30);
    std::vector<std::uint32_t> memory[2];
    for (auto& m : memory) m.assign(std::size_t(size.width() * size.height()), 0);
    int frames = 0;
    box.resize(size);
    box.SetFrameBuffers([&](QSize) {
        return QImage(reinterpret_cast<uchar*>(memory[frames % 2].data()), size.width(),
                      size.height(), QImage::Format_RGB32);
    });
    box.SetEffect(0, 5, 5);
    box.SetPicture(Plain(Qt::red, size));
    box.SetEffect(1, 4, 5); // a wipe from the left in one second
    const uchar* marked = nullptr;
    std::optional<QColor> later; // at the mark, when its buffer came again
    const QMetaObject::Connection checks = QObject::connect(&box, &ImageBox::FrameChanged, [&] {
        if (!box.EffectRunning() || later) return;
        ++frames;
        QImage frame = box.Frame();
        if (marked && frame.constBits() == marked) {
            later = frame.pixelColor(0, 0);
        } else if (!marked && frame.pixelColor(0, 0) == QColor(Qt::blue)) {
            reinterpret_cast<QRgb*>(memory[(frames - 1) % 2].data())[0] = qRgb(0, 255, 0);
            marked = frame.constBits();
        }
    });
    box.SetPicture(Plain(Qt::blue, size));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box.EffectRunning(); }, 10000));
    QObject::disconnect(checks);
    ASSERT_TRUE(later) << "the marked buffer did not come again";
    EXPECT_EQ(*later, QColor(0, 255, 0));
    box.SetFrameBuffers({});
}

TEST_F(ImageBoxTest, ResizingDuringAnEffectShowsTheNewPictureAtTheNewSize) {
    box.SetPicture(Plain(Qt::red));
    box.SetEffect(66, 40, 5);
    box.SetFill(true);
    box.SetPicture(Plain(Qt::blue));
    box.resize(80, 50);
    EXPECT_FALSE(box.EffectRunning());
    EXPECT_EQ(Shown(box, {79, 49}), QColor(Qt::blue));
    box.resize(0, 0);
    box.SetPicture(Plain(Qt::green)); // nothing to draw on: no effect, no crash
    EXPECT_FALSE(box.EffectRunning());
}

TEST_F(ImageBoxTest, FillScalesTheOwnSizeStaysAtTheTopLeftTilesRepeat) {
    box.SetPicture(TwoColours());
    const QColor background = box.palette().color(box.backgroundRole());
    const QColor red(Qt::red), blue(Qt::blue);
    struct Case {
        bool fill, tiled;
        QPoint at;
        QColor expected;
    };
    const Case cases[] = {
        {false, false, {5, 5}, red},         {false, false, {15, 5}, blue},
        {false, false, {30, 5}, background}, {false, false, {5, 20}, background},
        {true, false, {15, 25}, red},        {true, false, {30, 25}, blue},
        {false, true, {25, 15}, red},        {false, true, {35, 25}, blue},
        {true, true, {22, 12}, red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fill << c.tiled << " " << c.at.x() << "," << c.at.y());
        box.SetFill(c.fill);
        box.SetTiled(c.tiled);
        EXPECT_EQ(box.Fill(), c.fill);
        EXPECT_EQ(Shown(box, c.at), c.expected);
    }
}

TEST_F(ImageBoxTest, TheBorderIsDrawnOverThePicture) {
    box.SetPicture(Plain(Qt::red));
    box.SetBorderColour(QColor(0, 0, 255));
    EXPECT_EQ(Shown(box, {0, 0}), QColor(0, 0, 255));
    EXPECT_EQ(Shown(box, {39, 15}), QColor(0, 0, 255));
    EXPECT_EQ(Shown(box, {1, 1}), QColor(Qt::red));
    box.SetBorderColour(std::nullopt);
    EXPECT_EQ(Shown(box, {0, 0}), QColor(Qt::red));
}

TEST_F(ImageBoxTest, MouseHooks) {
    QSignalSpy clicked(&box, &ImageBox::Clicked), doubled(&box, &ImageBox::DoubleClicked);
    QSignalSpy pressed(&box, &ImageBox::MousePressed), released(&box, &ImageBox::MouseReleased);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(7, 9));
    EXPECT_EQ(clicked.count(), 1);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed[0][0].toPoint(), QPoint(7, 9));
    ASSERT_EQ(released.count(), 1);
    EXPECT_EQ(released[0][0].toPoint(), QPoint(7, 9));

    QTest::mouseClick(&box, Qt::RightButton, {}, QPoint(7, 9));
    EXPECT_EQ(clicked.count(), 1); // only the left button clicks
    EXPECT_EQ(pressed.count(), 2);

    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(clicked.count(), 1); // released outside the box

    QTest::mouseDClick(&box, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(doubled.count(), 1);
}

// A drop delivered to the box the way the window system delivers it.
bool DeliverDrop(ImageBox& box, const QMimeData& mimeData) {
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &mimeData, Qt::LeftButton, {});
    QApplication::sendEvent(&box, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &mimeData, Qt::LeftButton, {});
    QApplication::sendEvent(&box, &drop);
    return drop.isAccepted();
}

TEST_F(ImageBoxTest, DropsNameTheirSourceBox) {
    QSignalSpy dropped(&box, &ImageBox::Dropped);
    box.SetDropTarget(true);
    auto other = std::make_unique<ImageBox>();
    std::unique_ptr<QMimeData> fromOther(other->MakeDragData());
    std::unique_ptr<QMimeData> fromItself(box.MakeDragData());
    EXPECT_TRUE(DeliverDrop(box, *fromOther));
    EXPECT_TRUE(DeliverDrop(box, *fromItself));
    ASSERT_EQ(dropped.count(), 2);
    EXPECT_EQ(dropped[0][0].value<ImageBox*>(), other.get());
    EXPECT_EQ(dropped[1][0].value<ImageBox*>(), &box);

    QMimeData text, foreign;
    text.setText("17");
    foreign.setData(ImageBox::kCellMime, "1:1"); // another process's box
    other.reset();                               // a box that is gone
    for (const QMimeData* data : {&text, &foreign, fromOther.get()})
        EXPECT_FALSE(DeliverDrop(box, *data));
    EXPECT_EQ(dropped.count(), 2);
}

TEST_F(ImageBoxTest, KeepsTheOwnersSettings) {
    box.SetTag("12");
    box.SetChanged(true);
    box.SetDragSource(true);
    EXPECT_EQ(box.Tag(), "12");
    EXPECT_TRUE(box.Changed());
    EXPECT_TRUE(box.DragSource());
    box.SetChanged(false);
    EXPECT_FALSE(box.Changed());
}

} // namespace
