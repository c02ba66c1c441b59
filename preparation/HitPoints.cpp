/*
 * Turns a monster's hit dice text into hit points and keeps a line of such values in step with the
 * number of monsters. ClassifyHitDice sorts the text into a form and cuts out its parts, still as
 * text; RollHitPoints turns those parts into one monster's value, drawing dice where the form
 * calls for it. HitPointsLine builds a whole line from it, while FitHitPoints and
 * CompleteHitPoints adjust an existing line, read back through HitPointValues. NotReadyReason
 * checks a number against a line, and DrawNumberAppearing gives the number itself.
 */
#include "preparation/HitPoints.h"

#include "common/Numbers.h"
#include "common/Dice.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"

#include <algorithm>

namespace {

// One byte in this code page, so a search finds it as a single char and position + 1 steps past
// it. The texts must be in Windows-1252: in UTF-8 the letter is two other bytes and would not
// match.
constexpr char A_GRAVE = '\xE0'; // "à" in Windows-1252
constexpr std::string_view PV = "pv";
constexpr auto npos = std::string_view::npos;

// Spaces, and what a pasted text may hold in their place.
bool IsGap(char c) { return c == ' ' || c == '\t'; }

std::string JoinHitPoints(const std::vector<std::string>& values)
{
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) line += "  ";
        line += values[i];
    }
    return line;
}

bool Contains(std::string_view text, std::string_view what) { return text.find(what) != npos; }
bool Contains(std::string_view text, char what) { return text.find(what) != npos; }

// count d8, rolled; the count as a text, read by the conversion.
int RollD8(std::string_view count) { return StrToInt(RollDice(std::string(count) + "d8")); }

// "A à B pv" from position start on: A up to the first "à", B up to the first "pv" after it, and
// nothing after that "pv".
bool SplitRangePv(std::string_view text, std::size_t start, std::string& low, std::string& high)
{
    // With "2+1à4pv" and start 2, a is 3 and pv is 5, giving low "1" and high "4". Both are
    // written only on success.
    const std::size_t a = text.find(A_GRAVE, start);
    if (a == npos) return false;
    const std::size_t pv = text.find(PV, a + 1);
    if (pv == npos || pv + PV.size() != text.size()) return false;
    low = text.substr(start, a - start);
    high = text.substr(a + 1, pv - a - 1);
    return true;
}

// Cuts at the first "+", or failing that at the first "-": "3+2" gives count "3" and modifier "2",
// "3-1" gives "3" and "-1". A bare "3" gets modifier "0", so RollHitPoints can add without a
// special case. The parts are not checked here; they are converted when rolled.
HitDice DiceCount(std::string_view text)
{
    HitDice h;
    h.form = HitDiceForm::DiceCount;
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

    // The order of the tests matters: a "-" anywhere settles the form here, and a "+" does so only
    // without "à", which leaves "2+1à4pv" for the dice plus range case below.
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
        // With no second "à" the find gives npos, the length becomes huge and substr stops at the
        // end of the text: "2à4" gives "4", and so does "2à4à6".
        h.high = text.substr(a + 1, text.find(A_GRAVE, a + 1) - (a + 1)); // up to a second "à"
        h.form = HitDiceForm::DiceCountRange;
        return h;
    }
    if (pv && plus && grave) {
        const std::size_t p = text.find('+');
        if (!SplitRangePv(text, p + 1, h.low, h.high)) return {};
        h.count = text.substr(0, p);
        h.form = HitDiceForm::DicePlusHitPoints;
        return h;
    }
    // The first "pv" after the bracket must be followed by ")" and end the text: "3(12pv)" keeps
    // "12", and what stands before the bracket is dropped.
    if (paren && Contains(text, ')') && pv) {
        const std::size_t open = text.find('(');
        const std::size_t at = text.find(PV, open + 1);
        if (at == npos || text.substr(at) != "pv)") return {};
        h.low = text.substr(open + 1, at - open - 1);
        h.form = HitDiceForm::FixedHitPoints;
        return h;
    }
    return {};
}

// The limit itself is allowed. Callers check before drawing, so a huge number fails at once
// instead of rolling for each monster.
void CheckMonsterCount(int count)
{
    if (count > MaxHitPointMonsters)
        throw platform::Exception(platform::Ansi("Trop de monstres pour tirer leurs PV : ")
            + IntToStr(MaxHitPointMonsters) + platform::Ansi(" au plus"));
}

} // namespace

std::string CannotRollHitPointsMessage()
{
    return platform::Ansi("Je ne parviens pas à tirer les PV pour ce monstre, veuillez rectifier dans les "
                          "données standard");
}

