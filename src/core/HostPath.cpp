#include "core/HostPath.h"

#include "core/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool Exists(const std::string& hostPath) {
    struct stat st {};
    return ::lstat(hostPath.c_str(), &st) == 0;
}

// Reserving for a listing from the folder's size goes no further than this
// (about 300,000 names): a file system may give any size for a folder.
constexpr std::size_t kMostReservedBytes = std::size_t(8) << 20;

// A host folder read entry by entry, "." and ".." left out. The kernel's own
// listing, without a path object per entry: folders of photos are large.
class FolderReader {
public:
    explicit FolderReader(const std::string& hostDir) : dir_(::opendir(hostDir.c_str())) {}
    ~FolderReader() {
        if (dir_) ::closedir(dir_);
    }
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    bool IsOpen() const { return dir_ != nullptr; }
    // The next entry; nothing at the end of the listing, or when it fails part-way (Failed).
    const dirent* Next() {
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir_);
            if (!entry) {
                failed_ = errno != 0;
                return nullptr;
            }
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") return entry;
        }
    }
    bool Failed() const { return failed_; }
    // The size the folder gives for its listing, at most kMostReservedBytes
    // (0 when it gives none).
    std::size_t ListingBytes() const {
        struct stat st {};
        if (::fstat(::dirfd(dir_), &st) != 0 || st.st_size <= 0) return 0;
        return std::min<std::size_t>(std::size_t(st.st_size), kMostReservedBytes);
    }
    // Whether the entry is of the kind, a symbolic link counting as what it names
    // (a broken one as neither).
    bool IsKind(const dirent& entry, EntryKind kind) const {
        unsigned char type = entry.d_type;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(::dirfd(dir_), entry.d_name, &st, 0) != 0) return false;
            type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
        }
        return type == (kind == EntryKind::Files ? DT_REG : DT_DIR);
    }

private:
    DIR* dir_;
    bool failed_ = false;
};

// The entry of hostDir whose name equals name without regard to case; when
// several do, the one that comes first in the listing order.
std::optional<std::string> MatchNoCase(const std::string& hostDir, std::string_view name) {
    std::optional<std::string> best;
    FolderReader folder(hostDir);
    if (!folder.IsOpen()) return best;
    while (const dirent* entry = folder.Next()) {
        const std::string_view found = entry->d_name;
        if (EqualsNoCase(found, name) && (!best || LessNoCase(found, *best))) best = found;
    }
    return best;
}

// The names of a listing and their upper cases, kept in one text: a folder
// of photos holds many thousands of names.
class Names {
public:
    // listingBytes: the size of the folder's own listing, which holds every
    // name once; reserving from it spares regrowing copies of many thousand names.
    explicit Names(std::size_t listingBytes) {
        text_.reserve(2 * listingBytes);
        at_.reserve(listingBytes / 16);
    }
    void Add(std::string_view name) {
        const std::size_t start = text_.size();
        text_ += name;
        const std::size_t upper = text_.size();
        text_ += UpperCase(name);
        at_.push_back({start, upper, text_.size()});
    }
    std::size_t Count() const { return at_.size(); }
    std::string_view Name(std::size_t i) const { return Part(at_[i].start, at_[i].upper); }
    std::string_view Upper(std::size_t i) const { return Part(at_[i].upper, at_[i].end); }

private:
    std::string_view Part(std::size_t from, std::size_t to) const {
        return std::string_view(text_).substr(from, to - from);
    }
    struct At {
        std::size_t start, upper, end;
    };
    std::string text_;
    std::vector<At> at_;
};

struct SortKey {
    std::uint64_t window; // eight bytes of the name's upper case
    std::size_t index;
};

// The eight bytes of text from `at` on as one number that orders as they do,
// zeros past its end (no name holds a zero byte).
std::uint64_t Window(std::string_view text, std::size_t at) {
    std::uint64_t window = 0;
    for (std::size_t i = at; i < at + 8; ++i)
        window = window << 8 | (i < text.size() ? std::uint8_t(text[i]) : 0);
    return window;
}

