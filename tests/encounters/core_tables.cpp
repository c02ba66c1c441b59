// The encounter table file: lookups by name, the parts of a terrain, writing a terrain back,
// names the editor accepts, the editor's order of labels and its hour titles.
#include "common/FieldStrings.h"
#include "encounters/EncounterTables.h"
#include "platform/Cp1252.h"
#include "tests/encounters/TableText.h"
#include "tests/support/RecordedProgress.h"

#include <algorithm>
#include <gtest/gtest.h>

using platform::Ansi;
using namespace table_text;

namespace {

// A terrain field: name, die type, "key=text" entries, hour cells.
std::string Terrain(const std::string& name, const std::string& die = "1d2  ",
    std::vector<std::pair<std::string, std::string>> entries = {{"1", "Orque"}, {"2", "Loup"}},
    std::vector<std::string> hours = {"1d6", "1", "", "", "", "", ""})
{
    std::string table;
    for (std::size_t i = 0; i < entries.size(); ++i) table += (i ? N : "") + entries[i].first + K + entries[i].second;
    std::string row;
    for (std::size_t i = 0; i < hours.size(); ++i) row += (i ? H : "") + hours[i];
    return name + S + die + S + table + S + row;
}

} // namespace

TEST(EncounterLookups, RegionIndexTakesTheLastExactMatch)
{
    const platform::Lines tables = {"Plaine" + E + Terrain("Herbes"), Ansi("Forêt"), "Plaine", "Plaine du Nord"};
    EXPECT_EQ(RegionIndex(tables, "Plaine"), 2);
    EXPECT_EQ(RegionIndex(tables, Ansi("Forêt")), 1);
    EXPECT_EQ(RegionIndex(tables, Ansi("forêt")), -1);
    EXPECT_EQ(RegionIndex(tables, "plaine"), -1);
    EXPECT_EQ(RegionIndex(tables, "Plaine "), -1);
    EXPECT_EQ(RegionIndex(tables, ""), -1);
    EXPECT_EQ(RegionIndex({}, "Plaine"), -1);
    // An empty line is a region with an empty name.
    EXPECT_EQ(RegionIndex({"Plaine", ""}, ""), 1);
}

TEST(EncounterLookups, TerrainIndexTakesTheLastTerrainOfThatName)
{
    const std::string line = "Plaine" + E + Terrain("Herbes") + E + Terrain("Marais") + E + Terrain("Herbes", "1d4  ");
    EXPECT_EQ(TerrainIndex(line, "Herbes"), 3); // the later of the two
    EXPECT_EQ(TerrainIndex(line, "Marais"), 2);
    EXPECT_EQ(TerrainIndex(line, "marais"), -1);
    EXPECT_EQ(TerrainIndex(line, "Plaine"), -1); // the region name is not a terrain
    EXPECT_EQ(TerrainIndex("Plaine", "Plaine"), -1);
    EXPECT_EQ(TerrainNames(line), (std::vector<std::string>{"Herbes", "Marais", "Herbes"}));
    // A terrain that is its name alone.
    EXPECT_EQ(TerrainIndex("Plaine" + E + "Neuf", "Neuf"), 1);

    const platform::Lines tables = {line, "Montagnes" + E + Terrain("Cols")};
    EXPECT_EQ(TerrainIndex(tables, "Montagnes", "Cols"), 1);
    EXPECT_EQ(TerrainIndex(tables, "Montagnes", "Herbes"), -1);
    EXPECT_EQ(TerrainIndex(tables, "Vallée", "Cols"), -1);
}

