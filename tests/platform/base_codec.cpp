#include "platform/Cp1252.h"

#include <gtest/gtest.h>

#include <set>

using platform::Ansi;
using platform::Cp1252ToUtf8;
using platform::Utf8ToCp1252;

TEST(Cp1252, EveryByteSurvivesTheRoundTrip)
{
    std::set<std::string> seen;
    for (int b = 0; b < 256; ++b) {
        std::string byte(1, static_cast<char>(b));
        std::string utf8 = Cp1252ToUtf8(byte);
        EXPECT_EQ(Utf8ToCp1252(utf8), byte) << "byte " << b;
        EXPECT_TRUE(seen.insert(utf8).second) << "two bytes share " << utf8;
    }
    // The joined string also shows that a zero byte does not end the conversion.
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, TableOfTheHighBytes)
{
    struct Case {
        unsigned char byte;
        char32_t unicode;
    };
    // Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D map to the code of the same number, which lets them
    // survive the round trip.
    const Case cases[] = {
        {0x80, 0x20AC},
        {0x81, 0x0081},
        {0x8A, 0x0160},
        {0x8C, 0x0152},
        {0x8D, 0x008D},
        {0x8F, 0x008F},
        {0x90, 0x0090},
        {0x92, 0x2019},
        {0x96, 0x2013},
        {0x9C, 0x0153},
        {0x9D, 0x009D},
        {0x9F, 0x0178},
        {0xA0, 0x00A0},
        {0xE0, 0x00E0},
        {0xE9, 0x00E9},
        {0xFF, 0x00FF},
        {0x1B, 0x001B},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::Cp1252ToUnicode(c.byte), c.unicode) << int(c.byte);
        // Where char is signed, 0x80 would be -128 without the cast and would not equal 128.
        EXPECT_EQ(static_cast<unsigned char>(platform::UnicodeToCp1252(c.unicode)), c.byte) << int(c.byte);
    }
    // C1 codes that the code page gives to other characters have no byte of their own.
    EXPECT_EQ(platform::UnicodeToCp1252(0x0080), '?');
    EXPECT_EQ(platform::UnicodeToCp1252(0x009F), '?');
    EXPECT_EQ(platform::UnicodeToCp1252(0x0100), '?');
}

TEST(Cp1252, AccentedLiteralsBecomeSingleBytes)
{
    EXPECT_EQ(Ansi("Jour 1 à 7 h"), "Jour 1 \xE0 7 h");
    EXPECT_EQ(Ansi("Trésor"), "Tr\xE9sor");
    EXPECT_EQ(Ansi("Dégâts"), "D\xE9g\xE2ts");
    EXPECT_EQ(Ansi("œuvre l’été"), "\x9Cuvre l\x92\xE9t\xE9");
    EXPECT_EQ(Ansi("5 €"), "5 \x80");
    EXPECT_EQ(Cp1252ToUtf8("Tr\xE9sor"), "Trésor");
    EXPECT_EQ(Cp1252ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Cp1252, WhatTheCodePageCannotHoldBecomesAQuestionMark)
{
    struct Case {
        const char* utf8;
        const char* cp1252;
    };
    // A well-formed character gives one question mark whatever its length, so the four-byte emoji
    // becomes "?". Malformed input varies: the surrogate's three bytes give three, but E2 82 cut
    // short gives one and the "a" after it survives.
    const Case cases[] = {
        {"日本", "??"}, {"a😀b", "a?b"}, {"\xC2\x80", "?"}, // U+0080: no byte in the code page
        {"\xC3", "?"}, // cut short at the end
        {"\xE2\x82"
         "a",
            "?a"}, // cut short before an ASCII letter
        {"\xE9t\xE9", "?t?"}, // Windows-1252 bytes given as UTF-8
        {"\xC0\xAF", "??"}, // overlong form
        {"\xED\xA0\x80", "???"}, // a surrogate
        {"\xF4\x90\x80\x80", "????"}, // above U+10FFFF
        {"\x80x", "?x"}, // a lone continuation byte
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
}

// A message once quoted a damaged line of 60 MB whole: the box froze the program for minutes.
TEST(Cp1252, AQuotedTextIsCutToEightyCharactersAndAnEllipsis)
{
    const std::string eighty(80, 'a');
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Potion de soins", "Potion de soins"},
        {eighty, eighty},
        {eighty + "b", eighty + "\x85"},
        {eighty + std::string(10'000'000, 'b'), eighty + "\x85"},
    };
    for (const auto& [text, quoted] : cases) EXPECT_EQ(platform::Quoted(text), quoted) << text.size();
    EXPECT_EQ(Cp1252ToUtf8(platform::Quoted(eighty + "b")), eighty + "…");
}
