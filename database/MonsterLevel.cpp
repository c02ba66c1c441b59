/*
 * Reads a level from hit dice text, first as a plain number, then as the digits before a signed
 * modifier.
 */
#include "database/MonsterLevel.h"

#include "common/UnitUtiles.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

int MonsterLevel(std::string_view hitDice)
{
    int level = 0;
    if (TryStrToInt(hitDice, level)) return level;
    // "N+M" and "N-M": the dice are N, the modifier only adds hit points.
    std::size_t i = 0;
    while (i < hitDice.size() && hitDice[i] == ' ') ++i;
    if (i < hitDice.size() && (hitDice[i] == '+' || hitDice[i] == '-')) ++i;
    const std::size_t digits = i;
    while (i < hitDice.size() && IsDigit(hitDice[i])) ++i;
    // The digits need a sign and one more digit after them, so "3+" and a "3" followed by a space
    // give 0.
    if (i == digits || i + 1 >= hitDice.size()) return 0;
    if ((hitDice[i] != '+' && hitDice[i] != '-') || !IsDigit(hitDice[i + 1])) return 0;
    return TryStrToInt(hitDice.substr(0, i), level) ? level : 0;
}
