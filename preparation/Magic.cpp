#include "preparation/Magic.h"

#include "common/Errors.h"
#include "common/MonsterRecord.h"
#include "common/Numbers.h"
#include "common/Dice.h"
#include "platform/Cp1252.h"
#include "preparation/Treasure.h"

#include <algorithm>

namespace {

constexpr auto npos = std::string_view::npos;
constexpr char Escape = '\x1b';
constexpr std::string_view SubTable = "sous-table";
constexpr std::string_view BlockEnd = "***";

// The rest of the text from position at on; empty past its end.
std::string_view From(std::string_view text, std::size_t at)
{
    return at < text.size() ? text.substr(at) : std::string_view{};
}

std::string Table(std::string_view name) { return "table " + InGuillemets(name); }

// "la ligne 7, « Potions rares »,"
std::string LineAt(std::size_t number, std::string_view line)
{
    return "la ligne " + std::to_string(number) + ", " + InGuillemets(line) + ",";
}

enum class Key { Matches, Other, NotANumber };

Key Test(int roll, std::string_view line)
{
    try {
        return RollMatchesKey(roll, MagicLineKey(line)) ? Key::Matches : Key::Other;
    } catch (const EConvertError&) {
        return Key::NotANumber;
    }
}

int Roll(std::string_view low, std::string_view high) { return StrToInt(RollBetween(low, high)); }

// Where a scan for a roll runs: the main table, or a named table and, once chosen, its block.
struct Place {
    bool main = false;
    std::string_view table;
    std::size_t block = 0; // the line of the chosen block
};

std::string Where(const Place& place)
{
    if (place.main) return "table principale";
    std::string where = Table(place.table);
    if (place.block) where += ", sous-table de la ligne " + std::to_string(place.block);
    return where;
}

// The line that named a table; none when the table was asked for by its name.
struct Caller {
    std::size_t line = 0;
    const std::string* table = nullptr; // nullptr: the main table
};

std::string Where(const Caller& caller)
{
    if (!caller.line) return {};
    return "ligne " + std::to_string(caller.line) + " ("
        + (caller.table ? Table(*caller.table) : std::string("table principale")) + ")";
}

[[noreturn]] void EmptyFile() { throw EMagicTable({}, "le fichier est vide ou absent"); }

// Reads lines until one whose key matches the roll. A line that is not a key line on the way
// ends the scan: a table that does not cover the roll runs into the next table or a "***".
const std::string& ReadMatching(LineCursor& cursor, int roll, const Place& place)
{
    auto missing = [&] {
        return platform::Ansi(place.main ? "aucune ligne pour le tirage " : "aucune entrée pour le dé ")
            + std::to_string(roll);
    };
    for (;;) {
        if (cursor.AtEnd()) throw EMagicTable(Where(place), missing() + " avant la fin du fichier");
        const std::string& line = cursor.Read();
        switch (Test(roll, line)) {
        case Key::Matches:
            return line;
        case Key::Other:
            break;
        case Key::NotANumber:
            throw EMagicTable(
                Where(place), missing() + " (" + LineAt(cursor.Index(), line) + " n'est pas une ligne de tirage)");
        }
    }
}

// Leaves the cursor on the line after the name line.
void FindTable(LineCursor& cursor, std::string_view name, const Caller& caller)
{
    cursor.First();
    if (cursor.AtEnd()) EmptyFile();
    do {
        if (cursor.AtEnd()) throw EMagicTable(Where(caller), "la " + Table(name) + " n'existe pas");
    } while (cursor.Read() != name);
}

// Draws s from the range that follows "sous-table" and one more character, then leaves the
// cursor on the first entry line of the block whose key matches s. Returns the block's line.
std::size_t ChooseBlock(LineCursor& cursor, std::string_view name, std::string_view header, std::size_t at)
{
    const std::size_t headerLine = cursor.Index();
    const std::string_view range = From(header, at + SubTable.size() + 1);
    const std::size_t dash = range.find('-');
    auto badRange = [&](const std::string& problem) {
        return EMagicTable(Table(name),
            problem + " la plage de sous-tables " + InGuillemets(range) + " (ligne " + std::to_string(headerLine)
                + ")");
    };
    if (dash == npos) throw badRange(InGuillemets("-") + " absent de");
    int s = 0;
    try {
        s = Roll(range.substr(0, dash), range.substr(dash + 1));
    } catch (const EConvertError& e) {
        throw badRange(e.message() + " dans");
    } catch (const EIntOverflow& e) {
        throw badRange(e.message() + " dans");
    }
    auto missing = [&] { return "aucune sous-table pour le tirage " + std::to_string(s); };
    for (;;) {
        if (cursor.AtEnd()) throw EMagicTable(Table(name), missing() + " avant la fin du fichier");
        const std::string& line = cursor.Read();
        switch (Test(s, line)) {
        case Key::Matches:
            return cursor.Index();
        case Key::Other:
            break;
        case Key::NotANumber:
            throw EMagicTable(
                Table(name), missing() + " (" + LineAt(cursor.Index(), line) + " n'est pas une ligne de sous-table)");
        }
        const std::size_t block = cursor.Index();
        do {
            if (cursor.AtEnd())
                throw EMagicTable(Table(name),
                    "la sous-table de la ligne " + std::to_string(block) + " ne finit pas par "
                        + InGuillemets(BlockEnd));
        } while (cursor.Read() != BlockEnd);
    }
}

// One die roll in the named table: the entry line it selects, the cursor just after it.
const std::string& DrawEntryLine(LineCursor& cursor, std::string_view name, const Caller& caller)
{
    const int d = Roll("1", "20");
    FindTable(cursor, name, caller);
    if (cursor.AtEnd())
        throw EMagicTable(Table(name),
            platform::Ansi("le fichier finit à son nom (ligne ") + std::to_string(cursor.Index())
                + platform::Ansi("), sans en-tête ni entrées"));
    Place place{false, name, 0};
    const std::string& header = cursor.Read();
    if (const std::size_t at = header.find(SubTable); at != npos) place.block = ChooseBlock(cursor, name, header, at);
    // No stop at "***" or at the next table: the scan only ends on a matching key.
    return ReadMatching(cursor, d, place);
}

// One result from the named table, its references followed in a loop, not by recursion: the
// depth bound is the only limit.
std::string DrawFrom(const platform::Lines& magicTables, std::string_view name, Caller caller)
{
    LineCursor cursor(magicTables);
    std::string prefix;
    std::vector<std::string> chain{std::string(name)};
    for (;;) {
        const std::string_view text = MagicLineText(DrawEntryLine(cursor, chain.back(), caller));
        const std::size_t line = cursor.Index();
        std::string next;
        if (!text.empty() && text[0] == Escape) {
            const std::string_view reference = text.substr(1);
            const std::size_t plus = reference.find('+');
            if (plus == npos) {
                next = reference;
            } else {
                prefix += reference.substr(0, plus);
                next = reference.substr(plus + 1);
            }
        } else if (!text.empty() && text[0] == '/') {
            next = text.substr(1);
        } else {
            return prefix + std::string(text);
        }
        chain.push_back(std::move(next));
        if (chain.size() - 1 > static_cast<std::size_t>(MaxMagicReferences)) throw EMagicChain(chain);
        caller = Caller{line, &chain[chain.size() - 2]};
    }
}

// The chain up to and including the first table met again; its first names when it never
// repeats.
std::string ChainText(const std::vector<std::string>& chain)
{
    constexpr std::size_t Shown = 10;
    std::size_t end = chain.size();
    bool cut = false;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        if (std::find(chain.begin(), chain.begin() + i, chain[i]) != chain.begin() + i) {
            end = i + 1;
            break;
        }
    }
    if (end > Shown + 1) {
        end = Shown;
        cut = true;
    }
    std::string text;
    for (std::size_t i = 0; i < end; ++i) {
        if (i) text += " > ";
        text += platform::Quoted(chain[i]);
    }
    if (cut) text += " > ...";
    return text;
}

} // namespace

