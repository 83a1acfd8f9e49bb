/*
 * Converts between the bytes of a wave file and 16-bit samples in memory. FormatWave writes a
 * fixed header and then the samples, low byte first. ParseWave walks the chunks up to the first
 * data chunk and widens 8-bit sound to 16 bits. The Get helpers do not check bounds, so their
 * caller tests the length before reading.
 */
#include "core/Wave.h"

#include <cstring>

namespace core {

std::int64_t WaveData::DurationMs() const {
    // Multiplying first keeps the fraction: 11025 frames at 22050 Hz give 500, where dividing
    // first would give 0.
    return sampleRate > 0 ? Frames() * 1000 / sampleRate : 0;
}

static void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
static void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
static void PutTag(Bytes& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

Bytes FormatWave(const WaveData& wave) {
    const std::uint32_t dataSize = std::uint32_t(wave.samples.size() * 2);
    Bytes b;
    b.reserve(44 + dataSize);
    PutTag(b, "RIFF");
    // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
    Put32(b, 36 + dataSize);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1); // PCM
    Put16(b, std::uint32_t(wave.channels));
    Put32(b, std::uint32_t(wave.sampleRate));
    // Bytes per second, then bytes per frame: 22050 Hz mono gives 44100 and 2.
    Put32(b, std::uint32_t(wave.sampleRate * wave.channels * 2));
    Put16(b, std::uint32_t(wave.channels * 2));
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataSize);
    for (std::int16_t s : wave.samples) Put16(b, std::uint16_t(s));
    return b;
}

static std::uint32_t Get32(std::span<const std::uint8_t> b, std::size_t at) {
    // The top byte is cast before its shift, so that a value from 0x80 up is not shifted into the
    // sign bit of an int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
static std::uint16_t Get16(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint16_t(b[at] | b[at + 1] << 8);
}

std::optional<WaveData> ParseWave(std::span<const std::uint8_t> b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = Get32(b, at + 4);
        const std::size_t body = at + 8;
        const std::size_t available = b.size() - body;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            // The fields read below end at byte 16, so both the claimed size and the bytes present
            // must reach that far.
            if (size < 16 || available < 16) return std::nullopt;
            format = Get16(b, body);
            channels = Get16(b, body + 2);
            rate = Get32(b, body + 4);
            bits = Get16(b, body + 14);
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            // A data chunk ahead of the format chunk is refused here too, as format is still 0.
            if (format != 1 || channels < 1 || channels > 8 || rate < 1000 || rate > 384000 ||
                (bits != 8 && bits != 16))
                return std::nullopt;
            // A data chunk that claims more than the file holds plays what is there.
            const std::size_t n = size < available ? size : available;
            WaveData w;
            w.sampleRate = int(rate);
            w.channels = channels;
            if (bits == 16) {
                w.samples.resize(n / 2);
                for (std::size_t i = 0; i < w.samples.size(); ++i)
                    w.samples[i] = std::int16_t(Get16(b, body + 2 * i));
            } else {
                // 8-bit samples are unsigned with silence at 128: 128 becomes 0, 0 becomes -32768
                // and 255 becomes 32512.
                w.samples.resize(n);
                for (std::size_t i = 0; i < n; ++i)
                    w.samples[i] = std::int16_t((int(b[body + i]) - 128) << 8);
            }
            // Drops an incomplete last frame: 7 stereo samples become 6.
            w.samples.resize(w.samples.size() / channels * channels);
            return w;
        }
        // Unlike the data chunk, another chunk that runs past the end makes the file unreadable.
        if (size > available) return std::nullopt;
        // Chunks start at even offsets, so a body of 5 bytes is followed by one padding byte.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

} // namespace core
