#pragma once
// Windows-1252 <-> UTF-8. Every text of the program is Windows-1252 bytes; conversion to and from
// the outside (Qt, file names of the system) goes through here.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character: they map to the C1 controls of the
// same code, so every byte survives a round trip.
std::string Cp1252ToUtf8(std::string_view cp1252);

// Characters outside the code page become '?'; malformed UTF-8 bytes too.
std::string Utf8ToCp1252(std::string_view utf8);

// The UTF-8 sequence that starts at text[i] (i < text.size()). Valid: its code point and length
// (overlong forms, surrogates and code points past U+10FFFF are not valid). Not valid: length
// is the bytes that belonged to the broken sequence, at least one.
struct Utf8Sequence {
    char32_t codePoint = 0;
    std::size_t length = 1;
    bool valid = false;
};
Utf8Sequence DecodeUtf8(std::string_view text, std::size_t i);
// A code point (up to U+10FFFF) appended to out in UTF-8.
void AppendUtf8(std::string& out, char32_t c);

char32_t Cp1252ToUnicode(unsigned char byte);
// '?' when the code point has no byte in the code page.
char UnicodeToCp1252(char32_t codePoint);

// A literal of the source (UTF-8) as the program's bytes: Ansi("Jour 1 à 7 h") holds 0xE0.
std::string Ansi(std::string_view utf8Literal);

// A text of the data as a message quotes it: whole up to QuotedLength characters, else its
// first QuotedLength and "…". A damaged line may be megabytes long; the box must stay readable.
constexpr std::size_t QuotedLength = 80;
std::string Quoted(std::string_view text);

} // namespace platform
