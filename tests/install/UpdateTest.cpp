// Running the installer again on an installation made from folders: it comes
// in step with them and keeps what the user made.
#include "Arrangements.h"
#include "InstallFixture.h"

#include "core/Arrangement.h"

#include <QBuffer>
#include <QImageWriter>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <utility>

using namespace install;

namespace {

// PNG loses nothing, so the colour survives into the stored BMP and the tests can compare it
// exactly, without Near.
QByteArray Png(QColor colour, QSize size = {200, 300}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Replaces the bytes of a file that is already there and gives it new times. The folder must
// exist; empty bytes make an empty file.
void Save(const std::string& path, const QByteArray& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.constData(), bytes.size());
}

// Every file of a folder tree by its path inside it, with its bytes.
using Tree = std::map<std::string, QByteArray>;
// The keys keep their leading slash, as in "/PHOTOS/p0001.bmp", provided root is given without one
// at its end. Folders have no entry of their own, and a file that cannot be opened is left out.
Tree ReadTree(const std::string& root) {
    Tree tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            if (std::ifstream file{entry.path(), std::ios::binary})
                tree[entry.path().string().substr(root.size())] =
                    QByteArray::fromStdString({std::istreambuf_iterator<char>(file), {}});
    return tree;
}

// The stored photo names of an arrangement file (saver or calendar layout).
std::vector<std::string> PhotoNames(const std::string& path, bool calendar) {
    // A file that cannot be read gives an empty list, the same as an arrangement without entries.
    const std::optional<core::Bytes> bytes = core::ReadFileBytes(path);
    std::vector<std::string> names;
    if (!bytes) return names;
    // An empty lookup: the names must come from the file itself, not from the photos that are
    // installed.
    const core::PhotoLookup none({});
    const core::FileKind kind =
        path.find("PS") != std::string::npos ? core::FileKind::Set : core::FileKind::Live;
    // Cuts after the last separator of either kind, as the paths mix both: "/PHOTOS\p0002.bmp"
    // gives "p0002.bmp". Without a separator, npos + 1 wraps to 0 and the whole name stays.
    const auto last = [](const std::string& p) { return p.substr(p.find_last_of("\\/") + 1); };
    if (calendar)
        for (const auto& entry : core::ParseCalendar(*bytes, kind, "\\", none))
            names.push_back(last(entry.photoPath));
    else
        for (const auto& entry : core::ParseSaver(*bytes, kind, "\\", none))
            names.push_back(last(entry.photoPath));
    return names;
}

// The entry an editor would save for photo n. The thumbnail's name is the photo's with its first
// letter changed: for n = 2, p0002.bmp and t0002.bmp. A count of 1 asks for the names of a small
// installation, with four digits.
core::SaverEntry SaverOf(const std::string& target, int n) {
    const std::string name = PhotoFileName(n, 1);
    return {target + "/PHOTOS\\" + name, target + "/TNS\\t" + name.substr(1), std::int16_t(n)};
}
core::CalendarEntry CalendarOf(const std::string& target, int month, int n) {
    const core::SaverEntry s = SaverOf(target, n);
    // The calendar entry takes the thumbnail before the photo, the reverse of the saver entry;
    // swapping them would still compile.
    return {2026, std::int16_t(month), s.thumbPath, s.photoPath, std::int16_t(n)};
}

// Starts tessera-install with `arguments`, its output into `out`; its pid.
pid_t SpawnInstaller(std::vector<std::string> arguments, int out) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    // A string of its own, like the arguments taken by value, because argv wants pointers to
    // writable characters. They need to live only until posix_spawn returns.
    std::string program = TESSERA_INSTALL_BIN;
    std::vector<char*> argv{program.data()};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself and does not set errno, so the status is what
    // tells whether pid is valid. Standard error is not redirected and appears with the test's
    // own.
    const int status = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return status == 0 ? pid : -1;
}

} // namespace

