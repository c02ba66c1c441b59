/*
 * Converts between Windows-1252 and UTF-8 by way of Unicode code points. Only bytes 0x80 to 0x9F
 * need a table, since the others equal their code point. DecodeUtf8 gives a length even for a
 * broken sequence, which lets Utf8ToCp1252 step past it and go on.
 */
#include "platform/Cp1252.h"

#include <array>

namespace platform {

namespace {

// 0x80..0x9F; the five bytes without a character keep their C1 code.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

} // namespace

// The lead byte carries the length and each following byte six bits: U+20AC becomes E2 82 AC.
// Surrogates are not filtered here, though DecodeUtf8 refuses them.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t Cp1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
    return byte;
}

char UnicodeToCp1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    // The five bytes without a character are found here by their own code, so U+0081 gives 0x81
    // again; U+0080 is not in the table and gives '?'.
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

std::string Cp1252ToUtf8(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 4);
    for (char ch : cp1252) {
        // char may be signed: without the cast, 0xE9 could be negative and pass for ASCII.
        auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += ch;
        else
            AppendUtf8(out, Cp1252ToUnicode(b));
    }
    return out;
}

Utf8Sequence DecodeUtf8(std::string_view text, std::size_t i)
{
    const auto byteAt = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = byteAt(i);
    if (b < 0x80) return {b, 1, true};
    // Length and the allowed range of the second byte (rules out overlong forms, surrogates and
    // code points above U+10FFFF).
    std::size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    char32_t c = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        c = b & 0x0F;
        // E0 80 80 would be an overlong form and ED A0 80 a surrogate; narrowing the second byte's
        // range refuses both.
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        c = b & 0x07;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        // A stray continuation byte, or a lead byte that is never valid such as 0xC0, counts as a
        // broken sequence of length 1.
        return {};
    }
    std::size_t k = i + 1;
    for (std::size_t part = 1; part < length; ++part, ++k) {
        if (k >= text.size()) return {0, k - i, false};
        const unsigned char cb = byteAt(k);
        // The offending byte is left out of the length, as it may start a character: E2 82 41
        // gives length 2, and the next call reads "A".
        if (cb < (part == 1 ? lo : 0x80) || cb > (part == 1 ? hi : 0xBF)) return {0, k - i, false};
        c = (c << 6) | (cb & 0x3F);
    }
    return {c, length, true};
}

std::string Utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Sequence sequence = DecodeUtf8(utf8, i);
        // A broken sequence gives one '?' for the bytes that belonged to it.
        out += sequence.valid ? UnicodeToCp1252(sequence.codePoint) : '?';
        // The length is at least 1 even for broken input, so the loop always ends.
        i += sequence.length;
    }
    return out;
}

std::string Ansi(std::string_view utf8Literal) { return Utf8ToCp1252(utf8Literal); }

std::string Quoted(std::string_view text)
{
    // One byte is one character in Windows-1252, so the cut cannot split one. A text of 81 bytes
    // becomes 80 and the ellipsis.
    if (text.size() <= QuotedLength) return std::string(text);
    std::string cut(text.substr(0, QuotedLength));
    cut += '\x85'; // "…"
    return cut;
}

} // namespace platform
