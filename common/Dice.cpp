/*
 * Rolls dice written as text, such as "2d6+3", and checks or measures such texts without rolling.
 * RollDice and IsDiceExpression share SplitDice, which knows modifiers; the die type functions use
 * DieTypeParts, which allows spaces but no modifier.
 */
#include "common/Dice.h"

#include "common/Errors.h"
#include "common/FieldStrings.h"
#include "common/Numbers.h"
#include "common/RandomSource.h"
#include "platform/Cp1252.h"

#include <climits>

// ---- Dice expressions ------------------------------------------------------------------------

namespace {

struct DiceParts {
    std::string_view count;
    std::string_view sides;
    std::string_view modifier;
    bool subtract = false;
};

// False when the text holds no "d".
bool SplitDice(std::string_view text, DiceParts& parts)
{
    // "3d8-2" gives count 3, sides 8, modifier 2 and subtract. A plus is sought before a minus, so
    // "2d6+-1" keeps "-1" as its modifier.
    auto d = text.find('d');
    if (d == std::string_view::npos) return false;
    parts.count = text.substr(0, d);
    std::string_view rest = text.substr(d + 1);
    auto plus = rest.find('+');
    if (plus != std::string_view::npos) {
        parts.sides = rest.substr(0, plus);
        parts.modifier = rest.substr(plus + 1);
        parts.subtract = false;
        return true;
    }
    auto minus = rest.find('-');
    if (minus != std::string_view::npos) {
        parts.sides = rest.substr(0, minus);
        parts.modifier = rest.substr(minus + 1);
        parts.subtract = true;
        return true;
    }
    parts.sides = rest;
    parts.modifier = "0";
    parts.subtract = false;
    return true;
}

} // namespace

std::string RollDice(std::string_view expression)
{
    DiceParts parts;
    if (!SplitDice(expression, parts)) return std::string(expression);

    // The total starts from the modifier, and a count of zero or less returns it alone without
    // converting the sides.
    int total = StrToInt(parts.modifier);
    if (parts.subtract) total = CheckedNeg(total);
    const int count = StrToInt(parts.count);
    if (count > 0) {
        // Every die converts the same sides part: converted once.
        const int sides = StrToInt(parts.sides);
        // Every die adds at least 1: a total that must leave 32 bits is reported before any draw.
        if (static_cast<long long>(total) + count > INT_MAX) throw EIntOverflow();
        if (count > MaxDiceCount)
            throw platform::Exception(
                platform::Ansi("Trop de dés à lancer : ") + IntToStr(MaxDiceCount) + platform::Ansi(" au plus"));
        // With a random source set, the draws are still made, so the source gets one call per die
        // whatever the sides.
        if (sides <= 1 && !RandomSourceSet()) {
            // Such a die always adds 1.
            total = CheckedAdd(total, count);
        } else {
            for (int i = 0; i < count; ++i) total = CheckedAdd(total, CheckedAdd(Random(sides), 1));
        }
    }
    return std::to_string(total);
}

bool IsDiceExpression(std::string_view text)
{
    DiceParts parts;
    if (!SplitDice(text, parts)) return false;
    int value;
    // Only the success of each conversion matters, so value is overwritten; ranges are not checked
    // and "0d0" passes.
    return TryStrToInt(parts.count, value) && TryStrToInt(parts.sides, value) && TryStrToInt(parts.modifier, value);
}

bool IsInteger(std::string_view text)
{
    int value;
    return TryStrToInt(text, value);
}

std::string RollBetween(std::string_view low, std::string_view high)
{
    const int hi = StrToInt(high);
    const int lo = StrToInt(low);
    // Bounds out of order draw nothing and give the low bound.
    const long long width = static_cast<long long>(hi) - lo + 1;
    if (width <= 0) return std::to_string(lo);
    // 3 to 8 has width 6 and draws from 3 upwards. 0 to 2147483647 has width 2147483648, one more
    // than Random's int can take, hence the wider type above.
    if (width > INT_MAX) throw EIntOverflow();
    return std::to_string(CheckedAdd(lo, Random(static_cast<int>(width))));
}

bool RollMatchesKey(int value, std::string_view key)
{
    if (key.find('-') != std::string_view::npos) {
        const int low = StrToInt(FieldView(key, 0, '-'));
        const int high = StrToInt(FieldView(key, 1, '-'));
        // Both ends count: "3-7" matches 3 and 7. A reversed range matches nothing.
        return low <= value && value <= high;
    }
    return value == StrToInt(key);
}

namespace {

// The die type's count and sides, spaces removed; false when either is not a whole number.
bool DieTypeParts(std::string_view dieType, int& count, int& sides, bool wantSides)
{
    auto d = dieType.find('d');
    std::string countPart = RemoveSpaces(d == std::string_view::npos ? std::string_view{} : dieType.substr(0, d));
    if (!TryStrToInt(countPart, count)) return false;
    // DiceMinimum stops here, so it accepts a text whose sides are no number.
    if (!wantSides) return true;
    std::string sidesPart = RemoveSpaces(d == std::string_view::npos ? std::string_view{} : dieType.substr(d + 1));
    return TryStrToInt(sidesPart, sides);
}

} // namespace

int DiceMinimum(std::string_view dieType)
{
    int count = 0, sides = 0;
    if (!DieTypeParts(dieType, count, sides, false)) return -1;
    // Each die gives at least 1, so the count is the minimum.
    return count;
}

int DiceMaximum(std::string_view dieType)
{
    int count = 0, sides = 0;
    if (!DieTypeParts(dieType, count, sides, true)) return -1;
    int product;
    // "2d6" gives 12; a product beyond int is reported as -1, like unreadable text.
    if (__builtin_mul_overflow(count, sides, &product)) return -1;
    return product;
}

bool IsValidDieType(std::string_view dieType)
{
    if (DiceMaximum(dieType) < 1) return false;
    // The product alone is not enough: "-2d-3" gives 6, and only the count shows it is no die
    // type.
    return DiceMinimum(dieType) > 0;
}