class Update : public InstallTest {
protected:
    // An installation of a, b, c, d (red, green, blue, yellow: photos 1 to 4)
    // whose saver arrangement shows b and d, whose calendar has d and a, and
    // whose named set 1 holds the same.
    void SetUp() override {
        // Sets root first, from which both folders below are named.
        InstallTest::SetUp();
        pictures = root + "/pictures";
        target = root + "/install";
        std::filesystem::create_directories(pictures + "/sub");
        Save(pictures + "/a.png", Png(Qt::red));
        Save(pictures + "/b.png", Png(Qt::green));
        Save(pictures + "/sub/c.png", Png(Qt::blue));
        Save(pictures + "/sub/d.png", Png(Qt::yellow));
        // The folders are walked in path order, which gives a, b, sub/c and sub/d the numbers 1 to
        // 4. The cases below count on these numbers.
        ASSERT_EQ(RunPhotos(pictures, target), 0) << errors.str();
        const std::string dir = target + "/";
        ASSERT_TRUE(
            core::WriteSaver(core::SaverFilePath(dir), {SaverOf(target, 2), SaverOf(target, 4)}));
        ASSERT_TRUE(core::WriteCalendar(core::CalendarFilePath(dir),
                                        {CalendarOf(target, 1, 4), CalendarOf(target, 2, 1)}));
        // The set is copied from the arrangements in use, so these must be written before it. The
        // snapshot comes last and holds them all.
        ASSERT_TRUE(core::WriteSetList(dir, {{"Summer", 1}}));
        ASSERT_TRUE(core::CopySet(dir, 1));
        before = ReadTree(target);
    }

    // Names the target alone: the folders to walk come from the record in the installation.
    int RunUpdate() {
        InstallerOptions options;
        options.source = InstallerOptions::Source::Update;
        options.target = target;
        return Run(options);
    }
    // The middle of the 282 x 422 photo. Pictures are centred there, so the point lies in the
    // picture whatever its shape and never in a black bar.
    QColor Centre(int number) {
        return QImage(QString::fromStdString(target + "/PHOTOS/" + PhotoFileName(number, 1)))
            .pixelColor(141, 211);
    }

    std::string pictures, target;
    Tree before;
    pid_t waiter = -1; // a process that saves while the update runs
};

