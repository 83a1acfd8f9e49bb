// Picture folders as people keep them: which files become photos, in which
// order, and what is said of the rest.
#include "InstallFixture.h"
#include "Sources.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <fstream>
#include <vector>

using namespace install;

namespace {

// The bytes of a picture file in one flat colour, made in memory. A format that Qt cannot write
// here fails the calling test, with the format's name.
QByteArray Encoded(QColor colour, const char* format, QSize size = {120, 80}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}

// A GIF of two 1 x 1 frames, red then black.
QByteArray TwoFrameGif() {
    static const unsigned char gif[] = {
        'G',  'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,             // screen, 2-colour table
        0xFF, 0,   0,   0,   0,   0,                                       // red, black
        ',',  0,   0,   0,   0,   1,   0, 1, 0, 0, 2,    2, 0x44, 0x01, 0, // frame 1: colour 0
        ',',  0,   0,   0,   0,   1,   0, 1, 0, 0, 2,    2, 0x4C, 0x01, 0, // frame 2: colour 1
        ';'};
    // The size is passed along because the data contains zero bytes, where a plain C string would
    // end.
    return QByteArray(reinterpret_cast<const char*>(gif), sizeof gif);
}

// One entry of a folder tree: a file with its bytes, a folder, or a link.
struct Node {
    enum Kind { File, Folder, Link } kind;
    std::string path; // relative to the tree
    QByteArray bytes; // File: the content; Link: what it names
};
Node F(std::string path, QByteArray bytes) {
    return {Node::File, std::move(path), std::move(bytes)};
}
Node D(std::string path) {
    return {Node::Folder, std::move(path), {}};
}
// `to` goes into the link as it stands, so a relative one counts from the link's own folder:
// real/back with ".." leads to the top of the tree.
Node L(std::string path, const char* to) {
    return {Node::Link, std::move(path), to};
}

// Builds the tree in the order listed; root itself is made even when the list is empty.
void Make(const std::string& root, const std::vector<Node>& nodes) {
    std::filesystem::create_directories(root);
    for (const Node& node : nodes) {
        const std::string path = root + "/" + node.path;
        // Parents are made as needed, so a tree can list B/d/e.bmp without listing B or B/d.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        if (node.kind == Node::Folder) {
            std::filesystem::create_directories(path);
        } else if (node.kind == Node::Link) {
            // The system does not ask whether the named file exists, which lets a tree hold a link
            // to nothing.
            std::filesystem::create_symlink(node.bytes.toStdString(), path);
        } else {
            std::ofstream file(path, std::ios::binary);
            file.write(node.bytes.constData(), node.bytes.size());
        }
    }
}

bool Readable(const char* format) {
    return QImageReader::supportedImageFormats().contains(format);
}

} // namespace

