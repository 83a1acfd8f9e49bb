/*
 * Collects the files under a list of folders by recursion: Folder lists and sorts one folder, and
 * Entry sorts each name into a subfolder to descend into, a file to keep or something to report.
 * One Walker serves the whole list, so its set of reached files and folders spans all of them.
 * LeaveOut has to run before the first Folder call, because it works by marking its folder as
 * reached.
 */
#include "Walk.h"

#include "core/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace install {

namespace {

std::int64_t Nanoseconds(const timespec& time) {
    return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

class Walker {
public:
    explicit Walker(FolderContents& out) : out_(out) {}

    // A folder that is passed over without a word.
    void LeaveOut(const std::string& path) {
        struct stat status {};
        // Marked by identity rather than by path, so a link leading to it is passed over too. A
        // path that does not exist marks nothing.
        if (::stat(path.c_str(), &status) == 0) seen_.insert({status.st_dev, status.st_ino});
    }

    // Walks the folder at `path`, whose status is `status`.
    void Folder(const std::string& path, const struct stat& status) {
        // Marked before descending, so a link back to a parent folder ends here instead of
        // recursing for ever.
        if (!seen_.insert({status.st_dev, status.st_ino}).second) return; // reached before
        std::vector<std::string> names;
        if (!List(path, &names)) {
            Skip(path, std::string("cannot read the folder (") + std::strerror(errno) + ")");
            return;
        }
        std::sort(names.begin(), names.end(), core::LessNoCase);
        for (const std::string& name : names) Entry(path + "/" + name);
    }

    // Lists the names of the folder's entries that are not hidden.
    static bool List(const std::string& path, std::vector<std::string>* names) {
        DIR* dir = ::opendir(path.c_str());
        if (!dir) return false;
        // readdir returns null both at the end and on an error; only errno tells them apart. The
        // dot test also drops "." and "..".
        errno = 0;
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.') names->emplace_back(entry->d_name);
        const int error = errno;
        ::closedir(dir);
        // closedir may change errno, and callers put it into their message.
        errno = error;
        return error == 0;
    }

private:
    void Skip(const std::string& path, std::string reason) {
        // With three files taken so far, `at` is 3: the entry was met before files[3], or after
        // the last file if no more follow.
        out_.skipped.push_back({path, std::move(reason), out_.files.size()});
    }

    void Entry(const std::string& path) {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) {
            struct stat link {};
            // stat follows links while lstat examines the link itself, so a link that cannot be
            // followed gets its own reason.
            const bool dangling = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
            Skip(path, dangling ? "a link to nothing"
                                : std::string("cannot read it (") + std::strerror(errno) + ")");
            return;
        }
        if (S_ISDIR(status.st_mode)) {
            Folder(path, status);
        } else if (S_ISREG(status.st_mode)) {
            // Catches hard links as well as symbolic ones. Unlike a repeated folder, a repeated
            // file is reported.
            if (!seen_.insert({status.st_dev, status.st_ino}).second) {
                Skip(path, "the same file as one taken already");
                return;
            }
            out_.files.push_back({path, std::int64_t(status.st_size), Nanoseconds(status.st_mtim),
                                  Nanoseconds(status.st_ctim)});
        } else {
            Skip(path, "not a file");
        }
    }

    FolderContents& out_;
    // Inode numbers are unique only within one device, so the key needs both.
    std::set<std::pair<dev_t, ino_t>> seen_;
};

} // namespace

std::optional<FolderContents> WalkFolders(const std::vector<std::string>& folders,
                                          const std::string& leaveOut, std::string* error,
                                          std::size_t* failed) {
    FolderContents contents;
    Walker walker(contents);
    walker.LeaveOut(leaveOut);
    for (std::size_t at = 0; at < folders.size(); ++at) {
        const std::string& folder = folders[at];
        struct stat status {};
        std::vector<std::string> probe;
        errno = 0;
        // A listed folder that cannot be read fails the whole walk, while a subfolder is only
        // skipped, hence this trial listing, whose names are thrown away. With errno still 0, the
        // path exists but is no folder.
        if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
            !Walker::List(folder, &probe)) {
            *error = errno != 0 ? std::strerror(errno) : "not a folder";
            if (failed) *failed = at;
            return std::nullopt;
        }
        // Entry paths are joined with "/", so "/a/b//" is cut to "/a/b"; the root "/" stays.
        std::string path = folder;
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        walker.Folder(path, status);
    }
    return contents;
}

} // namespace install