TEST(EncounterLookups, AnEmptyTerrainFieldHidesNothing)
{
    struct Case {
        std::string line;
        std::vector<std::string> names;
        int herbes; // TerrainIndex of "Herbes"
    };
    const Case cases[] = {
        {"Plaine" + E + E + Terrain("Herbes"), {"Herbes"}, 2},
        {"Plaine" + E + Terrain("Marais") + E + E + E + Terrain("Herbes"), {"Marais", "Herbes"}, 4},
        {"Plaine" + E + Terrain("Herbes") + E, {"Herbes"}, 1},
        {"Plaine" + E + E, {}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TerrainNames(c.line), c.names) << Utf8(c.line);
        EXPECT_EQ(TerrainIndex(c.line, "Herbes"), c.herbes) << Utf8(c.line);
        EXPECT_EQ(TerrainIndex(c.line, ""), -1) << Utf8(c.line); // an empty field is no terrain
    }

    // Storing a terrain found after the empty field replaces it instead of appending a copy
    // nobody could reach; the empty field stays.
    platform::Lines tables = {cases[1].line};
    StoreTerrain(tables, "Plaine", Terrain("Herbes", "1d8  "));
    EXPECT_EQ(tables[0], "Plaine" + E + Terrain("Marais") + E + E + E + Terrain("Herbes", "1d8  "));
}

TEST(EncounterLookups, PartsOfATerrain)
{
    const std::string field = Terrain("Herbes", "2d6  ", {{"2-7", "Orque"}, {"8", "Loup"}});
    EXPECT_EQ(TerrainPart(field, terrain_part::Name), "Herbes");
    EXPECT_EQ(TerrainPart(field, terrain_part::DieType), "2d6  ");
    const std::string table = TerrainPart(field, terrain_part::Table);
    EXPECT_EQ(EntryKey(TableEntry(table, 0)), "2-7");
    EXPECT_EQ(EntryText(TableEntry(table, 1)), "Loup");
    EXPECT_EQ(TableEntry(table, 2), "");
    EXPECT_EQ(HourCell(TerrainPart(field, terrain_part::Hours), 0), "1d6");
    EXPECT_EQ(HourCell(TerrainPart(field, terrain_part::Hours), 1), "1");
    // A terrain just created is its name alone: every other part reads empty.
    for (int part : {terrain_part::DieType, terrain_part::Table, terrain_part::Hours})
        EXPECT_EQ(TerrainPart("Neuf", part), "") << part;
    EXPECT_EQ(TerrainPart(field + S + "reste", terrain_part::Hours), TerrainPart(field, terrain_part::Hours));
}

TEST(EncounterWriting, TerrainFieldHoldsEveryRowAndSevenHourCells)
{
    // Die type 2d6, nothing filled: eleven entries of the key separator alone.
    const std::vector<TableRow> empty(11);
    const std::string field = BuildTerrainField("Herbes", "2d6  ", empty, {});
    std::string table = K;
    for (int i = 1; i < 11; ++i) table += N + K;
    EXPECT_EQ(field, "Herbes" + S + "2d6  " + S + table + S + std::string(6, HourSeparator));
    EXPECT_EQ(TerrainPart(field, terrain_part::Table), table);

    // A new terrain stored at once: empty die type, one empty row, seven empty cells.
    EXPECT_EQ(BuildTerrainField("Neuf", " d   ", {TableRow{}}, {}),
        "Neuf" + S + " d   " + S + K + S + std::string(6, HourSeparator));

    EXPECT_EQ(BuildTerrainField("Herbes", "1d2  ", {{"1", "Orque"}, {"2", "Loup"}}, {"1d6", "1", "", "", "", "", ""}),
        Terrain("Herbes"));
}

TEST(EncounterWriting, TableRowsAndTheRowsOfADieType)
{
    // Every entry is a row, an empty one included; an empty table is one empty row.
    EXPECT_EQ(TableRows(""), (std::vector<TableRow>{{}}));
    EXPECT_EQ(TableRows("1" + K + "Orque" + N + N + K + N + "3" + K + "Loup"),
        (std::vector<TableRow>{{"1", "Orque"}, {}, {}, {"3", "Loup"}}));
    EXPECT_EQ(TableRows("1-3" + K + "Orque" + K + "reste"), (std::vector<TableRow>{{"1-3", "Orque"}}));

    struct Case {
        const char* dieType;
        int rows;
    };
    const Case cases[] = {{"1d6  ", 6}, {"2d6  ", 11}, {"1d20 ", 20}, {"1d1  ", 1}, {"10d6", 51}, {"1d1000", 1000},
        {" d   ", 1}, {"", 1}, {"0d6  ", 1}, {"2d6+1", 1}, {"abc", 1}, {"99999d99999", 1}};
    for (const Case& c : cases) EXPECT_EQ(TableRowCount(c.dieType), c.rows) << c.dieType;
}

