// Hit dice: any text is classified, and a roll of an understood form gives at least 1 or raises
// the program's own error; the line of hit points holds one value per monster.
// Input: line 1 the hit dice, line 2 the number appearing, line 3 the count of monsters
// (small), the rest feeds the dice.
#include "common/Errors.h"
#include "fuzzing/FuzzSupport.h"
#include "preparation/HitPoints.h"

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
    return 0;
}
