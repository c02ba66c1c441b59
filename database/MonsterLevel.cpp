#include "database/MonsterLevel.h"

#include "common/Numbers.h"

#include <algorithm>

namespace {

constexpr char A_GRAVE = '\xE0'; // "à" in Windows-1252

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipSpaces(std::string_view text, std::size_t i)
{
    while (i < text.size() && text[i] == ' ') ++i;
    return i;
}

std::size_t SkipDigits(std::string_view text, std::size_t i)
{
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i;
}

} // namespace

LevelRange MonsterLevels(std::string_view hitDice)
{
    int first = 0;
    if (TryStrToInt(hitDice, first)) return {first, first};
    std::size_t i = SkipSpaces(hitDice, 0);
    const bool sign = i < hitDice.size() && (hitDice[i] == '+' || hitDice[i] == '-');
    if (sign) ++i;
    const std::size_t digits = i;
    i = SkipDigits(hitDice, i);
    if (i == digits || !TryStrToInt(hitDice.substr(0, i), first)) return {};
    // "N+M" and "N-M": the dice are N, the modifier only adds hit points.
    if (i + 1 < hitDice.size() && (hitDice[i] == '+' || hitDice[i] == '-') && IsDigit(hitDice[i + 1]))
        return {first, first};
    // "NàM": from N to M dice. Anything after M ("3à5pv") makes it hit points, not dice.
    i = SkipSpaces(hitDice, i);
    if (sign || i == hitDice.size() || hitDice[i] != A_GRAVE) return {};
    const std::size_t second = SkipSpaces(hitDice, i + 1);
    i = SkipDigits(hitDice, second);
    int last = 0;
    if (i == second || i != hitDice.size() || !TryStrToInt(hitDice.substr(second), last)) return {};
    return {std::min(first, last), std::max(first, last)};
}

bool MeetsBounds(LevelRange levels, int low, int high)
{
    return low <= high && levels.low <= high && levels.high >= low;
}
