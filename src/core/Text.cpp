#include "core/Text.h"

#include <algorithm>
#include <cstdint>

namespace core {

namespace {

// Code points of the Windows-1252 bytes 0x80..0x9F. The five bytes the code
// page leaves undefined map to the C1 control of the same value.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t kInvalid = 0xFFFFFFFF;

// The UTF-8 bytes of a code point into out; returns how many (1 to 4).
int EncodeUtf8(char32_t c, char out[4]) {
    if (c < 0x80) {
        out[0] = char(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = char(0xC0 | (c >> 6));
        out[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = char(0xE0 | (c >> 12));
        out[1] = char(0x80 | ((c >> 6) & 0x3F));
        out[2] = char(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (c >> 18));
    out[1] = char(0x80 | ((c >> 12) & 0x3F));
    out[2] = char(0x80 | ((c >> 6) & 0x3F));
    out[3] = char(0x80 | (c & 0x3F));
    return 4;
}

void AppendUtf8(std::string& out, char32_t c) {
    char bytes[4];
    out.append(bytes, std::size_t(EncodeUtf8(c, bytes)));
}

bool IsAscii(char c) {
    return std::uint8_t(c) < 0x80;
}

// Decodes one character at text[at], advancing at. A byte that does not start
// a well-formed sequence (overlong, surrogate, beyond U+10FFFF, cut short)
// gives kInvalid and advances by one byte.
char32_t NextChar(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return std::uint8_t(text[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    int extra = 0;
    char32_t c = 0, min = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, min = 0x10000;
    } else {
        ++at;
        return kInvalid;
    }
    if (at + extra >= text.size()) {
        ++at;
        return kInvalid;
    }
    for (int i = 1; i <= extra; ++i) {
        const std::uint8_t b = byte(at + i);
        if ((b & 0xC0) != 0x80) {
            ++at;
            return kInvalid;
        }
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++at;
        return kInvalid;
    }
    at += extra + 1;
    return c;
}

// The Windows-1252 byte of a code point, or -1 when the code page has none.
int ToCp1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}

char32_t UpperChar(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    switch (c) {
    case 0xFF:
        return 0x178; // ÿ -> Ÿ
    case 0x161:
        return 0x160; // š -> Š
    case 0x153:
        return 0x152; // œ -> Œ
    case 0x17E:
        return 0x17D; // ž -> Ž
    default:
        return c;
    }
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 0x20) : c;
}

// The bytes of UpperCase(text) one at a time, without building the text.
class UpperCaseBytes {
public:
    explicit UpperCaseBytes(std::string_view text) : text_(text) {}
    // The next byte (0 to 255), or -1 after the last.
    int Next() {
        if (held_ < heldCount_) return std::uint8_t(heldBytes_[held_++]);
        if (at_ == text_.size()) return -1;
        const std::uint8_t byte = std::uint8_t(text_[at_]);
        if (byte >= 0x80) return NextOfCharacter();
        return std::uint8_t(AsciiUpper(text_[at_++]));
    }

private:
    // The first byte of a character beyond ASCII.
    int NextOfCharacter() {
        const std::size_t start = at_;
        const char32_t c = NextChar(text_, at_);
        if (c == kInvalid) return std::uint8_t(text_[start]); // not UTF-8: kept as it is
        heldCount_ = EncodeUtf8(UpperChar(c), heldBytes_);
        held_ = 1;
        return std::uint8_t(heldBytes_[0]);
    }

    std::string_view text_;
    std::size_t at_ = 0;
    char heldBytes_[4] = {}; // the rest of the character being given out
    int held_ = 0, heldCount_ = 0;
};

// UpperCase(a) against UpperCase(b), as std::string compares them.
int CompareUpperCase(std::string_view a, std::string_view b) {
    // An ASCII byte is a character of its own, so a run of them upper-cases
    // byte by byte and what follows it decodes as if it began the text.
    std::size_t i = 0;
    for (const std::size_t n = std::min(a.size(), b.size()); i < n; ++i) {
        if (!IsAscii(a[i]) || !IsAscii(b[i])) break;
        const auto p = std::uint8_t(AsciiUpper(a[i])), q = std::uint8_t(AsciiUpper(b[i]));
        if (p != q) return p < q ? -1 : 1;
    }
    UpperCaseBytes x(a.substr(i)), y(b.substr(i));
    for (;;) {
        const int p = x.Next(), q = y.Next();
        if (p != q) return p < q ? -1 : 1;
        if (p < 0) return 0;
    }
}

} // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const std::uint8_t b = std::uint8_t(ch);
        if (b < 0x80)
            out += ch;
        else
            AppendUtf8(out, b < 0xA0 ? kHigh[b - 0x80] : char32_t(b));
    }
    return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = NextChar(text, at);
        const int b = c == kInvalid ? -1 : ToCp1252Byte(c);
        if (b < 0) return std::nullopt;
        out += char(b);
    }
    return out;
}

std::string Utf8ToCp1252Lossy(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = NextChar(text, at);
        const int b = c == kInvalid ? -1 : ToCp1252Byte(c);
        out += b < 0 ? '?' : char(b);
    }
    return out;
}

bool IsCp1252Storable(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (IsAscii(text[at])) {
            ++at;
            continue;
        }
        const char32_t c = NextChar(text, at);
        if (c == kInvalid || ToCp1252Byte(c) < 0) return false;
    }
    return true;
}

std::string UpperCase(std::string_view text) {
    // ASCII in place; from the first byte beyond it on, by characters.
    std::string out(text);
    std::size_t i = 0;
    for (; i < out.size() && IsAscii(out[i]); ++i) out[i] = AsciiUpper(out[i]);
    if (i < out.size()) {
        out.resize(i);
        UpperCaseBytes rest(text.substr(i));
        for (int b = rest.Next(); b >= 0; b = rest.Next()) out += char(b);
    }
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareUpperCase(a, b) == 0;
}

bool LessNoCase(std::string_view a, std::string_view b) {
    const int order = CompareUpperCase(a, b);
    if (order != 0) return order < 0;
    return a < b;
}

std::string_view TrimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

} // namespace core
