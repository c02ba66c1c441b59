#pragma once
// Small ELF files for the version tests: an ELF header, the sections' bytes, the table of
// section names and the section header table, in 32 or 64 bits, in either byte order.
#include "platform/VersionInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace elf_test {

struct Section {
    std::string name;
    std::string bytes;
    std::uint32_t type = 1; // PROGBITS; 8 is NOBITS
};

struct File {
    std::string bytes;
    bool wide = true, bigEndian = false;
    std::uint64_t tableOffset = 0;                // of the section header table
    std::vector<std::uint64_t> dataOffsets;       // of each given section's bytes
    std::uint64_t entrySize() const { return wide ? 64 : 40; }
    // Offset of a field of section header i (0 is the null section, given sections from 1).
    std::uint64_t entry(std::size_t i, unsigned field) const { return tableOffset + i * entrySize() + field; }
    void put(std::uint64_t offset, unsigned width, std::uint64_t value)
    {
        for (unsigned k = 0; k < width; ++k)
            bytes[offset + (bigEndian ? width - 1 - k : k)] = static_cast<char>((value >> (8 * k)) & 0xFF);
    }
    // Header fields.
    std::uint64_t shoffAt() const { return wide ? 0x28 : 0x20; }
    std::uint64_t shentsizeAt() const { return wide ? 0x3A : 0x2E; }
    std::uint64_t shnumAt() const { return wide ? 0x3C : 0x30; }
    std::uint64_t shstrndxAt() const { return wide ? 0x3E : 0x32; }
    // Section header fields.
    unsigned offsetField() const { return wide ? 24 : 16; }
    unsigned sizeField() const { return wide ? 32 : 20; }
    unsigned wordWidth() const { return wide ? 8 : 4; }
};

inline File Make(const std::vector<Section>& sections, bool wide = true, bool bigEndian = false)
{
    File f;
    f.wide = wide;
    f.bigEndian = bigEndian;
    const std::size_t header = wide ? 64 : 52;
    f.bytes.assign(header, '\0');
    f.bytes[0] = 0x7f;
    f.bytes[1] = 'E';
    f.bytes[2] = 'L';
    f.bytes[3] = 'F';
    f.bytes[4] = wide ? 2 : 1;
    f.bytes[5] = bigEndian ? 2 : 1;
    f.bytes[6] = 1;
    f.put(16, 2, 2); // an executable
    f.put(20, 4, 1);

    std::string names(1, '\0');
    std::vector<std::uint64_t> nameOffsets;
    for (const Section& s : sections) {
        nameOffsets.push_back(names.size());
        names += s.name + '\0';
    }
    const std::uint64_t namesName = names.size();
    names += std::string(".shstrtab") + '\0';

    for (const Section& s : sections) {
        f.dataOffsets.push_back(f.bytes.size());
        if (s.type != 8) f.bytes += s.bytes;
    }
    const std::uint64_t namesOffset = f.bytes.size();
    f.bytes += names;
    while (f.bytes.size() % 8 != 0) f.bytes += '\0';
    f.tableOffset = f.bytes.size();
    const std::size_t count = sections.size() + 2;
    f.bytes.append(count * f.entrySize(), '\0');

    auto entry = [&](std::size_t i, std::uint64_t name, std::uint32_t type, std::uint64_t offset, std::uint64_t size) {
        f.put(f.entry(i, 0), 4, name);
        f.put(f.entry(i, 4), 4, type);
        f.put(f.entry(i, f.offsetField()), f.wordWidth(), offset);
        f.put(f.entry(i, f.sizeField()), f.wordWidth(), size);
    };
    for (std::size_t i = 0; i < sections.size(); ++i)
        entry(i + 1, nameOffsets[i], sections[i].type, f.dataOffsets[i], sections[i].bytes.size());
    entry(count - 1, namesName, 3, namesOffset, names.size());

    f.put(f.shoffAt(), f.wordWidth(), f.tableOffset);
    f.put(wide ? 0x34 : 0x28, 2, header);
    f.put(f.shentsizeAt(), 2, f.entrySize());
    f.put(f.shnumAt(), 2, count);
    f.put(f.shstrndxAt(), 2, count - 1);
    return f;
}

// The ten strings of the program's table with that file version (the other values fixed).
inline std::vector<platform::VersionString> Strings(std::string_view fileVersion)
{
    return {
        {"CompanyName", "Atelier d'essai"},     {"FileDescription", "Un programme d'essai"},
        {"FileVersion", fileVersion},           {"InternalName", "Essai"},
        {"LegalCopyright", "© 2024 Essais"},    {"LegalTradeMarks", ""},
        {"OriginalFilename", "Essai.exe"},      {"ProductName", "Essai 24"},
        {"ProductVersion", "2.0"},              {"Comments", "Rien à signaler"},
    };
}

inline std::string Block(const std::vector<platform::VersionString>& strings, platform::FixedVersion fixed = {2, 0, 1, 17, false},
                         std::uint16_t language = platform::LanguageFrench,
                         std::uint16_t codePage = platform::CodePageWindows1252)
{
    const std::vector<unsigned char> block = platform::BuildVersionBlock(fixed, strings, language, codePage);
    return std::string(block.begin(), block.end());
}

// An executable holding that block in the version section, between two other sections.
inline File WithBlock(const std::string& block, bool wide = true, bool bigEndian = false)
{
    return Make({{".text", std::string(40, '\x90')}, {std::string(platform::VersionSectionName), block}, {".data", "abcd"}},
                wide, bigEndian);
}

} // namespace elf_test
