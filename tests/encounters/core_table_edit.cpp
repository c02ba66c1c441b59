// The table editor's rules without a window: the selection storing the terrain it leaves, what
// a terrain only looked at keeps, the die type's rows, what OK writes, names refused and taken,
// renames carrying the references and their undo, deletion, and the warning of monsters the
// database lacks.
#include "common/FieldStrings.h"
#include "encounters/EncounterDraw.h"
#include "encounters/TableEditModel.h"
#include "platform/Cp1252.h"
#include "tests/encounters/TableText.h"
#include "tests/support/FedRandom.h"

#include <functional>
#include <gtest/gtest.h>

using platform::Ansi;
using namespace table_text;

namespace {

// "key=text" pairs as a table part.
std::string Table(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string table;
    for (std::size_t i = 0; i < entries.size(); ++i) table += (i ? N : "") + entries[i].first + K + entries[i].second;
    return table;
}

const std::string NoHours = std::string(6, HourSeparator);
const std::string Herbes = "Herbes" + S + "1d4  " + S
    + Table({{"1-2", "Orque"}, {"3", "Loup"}, {"4", "#Plaine@Marais"}}) + S + "1d6" + H + "2" + H + H + H + H + H + "1";
const std::string Marais = "Marais" + S + "1d2  " + S + Table({{"1", "Sangsue"}, {"2", "Crocodile"}}) + S + NoHours;
const std::string Plaine = "Plaine" + E + Herbes + E + Marais;
const std::string Montagnes = "Montagnes" + E + "Cols"; // a terrain that is its name alone

// The terrain field as the list holds it; empty when the list lacks it.
std::string Field(const platform::Lines& tables, const std::string& region, const std::string& terrain)
{
    const int line = RegionIndex(tables, region);
    const int field = line < 0 ? -1 : TerrainIndex(tables[static_cast<std::size_t>(line)], terrain);
    return field < 0 ? std::string() : GetField(tables[static_cast<std::size_t>(line)], field);
}

std::vector<TableRow> Entries(const std::string& terrainField)
{
    return TableRows(TerrainPart(terrainField, terrain_part::Table));
}

class TableEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.Tables = {Plaine, Montagnes};
        model.Begin();
    }

    TableEditModel model;
};

} // namespace

