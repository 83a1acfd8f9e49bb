#pragma once
// What a sound server's output really played: `parec` records the monitor of
// the output, and every sample gets the moment it was played. A reader thread
// stamps each block as it arrives; a block cannot arrive before it was played,
// so the earliest arrival (less the length recorded by then) dates the first
// sample, and the server's clock runs at the sample rate from there.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

class MonitorRecording {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kRate = 44100;
    // The recording's block length: a sound that starts on a running output
    // may lose up to one block of its beginning in the monitor (not at the
    // output), so lengths are compared allowing for that.
    static constexpr std::chrono::milliseconds kBlock{2};

    // A run of loud samples: a sound as the output played it.
    struct Sound {
        std::int64_t first = 0, end = 0; // frames of the recording
        std::int64_t loud = 0;           // loud samples in it
        double energy = 0;               // sum of the squared loud samples
        std::chrono::duration<double, std::milli> Length() const {
            return std::chrono::duration<double, std::milli>((end - first) * 1000.0 / kRate);
        }
    };

    // Records the monitor source (for example "tessera_out.monitor") in mono.
    explicit MonitorRecording(const std::string& source);
    ~MonitorRecording();
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    // Waits until the recording runs; false when parec gave nothing in time.
    bool WaitUntilRunning(std::chrono::milliseconds limit);
    // Waits until everything the output played up to `moment` is recorded.
    bool WaitUntilRecorded(Clock::time_point moment, std::chrono::milliseconds limit);

    std::int64_t Frames() const;
    // When the output played that frame of the recording.
    Clock::time_point TimeOf(std::int64_t frame) const;
    // The sounds from that frame on: samples louder than the threshold, with
    // quiet gaps shorter than `gap` inside a sound.
    std::vector<Sound> Sounds(std::int64_t from, std::int16_t threshold,
                              std::chrono::milliseconds gap = std::chrono::milliseconds{1}) const;

private:
    void Read();

    pid_t pid = -1;
    int pipe = -1;
    std::thread reader;
    mutable std::mutex mutex;
    std::vector<std::int16_t> samples;
    Clock::time_point start; // when frame 0 was played, at the latest
    bool dated = false;
};
