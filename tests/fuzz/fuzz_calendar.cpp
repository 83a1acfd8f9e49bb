// The calendar readers (CAL.DAT and PSCn.DAT): any bytes give an arrangement.
// Written back, it keeps its count, years and months, and after one write the
// photo paths no longer change.
#include "FuzzInputs.h"
#include "core/Arrangement.h"

#include <cstdlib>

static void Check(const core::Bytes& file, core::FileKind kind, const std::string& installDir,
                  const core::PhotoLookup& photos) {
    const auto first = core::ParseCalendar(file, kind, installDir, photos);
    if (!first.empty() && file.size() < 4 + 8 * first.size()) std::abort();
    const auto second = core::ParseCalendar(core::FormatCalendar(first), kind, installDir, photos);
    if (second.size() != first.size()) std::abort();
    for (std::size_t i = 0; i < first.size(); ++i)
        if (second[i].year != first[i].year || second[i].month != first[i].month) std::abort();
    fuzz::CheckPathsSettled(
        second, core::ParseCalendar(core::FormatCalendar(second), kind, installDir, photos));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::CheckEveryWay(data, size, Check);
    return 0;
}
