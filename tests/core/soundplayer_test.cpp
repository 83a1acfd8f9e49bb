/*
 * Tests the sound player and the cues built on it without a sound card. The player gets a fake
 * device: one only logs what it is asked to do, the other consumes frames in real time on its own
 * thread. The tests write small waves into a temporary DATA folder, send commands or play cues,
 * and then read the log, the frame counter or the player's position. The log and the counter are
 * shared pointers because the player owns its device.
 */
#include "TempFolder.h"
#include "common/Tone.h"
#include "core/HostFile.h"
#include "core/SoundCues.h"
#include "core/SoundPlayer.h"
#include "core/Wave.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

using core::SoundCommand;

// What a fake device was asked to do; shared with the test, since the player
// owns the device.
struct DeviceLog {
    // Gets an entry only when the device accepts the sound, so a refused open leaves no trace
    // here.
    std::vector<std::int64_t> openedFrames; // frames of each sound opened
    std::vector<std::int64_t> starts;       // the frame of each start
    std::vector<std::chrono::milliseconds> waits;
    int stops = 0;
};

// Plays nothing and returns at once.
class RecordingDevice : public core::SoundDevice {
public:
    // With opens set to false the device refuses every sound.
    explicit RecordingDevice(std::shared_ptr<DeviceLog> log, bool opens = true)
        : log(std::move(log)), opens(opens) {}
    bool Open(const core::WaveData& wave) override {
        if (opens) log->openedFrames.push_back(wave.Frames());
        return opens;
    }
    void Start(std::int64_t fromFrame) override { log->starts.push_back(fromFrame); }
    // Logs the limit and reports idle at once, so a waiting Play can be checked without spending
    // the time.
    bool WaitIdle(std::chrono::milliseconds limit) override {
        log->waits.push_back(limit);
        return true;
    }
    void Stop() override { ++log->stops; }

private:
    std::shared_ptr<DeviceLog> log;
    bool opens;
};

// Consumes the frames in real time on a thread of its own, like a sound card.
class RealTimeDevice : public core::SoundDevice {
public:
    explicit RealTimeDevice(std::shared_ptr<std::atomic<std::int64_t>> fed) : fed(std::move(fed)) {}
    // The feeder has to be joined before the members it uses go away. Destroying a std::thread
    // that is still joinable would also end the program.
    ~RealTimeDevice() override { Stop(); }
    bool Open(const core::WaveData& wave) override {
        frames = wave.Frames();
        rate = wave.sampleRate;
        return true;
    }
    void Start(std::int64_t fromFrame) override {
        // Ends the earlier feeder first: it would go on writing to fed, and assigning to a
        // joinable std::thread ends the program. The flags below may be reset only after this
        // join.
        Stop();
        *fed = 0;
        // Set before the thread starts. Set inside it, a WaitIdle called right away could still
        // see false and return before the sound had begun.
        playing = true;
        stopRequested = false;
        // fromFrame is captured by value because Start returns while the thread is still running.
        feeder = std::thread([this, fromFrame] {
            // Takes the frames as the time passes, whatever the sleeps overshoot.
            const auto start = std::chrono::steady_clock::now();
            const std::int64_t total = frames - fromFrame;
            while (*fed < total && !stopRequested) {
                std::this_thread::sleep_for(5ms);
                const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - start);
                *fed = std::min(total, elapsed.count() * rate / 1000);
            }
            // The flag changes under the mutex, so the change cannot fall between a waiter's check
            // and its sleep, where the notification would be lost.
            std::lock_guard lock(mutex);
            playing = false;
            ended.notify_all();
        });
    }
    bool WaitIdle(std::chrono::milliseconds limit) override {
        std::unique_lock lock(mutex);
        // The condition also covers a sound that ended before the call, and gives false when the
        // limit passes first.
        return ended.wait_for(lock, limit, [this] { return !playing; });
    }
    // The feeder sees the request after its current 5 ms sleep at the latest. A repeated call
    // finds nothing to join.
    void Stop() override {
        stopRequested = true;
        if (feeder.joinable()) feeder.join();
    }

private:
    std::shared_ptr<std::atomic<std::int64_t>> fed;
    std::int64_t frames = 0;
    int rate = 0;
    std::thread feeder;
    std::atomic<bool> stopRequested = false;
    std::mutex mutex;
    std::condition_variable ended;
    bool playing = false;
};

class SoundTest : public testing::Test {
protected:
    void WriteData(const std::string& name, const core::Bytes& bytes) {
        folder.Write("DATA/" + name, bytes);
    }
    void WriteWave(const std::string& name, const core::WaveData& wave) {
        WriteData(name, core::FormatWave(wave));
    }
    // Every device made here writes to the same log, so the starts of several players appear in
    // one sequence.
    std::unique_ptr<core::SoundDevice> Recording() {
        return std::make_unique<RecordingDevice>(log);
    }
    core::SoundCues RecordingCues() {
        return core::SoundCues([this] { return Recording(); });
    }

