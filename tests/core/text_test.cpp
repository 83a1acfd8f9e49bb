#include "core/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace core;

namespace {

struct CodePageCase {
    unsigned char byte;
    const char* utf8;
};

// The boundaries of Windows-1252: ASCII's end, the 0x80 block with its
// undefined bytes, the Latin-1 block.
constexpr CodePageCase kCodePage[] = {
    {0x41, "A"},
    {0x7F, "\x7F"},
    {0x80, "\xE2\x82\xAC"}, // €
    {0x81, "\xC2\x81"},
    {0x8D, "\xC2\x8D"},
    {0x8F, "\xC2\x8F"},
    {0x90, "\xC2\x90"},
    {0x9D, "\xC2\x9D"},
    {0x8A, "\xC5\xA0"}, // Š
    {0x99, "\xE2\x84\xA2"},
    /* ™ */ {0x9F, "\xC5\xB8"}, // Ÿ
    {0xA0, "\xC2\xA0"},
    {0xE9, "\xC3\xA9"},
    {0xFF, "\xC3\xBF"}, // ÿ
};

} // namespace

TEST(Text, Cp1252BytesConvertBothWays) {
    for (const auto& c : kCodePage) {
        SCOPED_TRACE(int(c.byte));
        const std::string byte(1, char(c.byte));
        EXPECT_EQ(Cp1252ToUtf8(byte), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), byte);
    }
}

TEST(Text, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += char(b);
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
    EXPECT_TRUE(IsCp1252Storable(utf8));
}

TEST(Text, TextThatCannotBeStored) {
    const char* kCases[] = {
        "\xE2\x82\xAD",     // ₭, outside the code page
        "\xC2\x80",         // U+0080: its byte is the euro sign's
        "\xF0\x9F\x98\x80", // an emoji
        "\xC3",             // cut short
        "\xC0\x80",         // overlong NUL
        "\xED\xA0\x80",     // surrogate
        "\xFF",             // not UTF-8 at all
    };
    for (const char* text : kCases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Utf8ToCp1252(text));
        EXPECT_FALSE(IsCp1252Storable(text));
    }
    EXPECT_EQ(Utf8ToCp1252Lossy("a\xE2\x82\xAD"
                                "b\xFF"
                                "c\xE2\x82\xAC"),
              "a?b?c\x80");
}

TEST(Text, UpperCaseCoversTheCodePage) {
    struct Case {
        const char *in, *out;
    } kCases[] = {
        {"photos\\p1.bmp", "PHOTOS\\P1.BMP"},
        {"caf\xC3\xA9", "CAF\xC3\x89"},                           // é -> É
        {"\xC3\xBF", "\xC5\xB8"},                                 // ÿ -> Ÿ
        {"\xC5\xA1\xC5\x93\xC5\xBE", "\xC5\xA0\xC5\x92\xC5\xBD"}, // šœž -> ŠŒŽ
        {"\xC3\xB7\xC3\x9F\xC2\xB5", "\xC3\xB7\xC3\x9F\xC2\xB5"}, // ÷ ß µ have no upper case here
        {"\xFF"
         "a",
         "\xFF"
         "A"}, // a byte that is not UTF-8 stays
    };
    for (const auto& c : kCases) EXPECT_EQ(UpperCase(c.in), c.out) << c.in;
}

TEST(Text, ComparisonWithoutCase) {
    EXPECT_TRUE(EqualsNoCase("Data\\Cal.dat", "DATA\\CAL.DAT"));
    EXPECT_TRUE(EqualsNoCase("\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"));
    EXPECT_FALSE(EqualsNoCase("cal.dat", "cal.da"));
    EXPECT_TRUE(LessNoCase("apple", "Banana"));
    EXPECT_TRUE(LessNoCase("Banana", "cherry"));
    // Names equal but for case: a fixed order, one way only.
    EXPECT_NE(LessNoCase("abc", "ABC"), LessNoCase("ABC", "abc"));
    EXPECT_FALSE(LessNoCase("abc", "abc"));
}

TEST(Text, UpperCaseAcrossCharacters) {
    struct Case {
        const char *in, *out;
    } kCases[] = {
        {"", ""},
        {"caf\xC3\xA9 \xC3\xBF\xC5\xA1\xC5\x93\xC5\xBE\xE2\x82\xAC",
         "CAF\xC3\x89 \xC5\xB8\xC5\xA0\xC5\x92\xC5\xBD\xE2\x82\xAC"}, // two and three bytes
        {"\xFF"
         "a\xC3",
         "\xFF"
         "A\xC3"}, // bytes that are not UTF-8, one cut short at the end
        {"\xC3"
         "a\xE2\x82"
         "b",
         "\xC3"
         "A\xE2\x82"
         "B"},                                      // sequences cut short by ASCII
        {"\xF0\x9F\x98\x80x", "\xF0\x9F\x98\x80X"}, // beyond the code page
    };
    for (const auto& c : kCases) EXPECT_EQ(UpperCase(c.in), c.out) << c.in;
}

// The comparisons without case are those of the upper case (then of the
// bytes), whatever mix of ASCII, Latin-1 letters and bytes that are not UTF-8
// they meet: every text of two of these pieces against every other.
TEST(Text, ComparisonsAgreeWithUpperCase) {
    const char* kPieces[] = {"",
                             "a",
                             "A",
                             "z",
                             "_",
                             "\xC3\xA9",
                             "\xC3\x89",
                             "\xC5\xA1",
                             "\xC5\xA0",
                             "\xC3\xB7",
                             "\xE2\x82\xAC",
                             "\xFF",
                             "\xC3"};
    std::vector<std::string> texts = {"IMG_20230101_120000.bmp", "img_20230101_120000.BMP",
                                      "IMG_20230101_120001.bmp"};
    for (const char* first : kPieces)
        for (const char* second : kPieces) texts.push_back(std::string(first) + second);
    for (const auto& a : texts) {
        for (const auto& b : texts) {
            const std::string ua = UpperCase(a), ub = UpperCase(b);
            ASSERT_EQ(EqualsNoCase(a, b), ua == ub) << a << " | " << b;
            ASSERT_EQ(LessNoCase(a, b), ua != ub ? ua < ub : a < b) << a << " | " << b;
        }
    }
}

TEST(Text, TrimSpacesOnlyTakesSpaces) {
    EXPECT_EQ(TrimSpaces("  \\a b.bmp  "), "\\a b.bmp");
    EXPECT_EQ(TrimSpaces("    "), "");
    EXPECT_EQ(TrimSpaces(""), "");
    EXPECT_EQ(TrimSpaces("\ta\t"), "\ta\t");
}
