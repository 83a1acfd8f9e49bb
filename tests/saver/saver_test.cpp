#include "TestApp.h"
#include "core/HostFile.h"
#include "core/Wave.h"
#include "platform/EndProgram.h"
#include "platform/Pointer.h"
#include "saver/StartSaver.h"
#include "saver/frmSaver.h"

#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Counts the starts of the camera click.
struct CountingDevice : core::SoundDevice {
    int* starts;
    explicit CountingDevice(int* s) : starts(s) {}
    bool Open(const core::WaveData&) override { return true; }
    void Start(std::int64_t) override { ++*starts; }
    bool WaitIdle(std::chrono::milliseconds) override { return true; }
    void Stop() override {}
};

// An installation with photos of distinct colours, two tiles and a camera sound.
class SaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(dir.isValid());
        const QString root = dir.path();
        for (const char* sub : {"PHOTOS", "TNS", "DATA"}) QDir(root).mkpath(sub);
        for (int i = 1; i <= 3; ++i) {
            QImage photo(282, 422, QImage::Format_RGB32);
            photo.fill(QColor(PhotoColour(i)));
            photo.save(root + QString("/PHOTOS/p%1.bmp").arg(i), "BMP");
            state.installation.PhotoFiles.push_back(Install() + "PHOTOS\\p" + std::to_string(i) +
                                                    ".bmp");
        }
        QImage tile(8, 8, QImage::Format_RGB32);
        tile.fill(QColor(10, 200, 30));
        tile.save(root + "/DATA/tile4.bmp", "BMP");
        core::WaveData wave{22050, 1, std::vector<std::int16_t>(2205, 1000)};
        core::WriteFileAtomic((root + "/DATA/Camera.wav").toStdString(), core::FormatWave(wave));
        state.installation.InstallDir = Install();
        state.settings.Transitions = 0;
        platform::SetEndProgramHandler([this](int) { ++ends; });
    }
    void TearDown() override {
        delete window;
        platform::SetEndProgramHandler({});
        platform::ShowPointer();
    }

    static QRgb PhotoColour(int i) { return QColor::fromHsv(i * 100, 255, 255).rgb(); }
    std::string Install() const { return dir.path().toStdString() + "/"; }
    QRgb PhotoPixel() const { return window->IMGPhoto->Frame().pixel(140, 200); }

    saver::frmSaver* Start() {
        window = saver::StartSaver(state);
        return window;
    }

    QTemporaryDir dir;
    int cameraStarts = 0;
    core::SoundCues cues{[this] { return std::make_unique<CountingDevice>(&cameraStarts); }};
    core::SeededRandom random{7};
    core::FixedClock clock{{2026, 12, 20}};
    core::Session state{cues, random, clock};
    saver::frmSaver* window = nullptr;
    int ends = 0;
};

TEST_F(SaverTest, ShowsThePhotoListInOrderAndWraps) {
    state.settings.DisplayMode = core::Centered;
    ASSERT_NE(Start(), nullptr);
    EXPECT_TRUE(platform::PointerHidden());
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

TEST_F(SaverTest, TheSaverArrangementWinsOverTheLongerPhotoList) {
    state.settings.DisplayMode = core::Floating;
    state.saver = {{state.installation.PhotoFiles[2], "", 3}};
    ASSERT_NE(Start(), nullptr);
    EXPECT_FALSE(window->IMGPhoto->Fill());
    for (int change = 0; change < 3; ++change) {
        EXPECT_EQ(window->PhotoIndex, 1);
        EXPECT_EQ(PhotoPixel(), PhotoColour(3));
        window->NextPhoto();
    }
}

TEST_F(SaverTest, AnUnloadablePhotoDoesNotStopTheSequence) {
    state.settings.DisplayMode = core::Centered;
    state.saver = {{Install() + "PHOTOS\\gone.bmp", "", 0},
                   {state.installation.PhotoFiles[0], "", 1}};
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(window->PhotoIndex, 1);
    EXPECT_TRUE(window->IMGPhoto->Picture().isNull());
    window->NextPhoto();
    EXPECT_EQ(PhotoPixel(), PhotoColour(1));
}

TEST_F(SaverTest, TransitionsAndCameraClicksAtEveryChange) {
    state.settings.DisplayMode = core::Centered;
    state.settings.Transitions = 1;
    state.settings.CameraClicks = 1;
    ASSERT_NE(Start(), nullptr);
    for (int change = 1; change <= 20; ++change) {
        const int effect = window->IMGPhoto->Effect();
        EXPECT_GE(effect, 1);
        EXPECT_LE(effect, 101);
        EXPECT_EQ(cameraStarts, change);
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
        state.settings.DisplayMode = c.seconds % 2 ? core::Floating : core::Centered;
        state.settings.PhotoSeconds = c.seconds;
        ASSERT_NE(Start(), nullptr);
        EXPECT_EQ(window->timerAnimate->interval(), c.interval) << c.seconds;
        EXPECT_TRUE(window->timerAnimate->isActive());
    }
}

TEST_F(SaverTest, WithoutTransitionsTheEffectStaysNone) {
    state.settings.DisplayMode = core::Floating;
    ASSERT_NE(Start(), nullptr);
    window->NextPhoto();
    EXPECT_EQ(window->IMGPhoto->Effect(), 0);
    EXPECT_EQ(cameraStarts, 0);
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
        state.settings.DisplayMode = c.mode;
        state.settings.BackgroundsOn = c.on;
        state.settings.BackgroundKind = c.kind;
        state.settings.TileNumber = c.tile;
        delete window;
        ASSERT_NE(Start(), nullptr);
        EXPECT_EQ(window->fxTile->isVisible(), c.tiles);
        if (c.tiles) {
            EXPECT_EQ(window->fxTile->geometry(), window->rect());
            EXPECT_EQ(window->fxTile->Surface().pixelColor(5, 5), QColor(10, 200, 30));
        }
        EXPECT_EQ(c.tiles && !window->fxTile->AutoRedraw(), c.trails);
        EXPECT_EQ(window->timerBG->IsActive(), c.stars);
        EXPECT_EQ(window->Surface().pixelColor(0, 0), c.surface);
    }
}

