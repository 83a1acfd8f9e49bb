#include "common/SessionFixture.h"
#include "platform/EndOnSignal.h"
#include "platform/HostWindow.h"
#include "saver/Backdrop.h"
#include "saver/CalendarWindow.h"
#include "saver/MosaicWindow.h"
#include "saver/PhotoDecoding.h"
#include "saver/SaverWindow.h"
#include "saver/ShowSaver.h"
#include "saver/StartSaver.h"
#include "ui/Look.h"

#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

// The window system's report that the pointer entered widget's own window:
// at a place of it, which is global on the screen.
void Enter(QWidget& widget, QPoint at, QPoint global) {
    ASSERT_NE(widget.windowHandle(), nullptr);
    QWindowSystemInterface::handleEnterEvent<QWindowSystemInterface::SynchronousDelivery>(
        widget.windowHandle(), QPointF(at), QPointF(global));
}

// An installation with photos of distinct colours, two tiles and a camera sound.
class SaverTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        clock.today = {2026, 12, 20};
        const QString root = dir.path();
        MakeFolders({"PHOTOS", "TNS", "DATA"});
        for (int i = 1; i <= 3; ++i) {
            QImage photo(282, 422, QImage::Format_RGB32);
            photo.fill(QColor(PhotoColour(i)));
            photo.save(root + QString("/PHOTOS/p%1.bmp").arg(i), "BMP");
            session.installation.PhotoFiles.push_back(Install() + "PHOTOS\\p" + std::to_string(i) +
                                                      ".bmp");
        }
        QImage tile(8, 8, QImage::Format_RGB32);
        tile.fill(QColor(10, 200, 30));
        tile.save(root + "/DATA/tile4.bmp", "BMP");
        WriteSound("Camera.wav");
        session.settings.Transitions = 0;
    }
    void TearDown() override {
        delete window;
        SessionTest::TearDown();
    }

    static QRgb PhotoColour(int i) { return QColor::fromHsv(i * 100, 255, 255).rgb(); }
    QRgb PhotoPixel() const {
        const QImage frame = window->IMGPhoto->Frame();
        return frame.pixel(frame.width() / 2, frame.height() / 2);
    }
    // What the saver window itself shows on the screen, once painted: its
    // surface and the tile layer (the photo box is a window of its own).
    QImage Shown() const {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        QCoreApplication::processEvents();
        return window->screen()->grabWindow(window->winId()).toImage();
    }

    saver::SaverWindow* Start() {
        window = saver::StartSaver(session);
        return window;
    }

    saver::SaverWindow* window = nullptr;
};

TEST_F(SaverTest, ShowsThePhotoListInOrderAndWraps) {
    session.settings.DisplayMode = core::Centered;
    ASSERT_NE(Start(), nullptr);
    EXPECT_TRUE(session.pointer.hidden);
    EXPECT_EQ(window->PhotoIndex, 1);
    EXPECT_EQ(PhotoPixel(), PhotoColour(1));
    EXPECT_TRUE(window->IMGPhoto->Fill());
    for (int expected : {2, 3, 1}) {
        window->NextPhoto();
        EXPECT_EQ(window->PhotoIndex, expected);
        EXPECT_EQ(PhotoPixel(), PhotoColour(expected));
    }
    EXPECT_EQ(window->timerAnimate->interval(), 10000);
}

