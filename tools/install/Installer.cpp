#include "Installer.h"

#include "BuildFolder.h"
#include "DemoPhotos.h"
#include "Import.h"
#include "Pictures.h"
#include "Sounds.h"
#include "Tiles.h"

#include "core/Installation.h"
#include "core/SystemFolders.h"
#include "core/Text.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <sys/stat.h>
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

// Checks of the target folder made before anything is written.
void CheckTarget(const std::string& target) {
    const std::string recorded = target + "/";
    if (target == "/") throw Failure{"the root folder cannot be the installation folder"};
    if (!core::IsCp1252Storable(recorded))
        throw Failure{"the path " + Quote(recorded) +
                      " cannot be stored in the installation record (only Windows-1252 "
                      "characters can)"};
    if (recorded.find('\\') != std::string::npos)
        throw Failure{"the path " + Quote(recorded) + " must not contain \"\\\""};
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (fs::exists(status)) {
        if (!fs::is_directory(fs::status(target, ec)) || fs::is_symlink(status))
            throw Failure{Quote(target) + " exists and is not a folder"};
        if (!fs::is_empty(target, ec) || ec)
            throw Failure{Quote(target) + " already holds files; choose a new or empty folder"};
    }
    const std::string parent = fs::path(target).parent_path().string();
    if (!fs::exists(parent, ec)) throw Failure{"the folder " + Quote(parent) + " does not exist"};
    if (!fs::is_directory(parent, ec)) throw Failure{Quote(parent) + " is not a folder"};
}

// The folder in which a run builds its installation. Its files are named in
// messages by their place in the target, the folder the user asked for, not
// by the hidden build folder.
class Build {
public:
    Build(std::string folder, std::string target)
        : folder_(std::move(folder)), target_(std::move(target)) {}

    void MakeFolder(std::string_view name) const {
        if (::mkdir(Path(name).c_str(), 0777) != 0) Fail("create", name, std::strerror(errno));
    }
    void Write(const std::string& name, const QByteArray& bytes) const {
        if (bytes.isEmpty()) throw Failure{"cannot encode " + Quote(Shown(name))};
        if (!WriteNewFile(Path(name), bytes)) Fail("write", name, std::strerror(errno));
    }
    void WriteBytes(const std::string& name, const core::Bytes& bytes) const {
        Write(name,
              QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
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

private:
    std::string Path(std::string_view name) const {
        return name.empty() ? folder_ : folder_ + "/" + std::string(name);
    }
    std::string Shown(std::string_view name) const {
        return name.empty() ? target_ : target_ + "/" + std::string(name);
    }
    [[noreturn]] void Fail(const char* verb, std::string_view name, const char* reason) const {
        throw Failure{std::string("cannot ") + verb + " " + Quote(Shown(name)) + ": " + reason};
    }

    std::string folder_, target_;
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

int Install(const InstallerOptions& options, std::ostream& err) {
    if (options.target.empty()) throw Failure{"no installation folder given"};
    const std::string target = AbsolutePath(options.target);
    CheckTarget(target);

    // What to install: a list of sources, each producing one photo.
    std::vector<std::string> sources;
    int count = 0;
    if (options.source == InstallerOptions::Source::Demo) {
        if (options.demoCount < 1 || options.demoCount > kMaxPhotos)
            throw Failure{"the number of demo photos must be from 1 to " +
                          std::to_string(kMaxPhotos)};
        count = options.demoCount;
    } else {
        const std::optional<std::vector<std::string>> found = ListImportable(options.photosDir);
        if (!found) throw Failure{"cannot read the folder " + Quote(options.photosDir)};
        if (found->empty())
            throw Failure{"no JPEG, PNG or BMP files in " + Quote(options.photosDir)};
        if (found->size() > kMaxPhotos)
            throw Failure{Quote(options.photosDir) + " holds " + std::to_string(found->size()) +
                          " pictures; at most " + std::to_string(kMaxPhotos) + " can be installed"};
        sources = *found;
        count = int(sources.size());
    }
    EnsureGuiApplication();

    RemoveLeftoverBuildFolders(target);
    BuildFolder buildFolder;
    if (!buildFolder.Create(target))
        throw Failure{"cannot create a folder in " +
                      Quote(fs::path(target).parent_path().string()) + ": " + std::strerror(errno)};
    const Build build(buildFolder.Installation(), target);
    const std::string photos = std::string(core::kPhotoFolder) + "/";
    const std::string thumbs = std::string(core::kThumbFolder) + "/";
    for (std::string_view folder : {core::kPhotoFolder, core::kThumbFolder, core::kDataFolder})
        build.MakeFolder(folder);
    WriteDataFolder(build);

    Progress progress(err, options.progress, count);
    int installed = 0;
    for (int i = 0; i < count; ++i) {
        if (options.cancel && options.cancel->load()) throw Failure{"interrupted"};
        progress.Show(i);
        QImage photo, thumb;
        if (options.source == InstallerOptions::Source::Demo) {
            photo = DemoPhoto(i + 1);
            thumb = FitToBox(photo, kThumbSize);
        } else {
            QString error;
            const std::optional<QImage> picture = LoadPhoto(sources[i], kPhotoSize, &error);
            if (!picture) {
                progress.Clear();
                err << "tessera-install: skipped " << Printable(sources[i]) << ": "
                    << error.toStdString() << '\n';
                continue;
            }
            photo = FitToBox(*picture, kPhotoSize);
            thumb = FitToBox(*picture, kThumbSize);
        }
        ++installed;
        build.Write(photos + PhotoFileName(installed, count), EncodeBmp24(photo));
        build.Write(thumbs + ThumbFileName(installed, count), EncodeBmp24(thumb));
    }
    progress.Show(count);
    progress.Finish();
    if (installed == 0)
        throw Failure{"none of the pictures in " + Quote(options.photosDir) + " could be read"};
    build.Sync();

    // Into place: rename replaces an empty target folder, and fails on one that
    // has meanwhile received files.
    std::error_code ec;
    const bool targetExisted = fs::is_directory(target, ec);
    if (::rename(buildFolder.Installation().c_str(), target.c_str()) != 0)
        throw Failure{"cannot create " + Quote(target) + ": " + std::strerror(errno)};
    RemoveOnExit removeTarget(target);

    // The record comes last, so that it never names a half-made installation.
    const std::string windows = core::WindowsFolder();
    fs::create_directories(windows, ec);
    if (!core::WriteInstallRecord(windows, target + "/")) {
        removeTarget.RemoveNow();
        // An empty target folder that was there before is left as it was.
        if (targetExisted) ::mkdir(target.c_str(), 0777);
        throw Failure{"cannot write the installation record in " + Quote(windows)};
    }
    removeTarget.Release();
    if (options.progress)
        err << "Installed " << installed << " photos in " << target << "/\n" << std::flush;
    return 0;
}

} // namespace

int RunInstaller(const InstallerOptions& options, std::ostream& err) {
    try {
        return Install(options, err);
    } catch (const Failure& failure) {
        err << "tessera-install: " << failure.message << '\n' << std::flush;
        return 1;
    } catch (const std::exception& e) {
        err << "tessera-install: " << e.what() << '\n' << std::flush;
        return 1;
    }
}

} // namespace install