TEST_F(SaverTest, FloatingMovesLeavesTrailsAndGathersStarsFromTheMovementTick) {
    state.settings.DisplayMode = core::Floating;
    state.settings.FloatSpeed = 30;
    ASSERT_NE(Start(), nullptr);
    EXPECT_TRUE(window->timerMover->IsActive());
    EXPECT_EQ(window->IMGPhoto->pos(), QPoint(0, 0));
    for (int i = 0; i < 30; ++i) window->MovementTick();
    EXPECT_EQ(window->IMGPhoto->pos(), QPoint(60, 60));
    // The tiles where the photo was now show the photo's earlier image.
    EXPECT_EQ(window->fxTile->Surface().pixel(5, 5), PhotoColour(1));
    EXPECT_EQ(window->fxTile->Surface().pixelColor(window->width() - 5, 5), QColor(10, 200, 30));

    delete window;
    state.settings.BackgroundsOn = 0;
    state.settings.BackgroundKind = 1;
    ASSERT_NE(Start(), nullptr);
    EXPECT_FALSE(window->timerBG->IsActive());
    auto coloured = [this] {
        int n = 0;
        const QImage& s = window->Surface();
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
    state.settings.DisplayMode = core::Floating;
    state.settings.FloatSpeed = 40;
    state.settings.Acceleration = 1;
    ASSERT_NE(Start(), nullptr);
    window->floating.top = 0;
    window->floating.FloatDirection = 2; // up, into the top edge
    window->MovementTick();
    EXPECT_EQ(state.settings.FloatSpeed, 45);
}

TEST_F(SaverTest, AStoredSpeedOfZeroOrLessMovesAtTheSlowestSpeed) {
    state.settings.DisplayMode = core::Floating;
    for (std::int16_t stored : {0, -40, -32768}) {
        delete window;
        state.settings.FloatSpeed = stored;
        ASSERT_NE(Start(), nullptr);
        for (int i = 0; i < 10; ++i) window->MovementTick();
        EXPECT_EQ(window->floating.left, 51) << stored;
        EXPECT_EQ(window->floating.top, 51) << stored;
    }
}

TEST_F(SaverTest, ExitOnInput) {
    state.settings.DisplayMode = core::Centered;
    const struct {
        const char* name;
        std::function<void(saver::frmSaver*)> input;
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete window;
        ends = 0;
        state.exitRule = {};
        ASSERT_NE(Start(), nullptr);
        c.input(window);
        EXPECT_EQ(ends, c.ends ? 1 : 0);
        EXPECT_EQ(window->IMGPhoto->isVisible(), !c.ends);
        EXPECT_EQ(platform::PointerHidden(), !c.ends);
    }
}

TEST_F(SaverTest, OtherModesEndWithoutAWindow) {
    for (std::int16_t mode : {7, -1, 4}) {
        ends = 0;
        state.settings.DisplayMode = mode;
        EXPECT_EQ(Start(), nullptr);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(platform::PointerHidden());
    }
}

} // namespace
