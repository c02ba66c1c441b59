// Integer conversion, dice expressions, row keys and die types: they answer or raise the
// program's own errors, their answers stay within the dice, and a huge die count answers at once.
// Input: lines "expression", "row key", "low bound", "high bound"; every line is also read as a
// number, a dice expression and a die type.
#include "common/Errors.h"
#include "common/Numbers.h"
#include "common/Dice.h"
#include "fuzzing/FuzzSupport.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <optional>

namespace {

// The integer conversion redone with the standard library: leading spaces, then a sign and
// decimal digits, or "$" and hexadecimal digits, and nothing after.
std::optional<int> Reference(std::string_view text)
{
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return std::nullopt;
    text.remove_prefix(i);
    int base = 10;
    bool negative = false;
    if (text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes no sign of its own here.
    if (text.empty() || !std::isxdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
    long long magnitude = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, magnitude, base);
    if (error != std::errc() || stop != end) return std::nullopt; // not a number, or beyond 64 bits
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

void CheckConversion(std::string_view text)
{
    int value = 12345;
    const bool ok = TryStrToInt(text, value);
    const std::optional<int> expected = Reference(text);
    FUZZ_CHECK(ok == expected.has_value());
    FUZZ_CHECK(IsInteger(text) == ok);
    if (ok) {
        FUZZ_CHECK(value == *expected);
        FUZZ_CHECK(StrToInt(text) == value);
        FUZZ_CHECK(StrToInt(IntToStr(value)) == value);
    } else {
        try {
            StrToInt(text);
            FUZZ_CHECK(!"StrToInt took what TryStrToInt refused");
        } catch (const EConvertError& e) {
            // The message quotes the text, cut when it is long.
            FUZZ_CHECK(e.message().find(platform::Quoted(text)) != std::string::npos);
        }
    }
}

// The parts of a dice expression as the rolls read them; a part that is no whole number is empty.
struct Parts {
    std::optional<int> count, sides, modifier;
    bool subtract = false;
};

std::optional<int> Whole(std::string_view text)
{
    int value;
    if (!TryStrToInt(text, value)) return std::nullopt;
    return value;
}

std::optional<Parts> DiceParts(std::string_view text)
{
    const std::size_t d = text.find('d');
    if (d == std::string_view::npos) return std::nullopt;
    const std::string_view rest = text.substr(d + 1);
    std::size_t cut = rest.find('+');
    Parts p;
    if (cut == std::string_view::npos) {
        cut = rest.find('-');
        p.subtract = cut != std::string_view::npos;
    }
    p.count = Whole(text.substr(0, d));
    p.sides = Whole(rest.substr(0, cut));
    p.modifier = cut == std::string_view::npos ? 0 : Whole(rest.substr(cut + 1));
    return p;
}

void CheckDice(std::string_view text)
{
    const std::optional<Parts> parts = DiceParts(text);
    const bool valid = parts && parts->count && parts->sides && parts->modifier;
    FUZZ_CHECK(IsDiceExpression(text) == valid);

    // What the roll must come to: the modifier and the count are read first, the sides only
    // when a die is rolled.
    enum { Text, Convert, Overflow, TooMany, Total } expected = Text;
    long long low = 0, high = 0;
    if (parts) {
        if (parts->modifier) {
            low = parts->subtract ? -static_cast<long long>(*parts->modifier) : *parts->modifier;
            high = low;
        }
        if (!parts->modifier) {
            expected = Convert;
        } else if (low > INT_MAX) {
            expected = Overflow; // the negated smallest modifier, before the count is read
        } else if (!parts->count) {
            expected = Convert;
        } else {
            const int count = *parts->count;
            expected = Total;
            if (count > 0 && !parts->sides)
                expected = Convert;
            else if (count > 0) {
                // Each die adds 1 to its sides (1 for a die of 1 side or fewer).
                low += count;
                high += static_cast<long long>(count) * std::max(*parts->sides, 1);
                if (low > INT_MAX)
                    expected = Overflow;
                else if (count > MaxDiceCount)
                    expected = TooMany;
            }
        }
    }

    std::string rolled;
    try {
        rolled = RollDice(text);
    } catch (const EConvertError&) {
        FUZZ_CHECK(expected == Convert);
        return;
    } catch (const EIntOverflow&) {
        // Certain, or possible on the way when the largest total leaves 32 bits.
        FUZZ_CHECK(expected == Overflow || (expected == Total && high > INT_MAX));
        return;
    } catch (const platform::Exception&) {
        FUZZ_CHECK(expected == TooMany);
        return;
    }
    if (expected == Text) {
        FUZZ_CHECK(rolled == text);
        return;
    }
    FUZZ_CHECK(expected == Total);
    const long long total = StrToInt(rolled);
    FUZZ_CHECK(low <= total && total <= high);
}

// Die types: the count and the sides read with every space removed; -1 for what cannot be had.
void CheckDieType(std::string_view text)
{
    const std::string bare = RemoveSpaces(text);
    FUZZ_CHECK(bare.find(' ') == std::string::npos);
    FUZZ_CHECK(bare.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), ' ')) == text.size());

