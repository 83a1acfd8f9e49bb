#pragma once
// Whole-file access on host paths. Writes are atomic: the bytes go to a
// temporary file in the same folder, are flushed, and the temporary file is
// renamed over the target, so a crash or a full disk leaves the old file or the
// new one, never a torn one. A write to a symbolic link replaces the file the
// link names, and the link stays. Each write first removes the temporary files
// that earlier writes to the same folder left when they were killed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core {

using Bytes = std::vector<std::uint8_t>;

// A descriptor open for reading on a regular file (never anything that could
// block, such as a named pipe), with its size in bytes; -1 when there is none.
// The caller closes it.
int OpenRegularFile(const std::string& hostPath, std::uint64_t* size);

// The whole file, or nothing when it cannot be opened or read.
std::optional<Bytes> ReadFileBytes(const std::string& hostPath);

// Replaces hostPath with bytes. False (and the old file untouched) on failure.
bool WriteFileAtomic(const std::string& hostPath, const Bytes& bytes);

// Creates an empty file when none exists; an existing file is left alone.
bool EnsureFileExists(const std::string& hostPath);

// A folder on the disk, as device and inode: a folder put in the place of
// another under the same name has another identity.
struct FolderIdentity {
    std::uint64_t device = 0, inode = 0;
    bool operator==(const FolderIdentity&) const = default;
};
// The identity of the folder at hostPath; all zero when there is none.
FolderIdentity IdentifyFolder(const std::string& hostPath);

// An exclusive advisory lock (flock) on a folder, held for as long as the
// object lives, by those who write files in it and by whoever replaces the
// folder with another of the same name. The lock is on the folder that the
// name has once it is held: one replaced while waiting is let go and the new
// one locked, so that what the holder writes by name goes into the folder
// now current. A folder that cannot be opened or locked is not locked. A
// thread that holds the lock of a folder takes it again at once (the inner
// lock lets nothing go).
class FolderLock {
public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // The folder whose lock is held; all zero when none is.
    const FolderIdentity& Held() const { return held_; }

private:
    int fd_ = -1; // -1 also for a lock that the thread held already
    FolderIdentity held_;
};

// As WriteFileAtomic, holding the FolderLock of the file's folder.
bool WriteFileLocked(const std::string& hostPath, const Bytes& bytes);

} // namespace core
