// The sound cues on a real sound server, checked against what its output
// played: the output's monitor is recorded while the cues play.
// tests/e2e/test_sound_server.sh starts a server of its own with a null
// output and runs these with TESSERA_SOUND_MONITOR naming that output's
// monitor; without it they are skipped.
#include "TestApp.h"
#include "core/HostFile.h"
#include "core/SoundCues.h"
#include "core/Wave.h"
#include "platform/MonitorRecording.h"
#include "platform/sound/QtSoundDevice.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

using Clock = MonitorRecording::Clock;
using Ms = std::chrono::duration<double, std::milli>;

// A sound longer than the output's buffer is fed while it plays; a sound
// thread starved on a busy machine may then pause it for a moment (an
// underrun) without losing any of it. Sounds that long are told apart across
// such pauses and may hold one.
constexpr std::chrono::milliseconds kUnderrun{50};

constexpr std::int16_t kLevel = 8000;
// Half the tone's level: anything quieter is silence.
constexpr std::int16_t kLoud = kLevel / 2;

// A square tone at the recording's rate: every sample is at the full level, so
// the output's samples show exactly where the sound is and where it is not.
core::WaveData Square(std::int64_t ms, int channels = 1) {
    core::WaveData wave;
    wave.sampleRate = MonitorRecording::kRate;
    wave.channels = channels;
    wave.samples.resize(std::size_t(wave.sampleRate * ms / 1000 * channels));
    for (std::size_t i = 0; i < wave.samples.size(); ++i)
        wave.samples[i] = (i / std::size_t(channels) / 22) % 2 ? kLevel : -kLevel;
    return wave;
}

double Millis(Clock::duration d) {
    return Ms(d).count();
}

