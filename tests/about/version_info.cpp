// The version block of an executable: finding it in the file, reading it, querying it by path;
// malformed files and blocks give nothing rather than a crash.
#include "platform/Cp1252.h"
#include "platform/VersionInfo.h"
#include "tests/about/ElfFile.h"
#include "tests/support/TestSupport.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using platform::Ansi;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Little-endian, built from the top byte down: 74 02 00 00 gives 0x00000274. The four bytes from
// at must exist.
std::uint32_t Word32(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    return v;
}

class VersionFile : public ::testing::Test {
protected:
    std::uint32_t SizeOf(const std::string& bytes)
    {
        WriteBytes(path, bytes);
        return platform::GetFileVersionInfoSize(path);
    }

    // The block as the file gives it back.
    std::string ReadBack(const std::string& bytes)
    {
        const std::uint32_t size = SizeOf(bytes);
        std::string block(size, '\0');
        if (size == 0 || !platform::GetFileVersionInfo(path, size, block.data())) return {};
        return block;
    }

    TempDir dir;
    std::string path = dir.file("Essai");
    std::string block = elf_test::Block(elf_test::Strings("2.0.1.17"));
};

// Queries a block held in a buffer of exactly its size, so that reading past it is caught.
bool Query(const std::string& block, const std::string& subBlock, std::string& value)
{
    std::vector<unsigned char> exact(block.begin(), block.end());
    return platform::VerQueryValue(exact.data(), static_cast<std::uint32_t>(exact.size()), subBlock, value);
}

// The marker tells a missing key from an empty value. It works because a failed query leaves value
// alone, which the "gardé" check below holds to.
std::string Text(const std::string& block, const std::string& key)
{
    std::string value = "<absent>";
    Query(block, "\\StringFileInfo\\040C04E4\\" + key, value);
    return value;
}

} // namespace

TEST_F(VersionFile, FoundInEveryClassAndByteOrder)
{
    for (bool wide : {true, false})
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(testing::Message() << (wide ? "64" : "32") << (bigEndian ? " big" : " little"));
            EXPECT_EQ(SizeOf(elf_test::WithBlock(block, wide, bigEndian).bytes), block.size());
            EXPECT_EQ(ReadBack(elf_test::WithBlock(block, wide, bigEndian).bytes), block);
        }
}

// Longer section headers, and the count and names index kept in the first header when the
// ELF header has no room for them.
TEST_F(VersionFile, LongerEntriesAndExtendedNumberingInEveryClassAndByteOrder)
{
    using elf_test::File;
    // WithBlock gives three sections and Make adds two headers; the names' header is the last, at
    // index count - 1 = 4.
    constexpr std::uint64_t count = 5; // the null section, three sections, the names
    struct Case {
        const char* what;
        std::uint64_t padding;
        bool extendedCount, extendedNames;
        std::uint64_t firstSize, firstLink; // of the first header
        bool found;
    };
    // ELF puts a count too large for e_shnum in sh_size of header 0, with e_shnum at 0, and a
    // names index too large for its field in sh_link, with e_shstrndx at SHN_XINDEX. The rows to
    // be found give the true 5 and 4 that way; the last three give no sections, 65536 headers
    // where the file holds 5, and index 5 when the last is 4.
    const Case cases[] = {
        {"entries 24 bytes longer", 24, false, false, 0, 0, true},
        {"count in the first entry", 0, true, false, count, 0, true},
        {"names index in the first entry", 0, false, true, 0, count - 1, true},
        {"both, in longer entries", 8, true, true, count, count - 1, true},
        {"first entry gives no count", 0, true, false, 0, 0, false},
        {"first entry gives too many", 0, true, false, 0x10000, 0, false},
        {"first entry's names index outside", 0, false, true, 0, count, false},
    };
    for (bool wide : {true, false})
        for (bool bigEndian : {false, true})
            for (const Case& c : cases) {
                SCOPED_TRACE(
                    testing::Message() << (wide ? "64" : "32") << (bigEndian ? " big, " : " little, ") << c.what);
                File f = elf_test::WithBlock(block, wide, bigEndian, c.padding);
                if (c.extendedCount) {
                    f.put(f.shnumAt(), 2, 0);
                    // sh_size follows the class, hence wordWidth; sh_link below is 4 bytes in
                    // both.
                    f.put(f.entry(0, f.sizeField()), f.wordWidth(), c.firstSize);
                }
                if (c.extendedNames) {
                    f.put(f.shstrndxAt(), 2, SHN_XINDEX);
                    f.put(f.entry(0, f.linkField()), 4, c.firstLink);
                }
                EXPECT_EQ(ReadBack(f.bytes), c.found ? block : std::string());
            }
}

