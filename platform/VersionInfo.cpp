#include "platform/VersionInfo.h"

#include "platform/Cp1252.h"
#include "platform/LineFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <elf.h>
#include <fstream>
#include <optional>

namespace platform {

namespace {

// ---- The ELF file: only what finding one section by name needs ----

// Bytes of the other order.
template <typename T>
T Swapped(T v)
{
    T out = 0;
    for (std::size_t k = 0; k < sizeof v; ++k) {
        out = static_cast<T>(out << 8 | (v & 0xFF));
        v = static_cast<T>(v >> 8);
    }
    return out;
}

// A section header's fields that matter here, whatever the class of the file.
struct SectionEntry {
    std::uint64_t name = 0, type = 0, offset = 0, size = 0, link = 0;
};

class ElfReader {
public:
    explicit ElfReader(const std::string& path)
        : in_(path, std::ios::binary)
    {
        if (!in_) return;
        in_.seekg(0, std::ios::end);
        const std::streamoff end = in_.tellg();
        if (end > 0) size_ = static_cast<std::uint64_t>(end);
    }

    // The offset and size of the named section's bytes in the file, all inside the file.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> FindSection(std::string_view name)
    {
        unsigned char ident[EI_NIDENT];
        if (!Read(0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0) return {};
        if (ident[EI_DATA] != ELFDATA2LSB && ident[EI_DATA] != ELFDATA2MSB) return {};
        swap_ = (ident[EI_DATA] == ELFDATA2MSB) != (std::endian::native == std::endian::big);
        if (ident[EI_CLASS] == ELFCLASS64) return Find<Elf64_Ehdr, Elf64_Shdr>(name);
        if (ident[EI_CLASS] == ELFCLASS32) return Find<Elf32_Ehdr, Elf32_Shdr>(name);
        return {};
    }

    bool Read(std::uint64_t offset, void* out, std::uint64_t length)
    {
        if (offset > size_ || length > size_ - offset) return false;
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(static_cast<char*>(out), static_cast<std::streamsize>(length));
        return static_cast<std::uint64_t>(in_.gcount()) == length;
    }

private:
    // A field of the file, in the host's byte order.
    template <typename T>
    T Host(T v) const
    {
        return swap_ ? Swapped(v) : v;
    }

    template <typename Ehdr, typename Shdr>
    std::optional<std::pair<std::uint64_t, std::uint64_t>> Find(std::string_view name)
    {
        Ehdr header;
        if (!Read(0, &header, sizeof header)) return {};
        tableOffset_ = Host(header.e_shoff);
        entrySize_ = Host(header.e_shentsize);
        std::uint64_t count = Host(header.e_shnum);
        std::uint64_t namesIndex = Host(header.e_shstrndx);
        // Entries may be longer than the structure, never shorter.
        if (tableOffset_ == 0 || entrySize_ < sizeof(Shdr)) return {};
        // Extended numbering: the real count and names index are kept in the first entry.
        if (count == 0 || namesIndex == SHN_XINDEX) {
            const auto first = Entry<Shdr>(0);
            if (!first) return {};
            if (count == 0) count = first->size;
            if (namesIndex == SHN_XINDEX) namesIndex = first->link;
        }
        if (count == 0 || count > size_ / entrySize_ || tableOffset_ > size_ - count * entrySize_) return {};
        if (namesIndex >= count) return {};

        const auto namesEntry = Entry<Shdr>(namesIndex);
        const auto names = namesEntry ? Content(*namesEntry) : std::nullopt;
        if (!names) return {};
        for (std::uint64_t i = 1; i < count; ++i) {
            const auto entry = Entry<Shdr>(i);
            if (!entry) return {};
            // The name and its terminating NUL must lie inside the table of names.
            const std::uint64_t nameOffset = entry->name;
            if (nameOffset >= names->second || names->second - nameOffset < name.size() + 1) continue;
            std::string found(name.size() + 1, '\0');
            if (!Read(names->first + nameOffset, found.data(), found.size())) return {};
            if (std::string_view(found).substr(0, name.size()) != name || found.back() != '\0') continue;
            return Content(*entry);
        }
        return {};
    }

    // Section header i, read whole.
    template <typename Shdr>
    std::optional<SectionEntry> Entry(std::uint64_t i)
    {
        Shdr s;
        if (!Read(tableOffset_ + i * entrySize_, &s, sizeof s)) return {};
        return SectionEntry{Host(s.sh_name), Host(s.sh_type), Host(s.sh_offset), Host(s.sh_size), Host(s.sh_link)};
    }

    // The bytes of a section in the file; none for a section without bytes.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> Content(const SectionEntry& e) const
    {
        if (e.type == SHT_NOBITS || e.offset > size_ || e.size > size_ - e.offset) return {};
        return std::make_pair(e.offset, e.size);
    }

    std::ifstream in_;
    std::uint64_t size_ = 0;
    bool swap_ = false;
    std::uint64_t tableOffset_ = 0, entrySize_ = 0; // of the section header table
};

// ---- The block: nodes of length, value length, type, UTF-16 key, value, children ----

struct Node {
    std::size_t start = 0, end = 0; // inside the block
    std::u16string key;
    std::size_t valueStart = 0, valueEnd = 0;
    std::uint16_t type = 0;
    std::size_t childrenStart = 0;
};

std::uint16_t WordAt(const unsigned char* b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::size_t Aligned(std::size_t at) { return (at + 3) & ~std::size_t{3}; }

// The node at that offset, wholly inside limit; none when it is malformed.
std::optional<Node> ReadNode(const unsigned char* b, std::size_t at, std::size_t limit)
{
    if (at > limit || limit - at < 6) return {};
    Node n;
    n.start = at;
    const std::size_t length = WordAt(b, at);
    const std::size_t valueLength = WordAt(b, at + 2);
    n.type = WordAt(b, at + 4);
    if (length < 6 || length > limit - at) return {};
    n.end = at + length;
    std::size_t p = at + 6;
    for (;;) {
        if (n.end - p < 2) return {};
        const char16_t c = WordAt(b, p);
        p += 2;
        if (c == 0) break;
        n.key.push_back(c);
    }
    n.valueStart = std::min(Aligned(p), n.end);
    // A text's length counts UTF-16 units; some writers count bytes, so it is bounded by the node.
    const std::size_t valueBytes = n.type == version_detail::TypeText ? valueLength * 2 : valueLength;
    n.valueEnd = n.valueStart + std::min(valueBytes, n.end - n.valueStart);
    if (n.type != version_detail::TypeText && n.valueEnd - n.valueStart < valueBytes) return {};
    n.childrenStart = Aligned(n.valueEnd);
    return n;
}

char16_t FoldCase(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool SameKey(const std::u16string& key, std::string_view part)
{
    if (key.size() != part.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (FoldCase(key[i]) != FoldCase(static_cast<unsigned char>(part[i]))) return false;
    return true;
}

std::optional<Node> FindChild(const unsigned char* b, const Node& parent, std::string_view key)
{
    for (std::size_t at = parent.childrenStart; at < parent.end;) {
        const auto child = ReadNode(b, at, parent.end);
        if (!child) return {};
        if (SameKey(child->key, key)) return child;
        at = Aligned(child->end);
    }
    return {};
}

// UTF-16 text up to its first NUL, in Windows-1252.
std::string TextOf(const unsigned char* b, const Node& n)
{
    std::string out;
    for (std::size_t p = n.valueStart; p + 1 < n.valueEnd; p += 2) {
        char32_t c = WordAt(b, p);
        if (c == 0) break;
        if (c >= 0xD800 && c <= 0xDBFF && p + 3 < n.valueEnd) {
            const char32_t low = WordAt(b, p + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                p += 2;
            }
        }
        out.push_back(UnicodeToCp1252(c));
    }
    return out;
}

bool IsRoot(const Node& n) { return SameKey(n.key, "VS_VERSION_INFO"); }

// The block of the file, when the file has a well-formed one.
std::optional<std::vector<unsigned char>> ReadBlock(const std::string& path)
{
    ElfReader elf(path);
    const auto section = elf.FindSection(VersionSectionName);
    if (!section) return {};
    unsigned char head[2];
    if (section->second < 6 || !elf.Read(section->first, head, 2)) return {};
    const std::size_t length = WordAt(head, 0);
    // The section may be longer than the block (alignment).
    if (length > section->second) return {};
    std::vector<unsigned char> block(length);
    if (!elf.Read(section->first, block.data(), length)) return {};
    const auto root = ReadNode(block.data(), 0, block.size());
    if (!root || !IsRoot(*root)) return {};
    return block;
}

} // namespace

std::string RunningExecutablePath() { return "/proc/self/exe"; }

std::uint32_t GetFileVersionInfoSize(const std::string& path)
{
    const auto block = ReadBlock(path);
    return block ? static_cast<std::uint32_t>(block->size()) : 0;
}

bool GetFileVersionInfo(const std::string& path, std::uint32_t size, void* data)
{
    const auto block = ReadBlock(path);
    if (!block || !data || block->size() > size) return false;
    std::memcpy(data, block->data(), block->size());
    std::memset(static_cast<unsigned char*>(data) + block->size(), 0, size - block->size());
    return true;
}

bool VerQueryValue(const void* block, std::uint32_t size, const std::string& subBlock, std::string& value)
{
    if (!block) return false;
    const auto* b = static_cast<const unsigned char*>(block);
    auto node = ReadNode(b, 0, size);
    if (!node || !IsRoot(*node)) return false;
    std::string_view rest = subBlock;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('\\');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part.empty()) continue;
        node = FindChild(b, *node, part);
        if (!node) return false;
    }
    // The fixed part comes as its bytes, whatever type a damaged root claims.
    if (node->type == version_detail::TypeText && node->start != 0) {
        value = TextOf(b, *node);
    } else {
        value.assign(reinterpret_cast<const char*>(b + node->valueStart), node->valueEnd - node->valueStart);
    }
    return true;
}

} // namespace platform