TEST_F(Update, BringsTheInstallationInStepAndKeepsTheRest) {
    struct Case {
        // Each case changes the pictures folder and then names the photos that must be made or
        // removed, the names left in the arrangements and the exact summary. Photos 2 and 4 are in
        // the saver, 4 and 1 in the calendar, and 3 in neither.
        const char* name;
        std::function<void(const std::string&)> change; // on the pictures folder
        std::vector<int> made;                          // photo numbers made (again)
        std::vector<int> removed;
        std::vector<std::string> saver, calendar; // photo names left in SAV.DAT, CAL.DAT
        const char* summary;
    } cases[] = {
        // clang-format off
        {"nothing changed", [](const std::string&) {}, {}, {},
         {"p0002.bmp", "p0004.bmp"}, {"p0004.bmp", "p0001.bmp"},
         "Installed 0 photos, skipped 0; removed 0, kept 4\n"},
        {"a picture added", [](const std::string& p) { Save(p + "/sub/aa.png", Png(Qt::cyan)); },
         {5}, {}, {"p0002.bmp", "p0004.bmp"}, {"p0004.bmp", "p0001.bmp"},
         "Installed 1 photo, skipped 0; removed 0, kept 4\n"},
        {"a picture changed", [](const std::string& p) { Save(p + "/b.png", Png(Qt::magenta, {300, 200})); },
         {2}, {}, {"p0002.bmp", "p0004.bmp"}, {"p0004.bmp", "p0001.bmp"},
         "Installed 1 photo, skipped 0; removed 0, kept 3\n"},
        {"content changed under the same size and time",
         [](const std::string& p) {
             // The times are read before the file is rewritten and put back afterwards. The file's
             // change time still moves, as no call can set it, so it is the trace that such an
             // edit leaves.
             struct stat status {};
             ::stat((p + "/b.png").c_str(), &status);
             Save(p + "/b.png", Png(Qt::magenta));
             const timespec times[2] = {status.st_atim, status.st_mtim};
             ::utimensat(AT_FDCWD, (p + "/b.png").c_str(), times, 0);
         },
         {2}, {}, {"p0002.bmp", "p0004.bmp"}, {"p0004.bmp", "p0001.bmp"},
         "Installed 1 photo, skipped 0; removed 0, kept 3\n"},
        {"an unused picture removed", [](const std::string& p) { std::filesystem::remove(p + "/sub/c.png"); },
         {}, {3}, {"p0002.bmp", "p0004.bmp"}, {"p0004.bmp", "p0001.bmp"},
         "Installed 0 photos, skipped 0; removed 1, kept 3\n"},
        {"a picture of the calendar and the set removed",
         [](const std::string& p) { std::filesystem::remove(p + "/sub/d.png"); },
         {}, {4}, {"p0002.bmp"}, {"p0001.bmp"},
         "Installed 0 photos, skipped 0; removed 1, kept 3\n"},
        // clang-format on
    };
    // Copies of the untouched state. Each case starts from them, so no case sees what another one
    // changed.
    const std::string saved = root + "/saved", savedPictures = root + "/saved-pictures";
    std::filesystem::copy(target, saved, std::filesystem::copy_options::recursive);
    std::filesystem::copy(pictures, savedPictures,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::copy_symlinks);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(target);
        std::filesystem::remove_all(pictures);
        std::filesystem::copy(saved, target, std::filesystem::copy_options::recursive);
        // The copy has new times; the record is brought to them.
        std::filesystem::copy(savedPictures, pictures, std::filesystem::copy_options::recursive);
        ASSERT_EQ(RunPhotos(pictures, target), 0) << errors.str();
        // Taken again after the run above, because that run rewrites the record of the sources
        // with the times of the copied pictures.
        before = ReadTree(target);
        c.change(pictures);

        ASSERT_EQ(RunUpdate(), 0) << errors.str();
        EXPECT_EQ(output.str(), c.summary);
        EXPECT_EQ(errors.str(), "");
        const Tree after = ReadTree(target);
        // Every stored file is as before, byte for byte, but those of the
        // photos made or removed, the arrangement files that named a removed
        // photo, and the record of the sources.
        for (const auto& [path, bytes] : before) {
            SCOPED_TRACE(path);
            // Takes the four digits before the extension, so a photo, its thumbnail and their .jpg
            // copies all give one number: "/TNS/t0002.jpg" becomes "p0002.bmp" and then 2. Other
            // files give a meaningless number, which is why photo is asked for as well.
            const int number = StoredPhotoNumber("p" + path.substr(path.size() - 8, 4) + ".bmp");
            const bool photo = path.starts_with("/PHOTOS/") || path.starts_with("/TNS/");
            const bool removed = photo && std::count(c.removed.begin(), c.removed.end(), number);
            const bool made = photo && std::count(c.made.begin(), c.made.end(), number);
            // Only photo 4 is both removed in a case and named in an arrangement. Removing photo 3
            // must leave these files untouched, to the byte.
            const bool arrangement = !c.removed.empty() && c.removed[0] == 4 &&
                                     (path.ends_with("SAV.DAT") || path.ends_with("CAL.DAT") ||
                                      path.ends_with("PSS1.DAT") || path.ends_with("PSC1.DAT"));
            if (removed)
                EXPECT_FALSE(after.count(path));
            else if (made)
                EXPECT_NE(after.at(path), bytes);
            else if (!arrangement && path != "/SOURCES.TXT")
                EXPECT_TRUE(after.count(path) && after.at(path) == bytes);
        }
        // The loop above goes over the old files and so cannot see a new photo such as 5; this
        // looks for it, and for the large copy of its thumbnail.
        for (int number : c.made)
            EXPECT_TRUE(after.count("/PHOTOS/" + PhotoFileName(number, 1)) &&
                        after.count("/TNS/" + LargeCopyName(ThumbFileName(number, 1))));
        // The arrangements and the set keep their other entries, as valid files.
        const std::string data = target + "/DATA/";
        EXPECT_EQ(PhotoNames(data + "SAV.DAT", false), c.saver);
        EXPECT_EQ(PhotoNames(data + "PSS1.DAT", false), c.saver);
        EXPECT_EQ(PhotoNames(data + "CAL.DAT", true), c.calendar);
        EXPECT_EQ(PhotoNames(data + "PSC1.DAT", true), c.calendar);
        // The list of sets stays the same even when a set loses an entry.
        EXPECT_EQ(after.at("/DATA/CSEL.DAT"), before.at("/DATA/CSEL.DAT"));
        // Two entries give 4 + 2 * 24 = 52 bytes and one gives 28, so bytes left over from the
        // longer file would be noticed.
        EXPECT_EQ(core::ReadFileBytes(data + "SAV.DAT")->size(),
                  4 + c.saver.size() * (2 + 10 + 2 + 10));
        // A run inside the test process has cleared its build folder by the time it returns. The
        // tests that start tessera-install have to wait for that instead.
        EXPECT_FALSE(HasHiddenEntries(root));
    }
}