const std::string& LineCursor::Read()
{
    if (index_ >= lines_.size()) throw EListError(static_cast<long long>(index_));
    return lines_[index_++];
}

std::string_view MagicLineKey(std::string_view line) { return line.substr(0, line.find(' ')); }

std::string_view MagicLineText(std::string_view line)
{
    const std::size_t space = line.find(' ');
    return space == npos ? line : line.substr(space + 1);
}

EMagicTable::EMagicTable(std::string_view where, std::string_view problem)
    : platform::Exception(
        "Magie.Dat" + (where.empty() ? std::string() : ", " + std::string(where)) + " : " + std::string(problem))
{
}

EMagicChain::EMagicChain(const std::vector<std::string>& chain)
    : EMagicTable({}, "renvois sans fin entre les tables : " + ChainText(chain))
{
}

std::string DrawFromTable(const platform::Lines& magicTables, std::string_view name)
{
    return DrawFrom(magicTables, name, Caller{});
}

std::string DrawMagicItemFor(const platform::Lines& magicTables, int roll)
{
    LineCursor cursor(magicTables);
    cursor.First();
    if (cursor.AtEnd()) EmptyFile();
    const std::string& line = ReadMatching(cursor, roll, Place{true, {}, 0});
    return DrawFrom(magicTables, MagicLineText(line), Caller{cursor.Index(), nullptr});
}

std::string DrawMagicItem(const platform::Lines& magicTables, std::string_view r1, std::string_view r2)
{
    return DrawMagicItemFor(magicTables, Roll(r1, r2));
}

void AppendMagicItem(std::string& items, std::string_view item)
{
    const std::size_t start = item.find_first_not_of(' ');
    if (start == npos) return;
    item = item.substr(start, item.find_last_not_of(' ') - start + 1);
    if (!items.empty()) items += field::MagicItemSeparator;
    items += item;
}

MagicSearch DrawMagicUntilFound(const platform::Lines& treasureTables, const platform::Lines& magicTables,
    std::string_view treasureField, std::string_view currentItems)
{
    MagicSearch search;
    search.items = currentItems;
    for (int attempt = 1; attempt <= MagicAttempts; ++attempt) {
        try {
            search.items = DrawTreasureKind(treasureTables, magicTables, treasureField, MagicKind);
        } catch (const platform::Exception& e) {
            search.outcome = MagicOutcome::Failed;
            search.message = TreasureDrawMessage(treasureField, e);
            return search;
        }
        search.attempts = attempt;
        if (!search.items.empty()) return search;
    }
    search.outcome = MagicOutcome::NotFound;
    search.message = platform::Ansi("Désolé, mais même après 100 tirages je ne trouve pas d'objets magiques !");
    return search;
}