TEST_F(SaverTest, TheFirstPhotoDecodedAheadIsShownOnlyWhenItIsStillTheOneForTheBox) {
    // The first photo has a large copy of its own colour: the box of the
    // 800 x 800 screen (1.25 times the design) shows more pixels than the
    // stored file has, so the copy is what it shows.
    const QColor copyColour(250, 250, 40);
    QImage copy(4 * 282, 4 * 422, QImage::Format_RGB32);
    copy.fill(copyColour);
    ASSERT_TRUE(copy.save(dir.path() + "/PHOTOS/p1.jpg", "JPEG", 95));
    const auto near = [](QRgb a, QColor b) {
        return std::abs(qRed(a) - b.red()) <= 4 && std::abs(qGreen(a) - b.green()) <= 4 &&
               std::abs(qBlue(a) - b.blue()) <= 4;
    };
    const struct {
        const char* name;
        std::function<void(saver::SaverWindow&)>
            meanwhile; // between the window's making and its start
        QSize box;     // empty: the box as made
        bool copy;     // the first photo is the one with the copy
    } cases[] = {
        {"as made", [](saver::SaverWindow&) {}, {}, true},
        {"a larger box",
         [](saver::SaverWindow& w) { w.IMGPhoto->resize(500, 750); },
         {500, 750},
         true},
        {"another first photo",
         [this](saver::SaverWindow&) {
             session.saver = {{session.installation.PhotoFiles[1], "", 2}};
         },
         {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.saver.clear();
        session.settings.DisplayMode = core::Centered;
        delete window;
        window = new saver::SaverWindow(session);
        c.meanwhile(*window);
        window->StartCentred();
        const QSize pixels = window->IMGPhoto->PicturePixels();
        if (!c.box.isEmpty()) EXPECT_EQ(window->IMGPhoto->size(), c.box);
        const QImage picture = window->IMGPhoto->Picture();
        if (c.copy) {
            // Decoded to cover the box as it is, not as it was made.
            EXPECT_GE(picture.width(), pixels.width());
            EXPECT_GE(picture.height(), pixels.height());
            EXPECT_TRUE(near(PhotoPixel(), copyColour)) << std::hex << PhotoPixel();
        } else {
            EXPECT_EQ(PhotoPixel(), PhotoColour(2));
        }
    }
}

TEST_F(SaverTest, TheFirstPhotoDecodedDuringTheStartIsTheRightOneAtTheBoxsSize) {
    // As the program starts the saver: the first photo decoded for the size
    // it works out from the screen, before the window is made. p1 has a large
    // copy, which the box of the 800 x 800 screen needs at the fit scale.
    const QColor copyColour(40, 90, 250);
    QImage copy(4 * 282, 4 * 422, QImage::Format_RGB32);
    copy.fill(copyColour);
    ASSERT_TRUE(copy.save(dir.path() + "/PHOTOS/p1.jpg", "JPEG", 95));
    const QString broken = dir.path() + "/PHOTOS/broken.bmp";
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BM not a picture");
    }
    const auto near = [](QRgb a, QColor b) {
        return std::abs(qRed(a) - b.red()) <= 4 && std::abs(qGreen(a) - b.green()) <= 4 &&
               std::abs(qBlue(a) - b.blue()) <= 4;
    };
    enum class Shows { Copy, Stored1, Stored2, Missing };
    const struct {
        const char* name;
        core::DisplayModes mode;
        std::string first;   // the saver's first photo, when not p1
        std::string decoded; // decoded ahead, when not the first photo
        bool givePixels;     // the size is given as the program gives it
        QSize pixels;        // else this size (empty: none)
        core::SaverScale scale;
        Shows shows;
    } cases[] = {
        {"centred", core::Centered, "", "", true, {}, core::SaverScale::Fit, Shows::Copy},
        {"floating", core::Floating, "", "", true, {}, core::SaverScale::Fit, Shows::Copy},
        {"classic scale: the stored photo",
         core::Centered,
         "",
         "",
         true,
         {},
         core::SaverScale::Classic,
         Shows::Stored1},
        {"decoded smaller than the box",
         core::Centered,
         "",
         "",
         false,
         {100, 150},
         core::SaverScale::Fit,
         Shows::Copy},
        {"no size given", core::Centered, "", "", false, {}, core::SaverScale::Fit, Shows::Copy},
        {"another photo decoded",
         core::Centered,
         "",
         "p2",
         true,
         {},
         core::SaverScale::Fit,
         Shows::Copy},
        {"the arrangement's first photo",
         core::Centered,
         "p2",
         "p1",
         true,
         {},
         core::SaverScale::Fit,
         Shows::Stored2},
        {"a first photo that cannot be decoded",
         core::Centered,
         "broken",
         "",
         true,
         {},
         core::SaverScale::Fit,
         Shows::Missing},
    };
    const auto stored = [this](const std::string& name) {
        return Install() + "PHOTOS\\" + name + ".bmp";
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete window;
        session.settings.DisplayMode = c.mode;
        session.saverScale = c.scale;
        session.saver.clear();
        if (!c.first.empty()) session.saver = {{stored(c.first), "", 1}};
        auto first = std::make_unique<saver::PhotoDecoding>();
        first->SetPath(c.decoded.empty() ? saver::FirstPhotoPath(session) : stored(c.decoded));
        if (c.givePixels)
            first->SetPixels(saver::FirstPhotoPixels(c.scale));
        else if (!c.pixels.isEmpty())
            first->SetPixels(c.pixels);
        window = saver::StartSaver(session, std::move(first));
        ASSERT_NE(window, nullptr);
        const QSize pixels = window->IMGPhoto->PicturePixels();
        // The size the program decodes for is the box's own: nothing is decoded twice.
        if (c.givePixels) EXPECT_EQ(saver::FirstPhotoPixels(c.scale), pixels);
        const QImage picture = window->IMGPhoto->Picture();
        switch (c.shows) {
        case Shows::Copy:
            EXPECT_GE(picture.width(), pixels.width());
            EXPECT_GE(picture.height(), pixels.height());
            EXPECT_TRUE(near(PhotoPixel(), copyColour)) << std::hex << PhotoPixel();
            break;
        case Shows::Stored1:
            EXPECT_EQ(picture.size(), QSize(282, 422));
            EXPECT_EQ(PhotoPixel(), PhotoColour(1));
            break;
        case Shows::Stored2:
            EXPECT_EQ(PhotoPixel(), PhotoColour(2));
            break;
        case Shows::Missing:
            EXPECT_TRUE(picture.isNull());
            EXPECT_EQ(PhotoPixel(), ui::kMissingFace.rgb());
            break;
        }
        EXPECT_EQ(window->PhotoIndex, 1);
    }
}

TEST_F(SaverTest, TheFirstPhotoDecodedAheadIsTakenOnceAndOnlyAsDecoded) {
    const std::string p1 = session.installation.PhotoFiles[0];
    const QSize box(300, 450);
    {
        saver::PhotoDecoding first;
        first.SetPath(p1);
        first.SetPixels(box);
        first.SetPath(session.installation.PhotoFiles[1]); // given once: this one is ignored
        const std::optional<QImage> picture = first.Take(p1, box);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->pixel(10, 10), PhotoColour(1));
        EXPECT_EQ(picture->size(), QSize(282, 422));
        EXPECT_FALSE(first.Take(p1, box).has_value());
    }
    const struct {
        const char* name;
        std::string path;
        QSize pixels;
    } others[] = {{"another path", session.installation.PhotoFiles[1], box},
                  {"another size", p1, box / 2}};
    for (const auto& c : others) {
        SCOPED_TRACE(c.name);
        saver::PhotoDecoding first;
        first.SetPath(p1);
        first.SetPixels(box);
        EXPECT_FALSE(first.Take(c.path, c.pixels).has_value());
    }
    // A box beyond the photo's pixels gets them enlarged, to be drawn one to
    // one; a box whose sides are not at one scale (above) gets it as decoded.
    {
        saver::PhotoDecoding first;
        first.SetPath(p1);
        first.SetPixels({564, 844});
        const std::optional<QImage> picture = first.Take(p1, {564, 844});
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->size(), QSize(564, 844));
        EXPECT_EQ(picture->devicePixelRatio(), 2.0);
        EXPECT_EQ(picture->pixel(500, 800), PhotoColour(1));
    }
    // Nothing given: neither the taking nor the end waits for ever.
    saver::PhotoDecoding nothing;
    EXPECT_FALSE(nothing.Take(p1, box).has_value());
    saver::PhotoDecoding pathOnly;
    pathOnly.SetPath(p1);
}