TEST_F(Update, RemadePhotosShowTheirNewPicturesAndKeptOnesAreNotRewritten) {
    // Remembers which file photo 1 is. Equal bytes would not tell a kept photo from one made
    // again; the inode number does.
    struct stat kept {};
    ASSERT_EQ(::stat((target + "/PHOTOS/p0001.bmp").c_str(), &kept), 0);
    Save(pictures + "/b.png", Png(Qt::magenta, {300, 200}));
    // Gets number 5, the next after the highest, although its path sorts before sub/c.png. Photos
    // that have a number keep it.
    Save(pictures + "/e.png", Png(Qt::cyan));
    ASSERT_EQ(RunPhotos(pictures, target), 0) << errors.str();
    EXPECT_EQ(Centre(2), QColor(Qt::magenta));
    EXPECT_EQ(Centre(5), QColor(Qt::cyan));
    EXPECT_EQ(Centre(1), QColor(Qt::red));
    // The kept photo is the same file: linked into the new installation, not made again.
    struct stat now {};
    ASSERT_EQ(::stat((target + "/PHOTOS/p0001.bmp").c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, kept.st_ino);
    // Photo numbers left free by a removed photo go to new pictures only when
    // the numbers after the highest have run out; the highest is next.
    std::filesystem::remove(pictures + "/sub/c.png");
    // Photo 3 has just become free and 5 is the highest, so this one must become 6.
    Save(pictures + "/f.png", Png(Qt::white));
    ASSERT_EQ(RunUpdate(), 0) << errors.str();
    EXPECT_FALSE(Exists(target + "/PHOTOS/p0003.bmp"));
    EXPECT_EQ(Centre(6), QColor(Qt::white));
}

TEST_F(Update, AnotherFolderJoinsTheOnesItWasMadeFrom) {
    const std::string other = root + "/other";
    std::filesystem::create_directories(other);
    Save(other + "/0.png", Png(Qt::white));
    // Only the new folder is named, yet the four photos of the first one are kept: folders given
    // now are added to those in the record.
    ASSERT_EQ(RunPhotos(other, target), 0) << errors.str();
    EXPECT_EQ(output.str(), "Installed 1 photo, skipped 0; removed 0, kept 4\n");
    EXPECT_EQ(Centre(5), QColor(Qt::white));
    // Earlier folders stay in front and the new one goes to the end.
    EXPECT_EQ(SourcesOf(target)->folders, (std::vector<std::string>{pictures, other}));
    // Both are walked by an update.
    Save(pictures + "/e.png", Png(Qt::cyan));
    ASSERT_EQ(RunUpdate(), 0) << errors.str();
    // The new picture is in the first folder but gets 6, since 5 already belongs to the other
    // folder's picture.
    EXPECT_EQ(Centre(6), QColor(Qt::cyan));
    EXPECT_EQ(Centre(5), QColor(Qt::white));
}

TEST_F(Update, RefusesWhatWouldLoseTheUsersWork) {
    // What the installation must still be after each refusal, record and arrangements included.
    const Tree made = ReadTree(target);
    struct Case {
        const char* name;
        // Runs the installer and returns its exit status. Each case puts the pictures folder back
        // itself, because the next one starts from the same state.
        std::function<int()> run;
        const char* says;
    } cases[] = {
        // clang-format off
        {"a folder that went away", [&] { std::filesystem::rename(pictures, root + "/moved");
                                          // The status is kept until the folder is back in its
                                          // place.
                                          const int status = RunUpdate();
                                          std::filesystem::rename(root + "/moved", pictures);
                                          return status; },
         "cannot read the folder"},
        {"every picture gone", [&] { std::filesystem::rename(pictures, root + "/moved");
                                     // Here the folder can be read but is empty, unlike in the
                                     // case above. Taken at its word, it would remove all four
                                     // photos.
                                     std::filesystem::create_directories(pictures);
                                     const int status = RunUpdate();
                                     std::filesystem::remove_all(pictures);
                                     std::filesystem::rename(root + "/moved", pictures);
                                     return status; },
         "is left as it was"},
        {"demo photos over it", [&] { return RunDemo(2, target); }, "already holds files"},
        {"cancelled", [&] {
             // A new picture gives the run something to make. The cancel flag is already set
             // before the run starts.
             Save(pictures + "/new.png", Png(Qt::cyan));
             const std::atomic<bool> cancelled{true};
             InstallerOptions options;
             options.source = InstallerOptions::Source::Update;
             options.target = target;
             options.cancel = &cancelled;
             const int status = Run(options);
             std::filesystem::remove(pictures + "/new.png");
             return status;
         },
         "interrupted"},
        // clang-format on
    };
    // Each refusal must end with 1, say why, leave the installation alone to the byte and leave no
    // build folder beside it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(), 1);
        EXPECT_NE(errors.str().find(c.says), std::string::npos) << errors.str();
        EXPECT_TRUE(ReadTree(target) == made);
        EXPECT_FALSE(HasHiddenEntries(root));
    }
}

