/*
 * Gives a file test its own folder under the system's temporary directory, with helpers that
 * create, write, read and look for files in it. Names are relative to the folder and are joined to
 * it by operator/. The free functions convert between text and core::Bytes and build the byte
 * sequences of stored records.
 */
#pragma once
// A temporary folder for the file tests, removed with everything in it.
#include "core/HostFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace coretest {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessera-core-XXXXXX");
        // mkdtemp replaces the X's in the string itself, so pattern holds the real path only after
        // the call.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // A test may have taken away the owner's rights to the folder, and without them its
        // contents could not be removed. The error_code forms keep the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    // A copy's destructor would remove the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder itself, without a trailing separator.
    const std::string& Path() const { return path_; }
    std::string operator/(std::string_view relative) const {
        return path_ + "/" + std::string(relative);
    }

    void MakeFolder(std::string_view relative) const {
        std::filesystem::create_directories(*this / relative);
    }
    void Write(std::string_view relative, std::string_view bytes) const {
        const std::filesystem::path file = *this / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    void Write(std::string_view relative, const core::Bytes& bytes) const {
        Write(relative,
              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    std::string Read(std::string_view relative) const {
        std::ifstream in(*this / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool Exists(std::string_view relative) const {
        // symlink_status does not follow links, so a link whose target is gone still counts as
        // existing.
        return std::filesystem::exists(std::filesystem::symlink_status(*this / relative));
    }

private:
    std::string path_;
};

inline core::Bytes ToBytes(std::string_view text) {
    return core::Bytes(text.begin(), text.end());
}
inline std::string ToString(const core::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Little-endian 16-bit words and length-prefixed strings, for building files by hand.
inline std::string Word(int value) {
    // Negative values come out in two's complement: -1 gives FF FF.
    return {char(value & 0xFF), char((value >> 8) & 0xFF)};
}
inline std::string Str(std::string_view bytes) {
    return Word(int(bytes.size())) + std::string(bytes);
}

} // namespace coretest
