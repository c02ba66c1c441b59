// The monster database as CSV: the file written, read back to the same database, and the import
// of a spreadsheet's file with its report.
#include "common/BestiaryCsv.h"
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "platform/Cp1252.h"
#include "platform/LineFile.h"
#include "tests/support/Records.h"

#include <gtest/gtest.h>

using platform::Ansi;
using testing_support::JoinFields;
using testing_support::NamedRecord;
using testing_support::SparseLine;

namespace {

// The path is built from QUELOR_FIXTURES, a string macro that has to be defined when the tests are
// built. The bytes are handed on as read, so ReadCsv has the encoding and the separator to work
// out by itself.
std::string Fixture(const char* name) { return platform::ReadWholeFile(std::string(QUELOR_FIXTURES) + "/" + name); }

// NamedRecord fills the other fields with the name followed by the field's index: Orque's climate,
// field 1, is "Orque1" and its frequency, field 2, "Orque2". The checks below rely on this to tell
// a value left alone from one the import wrote.
platform::Lines Database() { return {NamedRecord("Gobelin"), NamedRecord("Orque"), NamedRecord("Troll")}; }

} // namespace

TEST(BestiaryCsv, ExportsTheEditorsLabelsAndEveryField)
{
    // The record goes in as Windows-1252 and comes out as UTF-8, so \xE9 becomes two bytes. It has
    // 22 fields, one for each title in the header: five texts, sixteen empty ones and the 15.
    const std::string bytes = bestiary::ExportCsv({JoinFields({"Orque", "Temp\xE9r\xE9", "Fr\xE9quent", "x;y",
        "\"grand\"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "15"})});
    // UTF-8 as this source is written.
    const std::string header = "\xEF\xBB\xBFNom;Climat;Fréquence;Organisation;Cycle actif;Régime;Intelligence;Trésor;"
                               "Alignement;Nombre présent;AC;Déplacement;Dés de vie;THACO;Attaques;Dégâts;"
                               "Attaques spéciales;Défenses spéciales;Résistance magique;Taille;Moral;PX\r\n";
    // Only the fields holding a separator or a quote are quoted. "grand" gets three quotes at each
    // end: the enclosing one, and its own written twice.
    EXPECT_EQ(bytes, header + "Orque;Tempéré;Fréquent;\"x;y\";\"\"\"grand\"\"\";;;;;;;;;;;;;;;;;15\r\n");
}

TEST(BestiaryCsv, EveryMonsterComesBackAsItWas)
{
    // The shipped database, and texts that need quoting or have no place in UTF-8's first 256.
    platform::Lines database = platform::ReadDataLines(std::string(QUELOR_SOURCE_DIR) + "/data/Monstres.Dat");
    // A missing or cut-down data file must stop here, since the loops below would pass on an empty
    // database. The size also has to be above 20 for the subtraction in the report check, which is
    // unsigned and would wrap.
    ASSERT_GT(database.size(), 100u);
    // Quotes and a semicolon force quoting, the comma must not sway the choice of separator, and
    // the blank and no-break space would vanish if cells were trimmed. The five bytes of the
    // organisation are those Windows-1252 assigns no character to; they must survive the trip
    // through UTF-8 too.
    database.push_back(SparseLine({{field::Name,
                                       "\x8C"
                                       "il \"noir\"; \x80 \x85"},
        {field::Climate, "a,b"}, {field::Frequency, " \xA0"}, {field::Organisation, "\x81\x8D\x8F\x90\x9D"}}));
    // Nearly all fields are empty between the name and the XP, so a dropped empty cell would shift
    // the 1 into another column.
    database.push_back(SparseLine({{field::Name, "Seul"}, {field::Xp, "1"}}));
    const bestiary::CsvMonsters file = bestiary::ReadCsv(bestiary::ExportCsv(database));
    EXPECT_EQ(file.fatal, "");
    EXPECT_TRUE(file.refused.empty());
    EXPECT_TRUE(file.unknownColumns.empty());
    EXPECT_TRUE(file.missingColumns.empty());
    // With no database to match, the choice for equal names has nothing to act on, and the records
    // come out in the order of the file.
    const bestiary::ImportResult intoEmpty = bestiary::Import({}, file, bestiary::SameName::Replace);
    ASSERT_EQ(intoEmpty.lines.size(), database.size());
    // Comparing field by field lets a failure print the index of the record and of the field.
    for (std::size_t i = 0; i < database.size(); ++i)
        for (int f = 0; f < field::DatabaseFieldCount; ++f)
            EXPECT_EQ(FieldView(intoEmpty.lines[i], f), FieldView(database[i], f)) << i << " " << f;
    // Imported over itself, the database is the same, byte for byte.
    const bestiary::ImportResult overItself = bestiary::Import(database, file, bestiary::SameName::Replace);
    EXPECT_EQ(overItself.lines, database);
    // Replaced counts the names matched, even where the new record equals the old one; the last
    // check of the report looks for that remark.
    EXPECT_EQ(overItself.replaced, database.size());
    const std::string report = bestiary::ImportReport(file, overItself);
    // Only the first line of the report is compared here. Zero takes the singular in French, hence
    // "0 monstre ajouté" beside the plural "remplacés".
    EXPECT_EQ(report.substr(0, report.find('\n')),
        std::to_string(database.size()) + Ansi(" lignes lues : 0 monstre ajouté, ") + std::to_string(database.size())
            + Ansi(" remplacés (même nom), 0 refusé"));
    EXPECT_NE(report.find(Ansi("\nDéjà dans la base : « Gobelin », « Hobgobelin », ")), std::string::npos);
    // The report names twenty monsters and counts the others: a database of 120 would give " et
    // 100 autres."
    EXPECT_NE(report.find(" et " + std::to_string(database.size() - 20) + " autres.\n"), std::string::npos);
    EXPECT_NE(report.find("\n" + std::to_string(database.size())
                  + Ansi(" monstres remplacés sont identiques à ceux de la base.")),
        std::string::npos);
}

// A spreadsheet's file: commas, UTF-8 without its mark, the header in its own order with a column
// of its own and most columns missing, a line break in a cell, names the database holds, and rows
// that cannot be taken.
TEST(BestiaryCsv, ImportOfASpreadsheetsFileAndItsReport)
{
    const bestiary::CsvMonsters file = bestiary::ReadCsv(Fixture("bestiaire.csv"));
    ASSERT_EQ(file.fatal, "");
    // Seven is the four monsters taken plus the three rows refused; the header is not counted.
    EXPECT_EQ(file.rowsRead, 7u); // the blank row is none
    EXPECT_EQ(file.unknownColumns, std::vector<std::string>{"Couleur"});
    ASSERT_EQ(file.monsters.size(), 4u);
    EXPECT_EQ(file.monsters[2].line, 5u);
    // Columns the file lacks are left empty in the record, and "15 000" stays text, its space
    // included.
    EXPECT_EQ(file.monsters[2].record,
        SparseLine({{field::Name, "Dragon, rouge"}, {field::Climate, "Chaud volcanique"}, {field::HitDice, "18"},
            {field::Xp, "15 000"}}));
    ASSERT_EQ(file.refused.size(), 3u);
    EXPECT_EQ(file.refused[0].line, 4u);
    EXPECT_EQ(file.refused[1].line, 7u);
    EXPECT_EQ(file.refused[2].line, 9u);

    // This part of the report follows the summary and is the same for the three choices. Eighteen
    // columns are absent: the 22 of the database less name, climate, hit dice and XP. The column
    // number in a refusal counts the file's own columns from 1, so the unknown "Couleur" has its
    // place in it.
    const std::string details = Ansi("\nDéjà dans la base : « Orque », « Troll »."
                                     "\n\nColonnes inconnues, laissées de côté : « Couleur »."
                                     "\n\nColonnes absentes du fichier : « Fréquence », « Organisation », "
                                     "« Cycle actif », « Régime », « Intelligence », « Trésor », « Alignement », "
                                     "« Nombre présent », « AC », « Déplacement », « THACO », « Attaques », "
                                     "« Dégâts », « Attaques spéciales », « Défenses spéciales », "
                                     "« Résistance magique », « Taille », « Moral » (vides pour un monstre ajouté, "
                                     "inchangées pour un monstre remplacé)."
                                     "\n\nLignes refusées :"
                                     "\nligne 4 : le nom est vide"
                                     "\nligne 7 : le caractère U+2212 (signe moins) ne peut pas être enregistré "
                                     "(colonne 5)"
                                     "\nligne 9 : même nom que la ligne 2 (« Kobold »)");
    struct Case {
        bestiary::SameName choice;
        std::string summary;
        std::vector<std::string> names;
    };
    // The file brings Kobold, Orque, Dragon and Troll, in that order. Replacing or ignoring the
    // two known names leaves 3 + 2 = 5 records, and keeping both gives 3 + 4 = 7. Added records go
    // to the end in file order, while replaced ones stay where they were. The part about ignored
    // monsters appears only when there are some.
    const Case cases[] = {
        {bestiary::SameName::Replace, "7 lignes lues : 2 monstres ajoutés, 2 remplacés (même nom), 3 refusés",
            {"Gobelin", "Orque", "Troll", "Kobold", "Dragon, rouge"}},
        {bestiary::SameName::KeepBoth,
            "7 lignes lues : 4 monstres ajoutés (dont 2 renommés), 0 remplacé (même nom), 3 refusés",
            {"Gobelin", "Orque", "Troll", "Kobold", "Orque (2)", "Dragon, rouge", "Troll (2)"}},
        {bestiary::SameName::Ignore,
            "7 lignes lues : 2 monstres ajoutés, 0 remplacé (même nom), 2 ignorés (même nom), 3 refusés",
            {"Gobelin", "Orque", "Troll", "Kobold", "Dragon, rouge"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        const bestiary::ImportResult result = bestiary::Import(Database(), file, c.choice);
        EXPECT_EQ(bestiary::ImportReport(file, result), Ansi(c.summary.c_str()) + details);
        std::vector<std::string> names;
        for (const std::string& line : result.lines) names.push_back(GetField(line, field::Name));
        EXPECT_EQ(names, c.names);
        // Names already in the database are counted whatever is done with them.
        EXPECT_EQ(result.sameName, 2u);
    }
    // Replaced: the file's columns taken, the others kept.
    const bestiary::ImportResult replaced = bestiary::Import(Database(), file, bestiary::SameName::Replace);
    // A replaced record keeps its index, so Orque is still the second line.
    const std::string& orque = replaced.lines[1];
    EXPECT_EQ(GetField(orque, field::Climate), "Montagnes");
    EXPECT_EQ(GetField(orque, field::HitDice), "1");
    EXPECT_EQ(GetField(orque, field::Xp), "15");
    // The file has no frequency column, so the value NamedRecord gave is still there; an empty
    // field here would mean that replacing wipes absent columns.
    EXPECT_EQ(GetField(orque, field::Frequency), "Orque2");
    EXPECT_EQ(FieldCount(orque), field::DatabaseFieldCount);
    // Renamed past a name already taken.
    platform::Lines taken = Database();
    taken.push_back(NamedRecord("Orque (2)"));
    const bestiary::ImportResult both = bestiary::Import(taken, file, bestiary::SameName::KeepBoth);
    // The four existing records take indexes 0 to 3 and Kobold 4, so the renamed Orque is at 5.
    // "(2)" is taken, and the number goes on to 3.
    EXPECT_EQ(GetField(both.lines[5], field::Name), "Orque (3)");
    // ... and past a name the file itself brings.
    const bestiary::ImportResult own = bestiary::Import(
        {NamedRecord("Orque")}, bestiary::ReadCsv("Nom\nOrque\nOrque (2)\n"), bestiary::SameName::KeepBoth);
    std::vector<std::string> names;
    for (const std::string& line : own.lines) names.push_back(GetField(line, field::Name));
    // Orque is renamed before the row "Orque (2)" is reached, yet it skips that name. The import
    // therefore has to know all the names of the file before it picks a new one, or the file's own
    // "Orque (2)" would collide.
    EXPECT_EQ(names, (std::vector<std::string>{"Orque", "Orque (3)", "Orque (2)"}));
}

TEST(BestiaryCsv, EachNameAlreadyThereHasItsOwnChoice)
{
    using bestiary::SameName;
    // Kobold is new and uses up no choice: the choices go to Orque, Troll and Gobelin, in the
    // order of the file and not of the database.
    const bestiary::CsvMonsters file
        = bestiary::ReadCsv("Nom;Climat\nOrque;Montagnes\nKobold;Collines\nTroll;Marais\nGobelin;For\xEAts\n");
    ASSERT_EQ(file.monsters.size(), 4u);
    struct Case {
        std::vector<SameName> each; // Orque, Troll, Gobelin: the file's order
        SameName rest;
        std::string summary;
        std::vector<std::string> names;
        std::vector<std::string> climates; // of Gobelin, Orque, Troll after the import
    };
    // In the first case Orque is replaced and takes "Montagnes", Troll is added again as "Troll
    // (2)" and Gobelin is left alone. With Kobold that makes two added, one of them renamed.
    const Case cases[] = {
        {{SameName::Replace, SameName::KeepBoth, SameName::Ignore}, SameName::Replace,
            "4 lignes lues : 2 monstres ajoutés (dont 1 renommé), 1 remplacé (même nom), 1 ignoré (même nom), 0 refusé",
            {"Gobelin", "Orque", "Troll", "Kobold", "Troll (2)"}, {"Gobelin1", "Montagnes", "Troll1"}},
        {{SameName::Ignore, SameName::Replace, SameName::KeepBoth}, SameName::Replace,
            "4 lignes lues : 2 monstres ajoutés (dont 1 renommé), 1 remplacé (même nom), 1 ignoré (même nom), 0 refusé",
            {"Gobelin", "Orque", "Troll", "Kobold", "Gobelin (2)"}, {"Gobelin1", "Orque1", "Marais"}},
        // Past the choices given, the rest take `rest`.
        {{SameName::Ignore}, SameName::KeepBoth,
            "4 lignes lues : 3 monstres ajoutés (dont 2 renommés), 0 remplacé (même nom), 1 ignoré (même nom), 0 "
            "refusé",
            {"Gobelin", "Orque", "Troll", "Kobold", "Troll (2)", "Gobelin (2)"}, {"Gobelin1", "Orque1", "Troll1"}},
        {{SameName::Replace, SameName::Replace}, SameName::Replace,
            "4 lignes lues : 1 monstre ajouté, 3 remplacés (même nom), 0 refusé",
            {"Gobelin", "Orque", "Troll", "Kobold"}, {"For\xEAts", "Montagnes", "Marais"}},
        {{SameName::Ignore, SameName::Ignore, SameName::Ignore}, SameName::Replace,
            "4 lignes lues : 1 monstre ajouté, 0 remplacé (même nom), 3 ignorés (même nom), 0 refusé",
            {"Gobelin", "Orque", "Troll", "Kobold"}, {"Gobelin1", "Orque1", "Troll1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        bestiary::SameNameChoices choices(c.rest);
        choices.each = c.each;
        const bestiary::ImportResult result = bestiary::Import(Database(), file, choices);
        const std::string report = bestiary::ImportReport(file, result);
        EXPECT_EQ(report.substr(0, report.find('\n')), Ansi(c.summary.c_str()));
        // The list is the same for all cases, ignored names included. Its order is the one the
        // choices follow, so the two can be paired by index.
        EXPECT_EQ(result.sameNames, (std::vector<std::string>{"Orque", "Troll", "Gobelin"}));
        std::vector<std::string> names;
        for (const std::string& line : result.lines) names.push_back(GetField(line, field::Name));
        EXPECT_EQ(names, c.names);
        // The first three lines are still the database's own, because additions only go to the
        // end.
        for (std::size_t m = 0; m < 3; ++m) EXPECT_EQ(GetField(result.lines[m], field::Climate), c.climates[m]);
    }
}

TEST(BestiaryCsv, EveryNameAlreadyThereIsKeptForItsChoiceButTheReportListsTwenty)
{
    platform::Lines database;
    std::string bytes = "Nom\n";
    // The same 25 names go into the database and the file, so each row of the file meets a name
    // already there.
    for (int n = 1; n <= 25; ++n) {
        database.push_back(NamedRecord("M" + std::to_string(n)));
        bytes += "M" + std::to_string(n) + "\n";
    }
    const bestiary::CsvMonsters file = bestiary::ReadCsv(bytes);
    const bestiary::ImportResult result = bestiary::Import(database, file, bestiary::SameName::Ignore);
    // The result keeps the full list, since a choice may be needed for each name; only the text of
    // the report is shortened.
    ASSERT_EQ(result.sameNames.size(), 25u);
    EXPECT_EQ(result.sameNames[24], "M25");
    const std::string report = bestiary::ImportReport(file, result);
    // Twenty names are written out, and 25 - 20 = 5 are counted.
    EXPECT_NE(report.find(Ansi("« M19 », « M20 » et 5 autres.")), std::string::npos) << report;
    EXPECT_EQ(report.find("M21"), std::string::npos);
}

TEST(BestiaryCsv, FilesThatHoldNothingToImport)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::string fatal;
    };
    // Rows whose cells are all empty, such as ";;", are not taken for the header. A character that
    // cannot be stored only refuses its row further down, but in the header it is fatal.
    const Case cases[] = {
        {"empty", "",
            Ansi("Le fichier est vide : il ne contient pas la ligne des titres de colonnes (« Nom », « Climat »…).")},
        {"blank rows only", "\xEF\xBB\xBF\r\n;;\r\n",
            Ansi("Le fichier est vide : il ne contient pas la ligne des titres de colonnes (« Nom », « Climat »…).")},
        {"no name column", "Monstre;Climat\nOrque;Tout\n",
            Ansi("Le fichier n'a pas de colonne « Nom » : rien ne peut être importé.\nColonnes trouvées : « Monstre "
                 "».")},
        {"a header with a character the data lacks", "Nom;\xE2\x86\x92\n",
            Ansi("La ligne des titres de colonnes ne peut pas être lue : le caractère U+2192 (flèche vers la droite) "
                 "ne peut pas être enregistré (colonne 2).")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bestiary::CsvMonsters file = bestiary::ReadCsv(c.bytes);
        EXPECT_EQ(file.fatal, c.fatal);
        EXPECT_TRUE(file.monsters.empty());
    }
}

TEST(BestiaryCsv, RowsThatAreRefused)
{
    // The header has two columns. Orque's row has four cells, the extra two empty, and is taken;
    // Troll's third cell holds text that has no column, so the row is refused. A name made of
    // spaces counts as empty.
    const std::string bytes = "Nom;PX\r\n"
                              "Orque;1;;\r\n" // empty cells past the header: a spreadsheet's
                              "Troll;2;x\r\n"
                              "   ;3\r\n"
                              "Ogre\x1b;4\r\n"; // a control character becomes a space
    const bestiary::CsvMonsters file = bestiary::ReadCsv(bytes);
    ASSERT_EQ(file.monsters.size(), 2u);
    EXPECT_EQ(GetField(file.monsters[0].record, field::Xp), "1");
    // The \x1b separates fields in the data lines, so left in the name it would cut the record in
    // two places instead of one. The space that takes its place is not trimmed.
    EXPECT_EQ(GetField(file.monsters[1].record, field::Name), "Ogre ");
    ASSERT_EQ(file.refused.size(), 2u);
    EXPECT_EQ(file.refused[0].reason, Ansi("1 champ de plus que la ligne des titres n'a de colonnes"));
    EXPECT_EQ(file.refused[1].reason, Ansi("le nom est vide"));
}

// A database its file could not hold any more would be lost at the next start: the import is
// refused whole, and says why.
TEST(BestiaryCsv, AnImportPastWhatMonstresDatHoldsIsRefusedWhole)
{
    const bestiary::CsvMonsters file = bestiary::ReadCsv("Nom\nKobold\n");
    ASSERT_EQ(file.monsters.size(), 1u);
    // The database is exactly at the limit, and no record is named Kobold, so the import has to
    // add a line and goes one over.
    const platform::Lines full(platform::MaxDataFileLines, "x");
    const bestiary::ImportResult result = bestiary::Import(full, file, bestiary::SameName::Replace);
    const std::string why = Ansi("Après cet import, Monstres.Dat dépasserait ce qu'il peut contenir (plus de 64 Mo, ")
        + platform::LineLimitText(platform::MaxDataFileLines) + Ansi(") : rien n'a été importé.");
    EXPECT_EQ(result.refusedWhole, why);
    EXPECT_NE(bestiary::ImportReport(file, result).find("\n\n" + why), std::string::npos);
    // One monster less, and it fits.
    const platform::Lines room(platform::MaxDataFileLines - 1, "x");
    // The limit itself is allowed: one line below it plus Kobold makes exactly MaxDataFileLines.
    EXPECT_EQ(bestiary::Import(room, file, bestiary::SameName::Replace).refusedWhole, "");
    // Bytes count too.
    EXPECT_NE(csv::BeyondDataFile({std::string(platform::MaxDataFileBytes, 'a')}, "Quelor.Dat"), "");
    // The line end counts for two bytes, so a text of MaxDataFileBytes - 2 fills the file exactly
    // and passes.
    EXPECT_EQ(csv::BeyondDataFile({std::string(platform::MaxDataFileBytes - 2, 'a')}, "Quelor.Dat"), "");
}
