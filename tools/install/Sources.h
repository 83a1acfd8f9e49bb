#pragma once
// The installation's own record of where its photos came from, SOURCES.TXT in
// the installation folder: the picture folders, and for each stored photo the
// file it was made from (path, size, times) and its number.
//
//   tessera-install sources 1
//   folder /home/ann/Pictures
//   photo 1 2456120 1718000000123456789 1718000000123456789 /home/ann/Pictures/a.jpg
//
// Paths are the bytes the system gives, with "\" written "\\" and control
// characters as \xNN, so that every record is one line.
#include "Walk.h"

#include "core/Installation.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace install {

using core::kSourcesFile;

struct SourcePhoto {
    int number = 0;
    SourceFile file;
};

struct Sources {
    std::vector<std::string> folders;
    std::vector<SourcePhoto> photos; // in number order
};

std::string FormatSources(const Sources& sources);
// Nothing when the text is not such a record (or is damaged).
std::optional<Sources> ParseSources(std::string_view text);

} // namespace install
