// The shipped Quelor.Dat: its shape, and every monster name that any draw from any terrain can
// yield exists in the shipped Monstres.Dat.
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "common/Numbers.h"
#include "common/Dice.h"
#include "encounters/EncounterDraw.h"
#include "encounters/EncounterTables.h"
#include "platform/Cp1252.h"
#include "platform/LineFile.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Loads the shipped encounter tables and monster database, then checks them through the lookup
// functions of EncounterTables and EncounterDraw. Nothing is rolled: the tests walk every total of
// a die or compute its odds, so a failure repeats exactly. The fixture reads both data files again
// for each test, and its checking helpers gather the monster names they meet. Failure text goes
// through Utf8, because names are held as Windows-1252 bytes.
std::string Data(const char* name) { return std::string(QUELOR_SOURCE_DIR) + "/data/" + name; }

std::string Utf8(const std::string& text) { return platform::Cp1252ToUtf8(text); }

// The chance of each total of a die type NdM.
std::map<int, double> Distribution(const std::string& dieType)
{
    // The minimum of NdM is N, since each die shows at least 1, and the maximum divided by N gives
    // M: 2d6 has 2 and 12, so 12 / 2 = 6 sides.
    const int count = DiceMinimum(dieType);
    const int sides = DiceMaximum(dieType) / count;
    std::map<int, double> totals = {{0, 1.0}};
    for (int d = 0; d < count; ++d) {
        std::map<int, double> next;
        // Adds one die to every total so far. For 2d6, the first pass gives 1 to 6 a chance of 1/6
        // each; in the second, six pairs reach 7, which ends at 6/36.
        for (const auto& [total, chance] : totals)
            for (int face = 1; face <= sides; ++face) next[total + face] += chance / sides;
        totals = std::move(next);
    }
    return totals;
}

class ShippedTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        tables = platform::ReadLines(Data("Quelor.Dat"));
        database.assign(platform::ReadLines(Data("Monstres.Dat")));
    }

    // Every name an encounter text can give, each checked against the database.
    void CheckText(const std::string& where, const std::string& text)
    {
        // A fatal assertion in a helper leaves only the helper, so the calling test goes on to its
        // next total.
        ASSERT_FALSE(text.empty()) << where;
        // A reference is only checked to lead to an existing terrain, not followed: the calling
        // test visits every terrain of the file itself. The index must be at least 1 because field
        // 0 of a line is the region's name.
        if (text[0] == '#') {
            const TableReference ref = ReadTableReference(text);
            EXPECT_GE(TerrainIndex(tables, ref.region, ref.terrain), 1) << where << " " << Utf8(text);
            return;
        }
        if (text[0] == '$') {
            // Field 0 is the empty text before the leading '$', so the die type is field 1:
            // "$1d3$Rat[1]$Orque[2]$Ogre[3]" gives "1d3", and the loop below asks for 1, 2 and 3.
            const std::string dice = GetField(text, 1, '$');
            ASSERT_TRUE(IsValidDieType(dice)) << where << " " << Utf8(text);
            for (int v = DiceMinimum(dice); v <= DiceMaximum(dice); ++v) {
                std::string name;
                ASSERT_NO_THROW(name = MatchInlineItem(text, v)) << where << " " << Utf8(text) << " " << v;
                CheckName(where, name);
            }
            return;
        }
        CheckName(where, text);
    }

    void CheckName(const std::string& where, const std::string& name)
    {
        EXPECT_GE(database.MonsterIndex(name), 0) << where << " : " << Utf8(name);
        // Kept even when the lookup above fails; as a set, it counts a name met in many tables
        // once.
        names.insert(name);
    }

    platform::Lines tables;
    TMonsterDatabase database;
    std::set<std::string> names;
};

} // namespace

TEST_F(ShippedTables, FileIsWindows1252WithCrLf)
{
    const std::string bytes = platform::ReadWholeFile(Data("Quelor.Dat"));
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    // Both directions are needed: the first check finds a line feed without its carriage return,
    // the second a carriage return without its line feed.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << i;
        }
        if (bytes[i] == '\r') {
            EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << i;
        }
    }
    // Accented names are single bytes, not UTF-8.
    EXPECT_NE(bytes.find(platform::Ansi("Forêt de Brocéliande")), std::string::npos);
}