TEST(EncounterWriting, FitTableToDieTypeCutsOnlyTheEntriesBeyondIt)
{
    const std::vector<std::pair<std::string, std::string>> six
        = {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}, {"5", "e"}, {"6", "f"}};
    struct Case {
        std::string field, fitted;
    };
    const Case cases[] = {
        {Terrain("T", "1d4  ", six), Terrain("T", "1d4  ", {six.begin(), six.begin() + 4})},
        {Terrain("T", "1d6  ", six), Terrain("T", "1d6  ", six)},
        {Terrain("T", "1d8  ", six), Terrain("T", "1d8  ", six)}, // too few: left as it is
        {Terrain("T", " d   ", six), Terrain("T", " d   ", {six[0]})},
        {Terrain("T", "1d1  ", {}), Terrain("T", "1d1  ", {})},
        {"T", "T"},
        {Terrain("T", "1d2  ", six) + S + "reste", Terrain("T", "1d2  ", {six[0], six[1]}) + S + "reste"},
    };
    for (const Case& c : cases) EXPECT_EQ(FitTableToDieType(c.field), c.fitted) << Utf8(c.field);
}

TEST(EncounterWriting, StoreTerrainReplacesAppendsOrAddsTheRegion)
{
    const std::string other = Ansi("Forêt") + E + Terrain("Lac") + E + E + Terrain("Caché");
    platform::Lines tables = {"Plaine", other};

    // A region holding only its name gets the terrain appended.
    EXPECT_EQ(StoreTerrain(tables, "Plaine", Terrain("Herbes")), 0);
    EXPECT_EQ(tables[0], "Plaine" + E + Terrain("Herbes"));

    // A terrain of that name is replaced, in place; the other fields keep every byte.
    tables[0] += E + Terrain("Marais") + E + Terrain("Herbes", "1d4  ");
    const std::string replaced = Terrain("Herbes", "1d8  ", {{"1-8", "Troll"}});
    StoreTerrain(tables, "Plaine", replaced);
    EXPECT_EQ(tables[0], "Plaine" + E + Terrain("Herbes") + E + Terrain("Marais") + E + replaced);
    EXPECT_EQ(tables[1], other);

    // A region without a line gets one.
    EXPECT_EQ(StoreTerrain(tables, "Montagnes", Terrain("Cols")), 2);
    EXPECT_EQ(tables[2], "Montagnes" + E + Terrain("Cols"));
    EXPECT_EQ(tables[1], other);

    // Two lines of one name: the later one is written.
    tables.push_back("Plaine");
    StoreTerrain(tables, "Plaine", Terrain("Neuf"));
    EXPECT_EQ(tables[3], "Plaine" + E + Terrain("Neuf"));
    EXPECT_EQ(tables[0], "Plaine" + E + Terrain("Herbes") + E + Terrain("Marais") + E + replaced);
}

