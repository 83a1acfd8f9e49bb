#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace install {

namespace {

// A fixed noise source, so that every installation gets the same sounds.
class Noise {
public:
    double Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) / double(1 << 24) * 2 - 1;
    }

private:
    std::uint32_t state_ = 12345;
};

// A decaying burst from `start` seconds on: noise through a one-pole low-pass
// filter, and a tone whose pitch starts `bend` Hz higher and falls to `frequency`.
struct Burst {
    double start, decay, noise, tone, frequency, lowpass, bend = 0;
};
constexpr double kBendTime = 0.03;

core::WaveData Render(double seconds, const std::vector<Burst>& bursts) {
    const int frames = int(seconds * kSoundRate);
    std::vector<double> mix(std::size_t(frames), 0.0);
    Noise noise;
    for (const Burst& b : bursts) {
        double filtered = 0;
        for (int i = int(b.start * kSoundRate); i < frames; ++i) {
            const double t = double(i) / kSoundRate - b.start;
            const double envelope = std::exp(-t / b.decay) * std::min(1.0, t * kSoundRate / 8);
            filtered += b.lowpass * (noise.Next() - filtered);
            const double phase =
                b.frequency * t + b.bend * kBendTime * (1 - std::exp(-t / kBendTime));
            mix[std::size_t(i)] +=
                envelope * (b.noise * filtered + b.tone * std::sin(2 * M_PI * phase));
        }
    }
    core::WaveData wave;
    wave.sampleRate = kSoundRate;
    wave.channels = 1;
    const double peak =
        std::max(1e-9, std::abs(*std::max_element(mix.begin(), mix.end(), [](double a, double b) {
                     return std::abs(a) < std::abs(b);
                 })));
    const int fade = kSoundRate / 200; // 5 ms to silence at the end, so it ends without a pop
    for (int i = 0; i < frames; ++i) {
        const double tail = std::min(1.0, double(frames - 1 - i) / fade);
        wave.samples.push_back(
            std::int16_t(std::lround(mix[std::size_t(i)] / peak * tail * 26000)));
    }
    return wave;
}

} // namespace

core::WaveData ClickSound() {
    return Render(0.030, {{0.0, 0.0025, 0.7, 0.6, 2400, 0.6}, {0.0, 0.006, 0.0, 0.35, 900, 1.0}});
}

core::WaveData CameraSound() {
    // Shutter opening, the mirror's slap and the shutter closing.
    return Render(0.260, {{0.000, 0.006, 1.0, 0.3, 1800, 0.5},
                          {0.004, 0.020, 0.0, 0.4, 140, 1.0},
                          {0.110, 0.010, 0.8, 0.2, 2600, 0.7},
                          {0.125, 0.030, 0.5, 0.0, 0, 0.15}});
}

core::WaveData DropSound() {
    // A low, quickly falling tone under a little muffled noise.
    return Render(0.150, {{0.0, 0.045, 0.0, 1.0, 60, 1.0, 110}, {0.0, 0.006, 0.6, 0.0, 0, 0.08}});
}

} // namespace install
