#pragma once
// A sound device that plays nothing and takes every sound: each start of a
// sound runs onStart, so that a test can count the sounds heard, note which
// cue it was, or look at the windows at that moment.
#include "core/SoundPlayer.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

class FakeSound : public core::SoundDevice {
public:
    // A silent device.
    FakeSound() = default;
    explicit FakeSound(std::function<void()> onStart) : onStart(std::move(onStart)) {}
    // Counts the starts in *starts.
    explicit FakeSound(int* starts) : onStart([starts] { ++*starts; }) {}

    bool Open(const core::WaveData&) override { return true; }
    void Start(std::int64_t) override {
        if (onStart) onStart();
    }
    bool WaitIdle(std::chrono::milliseconds) override { return true; }
    void Stop() override {}

private:
    std::function<void()> onStart;
};
