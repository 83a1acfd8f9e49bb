#pragma once
// Keeping the arrangement files of an installation in step with its photos:
// the live files CAL.DAT and SAV.DAT and the files of every named set.
#include "core/Sources.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace install {

using core::StoredPhotoNumber;

// What becomes of stored photo `number`: the file name it now has (for
// example "p00012.bmp"), or nothing when it is gone.
using PhotoRename = std::function<std::optional<std::string>(int number)>;

// The names of the arrangement files in `dataFolder` (a host path): CAL.DAT,
// SAV.DAT, CSEL.DAT and the set files, in any letter case.
std::vector<std::string> ArrangementFiles(const std::string& dataFolder);

// Rewrites the arrangement files in `dataFolder` (a host path) whose entries
// name a photo that `rename` removes or renames: entries of removed photos
// leave, renamed ones name the new files. Files that need no change are not
// touched; a changed file is replaced atomically (a new file renamed over it,
// never written in place). False, with *error set, when one cannot be written.
bool UpdateArrangements(const std::string& dataFolder, const PhotoRename& rename,
                        std::string* error);

} // namespace install
