/*
 * Finds, reads and rewrites the region lines of the encounter tables, where a line holds terrains,
 * a terrain holds parts and a table part holds keyed entries, each level split by its own
 * separator. No parsed copy is kept: lookups return line and field numbers, and edits rebuild one
 * field and assign the line anew, so views taken from the line before that must not be used after
 * it. Renaming a region or terrain goes through RenameReferences, whose list of changes is what
 * UndoReferenceChanges needs to put the old texts back. The end of the code orders names for
 * display and makes the hour grid's titles.
 */
#include "encounters/EncounterTables.h"

#include "common/FieldStrings.h"
#include "common/FrenchOrder.h"
#include "common/Dice.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace {

// Field 0 of a region line, without a copy.
std::string_view RegionNameOf(std::string_view line)
{
    // A line with no separator is all name; StoreTerrain relies on this when it looks at a region
    // line it has just created.
    return line.substr(0, std::min(line.find(FieldSeparator), line.size()));
}

} // namespace

int RegionIndex(const platform::Lines& tables, std::string_view region)
{
    // Walks down so that the first hit is the last line of that name. The test comes before the
    // decrement, so the unsigned index stops at 0 instead of wrapping, and an empty list gives -1.
    for (std::size_t i = tables.size(); i-- > 0;)
        if (RegionNameOf(tables[i]) == region) return static_cast<int>(i);
    return -1;
}

int TerrainIndex(std::string_view regionLine, std::string_view terrain)
{
    int found = -1;
    // Walk the terrain fields once.
    std::size_t pos = regionLine.find(FieldSeparator);
    // Empty fields still count: with the fields region, A, empty, B, the result for B is 3, the
    // number FieldView and SetField need.
    for (int field = 1; pos != std::string_view::npos; ++field) {
        const std::size_t start = pos + 1;
        const std::size_t next = regionLine.find(FieldSeparator, start);
        const std::string_view value
            = regionLine.substr(start, (next == std::string_view::npos ? regionLine.size() : next) - start);
        // No early exit: a later terrain of the same name overwrites the result, so the last one
        // wins, as it does for regions.
        if (!value.empty() && FieldView(value, terrain_part::Name, TerrainPartSeparator) == terrain) found = field;
        pos = next;
    }
    return found;
}

// A missing region and a missing terrain both give -1; a caller that must tell them apart calls
// RegionIndex first.
int TerrainIndex(const platform::Lines& tables, std::string_view region, std::string_view terrain)
{
    const int line = RegionIndex(tables, region);
    if (line < 0) return -1;
    return TerrainIndex(tables[static_cast<std::size_t>(line)], terrain);
}

// Positions in the result are not field numbers once an empty field has been skipped; use
// TerrainIndex to get back to the field.
std::vector<std::string> TerrainNames(std::string_view regionLine)
{
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(FieldCount(regionLine) - 1));
    // Walk the terrain fields once: a field looked up by its number from the start of the line
    // made a line of 10 000 terrains cost 50 million steps.
    std::size_t pos = regionLine.find(FieldSeparator);
    while (pos != std::string_view::npos) {
        const std::size_t start = pos + 1;
        pos = regionLine.find(FieldSeparator, start);
        const std::string_view value
            = regionLine.substr(start, (pos == std::string_view::npos ? regionLine.size() : pos) - start);
        if (!value.empty()) names.emplace_back(FieldView(value, terrain_part::Name, TerrainPartSeparator));
    }
    return names;
}

// This and the four readers after it return copies, which outlive a change to the line, unlike the
// views used in the loops below.
std::string TerrainPart(std::string_view terrainField, int part)
{
    return GetField(terrainField, part, TerrainPartSeparator);
}

std::string TableEntry(std::string_view table, int n) { return GetField(table, n, EntrySeparator); }

std::string EntryKey(std::string_view entry) { return GetField(entry, 0, KeySeparator); }

std::string EntryText(std::string_view entry) { return GetField(entry, 1, KeySeparator); }

std::string HourCell(std::string_view hourRow, int cell) { return GetField(hourRow, cell, HourSeparator); }

std::vector<TableRow> TableRows(std::string_view table)
{
    std::vector<TableRow> rows;
    for (std::size_t from = 0;;) {
        const std::size_t end = table.find(EntrySeparator, from);
        const std::string_view entry
            = table.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
        rows.push_back(
            {std::string(FieldView(entry, 0, KeySeparator)), std::string(FieldView(entry, 1, KeySeparator))});
        // The test follows the push, so a table ending in a separator yields a last empty row, and
        // BuildTerrainField can write the same number of entries back.
        if (end == std::string_view::npos) return rows;
        from = end + 1;
    }
}