TEST_F(TableEdit, LeavingATerrainStoresItsEditsWhereverTheSelectionGoes)
{
    struct Case {
        const char* next;
        std::function<void(TableEditModel&)> go;
        bool stored;
    };
    const Case cases[] = {
        {"its region", [](TableEditModel& m) { m.SelectRegion("Plaine"); }, true},
        {"another region", [](TableEditModel& m) { m.SelectRegion("Montagnes"); }, true},
        {"another terrain", [](TableEditModel& m) { m.SelectTerrain("Montagnes", "Cols"); }, true},
        {"a terrain of the same region", [](TableEditModel& m) { m.SelectTerrain("Plaine", "Marais"); }, true},
        {"OK", [](TableEditModel& m) { m.Finish(); }, true},
        // The tree lost the node, or the terrain is shown again from the list: dropped.
        {"nothing", [](TableEditModel& m) { m.SelectNothing(); }, false},
        {"a reload", [](TableEditModel& m) { m.Load("Plaine", "Herbes"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        SetUp();
        model.SelectTerrain("Plaine", "Herbes");
        ASSERT_TRUE(model.TerrainLoaded());
        model.SetCell(1, 1, "Troll");
        model.SetHour(3, "4");
        c.go(model);
        const std::string herbes = Field(model.Tables, "Plaine", "Herbes");
        EXPECT_EQ(Entries(herbes).at(1).encounter, c.stored ? "Troll" : "Loup");
        EXPECT_EQ(HourCell(TerrainPart(herbes, terrain_part::Hours), 3), c.stored ? "4" : "");
        // The other terrain and the other line, byte for byte.
        EXPECT_EQ(Field(model.Tables, "Plaine", "Marais"), Marais);
        EXPECT_EQ(model.Tables[1], Montagnes);
    }
}

TEST_F(TableEdit, ATerrainOnlyLookedAtKeepsEveryByte)
{
    struct Case {
        const char* what;
        std::string field; // the terrain Lande
        std::function<void(TableEditModel&)> edit;
    };
    const std::string lande = "Lande" + S + "1d6" + S + Table({{"1", "Loup"}, {"2", "Ours"}});
    const Case cases[] = {
        {"a short table, a die type without its spaces", lande, [](TableEditModel&) {}},
        {"entries beyond its die type",
            "Lande" + S + "1d2  " + S + Table({{"1", "Loup"}, {"2", "Ours"}, {"3", "Lynx"}}), [](TableEditModel&) {}},
        {"a fifth part", lande + S + NoHours + S + "note", [](TableEditModel&) {}},
        {"its name alone", "Lande", [](TableEditModel&) {}},
        {"a die type no field shows", "Lande" + S + "10d6" + S + Table({{"10-60", "Ogre"}}), [](TableEditModel&) {}},
        {"a cell typed, then typed back", lande,
            [](TableEditModel& m) {
                m.SetCell(0, 1, "Troll");
                m.SetCell(0, 1, "Loup");
            }},
        {"empty rows typed after the entries", lande, [](TableEditModel& m) { m.SetCell(4, 1, ""); }},
        {"the die type changed, then changed back", lande,
            [](TableEditModel& m) {
                m.SetDieType("1d1  ");
                m.SetDieType("1d6");
            }},
        // The field pads the die type with spaces: no edit for all that.
        {"the die type as the field shows it", lande, [](TableEditModel& m) { m.DieTypeShownAs("1d6  "); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::Lines original = {"Landes" + E + E + c.field + E + Herbes, Plaine};
        model.Tables = original;
        model.Begin();
        model.SelectTerrain("Landes", "Lande");
        c.edit(model);
        model.SelectTerrain("Landes", "Herbes");
        model.SelectRegion("Plaine");
        model.Finish();
        EXPECT_EQ(model.Tables, original);
    }

    // Padded by the field and then edited, the die type is written as the field shows it.
    model.SelectTerrain("Landes", "Lande");
    model.DieTypeShownAs("1d6  ");
    model.SetCell(0, 1, "Troll");
    model.SelectRegion("Landes");
    EXPECT_EQ(TerrainPart(Field(model.Tables, "Landes", "Lande"), terrain_part::DieType), "1d6  ");
}

TEST_F(TableEdit, TheDieTypeGivesTheRowsShown)
{
    struct Case {
        const char* dieType;
        int rows;
    };
    const Case cases[] = {
        {"1d6  ", 6},
        {"2d6  ", 11},
        {"1d20 ", 20},
        {"1d100", 100},
        {"10d6", 51},
        {" d   ", 1},
        {"1d   ", 1},
        {"0d6  ", 1},
        {"2d6+1", 1},
        {"1d100000", TableEditModel::MaxTableRows},
    };
    model.SelectTerrain("Plaine", "Herbes");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dieType);
        model.SetDieType(c.dieType);
        EXPECT_EQ(model.ShownRows(), c.rows);
    }

    // Kept as stored, a die type of more totals than are shown says so.
    const std::string kept = "Type de dé conservé tel quel : la case ne peut pas le modifier.";
    EXPECT_EQ(Utf8(model.KeptDieTypeNote()),
        kept
            + " Seules les 10000 premières lignes de la table sont affichées ; les "
              "autres sont conservées.");
    model.SetDieType("10d6");
    EXPECT_EQ(Utf8(model.KeptDieTypeNote()), kept);
}

TEST_F(TableEdit, EntriesBeyondTheDieTypeAreKeptUntilOk)
{
    const std::vector<std::pair<std::string, std::string>> eight = {{"1", "Orque"}, {"2", "Gobelin"}, {"3", "Loup"},
        {"4", "Ours"}, {"5", "Troll"}, {"6", "Ogre"}, {"7", "Aigle"}, {"8", "Dragon"}};
    const std::string bruyeres = "Bruyeres" + S + "1d8  " + S + Table(eight) + S + NoHours;
    struct Case {
        const char* dieType; // typed before the selection leaves the terrain
        std::size_t left; // entries once it is left
        std::size_t ok; // entries after OK
    };
    const Case cases[] = {
        {"1d3  ", 8, 3}, // the five beyond stay in the list until OK
        {"1d12 ", 12, 12}, // one empty entry for each row of the die type
        {"1d   ", 8, 1}, // not a die type: one row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dieType);
        model.Tables = {"Landes" + E + bruyeres, Plaine};
        model.Begin();
        model.SelectTerrain("Landes", "Bruyeres");
        model.SetDieType(c.dieType);
        model.SetCell(0, 1, "Griffon");
        EXPECT_EQ(model.Row(7).encounter, "Dragon"); // out of view, still held
        model.SelectTerrain("Plaine", "Herbes");
        std::vector<TableRow> rows = Entries(Field(model.Tables, "Landes", "Bruyeres"));
        ASSERT_EQ(rows.size(), c.left);
        EXPECT_EQ(rows[0].encounter, "Griffon");
        model.Finish();
        rows = Entries(Field(model.Tables, "Landes", "Bruyeres"));
        ASSERT_EQ(rows.size(), c.ok);
        EXPECT_EQ(rows[0].encounter, "Griffon");
        EXPECT_EQ(model.Tables[1], Plaine); // looked at only
    }
}

TEST_F(TableEdit, ANewTerrainIsWrittenInFullEvenUntouched)
{
    ASSERT_FALSE(model.AddTerrain("Plaine", "Tourbe"));
    EXPECT_EQ(model.Tables[0], Plaine + E + "Tourbe");
    model.SelectTerrain("Plaine", "Tourbe");
    EXPECT_EQ(model.DieType(), TableEditModel::EmptyDieType);
    EXPECT_EQ(model.ShownRows(), 1);
    model.Finish();
    EXPECT_EQ(Field(model.Tables, "Plaine", "Tourbe"), "Tourbe" + S + " d   " + S + K + S + NoHours);

    // A terrain of the file that is its name alone stays so when only looked at.
    model.SelectTerrain("Montagnes", "Cols");
    model.SelectRegion("Montagnes");
    EXPECT_EQ(model.Tables[1], Montagnes);
}

TEST_F(TableEdit, ATerrainOrRegionTheListLacksIsReported)
{
    EXPECT_EQ(model.SelectTerrain("Plaine", "Tourbe").message, "BUG : Terrain Tourbe non reconnu");
    EXPECT_FALSE(model.TerrainLoaded());
    model.SelectRegion("Plaine"); // nothing to write back
    EXPECT_EQ(model.Tables, (platform::Lines{Plaine, Montagnes}));

    // No line at all: nothing said, nothing shown.
    EXPECT_EQ(model.SelectTerrain("Collines", "Tertre").message, "");
    EXPECT_FALSE(model.TerrainLoaded());

    model.SelectTerrain("Montagnes", "Cols");
    model.Tables = {Plaine};
    EXPECT_EQ(model.Delete(), "BUG : Montagnes non reconnue pour suppression");
    EXPECT_EQ(model.Tables, (platform::Lines{Plaine}));
    EXPECT_TRUE(model.TerrainSelected());
}

TEST_F(TableEdit, NewNamesAreCheckedBeforeAnythingIsMade)
{
    const char* forbidden = "Vous ne devez pas utiliser les caractères [, ], $, # et @ dans le nom";
    struct Case {
        const char* what;
        bool terrain;
        std::string region, name;
        const char* message; // UTF-8; empty: made
        int mark;
        platform::Lines after;
    };
    const Case cases[] = {
        {"a forbidden character", false, "", "Plaine@Nord", forbidden, 6, {Plaine, Montagnes}},
        {"the first forbidden one", true, "Plaine", "a]b[c", forbidden, 1, {Plaine, Montagnes}},
        {"an empty name", true, "Plaine", "", "Le nom ne doit pas être vide", -1, {Plaine, Montagnes}},
        {"a region the list has", false, "", "Plaine", "La région Plaine existe déjà !", -1, {Plaine, Montagnes}},
        {"a terrain the region has", true, "Plaine", "Marais", "Le terrain Marais existe déjà pour la région Plaine",
            -1, {Plaine, Montagnes}},
        {"another case", false, "", "plaine", "", -1, {Plaine, Montagnes, "plaine"}},
        {"a terrain of another region", true, "Plaine", "Cols", "", -1, {Plaine + E + "Cols", Montagnes}},
        {"a region without a line", true, "Collines", "Tertre", "", -1, {Plaine, Montagnes, "Collines" + E + "Tertre"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const NameRefusal refused = c.terrain ? model.AddTerrain(c.region, c.name) : model.AddRegion(c.name);
        EXPECT_EQ(Utf8(refused.message), c.message);
        EXPECT_EQ(refused.mark, c.mark);
        EXPECT_EQ(model.Tables, c.after);
    }
}

TEST_F(TableEdit, RenamingChangesTheNameAndTheReferencesToIt)
{
    const std::string herbes = Herbes.substr(Herbes.find(TerrainPartSeparator));
    auto to = [](std::string text, const std::string& from, const std::string& name) {
        return text.replace(text.find(from), from.size(), name);
    };
    struct Case {
        const char* what;
        std::string region, terrain; // no terrain: the region is renamed
        std::string name;
        const char* message; // UTF-8; empty: renamed
        platform::Lines after;
    };
    const Case cases[] = {
        {"a terrain", "Plaine", "Herbes", "Prairie", "", {"Plaine" + E + "Prairie" + herbes + E + Marais, Montagnes}},
        {"a terrain referred to", "Plaine", "Marais", "Tourbe", "",
            {"Plaine" + E + to(Herbes, "#Plaine@Marais", "#Plaine@Tourbe") + E + to(Marais, "Marais", "Tourbe"),
                Montagnes}},
        {"a region", "Plaine", "", Ansi("Prés"), "",
            {Ansi("Prés") + E + to(Herbes, "#Plaine@Marais", Ansi("#Prés@Marais")) + E + Marais, Montagnes}},
        {"to its own name", "Plaine", "Herbes", "Herbes", "", {Plaine, Montagnes}},
        {"to a terrain of another region", "Plaine", "Herbes", "Cols", "",
            {"Plaine" + E + "Cols" + herbes + E + Marais, Montagnes}},
        // The lookups would only find the later of two of one name.
        {"to another region", "Montagnes", "", "Plaine", "La région Plaine existe déjà !", {Plaine, Montagnes}},
        {"to a terrain of the region", "Plaine", "Herbes", "Marais",
            "Le terrain Marais existe déjà pour la région Plaine", {Plaine, Montagnes}},
        {"a forbidden character", "Plaine", "", "Plaine#2",
            "Vous ne devez pas utiliser les caractères [, ], $, # et @ dans le nom", {Plaine, Montagnes}},
        // An empty terrain field reads as no terrain at all.
        {"to nothing", "Plaine", "Marais", "", "Le nom ne doit pas être vide", {Plaine, Montagnes}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const NameRefusal refused = c.terrain.empty() ? model.RenameRegion(c.region, c.name)
                                                      : model.RenameTerrain(c.region, c.terrain, c.name);
        EXPECT_EQ(Utf8(refused.message), c.message);
        EXPECT_EQ(model.Tables, c.after);
    }
}

// The edited terrain and the terrains to cut at OK go by their names: a rename must carry them.
TEST_F(TableEdit, EditsFollowARenameOfTheirTerrainOrRegion)
{
    model.Tables[0] = SetField(
        Plaine, 2, "Marais" + S + "1d2  " + S + Table({{"1", "Sangsue"}, {"2", "Crocodile"}, {"3", "Hydre"}}));
    model.SelectTerrain("Plaine", "Marais");
    model.SetCell(0, 1, "Ver");
    model.SelectTerrain("Plaine", "Herbes"); // Marais stored with its entry beyond the die type
    model.SetCell(0, 1, "Troll");
    ASSERT_FALSE(model.RenameRegion("Plaine", "Prairie"));
    ASSERT_FALSE(model.RenameTerrain("Prairie", "Herbes", "Foin"));
    ASSERT_FALSE(model.RenameTerrain("Prairie", "Marais", "Tourbe"));
    EXPECT_EQ(model.SelectedRegion(), "Prairie");
    EXPECT_EQ(model.SelectedTerrain(), "Foin");
    model.Finish();
    ASSERT_EQ(model.Tables.size(), 2u); // no line appended under the old name
    EXPECT_EQ(Entries(Field(model.Tables, "Prairie", "Foin")).at(0).encounter, "Troll");
    const std::vector<TableRow> tourbe = Entries(Field(model.Tables, "Prairie", "Tourbe"));
    ASSERT_EQ(tourbe.size(), 2u); // cut to its die type
    EXPECT_EQ(tourbe[0].encounter, "Ver");
}

// A rename left "#Plaine@Marais" in the other tables: the next draw there stopped with
// "'' n'est pas une valeur entière correcte".
TEST_F(TableEdit, ARenameCarriesTheReferencesOfEveryTableAndUndoTakesItBack)
{
    // Dunes: an hour row of one cell, which a store would write as seven.
    const std::string sud
        = "Sud" + E + "Dunes" + S + "1d2  " + S + Table({{"1", "#Plaine@Marais"}, {"2", "#Plaine@Herbes"}}) + S + "1d6";
    const platform::Lines original = {Plaine, Montagnes, sud};
    model.Tables = original;
    model.Begin();
    EXPECT_FALSE(model.CanUndo());
    model.SelectTerrain("Plaine", "Herbes");
    model.SetCell(0, 1, "#Plaine@Marais#x"); // typed, not stored yet

    ASSERT_FALSE(model.RenameTerrain("Plaine", "Marais", "Tourbe"));
    EXPECT_EQ(Utf8(model.UndoText()), "le renommage du terrain Marais en Tourbe");
    EXPECT_EQ(model.Row(0).encounter, "#Plaine@Tourbe#x");
    EXPECT_EQ(model.Row(2).encounter, "#Plaine@Tourbe");
    EXPECT_EQ(Entries(Field(model.Tables, "Sud", "Dunes")).at(0).encounter, "#Plaine@Tourbe");
    EXPECT_EQ(Entries(Field(model.Tables, "Plaine", "Herbes")).at(2).encounter, "#Plaine@Tourbe");
    {
        // The draw the fault stopped: 4 in Herbes goes on in Tourbe, whose 1 is Sangsue.
        testing_support::FedDice dice({{4, 3}, {2, 0}});
        EXPECT_EQ(DrawEncounter(model.Tables, "Plaine", "Herbes"), "Sangsue");
    }

    ASSERT_FALSE(model.RenameRegion("Plaine", Ansi("Prés")));
    EXPECT_EQ(Utf8(model.UndoText()), "le renommage de la région Plaine en Prés");
    EXPECT_EQ(model.Row(2).encounter, Ansi("#Prés@Tourbe"));
    EXPECT_EQ(Entries(Field(model.Tables, "Sud", "Dunes")).at(1).encounter, Ansi("#Prés@Herbes"));
    // The name now free is taken by another region; undone first, it is free again.
    ASSERT_FALSE(model.RenameRegion("Montagnes", "Plaine"));

    model.Undo();
    model.Undo();
    EXPECT_EQ(model.SelectedRegion(), "Plaine");
    EXPECT_EQ(Entries(Field(model.Tables, "Sud", "Dunes")).at(1).encounter, "#Plaine@Herbes");
    model.Undo();
    EXPECT_FALSE(model.CanUndo());
    EXPECT_EQ(model.Tables, original); // every byte, the hour row of one cell included
    EXPECT_EQ(model.Row(0).encounter, "#Plaine@Marais#x"); // the edit typed stays
    EXPECT_EQ(model.Row(2).encounter, "#Plaine@Marais");
    model.Undo(); // nothing left: nothing done
    EXPECT_EQ(model.Tables, original);
    model.SelectRegion("Plaine");
    EXPECT_EQ(Entries(Field(model.Tables, "Plaine", "Herbes")).at(0).encounter, "#Plaine@Marais#x");
}

TEST_F(TableEdit, ARenameKeepsEveryByteOfATerrainOnlyLookedAt)
{
    const std::string sud
        = "Sud" + E + "Dunes" + S + "1d2  " + S + Table({{"1", "#Plaine@Marais"}, {"2", "Orque"}}) + S + "1d6";
    model.Tables = {Plaine, sud};
    model.Begin();
    model.SelectTerrain("Sud", "Dunes");
    ASSERT_FALSE(model.RenameTerrain("Plaine", "Marais", "Tourbe"));
    model.SelectRegion("Plaine"); // leaving it stores nothing: only the reference changed
    model.Finish();
    const std::string renamed
        = "Sud" + E + "Dunes" + S + "1d2  " + S + Table({{"1", "#Plaine@Tourbe"}, {"2", "Orque"}}) + S + "1d6";
    EXPECT_EQ(model.Tables[1], renamed);

    // An edit of the terrain after the rename is its own: the undo leaves it.
    model.SelectTerrain("Sud", "Dunes");
    model.SetCell(0, 1, "#Plaine@Tourbe");
    model.SetCell(1, 1, "Loup");
    model.Undo();
    EXPECT_EQ(model.Row(0).encounter, "#Plaine@Marais");
    EXPECT_EQ(model.Row(1).encounter, "Loup");
}

TEST_F(TableEdit, AddingOrDeletingEndsTheRenamesThatCanBeUndone)
{
    const std::function<void(TableEditModel&)> steps[] = {
        [](TableEditModel& m) { m.AddRegion("Est"); }, [](TableEditModel& m) { m.AddTerrain("Montagnes", "Pics"); },
        [](TableEditModel& m) {
            m.SelectRegion("Montagnes");
            m.Delete();
        },
        [](TableEditModel& m) { m.Begin(); }, // a new showing
    };
    for (const auto& step : steps) {
        SetUp();
        ASSERT_FALSE(model.RenameTerrain("Plaine", "Marais", "Tourbe"));
        ASSERT_TRUE(model.CanUndo());
        step(model);
        EXPECT_FALSE(model.CanUndo());
        EXPECT_EQ(model.UndoText(), "");
    }
    // A refused rename is no step.
    SetUp();
    EXPECT_TRUE(model.RenameRegion("Plaine", "Montagnes"));
    EXPECT_FALSE(model.CanUndo());
}

TEST_F(TableEdit, DeletingTheSelection)
{
    struct Case {
        std::string region, terrain; // no terrain: the region is selected
        const char* question; // UTF-8
        platform::Lines after;
    };
    const Case cases[] = {
        {"Plaine", "Herbes", "Souhaitez-vous vraiment effacer le terrain Herbes de la région Plaine ?",
            {"Plaine" + E + Marais, Montagnes}},
        {"Plaine", "Marais", "Souhaitez-vous vraiment effacer le terrain Marais de la région Plaine ?",
            {"Plaine" + E + Herbes, Montagnes}},
        {"Plaine", "", "Souhaitez-vous vraiment effacer la région Plaine ?", {Montagnes}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        SetUp();
        if (c.terrain.empty()) {
            model.SelectRegion(c.region);
        } else {
            model.SelectTerrain(c.region, c.terrain);
            model.SetCell(0, 1, "Troll"); // never stored again
        }
        EXPECT_EQ(Utf8(model.DeleteQuestion()), c.question);
        EXPECT_EQ(model.Delete(), "");
        EXPECT_FALSE(model.HasSelection());
        model.SelectTerrain("Montagnes", "Cols");
        model.Finish();
        EXPECT_EQ(model.Tables, c.after);
    }

    // Two lines of one name: the later goes with the terrain stored in it, and OK leaves the
    // earlier one's table, longer than its die type, as it was.
    const std::string earlier
        = "Plaine" + E + "Herbes" + S + "1d2  " + S + Table({{"1", "Orque"}, {"2", "Loup"}, {"3", "Ours"}});
    model.Tables = {earlier, Plaine};
    model.Begin();
    model.SelectTerrain("Plaine", "Herbes");
    model.SetCell(0, 1, "Ogre");
    model.SelectRegion("Plaine");
    EXPECT_EQ(model.Delete(), "");
    model.Finish();
    EXPECT_EQ(model.Tables, (platform::Lines{earlier}));
}

TEST_F(TableEdit, StoringWarnsOfTheMonstersTheDatabaseLacks)
{
    const TMonsterDatabase database(platform::Lines{"Orque", "Loup", "Sangsue", "Crocodile", "Gobelin"});
    const std::string several
        = "Ces monstres de la table Plaine@Herbes ne sont pas dans la base des monstres : un tirage qui "
          "les rencontre ne les ajoutera pas à la feuille.";
    std::vector<std::string> many;
    std::string twenty = several;
    for (int i = 1; i <= 23; ++i) {
        many.push_back("Bete " + std::to_string(i));
        if (i <= 20) twenty += "\n" + many.back();
    }
    struct Case {
        const char* what;
        std::string dieType;
        std::vector<std::string> encounters; // typed from the first row on
        std::string warning; // UTF-8
    };
    const Case cases[] = {
        {"known names, a reference left", "1d4  ", {"Gobelin"}, ""},
        {"one name", "1d4  ", {"Orque", "Troll"},
            "Le monstre Troll de la table Plaine@Herbes n'est pas dans la base des monstres : un tirage qui le "
            "rencontre ne "
            "l'ajoutera pas à la feuille."},
        {"an inline table, a name twice", "1d4  ", {"$1d3$Rat[1]$Orque[2]$Ogre[3]", "Ogre"}, several + "\nRat\nOgre"},
        {"past the rows shown: not told", "1d2  ", {"Orque", "Loup", "Loup", "Troll"}, ""},
        {"more than a box shows", "1d30 ", many, twenty + "\n... et 3 autres"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        model.Monsters = &database;
        model.SelectTerrain("Plaine", "Herbes");
        model.SetDieType(c.dieType);
        for (std::size_t i = 0; i < c.encounters.size(); ++i) model.SetCell(static_cast<int>(i), 1, c.encounters[i]);
        EXPECT_EQ(Utf8(model.SelectRegion("Plaine")), c.warning);
    }

    // Told once a showing; a new showing tells again; without a database nothing is checked.
    SetUp();
    model.Monsters = &database;
    model.SelectTerrain("Plaine", "Herbes");
    model.SetCell(0, 1, "Troll");
    EXPECT_NE(model.SelectTerrain("Plaine", "Herbes").warning, "");
    model.SetCell(1, 1, "Ogre");
    EXPECT_EQ(Utf8(model.Finish()),
        "Le monstre Ogre de la table Plaine@Herbes n'est pas dans la base des monstres : un "
        "tirage qui le rencontre ne l'ajoutera pas à la feuille.");
    model.Begin();
    model.SelectTerrain("Plaine", "Herbes");
    model.SetHour(2, "3");
    EXPECT_EQ(Utf8(model.SelectRegion("Plaine")), several + "\nTroll\nOgre");
    model.Monsters = nullptr;
    model.SelectTerrain("Plaine", "Herbes");
    model.SetCell(2, 1, "Dahu");
    EXPECT_EQ(model.SelectRegion("Plaine"), "");
}
