#pragma once
// What the arrangement fuzz targets and their seeds share: installation
// folders in both separator styles and a photo list that the seeds name.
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

} // namespace fuzz