TEST_F(SaverTest, TheSaverArrangementWinsOverTheLongerPhotoList) {
    session.settings.DisplayMode = core::Floating;
    session.saver = {{session.installation.PhotoFiles[2], "", 3}};
    ASSERT_NE(Start(), nullptr);
    EXPECT_FALSE(window->IMGPhoto->Fill());
    for (int change = 0; change < 3; ++change) {
        EXPECT_EQ(window->PhotoIndex, 1);
        EXPECT_EQ(PhotoPixel(), PhotoColour(3));
        window->NextPhoto();
    }
}

// Floating, a photo change does not wait for the decoding: the photo goes on
// moving with the frame it shows, and the next photo shows at the tick after
// its decoding ends, decoded anew for a box resized meanwhile; a window that
// goes while a decoding runs waits for it.
TEST_F(SaverTest, FloatingTheNextPhotoIsDecodedWhileThePhotoMoves) {
    const struct {
        const char* name;
        QSize resize; // the box's new size while the decoding runs, if any
        bool end;     // the window goes at once
    } cases[] = {
        {"shown once decoded", {}, false},
        {"a box resized meanwhile", {141, 211}, false},
        {"the window goes", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete window;
        session.settings.DisplayMode = core::Floating;
        ASSERT_NE(Start(), nullptr);
        ASSERT_EQ(PhotoPixel(), PhotoColour(1));
        window->NextPhoto();
        EXPECT_EQ(window->PhotoIndex, 2);
        if (c.end) {
            delete window;
            window = nullptr;
            continue;
        }
        EXPECT_EQ(PhotoPixel(), PhotoColour(1)); // no tick has shown it yet
        if (!c.resize.isEmpty()) window->IMGPhoto->resize(c.resize);
        const QPoint from = window->IMGPhoto->pos();
        QElapsedTimer waited;
        waited.start();
        while (PhotoPixel() != PhotoColour(2) && waited.elapsed() < 10000) QTest::qWait(5);
        EXPECT_EQ(PhotoPixel(), PhotoColour(2));
        EXPECT_NE(window->IMGPhoto->pos(), from);
        EXPECT_EQ(window->IMGPhoto->Frame().size(), window->IMGPhoto->PicturePixels());
    }
}

TEST_F(SaverTest, AnUnloadablePhotoDoesNotStopTheSequence) {
    session.settings.DisplayMode = core::Centered;
    session.saver = {{Install() + "PHOTOS\\gone.bmp", "", 0},
                     {session.installation.PhotoFiles[0], "", 1}};
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(window->PhotoIndex, 1);
    EXPECT_TRUE(window->IMGPhoto->Picture().isNull());
    window->NextPhoto();
    EXPECT_EQ(PhotoPixel(), PhotoColour(1));
}

TEST_F(SaverTest, TransitionsAndCameraClicksAtEveryChange) {
    session.settings.DisplayMode = core::Centered;
    session.settings.Transitions = 1;
    session.settings.CameraClicks = 1;
    ASSERT_NE(Start(), nullptr);
    for (int change = 1; change <= 20; ++change) {
        const int effect = window->IMGPhoto->Effect();
        EXPECT_GE(effect, 1);
        EXPECT_LE(effect, 101);
        EXPECT_EQ(Heard("camera"), change);
        window->IMGPhoto->FinishEffect();
        window->NextPhoto();
    }
}

TEST_F(SaverTest, PhotoIntervalFollowsPhotoSecondsButNeverSpins) {
    const struct {
        std::int32_t seconds;
        int interval;
    } cases[] = {{1, 1000}, {60, 60000}, {0, 1000}, {-5, 1000}, {32767, 32767000}};
    for (const auto& c : cases) {
        delete window;
        session.settings.DisplayMode = c.seconds % 2 ? core::Floating : core::Centered;
        session.settings.PhotoSeconds = c.seconds;
        ASSERT_NE(Start(), nullptr);
        EXPECT_EQ(window->timerAnimate->interval(), c.interval) << c.seconds;
        EXPECT_TRUE(window->timerAnimate->isActive());
        // A coarse timer may fire each change up to 5 % late, and the
        // lateness adds up: too little to tell from a busy machine's.
        EXPECT_EQ(window->timerAnimate->timerType(), Qt::PreciseTimer);
    }
}

// Each change keeps to its time counted from the first change (start + n x
// interval): a slow moment after the first change, whose frames are missed,
// does not push the later ones back. A busy machine may make any change
// late but none early: the least late change gives the schedule, and every
// change keeps near it, well within the slow moment's 600 ms, but for the
// time the machine held the test itself up just before it saw the change
// (the gaps between its looks). A hold-up of a whole interval moves the
// timer's schedule on: that run is done again.
TEST_F(SaverTest, PhotoChangesKeepToTheirTimes) {
    session.settings.DisplayMode = core::Centered;
    session.settings.PhotoSeconds = 1;
    std::vector<qint64> offsets; // each change's time less n x interval
    std::vector<qint64> held;    // the test's hold-up in its two looks before it
    bool moved = true;
    for (int run = 0; run < 3 && moved; ++run) {
        delete window;
        ASSERT_NE(Start(), nullptr);
        QElapsedTimer clock;
        clock.start();
        offsets.clear();
        held.clear();
        moved = false;
        qint64 look = 0, gap = 0, lastGap = 0;
        int shown = window->PhotoIndex;
        while (offsets.size() < 5 && clock.elapsed() < 30000) {
            QTest::qWait(2);
            lastGap = gap;
            gap = clock.elapsed() - look;
            look += gap;
            moved = moved || gap >= 900;
            if (window->PhotoIndex == shown) continue;
            shown = window->PhotoIndex;
            offsets.push_back(look - 1000 * qint64(offsets.size()));
            held.push_back(gap + lastGap);
            if (offsets.size() == 1) {
                QThread::msleep(600); // a slow moment after the first
                look = clock.elapsed();
            }
        }
        ASSERT_EQ(offsets.size(), 5u);
    }
    if (moved) GTEST_SKIP() << "the machine held the test up for a whole interval in every run";
    const qint64 schedule = *std::min_element(offsets.begin(), offsets.end());
    for (std::size_t k = 0; k < offsets.size(); ++k)
        EXPECT_LT(offsets[k] - schedule, held[k] + 250) << "change " << k << " is late";
}

TEST_F(SaverTest, WithoutTransitionsTheEffectStaysNone) {
    session.settings.DisplayMode = core::Floating;
    ASSERT_NE(Start(), nullptr);
    window->NextPhoto();
    EXPECT_EQ(window->IMGPhoto->Effect(), 0);
    EXPECT_EQ(Heard("camera"), 0);
}

TEST_F(SaverTest, BackgroundSetUp) {
    const struct {
        const char* name;
        std::int16_t mode, on, kind, tile;
        bool tiles, trails, stars;
        QColor surface;
    } cases[] = {
        {"floating tiles leave trails", 1, 1, 0, 4, true, true, false, Qt::black},
        {"centred tiles without trails", 0, 1, 0, 4, true, false, false, Qt::black},
        {"missing tile picture: black", 0, 1, 0, 3, false, false, false, Qt::black},
        {"plain dark blue", 0, 1, 0, 13, false, false, false, QColor(0, 0, 192)},
        {"plain orange, floating", 1, 1, 0, 17, false, false, false, QColor(255, 128, 0)},
        {"tile 20 is black", 0, 1, 0, 20, false, false, false, Qt::black},
        {"tile 21 is nothing", 0, 1, 0, 21, false, false, false, Qt::black},
        {"starfield", 0, 1, 1, 4, false, false, true, Qt::black},
        {"backgrounds off", 1, 0, 0, 13, false, false, false, Qt::black},
        {"backgrounds off, starfield kind: no star timer", 1, 0, 1, 4, false, false, false,
         Qt::black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.settings.DisplayMode = c.mode;
        session.settings.BackgroundsOn = c.on;
        session.settings.BackgroundKind = c.kind;
        session.settings.TileNumber = c.tile;
        delete window;
        ASSERT_NE(Start(), nullptr);
        EXPECT_EQ(window->fxTile->isVisible(), c.tiles);
        if (c.tiles) EXPECT_EQ(window->fxTile->geometry(), window->rect());
        EXPECT_EQ(c.tiles && !window->fxTile->AutoRedraw(), c.trails);
        EXPECT_EQ(window->timerBG->IsActive(), c.stars);
        if (c.stars) window->timerBG->Stop(); // the corner stays starless
        const QImage shown = Shown();
        const QPoint corner(window->width() - 3, window->height() - 3);
        EXPECT_EQ(shown.pixelColor(corner), c.tiles ? QColor(10, 200, 30) : c.surface);
    }
}

TEST_F(SaverTest, FloatingMovesLeavesTrailsAndGathersStarsFromTheMovementTick) {
    // On the 800 x 800 screen the saver fits it at 1.25, or keeps the
    // classic size; the photo moves through the same twips either way.
    for (const ScaleCase& s : kScalesOn800) {
        SCOPED_TRACE(s.scale);
        const ui::PixelScale scale(s.scale);
        session.saverScale = s.setting;
        session.settings.DisplayMode = core::Floating;
        session.settings.FloatSpeed = 30;
        session.settings.BackgroundsOn = 1;
        session.settings.BackgroundKind = 0;
        delete window;
        ASSERT_NE(Start(), nullptr);
        EXPECT_TRUE(window->timerMover->IsActive());
        // The test gives the ticks itself: none of the timer's comes between
        // while the window is shown (on a busy machine that takes frames).
        window->timerMover->Stop();
        EXPECT_EQ(window->IMGPhoto->pos(), QPoint(0, 0));
        EXPECT_EQ(window->IMGPhoto->size(), scale.Size(core::kPhotoBoxSize));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        for (int i = 0; i < 30; ++i) window->MovementTick();
        const int moved = scale.Px(30 * 30); // twips
        EXPECT_EQ(window->IMGPhoto->pos(), QPoint(moved, moved));
        // The tiles where the photo was now show the photo's earlier image, also
        // after a part of the layer is painted again.
        window->fxTile->update(0, 0, 20, 20);
        QImage shown = Shown();
        EXPECT_EQ(shown.pixel(5, 5), PhotoColour(1));
        EXPECT_EQ(shown.pixel(moved - 1, 300), PhotoColour(1));
        EXPECT_EQ(shown.pixelColor(window->width() - 5, 5), QColor(10, 200, 30));
        // Under the photo the layer still has its tiles.
        EXPECT_EQ(shown.pixelColor(moved + 40, moved + 40), QColor(10, 200, 30));
        // Painted whole (as when shown again), the layer lays its tiles afresh.
        window->fxTile->repaint();
        EXPECT_EQ(Shown().pixelColor(5, 5), QColor(10, 200, 30));
    }

    delete window;
    session.settings.BackgroundsOn = 0;
    session.settings.BackgroundKind = 1;
    ASSERT_NE(Start(), nullptr);
    EXPECT_FALSE(window->timerBG->IsActive());
    auto coloured = [this] {
        int n = 0;
        const QImage s = Shown();
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) n += s.pixel(x, y) != qRgb(0, 0, 0);
        return n;
    };
    for (int i = 0; i < 200; ++i) window->MovementTick();
    const int after200 = coloured();
    EXPECT_GT(after200, 150); // one star per tick, a few of them black or coinciding
    for (int i = 0; i < 200; ++i) window->MovementTick();
    EXPECT_GT(coloured(), after200 + 150);
}

TEST_F(SaverTest, AccelerationChangesTheSpeedInMemoryOnly) {
    session.settings.DisplayMode = core::Floating;
    session.settings.FloatSpeed = 40;
    session.settings.Acceleration = 1;
    ASSERT_NE(Start(), nullptr);
    window->floating.top = 0;
    window->floating.FloatDirection = core::Diagonal::RightUp; // into the top edge
    window->MovementTick();
    EXPECT_EQ(session.settings.FloatSpeed, 45);
}

TEST_F(SaverTest, AStoredSpeedOfZeroOrLessMovesAtTheSlowestSpeed) {
    session.settings.DisplayMode = core::Floating;
    for (std::int16_t stored : {0, -40, -32768}) {
        delete window;
        session.settings.FloatSpeed = stored;
        ASSERT_NE(Start(), nullptr);
        for (int i = 0; i < 10; ++i) window->MovementTick();
        EXPECT_EQ(window->floating.left, 51) << stored;
        EXPECT_EQ(window->floating.top, 51) << stored;
    }
}

TEST_F(SaverTest, ExitOnInput) {
    session.settings.DisplayMode = core::Centered;
    const struct {
        const char* name;
        std::function<void(saver::SaverWindow*)> input;
        bool ends;
    } cases[] = {
        {"shift", [](auto* w) { QTest::keyClick(w, Qt::Key_Shift); }, false},
        {"arrow", [](auto* w) { QTest::keyClick(w, Qt::Key_Left); }, false},
        {"function key", [](auto* w) { QTest::keyClick(w, Qt::Key_F5); }, false},
        {"control", [](auto* w) { QTest::keyClick(w, Qt::Key_Control); }, false},
        {"letter", [](auto* w) { QTest::keyClick(w, Qt::Key_Q); }, true},
        {"digit", [](auto* w) { QTest::keyClick(w, Qt::Key_4); }, true},
        {"space", [](auto* w) { QTest::keyClick(w, Qt::Key_Space); }, true},
        {"Enter", [](auto* w) { QTest::keyClick(w, Qt::Key_Return); }, true},
        {"Escape", [](auto* w) { QTest::keyClick(w, Qt::Key_Escape); }, true},
        {"click on the window",
         [](auto* w) {
             QTest::mouseClick(w, Qt::LeftButton, {}, {3, 3});
         },
         true},
        {"click on the photo",
         [](auto* w) {
             QTest::mouseClick(w->IMGPhoto, Qt::LeftButton, {}, {10, 10});
         },
         true},
        {"still mouse",
         [](auto* w) {
             QTest::mouseMove(w, {100, 100});
             QTest::mouseMove(w, {100, 100});
         },
         false},
        {"mouse one pixel",
         [](auto* w) {
             QTest::mouseMove(w, {130, 130});
             QTest::mouseMove(w, {131, 130});
         },
         true},
        {"movement over the photo counts in window coordinates",
         [](auto* w) {
             QTest::mouseMove(w, w->IMGPhoto->geometry().topLeft() + QPoint(20, 20));
             QTest::mouseMove(w->IMGPhoto, {20, 21});
         },
         true},
        // A pointer resting over the photo (a window of its own) is known by
        // its entry there; on Wayland, going onto the saver window is
        // reported by an entry alone, with no movement.
        {"resting over the photo, then entering the window elsewhere",
         [](auto* w) {
             const QPoint rest = w->IMGPhoto->geometry().topLeft() + QPoint(20, 20);
             Enter(*w->IMGPhoto, {20, 20}, w->mapToGlobal(rest));
             Enter(*w, {5, 5}, w->mapToGlobal(QPoint(5, 5)));
         },
         true},
        {"resting over the photo, then one pixel over it",
         [](auto* w) {
             const QPoint rest = w->IMGPhoto->geometry().topLeft() + QPoint(20, 20);
             Enter(*w->IMGPhoto, {20, 20}, w->mapToGlobal(rest));
             QTest::mouseMove(w->IMGPhoto, {21, 20});
         },
         true},
        {"entries at the resting place",
         [](auto* w) {
             const QPoint rest = w->IMGPhoto->geometry().topLeft() + QPoint(20, 20);
             Enter(*w, rest, w->mapToGlobal(rest));
             Enter(*w->IMGPhoto, {20, 20}, w->mapToGlobal(rest));
             QTest::mouseMove(w->IMGPhoto, {20, 20});
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete window;
        ends.clear();
        session.exitRule = {};
        RestPointerAway();
        ASSERT_NE(Start(), nullptr);
        c.input(window);
        EXPECT_EQ(ends.size(), c.ends ? 1u : 0u);
        EXPECT_EQ(window->IMGPhoto->isVisible(), !c.ends);
        EXPECT_EQ(session.pointer.hidden, !c.ends);
    }
}

TEST_F(SaverTest, OtherModesEndWithoutAWindow) {
    for (std::int16_t mode : {7, -1, 4}) {
        ends.clear();
        session.settings.DisplayMode = mode;
        EXPECT_EQ(Start(), nullptr);
        EXPECT_EQ(ends.size(), 1u);
        EXPECT_FALSE(session.pointer.hidden);
    }
}

TEST(HostWindowId, DecimalOrHexadecimalAndNothingElse) {
    const struct {
        const char* text;
        std::optional<std::uint32_t> id;
    } cases[] = {
        {"123", 123},
        {"0x1A", 26},
        {"0X1a", 26},
        {"0x00400003", 0x400003},
        {"4294967295", 4294967295u},
        {"0xffffffff", 0xffffffffu},
        {"4294967296", std::nullopt},
        {"0x100000000", std::nullopt},
        {"0", std::nullopt},
        {"0x0", std::nullopt},
        {"", std::nullopt},
        {"0x", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"0x-1", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"12ab", std::nullopt},
        {"0x1g", std::nullopt},
        {"window", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::ParseWindowId(c.text), c.id) << c.text;
}

// XSCREENSAVER_WINDOW, set for one test and restored after it.
class HostVariable : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        if (const char* old = std::getenv(platform::kHostWindowVariable)) saved = old;
    }
    void TearDown() override {
        if (saved)
            ::setenv(platform::kHostWindowVariable, saved->c_str(), 1);
        else
            ::unsetenv(platform::kHostWindowVariable);
    }
    std::optional<std::string> saved;
};

TEST_F(HostVariable, UnsetOrEmptyMeansTheScreensAndABadValueIsAClearError) {
    ::unsetenv(platform::kHostWindowVariable);
    platform::HostLookup lookup = platform::FindHostWindow();
    EXPECT_FALSE(lookup.host);
    EXPECT_EQ(lookup.error, "");
    ::setenv(platform::kHostWindowVariable, "", 1);
    EXPECT_EQ(platform::FindHostWindow().error, "");

    ::setenv(platform::kHostWindowVariable, "0xzz", 1);
    lookup = platform::FindHostWindow();
    EXPECT_FALSE(lookup.host);
    EXPECT_NE(lookup.error.find("XSCREENSAVER_WINDOW is not a window id"), std::string::npos)
        << lookup.error;
    EXPECT_NE(lookup.error.find("\"0xzz\""), std::string::npos) << lookup.error;

    // A well-formed id on a display without X11 windows cannot be a window.
    ::setenv(platform::kHostWindowVariable, "0x400003", 1);
    lookup = platform::FindHostWindow();
    EXPECT_FALSE(lookup.host);
    EXPECT_NE(lookup.error.find("needs an X11 display"), std::string::npos) << lookup.error;
}

TEST_F(SaverTest, ABadHostWindowEndsWithStatusOneAndNoWindow) {
    std::optional<std::string> saved;
    if (const char* old = std::getenv(platform::kHostWindowVariable)) saved = old;
    ::setenv(platform::kHostWindowVariable, "not-a-window", 1);
    int code = -1;
    platform::SetEndProgramHandler([&](int c) {
        ends.push_back(c);
        code = c;
    });
    session.settings.DisplayMode = core::Centered;
    EXPECT_EQ(Start(), nullptr);
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(session.pointer.hidden);
    if (saved)
        ::setenv(platform::kHostWindowVariable, saved->c_str(), 1);
    else
        ::unsetenv(platform::kHostWindowVariable);
}

TEST_F(SaverTest, TerminationSignalsEndTheProgramFromTheEventLoop) {
    session.settings.DisplayMode = core::Centered;
    ASSERT_NE(Start(), nullptr); // the saver's start sets up the signals
    int code = -1;
    platform::SetEndProgramHandler([&](int c) {
        ends.push_back(c);
        code = c;
    });
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ends.clear();
        ASSERT_EQ(std::raise(signal), 0);
        // The handler itself only wakes the event loop: nothing has ended yet.
        EXPECT_EQ(ends.size(), 0u) << signal;
        QElapsedTimer clock;
        clock.start();
        while (ends.empty() && clock.elapsed() < 5000) QCoreApplication::processEvents();
        EXPECT_EQ(ends.size(), 1u) << signal;
        EXPECT_EQ(code, 0) << signal;
    }
}

// The saver inside a host window of the given size, as under XScreenSaver.
class HostedSaverTest : public SaverTest {
protected:
    void SetUp() override {
        SaverTest::SetUp();
        host = std::make_unique<QWindow>();
        host->create();
    }
    saver::SaverWindow* StartIn(QSize size) {
        session.host = {std::uint32_t(host->winId()), size.width(), size.height()};
        window = saver::StartSaverInArea(session);
        return window;
    }
    // The windows of a kind that exist now.
    template <class T> static std::vector<T*> All() {
        std::vector<T*> found;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* t = qobject_cast<T*>(w)) found.push_back(t);
        return found;
    }
    // The photo box at the scale of an area: its size, and its middle in
    // the middle of the window (within a pixel of rounding).
    void ExpectCentredBoxAtScale(QSize area) const {
        const double scale = std::min(area.width() / 640.0, area.height() / 480.0);
        const QRect box = window->IMGPhoto->geometry();
        EXPECT_NEAR(box.width(), 282 * scale, 0.5);
        EXPECT_NEAR(box.height(), 422 * scale, 0.5);
        EXPECT_NEAR(box.center().x(), (area.width() - 1) / 2.0, 1);
        EXPECT_NEAR(box.center().y(), (area.height() - 1) / 2.0, 1);
    }
    std::unique_ptr<QWindow> host; // made once the application is there
};

