// The settings reader: any bytes give settings, which write back to 20 bytes
// that read as the same settings.
#include "core/Settings.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const core::SaverSettings settings = core::ParseSettings(core::Bytes(data, data + size));
    const core::Bytes written = core::FormatSettings(settings);
    if (written.size() != 20) std::abort();
    core::SaverSettings expected = settings;
    expected.PhotoSeconds = std::int16_t(settings.PhotoSeconds); // the file keeps 16 bits
    if (!(core::ParseSettings(written) == expected)) std::abort();
    (void)core::FloatSpeedName(settings.FloatSpeed);
    return 0;
}
