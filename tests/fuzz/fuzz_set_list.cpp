// The set list reader: whatever it reads writes back and reads the same.
#include "core/Arrangement.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const core::SetList sets = core::ParseSetList(core::Bytes(data, data + size));
    // A record takes 4 bytes at least, after the 4-byte header.
    if (!sets.empty() && size < 4 + 4 * sets.size()) std::abort();
    if (core::ParseSetList(core::FormatSetList(sets)) != sets) std::abort();
    return 0;
}
