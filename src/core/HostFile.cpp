#include "core/HostFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace core {

namespace {

// A write's temporary file is ".NAME.saving-XXXXXX" beside the file NAME it
// replaces: hidden, and of a pattern that nothing else uses, so that what a
// killed write left behind can be told from anything else.
constexpr std::string_view kTempMark = ".saving-";
constexpr std::size_t kRandomLength = 6; // the XXXXXX that mkstemp replaces

bool IsTempName(std::string_view name) {
    if (name.size() < 2 + kTempMark.size() + kRandomLength || name[0] != '.') return false;
    const std::size_t mark = name.size() - kRandomLength - kTempMark.size();
    if (name.substr(mark, kTempMark.size()) != kTempMark) return false;
    for (char c : name.substr(name.size() - kRandomLength))
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a write replaces: the path itself, or, for a symbolic link, the
// file that the link names (through further links), so that the link stays
// and its target gets the new bytes. Empty for a loop of links.
std::string WriteTarget(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), link, sizeof link);
        if (n <= 0 || std::size_t(n) >= sizeof link) return {};
        const std::string named(link, std::size_t(n));
        path = named.front() == '/' ? named : FolderOf(path) + "/" + named;
    }
    return {};
}

// Removes the temporary files in `folder` that writes killed before their end
// left behind: names of the temporary pattern, regular files (never a link)
// of this user, whose lock no write holds. A write in progress keeps its file
// locked until the rename.
void RemoveLeftovers(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (IsTempName(entry->d_name)) names.emplace_back(entry->d_name);
    const int at = ::dirfd(dir);
    for (const std::string& name : names) {
        const int fd = ::openat(at, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(at, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlinkat(at, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// A new temporary file for `target`, locked; -1 when none can be made.
int CreateTempFile(const std::string& target, std::string& temp) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        temp = FolderOf(target) + "/." + NameOf(target) + std::string(kTempMark) +
               std::string(kRandomLength, 'X');
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        // Another write's clean-up may have taken the new file for a leftover
        // before the lock was on it: then it has no name any more.
        struct stat st {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
        ::close(fd);
    }
    return -1;
}

bool WriteAll(int fd, const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

int OpenRegularFile(const std::string& hostPath, std::uint64_t* size) {
    // O_NONBLOCK: opening a named pipe must not wait for a writer.
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    if (size) *size = std::uint64_t(st.st_size);
    return fd;
}

std::optional<Bytes> ReadFileBytes(const std::string& hostPath) {
    std::uint64_t size = 0;
    const int fd = OpenRegularFile(hostPath, &size);
    if (fd < 0) return std::nullopt;
    Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    std::uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

bool WriteFileAtomic(const std::string& hostPath, const Bytes& bytes) {
    const std::string target = WriteTarget(hostPath);
    if (target.empty()) return false;
    RemoveLeftovers(FolderOf(target));
    std::string temp;
    const int fd = CreateTempFile(target, temp);
    if (fd < 0) return false;
    // The new file gets the permissions of the one it replaces, or else those
    // of a new file (mkstemp makes 0600).
    struct stat old {};
    mode_t mode = 0;
    if (::stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // The lock is held until the new file has its name.
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0 &&
              ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    ok = ::close(fd) == 0 && ok;
    return ok;
}

bool EnsureFileExists(const std::string& hostPath) {
    int fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

FolderIdentity IdentifyFolder(const std::string& hostPath) {
    struct stat st {};
    if (hostPath.empty() || ::stat(hostPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

namespace {

// The folders whose locks this thread holds, with the descriptors that hold
// them (a child made by fork has the list, but maybe not the descriptors).
struct HeldLock {
    FolderIdentity folder;
    int fd;
};
thread_local std::vector<HeldLock> heldLocks;

bool HeldByThisThread(const FolderIdentity& folder) {
    struct stat st {};
    for (const HeldLock& held : heldLocks)
        if (held.folder == folder && ::fstat(held.fd, &st) == 0 &&
            FolderIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)} == folder)
            return true;
    return false;
}

} // namespace

FolderLock::FolderLock(const std::string& folder) {
    if (const FolderIdentity named = IdentifyFolder(folder);
        named != FolderIdentity{} && HeldByThisThread(named)) {
        held_ = named;
        return;
    }
    // Bounded: a folder replaced again and again while we wait is locked no better by waiting more.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        int locked;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        struct stat held {
        }, named{};
        if (locked == 0 && ::fstat(fd, &held) == 0 && ::stat(folder.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            fd_ = fd;
            held_ = {std::uint64_t(held.st_dev), std::uint64_t(held.st_ino)};
            heldLocks.push_back({held_, fd});
            return;
        }
        ::close(fd);
        if (locked != 0) return;
    }
}

FolderLock::~FolderLock() {
    if (fd_ < 0) return;
    std::erase_if(heldLocks, [this](const HeldLock& held) { return held.fd == fd_; });
    ::close(fd_);
}

bool WriteFileLocked(const std::string& hostPath, const Bytes& bytes) {
    const FolderLock lock(FolderOf(hostPath));
    return WriteFileAtomic(hostPath, bytes);
}

} // namespace core
