#include "Installer.h"

#include "Arrangements.h"
#include "BuildFolder.h"
#include "DemoPhotos.h"
#include "Import.h"
#include "Pictures.h"
#include "Sounds.h"
#include "Sources.h"
#include "Tiles.h"
#include "Walk.h"

#include "core/HostFile.h"
#include "core/Installation.h"
#include "core/SystemFolders.h"
#include "core/Text.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <map>
#include <mutex>
#include <optional>
#include <sched.h>
#include <set>
#include <shared_mutex>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace install {

static std::string NumberedName(char prefix, int number, int count) {
    char name[16];
    std::snprintf(name, sizeof name, "%c%0*d.bmp", prefix, count > 9999 ? 5 : 4, number);
    return name;
}

std::string PhotoFileName(int number, int count) {
    return NumberedName('p', number, count);
}
std::string ThumbFileName(int number, int count) {
    return NumberedName('t', number, count);
}
std::string LargeCopyName(const std::string& storedName) {
    return storedName.substr(0, storedName.rfind('.')) + ".jpg";
}

std::string DefaultTarget() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return std::string(data) + "/tessera";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share/tessera";
}

void EnsureGuiApplication() {
    if (QCoreApplication::instance()) return;
    // The installer never shows a window; it only needs fonts for the demo photos.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tessera-install";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}

namespace {

struct Failure {
    std::string message;
};

// The bar on a terminal: "\r[#####.....]  45/100", redrawn when it changes.
class Progress {
public:
    Progress(std::ostream& err, bool on, int total) : err_(err), on_(on), total_(total) {}
    // A message that follows a failure starts on a line of its own.
    ~Progress() { Finish(); }
    void Show(int done) {
        if (!on_) return;
        constexpr int kWidth = 30;
        const int filled = int(std::int64_t(done) * kWidth / std::max(1, total_));
        if (filled == filled_ && done != total_ && done - shown_ < std::max(1, total_ / 100))
            return;
        filled_ = filled;
        shown_ = done;
        err_ << "\r[" << std::string(std::size_t(filled), '#')
             << std::string(std::size_t(kWidth - filled), '.') << "]  " << done << '/' << total_
             << std::flush;
        drawn_ = true;
    }
    // Clears the bar's line, so that a message can take it.
    void Clear() {
        if (drawn_) err_ << "\r\x1b[K";
        drawn_ = false;
        filled_ = -1;
    }
    void Finish() {
        if (drawn_) err_ << '\n';
        drawn_ = false;
    }

private:
    std::ostream& err_;
    bool on_;
    int total_;
    int filled_ = -1, shown_ = -1;
    bool drawn_ = false;
};

// A name's bytes fit for a terminal line: a byte that is not part of a UTF-8
// character, and a control character, are written as \xNN.
std::string Printable(std::string_view name) {
    std::string out;
    for (std::size_t at = 0; at < name.size();) {
        const int lead = quint8(name[at]);
        const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const QByteArray bytes(name.data() + at, qsizetype(std::min(length, name.size() - at)));
        const QString text = QString::fromUtf8(bytes);
        if (text.toUtf8() == bytes &&
            !(text.size() == 1 && text[0].category() == QChar::Other_Control)) {
            out += bytes.toStdString();
            at += length;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", lead);
            out += escape;
            ++at;
        }
    }
    return out;
}

std::string Quote(const std::string& path) {
    return "\"" + Printable(path) + "\"";
}

// The absolute, lexically normal form of a path, without a trailing "/".
std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec).lexically_normal();
    std::string text = absolute.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// Checks of the target folder's path made before anything is written.
void CheckTargetPath(const std::string& target) {
    const std::string recorded = target + "/";
    if (target == "/") throw Failure{"the root folder cannot be the installation folder"};
    if (!core::IsCp1252Storable(recorded))
        throw Failure{"the path " + Quote(recorded) +
                      " cannot be stored in the installation record (only Windows-1252 "
                      "characters can)"};
    if (recorded.find('\\') != std::string::npos)
        throw Failure{"the path " + Quote(recorded) + " must not contain \"\\\""};
    std::error_code ec;
    const std::string parent = fs::path(target).parent_path().string();
    if (!fs::exists(parent, ec)) throw Failure{"the folder " + Quote(parent) + " does not exist"};
    if (!fs::is_directory(parent, ec)) throw Failure{Quote(parent) + " is not a folder"};
}

// What the target folder holds now: nothing, or an installation made from
// picture folders (with its record of them), or something else.
struct Existing {
    enum class State { Missing, Empty, FromFolders, Other } state = State::Missing;
    Sources sources;
};

Existing Inspect(const std::string& target) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (!fs::exists(status)) return {};
    if (!fs::is_directory(fs::status(target, ec)) || fs::is_symlink(status))
        throw Failure{Quote(target) + " exists and is not a folder"};
    if (fs::is_empty(target, ec) && !ec) return {Existing::State::Empty, {}};
    const std::optional<core::Bytes> record =
        core::ReadFileBytes(target + "/" + std::string(kSourcesFile));
    if (record) {
        const std::optional<Sources> sources = ParseSources(
            std::string_view(reinterpret_cast<const char*>(record->data()), record->size()));
        if (sources) return {Existing::State::FromFolders, *sources};
    }
    return {Existing::State::Other, {}};
}