// The size given back comes from the length at the start of the block, not from sh_size, so the 24
// zeros are left out.
TEST_F(VersionFile, ASectionLongerThanItsBlockGivesTheBlock)
{
    // The linker may pad the section.
    EXPECT_EQ(ReadBack(elf_test::WithBlock(block + std::string(24, '\0')).bytes), block);
}

TEST_F(VersionFile, AbsentOrMalformedGivesSizeZero)
{
    using elf_test::File;
    // 64 bits and little-endian by default, which is why the changes below can write offsets and
    // sizes as 8 bytes.
    const File good = elf_test::WithBlock(block);
    const std::size_t version = 2; // its section header
    struct Case {
        const char* what;
        std::function<std::string()> bytes;
    };
    // Each case damages its own copy and good stays intact. The inner lambda captures by copy
    // because change is a parameter, gone by the time the loop calls it.
    auto changed = [&](std::function<void(File&)> change) {
        return [=] {
            File f = good;
            change(f);
            return f.bytes;
        };
    };
    // Worked numbers for the less obvious rows: the block starts at 64 + 40 = 104, so with a size
    // of 2^64 - 9 the sum wraps to 95, which a check of the sum alone would accept. The patches at
    // + 0 and + 4 of a header are sh_name and sh_type, and type 8 is SHT_NOBITS.
    const Case cases[] = {
        {"empty file", [] { return std::string(); }},
        {"text file", [] { return std::string("Gobelin\r\nOrque\r\n"); }},
        {"ELF magic alone",
            [] {
                // Split in two because E is a hexadecimal digit: written together, the escape
                // would take it in as \x7fE.
                return std::string("\x7f"
                                   "ELF");
            }},
        {"no version section",
            [] {
                return elf_test::Make({{".text", "abc"}, {".data", "de"}}).bytes;
            }},
        {"longer name",
            [&] {
                return elf_test::Make({{std::string(platform::VersionSectionName) + "x", block}}).bytes;
            }},
        {"shorter name",
            [&] {
                return elf_test::Make({{".quelor_versio", block}}).bytes;
            }},
        {"bad class", changed([](File& f) { f.bytes[4] = 3; })},
        {"bad byte order", changed([](File& f) { f.bytes[5] = 0; })},
        {"table beyond the end", changed([](File& f) { f.put(f.shoffAt(), 8, f.bytes.size()); })},
        {"table cut by the end", changed([](File& f) { f.bytes.resize(f.bytes.size() - 1); })},
        {"no table", changed([](File& f) { f.put(f.shoffAt(), 8, 0); })},
        {"huge count", changed([](File& f) { f.put(f.shnumAt(), 2, 0xFFF0); })},
        {"entries too small", changed([](File& f) { f.put(f.shentsizeAt(), 2, 16); })},
        {"names index outside", changed([](File& f) { f.put(f.shstrndxAt(), 2, 9); })},
        {"section beyond the end",
            changed([&](File& f) { f.put(f.entry(version, f.offsetField()), 8, f.bytes.size() + 1); })},
        {"section size beyond the end",
            changed([&](File& f) { f.put(f.entry(version, f.sizeField()), 8, f.bytes.size()); })},
        {"offset + size wraps",
            changed([&](File& f) { f.put(f.entry(version, f.sizeField()), 8, ~std::uint64_t{0} - 8); })},
        {"name outside the names", changed([&](File& f) { f.put(f.entry(version, 0), 4, 0x7FFFFFFF); })},
        {"section without bytes", changed([&](File& f) { f.put(f.entry(version, 4), 4, 8); })},
        {"block longer than section", changed([&](File& f) {
             // The block starts with its own 16-bit length; FF FF makes it 65535, more than the
             // section holds.
             f.bytes[f.dataOffsets[1]] = '\xFF';
             f.bytes[f.dataOffsets[1] + 1] = '\xFF';
         })},
        {"block shorter than a node", changed([&](File& f) {
             // Length 4 is less than the three 16-bit words that head a node, which take 6 bytes;
             // the key follows them, hence the + 6 in the next case.
             f.bytes[f.dataOffsets[1]] = 4;
             f.bytes[f.dataOffsets[1] + 1] = 0;
         })},
        {"another root key", changed([&](File& f) { f.bytes[f.dataOffsets[1] + 6] = 'W'; })},
        {"section of 3 bytes", [&] { return elf_test::WithBlock(block.substr(0, 3)).bytes; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SizeOf(c.bytes()), 0u);
        // Room for the whole block, so that the refusal comes from the file and not from a short
        // buffer; SizeOf has just written the case's bytes at path.
        std::string out(block.size(), '\0');
        EXPECT_FALSE(platform::GetFileVersionInfo(path, static_cast<std::uint32_t>(out.size()), out.data()));
    }
    EXPECT_EQ(platform::GetFileVersionInfoSize(dir.file("absent")), 0u);
}

TEST_F(VersionFile, EveryCutOfTheFileIsHandled)
{
    // The header and table lie at the two ends, so every cut loses something needed.
    const std::string whole = elf_test::WithBlock(block).bytes;
    // The cuts run from an empty file to one lacking just the last byte, which belongs to the
    // names' section header.
    for (std::size_t n = 0; n < whole.size(); ++n) EXPECT_EQ(SizeOf(whole.substr(0, n)), 0u) << n;
}

TEST_F(VersionFile, ReadingNeedsRoomForTheWholeBlock)
{
    WriteBytes(path, elf_test::WithBlock(block).bytes);
    // The x bytes show what the read writes: past the block they must have become zeros, so the
    // rest of a larger buffer is cleared.
    std::string room(block.size() + 8, 'x');
    EXPECT_FALSE(platform::GetFileVersionInfo(path, static_cast<std::uint32_t>(block.size() - 1), room.data()));
    ASSERT_TRUE(platform::GetFileVersionInfo(path, static_cast<std::uint32_t>(room.size()), room.data()));
    EXPECT_EQ(room.substr(0, block.size()), block);
    EXPECT_EQ(room.substr(block.size()), std::string(8, '\0'));
}

TEST_F(VersionFile, TheFileIsReadAgainEachTime)
{
    WriteBytes(path, elf_test::WithBlock(block).bytes);
    const std::uint32_t first = platform::GetFileVersionInfoSize(path);
    const std::string other = elf_test::Block(elf_test::Strings("3.0.0.1000"));
    WriteBytes(path, elf_test::WithBlock(other).bytes);
    EXPECT_NE(platform::GetFileVersionInfoSize(path), first);
    EXPECT_EQ(Text(ReadBack(elf_test::WithBlock(other).bytes), "FileVersion"), "3.0.0.1000");
}

TEST(VersionQuery, TextsComeInWindows1252)
{
    const std::string block = elf_test::Block(
        {{"CompanyName", "Société Œuvre"}, {"Comments", "Ω et 😀"}, {"LegalTradeMarks", ""}, {"FileVersion", "1.0"}});
    // Œ is in Windows-1252 but not in Latin-1, so this also tells the two apart.
    EXPECT_EQ(Text(block, "CompanyName"), Ansi("Société Œuvre"));
    // Outside the code page: one "?" a character, a pair of surrogates included.
    EXPECT_EQ(Text(block, "Comments"), "? et ?");
    EXPECT_EQ(Text(block, "LegalTradeMarks"), "");
    EXPECT_EQ(Text(block, "ProductName"), "<absent>");
}

TEST(VersionQuery, PathsCompareWithoutCaseAndMayHaveExtraSeparators)
{
    const std::string block = elf_test::Block(elf_test::Strings("2.0.1.17"));
    std::string value;
    ASSERT_TRUE(Query(block, "\\stringfileinfo\\040c04e4\\fileversion", value));
    EXPECT_EQ(value, "2.0.1.17");
    // No leading separator, a doubled one and a trailing one lead to the same value.
    ASSERT_TRUE(Query(block, "StringFileInfo\\\\040C04E4\\FileVersion\\", value));
    EXPECT_EQ(value, "2.0.1.17");
    // The table of another language is not there.
    value = "gardé";
    EXPECT_FALSE(Query(block, "\\StringFileInfo\\040904E4\\FileVersion", value));
    // A key cut short does not match, and a string has nothing below it; value must survive the
    // three failures unchanged.
    EXPECT_FALSE(Query(block, "\\StringFileInfo\\040C04E4\\FileVersio", value));
    EXPECT_FALSE(Query(block, "\\StringFileInfo\\040C04E4\\FileVersion\\Plus", value));
    EXPECT_EQ(value, "gardé");
}

TEST(VersionQuery, FixedPartAndTranslation)
{
    // The FileVersion text is just "x", so the numbers below can come only from the fixed version:
    // 0 << 16 | 1 for 0.1, and 628 = 0x0274.
    const std::string block = elf_test::Block(elf_test::Strings("x"), {0, 1, 0, 628, true});
    std::string fixed;
    ASSERT_TRUE(Query(block, "\\", fixed));
    ASSERT_EQ(fixed.size(), 52u);
    EXPECT_EQ(Word32(fixed, 0), 0xFEEF04BDu);
    EXPECT_EQ(Word32(fixed, 8), 0x00000001u); // file version 0.1
    EXPECT_EQ(Word32(fixed, 12), 0x00000274u); // .0.628
    EXPECT_EQ(Word32(fixed, 16), 0x00000001u); // product version alike
    EXPECT_EQ(Word32(fixed, 20), 0x00000274u);
    EXPECT_EQ(Word32(fixed, 28) & 0x2u, 0x2u); // pre-release
    std::string translation;
    ASSERT_TRUE(Query(block, "\\VarFileInfo\\Translation", translation));
    EXPECT_EQ(translation, std::string("\x0C\x04\xE4\x04", 4));

    ASSERT_TRUE(Query(elf_test::Block(elf_test::Strings("x"), {1, 2, 3, 4, false}), "\\", fixed));
    EXPECT_EQ(Word32(fixed, 28) & 0x2u, 0u);
}

TEST(VersionQuery, TooLongStringsMakeNoBlock)
{
    // Lengths in the block are 16-bit and texts are UTF-16: 40000 characters take 80000 bytes,
    // over 65535, while 30000 take 60000 and still fit.
    const std::string huge(40000, 'a');
    EXPECT_TRUE(platform::BuildVersionBlock({}, std::vector<platform::VersionString>{{"Comments", huge}}).empty());
    EXPECT_FALSE(
        platform::BuildVersionBlock({}, std::vector<platform::VersionString>{{"Comments", huge.substr(0, 30000)}})
            .empty());
}

TEST(VersionQuery, CutOrDamagedBlocksNeverReadOutside)
{
    const std::string block = elf_test::Block(elf_test::Strings("2.0.1.17"));
    const std::string paths[] = {"\\", "\\VarFileInfo\\Translation", "\\StringFileInfo\\040C04E4\\Comments",
        "\\StringFileInfo\\040C04E4\\CompanyName"};
    std::string value;
    for (std::size_t n = 0; n < block.size(); ++n)
        for (const std::string& p : paths) {
            // The root's length then runs past the buffer: nothing is found.
            EXPECT_FALSE(Query(block.substr(0, n), p, value)) << n << " " << p;
        }
    // Every byte changed in turn: found or not, but within the buffer (the sanitizer watches).
    for (std::size_t i = 0; i < block.size(); ++i)
        for (unsigned char b : {0x00, 0x01, 0x7F, 0xFF}) {
            // The result is not checked, as a changed byte inside a text leaves it findable; what
            // matters is that lengths turned to 0 or 0xFF bytes do not lead outside the buffer.
            std::string damaged = block;
            damaged[i] = static_cast<char>(b);
            for (const std::string& p : paths) Query(damaged, p, value);
        }
    EXPECT_FALSE(platform::VerQueryValue(nullptr, 100, "\\", value));
}

TEST(VersionQuery, TableNames)
{
    const auto name = platform::StringTableName(0x040C, 0x04E4);
    // Built from data and size. Each number gives four upper-case hexadecimal digits, zeros in
    // front included: 0x040C becomes 040C.
    EXPECT_EQ(std::string(name.data(), name.size()), "040C04E4");
    const auto other = platform::StringTableName(0x0409, 0x04B0);
    EXPECT_EQ(std::string(other.data(), other.size()), "040904B0");
}
