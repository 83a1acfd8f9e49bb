#pragma once
// A temporary folder with its own Windows folder, and helpers to run the
// installer and read what it made.
#include "Installer.h"
#include "Sources.h"

#include "core/HostFile.h"
#include "core/Installation.h"

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        root = temp.path().toStdString();
        windows = root + "/windows";
        setenv("TESSERA_WINDIR", windows.c_str(), 1);
        install::EnsureGuiApplication();
    }

    // QTemporaryDir cannot remove names that are not UTF-8; the bytes can.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    int Run(install::InstallerOptions options) {
        errors.str({});
        output.str({});
        return install::RunInstaller(options, output, errors);
    }
    int RunDemo(int count, const std::string& target) {
        install::InstallerOptions options;
        options.demoCount = count;
        options.target = target;
        return Run(options);
    }
    int RunPhotos(const std::string& dir, const std::string& target) {
        install::InstallerOptions options;
        options.source = install::InstallerOptions::Source::Photos;
        options.photoDirs = {dir};
        options.target = target;
        return Run(options);
    }

    std::string RecordPath() const { return windows + "/pathn1.dat"; }
    bool Exists(const std::string& path) const { return std::filesystem::exists(path); }
    // Entries of a folder, hidden ones included; with `ending`, those whose name ends so.
    int CountEntries(const std::string& dir, const std::string& ending = {}) const {
        int n = 0;
        for (auto& entry : std::filesystem::directory_iterator(dir))
            n += entry.path().filename().string().ends_with(ending);
        return n;
    }
    bool HasHiddenEntries(const std::string& dir) const {
        for (auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename().string().starts_with(".")) return true;
        return false;
    }
    // The installation's record of its sources.
    static std::optional<install::Sources> SourcesOf(const std::string& target) {
        const std::optional<core::Bytes> text = core::ReadFileBytes(target + "/SOURCES.TXT");
        if (!text) return std::nullopt;
        return install::ParseSources(
            std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
    }
    static QByteArray ReadAll(const std::string& path) {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir temp;
    std::string root, windows;
    std::ostringstream errors, output;
};

// Bits per pixel and compression of a BMP file's header (0, 0 for no BMP).
inline std::pair<int, int> BmpDepth(const QByteArray& file) {
    if (file.size() < 54 || !file.startsWith("BM")) return {0, 0};
    auto u16 = [&](int at) { return int(quint8(file[at])) | int(quint8(file[at + 1])) << 8; };
    return {u16(28), u16(30)};
}

// Colours alike within what JPEG and scaling change.
inline bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}
