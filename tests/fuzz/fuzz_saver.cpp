// The saver readers (SAV.DAT and PSSn.DAT): any bytes give an arrangement.
// Written back, it keeps its count, and after one write the photo paths no
// longer change.
#include "FuzzInputs.h"
#include "core/Arrangement.h"

#include <cstdlib>

static void Check(const core::Bytes& file, core::FileKind kind, const std::string& installDir,
                  const core::PhotoLookup& photos) {
    const auto first = core::ParseSaver(file, kind, installDir, photos);
    if (!first.empty() && file.size() < 4 + 4 * first.size()) std::abort();
    const auto second = core::ParseSaver(core::FormatSaver(first), kind, installDir, photos);
    if (second.size() != first.size()) std::abort();
    fuzz::CheckPathsSettled(second,
                            core::ParseSaver(core::FormatSaver(second), kind, installDir, photos));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CheckEveryWay(data, size, Check);
    return 0;
}
