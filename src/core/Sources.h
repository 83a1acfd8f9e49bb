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
#include "core/Installation.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// A picture of the folders, with what tells whether it changed since.
struct SourceFile {
    std::string path;
    std::int64_t size = 0;
    std::int64_t modified = 0; // modification time, nanoseconds since 1970
    std::int64_t changed = 0;  // status change time: content rewritten under the same time
    bool SameAs(const SourceFile& other) const {
        return size == other.size && modified == other.modified && changed == other.changed;
    }
};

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
// The record of the installation at installDir (a stored path), or nothing.
std::optional<Sources> ReadSources(std::string_view installDir);

// The picture each stored photo was made from, by photo number: what tells a
// photo that an update kept from a new one given the number of a removed one.
using PhotoOrigins = std::map<int, std::string>;
PhotoOrigins OriginsOf(const Sources& sources);

// The number of a stored photo's file name as the installer gives it
// ("p0012.bmp", in any letter case: 12), or 0 for a name that is not one.
int StoredPhotoNumber(std::string_view name);

} // namespace core