// Classify compares positions with the end of the text, so a space left after "4pv" would make it
// unrecognised.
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
    // Two draws: "2à4" first draws how many dice, say 3, then rolls 3d8.
    case HitDiceForm::DiceCountRange:
        value = IntToStr(RollD8(RollBetween(h.low, h.high)));
        break;
    case HitDiceForm::DicePlusHitPoints: {
        const int dice = RollD8(h.count);
        value = IntToStr(CheckedAdd(dice, StrToInt(RollBetween(h.low, h.high))));
        break;
    }
    case HitDiceForm::FixedHitPoints:
        value = h.low;
        break;
    }
    // A monster has at least 1 hit point: a roll of 3 with modifier "-5" makes -2, given as "1".
    return StrToInt(value) <= 0 ? std::string("1") : value;
}

std::string HitPointsLine(const HitDice& hitDice, int count)
{
    if (count <= 0 || hitDice.form == HitDiceForm::Unrecognised) return {};
    CheckMonsterCount(count);
    std::string line;
    for (int i = 0; i < count; ++i) {
        if (i > 0) line += "  ";
        line += RollHitPoints(hitDice);
    }
    return line;
}

// Accepts gaps of any length, at the ends too, so hand-edited lines read like built ones. The
// words are not checked to be numbers; an empty line gives no values.
std::vector<std::string> HitPointValues(std::string_view line)
{
    std::vector<std::string> values;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && IsGap(line[i])) ++i;
        if (i == line.size()) break;
        const std::size_t start = i;
        while (i < line.size() && !IsGap(line[i])) ++i;
        values.emplace_back(line.substr(start, i - start));
    }
    return values;
}

// Keeps the values already there, in order: missing ones are drawn and added at the end, surplus
// ones are cut from the end. For 3 monsters, "5  7" keeps 5 and 7 and gains one. A number that is
// no integer, or a count that already matches, returns the line with its spacing untouched; zero
// or less empties it.
std::string FitHitPoints(std::string_view line, std::string_view number, const HitDice& hitDice)
{
    int count = 0;
    if (!TryStrToInt(number, count)) return std::string(line);
    std::vector<std::string> values = HitPointValues(line);
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    if (values.size() == wanted) return std::string(line);
    if (values.size() < wanted) {
        // Only drawing needs the hit dice: a line can still be shortened when their form is
        // unrecognised.
        if (hitDice.form == HitDiceForm::Unrecognised) throw platform::Exception(CannotRollHitPointsMessage());
        CheckMonsterCount(count);
        while (values.size() < wanted) values.push_back(RollHitPoints(hitDice));
    }
    values.resize(wanted);
    return JoinHitPoints(values);
}

std::string CompleteHitPoints(std::string_view line, std::string_view number, const HitDice& hitDice)
{
    int count = 0;
    // Surplus values are kept here, unlike in FitHitPoints. The max matters: -1 cast straight to
    // size_t would be enormous, and the call below would then empty the line.
    if (!TryStrToInt(number, count) || HitPointValues(line).size() >= static_cast<std::size_t>(std::max(count, 0)))
        return std::string(line);
    return FitHitPoints(line, number, hitDice);
}

// Gives the first obstacle found, or an empty text when there is none: the number must be an
// integer, the values as many as the monsters, then each value an integer. Zero monsters with no
// values passes, and a negative number counts as zero.
std::string NotReadyReason(std::string_view number, std::string_view hitPoints)
{
    int count = 0;
    if (!TryStrToInt(number, count)) {
        return number.find_first_not_of(' ') == npos ? platform::Ansi("nombre de monstres non tiré")
                                                     : platform::Ansi("le nombre de monstres n'est pas un entier");
    }
    const std::vector<std::string> values = HitPointValues(hitPoints);
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    if (values.size() != wanted) {
        if (wanted == 0) return "des PV pour aucun monstre";
        const std::string have = values.empty() ? std::string("aucune valeur")
            : values.size() == 1                ? std::string("1 valeur")
                                                : IntToStr(static_cast<long long>(values.size())) + " valeurs";
        return have + " de PV pour " + IntToStr(count) + (count > 1 ? " monstres" : " monstre");
    }
    for (const std::string& value : values)
        if (!IsInteger(value)) return "la valeur de PV '" + value + "' n'est pas un entier";
    return {};
}

std::optional<std::string> DrawNumberAppearing(std::string_view numberAppearing)
{
    // A plain integer is returned as written, without a draw; nullopt means the text is neither an
    // integer nor a dice expression.
    if (IsInteger(numberAppearing)) return std::string(numberAppearing);
    if (IsDiceExpression(numberAppearing)) return RollDice(numberAppearing);
    return std::nullopt;
}
