#include "preparation/Treasure.h"

#include "common/Errors.h"
#include "common/FieldStrings.h"
#include "common/Numbers.h"
#include "common/RandomSource.h"
#include "common/Dice.h"
#include "platform/Cp1252.h"
#include "preparation/Magic.h"

#include <algorithm>

namespace {

constexpr auto npos = std::string_view::npos;

// The rest of the text from position at on; empty past its end.
std::string_view From(std::string_view text, std::size_t at)
{
    return at < text.size() ? text.substr(at) : std::string_view{};
}

// The text before the first separator, and the text after it (empty when there is none).
std::string_view Before(std::string_view text, char separator) { return text.substr(0, text.find(separator)); }
std::string_view After(std::string_view text, char separator)
{
    const std::size_t at = text.find(separator);
    return at == npos ? std::string_view{} : text.substr(at + 1);
}

// A fault of the treasure field itself: "Trésor « Axy » : ...".
platform::Exception FieldFault(std::string_view treasureField, std::string_view problem)
{
    return platform::Exception(platform::Ansi("Trésor ") + InGuillemets(treasureField) + std::string(problem));
}

// What is left to draw in one kind draw over the whole treasure field.
struct Budget {
    std::string_view field;
    int draws = MaxTreasureDraws;
    int items = MaxMagicItems;
};

void Spend(const Budget& budget, int& left, int wanted, const char* what, int most)
{
    if (wanted <= 0) return;
    if (wanted > left) throw FieldFault(budget.field, platform::Ansi(what) + " (" + std::to_string(most) + " au plus)");
    left -= wanted;
}

// The line of the code and its number from 1; throws ETreasureCode when the tables have none.
std::size_t CodeLine(const platform::Lines& treasureTables, std::string_view code)
{
    for (std::size_t i = 0; i < treasureTables.size(); ++i)
        if (FieldView(treasureTables[i], 0) == code) return i + 1;
    throw ETreasureCode(code);
}

// One code's entry of one kind, cut and read once for all the repetitions of that code: a
// repetition then costs its draws, not a walk over the line.
struct Entry {
    std::size_t line;
    std::string_view code;
    int kind;
    std::string_view text;
    std::size_t percent;
    std::string_view chanceText; // empty without "%", so not a number
    std::string_view rest;
    bool chanceIsNumber = false;
    int chance = 0;

    Entry(const platform::Lines& treasureTables, std::size_t number, int kind)
        : line(number)
        , code(FieldView(treasureTables[number - 1], 0))
        , kind(kind)
        , text(FieldView(treasureTables[number - 1], kind))
        , percent(text.find('%'))
    {
        chanceText = percent == npos ? std::string_view{} : text.substr(0, percent);
        // The one character after the "%" is skipped, whatever it is.
        rest = percent == npos ? std::string_view{} : From(text, percent + 2);
        chanceIsNumber = TryStrToInt(chanceText, chance);
    }

    [[noreturn]] void Fault(const std::string& problem) const { throw ETreasureLine(line, code, kind, problem); }

    // A reading of a part of the entry; its conversion or overflow error becomes the line's.
    template <class Read>
    auto Reading(const char* part, std::string_view partText, Read read) const
    {
        try {
            return read();
        } catch (const EConvertError& e) {
            Fault(e.message() + platform::Ansi(part) + InGuillemets(partText));
        } catch (const EIntOverflow& e) {
            Fault(e.message() + platform::Ansi(part) + InGuillemets(partText));
        }
    }
};

// "C R1-R2": C items, each with a main-table roll from R1 to R2. C is a number or a range.
void DrawItemGroup(
    const platform::Lines& magicTables, const Entry& entry, std::string_view group, Budget& budget, std::string& result)
{
    if (group.empty()) entry.Fault(platform::Ansi("groupe d'objets vide dans l'entrée ") + InGuillemets(entry.text));
    const std::size_t space = group.find(' ');
    const std::string_view count = group.substr(0, space);
    const std::string_view range = space == npos ? std::string_view{} : group.substr(space + 1);
    const int n = entry.Reading(" dans le nombre d'objets ", count, [&] {
        return count.find('-') == npos ? StrToInt(count) : StrToInt(RollBetween(Before(count, '-'), After(count, '-')));
    });
    // A group that draws nothing counts as one: a field of many empty groups, drawn again and
    // again by the magic search, would otherwise hold the program without end.
    Spend(budget, budget.items, std::max(n, 1), " : trop d'objets magiques demandés", MaxMagicItems);
    if (n <= 0) return;
    if (space == npos) entry.Fault(platform::Ansi("plage de tirage absente du groupe ") + InGuillemets(group));
    if (range.find('-') == npos)
        entry.Fault(InGuillemets("-") + " absent de la plage de tirage " + InGuillemets(range));
    const std::string_view r1 = Before(range, '-');
    const std::string_view r2 = After(range, '-');
    for (int i = 0; i < n; ++i) {
        const int roll
            = entry.Reading(" dans la plage de tirage ", range, [&] { return StrToInt(RollBetween(r1, r2)); });
        AppendMagicItem(result, DrawMagicItemFor(magicTables, roll));
    }
}

std::string DrawEntry(const platform::Lines& magicTables, const Entry& entry, Budget& budget)
{
    const std::string_view rest = entry.rest;
    const int d = Random(100) + 1;
    // The chance is read after the die, as ever: a chance that is no number fails the draw then.
    if (!entry.chanceIsNumber) {
        if (entry.text.empty()) entry.Fault(platform::Ansi("entrée vide"));
        if (entry.percent == npos)
            entry.Fault(InGuillemets("%") + platform::Ansi(" absent de l'entrée ") + InGuillemets(entry.text));
        entry.Fault(EConvertError(std::string(entry.chanceText)).message()
            + platform::Ansi(" dans la chance de l'entrée ") + InGuillemets(entry.text));
    }
    if (d > entry.chance) return {};

    if (entry.kind != MagicKind) {
        if (rest.empty())
            entry.Fault(platform::Ansi("pas de montant après la chance dans l'entrée ") + InGuillemets(entry.text));
        if (rest.find('-') == npos) entry.Fault(InGuillemets("-") + " absent du montant " + InGuillemets(rest));
        return entry.Reading(
            " dans le montant ", rest, [&] { return RollBetween(Before(rest, '-'), After(rest, '-')); });
    }

    // Groups are joined by a "+" with one character on each side, dropped with it.
    std::string result;
    std::string_view groups = rest;
    for (;;) {
        const std::size_t plus = groups.find('+');
        DrawItemGroup(
            magicTables, entry, groups.substr(0, plus == npos ? npos : (plus == 0 ? 0 : plus - 1)), budget, result);
        if (plus == npos) break;
        groups = From(groups, plus + 2);
    }
    return result;
}

const char* const KindNames[TreasureKindCount] = {
    "Cuivre",
    "Argent",
    "Or",
    "Platine/Electrum",
    "Pierres précieuses",
    "Objets d'art",
    "Objets magiques",
};

} // namespace

