// The installation record reader: any bytes give a folder or nothing, and a
// folder read from a record is written back to the same record bytes.
#include "core/Installation.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const core::Bytes file(data, data + size);
    const auto installDir = core::ParseInstallRecord(file);
    if (!installDir) return 0;
    const core::Bytes again = core::FormatInstallRecord(*installDir);
    // The record itself, without what followed it.
    if (again.size() > file.size() || !std::equal(again.begin(), again.end(), file.begin()))
        std::abort();
    if (core::ParseInstallRecord(again) != installDir) std::abort();
    return 0;
}