TEST_F(ShippedTables, RegionsTerrainsAndDieTypes)
{
    EXPECT_GE(tables.size(), 6u);
    std::set<std::string> regions, dieTypes;
    bool references = false, crossRegion = false, inlineTables = false;
    for (const std::string& line : tables) {
        const std::string region = GetField(line, 0);
        EXPECT_TRUE(regions.insert(region).second) << Utf8(region) << " twice";
        EXPECT_TRUE(IsValidTableName(region) && !region.empty());
        const auto terrains = TerrainNames(line);
        EXPECT_GE(terrains.size(), 2u) << Utf8(region);
        EXPECT_LE(terrains.size(), 4u) << Utf8(region);
        // The one field taken off is the region's name. A field that TerrainNames passes over
        // would make the two counts differ.
        EXPECT_EQ(static_cast<int>(terrains.size()), FieldCount(line) - 1) << "no hidden terrain in " << Utf8(region);
        for (const std::string& terrain : terrains) {
            const std::string field = GetField(line, TerrainIndex(line, terrain));
            EXPECT_EQ(FieldCount(field, TerrainPartSeparator), 4);
            const std::string die = TerrainPart(field, terrain_part::DieType);
            EXPECT_EQ(die.size(), 5u) << "as the editor's field holds it";
            // The stored form is padded to five characters, as in "1d6  ", so the spaces go before
            // the comparison with the bare die types below.
            dieTypes.insert(RemoveSpaces(die));
            const std::string table = TerrainPart(field, terrain_part::Table);
            // One entry for each total: 2d6 needs 12 - 2 + 1 = 11.
            EXPECT_EQ(FieldCount(table, EntrySeparator), DiceMaximum(die) - DiceMinimum(die) + 1) << Utf8(terrain);
            for (int n = 0; n < FieldCount(table, EntrySeparator); ++n) {
                const std::string text = EntryText(TableEntry(table, n));
                references |= !text.empty() && text[0] == '#';
                // The '#' test comes first so that only a reference is parsed as one.
                crossRegion |= !text.empty() && text[0] == '#' && ReadTableReference(text).region != region;
                inlineTables |= !text.empty() && text[0] == '$';
            }
        }
    }
    for (const char* die : {"1d6", "1d8", "1d10", "1d12", "1d20", "2d6"}) EXPECT_TRUE(dieTypes.count(die)) << die;
    EXPECT_TRUE(references);
    EXPECT_TRUE(crossRegion);
    EXPECT_TRUE(inlineTables);
}

TEST_F(ShippedTables, EveryTotalOfEveryTerrainYieldsAKnownMonster)
{
    for (const std::string& line : tables) {
        const std::string region = GetField(line, 0);
        for (const std::string& terrain : TerrainNames(line)) {
            const std::string where = Utf8(region + "@" + terrain);
            const std::string field = GetField(line, TerrainIndex(line, terrain));
            const std::string die = RemoveSpaces(TerrainPart(field, terrain_part::DieType));
            ASSERT_TRUE(IsValidDieType(die)) << where;
            for (int total = DiceMinimum(die); total <= DiceMaximum(die); ++total) {
                std::string text;
                ASSERT_NO_THROW(text = MatchTableEntry(TerrainPart(field, terrain_part::Table), total))
                    << where << " " << total;
                CheckText(where + " " + std::to_string(total), text);
            }
        }
    }
    // Guards against a pass that checked almost nothing; the set was filled by the CheckText calls
    // above.
    EXPECT_GE(names.size(), 100u);
}

TEST_F(ShippedTables, NoChainOfReferencesComesBack)
{
    // Every draw ends: from any terrain, following the references reaches no terrain twice.
    for (const std::string& line : tables)
        for (const std::string& terrain : TerrainNames(line)) {
            // The start is left out of this set, and a return to it is caught by the comparison
            // below. Since every terrain serves as a start, a loop is found from each of its
            // members. Two paths that merely meet at one terrain are allowed.
            std::set<std::pair<std::string, std::string>> seen;
            std::vector<std::pair<std::string, std::string>> todo = {{GetField(line, 0), terrain}};
            std::size_t steps = 0;
            while (!todo.empty() && ++steps < 1000) {
                // Copied, not referenced, because pop_back destroys the element.
                auto [r, t] = todo.back();
                todo.pop_back();
                const std::string& regionLine = tables[RegionIndex(tables, r)];
                const std::string table
                    = TerrainPart(GetField(regionLine, TerrainIndex(regionLine, t)), terrain_part::Table);
                for (int n = 0; n < FieldCount(table, EntrySeparator); ++n) {
                    const std::string text = EntryText(TableEntry(table, n));
                    if (text.empty() || text[0] != '#') continue;
                    const TableReference ref = ReadTableReference(text);
                    EXPECT_NE(ref.region + "@" + ref.terrain, GetField(line, 0) + "@" + terrain) << Utf8(text);
                    if (seen.insert({ref.region, ref.terrain}).second) todo.push_back({ref.region, ref.terrain});
                }
            }
            // Reaching 1000 means the limit stopped the walk with terrains still waiting.
            EXPECT_LT(steps, 1000u);
        }
}

TEST_F(ShippedTables, AWeekGivesAPlausibleNumberOfEncounters)
{
    for (const std::string& line : tables)
        for (const std::string& terrain : TerrainNames(line)) {
            const std::string where = Utf8(GetField(line, 0) + "@" + terrain);
            const std::string hours = TerrainPart(GetField(line, TerrainIndex(line, terrain)), terrain_part::Hours);
            ASSERT_EQ(FieldCount(hours, HourSeparator), HourCellCount) << where;
            // Cell 0 holds the die type; cells 1 to PeriodCount hold the highest total that brings
            // an encounter in that period, or nothing for none.
            const std::string die = HourCell(hours, 0);
            ASSERT_TRUE(IsValidDieType(die) && IsDiceExpression(die)) << where;
            const auto chances = Distribution(die);
            double perWeek = 0;
            for (int p = 1; p <= PeriodCount; ++p) {
                const std::string cell = HourCell(hours, p);
                if (cell.empty()) continue;
                ASSERT_TRUE(IsInteger(cell)) << where;
                for (const auto& [total, chance] : chances)
                    if (total <= StrToInt(cell)) perWeek += 7 * chance;
            }
            // Half an encounter to two encounters a day.
            EXPECT_GE(perWeek, 3.5 - 1e-9) << where;
            EXPECT_LE(perWeek, 14.0 + 1e-9) << where;
        }
}