// Ends the process at once when the run is cancelled while its new
// installation is being made, rather than once the pictures in the making are
// done: it waits for the writes under way, lets no other begin, leaves the
// removal of the build folder to a process of its own, and ends this one, as
// a failed run ends. Stopped before the new installation takes its place,
// which a cancel no longer interrupts.
class CancelAtOnce {
public:
    CancelAtOnce(const InstallerOptions& options, BuildFolder& folder, std::ostream& out,
                 std::ostream& err)
        : cancel_(options.endAtOnceOnCancel ? options.cancel : nullptr),
          clearBar_(options.progress), folder_(folder), out_(out), err_(err) {
        if (cancel_) thread_ = std::thread([this] { Watch(); });
    }
    ~CancelAtOnce() { Stop(); }
    CancelAtOnce(const CancelAtOnce&) = delete;
    CancelAtOnce& operator=(const CancelAtOnce&) = delete;

    // Held by each write into the build folder.
    std::shared_lock<std::shared_mutex> Writing() const { return std::shared_lock(gate_); }
    void Stop() {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

private:
    void Watch() {
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                // A signal handler can only set the flag: it is looked at now and then.
                if (wake_.wait_for(lock, std::chrono::milliseconds(20),
                                   [this] { return stopped_; }))
                    return;
            }
            if (!cancel_->load()) continue;
            const std::unique_lock writes(gate_);
            {
                const std::lock_guard lock(mutex_);
                if (stopped_) return;
            }
            folder_.RemoveInBackground();
            out_ << std::flush;
            {
                const auto lock = StderrLock(); // not while a decoder's stderr is caught
                if (clearBar_) err_ << "\r\x1b[K";
                err_ << "tessera-install: interrupted\n" << std::flush;
            }
            ::_exit(1);
        }
    }

    const std::atomic<bool>* cancel_;
    bool clearBar_;
    BuildFolder& folder_;
    std::ostream &out_, &err_;
    mutable std::shared_mutex gate_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    std::thread thread_;
};

// The folder in which a run builds its installation. Its files are named in
// messages by their place in the target, the folder the user asked for, not
// by the hidden build folder.
class Build {
public:
    Build(std::string folder, std::string target, const CancelAtOnce& cancel)
        : folder_(std::move(folder)), target_(std::move(target)), cancel_(cancel) {}