// For two six-sided dice the totals run from 2 to 12, so 12 - 2 + 1 = 11 rows.
int TableRowCount(std::string_view dieType)
{
    // Both bounds are positive, so the difference cannot overflow.
    return IsValidDieType(dieType) ? DiceMaximum(dieType) - DiceMinimum(dieType) + 1 : 1;
}

std::string FitTableToDieType(std::string_view terrainField)
{
    const std::string_view table = FieldView(terrainField, terrain_part::Table, TerrainPartSeparator);
    const int rows = TableRowCount(FieldView(terrainField, terrain_part::DieType, TerrainPartSeparator));
    // More entries than rows means at least `rows` separators; the table ends before that one.
    std::size_t end = std::string_view::npos;
    // Looks for the separator that ends the last row allowed. With 3 rows and entries a, b, c, d,
    // the third separator stands after c and the cut keeps a, b, c; with only a, b, c there is no
    // third separator and the field is returned as it is.
    for (std::size_t n = 0, from = 0; n < static_cast<std::size_t>(rows); ++n, from = end + 1) {
        end = table.find(EntrySeparator, from);
        if (end == std::string_view::npos) return std::string(terrainField);
    }
    return SetField(terrainField, terrain_part::Table, table.substr(0, end), TerrainPartSeparator);
}

std::string BuildTerrainField(std::string_view name, std::string_view dieType, const std::vector<TableRow>& rows,
    const std::array<std::string, HourCellCount>& hours)
{
    std::string field;
    field.append(name).push_back(TerrainPartSeparator);
    field.append(dieType).push_back(TerrainPartSeparator);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) field.push_back(EntrySeparator);
        field.append(rows[i].key).push_back(KeySeparator);
        field.append(rows[i].encounter);
    }
    field.push_back(TerrainPartSeparator);
    for (int i = 0; i < HourCellCount; ++i) {
        if (i > 0) field.push_back(HourSeparator);
        field.append(hours[static_cast<std::size_t>(i)]);
    }
    return field;
}

int StoreTerrain(platform::Lines& tables, std::string_view region, const std::string& terrainField)
{
    int line = RegionIndex(tables, region);
    if (line < 0) {
        tables.emplace_back(region);
        line = static_cast<int>(tables.size()) - 1;
    }
    // Taken only after the possible append above, which could move the lines in memory and leave
    // an earlier reference dangling.
    std::string& text = tables[static_cast<std::size_t>(line)];
    // A region line just created holds its name alone, so this gives -1 and the terrain becomes
    // its field 1.
    const int field = TerrainIndex(text, FieldView(terrainField, terrain_part::Name, TerrainPartSeparator));
    if (field >= 0)
        text = SetField(text, field, terrainField);
    else
        text.append(1, FieldSeparator).append(terrainField);
    return line;
}

std::string RenamedReference(std::string_view text, const TableRename& rename)
{
    // Read as the draw reads it: up to a second "#", the region before the first "@", the
    // terrain up to a second "@".
    if (text.empty() || text[0] != '#') return {};
    const std::string_view body = text.substr(1, std::min(text.find('#', 1), text.size()) - 1);
    const std::size_t at = body.find('@');
    const std::string_view region = body.substr(0, std::min(at, body.size()));
    if (region != rename.region) return {};
    // A region rename also takes a reference without "@". The result starts with "#", so it is
    // never empty and cannot be mistaken for "no match".
    if (!rename.terrain) return "#" + rename.name + std::string(text.substr(1 + region.size()));
    if (at == std::string_view::npos) return {};
    const std::string_view terrain = body.substr(at + 1, std::min(body.find('@', at + 1), body.size()) - at - 1);
    if (terrain != rename.old) return {};
    // For "#A@B@x", at is 1 in the body and from is 3 in the text: "#A@" is kept, B is replaced,
    // and "@x" follows unchanged.
    const std::size_t from = 1 + at + 1; // where the terrain's name starts in the text
    return std::string(text.substr(0, from)) + rename.name + std::string(text.substr(from + terrain.size()));
}

namespace {

// The table part with its references renamed; the changes are added with their entries.
std::string RenameInTable(std::string_view table, const TableRename& rename, std::size_t line, int field,
    std::vector<ReferenceChange>& changes)
{
    std::string out;
    out.reserve(table.size() + 16);
    std::size_t from = 0;
    for (int n = 0;; ++n) {
        const std::size_t end = table.find(EntrySeparator, from);
        const std::string_view entry
            = table.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
        const std::string_view text = FieldView(entry, 1, KeySeparator);
        if (std::string renamed = RenamedReference(text, rename); !renamed.empty()) {
            // The new text must go into the entry before the next line moves it into the change.
            out += SetField(entry, 1, renamed, KeySeparator);
            changes.push_back({line, field, n, std::string(text), std::move(renamed)});
        } else {
            out += entry;
        }
        if (end == std::string_view::npos) return out;
        out += EntrySeparator;
        from = end + 1;
    }
}

} // namespace

