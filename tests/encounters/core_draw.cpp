// The encounter draw on fed dice: the worked example, the count and timed draws, and every
// failure of the draw with the monsters appended before it.
#include "common/Errors.h"
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "encounters/EncounterDraw.h"
#include "encounters/EncounterTables.h"
#include "platform/Cp1252.h"
#include "platform/LineFile.h"
#include "tests/encounters/TableText.h"
#include "tests/support/FedRandom.h"
#include "tests/support/RecordedProgress.h"
#include "tests/support/Records.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

using platform::Ansi;
using platform::ModalResult;
using platform::MsgKind;
using testing_support::Die;
using testing_support::FedDice;
using testing_support::NamedRecord;
using testing_support::ScopedRandom;
using testing_support::ScriptedDialogs;
using namespace table_text;

namespace {

// A die of d faces showing v.
Die D(int d, int v) { return {d, v - 1}; }

std::vector<std::string> Names(const platform::Lines& sheet)
{
    std::vector<std::string> names;
    for (const auto& line : sheet) names.push_back(GetField(line, 0));
    return names;
}

// A one-terrain region "Test"/"T": die type, "key=text" entries, hour cells.
std::string TestLine(const std::string& die, std::vector<std::pair<std::string, std::string>> entries,
    std::vector<std::string> hours = {"1d6", "6", "6", "6", "6", "6", "6"})
{
    std::string table, row;
    for (std::size_t i = 0; i < entries.size(); ++i) table += (i ? N : "") + entries[i].first + K + entries[i].second;
    for (std::size_t i = 0; i < hours.size(); ++i) row += (i ? H : "") + hours[i];
    return "Test" + E + "T" + S + die + S + table + S + row;
}

class Draw : public ::testing::Test {
protected:
    void SetUp() override
    {
        tables = platform::ReadLines(std::string(QUELOR_FIXTURES) + "/Plaine.Dat");
        database.assign({NamedRecord("Orque"), NamedRecord("Gobelin"), NamedRecord("Hobgobelin"), NamedRecord("Loup"),
            NamedRecord("Sangsue"), NamedRecord("Crocodile")});
    }

    void Count(const std::string& region, const std::string& terrain, const std::string& count)
    {
        CountDraw(tables, database, region, terrain, count, {sheet});
    }

    void Timed(const std::string& region, const std::string& terrain, const std::string& first, const std::string& last)
    {
        TimedDraw(tables, tables, database, region, terrain, first, last, {sheet});
    }

