// The wave reader: any bytes give a sound or nothing; a sound read writes back
// to a file that reads as the same sound.
#include "core/Wave.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto wave = core::ParseWave(std::span(data, size));
    if (!wave) return 0;
    if (wave->channels < 1 || wave->samples.size() % std::size_t(wave->channels) != 0) std::abort();
    const auto again = core::ParseWave(core::FormatWave(*wave));
    if (!again || again->sampleRate != wave->sampleRate || again->channels != wave->channels ||
        again->samples != wave->samples)
        std::abort();
    return 0;
}