TEST_F(HostedSaverTest, TheSaverWindowFillsTheHostAtItsScaleAndFollowsItsSize) {
    session.settings.DisplayMode = core::Centered;
    session.settings.BackgroundsOn = 1;
    session.settings.TileNumber = 4;
    // A large host, a smaller one, and the small preview of XScreenSaver's
    // settings: one rule for all, the design fitted to the host.
    ASSERT_NE(StartIn({800, 600}), nullptr);
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->parent(), host.get());
    EXPECT_EQ(window->geometry(), QRect(0, 0, 800, 600));
    ExpectCentredBoxAtScale({800, 600});
    EXPECT_EQ(window->fxTile->geometry(), window->rect());
    // The photo box is a native window of its own inside the saver's.
    ASSERT_NE(window->IMGPhoto->windowHandle(), nullptr);
    EXPECT_EQ(window->IMGPhoto->windowHandle()->parent(), window->windowHandle());

    for (const QSize size : {QSize(1000, 700), QSize(300, 200)}) {
        SCOPED_TRACE(size.width());
        saver::ResizeHostWindow(session, size);
        EXPECT_EQ(window->size(), size);
        ExpectCentredBoxAtScale(size);
        EXPECT_EQ(window->fxTile->geometry(), window->rect());
        const QImage shown = Shown();
        EXPECT_EQ(shown.size(), size);
        EXPECT_EQ(shown.pixelColor(size.width() - 5, 5), QColor(10, 200, 30));
        EXPECT_EQ(PhotoPixel(), PhotoColour(1));
    }
}