TEST_F(Update, AKilledUpdateLeavesTheInstallationAsItWas) {
    // Enough large pictures that the update is still at work when it is killed.
    QImage big(3000, 2000, QImage::Format_RGB32);
    // A pattern that changes from pixel to pixel; a plain colour would compress to very little and
    // be quick to read.
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, qRgb(x % 251, y % 241, (x ^ y) % 256));
    for (int i = 0; i < 24; ++i)
        big.save(QString::fromStdString(pictures + "/new" + std::to_string(i) + ".jpg"), "JPEG",
                 90);
    int pipe[2];
    // The progress lines come through this pipe. The test closes its own writing end after the
    // start, or a read would not see the end of the output when the installer stops early.
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t pid = SpawnInstaller({"--progress-lines", "--update", target}, pipe[1]);
    ASSERT_GT(pid, 0);
    ::close(pipe[1]);
    // Killed once it has made its first photo.
    std::string seen;
    char buffer[256];
    // A read may end in the middle of a line, so the text is gathered before it is searched. The
    // first search finds the line of photo 1 after another line, the second finds it also at the
    // very start, where no newline precedes it.
    while (seen.find("\n1/") == std::string::npos && seen.find("1/24") == std::string::npos) {
        const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, std::size_t(n));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(pipe[0]);
    // Makes sure that the signal ended the run. Had it finished by itself, the comparison below
    // would be with a completed update.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the update ended before it was killed: " << seen;
    EXPECT_TRUE(ReadTree(target) == before);
    // What the killed run left is cleared by the next, which finishes the work.
    ASSERT_EQ(RunUpdate(), 0) << errors.str();
    // The 4 photos of the fixture and the 24 new ones.
    EXPECT_EQ(CountEntries(target + "/PHOTOS", ".bmp"), 28);
    EXPECT_FALSE(HasHiddenEntries(root));
}

