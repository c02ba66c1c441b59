#pragma once
// The version information of an executable: a version block laid out as a Windows version
// resource (a fixed part, string tables named by language and code page, a translation list),
// kept in its own ELF section of the file. The three calls read it back from the file each time
// they are asked; the builder makes the block (at compile time for the program, at run time for
// tests).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The section of the executable that holds the block.
#define QUELOR_VERSION_SECTION ".quelor_version"

namespace platform {

constexpr std::string_view VersionSectionName = QUELOR_VERSION_SECTION;
constexpr std::uint16_t LanguageFrench = 0x040C;
constexpr std::uint16_t CodePageWindows1252 = 0x04E4;

// The file of the running program (the link the system keeps to it: it still reads the running
// build after the file was moved or rebuilt).
std::string RunningExecutablePath();

// Size in bytes of the file's version information; 0 when the file cannot be read, is not an
// ELF file, has no version section, or holds a malformed block.
std::uint32_t GetFileVersionInfoSize(const std::string& path);
// Reads the version information into data, which holds size bytes (as GetFileVersionInfoSize
// gave). False when it cannot be read or does not fit.
bool GetFileVersionInfo(const std::string& path, std::uint32_t size, void* data);
// The value at a path of the block (parts separated by "\", compared without regard to case):
// "\" gives the fixed part (52 bytes), "\VarFileInfo\Translation" the language and code page
// pairs (two little-endian words each), "\StringFileInfo\040C04E4\FileVersion" a text, given in
// Windows-1252. False when the block has no such value or is malformed there.
bool VerQueryValue(const void* block, std::uint32_t size, const std::string& subBlock, std::string& value);

// ---- Building a block ----

struct FixedVersion {
    std::uint16_t major = 0, minor = 0, release = 0, build = 0; // file and product alike
    bool preRelease = false;
};

struct VersionString {
    std::string_view key;
    std::string_view value; // UTF-8
};

namespace version_detail {

constexpr std::uint32_t FixedSignature = 0xFEEF04BD;
constexpr std::uint32_t FlagPreRelease = 0x2;
constexpr std::uint32_t FlagsMask = 0x3F;
constexpr std::uint32_t OsWindows32 = 0x4;
constexpr std::uint32_t TypeApplication = 0x1;
constexpr std::uint16_t TypeBinary = 0, TypeText = 1;

// UTF-8 to UTF-16 code units; a malformed sequence gives U+FFFD.
constexpr std::vector<char16_t> Utf16(std::string_view utf8)
{
    std::vector<char16_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1Fu) : extra == 2 ? (b & 0x0Fu) : (b & 0x07u);
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < utf8.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            ok = (c & 0xC0) == 0x80;
            cp = cp << 6 | (c & 0x3Fu);
        }
        if (ok && (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

constexpr void Word(std::vector<unsigned char>& out, std::uint16_t w)
{
    out.push_back(static_cast<unsigned char>(w & 0xFF));
    out.push_back(static_cast<unsigned char>(w >> 8));
}

constexpr void DWord(std::vector<unsigned char>& out, std::uint32_t d)
{
    Word(out, static_cast<std::uint16_t>(d & 0xFFFF));
    Word(out, static_cast<std::uint16_t>(d >> 16));
}

constexpr void Align(std::vector<unsigned char>& out)
{
    while (out.size() % 4 != 0) out.push_back(0);
}

// One node: length, value length, type, key, value, then the children (each 32-bit aligned).
// The node's length counts everything up to the end of its last child.
constexpr std::vector<unsigned char> Node(std::string_view key, std::uint16_t type,
    const std::vector<unsigned char>& value, std::uint16_t valueLength,
    const std::vector<std::vector<unsigned char>>& children)
{
    std::vector<unsigned char> out;
    Word(out, 0);
    Word(out, valueLength);
    Word(out, type);
    for (char16_t c : Utf16(key)) Word(out, static_cast<std::uint16_t>(c));
    Word(out, 0);
    Align(out);
    out.insert(out.end(), value.begin(), value.end());
    for (const auto& child : children) {
        Align(out);
        out.insert(out.end(), child.begin(), child.end());
    }
    out[0] = static_cast<unsigned char>(out.size() & 0xFF);
    out[1] = static_cast<unsigned char>(out.size() >> 8);
    return out;
}

constexpr std::vector<unsigned char> TextNode(std::string_view key, std::string_view utf8Value)
{
    std::vector<unsigned char> value;
    const std::vector<char16_t> units = Utf16(utf8Value);
    for (char16_t c : units) Word(value, static_cast<std::uint16_t>(c));
    Word(value, 0);
    return Node(key, TypeText, value, static_cast<std::uint16_t>(units.size() + 1), {});
}

constexpr char HexDigit(unsigned v) { return static_cast<char>(v < 10 ? '0' + v : 'A' + (v - 10)); }

} // namespace version_detail

// "040C04E4": the name of the string table of that language and code page.
constexpr std::array<char, 8> StringTableName(std::uint16_t language, std::uint16_t codePage)
{
    std::array<char, 8> name{};
    const std::uint32_t both = static_cast<std::uint32_t>(language) << 16 | codePage;
    for (int i = 0; i < 8; ++i)
        name[static_cast<std::size_t>(i)] = version_detail::HexDigit((both >> (28 - 4 * i)) & 0xF);
    return name;
}

// A block with that fixed version, one string table of that language and code page holding the
// strings in order, and the translation entry of the same pair. Far too many or too long strings
// (a block of 64 KiB or more) give an empty result: a block's length is one 16-bit word.
constexpr std::vector<unsigned char> BuildVersionBlock(const FixedVersion& fixed,
    std::span<const VersionString> strings, std::uint16_t language = LanguageFrench,
    std::uint16_t codePage = CodePageWindows1252)
{
    using namespace version_detail;
    std::vector<std::vector<unsigned char>> texts;
    for (const VersionString& s : strings) texts.push_back(TextNode(s.key, s.value));
    const std::array<char, 8> tableName = StringTableName(language, codePage);
    const auto table = Node(std::string_view(tableName.data(), tableName.size()), TypeText, {}, 0, texts);
    const auto stringInfo = Node("StringFileInfo", TypeText, {}, 0, {table});
    std::vector<unsigned char> pair;
    Word(pair, language);
    Word(pair, codePage);
    const auto translation = Node("Translation", TypeBinary, pair, 4, {});
    const auto varInfo = Node("VarFileInfo", TypeText, {}, 0, {translation});

    std::vector<unsigned char> fixedPart;
    const std::uint32_t ms = static_cast<std::uint32_t>(fixed.major) << 16 | fixed.minor;
    const std::uint32_t ls = static_cast<std::uint32_t>(fixed.release) << 16 | fixed.build;
    for (std::uint32_t d : {FixedSignature, 0x00010000u, ms, ls, ms, ls, FlagsMask,
             fixed.preRelease ? FlagPreRelease : 0u, OsWindows32, TypeApplication, 0u, 0u, 0u})
        DWord(fixedPart, d);
    auto block = Node(
        "VS_VERSION_INFO", TypeBinary, fixedPart, static_cast<std::uint16_t>(fixedPart.size()), {stringInfo, varInfo});
    // Every inner node is shorter than the whole, so the whole fitting its word is enough.
    if (block.size() > 0xFFFF) return {};
    return block;
}

// The same block as an array, for a constant of the program; N is the block's size.
template <std::size_t N>
constexpr std::array<unsigned char, N> VersionBlockArray(const FixedVersion& fixed,
    std::span<const VersionString> strings, std::uint16_t language = LanguageFrench,
    std::uint16_t codePage = CodePageWindows1252)
{
    const std::vector<unsigned char> block = BuildVersionBlock(fixed, strings, language, codePage);
    std::array<unsigned char, N> out{};
    for (std::size_t i = 0; i < N && i < block.size(); ++i) out[i] = block[i];
    return out;
}

} // namespace platform
