#pragma once
// The bestiary the chooser shows: the database's monsters with what its columns show and its
// filters read, in the order of a column, filtered by name, level, climate, the values of a few
// fields, a treasure letter and a range of XP. What a column or a filter needs is read from the
// lines the first time it is asked for, and kept until the next database. No Qt.
#include "database/MonsterLevel.h"
#include "database/NameSearch.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The columns of the list, in their order on screen.
enum class BestiaryColumn { Name, Level, ArmourClass, Xp, Frequency, Climate, Treasure };
constexpr int BestiaryColumnCount = 7;

// The fields a filter offers the values of, as ticks.
enum class ChoiceField { Frequency, Organisation, Alignment, Size, Intelligence };
constexpr int ChoiceFieldCount = 5;

struct BestiaryFilter {
    std::string search; // part of a name, as typed
    // The level bounds of the last "Filtrer !", both included; off: every level.
    bool levelFiltered = false;
    int levelLow = 0, levelHigh = -1;
    std::string climate; // part of the climate and terrain, as typed
    // Per ChoiceField, the values ticked (ChoiceValue); none ticked: every monster.
    std::array<std::vector<std::string>, ChoiceFieldCount> choices;
    char treasure = 0; // a treasure letter, 0 for any
    std::optional<long long> xpLow, xpHigh; // both included
    bool operator==(const BestiaryFilter&) const = default;

    // True when nothing but every monster passes.
    bool Empty() const;
};

// The value a tick stands for: the text before its parenthesis, spaces aside ("M (1,80 m)" is
// "M", "Faible (6)" "Faible", "Rare" itself).
std::string ChoiceValue(std::string_view text);
// The treasure letters of a treasure text, upper case, each once, in order: "D+Q" "DQ", "Gx2"
// "G", "Néant" none.
std::string TreasureLetters(std::string_view text);
// The number a text starts with, spaces between its digits allowed ("1 400", "-1", "0 ou 8" 0,
// "5 / 3" 5); none when it does not start with one.
std::optional<long long> LeadingNumber(std::string_view text);
// A level as the filter reads it: "3", "8 à 16".
std::string LevelText(LevelRange levels);
// "37 monstres sur 208": the monsters shown out of the database.
std::string CountText(std::size_t shown, std::size_t total);
// A row drawn by the program's generator among count rows: another than current when there is
// another; -1 when there is no row.
int RandomRow(int count, int current);

class Bestiary {
public:
    // Takes a database; false when it is the one already read (nothing is read again).
    bool Read(const std::vector<std::string>& lines);
    const std::vector<std::string>& Lines() const { return lines_; }
    std::size_t size() const { return lines_.size(); }

    LevelRange Levels(int line) const { return levels_[static_cast<std::size_t>(line)]; }
    const std::string& NameKey(int line) const { return keys_[static_cast<std::size_t>(line)]; }

    // The lines that pass the filter, in the column's order (equal values in order of name),
    // or its reverse.
    std::vector<int> Shown(const BestiaryFilter& filter, BestiaryColumn column, bool descending);
    // Every line in the column's ascending order.
    const std::vector<int>& Order(BestiaryColumn column);

    // The values the database holds for a field, in French order, each once.
    const std::vector<std::string>& Values(ChoiceField field);
    // The treasure letters the database holds, in order.
    std::string Letters();

private:
    struct Choices {
        bool read = false;
        std::vector<std::string> values;
        std::vector<int> of; // each line's value in values
    };
    const std::vector<std::uint8_t>& SearchMatches(const std::string& search);
    const std::vector<std::string>& Climates();
    const std::vector<std::uint32_t>& TreasureMasks();
    const std::vector<std::optional<long long>>& Xps();
    Choices& ChoicesOf(ChoiceField field);

    std::vector<std::string> lines_;
    bool read_ = false;
    std::vector<std::string> keys_; // sort key of each name
    std::vector<LevelRange> levels_;
    std::vector<int> rank_; // each line's place in order of name
    FoldedNames folded_; // the names in order of name
    std::array<std::vector<int>, BestiaryColumnCount> orders_; // empty until asked for
    std::string searched_;
    std::vector<std::uint8_t> matches_; // per line: its name holds searched_
    std::vector<int> found_; // the lines whose name holds searched_, in order of name
    std::vector<std::string> climates_; // folded
    std::vector<std::uint32_t> treasures_; // a bit per letter
    std::vector<std::optional<long long>> xps_;
    std::array<Choices, ChoiceFieldCount> choices_;
};
