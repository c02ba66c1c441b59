/*
 * Turns the monster database into CSV text and computes what importing such text would give,
 * without touching the database passed in. ReadCsv matches the header to the known columns, then
 * turns each row into a record in database field order or into a refusal with its line and reason.
 * Import merges those records into a copy of the lines, using one choice for each name already
 * held, and ImportReport words the counts of both steps. A caller should look at fatal after
 * ReadCsv, and at refusedWhole after Import, before taking the lines.
 */
#include "common/BestiaryCsv.h"

#include "common/Csv.h"
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "platform/Cp1252.h"

#include <unordered_map>
#include <unordered_set>

using platform::Ansi;

namespace bestiary {

namespace {

// The same index, 0 to 21, serves for the database field, the entry of KnownColumns, columnOf and
// present, so these must keep one order.
constexpr std::size_t Fields = field::DatabaseFieldCount;

// The names each column is known by: the label written first.
const std::vector<std::vector<std::string>>& KnownColumns()
{
    static const std::vector<std::vector<std::string>> known = [] {
        std::vector<std::vector<std::string>> columns;
        for (const std::string& label : StandardFieldLabels()) columns.push_back({label});
        // Assigned, not appended: the standard label is dropped for this field, and "PX" comes
        // first, so it is the one CsvHeader writes. The other fields keep their standard label
        // first and gain names that are only recognised on reading.
        columns[field::Xp] = {"PX", "XP"};
        columns[field::ArmourClass].push_back("CA");
        columns[field::Thac0].insert(columns[field::Thac0].end(), {"THAC0", "TAC0"});
        return columns;
    }();
    return known;
}

} // namespace

std::vector<std::string> CsvHeader()
{
    std::vector<std::string> header;
    for (const auto& names : KnownColumns()) header.push_back(names.front());
    return header;
}

std::string ExportCsv(const platform::Lines& database)
{
    csv::Writer out;
    out.Fields(CsvHeader());
    out.EndRow();
    for (const std::string& line : database) {
        // What a line holds past field 21 is not exported. Replacing a monster from the file later
        // keeps that part, since Import takes it from the database line.
        for (std::size_t f = 0; f < Fields; ++f) out.Field(FieldView(line, static_cast<int>(f)));
        out.EndRow();
    }
    return out.take();
}

CsvMonsters ReadCsv(std::string_view bytes)
{
    CsvMonsters file;
    csv::Reader reader(bytes);
    csv::Row row;
    // Stops at the first row that isn't blank or at the end of the input; the next test tells the
    // two apart.
    while (reader.Next(row) && row.Blank()) { }
    if (row.fields.empty() || row.Blank()) {
        file.fatal
            = Ansi("Le fichier est vide : il ne contient pas la ligne des titres de colonnes (« Nom », « Climat »…).");
        return file;
    }
    if (!row.problem.empty()) {
        file.fatal = Ansi("La ligne des titres de colonnes ne peut pas être lue : ") + row.problem + ".";
        return file;
    }
    const csv::Columns columns = csv::MatchColumns(row.fields, KnownColumns());
    file.unknownColumns = columns.unknown;
    // Sized only once the header is readable. A file given up earlier leaves it empty, but also
    // has no monsters, so Import never indexes it.
    file.present.assign(Fields, false);
    for (std::size_t f = 0; f < Fields; ++f) file.present[f] = columns.columnOf[f] >= 0;
    for (std::size_t k : columns.missing) file.missingColumns.push_back(CsvHeader()[k]);
    if (!file.present[field::Name]) {
        file.fatal = Ansi("Le fichier n'a pas de colonne « Nom » : rien ne peut être importé.");
        if (!file.unknownColumns.empty())
            file.fatal += Ansi("\nColonnes trouvées : ") + csv::QuotedList(file.unknownColumns) + ".";
        return file;
    }
    // Kept now because the loop below reads each row into the same object as the header.
    const std::size_t headerWidth = row.fields.size();

    std::unordered_map<std::string, std::size_t> seen; // name -> its line in the file
    seen.reserve(bytes.size() / 128); // about a row's bytes: no rehash on the way
    std::string record;
    while (reader.Next(row)) {
        if (row.Blank()) continue;
        ++file.rowsRead;
        auto refuse = [&](std::string reason) { file.refused.push_back({row.line, std::move(reason)}); };
        if (!row.problem.empty()) {
            refuse(row.problem);
            continue;
        }
        std::size_t extra = 0;
        // Only filled cells past the header count: with 3 titles, "a;b;c;;" passes and "a;b;c;;x"
        // is refused for one extra field.
        for (std::size_t i = headerWidth; i < row.fields.size(); ++i) extra += !row.fields[i].empty();
        if (extra > 0) {
            refuse(csv::Counted(extra, "champ de plus", "champs de plus")
                + Ansi(" que la ligne des titres n'a de colonnes"));
            continue;
        }
        record.clear();
        for (std::size_t f = 0; f < Fields; ++f) {
            // The separator goes in before the column is looked up, so a missing column or a short
            // row leaves an empty field and the later ones keep their positions.
            if (f > 0) record += FieldSeparator;
            const int column = columns.columnOf[f];
            if (column < 0 || static_cast<std::size_t>(column) >= row.fields.size()) continue;
            std::string& text = row.fields[static_cast<std::size_t>(column)];
            csv::CleanCell(text);
            record += text;
        }
        const std::string_view name = FieldView(record, field::Name);
        if (name.find_first_not_of(' ') == std::string_view::npos) {
            refuse(Ansi("le nom est vide"));
            continue;
        }
        // The first row with a name wins, and emplace leaves its line number in place, so a third
        // repeat also cites the first. Rows refused above never reach this point and don't reserve
        // their name.
        const auto [at, fresh] = seen.emplace(std::string(name), row.line);
        if (!fresh) {
            refuse(Ansi("même nom que la ligne ") + std::to_string(at->second) + " (\xAB " + platform::Quoted(name)
                + " \xBB)");
            continue;
        }
        file.monsters.push_back({row.line, record});
    }
    return file;
}

ImportResult Import(const platform::Lines& database, const CsvMonsters& file, const SameNameChoices& choices)
{
    ImportResult result;
    // Indexes the lines as they were before the import. The copy begins with the same lines in the
    // same order, so a position found here is also valid in result.lines.
    const MonsterDatabase index(database);
    // Room for every line first: the names taken below point into the lines added.
    result.lines.reserve(database.size() + file.monsters.size());
    result.lines.insert(result.lines.end(), database.begin(), database.end());
    // The file's names are its own (ReadCsv refuses a repeat): one the database lacks is added
    // as it is. A renamed monster takes a name neither the database, the file nor an earlier
    // rename holds: "Orque (2)", "Orque (3)"... Those names are gathered at the first rename.
    std::unordered_set<std::string_view> taken;
    // With "Orque" and "Orque (2)" in the database and "Orque" and "Orque (3)" in the file, 2 is
    // held by the index and 3 by the file, so the result is "Orque (4)".
    auto freeName = [&](std::string_view name) {
        if (taken.empty()) {
            taken.reserve(2 * file.monsters.size()); // the file's names, and the renames after them
            for (const CsvMonster& m : file.monsters) taken.insert(FieldView(m.record, field::Name));
        }
        for (int n = 2;; ++n) {
            std::string candidate = std::string(name) + " (" + std::to_string(n) + ")";
            if (index.MonsterIndex(candidate) < 0 && !taken.count(candidate)) return candidate;
        }
    };
    for (const CsvMonster& monster : file.monsters) {
        const std::string_view name = FieldView(monster.record, field::Name);
        const int existing = index.MonsterIndex(name);
        if (existing < 0) {
            result.lines.push_back(monster.record);
            ++result.added;
            continue;
        }
        result.sameNames.emplace_back(name);
        // The counter moves on whatever the choice, in step with sameNames. If the file has Orque
        // (held), Loup (new) and Troll (held), Orque takes choices[0] and Troll choices[1];
        // choices must cover every held name.
        const SameName choice = choices[result.sameName++];
        if (choice == SameName::Ignore) {
            ++result.ignored;
        } else if (choice == SameName::KeepBoth) {
            result.lines.push_back(SetField(monster.record, field::Name, freeName(name)));
            taken.insert(FieldView(result.lines.back(), field::Name));
            ++result.added;
            ++result.renamed;
        } else {
            // The fields the file has no column for keep what they held.
            std::string& line = result.lines[static_cast<std::size_t>(existing)];
            std::string merged;
            for (std::size_t f = 0; f < Fields; ++f) {
                if (f > 0) merged += FieldSeparator;
                const int n = static_cast<int>(f);
                merged += file.present[f] ? FieldView(monster.record, n) : FieldView(line, n);
            }
            // Beyond the editor's fields, whatever the line held stays.
            for (int n = static_cast<int>(Fields); n < FieldCount(line); ++n)
                merged += FieldSeparator + std::string(FieldView(line, n));
            // Compared before the move, which overwrites the old line.
            result.unchanged += merged == line;
            line = std::move(merged);
            ++result.replaced;
        }
    }
    // The lines and counts stay filled in even when this gives a reason to refuse them.
    result.refusedWhole = csv::BeyondDataFile(result.lines, "Monstres.Dat");
    return result;
}

std::string ImportReport(const CsvMonsters& file, const ImportResult& result)
{
    // Each row read ends up added, replaced, ignored or refused, so those counts add up to the
    // first: 212 = 190 + 18 + 4 with none ignored. Renamed monsters are already among the added,
    // and unchanged ones among the replaced.
    std::string text = csv::Counted(file.rowsRead, "ligne lue", "lignes lues") + " : "
        + csv::Counted(result.added, "monstre ajouté", "monstres ajoutés");
    if (result.renamed > 0) text += Ansi(" (dont ") + csv::Counted(result.renamed, "renommé", "renommés") + ")";
    text += ", " + csv::Counted(result.replaced, "remplacé", "remplacés") + Ansi(" (même nom)");
    if (result.ignored > 0) text += ", " + csv::Counted(result.ignored, "ignoré", "ignorés") + Ansi(" (même nom)");
    text += ", " + csv::Counted(file.refused.size(), "refusé", "refusés");
    if (result.sameName > 0)
        text += Ansi("\nDéjà dans la base : ") + csv::QuotedList(result.sameNames, result.sameName) + ".";
    if (result.unchanged > 0)
        text += "\n"
            + csv::Counted(result.unchanged, "monstre remplacé est identique à celui de la base.",
                "monstres remplacés sont identiques à ceux de la base.");
    if (!result.refusedWhole.empty()) text += "\n\n" + result.refusedWhole;
    text += csv::ReportDetails(file.unknownColumns, file.missingColumns,
        Ansi("vides pour un monstre ajouté, inchangées pour un monstre remplacé"), file.refused);
    return text;
}

} // namespace bestiary
