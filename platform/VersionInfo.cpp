#include "platform/VersionInfo.h"

#include "platform/Cp1252.h"
#include "platform/LineFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>

namespace platform {

namespace {

// ---- The ELF file: only what finding one section by name needs ----

class ElfReader {
public:
    explicit ElfReader(const std::string& path) : in_(NativePath(path), std::ios::binary)
    {
        if (!in_) return;
        in_.seekg(0, std::ios::end);
        const std::streamoff end = in_.tellg();
        if (end > 0) size_ = static_cast<std::uint64_t>(end);
    }

    // The offset and size of the named section's bytes in the file, all inside the file.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> FindSection(std::string_view name)
    {
        unsigned char ident[16];
        if (!Read(0, ident, sizeof ident) || std::memcmp(ident, "\x7f" "ELF", 4) != 0) return {};
        if (ident[4] != 1 && ident[4] != 2) return {};
        if (ident[5] != 1 && ident[5] != 2) return {};
        wide_ = ident[4] == 2;
        bigEndian_ = ident[5] == 2;

        // e_shoff, e_shentsize, e_shnum, e_shstrndx.
        std::uint64_t tableOffset = 0;
        std::uint64_t entrySize = 0, count = 0, namesIndex = 0;
        if (!Field(wide_ ? 0x28 : 0x20, wide_ ? 8 : 4, tableOffset) || !Field(wide_ ? 0x3A : 0x2E, 2, entrySize)
            || !Field(wide_ ? 0x3C : 0x30, 2, count) || !Field(wide_ ? 0x3E : 0x32, 2, namesIndex))
            return {};
        const std::uint64_t minimumEntry = wide_ ? 64 : 40;
        if (tableOffset == 0 || entrySize < minimumEntry) return {};
        tableOffset_ = tableOffset;
        entrySize_ = entrySize;
        // Extended numbering: the real count and names index are kept in the first entry.
        if (count == 0 && !EntryField(0, wide_ ? 32 : 20, wide_ ? 8 : 4, count)) return {};
        if (namesIndex == 0xFFFF && !EntryField(0, wide_ ? 40 : 24, 4, namesIndex)) return {};
        if (count == 0 || count > size_ / entrySize || tableOffset > size_ - count * entrySize) return {};
        if (namesIndex >= count) return {};
        count_ = count;

        const auto names = Content(namesIndex);
        if (!names) return {};
        for (std::uint64_t i = 1; i < count_; ++i) {
            std::uint64_t nameOffset = 0;
            if (!EntryField(i, 0, 4, nameOffset)) return {};
            // The name and its terminating NUL must lie inside the table of names.
            if (nameOffset >= names->second || names->second - nameOffset < name.size() + 1) continue;
            std::string found(name.size() + 1, '\0');
            if (!Read(names->first + nameOffset, found.data(), found.size())) return {};
            if (std::string_view(found).substr(0, name.size()) != name || found.back() != '\0') continue;
            return Content(i);
        }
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
    // An unsigned field of the file, in the file's byte order.
    bool Field(std::uint64_t offset, unsigned width, std::uint64_t& value)
    {
        unsigned char bytes[8];
        if (!Read(offset, bytes, width)) return false;
        value = 0;
        for (unsigned k = 0; k < width; ++k) value = value << 8 | bytes[bigEndian_ ? k : width - 1 - k];
        return true;
    }

    bool EntryField(std::uint64_t index, unsigned offset, unsigned width, std::uint64_t& value)
    {
        return Field(tableOffset_ + index * entrySize_ + offset, width, value);
    }

    // The bytes of section i in the file; none for a section without bytes (SHT_NOBITS).
    std::optional<std::pair<std::uint64_t, std::uint64_t>> Content(std::uint64_t i)
    {
        std::uint64_t type = 0, offset = 0, length = 0;
        if (!EntryField(i, 4, 4, type) || !EntryField(i, wide_ ? 24 : 16, wide_ ? 8 : 4, offset)
            || !EntryField(i, wide_ ? 32 : 20, wide_ ? 8 : 4, length))
            return {};
        constexpr std::uint64_t NoBits = 8;
        if (type == NoBits || offset > size_ || length > size_ - offset) return {};
        return std::make_pair(offset, length);
    }

    std::ifstream in_;
    std::uint64_t size_ = 0;
    bool wide_ = false, bigEndian_ = false;
    std::uint64_t tableOffset_ = 0, entrySize_ = 0, count_ = 0; // of the section header table
};

// ---- The block: nodes of length, value length, type, UTF-16 key, value, children ----

struct Node {
    std::size_t start = 0, end = 0; // inside the block
    std::u16string key;
    std::size_t valueStart = 0, valueEnd = 0;
    std::uint16_t type = 0;
    std::size_t childrenStart = 0;
};

std::uint16_t WordAt(const unsigned char* b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }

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

std::string RunningExecutablePath()
{
    return "/proc/self/exe";
}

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