TEST_F(InstallTest, TakesThePicturesOfFolderTrees) {
    // Shared by the trees below. In the one with links, f.jpg comes first and stands for
    // real/p.jpg, so link/p.jpg is reported as the same file. q.png is taken under link/, and
    // real, being the same folder again, adds neither photos nor messages.
    const QByteArray jpeg = Encoded(Qt::red, "jpeg"), png = Encoded(Qt::green, "png");
    const QByteArray bmp = Encoded(Qt::blue, "bmp");
    struct Case {
        const char* name;
        std::vector<Node> tree;
        std::vector<std::string> photos;                          // in number order
        std::vector<std::pair<std::string, std::string>> skipped; // path, words of the reason
    } cases[] = {
        {"nested, in path order without regard to case",
         {F("b2.png", png), F("B/d/e.bmp", bmp), F("a.jpg", jpeg), F("B/c.png", png),
          D("empty/inner")},
         {"a.jpg", "B/c.png", "B/d/e.bmp", "b2.png"},
         {}},
        {"hidden files and folders pass without a word",
         {F(".h.jpg", jpeg), F(".dir/x.jpg", jpeg), F("ok.jpg", jpeg), F("sub/.y.png", png)},
         {"ok.jpg"},
         {}},
        {"links followed once, a loop ends",
         {F("real/p.jpg", jpeg), L("link", "real"), L("real/back", ".."), L("f.jpg", "real/p.jpg"),
          L("z.jpg", "nothing"), F("real/q.png", png)},
         {"f.jpg", "link/q.png"},
         {{"link/p.jpg", "the same file"}, {"z.jpg", "a link to nothing"}}},
        {"odd and non-UTF-8 names",
         {F("with space.jpg", jpeg), F("\xC3\xBCni\xC3\xA7ode.png", png),
          F("\xFF"
            "bad.jpg",
            jpeg),
          F("new\nline\\back.bmp", bmp), F("no-extension", png)},
         {"new\nline\\back.bmp", "no-extension", "with space.jpg", "\xC3\xBCni\xC3\xA7ode.png",
          "\xFF"
          "bad.jpg"},
         {}},
        {"every format Qt reads here",
         {F("1.jpg", jpeg), F("2.png", png), F("3.bmp", bmp),
          F("4.webp", Encoded(Qt::cyan, "webp")), F("5.gif", TwoFrameGif()),
          F("6.tif", Encoded(Qt::magenta, "tiff")), F("7.JPEG", jpeg), F("notes.txt", "words"),
          F("clip.mp4", "\0\0\0\x18"
                        "ftypmp42")},
         {"1.jpg", "2.png", "3.bmp", "4.webp", "5.gif", "6.tif", "7.JPEG"},
         {{"clip.mp4", "not a picture"}, {"notes.txt", "not a picture"}}},
        {"broken files",
         {F("cut.jpg", jpeg.left(jpeg.size() / 2)), F("empty.jpg", ""), F("good.png", png),
          F("junk.png", "not a png at all")},
         {"good.png"},
         {{"cut.jpg", "damaged picture (cut short)"}, {"empty.jpg", ""}, {"junk.png", ""}}},
    };
    // Names the cause plainly; without this, a missing plugin would show only as wrong lists of
    // photos.
    ASSERT_TRUE(Readable("webp") && Readable("tiff")) << "the Qt image-format plugins are missing";
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a tree and a target of its own, numbered from 1. The checks after the
        // loop rely on these numbers.
        const std::string tree = root + "/tree" + std::to_string(++n);
        const std::string target = root + "/install" + std::to_string(n);
        Make(tree, c.tree);
        ASSERT_EQ(RunPhotos(tree, target), 0) << errors.str();

        const std::optional<Sources> sources = SourcesOf(target);
        ASSERT_TRUE(sources);
        EXPECT_EQ(sources->folders, std::vector<std::string>{tree});
        std::vector<std::string> photos;
        for (const SourcePhoto& photo : sources->photos) {
            // Numbers run from 1 without gaps, so skipped files use none up.
            EXPECT_EQ(photo.number, int(photos.size()) + 1);
            // Cuts off the tree's path and the slash after it, leaving the path as the case lists
            // it.
            photos.push_back(photo.file.path.substr(tree.size() + 1));
        }
        EXPECT_EQ(photos, c.photos);
        EXPECT_EQ(CountEntries(target + "/PHOTOS", ".bmp"), int(c.photos.size()));
        EXPECT_EQ(CountEntries(target + "/TNS", ".jpg"), int(c.photos.size()));

        // Each file left out is named once, with its reason, in walking order.
        const std::string said = errors.str();
        std::size_t at = 0;
        for (const auto& [path, reason] : c.skipped) {
            // Where a case gives an empty reason, the line is compared only up to the colon and
            // space, so the wording is left open.
            const std::string line =
                "tessera-install: skipped " + tree + "/" + path + ": " + reason;
            const std::size_t found = said.find(line, at);
            EXPECT_NE(found, std::string::npos) << line << "\nin:\n" << said;
            // The next search starts at this match, so a line that comes too early is not found.
            // After a miss the position stays, and the remaining lines are still checked.
            if (found != std::string::npos) at = found;
        }
        // As many lines as skipped files: nothing else may be reported, such as the hidden files
        // or a folder met twice.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), std::ptrdiff_t(c.skipped.size()))
            << said;
        // The noun follows the count: the tree with hidden files gives "Installed 1 photo, skipped
        // 0".
        EXPECT_EQ(output.str(), "Installed " + std::to_string(c.photos.size()) +
                                    (c.photos.size() == 1 ? " photo" : " photos") + ", skipped " +
                                    std::to_string(c.skipped.size()) + "\n");
    }
    // A GIF gives its first frame; WebP and TIFF their colours.
    const std::string formats = root + "/install5/PHOTOS/";
    // install5 belongs to the fifth case, the one with every format, so a case put in before it
    // would shift the number. The total of 1 passed for the name serves any count up to 9999, as
    // all of these give four digits. The point is near the middle, clear of the black bars around
    // a landscape picture.
    const auto centre = [&](int number) {
        return QImage(QString::fromStdString(formats + PhotoFileName(number, 1)))
            .pixelColor(141, 211);
    };
    // Lossy formats shift colours slightly, so up to 23 is allowed, summed over the three
    // channels.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue()) <
               24;
    };
    // Compared exactly; the second frame would give black here.
    EXPECT_EQ(centre(5), QColor(Qt::red));
    EXPECT_TRUE(near(centre(4), Qt::cyan));
    EXPECT_TRUE(near(centre(6), Qt::magenta));
}

TEST_F(InstallTest, TakesSeveralFoldersInTheOrderGiven) {
    Make(root + "/one", {F("z.png", Encoded(Qt::red, "png"))});
    Make(root + "/two", {F("a.png", Encoded(Qt::green, "png"))});
    install::InstallerOptions options;
    options.source = install::InstallerOptions::Source::Photos;
    // The first folder is named again with a trailing slash. The count of 2 below shows that it is
    // recognised and adds nothing. z.png becoming photo 1 shows that the order of folders goes
    // before the order of names.
    options.photoDirs = {root + "/one", root + "/two", root + "/one/"};
    options.target = root + "/install";
    ASSERT_EQ(Run(options), 0) << errors.str();
    const auto centre = [&](int number) {
        return QImage(QString::fromStdString(root + "/install/PHOTOS/" + PhotoFileName(number, 1)))
            .pixelColor(141, 211);
    };
    EXPECT_EQ(CountEntries(root + "/install/PHOTOS", ".bmp"), 2);
    EXPECT_EQ(centre(1), QColor(Qt::red));
    EXPECT_EQ(centre(2), QColor(Qt::green));
}

TEST_F(InstallTest, InstallsIntoTheUserDataFolderWithoutATarget) {
    Make(root + "/pics", {F("a.png", Encoded(Qt::red, "png"))});
    const std::string data = root + "/xdg-data";
    // Set before the run, which looks up the user's data folder because the options name no
    // target.
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    install::InstallerOptions options;
    options.source = install::InstallerOptions::Source::Photos;
    options.photoDirs = {root + "/pics"};
    // Does not end the test on failure, so the variable is removed again in either case and cannot
    // reach later tests.
    EXPECT_EQ(Run(options), 0) << errors.str();
    unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(Exists(data + "/tessera/PHOTOS/p0001.bmp"));
    // The record must name the folder that was chosen, or the installation could not be found
    // through it.
    EXPECT_EQ(core::ReadInstallDir(windows), data + "/tessera/");
}