    void MakeFolder(std::string_view name) const {
        if (::mkdir(Path(name).c_str(), 0777) != 0) Fail("create", name, std::strerror(errno));
    }
    void Write(const std::string& name, const QByteArray& bytes) const {
        if (bytes.isEmpty()) throw Failure{"cannot encode " + Quote(Shown(name))};
        const auto writing = cancel_.Writing();
        if (!WriteNewFile(Path(name), bytes)) Fail("write", name, std::strerror(errno));
    }
    void WriteBytes(const std::string& name, const core::Bytes& bytes) const {
        Write(name,
              QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    }
    // Links a file of the installation at the target into the new one under
    // `name`, or copies it where the file system cannot link. False when
    // there is no such file.
    bool Link(const std::string& from, const std::string& name) const {
        {
            const auto writing = cancel_.Writing();
            if (::link((target_ + "/" + from).c_str(), Path(name).c_str()) == 0) return true;
        }
        if (errno == ENOENT) return false;
        const std::optional<core::Bytes> bytes = core::ReadFileBytes(target_ + "/" + from);
        if (!bytes)
            throw Failure{"cannot read " + Quote(target_ + "/" + from) + ": " +
                          std::strerror(errno)};
        WriteBytes(name, *bytes);
        return true;
    }
    // Links a file of the installation at the target into the new one again
    // when it was replaced there since it was linked (or is new there).
    void Relink(const std::string& name) const {
        struct stat from {
        }, to{};
        if (::lstat((target_ + "/" + name).c_str(), &from) != 0) return;
        if (::lstat(Path(name).c_str(), &to) == 0) {
            if (from.st_dev == to.st_dev && from.st_ino == to.st_ino) return;
            if (::unlink(Path(name).c_str()) != 0) Fail("write", name, std::strerror(errno));
        }
        Link(name, name);
    }
    // Puts a folder's entries on the disk.
    void SyncFolder(std::string_view name) const {
        const int fd = ::open(Path(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) Fail("write", name, std::strerror(errno));
        const bool ok = ::fsync(fd) == 0;
        const int error = errno;
        ::close(fd);
        if (!ok) Fail("write", name, std::strerror(error));
    }
    // Puts everything written on the disk, so that a failure shows now.
    void Sync() const {
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        const bool ok = ::syncfs(fd) == 0;
        const int error = errno;
        ::close(fd);
        if (!ok) Fail("write", "", std::strerror(error));
    }
    std::string Path(std::string_view name) const {
        return name.empty() ? folder_ : folder_ + "/" + std::string(name);
    }

private:
    std::string Shown(std::string_view name) const {
        return name.empty() ? target_ : target_ + "/" + std::string(name);
    }
    [[noreturn]] void Fail(const char* verb, std::string_view name, const char* reason) const {
        throw Failure{std::string("cannot ") + verb + " " + Quote(Shown(name)) + ": " + reason};
    }

    std::string folder_, target_;
    const CancelAtOnce& cancel_;
};

void WriteDataFolder(const Build& build) {
    const std::string folder = std::string(core::kDataFolder) + "/";
    for (int n = 1; n <= core::kTileCount; ++n)
        build.Write(folder + core::TilePictureName(n), EncodeBmp24(Tile(n)));
    build.Write(folder + std::string(core::kEmptyCellPicture), EncodeBmp24(EmptyCellPicture()));
    build.WriteBytes(folder + std::string(core::kClickWave), core::FormatWave(ClickSound()));
    build.WriteBytes(folder + std::string(core::kCameraWave), core::FormatWave(CameraSound()));
    build.WriteBytes(folder + std::string(core::kDropWave), core::FormatWave(DropSound()));
}

// Removes a folder tree when it goes out of scope, unless released.
class RemoveOnExit {
public:
    explicit RemoveOnExit(std::string path) : path_(std::move(path)) {}
    ~RemoveOnExit() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    void Release() { path_.clear(); }
    void RemoveNow() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
        path_.clear();
    }

private:
    std::string path_;
};

// Holds the lock of the folder that holds the installation, so that two runs
// never work on installations there at once. A run that finds another at work
// there (the daily update while the panel imports, say) waits for it to end;
// a cancel ends the wait.
class ParentLock {
public:
    ParentLock(const std::string& parent, std::ostream& err, const std::atomic<bool>* cancel) {
        fd_ = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
        err << "tessera-install: waiting for another tessera-install at work in " << Quote(parent)
            << '\n'
            << std::flush;
        // A signal that cancels the run interrupts the wait (its handler is
        // installed without SA_RESTART).
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR)
            if (cancel && cancel->load()) {
                ::close(fd_);
                throw Failure{"interrupted"};
            }
    }
    ~ParentLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    ParentLock(const ParentLock&) = delete;
    ParentLock& operator=(const ParentLock&) = delete;

private:
    int fd_ = -1;
};

