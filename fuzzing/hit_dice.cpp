// Hit dice: any text is classified, and a roll of an understood form gives at least 1 or raises
// the program's own error; the line of hit points holds one value per monster, and fitted to a
// new count it keeps the values it had.
// Input: line 1 the hit dice, line 2 the number appearing (also the line of hit points to fit),
// line 3 the count of monsters (small), the rest feeds the dice.
#include "common/Errors.h"
#include "common/Numbers.h"
#include "common/Dice.h"
#include "fuzzing/FuzzSupport.h"
#include "preparation/HitPoints.h"

#include <algorithm>
#include <vector>

namespace {

// A drawn value: a whole number of at least 1, written without spaces.
bool IsHitPoints(std::string_view value)
{
    int v = 0;
    return value.find(' ') == std::string_view::npos && TryStrToInt(value, v) && v >= 1;
}

void CheckRoll(const HitDice& hitDice)
{
    try {
        const std::string value = RollHitPoints(hitDice);
        if (hitDice.form == HitDiceForm::Unrecognised)
            FUZZ_CHECK(value.empty());
        else
            FUZZ_CHECK(IsHitPoints(value));
    } catch (const EConvertError&) {
    } catch (const EIntOverflow&) {
    } catch (const platform::Exception&) {
        // Too many dice for one roll.
    }
}

void CheckLine(const HitDice& hitDice, int count)
{
    std::string line;
    try {
        line = HitPointsLine(hitDice, count);
    } catch (const platform::Exception&) {
        return; // a roll that failed, or too many monsters: no line at all
    }
    if (count <= 0 || hitDice.form == HitDiceForm::Unrecognised) {
        FUZZ_CHECK(line.empty());
        return;
    }
    int values = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t gap = line.find("  ", start);
        FUZZ_CHECK(IsHitPoints(std::string_view(line).substr(start, gap == std::string::npos ? gap : gap - start)));
        ++values;
        if (gap == std::string::npos) break;
        start = gap + 2;
    }
    FUZZ_CHECK(values == count);
}

// The first values kept as they were, one value for each monster, nothing to do when there is.
void CheckFit(std::string_view line, const HitDice& hitDice, int count)
{
    const std::vector<std::string> before = HitPointValues(line);
    std::string fitted;
    try {
        fitted = FitHitPoints(line, IntToStr(count), hitDice);
    } catch (const platform::Exception&) {
        FUZZ_CHECK(before.size() < static_cast<std::size_t>(count)); // only a roll can fail
        return;
    }
    const std::vector<std::string> after = HitPointValues(fitted);
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    FUZZ_CHECK(after.size() == wanted);
    for (std::size_t i = 0; i < std::min(before.size(), wanted); ++i) FUZZ_CHECK(after[i] == before[i]);
    if (before.size() == wanted) FUZZ_CHECK(fitted == line);
    bool whole = true;
    for (const std::string& value : after) whole = whole && IsInteger(value);
    FUZZ_CHECK(NotReadyReason(IntToStr(count), fitted).empty() == whole);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parts = fuzz::SplitParts(fuzz::AsText(data, size), "\n", 4);
    fuzz::FedRandom fed(parts[3]);

    const HitDice hitDice = ClassifyHitDice(parts[0]);
    const HitDice again = ClassifyHitDice(parts[0]);
    FUZZ_CHECK(hitDice.form == again.form && hitDice.count == again.count && hitDice.modifier == again.modifier
        && hitDice.low == again.low && hitDice.high == again.high);
    CheckRoll(hitDice);

    try {
        const std::optional<std::string> number = DrawNumberAppearing(parts[1]);
        FUZZ_CHECK(number.has_value() == (IsInteger(parts[1]) || IsDiceExpression(parts[1])));
        if (number) FUZZ_CHECK(IsInteger(*number));
    } catch (const EIntOverflow&) {
    } catch (const platform::Exception&) {
        // Too many dice for one roll.
    }

    // A few monsters, or one past the most a line may hold: refused before any draw.
    int count = 0;
    if (!TryStrToInt(parts[2], count)) count = 3;
    if (count > 20 && count != MaxHitPointMonsters + 1) count %= 21;
    const long long askedBefore = fed.asked();
    CheckLine(hitDice, count);
    if (count > MaxHitPointMonsters) FUZZ_CHECK(fed.asked() == askedBefore);
    CheckFit(parts[1], hitDice, count);
    return 0;
}
