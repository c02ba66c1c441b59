#include "preparation/Magic.h"

#include "common/Errors.h"
#include "common/UnitUtiles.h"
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

bool KeyMatches(int roll, std::string_view line)
{
    return RollMatchesKey(roll, MagicLineKey(line));
}

int Roll(std::string_view low, std::string_view high)
{
    return StrToInt(RollBetween(low, high));
}

// Draws s from the range that follows "sous-table" and one more character, then leaves the
// cursor on the first entry line of the block whose key matches s.
void ChooseBlock(LineCursor& cursor, std::string_view header, std::size_t at)
{
    const std::string_view range = From(header, at + SubTable.size() + 1);
    const std::size_t dash = range.find('-');
    const int s = dash == npos ? Roll(range, {}) : Roll(range.substr(0, dash), range.substr(dash + 1));
    while (!KeyMatches(s, cursor.Read())) {
        while (cursor.Read() != BlockEnd) {
        }
    }
}

// One die roll in the named table: the text of the entry line it selects.
std::string_view DrawEntryText(LineCursor& cursor, std::string_view name)
{
    const int d = Roll("1", "20");
    cursor.First();
    while (cursor.Read() != name) {
    }
    const std::string& header = cursor.Read();
    if (const std::size_t at = header.find(SubTable); at != npos) ChooseBlock(cursor, header, at);
    // No stop at "***" or at the next table: the scan only ends on a matching key.
    for (;;) {
        const std::string& line = cursor.Read();
        if (KeyMatches(d, line)) return MagicLineText(line);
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
        text += chain[i];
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

std::string_view MagicLineKey(std::string_view line)
{
    return line.substr(0, line.find(' '));
}

std::string_view MagicLineText(std::string_view line)
{
    const std::size_t space = line.find(' ');
    return space == npos ? line : line.substr(space + 1);
}

EMagicChain::EMagicChain(const std::vector<std::string>& chain)
    : platform::Exception(platform::Ansi("Renvois sans fin entre les tables de magie : ") + ChainText(chain))
{
}

std::string DrawFromTable(const platform::Lines& magicTables, std::string_view name)
{
    LineCursor cursor(magicTables);
    std::string prefix;
    std::vector<std::string> chain{std::string(name)};
    // References are followed in a loop, not by recursion: the depth bound is the only limit.
    for (;;) {
        const std::string_view text = DrawEntryText(cursor, chain.back());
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
    }
}

std::string DrawMagicItem(const platform::Lines& magicTables, std::string_view r1, std::string_view r2)
{
    LineCursor cursor(magicTables);
    cursor.First();
    const int r = Roll(r1, r2);
    for (;;) {
        const std::string& line = cursor.Read();
        if (KeyMatches(r, line)) return DrawFromTable(magicTables, MagicLineText(line));
    }
}

MagicSearch DrawMagicUntilFound(const platform::Lines& treasureTables, const platform::Lines& magicTables,
                                std::string_view treasureField, std::string_view currentItems)
{
    MagicSearch search;
    search.items = currentItems;
    for (int attempt = 1; attempt <= MagicAttempts; ++attempt) {
        try {
            search.items = DrawTreasureKind(treasureTables, magicTables, treasureField, MagicKind);
        } catch (const platform::Exception&) {
            search.outcome = MagicOutcome::Failed;
            search.message = TreasureFailureMessage(treasureField);
            return search;
        }
        search.attempts = attempt;
        if (!search.items.empty()) return search;
    }
    search.outcome = MagicOutcome::NotFound;
    search.message = platform::Ansi("Désolé, mais même après 100 tirages je ne trouve pas d'objets magiques !");
    return search;
}