ETreasureCode::ETreasureCode(std::string_view code)
    : platform::Exception(TreasureFailureMessage(code))
{
}

ETreasureLine::ETreasureLine(std::size_t line, std::string_view code, int kind, std::string_view problem)
    : platform::Exception("Tresor.Dat, ligne " + std::to_string(line) + " (code " + InGuillemets(code) + "), "
        + TreasureKindName(kind) + " : " + std::string(problem))
{
}

std::string TreasureKindName(int kind)
{
    return kind >= 1 && kind <= TreasureKindCount ? platform::Ansi(KindNames[kind - 1]) : std::string();
}

std::string InGuillemets(std::string_view text)
{
    return platform::Ansi("« ") + platform::Quoted(text) + platform::Ansi(" »");
}

std::string TreasureFailureMessage(std::string_view treasureField)
{
    return platform::Ansi("lettre code trésor non reconnue : ") + platform::Quoted(treasureField);
}

std::string TreasureDrawMessage(std::string_view treasureField, const platform::Exception& failure)
{
    return dynamic_cast<const ETreasureCode*>(&failure) ? TreasureFailureMessage(treasureField) : failure.message();
}

std::string DrawTreasureEntry(
    const platform::Lines& treasureTables, const platform::Lines& magicTables, std::string_view code, int kind)
{
    Budget budget{code};
    return DrawEntry(magicTables, Entry(treasureTables, CodeLine(treasureTables, code), kind), budget);
}

std::string DrawTreasureKind(
    const platform::Lines& treasureTables, const platform::Lines& magicTables, std::string_view treasureField, int kind)
{
    Budget budget{treasureField};
    std::string result;
    std::string_view rest = treasureField;
    while (!rest.empty()) {
        const std::size_t plus = rest.find('+');
        const std::string_view item = rest.substr(0, plus);
        rest = plus == npos ? std::string_view{} : rest.substr(plus + 1);

        const std::size_t x = item.find('x');
        const std::string_view code = item.substr(0, x);
        int repetitions = 1;
        if (x != npos && !TryStrToInt(item.substr(x + 1), repetitions))
            throw FieldFault(treasureField,
                " : " + EConvertError(std::string(item.substr(x + 1))).message()
                    + platform::Ansi(" dans le nombre de répétitions de ") + InGuillemets(item));
        Spend(budget, budget.draws, repetitions, " : trop de tirages demandés", MaxTreasureDraws);

        if (repetitions <= 0) continue;
        // Looked up and read once for all the repetitions of the code.
        const Entry entry(treasureTables, CodeLine(treasureTables, code), kind);
        for (int i = 0; i < repetitions; ++i) {
            const std::string answer = DrawEntry(magicTables, entry, budget);
            if (answer.empty()) continue;
            if (kind == MagicKind) {
                AppendMagicItem(result, answer);
            } else if (result.empty()) {
                result = answer;
            } else {
                try {
                    result = IntToStr(CheckedAdd(StrToInt(result), StrToInt(answer)));
                } catch (const EIntOverflow& e) {
                    throw FieldFault(treasureField,
                        ", " + TreasureKindName(kind) + " : " + e.message() + " dans la somme des montants");
                }
            }
        }
    }
    return result;
}

TreasureDraw DrawTreasure(const platform::Lines& treasureTables, const platform::Lines& magicTables,
    std::string_view treasureField, const TreasureBoxes& current)
{
    TreasureDraw draw;
    draw.boxes = current;
    for (int kind = 1; kind <= TreasureKindCount; ++kind) {
        try {
            draw.boxes[kind - 1] = DrawTreasureKind(treasureTables, magicTables, treasureField, kind);
        } catch (const platform::Exception& e) {
            draw.failed = true;
            draw.message = TreasureDrawMessage(treasureField, e);
            return draw;
        }
        draw.written = kind;
    }
    return draw;
}