// How many pictures are made at once: one per processor that this process may use.
int ThreadCount(int asked) {
    if (asked > 0) return asked;
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

// One photo to make: a demo photo, or a picture of the folders (new, or
// changed since its photo was made).
struct Job {
    int number = 0;      // the number it is made under
    int file = -1;       // index into the folders' files; -1 for a demo photo
    bool remake = false; // a changed picture: on failure its photo made before stays
    std::string error;   // why the picture could not be read
};

// Runs make(job) for every job on `threads` threads; `shown` is called on
// this thread with the number done, now and then. The first failure thrown by
// a job stops the rest and is thrown here; so is a cancel.
void RunJobs(std::vector<Job>& jobs, int threads, const std::function<void(Job&)>& make,
             const std::function<void(int)>& shown, const std::atomic<bool>* cancel) {
    std::atomic<std::size_t> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<Failure> failure;
    int running = threads;
    const auto work = [&] {
        while (!stop && !(cancel && cancel->load())) {
            const std::size_t i = next++;
            if (i >= jobs.size()) break;
            try {
                make(jobs[i]);
            } catch (const Failure& f) {
                const std::lock_guard lock(mutex);
                if (!failure) failure = f;
                stop = true;
            } catch (const std::exception& e) {
                const std::lock_guard lock(mutex);
                if (!failure) failure = Failure{e.what()};
                stop = true;
            }
            ++done;
        }
        const std::lock_guard lock(mutex);
        --running;
        wake.notify_one();
    };
    // The pictures' large buffers stay with the process to be used again, rather
    // than going back to the system and being faulted in afresh for each photo.
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 512 << 20);
    // The workers are threads of Qt's global pool: Qt splits a large fill,
    // scaling or conversion over that pool's threads unless it runs on one
    // already, and the handing over costs more than it gains when every
    // processor has a picture of its own to make.
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(std::max(pool->maxThreadCount(), threads));
    for (int t = 0; t < threads; ++t) pool->start(work);
    {
        std::unique_lock lock(mutex);
        while (running > 0) {
            wake.wait_for(lock, std::chrono::milliseconds(50));
            lock.unlock();
            shown(done);
            lock.lock();
        }
    }
    if (failure) throw *failure;
    if (cancel && cancel->load()) throw Failure{"interrupted"};
    shown(done);
}

// The numbers for `count` new photos: after the highest number in use, then
// the gaps that removed photos left, lowest first; fewer when they run out.
std::vector<int> FreeNumbers(const std::vector<bool>& used, int count) {
    std::vector<int> numbers;
    int highest = 0;
    for (int n = 1; n <= kMaxPhotos; ++n)
        if (used[std::size_t(n)]) highest = n;
    for (int n = highest + 1; n <= kMaxPhotos && int(numbers.size()) < count; ++n)
        numbers.push_back(n);
    for (int n = 1; n < highest && int(numbers.size()) < count; ++n)
        if (!used[std::size_t(n)]) numbers.push_back(n);
    return numbers;
}

// The four stored files of a photo number: photo and thumbnail, and their large copies.
std::array<std::string, 4> StoredNames(int number, int width) {
    const int count = width == 5 ? 10000 : 1;
    const std::string photo = PhotoFileName(number, count), thumb = ThumbFileName(number, count);
    return {std::string(core::kPhotoFolder) + "/" + photo,
            std::string(core::kPhotoFolder) + "/" + LargeCopyName(photo),
            std::string(core::kThumbFolder) + "/" + thumb,
            std::string(core::kThumbFolder) + "/" + LargeCopyName(thumb)};
}