    platform::Lines tables;
    TMonsterDatabase database;
    platform::Lines sheet;
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(Draw, WorkedExampleCountDrawOfThree)
{
    // 2 on the terrain's 1d6; 4, then 3 on the inline 1d4; 5, then 4 in Marais.
    FedDice dice({D(6, 2), D(6, 4), D(4, 3), D(6, 5), D(4, 4)});
    Count("Plaine", "Herbes", "3");
    EXPECT_EQ(Names(sheet), (std::vector<std::string>{"Orque", "Gobelin", "Crocodile"}));
    EXPECT_EQ(sheet[1], database[1]); // the database record unchanged
    EXPECT_EQ(FieldCount(sheet[2]), field::DatabaseFieldCount);
    EXPECT_EQ(dice.left(), 0u);
}

TEST_F(Draw, WorkedExampleTimedDrawOfOneDay)
{
    // Hour rolls 1, 5, 2, 6, 6, 1: periods 1 and 6 only. Each encounter draws the terrain's
    // die, then the hour within the period.
    for (int u = 0; u < 4; ++u) {
        sheet.clear();
        FedDice dice({D(6, 1), D(6, 6), {4, u}, D(6, 5), D(6, 2), D(6, 6), D(6, 6), D(6, 1), D(6, 1), {4, 3 - u}});
        Timed("Plaine", "Herbes", "1", "1");
        ASSERT_EQ(Names(sheet), (std::vector<std::string>{"Loup", "Orque"}));
        EXPECT_EQ(GetField(sheet[0], field::EncounterTime), Ansi("Jour 1 à ") + std::to_string(7 + u) + " h");
        EXPECT_EQ(GetField(sheet[1], field::EncounterTime), Ansi("Jour 1 à ") + std::to_string(6 - u) + " h");
        EXPECT_EQ(FieldCount(sheet[0]), 37);
        for (int f = 22; f < 36; ++f) EXPECT_EQ(GetField(sheet[0], f), "");
        EXPECT_EQ(sheet[0].substr(0, database[3].size()), database[3]);
        EXPECT_EQ(dice.left(), 0u);
    }
}

TEST_F(Draw, TimedDrawHoursFallInTheirPeriods)
{
    // Every threshold above the die: one encounter per period, in period order.
    tables = {TestLine("1d1  ", {{"1", "Orque"}}, {"1d6", "6", "9", "6", "6", "6", "6"})};
    const int first[] = {0, 7, 11, 15, 19, 23, 3};
    for (int u = 0; u < 4; ++u) {
        sheet.clear();
        std::vector<Die> dice;
        for (int p = 1; p <= 6; ++p) dice.insert(dice.end(), {D(6, 6), D(1, 1), {4, u}});
        FedDice fed(dice);
        Timed("Test", "T", "4", "4");
        ASSERT_EQ(sheet.size(), 6u);
        for (int p = 1; p <= 6; ++p)
            EXPECT_EQ(GetField(sheet[p - 1], field::EncounterTime),
                Ansi("Jour 4 à ") + std::to_string((first[p] + u) % 24) + " h")
                << p << " " << u;
    }
    // Period 5 reaches midnight.
    EXPECT_EQ((first[5] + 1) % 24, 0);
}

TEST_F(Draw, TimedDrawLabelsNegativeDaysAndKeepsDayOrder)
{
    tables = {TestLine("1d1  ", {{"1", "Orque"}}, {"1d6", "1", "", "", "", "", ""})};
    std::vector<Die> dice;
    for (int day = 0; day < 2; ++day) {
        dice.insert(dice.end(), {D(6, 1), D(1, 1), {4, 2}});
        for (int p = 2; p <= 6; ++p) dice.push_back(D(6, 1)); // rolled, but the empty cell never gives one
    }
    FedDice fed(dice);
    Timed("Test", "T", "-1", "0");
    ASSERT_EQ(sheet.size(), 2u);
    EXPECT_EQ(GetField(sheet[0], field::EncounterTime), Ansi("Jour -1 à 9 h"));
    EXPECT_EQ(GetField(sheet[1], field::EncounterTime), Ansi("Jour 0 à 9 h"));
}

TEST_F(Draw, ThresholdsThatAreNotWholeNumbersNeverGiveAnEncounter)
{
    // 2d6: the threshold of a cell that does not convert is 1, below every roll.
    tables = {TestLine("1d1  ", {{"1", "Orque"}}, {"2d6", "", "x", " ", "2 ", "1.5", "-"})};
    std::vector<Die> dice;
    for (int p = 1; p <= 6; ++p) dice.insert(dice.end(), {D(6, 1), D(6, 1)});
    FedDice fed(dice);
    Timed("Test", "T", "1", "1");
    EXPECT_TRUE(sheet.empty());
}

TEST_F(Draw, AnHourDieOfTheSmallestCountDrawsNothing)
{
    // No die rolled, total 0; the threshold of the empty cells is below every whole number.
    tables = {TestLine("1d1  ", {{"1", "Orque"}}, {"-2147483648d6", "", "", "", "", "", ""})};
    FedDice none({});
    Timed("Test", "T", "1", "2");
    EXPECT_TRUE(sheet.empty());
}

TEST_F(Draw, NothingToDraw)
{
    FedDice none({});
    for (const char* count : {"0", "-3"}) Count("Plaine", "Herbes", count);
    Timed("Plaine", "Herbes", "3", "2");
    Timed("Plaine", "", "3", "2"); // a region without terrain, but no day to draw
    Count("", "", "0"); // nothing selected, but no encounter
    EXPECT_TRUE(sheet.empty());
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(Draw, TableReferenceReadsUpToTheSecondHash)
{
    const TableReference ref = ReadTableReference("#Plaine@Marais#suite");
    EXPECT_EQ(ref.region, "Plaine");
    EXPECT_EQ(ref.terrain, "Marais");
    EXPECT_EQ(ReadTableReference("#Plaine@Marais@Sud").terrain, "Marais");
    EXPECT_EQ(ReadTableReference("#Plaine").terrain, "");

    tables[0] = SetField(
        tables[0], 1, SetField(GetField(tables[0], 1), 2, "1-6" + K + "#Plaine@Marais#suite", TerrainPartSeparator));
    FedDice dice({D(6, 3), D(4, 4)});
    EXPECT_EQ(DrawEncounter(tables, "Plaine", "Herbes"), "Crocodile");
}

TEST_F(Draw, TwoLinesOfOneRegionDrawFromTheLater)
{
    tables.push_back(TestLine("1d1  ", {{"1", "Orque"}}));
    tables.push_back("Test" + E + "T" + S + "1d1  " + S + "1" + K + "Loup");
    FedDice dice({D(1, 1)});
    EXPECT_EQ(DrawEncounter(tables, "Test", "T"), "Loup");
}

TEST_F(Draw, AnEmptyTerrainFieldHidesNoTerrain)
{
    // Plaine, an empty field, then Herbes and Marais.
    tables[0] = "Plaine" + E + E + tables[0].substr(tables[0].find(FieldSeparator) + 1);
    FedDice dice({D(4, 4), D(6, 5), D(4, 1)});
    EXPECT_EQ(DrawEncounter(tables, "Plaine", "Marais"), "Crocodile");
    EXPECT_EQ(DrawEncounter(tables, "Plaine", "Herbes"), "Sangsue"); // 5 refers to Plaine@Marais
}

TEST_F(Draw, InlineTables)
{
    struct Case {
        std::string text;
        std::vector<Die> dice; // after the terrain's die
        std::string name;
    };
    const Case cases[] = {
        {"$1d4$Gobelin[1-3]$Hobgobelin[4]", {D(4, 4)}, "Hobgobelin"},
        {"$1d4+1$Gobelin[2]$Loup[3-5-9]", {D(4, 4)}, "Loup"}, // "3-5-9" is 3 to 5
        {"$2d2$Loup[2]x$Orque[3]reste", {D(2, 1), D(2, 2)}, "Orque"}, // after "]" nothing is read
        {"$1d2$#Plaine@Marais[1-2]", {D(2, 1)}, "#Plaine@Marais"}, // not followed
        {"$ 1d2$[1]$Loup[2]", {D(2, 1)}, ""}, // dice as written, leading space
    };
    for (const Case& c : cases) {
        tables = {TestLine("1d1  ", {{"1", c.text}})};
        std::vector<Die> dice = {D(1, 1)};
        dice.insert(dice.end(), c.dice.begin(), c.dice.end());
        FedDice fed(dice);
        EXPECT_EQ(DrawEncounter(tables, "Test", "T"), c.name) << c.text;
    }
}

TEST_F(Draw, FailuresStopTheDrawAndKeepWhatWasAppended)
{
    // Total 1 gives Orque, total 2 leads to the fault; the count draw of 3 rolls 1, then 2.
    struct Case {
        std::vector<std::pair<std::string, std::string>> entries;
        std::vector<Die> afterFault; // dice the fault still asks for
        std::string message; // as UTF-8
    };
    const Case cases[] = {
        // A reference to a terrain whose die type is missing.
        {{{"1", "Orque"}, {"2", "#Plaine@Vide"}}, {}, "'' n'est pas une valeur entière correcte"},
        {{{"1", "Orque"}, {"2", "$1dx$Loup[1]"}}, {}, "'x' n'est pas une valeur entière correcte"},
        {{{"1", "Orque"}, {"2", "$1d2$Loup[1]"}}, {D(2, 2)}, "'' n'est pas une valeur entière correcte"},
        {{{"1", "Orque"}, {"2", "$1d2$Loup[z]$Orque[2]"}}, {D(2, 2)}, "'z' n'est pas une valeur entière correcte"},
        {{{"1", "Orque"}, {"2", "$1d2$Loup$Orque[2]"}}, {D(2, 2)}, "'' n'est pas une valeur entière correcte"},
        {{{"1", "Orque"}, {"a", "Loup"}, {"2", "Loup"}}, {}, "'a' n'est pas une valeur entière correcte"},
        {{{"1", "Orque"}, {"3-x", "Loup"}}, {}, "'x' n'est pas une valeur entière correcte"},
        {{{"1", "Orque"}}, {}, "'' n'est pas une valeur entière correcte"}, // no entry for 2
    };
    for (const Case& c : cases) {
        tables = platform::ReadLines(std::string(QUELOR_FIXTURES) + "/Plaine.Dat");
        tables[0] += E + "Vide";
        tables.push_back(TestLine("1d2  ", c.entries));
        sheet.assign(1, "avant");
        std::vector<Die> dice = {D(2, 1), D(2, 2)};
        dice.insert(dice.end(), c.afterFault.begin(), c.afterFault.end());
        FedDice fed(dice);
        try {
            Count("Test", "T", "3");
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const platform::Exception& e) {
            EXPECT_EQ(platform::Cp1252ToUtf8(e.message()), c.message);
        }
        EXPECT_EQ(Names(sheet), (std::vector<std::string>{"avant", "Orque"})) << c.message;
        EXPECT_EQ(fed.left(), 0u) << c.message;
    }
}

TEST_F(Draw, FailuresOfTheInputsAndTheSelection)
{
    struct Case {
        bool timed;
        std::string region, terrain, first, last; // first is the count of a count draw
        std::string message;
    };
    const Case cases[] = {
        {false, "Plaine", "Herbes", "", "", "'' n'est pas une valeur entière correcte"},
        {false, "Plaine", "Herbes", "2 ", "", "'2 ' n'est pas une valeur entière correcte"},
        {true, "Plaine", "Herbes", "x", "2", "'x' n'est pas une valeur entière correcte"},
        {true, "Plaine", "Herbes", "1", "", "'' n'est pas une valeur entière correcte"},
        // Nothing selected: at the first encounter of a count draw, at once in a timed draw.
        {false, "", "", "2", "", "Index de liste hors limites (-1)"},
        {true, "", "", "", "", "Index de liste hors limites (-1)"},
        // A region without a terrain: the empty die type, the empty hour die.
        {false, "Plaine", "", "1", "", "'' n'est pas une valeur entière correcte"},
        {true, "Plaine", "", "1", "1", "'' n'est pas une valeur entière correcte"},
        // Marais's hour row: its hour die is empty.
        {true, "Plaine", "Marais", "1", "1", "'' n'est pas une valeur entière correcte"},
        {false, "Plaine", "Herbes", "1000001", "", "Nombre de rencontres trop grand : 1000001 (au plus 1000000)"},
        {true, "Plaine", "Herbes", "-2147483648", "2147483647",
            "Période de tirage trop longue : 4294967296 jours (au plus 100000)"},
        {true, "Plaine", "Herbes", "1", "100001", "Période de tirage trop longue : 100001 jours (au plus 100000)"},
    };
    FedDice none({});
    for (const Case& c : cases) {
        try {
            if (c.timed)
                Timed(c.region, c.terrain, c.first, c.last);
            else
                Count(c.region, c.terrain, c.first);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const platform::Exception& e) {
            EXPECT_EQ(platform::Cp1252ToUtf8(e.message()), c.message);
        }
        EXPECT_TRUE(sheet.empty());
    }
}

TEST_F(Draw, TimedDrawFailureKeepsTheEncountersBefore)
{
    tables = {TestLine("1d2  ", {{"1", "Orque"}, {"2", "$1dx$Loup[1]"}})};
    FedDice dice({D(6, 1), D(2, 1), {4, 0}, D(6, 1), D(2, 2)});
    EXPECT_THROW(Timed("Test", "T", "1", "5"), EConvertError);
    ASSERT_EQ(sheet.size(), 1u);
    EXPECT_EQ(GetField(sheet[0], field::EncounterTime), Ansi("Jour 1 à 7 h"));
}

TEST_F(Draw, UnknownMonstersAreReportedAndTheDrawGoesOn)
{
    tables = {TestLine("1d3  ", {{"1", ""}, {"2", "Dahu"}, {"3", "Loup"}})};
    dialogs->answerMessage(ModalResult::OK).answerMessage(ModalResult::OK);
    FedDice dice({D(3, 1), D(3, 2), D(3, 3)});
    Count("Test", "T", "3");
    EXPECT_EQ(Names(sheet), (std::vector<std::string>{"Loup"}));
    const auto shown = dialogs->messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Monstre  Inconnu !"); // the empty name
    EXPECT_EQ(shown[1].text, "Monstre Dahu Inconnu !");
    EXPECT_EQ(shown[1].kind, MsgKind::Plain);
    EXPECT_EQ(shown[1].title, "Quelor 98");
    EXPECT_EQ(shown[1].buttons, platform::mbOK);

    // A database record with the empty name is a monster like another.
    database.assign({NamedRecord(""), NamedRecord("Loup")});
    sheet.clear();
    FedDice again({D(3, 1)});
    Count("Test", "T", "1");
    EXPECT_EQ(Names(sheet), (std::vector<std::string>{""}));
}

// A table renamed or deleted leaves references to it: the draw used to stop there with a
// conversion or list index error that named neither the table nor the row.
TEST_F(Draw, AReferenceToAMissingTableIsReportedAndTheDrawGoesOn)
{
    struct Case {
        const char* what;
        std::string entry; // total 2 of Test@T
        std::string terrain, key, reference; // the table of Test that holds the reference, its row
    };
    const Case cases[] = {
        {"a region the tables lack", "#Nulle@Part", "T", "2", "#Nulle@Part"},
        {"a terrain its region lacks", "#Plaine@Tourbe", "T", "2", "#Plaine@Tourbe"},
        {"no terrain", "#Plaine", "T", "2", "#Plaine"},
        {"an empty name is no terrain", "#Test@", "T", "2", "#Test@"},
        {"met after another reference", "#Test@U", "U", "1", "#Plaine@Nulle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tables = platform::ReadLines(std::string(QUELOR_FIXTURES) + "/Plaine.Dat");
        tables.push_back(
            TestLine("1d2  ", {{"1", "Orque"}, {"2", c.entry}}) + E + "U" + S + "1d1" + S + "1" + K + "#Plaine@Nulle");
        for (bool gathered : {false, true}) {
            SCOPED_TRACE(gathered ? "gathered" : "shown at once");
            sheet.assign(1, "avant");
            dialogs->clear();
            DrawReport report;
            std::vector<Die> dice;
            for (int total : {1, 2, 2, 1}) {
                dice.push_back(D(2, total));
                if (total == 2 && c.terrain == "U") dice.push_back(D(1, 1));
            }
            FedDice fed(dice);
            if (!gathered) dialogs->answerMessage(ModalResult::OK).answerMessage(ModalResult::OK);
            CountDraw(tables, database, "Test", "T", "4",
                {sheet, std::numeric_limits<std::size_t>::max(), gathered ? &report : nullptr});
            EXPECT_EQ(Names(sheet), (std::vector<std::string>{"avant", "Orque", "Orque"}));
            EXPECT_EQ(fed.left(), 0u);
            if (gathered) {
                EXPECT_TRUE(dialogs->shown().empty());
                EXPECT_EQ(report.added, 2u);
                ASSERT_EQ(report.missing.size(), 1u);
                const MissingTable& m = report.missing[0];
                EXPECT_EQ(m.region + "@" + m.terrain + " " + m.key + " " + m.reference,
                    "Test@" + c.terrain + " " + c.key + " " + c.reference);
                EXPECT_EQ(m.times, 2);
                EXPECT_EQ(Utf8(DrawStatusText(report)), "2 rencontres ajoutées");
            } else {
                const auto shown = dialogs->messages();
                ASSERT_EQ(shown.size(), 2u);
                EXPECT_EQ(Utf8(shown[0].text),
                    "La table " + c.terrain + " renvoie à « " + c.reference + " », qui n'existe pas.\nLigne " + c.key
                        + " de la table " + c.terrain
                        + " (région Test) : rencontre non ajoutée. Corrigez le renvoi dans Configuration, Tables.");
                EXPECT_EQ(shown[1].text, shown[0].text);
            }
        }
    }

    // The timed draw passes over it the same way.
    tables = {TestLine("1d2  ", {{"1", "Orque"}, {"2", "#Nulle@Part"}}, {"1d6", "6", "6", "", "", "", ""})};
    sheet.clear();
    DrawReport report;
    FedDice dice({D(6, 1), D(2, 2), D(6, 1), D(2, 1), {4, 0}, D(6, 6), D(6, 6), D(6, 6), D(6, 6)});
    TimedDraw(
        tables, tables, database, "Test", "T", "1", "1", {sheet, std::numeric_limits<std::size_t>::max(), &report});
    ASSERT_EQ(sheet.size(), 1u);
    EXPECT_EQ(GetField(sheet[0], field::EncounterTime), Ansi("Jour 1 à 11 h"));
    ASSERT_EQ(report.missing.size(), 1u);
    EXPECT_EQ(report.missing[0].times, 1);
}

TEST_F(Draw, SameMonsterTwiceGivesTwoCardsFromTheLaterRecord)
{
    database.assign({NamedRecord("Orque", "a"), NamedRecord("Orque", "b")});
    FedDice dice({D(6, 1), D(6, 2)});
    Count("Plaine", "Herbes", "2");
    ASSERT_EQ(sheet.size(), 2u);
    EXPECT_EQ(sheet[0], database[1]);
    EXPECT_EQ(sheet[1], database[1]);
}

TEST_F(Draw, ReferencesThatNeverLeaveAreStopped)
{
    // Every total leads back: the draw stops with its message instead of running for ever.
    tables = {"Test" + E + "T" + S + "1d2  " + S + "1" + K + "#Test@T" + N + "2" + K + "#Test@U" //
        + E + "U" + S + "1d1  " + S + "1" + K + "#Test@T"};
    try {
        DrawEncounter(tables, "Test", "T");
        ADD_FAILURE() << "no error";
    } catch (const ETableLoop& e) {
        EXPECT_EQ(platform::Cp1252ToUtf8(e.message()),
            "Le tirage dans la table Test@T a suivi plus de 1000 renvois de table sans aboutir à un monstre : "
            "vérifiez les renvois (#région@terrain) de ces tables");
    }
    // A loop that a roll leaves ends normally.
    tables = {TestLine("1d2  ", {{"1", "#Test@T"}, {"2", "Loup"}})};
    std::vector<Die> dice(500, D(2, 1));
    dice.push_back(D(2, 2));
    FedDice fed(dice);
    EXPECT_EQ(DrawEncounter(tables, "Test", "T"), "Loup");
}

// A damaged field of megabytes was quoted whole: the box that showed it froze the program for
// minutes. Every text of the tables a message quotes is cut.
TEST_F(Draw, ALongTextOfTheTablesIsQuotedCut)
{
    const std::string huge(100'000, 'y');
    const std::string cut = std::string(80, 'y') + "\x85";
    const std::string region = "R" + huge, terrain = "T" + huge;
    const std::string regionCut = "R" + std::string(79, 'y') + "\x85", terrainCut = "T" + std::string(79, 'y') + "\x85";
    std::string hours = "1d" + huge;
    for (int p = 1; p <= PeriodCount; ++p) hours += H + "6";
    tables = {region + E + terrain + S + "1d" + huge + S + "1" + K + "Loup" + S + hours};
    const std::string where = " du terrain " + terrainCut + Ansi(" de la région ") + regionCut;
    const std::string dieCut = "1d" + std::string(78, 'y') + "\x85";
    EXPECT_EQ(CheckDrawInputs(tables, region, terrain, false, "1", "", "").message,
        Ansi("Le type de dé « ") + dieCut + Ansi(" »") + where
            + Ansi(" ne se tire pas : corrigez-le dans Configuration, Tables."));
    EXPECT_EQ(CheckDrawInputs(tables, region, terrain, true, "", "1", "1").message,
        Ansi("Le dé des horaires « ") + dieCut + Ansi(" »") + where
            + Ansi(" ne se tire pas : corrigez-le dans Configuration, Tables."));

    // A name the database lacks, a key that is not a number, references that never come out.
    tables = {TestLine("1d2  ", {{"1", huge}, {huge, "Loup"}}),
        region + E + terrain + S + "1d1" + S + "1" + K + "#" + region + "@" + terrain};
    {
        DrawReport report;
        FedDice dice({D(2, 1), D(2, 2)});
        CountDraw(tables, database, "Test", "T", "1", {sheet, 10, &report});
        EXPECT_EQ(UnknownMonstersText(report),
            Ansi("Monstre inconnu de la base des monstres, non ajouté à la feuille :\n") + cut + " (table Test@T)");
        try {
            CountDraw(tables, database, "Test", "T", "1", {sheet, 10, &report});
            ADD_FAILURE() << "the key converted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.message(), "'" + cut + Ansi("' n'est pas une valeur entière correcte"));
        }
    }
    {
        ScopedRandom lowest(testing_support::LowestRoll);
        try {
            DrawEncounter(tables, region, terrain);
            ADD_FAILURE() << "no end to the references";
        } catch (const ETableLoop& e) {
            EXPECT_EQ(e.message(),
                Ansi("Le tirage dans la table ") + regionCut + "@" + terrainCut
                    + Ansi(" a suivi plus de 1000 renvois de table sans aboutir à un monstre : vérifiez les renvois "
                           "(#région@terrain) de ces tables"));
        }
    }
    // Without a report, the name is shown at once.
    dialogs->answerMessage(ModalResult::OK);
    FedDice once({D(2, 1)});
    Count("Test", "T", "1");
    EXPECT_EQ(dialogs->messages().back().text, "Monstre " + cut + " Inconnu !");
}

// Each encounter (each day of a timed draw) is told to the progress before it is drawn; the answer
// to stop ends the draw with what it appended still there, for its caller to take back.
TEST_F(Draw, ADrawTellsItsProgressAndStopsWhenAsked)
{
    using testing_support::RecordedProgress;
    RecordedProgress counted(2);
    FedDice dice({D(6, 1), D(6, 1)});
    EXPECT_THROW(
        CountDraw(tables, database, "Plaine", "Herbes", "5", {sheet, 10, nullptr, &counted}), platform::ECancelled);
    EXPECT_EQ(Names(sheet), (std::vector<std::string>{"Orque", "Orque"}));
    EXPECT_EQ(counted.steps, (RecordedProgress::Steps{{0, 5}, {1, 5}, {2, 5}}));

    RecordedProgress days(1);
    FedDice more({D(6, 1), D(6, 1), {4, 0}, D(6, 6), D(6, 6), D(6, 6), D(6, 6), D(6, 6)});
    EXPECT_THROW(TimedDraw(tables, tables, database, "Plaine", "Herbes", "3", "9", {sheet, 10, nullptr, &days}),
        platform::ECancelled);
    EXPECT_EQ(sheet.size(), 3u);
    EXPECT_EQ(days.steps, (RecordedProgress::Steps{{0, 7}, {1, 7}}));
}

// A million encounters once went onto a sheet whose end could no longer be scrolled to.
TEST_F(Draw, AFullSheetStopsTheDrawAndKeepsWhatWasAppended)
{
    tables = {TestLine("1d1", {{"1", "Orque"}}, {"1d1", "1", "1", "1", "1", "1", "1"})};
    sheet = {"Loup"};
    for (bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "horaire" : "nombre");
        sheet.resize(1);
        const DrawTarget target{sheet, 4};
        try {
            if (timed)
                TimedDraw(tables, tables, database, "Test", "T", "1", "5", target);
            else
                CountDraw(tables, database, "Test", "T", "10", target);
            ADD_FAILURE() << "the draw went on";
        } catch (const EDrawTooLarge& e) {
            EXPECT_EQ(
                e.message(), Ansi("La feuille est pleine : elle tient au plus 4 monstres. Le tirage s'arrête là."));
        }
        EXPECT_EQ(Names(sheet), (std::vector<std::string>{"Loup", "Orque", "Orque", "Orque"}));

        // The lines drawn apart from the sheet: the sheet's own count the room.
        platform::Lines drawn;
        const DrawTarget apart{drawn, 4, nullptr, nullptr, 1};
        if (timed)
            EXPECT_THROW(TimedDraw(tables, tables, database, "Test", "T", "1", "5", apart), EDrawTooLarge);
        else
            EXPECT_THROW(CountDraw(tables, database, "Test", "T", "10", apart), EDrawTooLarge);
        EXPECT_EQ(Names(drawn), (std::vector<std::string>{"Orque", "Orque", "Orque"}));
    }
}

// One box per unknown name used to open at each encounter, a hundred for a hundred rats.
TEST_F(Draw, WithAReportUnknownNamesAreGatheredWithTheirTables)
{
    // 1 Dahu; 2 refers to U, which gives "Rat geant"; 3 Loup.
    tables = {TestLine("1d3  ", {{"1", "Dahu"}, {"2", "#Test@U"}, {"3", "Loup"}}, {"1d6", "6", "6", "", "", "", ""}) + E
        + "U" + S + "1d1" + S + "1" + K + "$1d1$Rat geant[1]"};
    for (bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "horaire" : "nombre");
        sheet.clear();
        DrawReport report;
        const DrawTarget target{sheet, std::numeric_limits<std::size_t>::max(), &report};
        if (timed) {
            // Periods 1 and 2 of one day, 4 to 6 never: Dahu, then U.
            FedDice dice({D(6, 1), D(3, 1), D(6, 1), D(3, 2), D(1, 1), D(1, 1), D(6, 1), D(6, 1), D(6, 1), D(6, 1)});
            TimedDraw(tables, tables, database, "Test", "T", "1", "1", target);
        } else {
            FedDice dice({D(3, 1), D(3, 2), D(1, 1), D(1, 1), D(3, 3), D(3, 1)});
            CountDraw(tables, database, "Test", "T", "4", target);
        }
        EXPECT_TRUE(dialogs->shown().empty()); // nothing shown during the draw
        ASSERT_EQ(report.unknown.size(), 2u);
        EXPECT_EQ(report.unknown[0].name, "Dahu");
        EXPECT_EQ(report.unknown[0].region + "@" + report.unknown[0].terrain, "Test@T");
        EXPECT_EQ(report.unknown[0].times, timed ? 1 : 2);
        EXPECT_EQ(report.unknown[1].name, "Rat geant");
        EXPECT_EQ(report.unknown[1].region + "@" + report.unknown[1].terrain, "Test@U"); // the table that gave it
        EXPECT_EQ(report.unknown[1].times, 1);
        EXPECT_EQ(report.added, sheet.size());
        EXPECT_EQ(report.met, timed ? 2u : 4u);
        EXPECT_EQ(report.nothingMet, "");
    }
}

TEST_F(Draw, ADrawThatMeetsNothingSaysSo)
{
    struct Case {
        bool timed;
        std::string first, last; // the count for a count draw
        std::vector<Die> dice;
        std::string said; // UTF-8
    };
    std::vector<Die> sixes(12, D(6, 6)); // Herbes' hour die over two days: above every threshold
    const Case cases[] = {
        {false, "0", "", {}, "Aucune rencontre : le nombre de rencontres demandé est 0"},
        {false, "-3", "", {}, "Aucune rencontre : le nombre de rencontres demandé est -3"},
        {true, "5", "2", {}, "Aucune rencontre du jour 5 au jour 2"},
        {true, "1", "2", sixes, "Aucune rencontre du jour 1 au jour 2"},
        {false, "1", "", {D(6, 1)}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        DrawReport report;
        const DrawTarget target{sheet, std::numeric_limits<std::size_t>::max(), &report};
        FedDice dice(c.dice);
        if (c.timed)
            TimedDraw(tables, tables, database, "Plaine", "Herbes", c.first, c.last, target);
        else
            CountDraw(tables, database, "Plaine", "Herbes", c.first, target);
        EXPECT_EQ(platform::Cp1252ToUtf8(report.nothingMet), c.said);
    }
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST(DrawTexts, StatusSentence)
{
    const std::pair<std::size_t, const char*> cases[] = {{0, "Aucune rencontre ajoutée"}, {1, "1 rencontre ajoutée"},
        {4, "4 rencontres ajoutées"}, {12345, "12 345 rencontres ajoutées"}};
    for (const auto& [added, said] : cases) {
        DrawReport report;
        report.added = added;
        EXPECT_EQ(platform::Cp1252ToUtf8(DrawStatusText(report)), said);
    }
}

TEST(DrawTexts, UnknownMonstersBox)
{
    DrawReport report;
    EXPECT_EQ(UnknownMonstersText(report), "");
    report.NoteUnknown({"Rat geant", "Plaine", "Herbes"});
    EXPECT_EQ(platform::Cp1252ToUtf8(UnknownMonstersText(report)),
        "Monstre inconnu de la base des monstres, non ajouté à la feuille :\nRat geant (table Plaine@Herbes)");
    report.NoteUnknown({"", "Plaine", "Marais"});
    report.NoteUnknown({"Rat geant", "Plaine", "Herbes"});
    report.NoteUnknown({"Rat geant", "Plaine", "Marais"}); // another table: its own line
    EXPECT_EQ(platform::Cp1252ToUtf8(UnknownMonstersText(report)),
        "Monstres inconnus de la base des monstres, non ajoutés à la feuille :\n"
        "Rat geant (table Plaine@Herbes, 2 fois)\n(nom vide) (table Plaine@Marais)\nRat geant (table Plaine@Marais)");

    // A table of misspelt names gives a box of twenty lines and the number of the others.
    DrawReport many;
    for (int i = 0; i < 1000; ++i) many.NoteUnknown({"Rat" + std::to_string(i), "P", "H"});
    const std::string text = UnknownMonstersText(many);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 21);
    EXPECT_NE(text.find("Rat19 (table P@H)\n... et 980 autres"), std::string::npos);
}

TEST(DrawTexts, MissingTablesBox)
{
    DrawReport report;
    EXPECT_EQ(MissingTablesText(report), "");
    const EMissingTable tourbieres("Plaine", Ansi("Tourbières"), "5", "#Plaine@Marais");
    EXPECT_EQ(Utf8(tourbieres.message()),
        "La table Tourbières renvoie à « #Plaine@Marais », qui n'existe pas.\n"
        "Ligne 5 de la table Tourbières (région Plaine) : rencontre non ajoutée. Corrigez le renvoi dans "
        "Configuration, Tables.");
    report.NoteMissing(tourbieres);
    EXPECT_EQ(Utf8(MissingTablesText(report)),
        "La table Tourbières renvoie à « #Plaine@Marais », qui n'existe pas.\n"
        "Ligne 5 de la table Tourbières (région Plaine) : rencontre non ajoutée.\n"
        "Corrigez le renvoi dans Configuration, Tables.");
    report.NoteMissing(tourbieres);
    report.NoteMissing({"Plaine", Ansi("Tourbières"), "6", "#Plaine@Marais"}); // another row: its own lines
    EXPECT_EQ(Utf8(MissingTablesText(report)),
        "La table Tourbières renvoie à « #Plaine@Marais », qui n'existe pas.\n"
        "Ligne 5 de la table Tourbières (région Plaine) : 2 rencontres non ajoutées.\n"
        "La table Tourbières renvoie à « #Plaine@Marais », qui n'existe pas.\n"
        "Ligne 6 de la table Tourbières (région Plaine) : rencontre non ajoutée.\n"
        "Corrigez ces renvois dans Configuration, Tables.");

    DrawReport many;
    for (int i = 0; i < 1000; ++i) many.NoteMissing({"P", "H", std::to_string(i), "#P@X"});
    const std::string text = MissingTablesText(many);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 41);
    EXPECT_NE(text.find("Ligne 19 de la table H (" + Ansi("région") + " P) : rencontre non " + Ansi("ajoutée")
                  + ".\n... et 980 autres\n"),
        std::string::npos);
}

TEST(DrawTexts, MonsterNamesOfAnEntry)
{
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Orque", {"Orque"}}, {"", {}}, {"#Plaine@Marais", {}},
        {"$1d4$Gobelin[1-3]$Hobgobelin[4]", {"Gobelin", "Hobgobelin"}},
        {"$1d4$Gobelin[1-3]$[4]$sans clef$", {"Gobelin"}}, // an item without name or key gives none
        {"$1d2$#Plaine@Marais[1-2]", {"#Plaine@Marais"}}, // a draw returns it as a name
    };
    for (const auto& [entry, names] : cases) EXPECT_EQ(EntryMonsterNames(entry), names) << entry;
}
