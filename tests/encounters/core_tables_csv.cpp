// The encounter tables as CSV: the layout written, the tables read back to the same bytes, and
// the import of a spreadsheet's file with its report.
#include "encounters/TablesCsv.h"
#include "platform/Cp1252.h"
#include "platform/LineFile.h"
#include "tests/encounters/TableText.h"

#include <gtest/gtest.h>

using namespace table_text;
using platform::Ansi;

namespace {

// Herbes: a d6 table of two entries, one a reference; its hours.
const std::string Herbes = "Herbes" + S + "1d6  " + S + "1-3" + K + "Orque" + N + "4-6" + K + "#Plaine@Marais" + S
    + "1d6" + H + "2" + H + "2" + H + "1" + H + H + H + "1";
// A table line is the region's name followed by its terrains, here just one. Its hours 2, 2, 1,
// blank, blank, 1 are uneven, so a cell written or read one column off shows.
const std::string Plaine = "Plaine" + E + Herbes;

} // namespace

// The spaces that pad the entries' die type, "1d6  ", must reach the file, or the tables could not
// come back byte for byte. The hours' row holds "Heures" as its key and the hours' own die type,
// and leaves the encounter empty. A region without terrain still gets a row, its name and ten
// empty cells, so that it is not lost.
TEST(TablesCsv, OneRowPerEntryAndOneOfHoursPerTerrain)
{
    const std::string bytes = tables_csv::ExportCsv({Plaine, "Vide"});
    // The first three bytes are skipped and not checked here. The expected text is not passed
    // through Ansi, because the export is UTF-8 while the tables in memory are Windows-1252.
    EXPECT_EQ(bytes.substr(3), // UTF-8, as this source is written
        "Région;Terrain;Type de dé;Clé;Rencontre;7 à 10 h;11 à 14 h;15 à 18 h;19 à 22 h;23 à 2 h;3 à 6 h\r\n"
        "Plaine;Herbes;1d6  ;1-3;Orque;;;;;;\r\n"
        "Plaine;Herbes;1d6  ;4-6;#Plaine@Marais;;;;;;\r\n"
        "Plaine;Herbes;1d6;Heures;;2;2;1;;;1\r\n"
        "Vide;;;;;;;;;;\r\n");
}

TEST(TablesCsv, TheTablesComeBackByteForByte)
{
    platform::Lines tables = platform::ReadDataLines(std::string(QUELOR_SOURCE_DIR) + "/data/Quelor.Dat");
    // Stops here when the shipped tables did not load; otherwise the round trip would pass on
    // little more than the lines added below.
    ASSERT_GE(tables.size(), 5u);
    // Texts to quote, an empty table, a region without terrain.
    tables.push_back(Ansi("Côte; \"sauvage\"") + E + "Plage" + S + "d" + S + K + S + H + H + H + H + H + H + E
        + Ansi("Récif, noir") + S + "1d4" + S + "1" + K + Ansi("Pieuvre \"géante\"; ou requin") + N + "2-4" + K + S
        + "1d4" + H + "1" + H + "1" + H + "1" + H + "1" + H + "1" + H + "1");
    tables.push_back("Nulle part");
    const tables_csv::CsvTables file = tables_csv::ReadCsv(tables_csv::ExportCsv(tables));
    EXPECT_EQ(file.fatal, "");
    EXPECT_TRUE(file.refused.empty());
    EXPECT_TRUE(file.missingColumns.empty());
    // With no tables to start from, every region and terrain is added, so their order can only
    // come from the order of the file's rows.
    const tables_csv::ImportResult intoEmpty = tables_csv::Import({}, file, csv::SameName::Replace);
    EXPECT_EQ(intoEmpty.lines, tables);
    // Replacing must leave each terrain where it stands: the lines are compared in order as well
    // as in content.
    const tables_csv::ImportResult overItself = tables_csv::Import(tables, file, csv::SameName::Replace);
    EXPECT_EQ(overItself.lines, tables);
    EXPECT_EQ(overItself.added, 0u);
    // A terrain taken from the file counts as replaced even when its text is the same. The two
    // counts being equal means that no replacement changed anything.
    EXPECT_EQ(overItself.unchanged, overItself.replaced);
    EXPECT_EQ(overItself.regionsAdded, 0u);
}