    const std::size_t d = bare.find('d');
    const std::optional<int> count = d == std::string::npos ? std::nullopt : Whole(std::string_view(bare).substr(0, d));
    const std::optional<int> sides
        = d == std::string::npos ? std::nullopt : Whole(std::string_view(bare).substr(d + 1));
    const int minimum = DiceMinimum(text);
    const int maximum = DiceMaximum(text);
    FUZZ_CHECK(minimum == (count ? *count : -1));
    long long product = count && sides ? static_cast<long long>(*count) * *sides : -1;
    if (product < INT_MIN || product > INT_MAX) product = -1;
    FUZZ_CHECK(maximum == product);
    FUZZ_CHECK(IsValidDieType(text) == (maximum >= 1 && minimum > 0));
}

void CheckKey(int value, std::string_view key)
{
    bool matches;
    try {
        matches = RollMatchesKey(value, key);
    } catch (const EConvertError&) {
        return;
    }
    const std::size_t dash = key.find('-');
    if (dash == std::string_view::npos) {
        FUZZ_CHECK(matches == (value == StrToInt(key)));
        return;
    }
    // A range: the text before the first "-" and the text up to the next one.
    const std::string_view rest = key.substr(dash + 1);
    const std::optional<int> low = Whole(key.substr(0, dash)), high = Whole(rest.substr(0, rest.find('-')));
    FUZZ_CHECK(low && high);
    FUZZ_CHECK(matches == (*low <= value && value <= *high));
}

void CheckBetween(std::string_view low, std::string_view high)
{
    std::string drawn;
    try {
        drawn = RollBetween(low, high);
    } catch (const EConvertError&) {
        FUZZ_CHECK(!IsInteger(low) || !IsInteger(high));
        return;
    } catch (const EIntOverflow&) {
        // Only a width beyond 32 bits: the drawn number itself always lies within the bounds.
        FUZZ_CHECK(static_cast<long long>(StrToInt(high)) - StrToInt(low) + 1 > INT_MAX);
        return;
    }
    const int lo = StrToInt(low), hi = StrToInt(high), v = StrToInt(drawn);
    if (lo <= hi)
        FUZZ_CHECK(lo <= v && v <= hi);
    else
        FUZZ_CHECK(v == lo);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FedRandom fed;
    const auto lines = fuzz::SplitParts(fuzz::AsText(data, size), "\n", 4);
    for (std::string_view line : lines) {
        CheckConversion(line);
        CheckDice(line);
        CheckDieType(line);
    }
    int value = 0;
    if (!TryStrToInt(lines[0], value)) value = static_cast<int>(lines[0].size());
    CheckKey(value, lines[1]);
    CheckBetween(lines[2], lines[3]);
    return 0;
}
