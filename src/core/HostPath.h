#pragma once
// The one place where a stored path (the Windows-style path that the program's
// files hold and its text composes: components separated by "\" or "/",
// matched without regard to case, as Windows' file system does) becomes a path
// of this host. Everything else keeps paths as stored-path text so that the
// files stay byte-compatible.
#include "core/HostFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The host path of a stored path: every component that exists is matched
// exactly, else without regard to case; components that do not exist are kept
// as written (so the result can be created). A path holding a NUL byte gives
// an empty result, which names no file.
std::string HostPath(std::string_view storedPath);

// True when the file can be opened for reading.
bool FileExists(std::string_view storedPath);

enum class EntryKind { Files, Folders };

// Names of the folder's entries of one kind, whose names end in suffix
// (without regard to case; an empty suffix takes all), in Windows' listing
// order (ascending without regard to case). Names that cannot be stored in the
// files (holding "\" or a character outside Windows-1252) are left out.
// Nothing when the folder cannot be listed. Each name comes after prefix.
std::optional<std::vector<std::string>> ListFolder(std::string_view storedDir, EntryKind kind,
                                                   std::string_view suffix = {},
                                                   std::string_view prefix = {});
// Whether ListFolder would give at least one name, found without listing the
// whole folder.
bool HasEntry(std::string_view storedDir, EntryKind kind, std::string_view suffix = {});

// Whole-file access on stored paths, for the readers and writers of the
// program's files. Only regular files are read: anything else (a folder, a
// pipe) reads as nothing and is never opened, so that it cannot block.
std::optional<Bytes> ReadStoredFile(std::string_view storedPath);
// A descriptor open for reading on the regular file at a stored path, with
// its size; -1 when there is none (see OpenRegularFile). The caller closes it.
int OpenStoredFile(std::string_view storedPath, std::uint64_t* size);
// As ReadStoredFile, but a file that does not exist is first created empty
// (as Windows' open for reading and writing does).
std::optional<Bytes> ReadOrCreateStoredFile(std::string_view storedPath);
// Atomic replace, see WriteFileAtomic; false when the path names nothing.
bool WriteStoredFile(std::string_view storedPath, const Bytes& bytes);
// As WriteStoredFile, under the lock of the file's folder (see WriteFileLocked):
// for the installation's data files, which an update of the installation
// carries into the folder that replaces it while holding that lock.
bool WriteStoredDataFile(std::string_view storedPath, const Bytes& bytes);

} // namespace core