std::vector<ReferenceChange> RenameReferences(platform::Lines& tables, const TableRename& rename)
{
    std::vector<ReferenceChange> changes;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        std::string& line = tables[i];
        if (line.find('#') == std::string::npos) continue; // no reference at all: the usual line
        const int fields = FieldCount(line);
        for (int f = 1; f < fields; ++f) {
            // Views are read again for each field, since the assignment below replaces the text
            // they point into.
            const std::string_view field = FieldView(line, f);
            const std::string_view table = FieldView(field, terrain_part::Table, TerrainPartSeparator);
            if (table.find('#') == std::string_view::npos) continue;
            const std::size_t before = changes.size();
            std::string renamed = RenameInTable(table, rename, i, f, changes);
            // The length of the list tells whether this table changed; if not, the line is not
            // rewritten and keeps its bytes.
            if (changes.size() == before) continue;
            line = SetField(line, f, SetField(field, terrain_part::Table, renamed, TerrainPartSeparator));
        }
    }
    return changes;
}

void UndoReferenceChanges(platform::Lines& tables, const std::vector<ReferenceChange>& changes)
{
    // Backwards, so that changes to one entry unwind: after A to B, then B to C, the entry goes
    // from C to B to A. Forwards, the first change would find C instead of B and be skipped,
    // leaving B.
    for (auto c = changes.rbegin(); c != changes.rend(); ++c) {
        // Field 0 is the region's name and holds no table.
        if (c->line >= tables.size() || c->field < 1) continue;
        std::string& line = tables[c->line];
        if (c->field >= FieldCount(line)) continue;
        const std::string_view field = FieldView(line, c->field);
        const std::string_view table = FieldView(field, terrain_part::Table, TerrainPartSeparator);
        if (c->entry >= FieldCount(table, EntrySeparator)) continue;
        const std::string_view entry = FieldView(table, c->entry, EntrySeparator);
        // Only the encounter text is compared: an entry whose key alone was edited is still
        // restored and keeps its new key.
        if (FieldView(entry, 1, KeySeparator) != c->after) continue;
        const std::string restored = SetField(entry, 1, c->before, KeySeparator);
        line = SetField(line, c->field,
            SetField(
                field, terrain_part::Table, SetField(table, c->entry, restored, EntrySeparator), TerrainPartSeparator));
    }
}

bool IsValidTableName(std::string_view name)
{
    // Only characters are checked, so an empty name passes. A "#" or "@" in a name would make
    // RenamedReference cut the reference in the wrong place.
    return name.find_first_of(ForbiddenNameCharacters) == std::string_view::npos;
}

std::string TableLabelKey(std::string_view name)
{
    // No full key is a prefix of another: the name after it only parts names of one key.
    std::string key = FrenchSortKey(name);
    // Appended as a char, so the zero byte is really stored; as a string literal it would add
    // nothing.
    key += '\0';
    key += name;
    return key;
}

int CompareTableLabels(std::string_view a, std::string_view b)
{
    // Builds both keys at each call; for a long list, make the keys once and sort them with
    // LabelOrder.
    const int c = TableLabelKey(a).compare(TableLabelKey(b));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::vector<std::size_t> LabelOrder(const std::vector<std::string>& keys, platform::Progress* progress)
{
    const std::size_t count = keys.size();
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    platform::Advance(progress, 0, count);
    // About count times log2(count) comparisons: every so many of them tell their share.
    const std::size_t depth = std::max<std::size_t>(1, std::bit_width(count));
    std::size_t compared = 0;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // The sort may need more comparisons than estimated, hence the cap at count. A stop leaves
        // by exception from inside the sort, which costs nothing but the local order: the keys are
        // not touched.
        if ((++compared & 0x3FFF) == 0) platform::Advance(progress, std::min(compared / depth, count), count);
        const int c = keys[a].compare(keys[b]);
        // std::sort does not keep equal elements in place; comparing positions does it here.
        return c != 0 ? c < 0 : a < b;
    });
    return order;
}

std::string PeriodTitle(int period)
{
    // The remainder carries the hours past midnight: period 5 gives 23 to 26, shown as 23 and 2,
    // and period 6 gives 27 to 30, shown as 3 and 6.
    return std::to_string((4 * period + 3) % 24) + platform::Ansi(" à ") + std::to_string((4 * period + 6) % 24) + " h";
}

std::array<std::string, HourCellCount> HourGridTitles()
{
    std::array<std::string, HourCellCount> titles;
    titles[0] = platform::Ansi("Type de dé");
    // Periods count from 1 because cell 0 is the hour die, so a title has the same index as its
    // cell in the hour row.
    for (int p = 1; p <= PeriodCount; ++p) titles[static_cast<std::size_t>(p)] = PeriodTitle(p);
    return titles;
}
