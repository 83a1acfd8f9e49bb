// The include rule of the layers, checked on the source tree: a layer sees
// the whole of src/ as its include root, so a header of a higher layer, or a
// layer's internal header, could be included from anywhere and would link as
// long as nothing out of line is called. This test is what stops it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The layers from the top down: each may include only its own headers and
// those of the layers after it.
const std::vector<std::string> kLayers = {"app",     "setup", "editor",   "saver",
                                          "dialogs", "ui",    "platform", "core"};

int Rank(const std::string& layer) {
    const auto found = std::find(kLayers.begin(), kLayers.end(), layer);
    return found == kLayers.end() ? -1 : int(found - kLayers.begin());
}

// The first component of a path, and whether more than one follows it (a
// file in a subfolder of a layer is that layer's own business).
std::string Head(const std::string& path) {
    return path.substr(0, path.find('/'));
}
bool InSubfolder(const std::string& path) {
    return std::count(path.begin(), path.end(), '/') > 1;
}

// Why a file may not include a quoted header; none when it may. from is the
// file's path from the project's root (src/saver/SaverWindow.cpp,
// tools/install/Import.cpp, tests/core/text_test.cpp).
std::optional<std::string> Breach(const std::string& from, const std::string& included) {
    const bool angle = included.front() == '<';
    const std::string header = angle ? included.substr(1, included.size() - 2) : included;
    const std::string tree = Head(from);
    const std::string rest = from.substr(tree.size() + 1);
    const std::string layer = Head(rest);
    const bool qt = angle && header.size() > 1 && header[0] == 'Q' && std::isupper(header[1]);
    if (angle) {
        if (qt && (tree == "src" || tree == "tests") && layer == "core")
            return "core compiles without Qt";
        return std::nullopt;
    }
    if (tree == "tools") {
        // The installer builds on core and on its own folder.
        if (header.find('/') == std::string::npos || Head(header) == "core") return std::nullopt;
        return "the installer uses core only";
    }
    if (tree == "tests") {
        // Tests may reach into their own layer; core's tests use core and
        // the Qt-free helpers only.
        if (layer != "core") return std::nullopt;
        if (header.find('/') == std::string::npos || Head(header) == "core" ||
            header == "common/Tone.h")
            return std::nullopt;
        return "core's tests use core only";
    }
    const std::string target = Head(header);
    if (Rank(target) < 0) return "not a layer's header";
    if (Rank(target) < Rank(layer)) return target + " lies above " + layer;
    if (target != layer && InSubfolder(header)) return "inside " + target + "'s own folder";
    return std::nullopt;
}

TEST(IncludeRule, TellsAllowedIncludesFromBreaches) {
    const struct {
        const char* from;
        const char* include;
        bool allowed;
    } cases[] = {
        {"src/saver/SaverWindow.cpp", "saver/ShowSaver.h", true},
        {"src/saver/SaverWindow.cpp", "dialogs/SearchDialog.h", true},
        {"src/saver/SaverWindow.cpp", "core/Session.h", true},
        {"src/saver/SaverWindow.cpp", "editor/EditorWindow.h", false},
        {"src/ui/Dialog.h", "saver/SaverArea.h", false},
        {"src/core/Matrix.cpp", "platform/Pointer.h", false},
        {"src/app/Startup.cpp", "setup/SetupPanel.h", true},
        {"src/platform/sound/Module.cpp", "platform/sound/QtSoundDevice.h", true},
        {"src/platform/SoundModule.cpp", "platform/sound/QtSoundDevice.h", true},
        {"src/saver/SaverWindow.cpp", "platform/sound/QtSoundDevice.h", false},
        {"src/saver/SaverWindow.cpp", "SaverWindow.h", false},
        {"src/core/Text.cpp", "<QString>", false},
        {"src/core/Text.cpp", "<string>", true},
        {"src/ui/Look.cpp", "<QPainter>", true},
        {"tools/install/Import.cpp", "Pictures.h", true},
        {"tools/install/Import.cpp", "core/HostPath.h", true},
        {"tools/install/Import.cpp", "ui/Picture.h", false},
        {"tests/core/text_test.cpp", "core/Text.h", true},
        {"tests/core/text_test.cpp", "TempFolder.h", true},
        {"tests/core/soundplayer_test.cpp", "common/Tone.h", true},
        {"tests/core/text_test.cpp", "common/FakeSound.h", false},
        {"tests/core/text_test.cpp", "<QTemporaryDir>", false},
        {"tests/platform/sound_test.cpp", "platform/sound/QtSoundDevice.h", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!Breach(c.from, c.include).has_value(), c.allowed)
            << c.from << " includes " << c.include;
}

TEST(IncludeRule, HoldsForEverySourceFile) {
    const fs::path root = TESSERA_SOURCE_DIR;
    const std::regex include(R"(^\s*#\s*include\s*(["<][^">]+[">]))");
    int files = 0;
    for (const char* tree : {"src", "tools/install", "tests"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / tree)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            ++files;
            const std::string from = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch match;
                if (!std::regex_search(line, match, include)) continue;
                std::string included = match[1];
                if (included.front() == '"') included = included.substr(1, included.size() - 2);
                if (const auto why = Breach(from, included))
                    ADD_FAILURE() << from << ":" << number << ": " << line << " (" << *why << ")";
            }
        }
    }
    EXPECT_GT(files, 0) << "no sources under " << root;
}

} // namespace
