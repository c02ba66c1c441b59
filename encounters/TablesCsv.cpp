/*
 * Turns the region lines of the encounter tables into CSV text and merges such text back into a
 * copy of them. ReadCsv only groups the rows by region and terrain and notes refusals. Import then
 * resolves those groups against the tables and the caller's same-name choices, and ImportReport
 * words both results. A fatal text from ReadCsv means that there are no terrains to import. A
 * refusedWhole text from Import means that its lines are not to be taken. The column list is
 * shared by both directions, so its order binds the writer as well as the reader.
 */
#include "encounters/TablesCsv.h"

#include "common/FieldStrings.h"
#include "encounters/EncounterDraw.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <unordered_map>

using platform::Ansi;

namespace tables_csv {

// ExportCsv writes this key and ReadCsv recognises it. Were it changed, the hour rows of files
// already exported would be read as ordinary table entries. The header's extern declaration gives
// this const external linkage.
const char* const HoursKey = "Heures";

namespace {

// Indexes KnownColumns, the matched columns and the cells of a row alike, so a column added here
// needs its titles at the same place there. FirstPeriod is 5: period p lies in column FirstPeriod
// + p - 1.
enum Column { Region, Terrain, DieType, Key, Encounter, FirstPeriod };
constexpr std::size_t ColumnCount = FirstPeriod + PeriodCount;

const std::vector<std::vector<std::string>>& KnownColumns()
{
    // The first title of a column is the one exported and named in messages; those after it are
    // also accepted when reading. Built once, at the first call.
    static const std::vector<std::vector<std::string>> known = [] {
        std::vector<std::vector<std::string>> columns
            = {{Ansi("Région")}, {"Terrain"}, {Ansi("Type de dé"), Ansi("Dé")}, {Ansi("Clé")}, {"Rencontre"}};
        for (int p = 1; p <= PeriodCount; ++p) columns.push_back({PeriodTitle(p)});
        return columns;
    }();
    return known;
}

std::string Quote(std::string_view name) { return "\xAB " + platform::Quoted(name) + " \xBB"; }

// "X (2)", "X (3)"...: the first name of that form no terrain of the region line bears.
std::string FreeTerrainName(std::string_view regionLine, std::string_view name)
{
    for (int n = 2;; ++n) {
        std::string candidate = std::string(name) + " (" + std::to_string(n) + ")";
        // With "Marais" and "Marais (2)" in the line, n = 2 is taken and "Marais (3)" is returned.
        // The loop ends because a line holds finitely many terrains.
        if (TerrainIndex(regionLine, candidate) < 0) return candidate;
    }
}

} // namespace

std::vector<std::string> CsvHeader()
{
    std::vector<std::string> header;
    for (const auto& names : KnownColumns()) header.push_back(names.front());
    return header;
}

// Field 0 of a line is the region, the fields after it its terrains. Each row is filled up to the
// width of the titles, with empty texts where a column does not apply.
std::string ExportCsv(const platform::Lines& tables)
{
    csv::Writer out;
    out.Fields(CsvHeader());
    out.EndRow();
    for (const std::string& line : tables) {
        const std::string_view region = FieldView(line, 0);
        const int fields = FieldCount(line);
        bool any = false;
        for (int f = 1; f < fields; ++f) {
            const std::string_view terrain = FieldView(line, f);
            if (terrain.empty()) continue;
            any = true;
            const std::string name = TerrainPart(terrain, terrain_part::Name);
            const std::string die = TerrainPart(terrain, terrain_part::DieType);
            for (const TableRow& row : TableRows(TerrainPart(terrain, terrain_part::Table))) {
                out.Fields({std::string(region), name, die, row.key, row.encounter});
                for (int p = 0; p < PeriodCount; ++p) out.Field({});
                out.EndRow();
            }
            const std::string hours = TerrainPart(terrain, terrain_part::Hours);
            // Written even when the hours are empty, so a terrain whose table has no entry still
            // has a row. Hour cell 0, the hour die, goes under the die type; cells 1 to
            // PeriodCount go under the periods.
            out.Fields({std::string(region), name, HourCell(hours, 0), HoursKey, ""});
            for (int p = 1; p <= PeriodCount; ++p) out.Field(HourCell(hours, p));
            out.EndRow();
        }
        // Without this row, a region with no terrain would be absent from the file.
        if (!any) {
            out.Field(region);
            for (std::size_t c = 1; c < ColumnCount; ++c) out.Field({});
            out.EndRow();
        }
    }
    return out.take();
}

CsvTables ReadCsv(std::string_view bytes)
{
    CsvTables file;
    csv::Reader reader(bytes);
    csv::Row row;
    // Stops at the first row with content or at the end of the file; the next test tells the two
    // apart.
    while (reader.Next(row) && row.Blank()) { }
    if (row.fields.empty() || row.Blank()) {
        file.fatal = Ansi("Le fichier est vide : il ne contient pas la ligne des titres de colonnes (« Région », "
                          "« Terrain »…).");
        return file;
    }
    if (!row.problem.empty()) {
        file.fatal = Ansi("La ligne des titres de colonnes ne peut pas être lue : ") + row.problem + ".";
        return file;
    }
    const csv::Columns columns = csv::MatchColumns(row.fields, KnownColumns());
    file.unknownColumns = columns.unknown;
    for (std::size_t k : columns.missing) file.missingColumns.push_back(CsvHeader()[k]);
    // Only these two columns are required, since they say where a row belongs. Any other missing
    // column is reported and reads as empty cells.
    if (columns.columnOf[Region] < 0 || columns.columnOf[Terrain] < 0) {
        file.fatal = Ansi("Le fichier n'a pas de colonne « Région » et « Terrain » : rien ne peut être importé.");
        if (!file.unknownColumns.empty())
            file.fatal += Ansi("\nColonnes trouvées : ") + csv::QuotedList(file.unknownColumns) + ".";
        return file;
    }
    const std::size_t headerWidth = row.fields.size();
    const std::string hoursKey = csv::HeaderKey(HoursKey);

    std::unordered_map<std::string, std::size_t> byName; // region ESC terrain -> index in terrains
    // Runs parallel to file.terrains: whatever adds a terrain there, a lone region included, must
    // add an entry here, or the indexes of byName would point at the wrong row.
    std::vector<std::size_t> dieLine; // per terrain: the row that gave its die type, 0 for none yet
    std::unordered_map<std::string, bool> regionsSeen;
    std::array<std::string, ColumnCount> cell;
    while (reader.Next(row)) {
        if (row.Blank()) continue;
        ++file.rowsRead;
        // Only records the refusal; each use is followed by continue, so that nothing of the row
        // is kept. Refused rows still count in rowsRead, blank ones do not.
        auto refuse = [&](std::string reason) { file.refused.push_back({row.line, std::move(reason)}); };
        if (!row.problem.empty()) {
            refuse(row.problem);
            continue;
        }
        std::size_t extra = 0;
        // Only filled cells beyond the titles count. With 11 titles, a row of 13 cells passes if
        // the last two are empty, and is refused for one extra field if one of them is filled.
        for (std::size_t i = headerWidth; i < row.fields.size(); ++i) extra += !row.fields[i].empty();
        if (extra > 0) {
            refuse(csv::Counted(extra, "champ de plus", "champs de plus")
                + Ansi(" que la ligne des titres n'a de colonnes"));
            continue;
        }
        for (std::size_t c = 0; c < ColumnCount; ++c) {
            const int at = columns.columnOf[c];
            // A column the file lacks (-1) and a row that stops short of it both give an empty
            // text.
            cell[c] = at >= 0 && static_cast<std::size_t>(at) < row.fields.size()
                ? std::move(row.fields[static_cast<std::size_t>(at)])
                : std::string();
            csv::CleanCell(cell[c]);
        }
        const std::string& region = cell[Region];
        const std::string& terrain = cell[Terrain];
        if (region.empty()) {
            refuse(Ansi("la région est vide"));
            continue;
        }
        if (!IsValidTableName(region) || !IsValidTableName(terrain)) {
            refuse(Ansi("le nom ") + Quote(IsValidTableName(region) ? terrain : region)
                + Ansi(" contient un caractère réservé aux renvois ([ ] $ # @)"));
            continue;
        }
        if (terrain.empty()) {
            // A row without a terrain can only name a region. Anything in its other columns would
            // belong to no terrain, so the row is refused.
            bool alone = true;
            for (std::size_t c = DieType; c < ColumnCount; ++c) alone = alone && cell[c].empty();
            if (!alone) {
                refuse(Ansi("le terrain est vide"));
                continue;
            }
            // A region already named by an earlier row, alone or with a terrain, needs no entry of
            // its own; the repeat is passed over without a refusal.
            if (regionsSeen.emplace(region, true).second) {
                file.terrains.push_back({row.line, region, {}, {}, {}, {}, {}});
                dieLine.push_back(0);
            }
            continue;
        }
        regionsSeen.emplace(region, true);
        // The index is taken before the terrain is appended, so it is the place the new entry
        // gets. For a pair already known, emplace changes nothing and returns the first index: the
        // rows of a terrain need not follow one another.
        const auto [at, fresh] = byName.emplace(region + FieldSeparator + terrain, file.terrains.size());
        if (fresh) {
            file.terrains.push_back({row.line, region, terrain, {}, {}, {}});
            dieLine.push_back(0);
        }
        CsvTerrain& t = file.terrains[at->second];
        // Tested before the die type, because this row's die type cell holds the hour die and must
        // not be compared with the table's. A second hour row is refused and the first one stays.
        if (csv::HeaderKey(cell[Key]) == hoursKey) {
            if (t.hasHours) {
                refuse(Ansi("le terrain ") + Quote(terrain) + Ansi(" a déjà sa ligne d'heures"));
                continue;
            }
            t.hasHours = true;
            t.hours[0] = cell[DieType];
            for (int p = 1; p <= PeriodCount; ++p)
                t.hours[static_cast<std::size_t>(p)] = cell[static_cast<std::size_t>(FirstPeriod + p - 1)];
            continue;
        }
        std::size_t& from = dieLine[at->second];
        if (from == 0) {
            t.dieType = cell[DieType];
            from = row.line;
        } else if (cell[DieType] != t.dieType) {
            refuse(Ansi("type de dé ") + Quote(cell[DieType]) + Ansi(", mais ") + Quote(t.dieType)
                + Ansi(" à la ligne ") + std::to_string(from) + Ansi(" pour le même terrain"));
            continue;
        }
        t.rows.push_back({cell[Key], cell[Encounter]});
    }
    return file;
}

// Takes the terrains in file order on a working copy, leaving the given tables untouched, so the
// caller can run it again with other choices to preview their report.
ImportResult Import(const platform::Lines& tables, const CsvTables& file, const csv::SameNameChoices& choices,
    const MonsterDatabase* monsters)
{
    ImportResult result;
    std::unordered_map<std::string, bool> named; // the unknown monsters already listed
    auto checkNames = [&](const CsvTerrain& t) {
        if (!monsters) return;
        for (const TableRow& row : t.rows)
            for (std::string& name : EntryMonsterNames(row.encounter))
                if (monsters->MonsterIndex(name) < 0 && named.emplace(name, true).second)
                    result.unknownMonsters.push_back(std::move(name));
    };
    result.lines = tables;
    for (const CsvTerrain& t : file.terrains) {
        const int line = RegionIndex(result.lines, t.region);
        if (line < 0) ++result.regionsAdded;
        if (t.name.empty()) {
            if (line < 0) result.lines.push_back(t.region);
            continue;
        }
        // A view into result.lines, valid only until those lines change. All that reads it, the
        // comparison with the stored field included, must come before StoreTerrain.
        const std::string_view regionLine
            = line >= 0 ? std::string_view(result.lines[static_cast<std::size_t>(line)]) : "";
        const int existing = TerrainIndex(regionLine, t.name);
        std::string name = t.name;
        std::array<std::string, HourCellCount> hours = t.hours;
        csv::SameName choice = csv::SameName::Replace;
        if (existing >= 0) {
            result.sameNames.push_back(t.region + "@" + t.name);
            // sameName is both the count and the index of the next choice, so it advances for
            // ignored terrains too.
            choice = choices[result.sameName++];
        }
        if (existing < 0) {
            ++result.added;
        } else if (choice == csv::SameName::Ignore) {
            ++result.ignored;
            continue;
        } else if (choice == csv::SameName::KeepBoth) {
            // Counted as added and as renamed, hence the "dont" of the report. The hours are the
            // file's alone, empty if it has none.
            name = FreeTerrainName(regionLine, t.name);
            ++result.added;
            ++result.renamed;
        } else {
            // The die type and rows come from the file, but a file without an hour row must not
            // wipe the hours stored.
            if (!t.hasHours) {
                const std::string kept = TerrainPart(FieldView(regionLine, existing), terrain_part::Hours);
                for (int c = 0; c < HourCellCount; ++c) hours[static_cast<std::size_t>(c)] = HourCell(kept, c);
            }
            ++result.replaced;
        }
        // Placed after the branch that skips ignored terrains, so their monsters are not reported.
        checkNames(t);
        std::string field = BuildTerrainField(name, t.dieType, t.rows, hours);
        // Byte comparison of the whole field. A terrain kept beside the old one bears another name
        // and is left out, so unchanged is a part of replaced.
        if (existing >= 0 && name == t.name) result.unchanged += FieldView(regionLine, existing) == field;
        StoreTerrain(result.lines, t.region, field);
    }
    result.refusedWhole = csv::BeyondDataFile(result.lines, "Quelor.Dat");
    return result;
}

// Added, replaced and refused counts are given even at zero; the other parts appear only when they
// have something to tell.
std::string ImportReport(const CsvTables& file, const ImportResult& result)
{
    std::string text = csv::Counted(file.rowsRead, "ligne lue", "lignes lues") + " : "
        + csv::Counted(result.added, "terrain ajouté", "terrains ajoutés");
    if (result.renamed > 0) text += " (dont " + csv::Counted(result.renamed, "renommé", "renommés") + ")";
    text += ", " + csv::Counted(result.replaced, "remplacé", "remplacés") + Ansi(" (même nom)");
    if (result.ignored > 0) text += ", " + csv::Counted(result.ignored, "ignoré", "ignorés") + Ansi(" (même nom)");
    text += ", " + csv::Counted(file.refused.size(), "ligne refusée", "lignes refusées");
    if (result.sameName > 0)
        text += Ansi("\nDéjà dans les tables : ") + csv::QuotedList(result.sameNames, result.sameName) + ".";
    if (result.unchanged > 0)
        text += "\n"
            + csv::Counted(result.unchanged, "terrain remplacé est identique à celui des tables.",
                "terrains remplacés sont identiques à ceux des tables.");
    if (result.regionsAdded > 0)
        text += "\n" + csv::Counted(result.regionsAdded, "nouvelle région", "nouvelles régions") + ".";
    if (!result.refusedWhole.empty()) text += "\n\n" + result.refusedWhole;
    if (!result.unknownMonsters.empty()) {
        // Copies at most ListedNames names, but the full count goes to QuotedList along with them.
        // The min keeps the end of the range inside a shorter list.
        const std::vector<std::string> listed(result.unknownMonsters.begin(),
            result.unknownMonsters.begin() + std::min(csv::ListedNames, result.unknownMonsters.size()));
        text
            += Ansi("\n\nMonstres absents de la base (un tirage qui les rencontre ne les ajoutera pas à la feuille) : ")
            + csv::QuotedList(listed, result.unknownMonsters.size()) + ".";
    }
    text += csv::ReportDetails(file.unknownColumns, file.missingColumns,
        Ansi("vides pour un terrain ajouté ; un terrain remplacé sans ligne « Heures » garde ses heures"),
        file.refused);
    return text;
}

} // namespace tables_csv
