#include "BuildFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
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

void BuildFolder::RemoveInBackground() {
    if (path_.empty() || lock_ < 0) return;
    // rm, started without copying this process (posix_spawn does not fork
    // its memory, which may be large: it runs while pictures are being made
    // when a run is cancelled). It keeps the lock of this folder, as the
    // descriptor just after the standard ones, and nothing else of this
    // process: the lock of the folder that holds the installation, inherited,
    // would keep the next run waiting until the removal is done.
    constexpr int kLockFd = STDERR_FILENO + 1;
    // dup2 onto itself would keep the close-on-exec flag.
    const int lock = lock_ == kLockFd ? ::fcntl(lock_, F_DUPFD_CLOEXEC, kLockFd + 1) : lock_;
    posix_spawn_file_actions_t actions;
    if (lock < 0 || ::posix_spawn_file_actions_init(&actions) != 0)
        return; // the destructor removes it
    ::posix_spawn_file_actions_adddup2(&actions, lock, kLockFd);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        ::posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, kLockFd + 1);
    char rm[] = "/bin/rm", options[] = "-rf", end[] = "--";
    char* argv[] = {rm, options, end, path_.data(), nullptr};
    pid_t pid = 0;
    const int started = ::posix_spawn(&pid, rm, &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (lock != lock_) ::close(lock);
    if (started == 0) path_.clear();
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
