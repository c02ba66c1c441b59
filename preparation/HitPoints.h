#pragma once
// The number of monsters present and their hit points, drawn from the texts of the monster's
// standard data. No Qt: the preparation dialog only moves texts in and out. Texts are
// Windows-1252; numbers travel as decimal texts and every draw goes through Random().
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a hit-dice text stands for.
enum class HitDiceForm {
    Unrecognised,
    DiceCount, // "4", "4+2", "1-1": count d8 plus a modifier
    HitPointRange, // "3à5pv": low to high hit points; "4pv": exactly that
    DiceCountRange, // "2à4": low to high dice, then that many d8
    DicePlusHitPoints, // "1+2à5pv": count d8 plus low to high
    FixedHitPoints, // "1(3pv)": exactly those hit points
};

// The parts of a classified hit-dice text, still as texts: they are read by the integer
// conversion only when a roll is made.
struct HitDice {
    HitDiceForm form = HitDiceForm::Unrecognised;
    std::string count; // DiceCount, DicePlusHitPoints: the number of d8
    std::string modifier; // DiceCount: added once ("0", "2", "-1")
    std::string low; // HitPointRange, DiceCountRange, DicePlusHitPoints; FixedHitPoints: the value
    std::string high; // HitPointRange, DiceCountRange, DicePlusHitPoints
};

// Classifies the hit dice; spaces are removed first, so "4 + 2" reads as "4+2".
HitDice ClassifyHitDice(std::string_view hitDice);

// What the user is told when the hit dice are not understood.
std::string CannotRollHitPointsMessage();

// One monster's hit points, at least 1. The fixed forms give their value as written.
// Throws EConvertError when a part is not a whole number, EIntOverflow, and RollDice's error
// above MaxDiceCount dice.
std::string RollHitPoints(const HitDice& hitDice);

// The most monsters whose hit points are drawn in one line.
constexpr int MaxHitPointMonsters = 10000;

// The hit points of count monsters joined by two spaces; "" for a count of 0 or less (and for
// unrecognised hit dice, which RollHitPoints also gives as "").
// Throws as RollHitPoints, and a platform::Exception with a French message above
// MaxHitPointMonsters. Nothing is drawn when it throws on the count.
std::string HitPointsLine(const HitDice& hitDice, int count);

// The values of a hit-point line as written, apart by any run of spaces (a typed line may have
// one, the draw puts two).
std::vector<std::string> HitPointValues(std::string_view line);

// The hit points of the number of monsters from the line they have: its first values kept as
// written, the missing ones rolled, the extra ones dropped from the end, joined by two spaces.
// A line that already has that many values, or a number that is not whole, leaves the line
// unchanged; a number of 0 or less gives "".
// Throws when a value is missing and cannot be rolled: hit dice not understood (with
// CannotRollHitPointsMessage), and as HitPointsLine.
std::string FitHitPoints(std::string_view line, std::string_view number, const HitDice& hitDice);

// As FitHitPoints, but a line with more values than monsters is left as it is: only the missing
// ones are rolled.
std::string CompleteHitPoints(std::string_view line, std::string_view number, const HitDice& hitDice);

// Why a card with that number and those hit points cannot be ready, in French ("" when it can):
// the number must be whole and the hit points one whole value for each monster.
std::string NotReadyReason(std::string_view number, std::string_view hitPoints);

// The number of monsters present: a whole number as it is, a dice expression rolled (not
// clamped, "1d4-5" may give "-3"); nullopt when the text is neither. Throws EIntOverflow, and
// RollDice's error above MaxDiceCount dice.
std::optional<std::string> DrawNumberAppearing(std::string_view numberAppearing);
