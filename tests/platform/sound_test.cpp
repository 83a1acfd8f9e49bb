#include "TestApp.h"
#include "common/Tone.h"
#include "core/HostFile.h"
#include "core/SoundCues.h"
#include "core/Wave.h"
#include "platform/sound/QtSoundDevice.h"

#include <QMediaDevices>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

class QtSoundTest : public testing::Test {
protected:
    void SetUp() override {
        TestApp(); // Qt Multimedia wants an application object
        dir = fs::temp_directory_path() /
              ("tessera-qtsound-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "DATA");
        installDir = dir.string() + "/";
    }
    void TearDown() override { fs::remove_all(dir); }

    void WriteWave(const std::string& name, const core::WaveData& wave) {
        ASSERT_TRUE(core::WriteFileAtomic((dir / "DATA" / name).string(), core::FormatWave(wave)));
    }

    fs::path dir;
    std::string installDir;
};

// Whatever the machine has (a sound card, a sound server, or nothing), the
// cues neither hang nor take longer than their sound.
TEST_F(QtSoundTest, ClickOpensQuicklyAndHoldsNoLongerThanItsSound) {
    WriteWave("Click.wav", Tone(200, 22050));
    core::SoundCues cues(platform::MakeQtSoundDevice);

    auto start = Clock::now();
    cues.OpenClickSound(installDir);
    EXPECT_LT(Clock::now() - start, 2s);
    const bool open = cues.mciAudio.IsOpen();
    EXPECT_EQ(open, !QMediaDevices::defaultAudioOutput().isNull());
    RecordProperty("sound_output", open ? "yes" : "none");

    for (int press = 0; press < 2; ++press) {
        start = Clock::now();
        cues.PlayClick();
        const auto held = Clock::now() - start;
        EXPECT_LT(held, 200ms + core::SoundPlayer::kWaitMargin + 300ms);
        // With an output the click holds the caller until it has been heard.
        if (open) EXPECT_GE(held, 150ms);
    }
    start = Clock::now();
    cues.PlayClickFromHere(); // at the end: silent and immediate
    EXPECT_LT(Clock::now() - start, 100ms);
}

TEST_F(QtSoundTest, CameraPlaysOnWhileTheCallerGoesOnAndCanBeDestroyedMidSound) {
    WriteWave("Camera.wav", Tone(400, 44100, 2));
    auto start = Clock::now();
    {
        core::SoundCues cues(platform::MakeQtSoundDevice);
        cues.SetCameraFile(installDir);
        cues.PlayCamera();
        cues.PlayCamera(); // a photo change during the click starts it again
        EXPECT_LT(Clock::now() - start, 300ms);
    } // the players close while the sound may still be playing
    EXPECT_LT(Clock::now() - start, 1s);
}

TEST_F(QtSoundTest, DeviceRefusesSoundsWithoutSamplesOrFormat) {
    platform::QtSoundDevice device;
    EXPECT_FALSE(device.Open(core::WaveData{}));
    EXPECT_FALSE(device.Open(Tone(0)));
    device.Start(0); // nothing open: nothing plays, nothing waits
    EXPECT_TRUE(device.WaitIdle(0ms));
    device.Stop();
}

TEST_F(QtSoundTest, WaitEndsWithinItsLimitWhenTheSoundIsLongerThanTheLimit) {
    platform::QtSoundDevice device;
    if (!device.Open(Tone(1000, 22050))) GTEST_SKIP() << "no sound output on this machine";
    device.Start(0);
    const auto start = Clock::now();
    EXPECT_FALSE(device.WaitIdle(100ms));
    EXPECT_LT(Clock::now() - start, 400ms);
    device.Stop();
    EXPECT_TRUE(device.WaitIdle(0ms));
}

} // namespace
