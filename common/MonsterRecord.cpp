#include "common/MonsterRecord.h"

#include "common/FieldStrings.h"
#include "platform/Cp1252.h"

#include <cstring>

const std::vector<std::string>& StandardFieldLabels()
{
    static const std::vector<std::string> labels = [] {
        const char* utf8[] = {
            "Nom",
            "Climat",
            "Fréquence",
            "Organisation",
            "Cycle actif",
            "Régime",
            "Intelligence",
            "Trésor",
            "Alignement",
            "Nombre présent",
            "AC",
            "Déplacement",
            "Dés de vie",
            "THACO",
            "Attaques",
            "Dégâts",
            "Attaques spéciales",
            "Défenses spéciales",
            "Résistance magique",
            "Taille",
            "Moral",
            "XP",
        };
        std::vector<std::string> v;
        for (const char* label : utf8) v.push_back(platform::Ansi(label));
        return v;
    }();
    return labels;
}

namespace {

// Field 0 of a line.
inline std::string_view NameOf(std::string_view line) { return line.substr(0, line.find(FieldSeparator)); }

// A quick mix of 8 bytes at a time; names are short.
std::uint32_t NameHash(std::string_view name)
{
    const char* p = name.data();
    std::size_t left = name.size();
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ left;
    while (left >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
        p += 8;
        left -= 8;
    }
    std::uint64_t w = 0;
    if (left && name.size() >= 8) {
        std::memcpy(&w, name.data() + name.size() - 8, 8); // the last 8 bytes, overlapping
    } else {
        for (std::size_t k = 0; k < left; ++k)
            w |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[k])) << (8 * k);
    }
    h = (h ^ w) * 0x94D049BB133111EBull;
    h ^= h >> 29;
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

} // namespace

void MonsterDatabase::assign(platform::Lines lines)
{
    lines_ = std::move(lines);
    const std::size_t n = lines_.size();
    std::size_t capacity = 16;
    while (capacity < 2 * n) capacity *= 2;
    slots_.assign(capacity, Slot{}); // all zero: every slot free
    const std::size_t mask = capacity - 1;

    // Nearly every slot of a large table is a cache miss: each line's slot is fetched a few
    // lines ahead, its hash kept in a small ring until the line's turn comes.
    constexpr std::size_t kAhead = 16;
    std::uint32_t ahead[kAhead];
    auto hashAhead = [&](std::size_t i) {
        // The line itself is read further ahead still.
        if (i + kAhead < n) __builtin_prefetch(lines_[i + kAhead].data());
        ahead[i % kAhead] = NameHash(NameOf(lines_[i]));
        __builtin_prefetch(&slots_[ahead[i % kAhead] & mask], 1);
    };
    for (std::size_t i = 0; i < n && i < kAhead; ++i) hashAhead(i);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t hash = ahead[i % kAhead];
        if (i + kAhead < n) hashAhead(i + kAhead);
        for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
            Slot& slot = slots_[s];
            if (slot.line == 0) {
                slot = {hash, static_cast<std::uint32_t>(i + 1)};
                break;
            }
            // A later line of the same name takes the place of the earlier one.
            if (slot.hash == hash && NameOf(lines_[slot.line - 1]) == NameOf(lines_[i])) {
                slot.line = static_cast<std::uint32_t>(i + 1);
                break;
            }
        }
    }
}

int MonsterDatabase::MonsterIndex(std::string_view name) const
{
    if (slots_.empty()) return -1;
    const std::size_t mask = slots_.size() - 1;
    const std::uint32_t hash = NameHash(name);
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
        const Slot& slot = slots_[s];
        if (slot.line == 0) return -1;
        if (slot.hash == hash && NameOf(lines_[slot.line - 1]) == name) return static_cast<int>(slot.line - 1);
    }
}
