#include "core/HostFile.h"
#include "core/SoundCues.h"
#include "core/Wave.h"
#include "platform/QtSoundDevice.h"

#include <QApplication>
#include <QMediaDevices>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Qt Multimedia wants an application object; the widget tests of this
// program share the same one.
void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_platform";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

core::WaveData Tone(std::int64_t ms, int rate = 22050, int channels = 1) {
    core::WaveData wave;
    wave.sampleRate = rate;
    wave.channels = channels;
    wave.samples.resize(std::size_t(rate * ms / 1000 * channels));
    for (std::size_t i = 0; i < wave.samples.size(); ++i)
        wave.samples[i] = std::int16_t((i % 50) * 400 - 10000);
    return wave;
}

class QtSoundTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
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
    WriteWave("Click.wav", Tone(200));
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
    if (!device.Open(Tone(1000))) GTEST_SKIP() << "no sound output on this machine";
    device.Start(0);
    const auto start = Clock::now();
    EXPECT_FALSE(device.WaitIdle(100ms));
    EXPECT_LT(Clock::now() - start, 400ms);
    device.Stop();
    EXPECT_TRUE(device.WaitIdle(0ms));
}

} // namespace