TEST_F(Update, NewPicturesStopAtTheHighestPhotoNumber) {
    // An installation that holds photos 1 to 32766 but 5: the record and the
    // stored files (links to one small file each) are written here directly.
    Sources sources;
    // The record lists the pictures folder alone; the sources below lie in a subfolder of it.
    sources.folders = {pictures};
    const std::string one = target + "/PHOTOS/p0001.bmp", large = target + "/PHOTOS/p0001.jpg";
    const std::string thumb = target + "/TNS/t0001.bmp", largeThumb = target + "/TNS/t0001.jpg";
    const std::string wide = root + "/wide";
    // Built beside the target and renamed into its place once complete.
    std::filesystem::create_directories(wide + "/PHOTOS");
    std::filesystem::create_directories(wide + "/TNS");
    std::filesystem::copy(target + "/DATA", wide + "/DATA");
    std::filesystem::create_directories(pictures + "/many");
    for (int n = 1; n < kMaxPhotos; ++n) {
        if (n == 5) continue;
        const std::string source = pictures + "/many/" + std::to_string(n);
        // An empty file is no picture and could not be made into a photo. The update must keep its
        // photo from the record alone, which is why the size and both times there have to match
        // the file.
        Save(source, "");
        struct stat status {};
        ::stat(source.c_str(), &status);
        // Times are recorded as nanoseconds in 64 bits: 2 seconds and 5 nanoseconds give
        // 2000000005. The size is 0, as the file is empty.
        sources.photos.push_back(
            {n,
             {source, 0, std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
              std::int64_t(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec}});
        // The count of 10000 asks for the longer names of a large installation, for low numbers
        // too.
        const std::string p = PhotoFileName(n, 10000), t = ThumbFileName(n, 10000);
        // Hard links save writing over 130000 files. They need one file system, which both folders
        // share under root. All photos then show the same picture, which does no harm, as only the
        // new ones are looked at.
        std::filesystem::create_hard_link(one, wide + "/PHOTOS/" + p);
        std::filesystem::create_hard_link(large, wide + "/PHOTOS/" + LargeCopyName(p));
        std::filesystem::create_hard_link(thumb, wide + "/TNS/" + t);
        std::filesystem::create_hard_link(largeThumb, wide + "/TNS/" + LargeCopyName(t));
    }
    // These four are not in the new record and would otherwise count as new pictures, taking the
    // two numbers that are left.
    std::filesystem::remove(pictures + "/a.png");
    std::filesystem::remove(pictures + "/b.png");
    std::filesystem::remove_all(pictures + "/sub");
    Save(wide + "/SOURCES.TXT", QByteArray::fromStdString(FormatSources(sources)));
    // The data of the linked files survives this, since each still has its names under wide.
    std::filesystem::remove_all(target);
    std::filesystem::rename(wide, target);

    // In path order the first gets 32767, the last number there is, the second gets the free 5,
    // and the third finds none left. The run still succeeds and reports that one as skipped.
    Save(pictures + "/new-1.png", Png(Qt::red));
    Save(pictures + "/new-2.png", Png(Qt::green));
    Save(pictures + "/new-3.png", Png(Qt::blue));
    ASSERT_EQ(RunUpdate(), 0) << errors.str();
    // Like Centre, but with the longer names of this installation.
    const auto centre = [&](int n) {
        return QImage(QString::fromStdString(target + "/PHOTOS/" + PhotoFileName(n, 10000)))
            .pixelColor(141, 211);
    };
    EXPECT_EQ(centre(kMaxPhotos), QColor(Qt::red));
    EXPECT_EQ(centre(5), QColor(Qt::green));
    EXPECT_NE(errors.str().find("skipped " + pictures + "/new-3.png: no photo number left"),
              std::string::npos)
        << errors.str();
    // 32766 numbers without the 5 make 32765 kept photos; with the two new ones all 32767 are in
    // use.
    EXPECT_EQ(output.str(), "Installed 2 photos, skipped 1; removed 0, kept 32765\n");
    EXPECT_EQ(CountEntries(target + "/PHOTOS", ".bmp"), kMaxPhotos);
}

TEST_F(Update, TheReplacedInstallationIsRemovedAfterTheInstallerHasEnded) {
    // tessera-install leaves the removal of the installation it replaced to a
    // process of its own; it is gone soon after, and only it.
    Save(pictures + "/e.png", Png(Qt::cyan));
    // Closed on exec, but the copy that becomes the installer's standard output stays open there.
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = SpawnInstaller({"--update", target}, null);
    ::close(null);
    ASSERT_GT(pid, 0);
    int status = 0;
    // Waits for the installer only. The removal runs in another process that the test cannot wait
    // for, hence the polling below.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(CountEntries(target + "/PHOTOS", ".bmp"), 5);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (HasHiddenEntries(root) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(HasHiddenEntries(root));
    // Counted again once the removal is over: the kept photos are links to files of the old
    // installation, and clearing that one must not touch them here.
    EXPECT_EQ(CountEntries(target + "/PHOTOS", ".bmp"), 5);
    EXPECT_TRUE(ReadTree(target).count("/DATA/SAV.DAT"));
}

namespace {

// Whether /proc/locks shows a process waiting for a lock on the file `inode`.
bool SomeoneWaitsForLock(ino_t inode) {
    std::ifstream locks("/proc/locks");
    // A line names the file as device numbers and inode, joined by colons and followed by a space.
    // With both ends in the mark, inode 123 does not match 5123 or 1234. A waiting process is
    // marked by "->"; the holder's line has no arrow.
    const std::string mark = ":" + std::to_string(inode) + " ";
    for (std::string line; std::getline(locks, line);)
        if (line.find("->") != std::string::npos && line.find(mark) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST_F(Update, ArrangementsSavedDuringTheUpdateAreKept) {
    // Photo d (4) leaves the folders; while the update runs, the editor saves.
    // A save made after the update linked the old files is taken over and
    // brought in step; one that has to wait for the last step goes into the
    // new installation as saved.
    const std::string dir = target + "/";
    const core::SaverArrangement waited = {SaverOf(target, 1), SaverOf(target, 2),
                                           SaverOf(target, 3)};
    struct Case {
        const char* name;
        // Run by the update just before it takes the lock for its last step, and while it holds
        // it. An empty one is skipped.
        std::function<void()> beforeLock, underLock;
        std::map<std::string, std::vector<std::string>> names; // photo names by changed file
    } cases[] = {
        // clang-format off
        {"nothing saved", {}, {}, {}},
        {"the saver arrangement saved",
         [&] {
             // Photo 4 is named once more although its picture is gone; the update must drop it
             // from this save and keep 1 and 3 in their order.
             ASSERT_TRUE(core::WriteSaver(core::SaverFilePath(dir), {SaverOf(target, 1),
                                                                     SaverOf(target, 4),
                                                                     SaverOf(target, 3)}));
         },
         {},
         {{"SAV.DAT", {"p0001.bmp", "p0003.bmp"}}}},
        {"a new set stored",
         [&] {
             // Set 2 is copied from the arrangements in use, so it names photo 4 in both of its
             // files. Each must come out with its other entry alone.
             ASSERT_TRUE(core::WriteSetList(dir, {{"Summer", 1}, {"Winter", 2}}));
             ASSERT_TRUE(core::CopySet(dir, 2));
         },
         {},
         {{"CSEL.DAT", {}}, {"PSS2.DAT", {"p0002.bmp"}}, {"PSC2.DAT", {"p0001.bmp"}}}},
        {"a save that waits for the last step", {},
         [&] {
             // Saves lock the DATA folder, so its inode is the one to look for. It is read here
             // because each case has a fresh copy of the installation.
             struct stat data {};
             ASSERT_EQ(::stat((target + "/DATA").c_str(), &data), 0);
             const pid_t child = ::fork();
             ASSERT_GE(child, 0);
             if (child == 0) {
                 // Like the editor, without this process's descriptors: the
                 // lock held here would be the child's too.
                 ::close_range(3, ~0U, 0);
                 // Ends the child without the exit handlers and buffered output it has copied from
                 // the test; the status tells whether the save worked.
                 _exit(core::WriteSaver(core::SaverFilePath(dir), waited) ? 0 : 1);
             }
             const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             // The update goes on as soon as this function returns, so it must not return before
             // the child is seen waiting for the lock.
             while (!SomeoneWaitsForLock(data.st_ino) && std::chrono::steady_clock::now() < deadline)
                 std::this_thread::sleep_for(std::chrono::milliseconds(1));
             EXPECT_TRUE(SomeoneWaitsForLock(data.st_ino));
             // Collected only after the run. Waiting for the child here would never end: it needs
             // the lock that the update holds until this function has returned.
             waiter = child;
         },
         {{"SAV.DAT", {"p0001.bmp", "p0002.bmp", "p0003.bmp"}}}},
        // clang-format on
    };
    // Done once, as the pictures folder stays this way for all cases; only the installation is
    // restored.
    std::filesystem::remove(pictures + "/sub/d.png");
    const std::string saved = root + "/saved";
    std::filesystem::copy(target, saved, std::filesystem::copy_options::recursive);
    const auto restore = [&] {
        std::filesystem::remove_all(target);
        std::filesystem::copy(saved, target, std::filesystem::copy_options::recursive);
    };
    // What the update makes when nothing is saved meanwhile, without the seam.
    ASSERT_EQ(RunUpdate(), 0) << errors.str();
    const Tree plain = ReadTree(target);
    const std::string summary = output.str();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restore();
        waiter = -1;
        InstallerOptions options;
        options.source = InstallerOptions::Source::Update;
        options.target = target;
        // Called twice in the last step, first without the lock and then with it.
        options.lastStep = [&](bool locked) {
            if (!locked && c.beforeLock) c.beforeLock();
            if (locked && c.underLock) c.underLock();
        };
        ASSERT_EQ(Run(options), 0) << errors.str();
        // A save made meanwhile does not change the counts of photos.
        EXPECT_EQ(output.str(), summary);
        // The tree is read only after the waiting save has ended, since that save lands after the
        // update has let go of the lock.
        if (waiter > 0) {
            int status = 0;
            ASSERT_EQ(::waitpid(waiter, &status, 0), waiter);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const Tree after = ReadTree(target);
        const std::string data = target + "/DATA/";
        for (const auto& [file, names] : c.names) {
            SCOPED_TRACE(file);
            ASSERT_TRUE(after.count("/DATA/" + file));
            // This file lists the sets and holds no photo names, so its bytes are compared
            // instead. It must have both sets.
            if (file == "CSEL.DAT") {
                EXPECT_EQ(*core::ReadFileBytes(data + file),
                          core::FormatSetList({{"Summer", 1}, {"Winter", 2}}));
                continue;
            }
            EXPECT_EQ(PhotoNames(data + file, file.starts_with("CAL") || file.starts_with("PSC")),
                      names);
        }
        // The save that waited is written after the update and is not adjusted by it, so it must
        // match to the byte.
        if (c.underLock)
            EXPECT_EQ(*core::ReadFileBytes(data + "SAV.DAT"), core::FormatSaver(waited));
        // All else is byte for byte what the update makes with nothing saved.
        Tree rest = after;
        // The files a case names were checked above. They are taken out of both trees, which must
        // then be equal; with nothing saved, the whole trees are compared.
        for (const auto& [file, names] : c.names) rest.erase("/DATA/" + file);
        Tree expected = plain;
        for (const auto& [file, names] : c.names) expected.erase("/DATA/" + file);
        EXPECT_TRUE(rest == expected);
        EXPECT_FALSE(HasHiddenEntries(root));
    }
}

TEST_F(Update, ARunWaitsForAnotherAtWorkInTheSameFolder) {
    // The daily update that starts while the panel's import runs: it waits
    // for the lock of the folder that holds the installation, a cancel ends
    // the wait, and once the other run has finished it does its work.
    Save(pictures + "/e.png", Png(Qt::cyan));
    // Closed on exec, or the installer started below would inherit the descriptor and with it the
    // lock, and closing it here would not release it.
    int other = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    struct stat folder {};
    ASSERT_EQ(::fstat(other, &folder), 0);
    // Starts an update, makes sure that it waits for the lock, and then either cancels it or
    // releases the lock. Returns its exit status, or -1 when it did not start or was ended by the
    // signal itself.
    const auto waitsThenEnds = [&](bool cancel) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        const pid_t pid = SpawnInstaller({"--update", target}, null);
        ::close(null);
        EXPECT_GT(pid, 0);
        if (pid <= 0) return -1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!SomeoneWaitsForLock(folder.st_ino) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(SomeoneWaitsForLock(folder.st_ino));
        // With WNOHANG, 0 means that the process is still running.
        EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the run did not wait";
        // One of the two must happen before the wait below, which would otherwise never end.
        // Closing the only descriptor drops the lock, and exchange leaves -1 behind so that it is
        // not closed again at the end.
        if (cancel)
            ::kill(pid, SIGTERM);
        else
            ::close(std::exchange(other, -1));
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // The cancelled run goes first, because it leaves the lock held for the second. A status of 1
    // also shows that the signal was handled and did not kill the program.
    EXPECT_EQ(waitsThenEnds(true), 1);
    EXPECT_TRUE(ReadTree(target) == before);
    EXPECT_EQ(waitsThenEnds(false), 0);
    EXPECT_EQ(CountEntries(target + "/PHOTOS", ".bmp"), 5);
    if (other >= 0) ::close(other);
}

TEST_F(Update, ACancelEndsTheRunAtOnceAndLeavesTheInstallationAsItWas) {
    // A large picture, first in the folders, is still being made when the
    // small ones after it are done: a cancel then must not wait for it.
    const std::string large = root + "/large";
    std::filesystem::create_directories(large);
    {
        // The picture takes 192 million bytes; the block frees them before anything is timed.
        QImage picture(8000, 6000, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            // qRgb keeps the low 8 bits of each value, so the growing products wrap around: at x =
            // 40, 280 becomes 24.
            for (int x = 0; x < picture.width(); ++x) line[x] = qRgb(x * 7, y * 5, (x ^ y) & 255);
        }
        ASSERT_TRUE(picture.save(QString::fromStdString(large + "/0.jpg"), "JPG", 92));
    }
    const auto seconds = [](std::chrono::steady_clock::time_point from) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    };
    // How long the large picture takes to make on this machine now.
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // The limit for the cancel is measured, not fixed, so the test holds on slow and fast machines
    // alike.
    const auto alone = std::chrono::steady_clock::now();
    pid_t pid = SpawnInstaller({"--photos", large, root + "/alone"}, null);
    ::close(null);
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const double making = seconds(alone);

    // The name sorts before all others, so the large picture is begun first.
    std::filesystem::copy_file(large + "/0.jpg", pictures + "/0.jpg");
    // Each small picture has its own colour; the largest red value, 60 * 4 = 240, is still in
    // range.
    for (int n = 1; n <= 60; ++n)
        Save(pictures + "/small-" + std::to_string(n) + ".png", Png(QColor(n * 4, 0, 0), {20, 30}));
    int pipe[2];
    // Both ends are closed on exec, so the installer keeps only the copy on its standard output
    // and reading ends when that is gone.
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    pid = SpawnInstaller({"--progress-lines", "--update", target}, pipe[1]);
    ::close(pipe[1]);
    ASSERT_GT(pid, 0);
    // Cancelled once 20 are done, the large one not among them.
    std::string seen;
    char buffer[256];
    for (int done = 0; done < 20;) {
        const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, std::size_t(n));
        // Finds the last slash read so far and the start of its line: from "19/61" atoi takes 19
        // and stops at the slash. Text cut off before a slash is left until more arrives.
        const std::size_t end = seen.rfind('/');
        const std::size_t start = seen.find_last_of('\n', end);
        if (end != std::string::npos)
            done = std::atoi(seen.c_str() + (start == std::string::npos ? 0 : start + 1));
    }
    const auto cancelled = std::chrono::steady_clock::now();
    ::kill(pid, SIGTERM);
    // The time is taken to the end of the process, so any waiting for the large picture counts.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const double ending = seconds(cancelled);
    ::close(pipe[0]);
    // The program must end by itself with status 1, not be killed by the signal.
    ASSERT_TRUE(WIFEXITED(status)) << seen;
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the update ended before it was cancelled: " << seen;
    // A run that finished the large picture first would need most of the time measured for it
    // alone.
    EXPECT_LT(ending, making / 2) << "the large picture alone takes " << making << " s";
    EXPECT_TRUE(ReadTree(target) == before);
    // The build folder is removed by a process of its own, soon after.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Gives the removal up to 30 seconds, but goes on as soon as the folder is gone.
    while (HasHiddenEntries(root) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(HasHiddenEntries(root));
}
