/*
 * Splits the sheet into parts in a single pass, then turns each part into a heading and its text
 * lines. A zone line opens a new part and the cards below it belong to that part until the next
 * zone line. Each card is also copied to the whole-sheet part, which is printed last, and alone
 * when there is no zone.
 */
#include "sheet/PrintSummary.h"

#include "common/MonsterRecord.h"
#include "common/Numbers.h"
#include "common/RecordView.h"
#include "platform/Cp1252.h"
#include "sheet/Totals.h"
#include "sheet/Zones.h"

#include <string_view>

namespace {

// Holds card lines only, without zone lines, so ComputeTotals can treat the part as a small sheet
// of its own.
struct Part {
    std::string name;
    platform::Lines cards;
};

// A count field that reads as a whole number; anything else adds nothing.
std::uint64_t CountOf(std::string_view value)
{
    int n = 0;
    std::string trimmed(value);
    // A field of blanks gives npos here, which empties the string; the next line then erases from
    // 0, which is harmless. " 12 " gives 12 and "-3" gives 0.
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    return TryStrToInt(trimmed, n) && n > 0 ? static_cast<std::uint64_t>(n) : 0;
}

void AddPart(std::vector<SummaryLine>& lines, const Part& part, int party, bool whole)
{
    lines.push_back({part.name, true});
    const CardTotals totals = ComputeTotals(part.cards).sheet;
    lines.push_back({whole ? SheetTotalsText(totals, party) : ZoneTotalsText(totals, party), false});
    std::uint64_t gems = 0, art = 0;
    std::string items;
    for (const std::string& card : part.cards) {
        const RecordView f(card);
        gems += CountOf(f.Gems());
        art += CountOf(f.Art());
        std::string_view rest = f.MagicItems();
        const std::string_view separator = field::MagicItemSeparator;
        while (!rest.empty()) {
            const std::size_t at = rest.find(separator);
            std::string item(rest.substr(0, at));
            item.erase(0, item.find_first_not_of(' '));
            item.erase(item.find_last_not_of(' ') + 1);
            if (!item.empty()) items += (items.empty() ? "" : " ; ") + item;
            // Needed before remove_prefix: npos plus the separator's size would wrap around.
            if (at == std::string_view::npos) break;
            rest.remove_prefix(at + separator.size());
        }
    }
    if (gems > 0 || art > 0)
        lines.push_back(
            {"Gemmes : " + std::to_string(gems) + platform::Ansi(" · Objets d'art : ") + std::to_string(art), false});
    lines.push_back({"Objets magiques : " + (items.empty() ? std::string("aucun") : items), false});
}

} // namespace

std::vector<SummaryLine> SheetSummary(const platform::Lines& sheet)
{
    const int party = PartySize(sheet);
    std::vector<Part> parts;
    Part whole{"Toute la feuille", {}};
    Part outside{"Hors zone", {}};
    bool zones = false;
    for (const std::string& line : sheet) {
        const RecordView f(line);
        if (f.IsZone()) {
            zones = true;
            parts.push_back({std::string(f.Name()), {}});
        } else if (f.IsCard()) {
            (parts.empty() ? outside : parts.back()).cards.push_back(line);
            whole.cards.push_back(line);
        }
    }
    std::vector<SummaryLine> lines;
    if (zones) {
        // Cards above the first zone get a part only if there are some, while a zone without cards
        // is still listed.
        if (!outside.cards.empty()) AddPart(lines, outside, party, false);
        for (const Part& part : parts) AddPart(lines, part, party, false);
    }
    AddPart(lines, whole, party, true);
    return lines;
}
