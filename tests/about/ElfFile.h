/*
 * Builds ELF images in memory so that tests can feed the version reader both well-formed files and
 * files damaged at one chosen field. Make lays the image out and returns a File that still knows
 * its class, byte order and offsets; a test can patch it through put and the offset helpers, then
 * write out bytes. Strings, Block and WithBlock form a chain on top: strings become a version
 * block, and the block becomes the second given section, so header 2. Class, byte order and
 * padding must be set before the first put or entry, because offsets and widths depend on them.
 */
#pragma once
// Small ELF files for the version tests: an ELF header, the sections' bytes, the table of
// section names and the section header table, in 32 or 64 bits, in either byte order, with
// section headers as long as the structure or longer.
#include "platform/VersionInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <string>
#include <vector>

namespace elf_test {

struct Section {
    std::string name;
    std::string bytes;
    // With SHT_NOBITS, Make writes none of the bytes but still records their count as the
    // section's size.
    std::uint32_t type = SHT_PROGBITS;
};

struct File {
    std::string bytes;
    bool wide = true, bigEndian = false;
    std::uint64_t tableOffset = 0; // of the section header table
    std::uint64_t padding = 0; // bytes after each section header
    // Indexed from 0 while headers count from 1: dataOffsets[1] belongs to header 2.
    std::vector<std::uint64_t> dataOffsets; // of each given section's bytes
    std::uint64_t entrySize() const { return (wide ? sizeof(Elf64_Shdr) : sizeof(Elf32_Shdr)) + padding; }
    // Offset of a field of section header i (0 is the null section, given sections from 1).
    std::uint64_t entry(std::size_t i, std::uint64_t field) const { return tableOffset + i * entrySize() + field; }
    // Overwrites bytes that must already exist; the file is not grown, so offset + width has to
    // stay within it. Writing 0x0102 in 2 bytes, k = 0 takes 02, which lands at offset in
    // little-endian and at offset + 1 in big-endian.
    void put(std::uint64_t offset, unsigned width, std::uint64_t value)
    {
        for (unsigned k = 0; k < width; ++k)
            bytes[offset + (bigEndian ? width - 1 - k : k)] = static_cast<char>((value >> (8 * k)) & 0xFF);
    }
    // Header fields.
    std::uint64_t shoffAt() const { return wide ? offsetof(Elf64_Ehdr, e_shoff) : offsetof(Elf32_Ehdr, e_shoff); }
    std::uint64_t shentsizeAt() const
    {
        return wide ? offsetof(Elf64_Ehdr, e_shentsize) : offsetof(Elf32_Ehdr, e_shentsize);
    }
    std::uint64_t shnumAt() const { return wide ? offsetof(Elf64_Ehdr, e_shnum) : offsetof(Elf32_Ehdr, e_shnum); }
    std::uint64_t shstrndxAt() const
    {
        return wide ? offsetof(Elf64_Ehdr, e_shstrndx) : offsetof(Elf32_Ehdr, e_shstrndx);
    }
    // Section header fields.
    std::uint64_t offsetField() const
    {
        return wide ? offsetof(Elf64_Shdr, sh_offset) : offsetof(Elf32_Shdr, sh_offset);
    }
    std::uint64_t sizeField() const { return wide ? offsetof(Elf64_Shdr, sh_size) : offsetof(Elf32_Shdr, sh_size); }
    std::uint64_t linkField() const { return wide ? offsetof(Elf64_Shdr, sh_link) : offsetof(Elf32_Shdr, sh_link); }
    // Width of fields that change with the class, such as e_shoff, sh_offset and sh_size: 8 bytes
    // in 64 bits, 4 in 32.
    unsigned wordWidth() const { return wide ? sizeof(Elf64_Xword) : sizeof(Elf32_Word); }
};

inline File Make(
    const std::vector<Section>& sections, bool wide = true, bool bigEndian = false, std::uint64_t padding = 0)
{
    File f;
    f.wide = wide;
    f.bigEndian = bigEndian;
    f.padding = padding;
    const std::size_t header = wide ? sizeof(Elf64_Ehdr) : sizeof(Elf32_Ehdr);
    f.bytes.assign(header, '\0');
    std::memcpy(f.bytes.data(), ELFMAG, SELFMAG);
    f.bytes[EI_CLASS] = wide ? ELFCLASS64 : ELFCLASS32;
    f.bytes[EI_DATA] = bigEndian ? ELFDATA2MSB : ELFDATA2LSB;
    f.bytes[EI_VERSION] = EV_CURRENT;
    f.put(wide ? offsetof(Elf64_Ehdr, e_type) : offsetof(Elf32_Ehdr, e_type), 2, ET_EXEC);
    f.put(wide ? offsetof(Elf64_Ehdr, e_version) : offsetof(Elf32_Ehdr, e_version), 4, EV_CURRENT);

    // The leading NUL makes offset 0 the empty name, which the null section uses. Names follow
    // from 1: after ".text" and its NUL the next one starts at 7.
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
        if (s.type != SHT_NOBITS) f.bytes += s.bytes;
    }
    const std::uint64_t namesOffset = f.bytes.size();
    f.bytes += names;
    while (f.bytes.size() % 8 != 0) f.bytes += '\0';
    f.tableOffset = f.bytes.size();
    // The null header in front and the names' header at the end come on top of the given sections.
    const std::size_t count = sections.size() + 2;
    // Zero bytes make header 0 the null section as it stands; tableOffset and padding must be
    // final here, as entrySize and entry use them.
    f.bytes.append(count * f.entrySize(), '\0');