// The width of the numbers in the stored names of an installation.
int StoredWidth(const std::string& installation, const Sources& sources) {
    if (sources.photos.empty()) return 4;
    const int number = sources.photos.front().number;
    return fs::exists(installation + "/" + StoredNames(number, 4)[0]) ? 4 : 5;
}

std::string Plural(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Exchanges the new installation with the one at `target`: each name then
// names the other's folder, in one step where the file system can.
void Exchange(const std::string& build, const std::string& target, const std::string& aside) {
    if (::renameat2(AT_FDCWD, build.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0)
        return;
    if (errno != EINVAL && errno != ENOSYS)
        throw Failure{"cannot replace " + Quote(target) + ": " + std::strerror(errno)};
    if (::rename(target.c_str(), aside.c_str()) != 0)
        throw Failure{"cannot replace " + Quote(target) + ": " + std::strerror(errno)};
    if (::rename(build.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::rename(aside.c_str(), target.c_str());
        throw Failure{"cannot replace " + Quote(target) + ": " + std::strerror(error)};
    }
    ::rename(aside.c_str(), build.c_str());
}

int Install(const InstallerOptions& options, std::ostream& out, std::ostream& err) {
    using Source = InstallerOptions::Source;
    const bool demo = options.source == Source::Demo;
    std::string target = options.target;
    if (target.empty() && options.source == Source::Update) {
        const std::optional<std::string> recorded = core::ReadInstallDir(core::WindowsFolder());
        if (!recorded) throw Failure{"no installation is recorded; name the one to update"};
        target = *recorded;
    }
    if (target.empty() && options.source == Source::Photos) {
        target = DefaultTarget();
        std::error_code ec;
        fs::create_directories(fs::path(target).parent_path(), ec);
    }
    if (target.empty()) throw Failure{"no installation folder given"};
    target = AbsolutePath(target);
    CheckTargetPath(target);
    if (demo && (options.demoCount < 1 || options.demoCount > kMaxPhotos))
        throw Failure{"the number of demo photos must be from 1 to " + std::to_string(kMaxPhotos)};

    const std::string parent = fs::path(target).parent_path().string();
    const ParentLock lock(parent, err, options.cancel);
    const Existing existing = Inspect(target);
    const bool update = existing.state == Existing::State::FromFolders;
    if (options.source == Source::Update && !update)
        throw Failure{existing.state == Existing::State::Missing
                          ? Quote(target) + " does not exist"
                          : Quote(target) +
                                " was not made from picture folders by tessera-install"};
    if (existing.state == Existing::State::Other || (demo && update))
        throw Failure{Quote(target) + " already holds files; choose a new or empty folder"};

    // The folders: those the installation was made from, then the ones named.
    std::vector<std::string> folders = existing.sources.folders;
    for (const std::string& dir : options.photoDirs) {
        if (dir.empty()) throw Failure{"empty folder name"};
        const std::string folder = AbsolutePath(dir);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }

    // What to make: every picture of the folders that is new or changed.
    FolderContents contents;
    if (!demo) {
        std::string error;
        std::size_t failed = 0;
        std::optional<FolderContents> walked = WalkFolders(folders, target, &error, &failed);
        if (!walked)
            throw Failure{"cannot read the folder " + Quote(folders[failed]) + " (" + error + ")"};
        contents = std::move(*walked);
    }
    std::vector<SkippedFile> skipped = std::move(contents.skipped);
    std::map<std::string, const SourcePhoto*> recorded;
    for (const SourcePhoto& photo : existing.sources.photos) recorded[photo.file.path] = &photo;
    std::vector<bool> used(kMaxPhotos + 1, false);
    Sources sources{folders, {}};
    std::vector<Job> jobs, fresh;
    if (demo)
        for (int n = 1; n <= options.demoCount; ++n) jobs.push_back({n, -1, false, {}});
    for (std::size_t i = 0; i < contents.files.size(); ++i) {
        const SourceFile& file = contents.files[i];
        const auto old = recorded.find(file.path);
        if (old != recorded.end() && !used[std::size_t(old->second->number)]) {
            used[std::size_t(old->second->number)] = true;
            if (old->second->file.SameAs(file))
                sources.photos.push_back(*old->second);
            else
                jobs.push_back({old->second->number, int(i), true, {}});
            old->second = nullptr; // taken
            recorded.erase(old);
        } else if (LooksLikePicture(file.path)) {
            fresh.push_back({0, int(i), false, {}});
        } else {
            skipped.push_back({file.path, "not a picture of a kind that can be read here", i});
        }
    }
    std::vector<int> gone;
    for (const auto& [path, photo] : recorded) gone.push_back(photo->number);
    const std::vector<int> numbers = FreeNumbers(used, int(fresh.size()));
    for (std::size_t k = 0; k < fresh.size(); ++k) {
        if (k < numbers.size()) {
            fresh[k].number = numbers[k];
            jobs.push_back(fresh[k]);
        } else {
            skipped.push_back({contents.files[std::size_t(fresh[k].file)].path,
                               "no photo number left: an installation holds at most " +
                                   std::to_string(kMaxPhotos) + " photos",
                               std::size_t(fresh[k].file)});
        }
    }
    const auto tellSkipped = [&] {
        std::stable_sort(skipped.begin(), skipped.end(),
                         [](const SkippedFile& a, const SkippedFile& b) { return a.at < b.at; });
        for (const SkippedFile& file : skipped)
            err << "tessera-install: skipped " << Printable(file.path) << ": " << file.reason
                << '\n';
        err << std::flush;
    };
    if (!demo && !update && jobs.empty()) {
        tellSkipped();
        throw Failure{"no pictures in " + Quote(folders.front()) +
                      (folders.size() > 1 ? " and the other folders" : "")};
    }

    const int oldWidth = update ? StoredWidth(target, existing.sources) : 4;
    int highest = 0;
    for (int n = 1; n <= kMaxPhotos; ++n)
        if (used[std::size_t(n)]) highest = n;
    for (const Job& job : jobs) highest = std::max(highest, job.number);
    const int width = std::max(oldWidth, highest > 9999 ? 5 : 4);
    const bool nothingChanged = update && jobs.empty() && gone.empty() && width == oldWidth &&
                                folders == existing.sources.folders;
    const auto report = [&](int installed) {
        tellSkipped();
        out << "Installed " << Plural(installed, "photo", "photos") << ", skipped "
            << skipped.size();
        if (update)
            out << "; removed " << gone.size() << ", kept "
                << sources.photos.size() - std::size_t(installed);
        out << '\n' << std::flush;
    };
    if (nothingChanged) {
        if (options.source == Source::Photos &&
            core::ReadInstallDir(core::WindowsFolder()) != target + "/" &&
            !core::WriteInstallRecord(core::WindowsFolder(), target + "/"))
            throw Failure{"cannot write the installation record in " +
                          Quote(core::WindowsFolder())};
        report(0);
        return 0;
    }
    EnsureGuiApplication();

    RemoveLeftoverBuildFolders(target);
    BuildFolder buildFolder;
    if (!buildFolder.Create(target))
        throw Failure{"cannot create a folder in " + Quote(parent) + ": " + std::strerror(errno)};
    CancelAtOnce cancelAtOnce(options, buildFolder, out, err);
    const Build build(buildFolder.Installation(), target, cancelAtOnce);
    const std::string data = std::string(core::kDataFolder);
    for (std::string_view folder : {core::kPhotoFolder, core::kThumbFolder, core::kDataFolder})
        build.MakeFolder(folder);
    const auto linkPhoto = [&](int number) {
        const auto from = StoredNames(number, oldWidth), to = StoredNames(number, width);
        bool whole = true;
        for (std::size_t f = 0; f < from.size(); ++f)
            if (!build.Link(from[f], to[f]) && f % 2 == 0)
                whole = false; // a stored file is missing (a large copy may be)
        return whole;
    };
    // The kept photos and the data folder are linked into the new installation
    // on a thread of their own while the pictures are made: linking is the file
    // system's work, making them the processors'.
    std::vector<Job> missing; // kept photos whose stored files went missing: made again
    const auto linkKept = [&] {
        std::vector<SourcePhoto> kept;
        for (const SourcePhoto& photo : sources.photos) {
            if (linkPhoto(photo.number)) {
                kept.push_back(photo);
                continue;
            }
            const auto at =
                std::find_if(contents.files.begin(), contents.files.end(),
                             [&](const SourceFile& f) { return f.path == photo.file.path; });
            missing.push_back({photo.number, int(at - contents.files.begin()), true, {}});
        }
        sources.photos = std::move(kept);
        const std::string oldData = target + "/" + data;
        std::error_code ec;
        for (fs::directory_iterator it(oldData, ec); !ec && it != fs::directory_iterator();
             it.increment(ec))
            if (it->is_regular_file(ec)) {
                const std::string name = data + "/" + it->path().filename().string();
                build.Link(name, name);
            }
        if (ec) throw Failure{"cannot read " + Quote(oldData) + ": " + ec.message()};
    };
    std::exception_ptr linkFailure;
    std::thread linking;
    if (update)
        linking = std::thread([&] {
            try {
                linkKept();
            } catch (...) {
                linkFailure = std::current_exception();
            }
        });
    else
        WriteDataFolder(build);
    // Joined however this run ends: the thread works on this run's folders.
    struct Joiner {
        std::thread& thread;
        ~Joiner() {
            if (thread.joinable()) thread.join();
        }
    } joinLinking{linking};

    Progress progress(err, options.progress, int(jobs.size()));
    const auto shown = [&](int done) {
        const auto lock = StderrLock(); // not while a decoder's stderr is caught
        progress.Show(done);
        if (options.progressLines) out << done << '/' << jobs.size() << '\n' << std::flush;
    };
    int lastShown = -1;
    const auto shownOnce = [&](int done) {
        if (done != lastShown) shown(done);
        lastShown = done;
    };
    const auto makeJob = [&](Job& job) {
        std::optional<StoredPhoto> stored;
        if (job.file < 0) {
            stored = MakeDemoStoredPhoto(job.number);
        } else {
            QString error;
            stored = MakeStoredPhoto(contents.files[std::size_t(job.file)].path, &error);
            if (!stored) {
                job.error = error.toStdString();
                return;
            }
        }
        const auto names = StoredNames(job.number, width);
        const QByteArray* files[] = {&stored->photo, &stored->largePhoto, &stored->thumb,
                                     &stored->largeThumb};
        for (std::size_t f = 0; f < names.size(); ++f) build.Write(names[f], *files[f]);
    };
    RunJobs(jobs, ThreadCount(options.threads), makeJob, shownOnce, options.cancel);
    if (linking.joinable()) linking.join();
    if (linkFailure) std::rethrow_exception(linkFailure);
    if (!missing.empty()) {
        RunJobs(
            missing, ThreadCount(options.threads), makeJob, [](int) {}, options.cancel);
        jobs.insert(jobs.end(), missing.begin(), missing.end());
    }
    progress.Finish();

    // Pictures that could not be read: new ones give up their numbers to the
    // next, changed ones keep the photo made before.
    int installed = 0;
    std::size_t nextNumber = 0;
    std::vector<int> freshNumbers;
    for (const Job& job : jobs)
        if (!job.remake) freshNumbers.push_back(job.number);
    for (Job& job : jobs) {
        const SourceFile* file = job.file >= 0 ? &contents.files[std::size_t(job.file)] : nullptr;
        if (!job.error.empty()) {
            skipped.push_back({file->path,
                               job.error + (job.remake ? "; its photo made before stays" : ""),
                               std::size_t(job.file)});
            if (job.remake) {
                linkPhoto(job.number);
                sources.photos.push_back(
                    *std::find_if(existing.sources.photos.begin(), existing.sources.photos.end(),
                                  [&](const SourcePhoto& p) { return p.number == job.number; }));
            }
            continue;
        }
        ++installed;
        if (!job.remake) {
            const int number = freshNumbers[nextNumber++];
            if (number != job.number) {
                const auto from = StoredNames(job.number, width), to = StoredNames(number, width);
                for (std::size_t f = 0; f < from.size(); ++f)
                    if (::rename(build.Path(from[f]).c_str(), build.Path(to[f]).c_str()) != 0)
                        throw Failure{"cannot write " + Quote(target + "/" + to[f]) + ": " +
                                      std::strerror(errno)};
                job.number = number;
            }
        }
        if (file) sources.photos.push_back({job.number, *file});
    }
    if (!demo && sources.photos.empty())
        throw Failure{update
                          ? "none of the pictures in the folders could be read; " + Quote(target) +
                                " is left as it was"
                          : "none of the pictures in " + Quote(folders.front()) + " could be read"};
    std::sort(sources.photos.begin(), sources.photos.end(),
              [](const SourcePhoto& a, const SourcePhoto& b) { return a.number < b.number; });

    if (!demo) {
        const std::string text = FormatSources(sources);
        build.Write(std::string(kSourcesFile), QByteArray::fromStdString(text));
    }
    build.Sync();
    cancelAtOnce.Stop();

    const std::string windows = core::WindowsFolder();
    const bool record =
        options.source != Source::Update && core::ReadInstallDir(windows) != target + "/";
    if (update) {
        // The editor may save arrangements while the update runs. Its writers
        // hold the lock of the data folder for each file; under that lock the
        // current files are taken over again where they were replaced since
        // they were linked, brought in step, and the new installation takes
        // the old one's place. A writer that waited then writes into the new one.
        if (options.lastStep) options.lastStep(false);
        {
            const core::FolderLock dataLock(target + "/" + data);
            for (const std::string& name : ArrangementFiles(target + "/" + data))
                build.Relink(data + "/" + name);
            if (!gone.empty() || width != oldWidth) {
                const std::set<int> removed(gone.begin(), gone.end());
                std::string error;
                if (!UpdateArrangements(
                        build.Path(data),
                        [&](int number) -> std::optional<std::string> {
                            if (removed.count(number)) return std::nullopt;
                            return PhotoFileName(number, width == 5 ? 10000 : 1);
                        },
                        &error))
                    throw Failure{error};
            }
            build.SyncFolder(data);
            if (options.lastStep) options.lastStep(true);
            Exchange(build.Path(""), target, buildFolder.Path() + "/old");
            if (record && !core::WriteInstallRecord(windows, target + "/")) {
                Exchange(build.Path(""), target, buildFolder.Path() + "/old");
                throw Failure{"cannot write the installation record in " + Quote(windows)};
            }
        }
        if (options.removeInBackground) buildFolder.RemoveInBackground();
    } else {
        // Into place: rename replaces an empty target folder, and fails on one
        // that has meanwhile received files.
        std::error_code ec;
        const bool targetExisted = fs::is_directory(target, ec);
        if (::rename(build.Path("").c_str(), target.c_str()) != 0)
            throw Failure{"cannot create " + Quote(target) + ": " + std::strerror(errno)};
        RemoveOnExit removeTarget(target);
        // The record comes last, so that it never names a half-made installation.
        fs::create_directories(windows, ec);
        if (!core::WriteInstallRecord(windows, target + "/")) {
            removeTarget.RemoveNow();
            // An empty target folder that was there before is left as it was.
            if (targetExisted) ::mkdir(target.c_str(), 0777);
            throw Failure{"cannot write the installation record in " + Quote(windows)};
        }
        removeTarget.Release();
    }
    report(installed);
    return 0;
}

} // namespace

int RunInstaller(const InstallerOptions& options, std::ostream& out, std::ostream& err) {
    try {
        return Install(options, out, err);
    } catch (const Failure& failure) {
        err << "tessera-install: " << failure.message << '\n' << std::flush;
        return 1;
    } catch (const std::exception& e) {
        err << "tessera-install: " << e.what() << '\n' << std::flush;
        return 1;
    }
}

} // namespace install