TEST_F(HostedSaverTest, InASmallHostTheSaverIsItselfAtItsScale) {
    session.settings.DisplayMode = core::Centered;
    ASSERT_NE(StartIn({300, 200}), nullptr);
    EXPECT_EQ(window->size(), QSize(300, 200));
    ExpectCentredBoxAtScale({300, 200});
    // The photo box shows the photo, beside it the tiles.
    EXPECT_EQ(window->IMGPhoto->Frame().size(), window->IMGPhoto->size());
    EXPECT_EQ(PhotoPixel(), PhotoColour(1));
    EXPECT_EQ(Shown().pixelColor(20, 100), QColor(10, 200, 30));

    // Input on the window: a still pointer leaves it, a click, a letter and
    // movement end it.
    QTest::mouseMove(window, {40, 40});
    QTest::mouseMove(window, {40, 40});
    EXPECT_EQ(ends.size(), 0u);
    QTest::mouseClick(window, Qt::LeftButton, {}, {20, 100});
    EXPECT_EQ(ends.size(), 1u);
    delete window;
    window = nullptr;
    ends.clear();
    ASSERT_NE(StartIn({300, 200}), nullptr);
    QTest::keyClick(window, Qt::Key_A);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(HostedSaverTest, TheCalendarAndTheMosaicShowInsideTheBackdropAtTheHostsScale) {
    const struct {
        std::int16_t mode;
        QSize host, designed;
    } cases[] = {
        {core::Calendar, {1024, 768}, {639, 479}},
        {core::Calendar, {300, 200}, {639, 479}},
        {core::Thumbnails, {1024, 768}, {640, 479}},
        {core::Thumbnails, {300, 200}, {640, 479}},
    };
    // Centred in the host at the host's scale, also once the host changes size.
    const auto expectFitted = [](const QRect& placed, QSize host, QSize designed) {
        const double scale = std::min(host.width() / 640.0, host.height() / 480.0);
        EXPECT_NEAR(placed.width(), designed.width() * scale, 0.5);
        EXPECT_NEAR(placed.height(), designed.height() * scale, 0.5);
        EXPECT_NEAR(placed.center().x(), (host.width() - 1) / 2.0, 1);
        EXPECT_NEAR(placed.center().y(), (host.height() - 1) / 2.0, 1);
    };
    const QSize resized(900, 500);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " in " << c.host.width());
        session.settings.DisplayMode = c.mode;
        QRect placed, placedAfterResize;
        bool overBackdrop = false, window = true;
        QTimer::singleShot(0, [&] {
            ui::FixedDialog* front = nullptr;
            for (auto* w : All<saver::CalendarWindow>()) front = w;
            for (auto* w : All<saver::MosaicWindow>()) front = w;
            ASSERT_NE(front, nullptr);
            placed = front->geometry();
            QWidget* parent = front->parentWidget();
            overBackdrop = qobject_cast<saver::Backdrop*>(parent) != nullptr;
            window = front->isWindow();
            saver::ResizeHostWindow(session, resized);
            placedAfterResize = front->geometry();
            front->Finish(0);
        });
        EXPECT_EQ(StartIn(c.host), nullptr);
        EXPECT_TRUE(overBackdrop);
        EXPECT_FALSE(window);
        expectFitted(placed, c.host, c.designed);
        expectFitted(placedAfterResize, resized, c.designed);
    }
}

} // namespace