TEST(EncounterRenames, AReferenceTakesTheNewNameWhereTheDrawReadsTheOld)
{
    const TableRename region{false, "Plaine", {}, Ansi("Prés")};
    const TableRename terrain{true, "Plaine", "Marais", "Tourbe"};
    struct Case {
        const TableRename& rename;
        std::string text, renamed; // empty: the text names it not
    };
    const Case cases[] = {
        {region, "#Plaine@Marais", Ansi("#Prés@Marais")},
        {region, "#Plaine@Marais#suite", Ansi("#Prés@Marais#suite")}, // what the draw does not read stays
        {region, "#Plaine@Marais@x", Ansi("#Prés@Marais@x")}, {region, "#Plaine", Ansi("#Prés")},
        {region, "#Plaines@Marais", ""}, {region, "#plaine@Marais", ""}, // names compare exactly
        {region, "#Nord@Plaine", ""}, // a terrain of that name elsewhere
        {region, "Plaine", ""}, // a monster name
        {region, "x#Plaine@Marais", ""}, {region, "$1d2$#Plaine@Marais[1-2]", ""}, // an inline item is a monster name
        {terrain, "#Plaine@Marais", "#Plaine@Tourbe"},
        {terrain, "#Plaine@Marais#Plaine@Marais", "#Plaine@Tourbe#Plaine@Marais"},
        {terrain, "#Plaine@Marais@x", "#Plaine@Tourbe@x"},
        {terrain, "#Nord@Marais", ""}, // the terrain of another region
        {terrain, "#Plaine@Marais2", ""}, {terrain, "#Plaine", ""}, {terrain, "#Plaine@", ""},
        {TableRename{false, "", {}, "Nord"}, "#@Marais", "#Nord@Marais"}, // a region without a name
    };
    for (const Case& c : cases) EXPECT_EQ(RenamedReference(c.text, c.rename), c.renamed) << c.text;
}

TEST(EncounterRenames, EveryTableFollowsAndTheUndoPutsBackOnlyWhatItWrote)
{
    const platform::Lines original = {
        "Plaine" + E + Terrain("Herbes", "1d4  ", {{"1", "#Plaine@Marais"}, {"2", "Orque"}, {"3", "#Plaine@Marais#2"}})
            + E + Terrain("Marais"),
        "Nord" + E + Terrain("Cols") + E + E
            + Terrain("Pics", "1d2", {{"1", "#Plaine@Marais" + K + "reste"}, {"2", ""}}),
        "Sud" + E + "Vide", // no table part at all
        "#Plaine@Marais", // a region of that name: no reference
    };
    platform::Lines tables = original;
    const std::vector<ReferenceChange> changes = RenameReferences(tables, {true, "Plaine", "Marais", "Tourbe"});
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].line, 0u);
    EXPECT_EQ(changes[0].field, 1);
    EXPECT_EQ(changes[0].entry, 0);
    EXPECT_EQ(changes[0].before, "#Plaine@Marais");
    EXPECT_EQ(changes[0].after, "#Plaine@Tourbe");
    EXPECT_EQ(changes[1].entry, 2);
    EXPECT_EQ(changes[1].after, "#Plaine@Tourbe#2");
    EXPECT_EQ(changes[2].line, 1u);
    EXPECT_EQ(changes[2].field, 3); // past an empty field
    EXPECT_EQ(tables[0],
        "Plaine" + E + Terrain("Herbes", "1d4  ", {{"1", "#Plaine@Tourbe"}, {"2", "Orque"}, {"3", "#Plaine@Tourbe#2"}})
            + E + Terrain("Marais")); // the terrain itself is renamed by the editor
    EXPECT_EQ(tables[1],
        "Nord" + E + Terrain("Cols") + E + E
            + Terrain("Pics", "1d2", {{"1", "#Plaine@Tourbe" + K + "reste"}, {"2", ""}}));
    EXPECT_EQ(tables[2], original[2]);
    EXPECT_EQ(tables[3], original[3]);

    UndoReferenceChanges(tables, changes);
    EXPECT_EQ(tables, original);

    // An entry edited after the rename keeps its edit; one gone is passed over.
    RenameReferences(tables, {true, "Plaine", "Marais", "Tourbe"});
    tables[0] = SetField(tables[0], 1, Terrain("Herbes", "1d4  ", {{"1", "Loup"}}));
    tables.pop_back();
    tables.pop_back();
    tables.pop_back();
    UndoReferenceChanges(tables, changes);
    EXPECT_EQ(
        tables, (platform::Lines{"Plaine" + E + Terrain("Herbes", "1d4  ", {{"1", "Loup"}}) + E + Terrain("Marais")}));
}

