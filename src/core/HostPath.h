#pragma once
// The one place where a path of the design's form (components separated by "\"
// or "/", matched without regard to case, as the design's file system does)
// becomes a path of this host. Everything else keeps paths as text in the
// design's form so that the files stay byte-compatible.
#include "core/HostFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The host path of a design path: every component that exists is matched
// exactly, else without regard to case; components that do not exist are kept
// as written (so the result can be created). A path holding a NUL byte gives
// an empty result, which names no file.
std::string HostPath(std::string_view designPath);

// True when the file can be opened for reading.
bool FileExists(std::string_view designPath);

enum class EntryKind { Files, Folders };

// Names of the folder's entries of one kind, whose names end in suffix
// (without regard to case; an empty suffix takes all), in the design's order
// (ascending without regard to case). Names that cannot be stored in the
// files (holding "\" or a character outside Windows-1252) are left out.
// Nothing when the folder cannot be listed. Each name comes after prefix.
std::optional<std::vector<std::string>> ListFolder(std::string_view designDir, EntryKind kind,
                                                   std::string_view suffix = {},
                                                   std::string_view prefix = {});
// Whether ListFolder would give at least one name, found without listing the
// whole folder.
bool HasEntry(std::string_view designDir, EntryKind kind, std::string_view suffix = {});

// Whole-file access on design paths, for the readers and writers of the
// program's files. Only regular files are read: anything else (a folder, a
// pipe) reads as nothing and is never opened, so that it cannot block.
std::optional<Bytes> ReadDesignFile(std::string_view designPath);
// A descriptor open for reading on the regular file at a design path, with
// its size; -1 when there is none (see OpenRegularFile). The caller closes it.
int OpenDesignFile(std::string_view designPath, std::uint64_t* size);
// As ReadDesignFile, but a file that does not exist is first created empty
// (the design's open for reading and writing does that).
std::optional<Bytes> ReadOrCreateDesignFile(std::string_view designPath);
// Atomic replace, see WriteFileAtomic; false when the path names nothing.
bool WriteDesignFile(std::string_view designPath, const Bytes& bytes);

} // namespace core
