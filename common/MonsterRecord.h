#pragma once
// The monster record: one field string, fields 0 to 36. The monster database and its name index.
#include "platform/LineFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace field {
// Standard data, as the monster database holds it.
constexpr int Name = 0;
constexpr int Climate = 1, Frequency = 2, Organisation = 3, ActiveCycle = 4, Diet = 5, Intelligence = 6;
constexpr int Treasure = 7;
constexpr int Alignment = 8;
constexpr int NumberAppearing = 9;
constexpr int ArmourClass = 10, Movement = 11;
constexpr int HitDice = 12;
constexpr int Thac0 = 13, Attacks = 14, Damage = 15, SpecialAttacks = 16, SpecialDefences = 17, MagicResistance = 18,
              Size = 19, Morale = 20, Xp = 21;
constexpr int FirstStandard = Climate;
constexpr int LastStandard = Xp;
constexpr int StandardCount = LastStandard - FirstStandard + 1; // the boxes of the monster dialogs
// Sheet data: the card's title box, then what the preparation drew.
constexpr int CardLeft = 22, CardTop = 23, CardRight = 24, CardBottom = 25;
constexpr int Ready = 26;
constexpr int Number = 27, HitPoints = 28, Copper = 29, Silver = 30, Gold = 31, Platinum = 32, Gems = 33, Art = 34,
              MagicItems = 35;
constexpr int FirstPrepared = Number;
constexpr int LastPrepared = MagicItems;
constexpr int PreparedCount = LastPrepared - FirstPrepared + 1;
// Between two magic items of field 35: an item's name may hold spaces ("Anneau et Potion de
// force"), so a space alone cannot tell where the next one starts. Sheets of earlier versions
// hold items separated by spaces only, and are shown as they are.
constexpr std::string_view MagicItemSeparator = " ; ";
constexpr int EncounterTime = 36;
// What the line is: empty for a monster's card, LineKindZone for the head of a zone, LineKindParty
// for the party. Earlier versions, which know nothing of it, show a zone as a card of its name.
constexpr int Kind = 37;
// A note of several lines; its line breaks are NoteLineBreak in the file.
constexpr int Note = 38;
constexpr int Count = Note + 1;
constexpr int DatabaseFieldCount = 22;
constexpr std::string_view LineKindZone = "Zone";
constexpr std::string_view LineKindParty = "Groupe";
constexpr char NoteLineBreak = '\x1e';
} // namespace field

// The labels of fields 0 to 21, as the monster dialogs show them (Windows-1252).
const std::vector<std::string>& StandardFieldLabels();

// The monster database: its lines in file order, with an index of the last line of each name.
class MonsterDatabase {
public:
    MonsterDatabase() = default;
    explicit MonsterDatabase(platform::Lines lines) { assign(std::move(lines)); }

    void assign(platform::Lines lines); // replaces the whole database and rebuilds the index
    void clear() { assign({}); }
    const platform::Lines& lines() const { return lines_; }
    std::size_t size() const { return lines_.size(); }
    const std::string& operator[](std::size_t i) const { return lines_[i]; }

    // The index of the last line whose field 0 equals the name exactly; -1 when none.
    int MonsterIndex(std::string_view name) const;

private:
    platform::Lines lines_;
    // Name index, open addressing: the hash of each distinct name and its last line plus one
    // (0: a free slot). Holds no copy of the names.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t line = 0;
    };
    std::vector<Slot> slots_;
};

using TMonsterDatabase = MonsterDatabase;
