#pragma once
// Walking the user's picture folders: every file under them, in a stable
// order, each reached once. Paths are the bytes the system gives.
#include "core/Sources.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace install {

// A file found in the folders, with what tells whether it changed since.
using core::SourceFile;

// A file left out, with the reason in words.
struct SkippedFile {
    std::string path;
    std::string reason;
    std::size_t at = 0; // where it was met in the walk: before files[at]
};

struct FolderContents {
    std::vector<SourceFile> files; // every regular file, in walking order
    std::vector<SkippedFile> skipped;
};

// Walks `folders` in the order given, each depth first with the entries of a
// folder in ascending order of name without regard to case. Hidden files and
// folders (a name starting with ".") are left out. A link is followed to what
// it names; a folder or file already reached (through a link, or a link loop)
// is not taken again. Nothing, with *error set to the reason, when a folder
// of `folders` cannot be read; an unreadable subfolder is named in `skipped`.
// The folder `leaveOut` (when it exists) is not walked: the installation's own.
std::optional<FolderContents> WalkFolders(const std::vector<std::string>& folders,
                                          const std::string& leaveOut, std::string* error,
                                          std::size_t* failed = nullptr);

} // namespace install
