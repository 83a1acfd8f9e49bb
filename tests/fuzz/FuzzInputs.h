#pragma once
// What the arrangement fuzz targets and their seeds share: installation
// folders in both separator styles and a photo list that the seeds name; and
// the targets' loop over them and their check of settled photo paths.
#include "core/Arrangement.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz {

inline const std::vector<std::string> kInstallDirs = {"/inst/", "C:\\QVM\\"};

inline std::vector<std::string> PhotoList(const std::string& installDir) {
    std::vector<std::string> photos;
    for (const char* name : {"p0001.bmp", "p0002.bmp", "s0003.bmp", "P0002.BMP"})
        photos.push_back(installDir + "PHOTOS\\" + name);
    return photos;
}

// Runs check(file, kind, installDir, photos) on the input for every
// installation folder, as a live file and as a set's file.
template <class Check> void CheckEveryWay(const std::uint8_t* data, std::size_t size, Check check) {
    static const std::vector<core::PhotoLookup> lookups = [] {
        std::vector<core::PhotoLookup> all;
        for (const auto& dir : kInstallDirs) all.emplace_back(PhotoList(dir));
        return all;
    }();
    const core::Bytes file(data, data + size);
    for (std::size_t d = 0; d < kInstallDirs.size(); ++d)
        for (auto kind : {core::FileKind::Live, core::FileKind::Set})
            check(file, kind, kInstallDirs[d], lookups[d]);
}

// The stored photo name is the last component from its "\": once a write
// has cut it so (second), a further write (third) keeps the photo paths and
// numbers. Aborts when it does not.
template <class Entries> void CheckPathsSettled(const Entries& second, const Entries& third) {
    for (std::size_t i = 0; i < second.size(); ++i)
        if (second[i].photoPath.find('\\') != std::string::npos &&
            (third[i].photoPath != second[i].photoPath ||
             third[i].photoNumber != second[i].photoNumber))
            std::abort();
}

} // namespace fuzz
