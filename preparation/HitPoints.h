#pragma once
// The number of monsters present and their hit points, drawn from the texts of the monster's
// standard data. No Qt: the preparation dialog only moves texts in and out. Texts are
// Windows-1252; numbers travel as decimal texts and every draw goes through Random().
#include <optional>
#include <string>
#include <string_view>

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

// The number of monsters present: a whole number as it is, a dice expression rolled (not
// clamped, "1d4-5" may give "-3"); nullopt when the text is neither. Throws EIntOverflow, and
// RollDice's error above MaxDiceCount dice.
std::optional<std::string> DrawNumberAppearing(std::string_view numberAppearing);