// How many bytes a and b share at their beginning.
std::size_t SharedLength(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// Puts keys, whose names' upper cases agree on their first `depth` bytes, in
// the listing order (LessNoCase): by the next eight bytes of upper case, then
// each run that agrees on those by the eight after, and names whose upper
// cases are the same by their bytes. Names that share a long beginning (a
// camera's "IMG_2023") cost a few passes instead of slow comparisons.
void SortFrom(SortKey* first, SortKey* last, std::size_t depth, const Names& names) {
    if (first == last) return;
    // Bytes that all of them share need no pass.
    const std::string_view one = names.Upper(first->index);
    std::size_t shared = one.size();
    for (SortKey* key = first + 1; key != last && shared > depth; ++key) {
        const std::string_view other = names.Upper(key->index);
        const std::size_t from = std::min(depth, other.size());
        shared = from + SharedLength(one.substr(from, shared - from), other.substr(from));
    }
    depth = std::max(depth, shared);
    for (SortKey* key = first; key != last; ++key)
        key->window = Window(names.Upper(key->index), depth);
    std::sort(first, last, [](const SortKey& a, const SortKey& b) { return a.window < b.window; });
    for (SortKey* run = first; run != last;) {
        SortKey* const end = std::find_if(
            run + 1, last, [run](const SortKey& key) { return key.window != run->window; });
        const auto longer = [&](const SortKey& key) {
            return names.Upper(key.index).size() > depth + 8;
        };
        if (end - run > 1 && std::any_of(run, end, longer))
            SortFrom(run, end, depth + 8, names);
        else if (end - run > 1) // all end within the window: the same upper case
            std::sort(run, end, [&names](const SortKey& a, const SortKey& b) {
                return names.Name(a.index) < names.Name(b.index);
            });
        run = end;
    }
}

std::vector<std::string> InListingOrder(const Names& names, std::string_view prefix) {
    std::vector<SortKey> keys(names.Count());
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i].index = i;
    SortFrom(keys.data(), keys.data() + keys.size(), 0, names);
    std::vector<std::string> sorted;
    sorted.reserve(keys.size());
    for (const SortKey& key : keys) {
        const std::string_view name = names.Name(key.index);
        std::string& entry = sorted.emplace_back();
        entry.reserve(prefix.size() + name.size());
        entry += prefix;
        entry += name;
    }
    return sorted;
}

// Whether a folder entry is one that ListFolder gives: of the kind, with the
// suffix, and with a name that the files can store.
bool Listed(const FolderReader& folder, const dirent& entry, EntryKind kind,
            std::string_view suffix) {
    const std::string_view name = entry.d_name;
    if (name.size() < suffix.size() ||
        !EqualsNoCase(name.substr(name.size() - suffix.size()), suffix))
        return false;
    if (name.find('\\') != std::string_view::npos || !IsCp1252Storable(name)) return false;
    return folder.IsKind(entry, kind);
}

bool IsRegularFile(const std::string& hostPath) {
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::string HostPath(std::string_view storedPath) {
    if (storedPath.empty() || storedPath.find('\0') != std::string_view::npos) return {};
    std::string result = IsSeparator(storedPath.front()) ? "/" : "";
    bool prefixExists = true; // while it does, the next component can be looked up in it
    std::size_t at = 0;
    while (at < storedPath.size()) {
        if (IsSeparator(storedPath[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < storedPath.size() && !IsSeparator(storedPath[end])) ++end;
        std::string name(storedPath.substr(at, end - at));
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
    // Keep a trailing separator only where the stored path had one.
    if (result.size() > 1 && result.back() == '/' && !IsSeparator(storedPath.back()))
        result.pop_back();
    return result;
}

bool FileExists(std::string_view storedPath) {
    const std::string host = HostPath(storedPath);
    if (host.empty()) return false;
    // O_NONBLOCK so that a named pipe cannot hold the caller.
    const int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

std::optional<std::vector<std::string>> ListFolder(std::string_view storedDir, EntryKind kind,
                                                   std::string_view suffix,
                                                   std::string_view prefix) {
    if (storedDir.empty()) return std::nullopt;
    const std::string host = HostPath(storedDir);
    if (host.empty()) return std::nullopt;
    FolderReader folder(host);
    if (!folder.IsOpen()) return std::nullopt;
    Names found(folder.ListingBytes());
    while (const dirent* entry = folder.Next())
        if (Listed(folder, *entry, kind, suffix)) found.Add(entry->d_name);
    if (folder.Failed()) return std::nullopt;
    return InListingOrder(found, prefix);
}

bool HasEntry(std::string_view storedDir, EntryKind kind, std::string_view suffix) {
    if (storedDir.empty()) return false;
    const std::string host = HostPath(storedDir);
    if (host.empty()) return false;
    FolderReader folder(host);
    if (!folder.IsOpen()) return false;
    while (const dirent* entry = folder.Next())
        if (Listed(folder, *entry, kind, suffix)) return true;
    return false;
}

std::optional<Bytes> ReadStoredFile(std::string_view storedPath) {
    const std::string host = HostPath(storedPath);
    if (host.empty() || !IsRegularFile(host)) return std::nullopt;
    return ReadFileBytes(host);
}

int OpenStoredFile(std::string_view storedPath, std::uint64_t* size) {
    const std::string host = HostPath(storedPath);
    return host.empty() ? -1 : OpenRegularFile(host, size);
}

std::optional<Bytes> ReadOrCreateStoredFile(std::string_view storedPath) {
    const std::string host = HostPath(storedPath);
    if (host.empty()) return std::nullopt;
    if (!Exists(host)) EnsureFileExists(host);
    if (!IsRegularFile(host)) return std::nullopt;
    return ReadFileBytes(host);
}

bool WriteStoredFile(std::string_view storedPath, const Bytes& bytes) {
    const std::string host = HostPath(storedPath);
    return !host.empty() && WriteFileAtomic(host, bytes);
}

bool WriteStoredDataFile(std::string_view storedPath, const Bytes& bytes) {
    const std::string host = HostPath(storedPath);
    return !host.empty() && WriteFileLocked(host, bytes);
}

} // namespace core