    coretest::TempFolder folder;
    std::string installDir = folder.Path() + "/";
    std::shared_ptr<DeviceLog> log = std::make_shared<DeviceLog>();
};

// 100 ms of tone are 800 frames here. The position is the player's own account: Play moves it to
// the end at once, whatever the device is still doing, and a further Play needs a rewind to be
// heard.
TEST_F(SoundTest, PlayerFollowsThePositionModel) {
    WriteWave("Click.wav", Tone(100));
    core::SoundPlayer player(Recording());
    player.SetFileName(installDir + "DATA\\Click.wav");
    player.Command(SoundCommand::Open);
    ASSERT_TRUE(player.IsOpen());
    EXPECT_EQ(player.Length(), 800);
    EXPECT_EQ(player.Position(), 0);

    player.Command(SoundCommand::Play);
    EXPECT_EQ(player.Position(), 800);
    player.Command(SoundCommand::Play); // at the end: nothing is heard
    EXPECT_EQ(log->starts, (std::vector<std::int64_t>{0}));

    player.Command(SoundCommand::Prev);
    EXPECT_EQ(player.Position(), 0);
    player.Command(SoundCommand::Play);
    EXPECT_EQ(log->starts, (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(player.Position(), 800);
    EXPECT_TRUE(log->waits.empty()) << "no Play here was given wait mode";
}

TEST_F(SoundTest, WaitModeAppliesToTheNextCommandOnly) {
    WriteWave("Click.wav", Tone(100));
    core::SoundPlayer player(Recording());
    player.SetFileName(installDir + "DATA\\Click.wav");
    player.Command(SoundCommand::Open);
    player.SetWait(true);
    player.Command(SoundCommand::Play);
    ASSERT_EQ(log->waits.size(), 1u);
    // The wait covers the sound and is capped a little beyond it.
    EXPECT_GE(log->waits[0], 100ms);
    // The cap keeps a device that never reports idle from holding the caller forever.
    EXPECT_LE(log->waits[0], 100ms + core::SoundPlayer::kWaitMargin);

    player.Command(SoundCommand::Prev);
    player.Command(SoundCommand::Play);
    // The second Play was started but not waited for, so the first one used up the wait mode.
    EXPECT_EQ(log->waits.size(), 1u);
    EXPECT_EQ(log->starts.size(), 2u);
}

TEST_F(SoundTest, WaitingPlayHoldsTheCallerWhileTheDevicePlaysOn) {
    WriteWave("Click.wav", Tone(150));
    auto fed = std::make_shared<std::atomic<std::int64_t>>(0);
    core::SoundPlayer player(std::make_unique<RealTimeDevice>(fed));
    player.SetFileName(installDir + "DATA\\Click.wav");
    player.Command(SoundCommand::Open);

    const auto before = std::chrono::steady_clock::now();
    player.SetWait(true);
    player.Command(SoundCommand::Play);
    const auto held = std::chrono::steady_clock::now() - before;
    EXPECT_GE(held, 140ms);
    EXPECT_LT(held, 150ms + core::SoundPlayer::kWaitMargin);
    // All frames were taken, so the wait ended with the sound and not because its limit ran out.
    EXPECT_EQ(*fed, player.Length());

    // Without wait the call returns at once and the sound plays on.
    player.Command(SoundCommand::Prev);
    const auto again = std::chrono::steady_clock::now();
    player.Command(SoundCommand::Play);
    EXPECT_LT(std::chrono::steady_clock::now() - again, 100ms);
    EXPECT_LT(*fed, player.Length());
    // The position already reads as the end although the device has not taken all the frames yet.
    EXPECT_EQ(player.Position(), player.Length());
}

TEST_F(SoundTest, BadFilesLeaveThePlayerClosedAndSilent) {
    core::Bytes truncated = core::FormatWave(Tone(100));
    truncated.resize(30); // inside the format chunk
    // Well formed but without a single frame, and still refused.
    core::Bytes noSamples = core::FormatWave(Tone(0));
    const struct {
        const char* what;
        // Keeps a missing file apart from an empty one: the first writes nothing, the second a
        // file of no bytes.
        std::optional<core::Bytes> bytes; // nothing: no file at all
    } cases[] = {
        {"missing file", std::nullopt},
        {"empty file", core::Bytes{}},
        {"not a wave", core::Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"truncated header", truncated},
        {"no samples", noSamples},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the file of the previous case, so that each case begins without one.
        std::remove((folder / "DATA/Click.wav").c_str());
        if (c.bytes) WriteData("Click.wav", *c.bytes);
        auto cues = RecordingCues();
        cues.OpenClickSound(installDir);
        EXPECT_FALSE(cues.mciAudio.IsOpen());
        cues.PlayClick();
        cues.PlayClickFromHere();
        EXPECT_TRUE(log->starts.empty());
        EXPECT_TRUE(log->waits.empty());
    }
}

TEST_F(SoundTest, DeviceThatCannotPlayLeavesTheCueSilent) {
    WriteWave("Click.wav", Tone(100));
    // The wave is good, so the closed player comes from the device's refusal alone.
    core::SoundCues cues([this] { return std::make_unique<RecordingDevice>(log, false); });
    cues.OpenClickSound(installDir);
    EXPECT_FALSE(cues.mciAudio.IsOpen());
    cues.PlayClick();
    EXPECT_TRUE(log->starts.empty());

    core::SoundCues noDevice([] { return nullptr; });
    noDevice.OpenClickSound(installDir);
    noDevice.PlayClick(); // no device at all: silent, no crash
    EXPECT_FALSE(noDevice.mciAudio.IsOpen());
}

TEST_F(SoundTest, ClickRewindsAndWaitsClickFromHereDoesNot) {
    WriteWave("Click.wav", Tone(50, 11025, 2));
    auto cues = RecordingCues();
    cues.OpenClickSound(installDir);
    ASSERT_TRUE(cues.mciAudio.IsOpen());

    cues.PlayClick();
    cues.PlayClick(); // two quick presses: two full clicks
    // The second start at 0 shows the rewind before each click. Without it the second press would
    // find the position at the end and stay silent.
    EXPECT_EQ(log->starts, (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(log->waits.size(), 2u);

    cues.PlayClickFromHere(); // right after a complete click: silent
    EXPECT_EQ(log->starts.size(), 2u);

    // Reopened (as after the editor closes), the click from here plays in full.
    cues.OpenClickSound(installDir);
    cues.PlayClickFromHere();
    EXPECT_EQ(log->starts, (std::vector<std::int64_t>{0, 0, 0}));
    // Three starts and three waits in all, so the click from here waits too. What it leaves out is
    // the rewind.
    EXPECT_EQ(log->waits.size(), 3u);
}

TEST_F(SoundTest, DropPlaysInFullEveryTimeUntilClosed) {
    WriteWave("drop.wav", Tone(80));
    auto cues = RecordingCues();
    cues.OpenDropSound(installDir);
    cues.PlayDrop();
    // The drop sound is back at the start after it has played, ready for the next one.
    EXPECT_EQ(cues.mciDrop.Position(), 0);
    cues.PlayDrop();
    EXPECT_EQ(log->starts, (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(log->waits.size(), 2u);

    cues.CloseDropSound();
    cues.PlayDrop();
    EXPECT_EQ(log->starts.size(), 2u);
}

TEST_F(SoundTest, CameraPlaysFromTheStartWithoutWaiting) {
    WriteWave("Camera.wav", Tone(80));
    auto cues = RecordingCues();
    cues.SetCameraFile(installDir);
    cues.PlayCamera();
    cues.PlayCamera();
    // The second start is at 0 again, so the camera cue rewinds although it does not wait.
    EXPECT_EQ(log->starts, (std::vector<std::int64_t>{0, 0}));
    EXPECT_TRUE(log->waits.empty());
}

// The waves exist, so the silence comes from the players not having been opened. Closing a drop
// sound that was never opened is part of the check.
TEST_F(SoundTest, CuesOfUnopenedPlayersAreSilent) {
    WriteWave("Click.wav", Tone(50));
    WriteWave("Camera.wav", Tone(50));
    WriteWave("drop.wav", Tone(50));
    auto cues = RecordingCues();
    cues.PlayClick();
    cues.PlayClickFromHere();
    cues.PlayCamera();
    cues.PlayDrop();
    cues.CloseDropSound();
    EXPECT_TRUE(log->openedFrames.empty());
    EXPECT_TRUE(log->starts.empty());
}

TEST_F(SoundTest, EachCueOpensItsOwnFile) {
    WriteWave("Click.wav", Tone(10));
    WriteWave("Camera.wav", Tone(20));
    WriteWave("drop.wav", Tone(30));
    auto cues = RecordingCues();
    cues.OpenClickSound(installDir);
    cues.SetCameraFile(installDir);
    cues.OpenDropSound(installDir);
    // The lengths identify the files: 10, 20 and 30 ms give 80, 160 and 240 frames. The camera's
    // entry also shows that SetCameraFile opens the sound and does not just store the name.
    EXPECT_EQ(log->openedFrames, (std::vector<std::int64_t>{80, 160, 240}));
}

} // namespace