// A spreadsheet's file: commas, Windows-1252, its own column order, no hour columns but the two
// first, a column of its own, a terrain the tables hold, and rows that cannot be taken.
TEST(TablesCsv, ImportOfASpreadsheetsFileAndItsReport)
{
    const std::string bytes = Ansi("terrain,RÉGION,clé,rencontre,type de dé,Note,7 à 10 h,11 à 14 h\n"
                                   "Herbes,Plaine,1-2,Loup,1d4,,,\n"
                                   "Herbes,Plaine,3-4,Ours,1d4,,,\n"
                                   "Herbes,Plaine,heures,,1d8,,3,4\n"
                                   "Sable,Désert,1,Scorpion,1d2,chaud,,\n"
                                   "Sable,Désert,2,Momie,1d3,,,\n"
                                   ",Plaine,1,Loup,1d6,,,\n"
                                   "Cols,,1,Aigle,1d6,,,\n"
                                   "Cols#2,Montagnes,1,Aigle,1d6,,,\n"
                                   "Herbes,Plaine,Heures,,1d6,,1,1\n");
    const tables_csv::CsvTables file = tables_csv::ReadCsv(bytes);
    ASSERT_EQ(file.fatal, "");
    // Refused rows count as read, the title row does not: four rows taken and five refused.
    EXPECT_EQ(file.rowsRead, 9u);
    ASSERT_EQ(file.terrains.size(), 2u);
    EXPECT_EQ(file.terrains[1].region, Ansi("Désert"));
    // The first row of a terrain sets its die type. Momie, with 1d3 against 1d2, is refused alone,
    // and the terrain keeps Scorpion.
    EXPECT_EQ(file.terrains[1].rows, (std::vector<TableRow>{{"1", "Scorpion"}}));
    const std::string details
        = Ansi("\n\nColonnes inconnues, laissées de côté : « Note »."
               "\n\nColonnes absentes du fichier : « 15 à 18 h », « 19 à 22 h », « 23 à 2 h », "
               "« 3 à 6 h » (vides pour un terrain ajouté ; un terrain remplacé sans ligne "
               "« Heures » garde ses heures)."
               "\n\nLignes refusées :"
               "\nligne 6 : type de dé « 1d3 », mais « 1d2 » à la ligne 5 pour le même terrain"
               "\nligne 7 : le terrain est vide"
               "\nligne 8 : la région est vide"
               "\nligne 9 : le nom « Cols#2 » contient un caractère réservé aux renvois ([ ] $ # @)"
               "\nligne 10 : le terrain « Herbes » a déjà sa ligne d'heures");
    struct Case {
        csv::SameName choice;
        const char* summary;
        std::vector<std::string> terrains; // of Plaine
    };
    // Sable is new under every choice, and only Herbes changes the counts. Kept beside the old one
    // it counts as added and renamed, which gives 2 added and 0 replaced. The ignored count is
    // written only when there is one, the replaced count even at 0.
    const Case cases[] = {
        {csv::SameName::Replace,
            "9 lignes lues : 1 terrain ajouté, 1 remplacé (même nom), 5 lignes refusées\nDéjà dans les tables : « "
            "Plaine@Herbes ».\n1 nouvelle région.",
            {"Herbes"}},
        {csv::SameName::KeepBoth,
            "9 lignes lues : 2 terrains ajoutés (dont 1 renommé), 0 remplacé (même nom), 5 lignes refusées\n"
            "Déjà dans les tables : « Plaine@Herbes ».\n1 nouvelle région.",
            {"Herbes", "Herbes (2)"}},
        {csv::SameName::Ignore,
            "9 lignes lues : 1 terrain ajouté, 0 remplacé (même nom), 1 ignoré (même nom), 5 lignes refusées\n"
            "Déjà dans les tables : « Plaine@Herbes ».\n1 nouvelle région.",
            {"Herbes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        const tables_csv::ImportResult result = tables_csv::Import({Plaine}, file, c.choice);
        EXPECT_EQ(tables_csv::ImportReport(file, result), Ansi(c.summary) + details);
        // An assertion, because both lines are indexed below.
        ASSERT_EQ(result.lines.size(), 2u);
        EXPECT_EQ(TerrainNames(result.lines[0]), c.terrains);
        // The new region goes after the existing one. Sable had no hours' row, so it gets an hours
        // part whose seven cells, die type included, are all empty.
        EXPECT_EQ(result.lines[1],
            Ansi("Désert") + E + "Sable" + S + "1d2" + S + "1" + K + "Scorpion" + S + H + H + H + H + H + H);
    }
    const tables_csv::ImportResult replaced = tables_csv::Import({Plaine}, file, csv::SameName::Replace);
    EXPECT_EQ(replaced.lines[0],
        "Plaine" + E + "Herbes" + S + "1d4" + S + "1-2" + K + "Loup" + N + "3-4" + K + "Ours" + S + "1d8" + H + "3" + H
            + "4" + H + H + H + H);
}

// The tables hold Herbes then Marais, while the file has Marais, Bois, Herbes. The orders differ
// so that a choice applied to the wrong terrain shows in the names and in the monster of Marais.
TEST(TablesCsv, EachTerrainAlreadyThereHasItsOwnChoice)
{
    using csv::SameName;
    const std::string Marais = "Marais" + S + "1d6" + S + "1" + K + "Troll" + S + "1d6" + H + H + H + H + H + H;
    const platform::Lines tables = {Plaine + E + Marais};
    // The bytes are written as Windows-1252 directly. A hex escape takes every hex digit after it,
    // so these work because "g" and ";" are not hex digits.
    const tables_csv::CsvTables file = tables_csv::ReadCsv("R\xE9gion;Terrain;Type de d\xE9;Cl\xE9;Rencontre\n"
                                                           "Plaine;Marais;1d2;1;Ogre\n"
                                                           "Plaine;Bois;1d2;1;Loup\n"
                                                           "Plaine;Herbes;1d2;1;Ours\n");
    ASSERT_EQ(file.fatal, "");
    struct Case {
        // One choice per terrain already there, in the order of the file's rows. Bois is new and
        // takes no place in the list.
        std::vector<SameName> each; // Marais, Herbes
        const char* summary;
        std::vector<std::string> terrains;
        const char* marais; // its first monster after the import
    };
    // A replaced terrain keeps its place, and the added ones follow in the file's order. In the
    // last case "Marais (2)" therefore comes before Bois, while in the first "Herbes (2)" comes
    // after it.
    const Case cases[] = {
        {{SameName::Replace, SameName::KeepBoth},
            "3 lignes lues : 2 terrains ajoutés (dont 1 renommé), 1 remplacé (même nom), 0 ligne refusée",
            {"Herbes", "Marais", "Bois", "Herbes (2)"}, "Ogre"},
        {{SameName::Ignore, SameName::Replace},
            "3 lignes lues : 1 terrain ajouté, 1 remplacé (même nom), 1 ignoré (même nom), 0 ligne refusée",
            {"Herbes", "Marais", "Bois"}, "Troll"},
        {{SameName::KeepBoth, SameName::Ignore},
            "3 lignes lues : 2 terrains ajoutés (dont 1 renommé), 0 remplacé (même nom), 1 ignoré (même nom), 0 ligne "
            "refusée",
            {"Herbes", "Marais", "Marais (2)", "Bois"}, "Troll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        csv::SameNameChoices choices;
        choices.each = c.each;
        const tables_csv::ImportResult result = tables_csv::Import(tables, file, choices);
        const std::string report = tables_csv::ImportReport(file, result);
        // Only the summary line is compared here.
        EXPECT_EQ(report.substr(0, report.find('\n')), Ansi(c.summary));
        // This is the order that the choices in "each" must follow.
        EXPECT_EQ(result.sameNames, (std::vector<std::string>{"Plaine@Marais", "Plaine@Herbes"}));
        ASSERT_EQ(result.lines.size(), 1u);
        EXPECT_EQ(TerrainNames(result.lines[0]), c.terrains);
        // The die type tells the two versions apart as well: 1d2 from the file, 1d6 from the
        // tables. The separator right after the name keeps "Marais (2)" from matching. One side of
        // the comparison is made a std::string so that the texts are compared, not the pointers.
        EXPECT_NE(result.lines[0].find(std::string("Marais") + S + "1d" + (c.marais == std::string("Ogre") ? "2" : "6")
                      + S + "1" + K + c.marais),
            std::string::npos);
    }
}

// The file has no hour columns and no "Heures" row, so it says nothing of the hours, and clearing
// them would lose data. A missing region column, in contrast, stops the whole import, even with
// the terrain column present.
TEST(TablesCsv, ATerrainReplacedWithoutItsHoursKeepsThem)
{
    const tables_csv::CsvTables file = tables_csv::ReadCsv("R\xE9gion;Terrain;Type de d\xE9;Cl\xE9;Rencontre\n"
                                                           "Plaine;Herbes;1d2;1;Loup\n");
    ASSERT_EQ(file.fatal, "");
    const tables_csv::ImportResult result = tables_csv::Import({Plaine}, file, csv::SameName::Replace);
    // The die type and the entries come from the file; the hours, from their own 1d6 to the last
    // 1, come from the old terrain.
    EXPECT_EQ(result.lines[0],
        "Plaine" + E + "Herbes" + S + "1d2" + S + "1" + K + "Loup" + S + "1d6" + H + "2" + H + "2" + H + "1" + H + H + H
            + "1");
    // Without a region or terrain column nothing can be placed.
    EXPECT_EQ(tables_csv::ReadCsv("Nom;Terrain\nx;y\n").fatal,
        Ansi("Le fichier n'a pas de colonne « Région » et « Terrain » : rien ne peut être importé.\n"
             "Colonnes trouvées : « Nom »."));
}

TEST(TablesCsv, TheReportNamesTheMonstersTheDatabaseLacks)
{
    // One row for each form an entry can take here: a plain name, a draw among several names, a
    // reference to another table, and a plain name the database lacks.
    const tables_csv::CsvTables file = tables_csv::ReadCsv("R\xE9gion;Terrain;Type de d\xE9;Cl\xE9;Rencontre\n"
                                                           "Plaine;Bois;1d4;1;Orque\n"
                                                           "Plaine;Bois;1d4;2;$1d2$Gobelin[1]$Ogre[2]\n"
                                                           "Plaine;Bois;1d4;3;#Plaine@Herbes\n"
                                                           "Plaine;Bois;1d4;4;Ogre\n");
    const MonsterDatabase database({"Orque", "Gobelin"});
    const tables_csv::ImportResult result = tables_csv::Import({Plaine}, file, csv::SameName::Replace, &database);
    // Ogre is met twice, inside the draw and alone, and is named once. The draw is taken apart
    // into its names, so Gobelin is recognised, and the reference is not taken for a monster.
    EXPECT_EQ(result.unknownMonsters, std::vector<std::string>{"Ogre"});
    const std::string report = tables_csv::ImportReport(file, result);
    // The report is cut before the missing columns, which are not the subject here. An unknown
    // monster is only a notice: Bois is added and no row is refused.
    EXPECT_EQ(report.substr(0, report.find(Ansi("\n\nColonnes absentes"))),
        Ansi("4 lignes lues : 1 terrain ajouté, 0 remplacé (même nom), 0 ligne refusée\n\n"
             "Monstres absents de la base (un tirage qui les rencontre ne les ajoutera pas à la feuille) : « Ogre »."));
    // Without the database, nothing is said of them.
    EXPECT_TRUE(tables_csv::Import({Plaine}, file, csv::SameName::Replace).unknownMonsters.empty());
}