    auto entry = [&](std::size_t i, std::uint64_t name, std::uint32_t type, std::uint64_t offset, std::uint64_t size) {
        f.put(f.entry(i, wide ? offsetof(Elf64_Shdr, sh_name) : offsetof(Elf32_Shdr, sh_name)), 4, name);
        f.put(f.entry(i, wide ? offsetof(Elf64_Shdr, sh_type) : offsetof(Elf32_Shdr, sh_type)), 4, type);
        f.put(f.entry(i, f.offsetField()), f.wordWidth(), offset);
        f.put(f.entry(i, f.sizeField()), f.wordWidth(), size);
    };
    for (std::size_t i = 0; i < sections.size(); ++i)
        entry(i + 1, nameOffsets[i], sections[i].type, f.dataOffsets[i], sections[i].bytes.size());
    entry(count - 1, namesName, SHT_STRTAB, namesOffset, names.size());

    // Written last because the table's place is known only once the sections and names are laid
    // down.
    f.put(f.shoffAt(), f.wordWidth(), f.tableOffset);
    f.put(wide ? offsetof(Elf64_Ehdr, e_ehsize) : offsetof(Elf32_Ehdr, e_ehsize), 2, header);
    f.put(f.shentsizeAt(), 2, f.entrySize());
    f.put(f.shnumAt(), 2, count);
    f.put(f.shstrndxAt(), 2, count - 1);
    return f;
}

// The ten strings of the program's table with that file version (the other values fixed).
inline std::vector<platform::VersionString> Strings(std::string_view fileVersion)
{
    return {
        {"CompanyName", "Atelier d'essai"},
        {"FileDescription", "Un programme d'essai"},
        {"FileVersion", fileVersion},
        {"InternalName", "Essai"},
        {"LegalCopyright", "© 2024 Essais"},
        {"LegalTradeMarks", ""},
        {"OriginalFilename", "Essai.exe"},
        {"ProductName", "Essai 24"},
        {"ProductVersion", "2.0"},
        {"Comments", "Rien à signaler"},
    };
}

inline std::string Block(const std::vector<platform::VersionString>& strings,
    platform::FixedVersion fixed = {2, 0, 1, 17, false}, std::uint16_t language = platform::LanguageFrench,
    std::uint16_t codePage = platform::CodePageWindows1252)
{
    const std::vector<unsigned char> block = platform::BuildVersionBlock(fixed, strings, language, codePage);
    return std::string(block.begin(), block.end());
}

// An executable holding that block in the version section, between two other sections.
inline File WithBlock(const std::string& block, bool wide = true, bool bigEndian = false, std::uint64_t padding = 0)
{
    return Make(
        {{".text", std::string(40, '\x90')}, {std::string(platform::VersionSectionName), block}, {".data", "abcd"}},
        wide, bigEndian, padding);
}

} // namespace elf_test
