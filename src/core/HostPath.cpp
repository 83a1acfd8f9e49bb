#include "core/HostPath.h"

#include "core/Text.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool Exists(const std::string& hostPath) {
    struct stat st {};
    return ::lstat(hostPath.c_str(), &st) == 0;
}

// The entry of hostDir whose name equals name without regard to case; when
// several do, the one that comes first in the design's order.
std::optional<std::string> MatchNoCase(const std::string& hostDir, std::string_view name) {
    std::optional<std::string> best;
    std::error_code ec;
    for (fs::directory_iterator it(hostDir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (EqualsNoCase(entry, name) && (!best || LessNoCase(entry, *best))) best = entry;
    }
    return best;
}

bool IsRegularFile(const std::string& hostPath) {
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::string HostPath(std::string_view designPath) {
    if (designPath.empty() || designPath.find('\0') != std::string_view::npos) return {};
    std::string result = IsSeparator(designPath.front()) ? "/" : "";
    bool prefixExists = true; // while it does, the next component can be looked up in it
    std::size_t at = 0;
    while (at < designPath.size()) {
        if (IsSeparator(designPath[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < designPath.size() && !IsSeparator(designPath[end])) ++end;
        std::string name(designPath.substr(at, end - at));
        at = end;
        if (prefixExists && !Exists(result + name)) {
            if (auto match = MatchNoCase(result.empty() ? "." : result, name))
                name = std::move(*match);
            else
                prefixExists = false; // kept as written, and so is everything below it
        }
        result += name;
        result += '/';
    }
    // Keep a trailing separator only where the design path had one.
    if (result.size() > 1 && result.back() == '/' && !IsSeparator(designPath.back()))
        result.pop_back();
    return result;
}

bool FileExists(std::string_view designPath) {
    const std::string host = HostPath(designPath);
    if (host.empty()) return false;
    // O_NONBLOCK so that a named pipe cannot hold the caller.
    const int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

std::optional<std::vector<std::string>> ListFolder(std::string_view designDir, EntryKind kind,
                                                   std::string_view suffix) {
    if (designDir.empty()) return std::nullopt;
    const std::string host = HostPath(designDir);
    if (host.empty()) return std::nullopt;
    std::error_code ec;
    fs::directory_iterator it(host, ec);
    if (ec) return std::nullopt;
    const std::string upperSuffix = UpperCase(suffix);
    // Sorted by upper-case name; names equal but for case by their bytes.
    std::vector<std::pair<std::string, std::string>> found;
    for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() < suffix.size() ||
            UpperCase(std::string_view(name).substr(name.size() - suffix.size())) != upperSuffix)
            continue;
        if (name.find('\\') != std::string::npos || !IsCp1252Storable(name)) continue;
        std::error_code typeError;
        const bool wanted =
            kind == EntryKind::Files ? it->is_regular_file(typeError) : it->is_directory(typeError);
        if (!wanted || typeError) continue;
        std::string key = UpperCase(name);
        found.emplace_back(std::move(key), std::move(name));
    }
    if (ec) return std::nullopt;
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    names.reserve(found.size());
    for (auto& entry : found) names.push_back(std::move(entry.second));
    return names;
}

std::optional<Bytes> ReadDesignFile(std::string_view designPath) {
    const std::string host = HostPath(designPath);
    if (host.empty() || !IsRegularFile(host)) return std::nullopt;
    return ReadFileBytes(host);
}

std::optional<Bytes> ReadOrCreateDesignFile(std::string_view designPath) {
    const std::string host = HostPath(designPath);
    if (host.empty()) return std::nullopt;
    if (!Exists(host)) EnsureFileExists(host);
    if (!IsRegularFile(host)) return std::nullopt;
    return ReadFileBytes(host);
}

bool WriteDesignFile(std::string_view designPath, const Bytes& bytes) {
    const std::string host = HostPath(designPath);
    return !host.empty() && WriteFileAtomic(host, bytes);
}

} // namespace core
