#pragma once
// Dice expressions ("3d6+2"), rolls between bounds, row keys of the tables, die types.
#include <string>
#include <string_view>

// A roll of more dice than this is refused: no table comes near it, and a typing slip such as
// "2000000000d6" would otherwise hold the program for minutes.
constexpr int MaxDiceCount = 10000;

// Throws EConvertError, EIntOverflow (at once when even the smallest total leaves 32 bits), and a
// platform::Exception with a French message above MaxDiceCount dice.
std::string RollDice(std::string_view expression);
bool IsDiceExpression(std::string_view text);
bool IsInteger(std::string_view text);
std::string RollBetween(std::string_view low, std::string_view high); // throws
bool RollMatchesKey(int value, std::string_view key); // throws EConvertError
int DiceMinimum(std::string_view dieType);
int DiceMaximum(std::string_view dieType);
bool IsValidDieType(std::string_view dieType);
