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
    // The stored photo name is the last component from its "\": once a
    // write has cut it so, further writes keep the photo paths and numbers.
    const auto third = core::ParseCalendar(core::FormatCalendar(second), kind, installDir, photos);
    for (std::size_t i = 0; i < second.size(); ++i)
        if (second[i].photoPath.find('\\') != std::string::npos &&
            (third[i].photoPath != second[i].photoPath ||
             third[i].photoNumber != second[i].photoNumber))
            std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<core::PhotoLookup> lookups = [] {
        std::vector<core::PhotoLookup> all;
        for (const auto& dir : fuzz::kInstallDirs) all.emplace_back(fuzz::PhotoList(dir));
        return all;
    }();
    const core::Bytes file(data, data + size);
    for (std::size_t d = 0; d < fuzz::kInstallDirs.size(); ++d)
        for (auto kind : {core::FileKind::Live, core::FileKind::Set})
            Check(file, kind, fuzz::kInstallDirs[d], lookups[d]);
    return 0;
}
