/*
 * Sorts a hit-dice text into a form by the marks it holds ("+", "-", "à", "pv", parentheses), then
 * draws hit points from the parts cut out of it. ClassifyHitDice strips the spaces and cuts the
 * text without checking that the parts are numbers; a bad part only shows when RollHitPoints
 * converts it. HitPointsLine repeats that roll for a group, so one classification serves all its
 * monsters. DrawNumberAppearing stands apart and works straight on its own text.
 */
#include "preparation/HitPoints.h"

#include "common/UnitUtiles.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"

namespace {

constexpr char A_GRAVE = '\xE0'; // "à" in Windows-1252
constexpr std::string_view PV = "pv";
constexpr auto npos = std::string_view::npos;

bool Contains(std::string_view text, std::string_view what) { return text.find(what) != npos; }
bool Contains(std::string_view text, char what) { return text.find(what) != npos; }

// count d8, rolled; the count as a text, read by the conversion.
int RollD8(std::string_view count) { return StrToInt(RollDice(std::string(count) + "d8")); }

// "A à B pv" from position start on: A up to the first "à", B up to the first "pv" after it, and
// nothing after that "pv".
bool SplitRangePv(std::string_view text, std::size_t start, std::string& low, std::string& high)
{
    // For "1+2à5pv" with start 2: "à" is at 3 and "pv" at 5, so low is "2" and high is "5". On
    // failure low and high are left untouched.
    const std::size_t a = text.find(A_GRAVE, start);
    if (a == npos) return false;
    const std::size_t pv = text.find(PV, a + 1);
    if (pv == npos || pv + PV.size() != text.size()) return false;
    low = text.substr(start, a - start);
    high = text.substr(a + 1, pv - a - 1);
    return true;
}

HitDice DiceCount(std::string_view text)
{
    HitDice h;
    h.form = HitDiceForm::DiceCount;
    // "+" is looked for first, so a "-" after it stays in the modifier. "1-1" gives count "1" and
    // modifier "-1".
    if (const auto plus = text.find('+'); plus != npos) {
        h.count = text.substr(0, plus);
        h.modifier = text.substr(plus + 1);
    } else if (const auto minus = text.find('-'); minus != npos) {
        h.count = text.substr(0, minus);
        h.modifier = text.substr(minus); // the sign goes with it
    } else {
        h.count = text;
        h.modifier = "0";
    }
    return h;
}

HitDice Classify(std::string_view text)
{
    const bool plus = Contains(text, '+');
    const bool grave = Contains(text, A_GRAVE);
    const bool pv = Contains(text, PV);
    const bool paren = Contains(text, '(');

    // The order of the tests matters: a "-" anywhere makes the text a dice count, even beside "à"
    // or "pv". A "+" does so only without "à", which leaves "1+2à5pv" for a later branch.
    if (IsInteger(text) || (plus && !grave) || Contains(text, '-')) return DiceCount(text);

    HitDice h;
    if (pv && !paren && !plus) {
        if (grave) {
            if (!SplitRangePv(text, 0, h.low, h.high)) return {};
        } else {
            const std::size_t at = text.find(PV);
            if (at + PV.size() != text.size()) return {};
            h.low = h.high = text.substr(0, at);
        }
        h.form = HitDiceForm::HitPointRange;
        return h;
    }
    if (grave && !pv) {
        const std::size_t a = text.find(A_GRAVE);
        h.low = text.substr(0, a);
        // Without a second "à" the length computed from npos is huge, and substr cuts it at the
        // end of the text.
        h.high = text.substr(a + 1, text.find(A_GRAVE, a + 1) - (a + 1)); // up to a second "à"
        h.form = HitDiceForm::DiceCountRange;
        return h;
    }
    if (pv && plus && grave) {
        const std::size_t p = text.find('+');
        // The search starts after the "+", so an "à" found only before it leaves the text
        // unrecognised.
        if (!SplitRangePv(text, p + 1, h.low, h.high)) return {};
        h.count = text.substr(0, p);
        h.form = HitDiceForm::DicePlusHitPoints;
        return h;
    }
    if (paren && Contains(text, ')') && pv) {
        const std::size_t open = text.find('(');
        const std::size_t at = text.find(PV, open + 1);
        // "1(3pv)" has "(" at 1 and "pv" at 3, which gives low "3"; the number before the
        // parenthesis is not kept.
        if (at == npos || text.substr(at) != "pv)") return {};
        h.low = text.substr(open + 1, at - open - 1);
        h.form = HitDiceForm::FixedHitPoints;
        return h;
    }
    return {};
}

} // namespace

HitDice ClassifyHitDice(std::string_view hitDice) { return Classify(RemoveSpaces(hitDice)); }

std::string RollHitPoints(const HitDice& h)
{
    std::string value;
    switch (h.form) {
    case HitDiceForm::Unrecognised:
        return {}; // nothing to draw: the caller tells the user
    case HitDiceForm::DiceCount: {
        const int dice = RollD8(h.count);
        value = IntToStr(CheckedAdd(dice, StrToInt(h.modifier)));
        break;
    }
    case HitDiceForm::HitPointRange:
        // "4pv" holds one bound twice: that value, without a draw.
        value = h.low == h.high ? h.low : RollBetween(h.low, h.high);
        break;
    case HitDiceForm::DiceCountRange:
        value = IntToStr(RollD8(RollBetween(h.low, h.high)));
        break;
    case HitDiceForm::DicePlusHitPoints: {
        // The dice are rolled in a statement of their own: as two arguments of one call, the draws
        // could run in either order.
        const int dice = RollD8(h.count);
        value = IntToStr(CheckedAdd(dice, StrToInt(RollBetween(h.low, h.high))));
        break;
    }
    case HitDiceForm::FixedHitPoints:
        value = h.low;
        break;
    }
    // This conversion also checks the values taken without a draw, as in "4pv" or "1(3pv)". A
    // total such as 1 - 1 = 0 becomes "1".
    return StrToInt(value) <= 0 ? std::string("1") : value;
}

std::string HitPointsLine(const HitDice& hitDice, int count)
{
    if (count <= 0 || hitDice.form == HitDiceForm::Unrecognised) return {};
    if (count > MaxHitPointMonsters)
        throw platform::Exception(platform::Ansi("Trop de monstres pour tirer leurs PV : ")
            + IntToStr(MaxHitPointMonsters) + platform::Ansi(" au plus"));
    std::string line;
    for (int i = 0; i < count; ++i) {
        if (i > 0) line += "  ";
        line += RollHitPoints(hitDice);
    }
    return line;
}

std::optional<std::string> DrawNumberAppearing(std::string_view numberAppearing)
{
    if (IsInteger(numberAppearing)) return std::string(numberAppearing);
    if (IsDiceExpression(numberAppearing)) return RollDice(numberAppearing);
    return std::nullopt;
}