class ServerSoundTest : public testing::Test {
protected:
    void SetUp() override {
        const char* monitor = std::getenv("TESSERA_SOUND_MONITOR");
        if (!monitor || !*monitor)
            GTEST_SKIP() << "no sound server of the test's own (test_sound_server.sh runs these)";
        TestApp();
        ASSERT_FALSE(QMediaDevices::defaultAudioOutput().isNull()) << "the server has no output";
        dir = fs::temp_directory_path() /
              ("tessera-server-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "DATA");
        installDir = dir.string() + "/";
        recording = std::make_unique<MonitorRecording>(monitor);
        ASSERT_TRUE(recording->WaitUntilRunning(10s)) << "parec records nothing from " << monitor;
    }
    void TearDown() override {
        recording.reset();
        if (!dir.empty()) fs::remove_all(dir);
    }

    void WriteWave(const std::string& name, const core::WaveData& wave) {
        ASSERT_TRUE(core::WriteFileAtomic((dir / "DATA" / name).string(), core::FormatWave(wave)));
    }

    // The sounds the output played from `from` on, once it has played up to
    // `until`, each taken whole across quiet gaps shorter than `gap`.
    std::vector<MonitorRecording::Sound> Played(std::int64_t from, Clock::time_point until,
                                                std::chrono::milliseconds gap = 1ms) {
        EXPECT_TRUE(recording->WaitUntilRecorded(until, 10s)) << "the recording stalled";
        return recording->Sounds(from, kLoud, gap);
    }

    // The sounds played from `from` on, once they hold `length` of loud
    // samples in all, less what the monitor may miss at their starts
    // (however late a busy machine plays them), or after ten seconds.
    std::vector<MonitorRecording::Sound> PlayedInAll(std::int64_t from, Ms length,
                                                     std::chrono::milliseconds gap = 1ms) {
        const auto deadline = Clock::now() + 10s;
        for (;;) {
            auto sounds = Played(from, Clock::now() + 100ms, gap);
            if (Loud(sounds) >= length - double(sounds.size()) * MonitorRecording::kBlock ||
                Clock::now() > deadline)
                return sounds;
        }
    }

    static Ms Loud(const std::vector<MonitorRecording::Sound>& sounds) {
        std::int64_t loud = 0;
        for (const auto& s : sounds) loud += s.loud;
        return Ms(loud * 1000.0 / MonitorRecording::kRate);
    }

    static std::string Lengths(const std::vector<MonitorRecording::Sound>& sounds) {
        std::string text;
        for (const auto& s : sounds) text += std::to_string(s.Length().count()) + " ms; ";
        return text;
    }

    // A sound played in full: every sample of the wave, at the wave's level
    // (the monitor may miss up to one of its blocks at the start), with no
    // pause inside longer than `pause`.
    static void ExpectFull(const MonitorRecording::Sound& sound, Ms length, Ms pause = 0ms) {
        ExpectFull(std::vector{sound}, length);
        EXPECT_LE(sound.Length(), length + pause + 0.1ms);
    }
    // Sounds that hold every sample of `length` between them (the monitor may
    // miss up to one of its blocks at the start of each), at the wave's level.
    static void ExpectFull(const std::vector<MonitorRecording::Sound>& sounds, Ms length) {
        const Ms loud = Loud(sounds);
        EXPECT_GE(loud, length - double(sounds.size()) * MonitorRecording::kBlock)
            << Lengths(sounds);
        EXPECT_LE(loud, length + 0.1ms) << Lengths(sounds);
        double energy = 0;
        std::int64_t samples = 0;
        for (const auto& s : sounds) {
            energy += s.energy;
            samples += s.loud;
        }
        EXPECT_NEAR(energy / double(std::max<std::int64_t>(1, samples)), double(kLevel) * kLevel,
                    0.01 * kLevel * kLevel);
    }

    fs::path dir;
    std::string installDir;
    std::unique_ptr<MonitorRecording> recording;
};

// Quick button presses: each click is heard whole, one after the other; none
// is cut short by the next (which would lose the rest of it). A busy machine
// may pause the output between or inside the clicks, losing nothing: the
// clicks are judged by all the loud samples played, however they fall apart.
TEST_F(ServerSoundTest, EveryClickOfAQuickSeriesPlaysInFull) {
    WriteWave("Click.wav", Square(30));
    core::SoundCues cues(platform::MakeQtSoundDevice);
    cues.OpenClickSound(installDir);
    ASSERT_TRUE(cues.mciAudio.IsOpen());

    const std::int64_t from = recording->Frames();
    constexpr int kPresses = 6;
    for (int press = 0; press < kPresses; ++press) cues.PlayClick();
    const auto sounds = PlayedInAll(from, kPresses * 30ms);

    ExpectFull(sounds, kPresses * 30ms);
    RecordProperty("click_lengths_ms", Lengths(sounds));
}

// A cue in wait mode returns once the output has played the sound's last
// sample, not when the sink has taken it, and not much later either.
TEST_F(ServerSoundTest, WaitModeHoldsTheCallerUntilTheOutputHasPlayedTheSound) {
    WriteWave("Click.wav", Square(250));
    core::SoundCues cues(platform::MakeQtSoundDevice);
    cues.OpenClickSound(installDir);
    ASSERT_TRUE(cues.mciAudio.IsOpen());

    const std::int64_t from = recording->Frames();
    std::vector<Clock::time_point> asked, returned;
    for (int press = 0; press < 3; ++press) {
        asked.push_back(Clock::now());
        cues.PlayClick();
        returned.push_back(Clock::now());
        std::this_thread::sleep_for(2 * kUnderrun); // keeps the sounds apart in the recording
    }
    const auto sounds = Played(from, Clock::now() + 300ms, kUnderrun);
    ASSERT_EQ(sounds.size(), 3u) << Lengths(sounds);
    std::string figures;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        ExpectFull(sounds[i], 250ms, kUnderrun);
        const auto onset = recording->TimeOf(sounds[i].first);
        const auto end = recording->TimeOf(sounds[i].end);
        EXPECT_GT(onset, asked[i]);
        // The recording dates a sample no earlier than it was played, less
        // one block; the hold may outlast the sound by the server's latency.
        const double late = Millis(returned[i] - end);
        EXPECT_GE(late, -Ms(MonitorRecording::kBlock).count()) << "returned before the sound's end";
        EXPECT_LE(late, 150) << "held on after the sound's end";
        figures += "onset +" + std::to_string(Millis(onset - asked[i])) + " ms, returned " +
                   std::to_string(late) + " ms after the end; ";
    }
    RecordProperty("wait_figures", figures);
}

