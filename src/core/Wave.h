#pragma once
// RIFF wave files of 16-bit PCM: what the installer writes and the sound
// player reads.
#include "core/HostFile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace core {

struct WaveData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; // interleaved
    // Length of the sound in milliseconds.
    std::int64_t DurationMs() const;
    std::int64_t Frames() const { return channels ? std::int64_t(samples.size()) / channels : 0; }
};

Bytes FormatWave(const WaveData& wave);
// 8- or 16-bit PCM, any channel count; nothing for anything else or a damaged file.
std::optional<WaveData> ParseWave(std::span<const std::uint8_t> bytes);

} // namespace core