TEST(EncounterNames, ForbiddenCharacters)
{
    for (const char* name : {"Plaine@Nord", "#Plaine", "Pl$aine", "[x", "x]"})
        EXPECT_FALSE(IsValidTableName(name)) << name;
    for (std::string name :
        {std::string(), std::string("Plaine du Nord"), Ansi("Forêt d'Ébène"), std::string("a-b (c)")})
        EXPECT_TRUE(IsValidTableName(name)) << name;
}

TEST(EncounterNames, LabelsCompareInFrenchOrder)
{
    struct Case {
        std::string a, b;
        int result;
    };
    const Case cases[] = {
        {"Plaine", "Plaine", 0},
        {Ansi("Égouts"), "Rues", -1}, // an accented capital with its letter, not after z
        {Ansi("é"), "z", -1},
        {Ansi("Éboulis"), "Zone", -1},
        {"e", Ansi("é"), -1}, // the plain letter before the accented one
        {Ansi("forêt"), Ansi("Forêt"), -1}, // then lower case before upper case
        {"a", "B", -1}, // case does not put capitals first
        {"Plaine", "Plaine du Nord", -1}, // a prefix first
        {"Plaine du Nord", "Plaine", 1},
        {"", "a", -1},
        {"b", "a", 1},
        // Alike in the order, yet two names: their bytes part them.
        {"l\x91"
         "eau",
            "l\x92"
            "eau",
            -1},
        {"l\x92"
         "eau",
            "l\x91"
            "eau",
            1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareTableLabels(c.a, c.b), c.result) << c.a << " / " << c.b;
        const int keys = TableLabelKey(c.a).compare(TableLabelKey(c.b));
        EXPECT_EQ(keys < 0 ? -1 : keys > 0 ? 1 : 0, c.result) << c.a << " / " << c.b;
    }
}

// The tree's regions are put in order before they go in: a million of them in the tree's own
// sort took seconds that nothing could stop. Keys alike keep their first order; a long sort tells
// its progress as it goes and stops when asked.
TEST(EncounterNames, LabelOrderSortsTheKeysAndTellsItsProgress)
{
    const std::vector<std::string> names = {"Zone", "Plaine", Ansi("Éboulis"), "plaine", "Plaine", "Ville", "Plaine"};
    std::vector<std::string> keys;
    for (const std::string& name : names) keys.push_back(TableLabelKey(name));
    EXPECT_EQ(LabelOrder(keys), (std::vector<std::size_t>{2, 3, 1, 4, 6, 5, 0}));
    EXPECT_TRUE(LabelOrder({}).empty());

    // Names in the reverse of their order, so that the sort has work to do.
    std::vector<std::string> many;
    for (int i = 99'999; i >= 0; --i) many.push_back(TableLabelKey("R" + std::to_string(100'000 + i)));
    testing_support::RecordedProgress whole;
    const std::vector<std::size_t> order = LabelOrder(many, &whole);
    ASSERT_EQ(order.size(), many.size());
    EXPECT_EQ(order.front(), many.size() - 1);
    EXPECT_TRUE(
        std::is_sorted(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return many[a] < many[b]; }));
    ASSERT_GT(whole.steps.size(), 10u);
    EXPECT_TRUE(std::is_sorted(whole.steps.begin(), whole.steps.end()));
    for (const auto& [done, total] : whole.steps) {
        EXPECT_EQ(total, many.size());
        EXPECT_LE(done, total);
    }

    testing_support::RecordedProgress early(many.size() / 4);
    EXPECT_THROW(LabelOrder(many, &early), platform::ECancelled);
    EXPECT_GE(early.steps.back().first, many.size() / 4);
    EXPECT_LT(early.steps.size(), whole.steps.size());
}

TEST(EncounterNames, HourGridTitles)
{
    const auto titles = HourGridTitles();
    const char* expected[] = {"Type de dé", "7 à 10 h", "11 à 14 h", "15 à 18 h", "19 à 22 h", "23 à 2 h", "3 à 6 h"};
    for (int i = 0; i < HourCellCount; ++i) EXPECT_EQ(titles[i], Ansi(expected[i])) << i;
}