// The camera click at each photo change: the window thread's timer ticks on
// at its rate while the click plays, and every click is heard whole. A busy
// machine may hold the thread up during one click, or pause the output and
// so run one click into the next, losing nothing: the clicks are judged by
// all their loud samples, and the thread from each change on for a click's
// length; a click that held the window thread would hold it at every change,
// so the middle one of the three changes' figures is judged.
TEST_F(ServerSoundTest, CameraClickLeavesTheWindowThreadFree) {
    WriteWave("Camera.wav", Square(260, 2));
    core::SoundCues cues(platform::MakeQtSoundDevice);
    cues.SetCameraFile(installDir);
    ASSERT_TRUE(cues.mciNikon.IsOpen());

    const std::int64_t from = recording->Frames();
    std::vector<Clock::time_point> ticks, asked;
    std::vector<Clock::duration> calls;
    QTimer movement;
    movement.setTimerType(Qt::PreciseTimer);
    QObject::connect(&movement, &QTimer::timeout, [&] { ticks.push_back(Clock::now()); });
    movement.start(10);
    QEventLoop loop;
    constexpr int kChanges = 3;
    for (int change = 0; change < kChanges; ++change) {
        QTimer::singleShot(100 + change * 700, &loop, [&] {
            asked.push_back(Clock::now());
            cues.PlayCamera();
            calls.push_back(Clock::now() - asked.back());
        });
    }
    QTimer::singleShot(100 + kChanges * 700, &loop, &QEventLoop::quit);
    loop.exec();
    movement.stop();

    const auto sounds = PlayedInAll(from, kChanges * 260ms, kUnderrun);
    ExpectFull(sounds, kChanges * 260ms);
    ASSERT_EQ(asked.size(), std::size_t(kChanges));
    std::vector<Clock::duration> longest; // each change's longest pause between ticks
    for (const auto& change : asked) {
        Clock::duration pause{};
        for (std::size_t t = 1; t < ticks.size(); ++t)
            if (ticks[t] > change && ticks[t - 1] < change + 260ms)
                pause = std::max(pause, ticks[t] - ticks[t - 1]);
        longest.push_back(pause);
    }
    std::sort(calls.begin(), calls.end());
    std::sort(longest.begin(), longest.end());
    // Starting the click takes no part of its 260 ms.
    EXPECT_LT(calls[1], 100ms) << "starting a click took " << Millis(calls[1]) << " ms";
    // A window thread held by the click would pause for the whole click.
    EXPECT_LT(longest[1], 130ms) << "the timer paused " << Millis(longest[1]) << " ms";
}

// Starts and stops in quick succession (a photo change during a click, a
// player closed at once) leave nothing playing, and the device plays the
// next sound in full.
TEST_F(ServerSoundTest, QuickStartsAndStopsLeaveNothingPlaying) {
    platform::QtSoundDevice device;
    ASSERT_TRUE(device.Open(Square(200)));
    for (int round = 0; round < 10; ++round) {
        device.Start(0);
        device.Start(0);
        device.Stop();
        device.Start(0);
    }
    device.Stop();
    const auto stopped = Clock::now();
    auto sounds = Played(0, stopped + 400ms);
    for (const auto& sound : sounds)
        EXPECT_LT(recording->TimeOf(sound.end), stopped + 100ms)
            << "still heard " << Millis(recording->TimeOf(sound.end) - stopped) << " ms after Stop";

    const std::int64_t from = recording->Frames();
    device.Start(0);
    EXPECT_TRUE(device.WaitIdle(2s));
    sounds = Played(from, Clock::now() + 100ms, kUnderrun);
    ASSERT_EQ(sounds.size(), 1u) << Lengths(sounds);
    ExpectFull(sounds[0], 200ms, kUnderrun);
}

} // namespace
