#pragma once
// A short sawtooth tone, for tests that need a real wave file of a known length.
#include "core/Wave.h"

#include <cstdint>

inline core::WaveData Tone(std::int64_t ms, int rate = 8000, int channels = 1) {
    core::WaveData wave;
    wave.sampleRate = rate;
    wave.channels = channels;
    wave.samples.resize(std::size_t(rate * ms / 1000 * channels));
    for (std::size_t i = 0; i < wave.samples.size(); ++i)
        wave.samples[i] = std::int16_t((i % 50) * 400 - 10000);
    return wave;
}
