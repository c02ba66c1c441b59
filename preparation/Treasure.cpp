#include "preparation/Treasure.h"

#include "common/Errors.h"
#include "common/FieldStrings.h"
#include "common/UnitUtiles.h"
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
std::string_view Before(std::string_view text, char separator)
{
    return text.substr(0, text.find(separator));
}
std::string_view After(std::string_view text, char separator)
{
    const std::size_t at = text.find(separator);
    return at == npos ? std::string_view{} : text.substr(at + 1);
}

// What is left to draw in one kind draw over the whole treasure field.
struct Budget {
    int draws = MaxTreasureDraws;
    int items = MaxMagicItems;
};

void Spend(int& left, int wanted, const char* what)
{
    if (wanted <= 0) return;
    if (wanted > left) throw platform::Exception(platform::Ansi(what));
    left -= wanted;
}

const std::string* FindCode(const platform::Lines& treasureTables, std::string_view code)
{
    for (const std::string& line : treasureTables)
        if (FieldView(line, 0) == code) return &line;
    return nullptr;
}

// "C R1-R2": C items, each with a main-table roll from R1 to R2. C is a number or a range.
void DrawItemGroup(const platform::Lines& magicTables, std::string_view group, Budget& budget, std::string& result)
{
    const std::size_t space = group.find(' ');
    const std::string_view count = group.substr(0, space);
    const std::string_view range = space == npos ? std::string_view{} : group.substr(space + 1);
    const int n = count.find('-') == npos ? StrToInt(count)
                                          : StrToInt(RollBetween(Before(count, '-'), After(count, '-')));
    // A group that draws nothing counts as one: a field of many empty groups, drawn again and
    // again by the magic search, would otherwise hold the program without end.
    Spend(budget.items, std::max(n, 1), "Trop d'objets magiques demandés par le trésor");
    const std::string_view r1 = Before(range, '-');
    const std::string_view r2 = After(range, '-');
    for (int i = 0; i < n; ++i) {
        result += DrawMagicItem(magicTables, r1, r2);
        result += ' ';
    }
}

// The line of the code; throws ETreasureCode when the tables have none.
const std::string& CodeLine(const platform::Lines& treasureTables, std::string_view code)
{
    const std::string* line = FindCode(treasureTables, code);
    if (!line) throw ETreasureCode(code);
    return *line;
}

// One code's entry of one kind, cut and read once for all the repetitions of that code: a
// repetition then costs its draws, not a walk over the line.
struct Entry {
    std::string_view chanceText; // empty without "%", so not a number
    std::string_view rest;
    bool chanceIsNumber = false;
    int chance = 0;

    Entry(std::string_view line, int kind)
    {
        const std::string_view entry = FieldView(line, kind);
        const std::size_t percent = entry.find('%');
        chanceText = percent == npos ? std::string_view{} : entry.substr(0, percent);
        // The one character after the "%" is skipped, whatever it is.
        rest = percent == npos ? std::string_view{} : From(entry, percent + 2);
        chanceIsNumber = TryStrToInt(chanceText, chance);
    }
};

std::string DrawEntry(const platform::Lines& magicTables, const Entry& entry, int kind, Budget& budget)
{
    const std::string_view rest = entry.rest;
    const int d = Random(100) + 1;
    // The chance is read after the die, as ever: a chance that is no number fails the draw then.
    if (!entry.chanceIsNumber) throw EConvertError(std::string(entry.chanceText));
    if (d > entry.chance) return {};

    if (kind != MagicKind) return RollBetween(Before(rest, '-'), After(rest, '-'));

    // Groups are joined by a "+" with one character on each side, dropped with it.
    std::string result;
    std::string_view groups = rest;
    for (;;) {
        const std::size_t plus = groups.find('+');
        DrawItemGroup(magicTables, groups.substr(0, plus == npos ? npos : (plus == 0 ? 0 : plus - 1)), budget,
                      result);
        if (plus == npos) break;
        groups = From(groups, plus + 2);
    }
    return result;
}

} // namespace

ETreasureCode::ETreasureCode(std::string_view code)
    : platform::Exception(TreasureFailureMessage(code))
{
}

std::string TreasureFailureMessage(std::string_view treasureField)
{
    return platform::Ansi("lettre code trésor non reconnue : ") + std::string(treasureField);
}

std::string DrawTreasureEntry(const platform::Lines& treasureTables, const platform::Lines& magicTables,
                              std::string_view code, int kind)
{
    Budget budget;
    return DrawEntry(magicTables, Entry(CodeLine(treasureTables, code), kind), kind, budget);
}

std::string DrawTreasureKind(const platform::Lines& treasureTables, const platform::Lines& magicTables,
                             std::string_view treasureField, int kind)
{
    Budget budget;
    std::string result;
    std::string_view rest = treasureField;
    while (!rest.empty()) {
        const std::size_t plus = rest.find('+');
        const std::string_view item = rest.substr(0, plus);
        rest = plus == npos ? std::string_view{} : rest.substr(plus + 1);

        const std::size_t x = item.find('x');
        const std::string_view code = item.substr(0, x);
        const int repetitions = x == npos ? 1 : StrToInt(item.substr(x + 1));
        Spend(budget.draws, repetitions, "Trop de tirages demandés par le trésor");

        if (repetitions <= 0) continue;
        // Looked up and read once for all the repetitions of the code.
        const Entry entry(CodeLine(treasureTables, code), kind);
        for (int i = 0; i < repetitions; ++i) {
            const std::string answer = DrawEntry(magicTables, entry, kind, budget);
            if (answer.empty()) continue;
            if (kind == MagicKind) {
                result += ' ';
                result += answer;
            } else if (result.empty()) {
                result = answer;
            } else {
                result = IntToStr(CheckedAdd(StrToInt(result), StrToInt(answer)));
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
        } catch (const platform::Exception&) {
            draw.failed = true;
            draw.message = TreasureFailureMessage(treasureField);
            return draw;
        }
        draw.written = kind;
    }
    return draw;
}
