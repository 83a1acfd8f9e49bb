/*
 * Records a sound source by running parec as a child process and reading its raw 16-bit mono
 * output from a pipe on a thread of its own. That thread appends to the samples and dates the
 * first of them, both under the mutex, while the test's thread polls or scans them under the same
 * lock. Frame numbers are indexes into the samples, and TimeOf turns them into clock times. Wait
 * for the recording to run before relying on those times, as they rest on the first blocks read.
 */
#include "platform/MonitorRecording.h"

#include <algorithm>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace std::chrono_literals;

MonitorRecording::MonitorRecording(const std::string& source) {
    int ends[2];
    if (::pipe(ends) != 0) return;
    const std::string device = "--device=" + source;
    const std::string rate = "--rate=" + std::to_string(kRate);
    const std::string latency = "--latency-msec=" + std::to_string(kBlock.count());
    const char* argv[] = {"parec",        device.c_str(), "--raw",         "--format=s16le",
                          "--channels=1", rate.c_str(),   latency.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    if (posix_spawnp(&pid, "parec", &actions, nullptr, const_cast<char**>(argv), environ) != 0)
        pid = -1;
    // The parent's write end has to close as well: while it stayed open, Read would never see the
    // end of the stream and the destructor's join would hang.
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    pipe = ends[0];
    reader = std::thread([this] { Read(); });
}

MonitorRecording::~MonitorRecording() {
    // The order matters: ending parec ends the stream, which lets Read return, and the pipe is
    // closed only once no thread reads from it.
    if (pid > 0) ::kill(pid, SIGTERM);
    if (reader.joinable()) reader.join(); // parec's end of the pipe closes as it ends
    if (pid > 0) ::waitpid(pid, nullptr, 0);
    if (pipe >= 0) ::close(pipe);
}

void MonitorRecording::Read() {
    char block[4096];
    std::size_t kept = 0; // a byte of a sample that the next read completes
    for (;;) {
        const ssize_t n = ::read(pipe, block + kept, sizeof block - kept);
        if (n <= 0) return;
        const auto now = Clock::now();
        const std::size_t bytes = kept + std::size_t(n);
        std::lock_guard lock(mutex);
        for (std::size_t i = 0; i + 1 < bytes; i += 2)
            samples.push_back(
                std::int16_t(std::uint8_t(block[i]) | (std::uint8_t(block[i + 1]) << 8)));
        // After 5 bytes, two samples are stored and the fifth byte moves to block[0]; the next
        // read then fills in from block + 1.
        kept = bytes % 2;
        if (kept) block[0] = block[bytes - 1];
        const auto recorded = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(double(samples.size()) / kRate));
        // Delays in delivery only make the start look later, so the earliest estimate wins: after
        // 10.02 s, a block that gives 10.01 s replaces it, one that gives 10.05 s doesn't.
        if (!dated || now - recorded < start) start = now - recorded;
        dated = true;
    }
}

bool MonitorRecording::WaitUntilRunning(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // A tenth of a second of frames counts as running.
    while (Frames() < kRate / 10) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

bool MonitorRecording::WaitUntilRecorded(Clock::time_point moment,
                                         std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (TimeOf(Frames()) < moment) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

std::int64_t MonitorRecording::Frames() const {
    std::lock_guard lock(mutex);
    return std::int64_t(samples.size());
}

MonitorRecording::Clock::time_point MonitorRecording::TimeOf(std::int64_t frame) const {
    std::lock_guard lock(mutex);
    return start + std::chrono::duration_cast<Clock::duration>(
                       std::chrono::duration<double>(double(frame) / kRate));
}

std::vector<MonitorRecording::Sound> MonitorRecording::Sounds(std::int64_t from,
                                                              std::int16_t threshold,
                                                              std::chrono::milliseconds gap) const {
    const std::int64_t gapFrames = gap.count() * kRate / 1000;
    std::lock_guard lock(mutex);
    std::vector<Sound> sounds;
    for (std::int64_t i = std::max<std::int64_t>(from, 0); i < std::int64_t(samples.size()); ++i) {
        const int sample = samples[std::size_t(i)];
        if (std::abs(sample) <= threshold) continue;
        // The end is one past the last loud sample. With gapFrames at 100 and an end of 500, a
        // loud sample at 599 extends the sound and one at 600 starts another.
        if (sounds.empty() || i - sounds.back().end >= gapFrames) sounds.push_back({i, i});
        Sound& sound = sounds.back();
        sound.end = i + 1;
        ++sound.loud;
        sound.energy += double(sample) * sample;
    }
    return sounds;
}
