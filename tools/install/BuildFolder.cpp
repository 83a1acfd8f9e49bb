#include "BuildFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace install {

namespace {

constexpr const char* kMarker = "tessera-install.run";
constexpr int kRandomLength = 6; // the XXXXXX that mkdtemp replaces

std::string NamePrefix(const fs::path& target) {
    return "." + target.filename().string() + ".tessera-";
}

bool IsBuildFolderName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + kRandomLength || !name.starts_with(prefix)) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

} // namespace

BuildFolder::~BuildFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
    if (lock_ >= 0) ::close(lock_);
}

bool BuildFolder::Create(const std::string& target) {
    const fs::path path(target);
    std::string folder =
        (path.parent_path() / (NamePrefix(path) + std::string(kRandomLength, 'X'))).string();
    if (!::mkdtemp(folder.data())) return false;
    path_ = folder;
    lock_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock_ < 0 || ::flock(lock_, LOCK_EX | LOCK_NB) != 0) return false;
    const int marker =
        ::open((folder + "/" + kMarker).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (marker < 0) return false;
    ::close(marker);
    // An ordinary new folder, unlike the private one of mkdtemp: it becomes the target.
    installation_ = folder + "/new";
    return ::mkdir(installation_.c_str(), 0777) == 0;
}

namespace {

// Removes the entry `name` of the folder `parent` with all that is in it,
// with async-signal-safe calls only (it runs in a child of a process with
// threads). Entries are removed as they are read, so a folder is read again
// until nothing is left in it.
void RemoveTreeAt(int parent, const char* name, int depth) {
    if (::unlinkat(parent, name, 0) == 0 || (errno != EISDIR && errno != EPERM) || depth > 8)
        return;
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    for (bool removed = true; removed;) {
        removed = false;
        ::lseek(fd, 0, SEEK_SET);
        alignas(dirent64) char buffer[8192];
        long n;
        while ((n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer)) > 0)
            for (long at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                at += entry->d_reclen;
                const char* entryName = entry->d_name;
                if (entryName[0] == '.' &&
                    (entryName[1] == '\0' || (entryName[1] == '.' && entryName[2] == '\0')))
                    continue;
                RemoveTreeAt(fd, entryName, depth + 1);
                removed = true;
            }
    }
    ::close(fd);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

} // namespace

void BuildFolder::RemoveInBackground() {
    if (path_.empty()) return;
    const pid_t child = ::fork();
    if (child == 0) {
        // The child starts a grandchild, which nobody need wait for, and ends.
        if (::fork() == 0) {
            // The grandchild keeps the lock of this folder and nothing else of
            // its parent's: the lock of the folder that holds the installation,
            // inherited, would refuse the next run until the removal is done.
            const int lock = ::fcntl(lock_, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
            const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
            for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(null, fd);
            const unsigned first = STDERR_FILENO + 1;
            if (lock < 0) {
                ::close_range(first, ~0U, 0);
            } else {
                if (unsigned(lock) > first) ::close_range(first, unsigned(lock) - 1, 0);
                ::close_range(unsigned(lock) + 1, ~0U, 0);
            }
            RemoveTreeAt(AT_FDCWD, path_.c_str(), 0);
        }
        ::_exit(0);
    }
    if (child < 0) return; // the destructor removes it
    int status = 0;
    ::waitpid(child, &status, 0);
    path_.clear();
}

void RemoveLeftoverBuildFolders(const std::string& target) {
    const fs::path path(target);
    const std::string prefix = NamePrefix(path);
    std::vector<fs::path> candidates;
    std::error_code ec;
    for (fs::directory_iterator it(path.parent_path(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (IsBuildFolderName(it->path().filename().string(), prefix))
            candidates.push_back(it->path());
    for (const fs::path& candidate : candidates) {
        const int fd = ::open(candidate.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue; // not a folder, or a symbolic link
        struct stat folder {
        }, marker{};
        if (::fstat(fd, &folder) == 0 && folder.st_uid == ::geteuid() &&
            ::fstatat(fd, kMarker, &marker, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(marker.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            fs::remove_all(candidate, ec); // removes symbolic links inside, not what they name
        ::close(fd);
    }
}

} // namespace install
