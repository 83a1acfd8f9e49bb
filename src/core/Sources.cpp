/*
 * Writes and reads a line-based text record of picture folders and stored photos. Paths pass
 * through Escape on the way out and Unescape on the way in, so a newline in a path cannot split a
 * record. Parsing is all or nothing: one bad line rejects the whole text. ReadSources feeds the
 * stored file to ParseSources, and OriginsOf turns the result into a lookup by number.
 */
#include "core/Sources.h"

#include "core/HostPath.h"
#include "core/Text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace core {

namespace {

constexpr std::string_view kHeader = "tessera-install sources 1";

std::string Escape(std::string_view path) {
    std::string out;
    for (const char c : path) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the control
        // character test below; unsigned, they are written as they are.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            // Doubled so that a path that really contains \x0A is not read back as a newline.
            out += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Room for four characters and the terminating null.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Accepts just the two forms that Escape writes, with hex digits in either case. A lone backslash,
// an incomplete \x or an empty result gives nothing.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
        } else if (i + 3 < text.size() && text[i + 1] == 'x' && HexDigit(text[i + 2]) >= 0 &&
                   HexDigit(text[i + 3]) >= 0) {
            // For \x0A the digits 0 and 10 give 0 * 16 + 10 = 10. The index then skips three
            // characters here and the fourth in the loop header.
            out += char(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// Takes the next space-separated number off the front of `text`.
template <typename Number> bool TakeNumber(std::string_view& text, Number* value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    // The end test comes before *end is read. Requiring a space means a number cannot close the
    // line: a path has to follow, and it may hold spaces itself. A number too large for its type
    // is refused through ec.
    if (ec != std::errc() || end == text.data() + text.size() || *end != ' ') return false;
    text.remove_prefix(std::size_t(end - text.data()) + 1);
    return true;
}

} // namespace

std::string FormatSources(const Sources& sources) {
    std::string text(kHeader);
    text += '\n';
    for (const std::string& folder : sources.folders) text += "folder " + Escape(folder) + '\n';
    for (const SourcePhoto& photo : sources.photos)
        text += "photo " + std::to_string(photo.number) + ' ' + std::to_string(photo.file.size) +
                ' ' + std::to_string(photo.file.modified) + ' ' +
                std::to_string(photo.file.changed) + ' ' + Escape(photo.file.path) + '\n';
    return text;
}

std::optional<Sources> ParseSources(std::string_view text) {
    Sources sources;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt; // cut short
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (first) {
            if (line != kHeader) return std::nullopt;
            first = false;
        } else if (line.starts_with("folder ")) {
            // 7 is the length of "folder " with its space, as 6 is of "photo " below.
            const std::optional<std::string> folder = Unescape(line.substr(7));
            if (!folder) return std::nullopt;
            sources.folders.push_back(*folder);
        } else if (line.starts_with("photo ")) {
            line.remove_prefix(6);
            SourcePhoto photo;
            if (!TakeNumber(line, &photo.number) || !TakeNumber(line, &photo.file.size) ||
                !TakeNumber(line, &photo.file.modified) || !TakeNumber(line, &photo.file.changed))
                return std::nullopt;
            const std::optional<std::string> path = Unescape(line);
            // Photo numbers start at 1; StoredPhotoNumber uses 0 for a name that is no photo.
            if (!path || photo.number < 1) return std::nullopt;
            photo.file.path = *path;
            sources.photos.push_back(std::move(photo));
        } else {
            return std::nullopt;
        }
    }
    // Empty text never clears first and is refused here. A record needs at least one folder, but
    // may have no photos.
    if (first || sources.folders.empty()) return std::nullopt;
    // Lines may come in any order; sorting sets up the number order that Sources promises.
    std::sort(sources.photos.begin(), sources.photos.end(),
              [](const SourcePhoto& a, const SourcePhoto& b) { return a.number < b.number; });
    return sources;
}

std::optional<Sources> ReadSources(std::string_view installDir) {
    const std::optional<Bytes> text =
        ReadStoredFile(std::string(installDir) + std::string(kSourcesFile));
    if (!text) return std::nullopt;
    return ParseSources(
        std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
}

PhotoOrigins OriginsOf(const Sources& sources) {
    PhotoOrigins origins;
    // emplace keeps the entry already there when a number occurs twice.
    for (const SourcePhoto& photo : sources.photos) origins.emplace(photo.number, photo.file.path);
    return origins;
}

int StoredPhotoNumber(std::string_view name) {
    // The shortest name is the letter, one digit and the four-character extension. For
    // "p0012.bmp", 9 characters, the digits are the 4 after the letter: "0012", giving 12.
    if (name.size() < 6 || (name[0] != 'p' && name[0] != 'P')) return 0;
    if (UpperCase(name.substr(name.size() - 4)) != ".BMP") return 0;
    const std::string_view digits = name.substr(1, name.size() - 5);
    // Five digits reach 99999 at most, so the sum below cannot overflow an int.
    if (digits.size() > 5) return 0;
    int number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

} // namespace core
