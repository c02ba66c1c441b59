// The bestiary without a window: what its columns show and sort by, each filter and their
// combination on a small database, the count, and the draw among the monsters shown.
#include "common/MonsterRecord.h"
#include "database/Bestiary.h"
#include "platform/Cp1252.h"
#include "tests/support/FedRandom.h"
#include "tests/support/Records.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

using platform::Ansi;
using testing_support::FedDice;
using testing_support::FedRandom;
using testing_support::SparseLine;

namespace {

using Names = std::vector<std::string>;

// The rows of Monsters fill these members by position, so a member added or moved here shifts the
// texts after it in every row. All are plain text, as a database line holds them; even XP can be
// "variable" or empty.
struct Monster {
    const char* name;
    const char* climate;
    const char* frequency;
    const char* organisation;
    const char* intelligence;
    const char* treasure;
    const char* alignment;
    const char* ac;
    const char* hitDice;
    const char* size;
    const char* xp;
};

// Eight monsters, in no order, written in UTF-8.
const Monster Monsters[] = {
    {"Orc", "Tout / Collines", "Commune", "Tribu", "Moyenne (8)", "C", "Loyal mauvais", "6", "1", "M (1,80 m)", "15"},
    {"Élan", "Tempéré / Forêts", "Commune", "Troupeau", "Animale (1)", "Néant", "Neutre", "7", "3", "G (2,20 m)", "65"},
    {"Dryade", "Tempéré / Forêts enchantées", "Très rare", "Solitaire", "Haute (14)", "M+Q", "Neutre", "9", "2",
        "M (1,60 m)", "120"},
    {"araignée géante", "Tout / FORÊT", "Peu commune", "Solitaire", "Animale (1)", "Gx2", "Chaotique mauvais", "4",
        "4+4", "G (3 m)", "420"},
    {"Dragon bleu", "Tempéré / Déserts", "Rare", "Solitaire", "Très (12)", "Hx2+T", "Loyal mauvais", "-2", "8 à 16",
        "E (12 m)", "7 000"},
    {"Kobold", "Tout / Souterrains", "Peu commune", "Tribu", "Moyenne (9)", "J+O", "Loyal mauvais", "7", "3à5pv",
        "P (90 cm)", "7"},
    {"Cerf", "Tempéré / Forêts", "Commune", "Troupeau", "Animale (1)", "Néant", "Neutre", "0 ou 8", "3", "G (2 m)",
        "35"},
    {"Éléphant", "Tropical / Plaines", "Rare", "Troupeau", "Semi (3)", "", "Neutre", "", "11", "E (4 m)", "variable"},
};

// Builds one database line per monster, in the order of Monsters. NamesOf relies on that order:
// line i of the database is Monsters[i].
std::vector<std::string> Database()
{
    std::vector<std::string> lines;
    // Ansi turns the UTF-8 of the table into the Windows-1252 that the database holds. Expected
    // values given straight to the bestiary need the same conversion when they have an accent.
    for (const Monster& m : Monsters)
        lines.push_back(SparseLine({{field::Name, Ansi(m.name)}, {field::Climate, Ansi(m.climate)},
            {field::Frequency, Ansi(m.frequency)}, {field::Organisation, Ansi(m.organisation)},
            {field::Intelligence, Ansi(m.intelligence)}, {field::Treasure, Ansi(m.treasure)},
            {field::Alignment, Ansi(m.alignment)}, {field::ArmourClass, Ansi(m.ac)}, {field::HitDice, Ansi(m.hitDice)},
            {field::Size, Ansi(m.size)}, {field::Xp, Ansi(m.xp)}}));
    return lines;
}

// GoogleTest builds a new fixture for each test, so one that reads another database, as
// ANewDatabaseIsReadAgainTheSameOneIsNot does, leaves the others alone.
class BestiaryTest : public ::testing::Test {
protected:
    void SetUp() override { bestiary.Read(Database()); }

    // The names of the lines, in UTF-8.
    std::vector<std::string> NamesOf(const std::vector<int>& lines) const
    {
        std::vector<std::string> names;
        // The index is a position in Database(), not a row on the screen. It names the right
        // monster only while the bestiary holds that full database; once a line is erased, the
        // later indices would name their neighbours.
        for (int i : lines) names.push_back(Monsters[i].name);
        return names;
    }
    std::vector<std::string> Shown(
        const BestiaryFilter& filter, BestiaryColumn column = BestiaryColumn::Name, bool descending = false)
    {
        return NamesOf(bestiary.Shown(filter, column, descending));
    }

    Bestiary bestiary;
};

} // namespace

TEST_F(BestiaryTest, EachColumnSortsInItsOwnOrderAndReverses)
{
    struct Case {
        BestiaryColumn column;
        Names ascending;
    };
    // Equal keys fall back on the name: Cerf and Élan both have level 3 and come as C then E. For
    // the level, "3à5pv" counts as 0 and puts Kobold first, "4+4" counts as 4, and 8 to 16 comes
    // before 11 because the low end decides. Treasure sorts by its text, not its letters: the
    // empty one comes first, while the two "Néant" come after "M+Q".
    const Case cases[] = {
        // French order: accents and case aside.
        {BestiaryColumn::Name,
            {"araignée géante", "Cerf", "Dragon bleu", "Dryade", "Élan", "Éléphant", "Kobold", "Orc"}},
        // Levels as numbers, a range by its low end then its high end; hit points are level 0.
        {BestiaryColumn::Level,
            {"Kobold", "Orc", "Dryade", "Cerf", "Élan", "araignée géante", "Dragon bleu", "Éléphant"}},
        // Numbers, negative ones first; "0 ou 8" by its first number; no number last.
        {BestiaryColumn::ArmourClass,
            {"Dragon bleu", "Cerf", "araignée géante", "Orc", "Élan", "Kobold", "Dryade", "Éléphant"}},
        // "7 000" is seven thousand, not seven; "variable" last.
        {BestiaryColumn::Xp, {"Kobold", "Orc", "Cerf", "Élan", "Dryade", "araignée géante", "Dragon bleu", "Éléphant"}},
        // Texts in French order, equal ones by name.
        {BestiaryColumn::Frequency,
            {"Cerf", "Élan", "Orc", "araignée géante", "Kobold", "Dragon bleu", "Éléphant", "Dryade"}},
        {BestiaryColumn::Climate,
            {"Dragon bleu", "Cerf", "Élan", "Dryade", "Orc", "araignée géante", "Kobold", "Éléphant"}},
        {BestiaryColumn::Treasure,
            {"Éléphant", "Orc", "araignée géante", "Dragon bleu", "Kobold", "Dryade", "Cerf", "Élan"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Shown({}, c.column), c.ascending) << static_cast<int>(c.column);
        // Descending is the exact mirror of ascending, ties and missing values included: by armour
        // class, Éléphant, which has no number, moves from last to first.
        const Names descending(c.ascending.rbegin(), c.ascending.rend());
        EXPECT_EQ(Shown({}, c.column, true), descending) << static_cast<int>(c.column);
    }
}

TEST(BestiaryText, LevelNumberTreasureAndChoiceValues)
{
    // Equal ends give a single number, different ends a range. The "à" makes the expected text
    // need Ansi, as the result is in Windows-1252.
    EXPECT_EQ(LevelText({3, 3}), "3");
    EXPECT_EQ(LevelText({8, 16}), Ansi("8 à 16"));
    EXPECT_EQ(LevelText({0, 0}), "0");
    // A blank between digits only groups them, so "7 000" is 7000, but a word or a slash ends the
    // number: "0 ou 8" gives 0 and "5 / 3" gives 5. A minus sign counts only when it touches its
    // digit, so "- 3" has no number. No number is nullopt and not 0, which is a real value.
    const std::pair<const char*, std::optional<long long>> numbers[]
        = {{"7 000", 7000}, {"15", 15}, {"-2", -2}, {"0 ou 8", 0}, {"5 / 3", 5}, {" 1 400", 1400},
            {"variable", std::nullopt}, {"", std::nullopt}, {"- 3", std::nullopt}, {"12 ", 12}};
    for (const auto& [text, value] : numbers) EXPECT_EQ(LeadingNumber(text), value) << text;
    // Letters are kept once, in the order met: "Q+D+Q" gives "QD". The multiplier of "Hx3" is
    // dropped, and words add nothing: neither the N of "Néant" nor "(en tanière)" yields a letter.
    const std::pair<const char*, const char*> treasures[] = {{"C", "C"}, {"D+Q", "DQ"}, {"Hx3+R+S+T", "HRST"},
        {"Gx2", "G"}, {"Néant", ""}, {"", ""}, {"Q+D+Q", "QD"}, {"A (en tanière)", "A"}, {"x", ""}};
    for (const auto& [text, letters] : treasures) EXPECT_EQ(TreasureLetters(Ansi(text)), letters) << text;
    // The value is what stands before the parenthesis, with the blanks at both ends removed. Inner
    // blanks and the dot of "Gig." stay, and a text that is only a parenthesis gives an empty
    // value.
    const std::pair<const char*, const char*> choices[] = {{"M (1,80 m)", "M"}, {"Faible (6)", "Faible"},
        {"Rare", "Rare"}, {" Très rare ", "Très rare"}, {"(4)", ""}, {"Gig. (8 m)", "Gig."}};
    for (const auto& [text, value] : choices) EXPECT_EQ(ChoiceValue(Ansi(text)), Ansi(value)) << text;
}

TEST_F(BestiaryTest, EachFilterAndTheirCombination)
{
    // Builds a filter with ticks in one field. The choices are an array indexed by ChoiceField,
    // and the values are converted because they are compared with Windows-1252 text.
    auto ticked = [](ChoiceField f, std::vector<const char*> values) {
        BestiaryFilter filter;
        for (const char* v : values) filter.choices[static_cast<std::size_t>(f)].push_back(Ansi(v));
        return filter;
    };
    // Returns a changed copy, so cases can start from {} or from a ticked filter. The first
    // parameter has a named type because {} could not be deduced for an auto one.
    auto with = [](BestiaryFilter filter, auto change) {
        change(filter);
        return filter;
    };
    struct Case {
        const char* what;
        BestiaryFilter filter;
        Names shown;
    };
    // A tick must match the whole value: "Rare" leaves out Dryade, which is "Très rare". Ticks in
    // one field add up, while different fields must all hold. A monster whose XP has no number
    // fails either bound, so Éléphant is missing from both "xp from" and "xp to". Kobold, at level
    // 0, falls outside levels 1 to 3. In "and XP", the herd animals are Cerf, Élan and Éléphant;
    // 35 is below 50 and "variable" is no number, which leaves Élan at 65.
    const Case cases[] = {
        {"nothing", {}, {"araignée géante", "Cerf", "Dragon bleu", "Dryade", "Élan", "Éléphant", "Kobold", "Orc"}},
        {"name", with({}, [](auto& f) { f.search = "el"; }), {"Élan", "Éléphant"}},
        // Part of the climate, accents and case aside.
        {"climate", with({}, [](auto& f) { f.climate = Ansi("forêt"); }),
            {"araignée géante", "Cerf", "Dryade", "Élan"}},
        {"climate upper case", with({}, [](auto& f) { f.climate = "  FORETS ENCH "; }), {"Dryade"}},
        {"climate nowhere", with({}, [](auto& f) { f.climate = "lune"; }), {}},
        {"frequency", ticked(ChoiceField::Frequency, {"Rare"}), {"Dragon bleu", "Éléphant"}},
        {"two frequencies", ticked(ChoiceField::Frequency, {"Rare", "Très rare"}),
            {"Dragon bleu", "Dryade", "Éléphant"}},
        {"organisation", ticked(ChoiceField::Organisation, {"Tribu"}), {"Kobold", "Orc"}},
        {"alignment", ticked(ChoiceField::Alignment, {"Loyal mauvais", "Chaotique mauvais"}),
            {"araignée géante", "Dragon bleu", "Kobold", "Orc"}},
        // A size or an intelligence by its word, whatever its figure.
        {"size", ticked(ChoiceField::Size, {"G"}), {"araignée géante", "Cerf", "Élan"}},
        {"intelligence", ticked(ChoiceField::Intelligence, {"Moyenne"}), {"Kobold", "Orc"}},
        {"value absent", ticked(ChoiceField::Frequency, {"Légendaire"}), {}},
        {"treasure", with({}, [](auto& f) { f.treasure = 'Q'; }), {"Dryade"}},
        {"treasure with a multiplier", with({}, [](auto& f) { f.treasure = 'H'; }), {"Dragon bleu"}},
        {"treasure N is no Néant", with({}, [](auto& f) { f.treasure = 'N'; }), {}},
        {"xp from", with({}, [](auto& f) { f.xpLow = 400; }), {"araignée géante", "Dragon bleu"}},
        {"xp to", with({}, [](auto& f) { f.xpHigh = 35; }), {"Cerf", "Kobold", "Orc"}},
        {"xp both ends included", with({}, [](auto& f) { f.xpLow = 35, f.xpHigh = 65; }), {"Cerf", "Élan"}},
        {"xp the wrong way round", with({}, [](auto& f) { f.xpLow = 65, f.xpHigh = 35; }), {}},
        {"levels", with({}, [](auto& f) { f.levelFiltered = true, f.levelLow = 1, f.levelHigh = 3; }),
            {"Cerf", "Dryade", "Élan", "Orc"}},
        // Forests at levels 1 to 3: every filter must hold.
        {"forests at levels 1 to 3",
            with({}, [](auto& f) { f.climate = "foret", f.levelFiltered = true, f.levelLow = 1, f.levelHigh = 3; }),
            {"Cerf", "Dryade", "Élan"}},
        {"and common",
            with(ticked(ChoiceField::Frequency, {"Commune"}),
                [](auto& f) { f.climate = "foret", f.levelFiltered = true, f.levelLow = 1, f.levelHigh = 3; }),
            {"Cerf", "Élan"}},
        {"and a name",
            with(ticked(ChoiceField::Frequency, {"Commune"}), [](auto& f) { f.climate = "foret", f.search = "c"; }),
            {"Cerf"}},
        {"and XP",
            with(ticked(ChoiceField::Organisation, {"Troupeau"}), [](auto& f) { f.climate = "e", f.xpLow = 50; }),
            {"Élan"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(c.filter), c.shown) << c.what;
    // The filters hold in any column's order, either way.
    BestiaryFilter forests;
    forests.climate = "foret";
    // The four forest monsters have 420, 120, 65 and 35 XP, so the order differs from that of
    // their names.
    EXPECT_EQ(Shown(forests, BestiaryColumn::Xp, true), (Names{"araignée géante", "Dryade", "Élan", "Cerf"}));
    BestiaryFilter named;
    // The search looks anywhere in the name and takes É for e. Six of the eight names match;
    // Kobold and Orc have no such letter.
    named.search = "e";
    EXPECT_EQ(Shown(named), (Names{"araignée géante", "Cerf", "Dragon bleu", "Dryade", "Élan", "Éléphant"}));
    EXPECT_EQ(Shown(named, BestiaryColumn::Name, true),
        (Names{"Éléphant", "Élan", "Dryade", "Dragon bleu", "Cerf", "araignée géante"}));
    // Narrows the same filter instead of making a new one. Orc is common too, but the search has
    // already left it out.
    named.choices[static_cast<std::size_t>(ChoiceField::Frequency)] = {"Commune"};
    EXPECT_EQ(Shown(named, BestiaryColumn::Name, true), (Names{"Élan", "Cerf"}));
    EXPECT_EQ(Shown(named, BestiaryColumn::Xp), (Names{"Cerf", "Élan"}));
}

TEST_F(BestiaryTest, ChoicesListTheValuesHeldOnceInFrenchOrder)
{
    // Values come back in Windows-1252 and are turned into UTF-8 to compare with the literals of
    // this file.
    auto values = [this](ChoiceField f) {
        Names out;
        for (const std::string& v : bestiary.Values(f)) out.push_back(platform::Cp1252ToUtf8(v));
        return out;
    };
    EXPECT_EQ(values(ChoiceField::Frequency), (Names{"Commune", "Peu commune", "Rare", "Très rare"}));
    EXPECT_EQ(values(ChoiceField::Size), (Names{"E", "G", "M", "P"}));
    // Values are merged after the figure is cut off: "Moyenne (8)" and "Moyenne (9)" make one
    // entry, as do the three "Animale (1)".
    EXPECT_EQ(values(ChoiceField::Intelligence), (Names{"Animale", "Haute", "Moyenne", "Semi", "Très"}));
    // The letters of all treasures together, once each and sorted: C, M+Q, G, H+T and J+O. "Néant"
    // adds no N.
    EXPECT_EQ(bestiary.Letters(), "CGHJMOQT");
}

TEST_F(BestiaryTest, ANewDatabaseIsReadAgainTheSameOneIsNot)
{
    BestiaryFilter frequency;
    // Index 0 is the frequency, the first of the choice fields. "Rare" has no accent, so it needs
    // no conversion.
    frequency.choices[0] = {"Rare"};
    frequency.search = "d";
    EXPECT_EQ(Shown(frequency), (Names{"Dragon bleu"}));
    // Database() builds a new vector, so the lines are compared by content; false says that
    // nothing was read again.
    EXPECT_FALSE(bestiary.Read(Database()));
    std::vector<std::string> changed = Database();
    // Index 4 is the dragon's place in Monsters. A row inserted before it would make this erase
    // another monster.
    changed.erase(changed.begin() + 4); // the dragon
    EXPECT_TRUE(bestiary.Read(changed));
    EXPECT_EQ(bestiary.size(), 7u);
    EXPECT_EQ(bestiary.Shown(frequency, BestiaryColumn::Xp, false).size(), 0u);
    frequency.search.clear();
    // Without the search, Éléphant is the one "Rare" monster left. It also keeps that value in the
    // list, which is why there are still four frequencies.
    EXPECT_EQ(bestiary.Shown(frequency, BestiaryColumn::Xp, false).size(), 1u);
    EXPECT_EQ(bestiary.Values(ChoiceField::Frequency).size(), 4u);
}

TEST(BestiaryCount, SaysHowManyAreShownOutOfTheDatabase)
{
    // The number shown decides between singular and plural; the size of the database has no part
    // in it.
    EXPECT_EQ(CountText(37, 208), "37 monstres sur 208");
    EXPECT_EQ(CountText(208, 208), "208 monstres sur 208");
    // French puts none and one in the singular.
    EXPECT_EQ(CountText(1, 208), "1 monstre sur 208");
    EXPECT_EQ(CountText(0, 208), "0 monstre sur 208");
    EXPECT_EQ(CountText(0, 0), "0 monstre sur 0");
}

TEST(BestiaryDraw, EveryRowCanBeDrawnAndOnlyRowsShown)
{
    // Nothing selected: each answer of the generator is its row.
    for (int answer = 0; answer < 5; ++answer) {
        // Each pair holds the number of choices that must be asked for and the answer to give.
        // With -1, no row is to be avoided, so all five rows are in the draw.
        FedDice dice({{5, answer}});
        EXPECT_EQ(RandomRow(5, -1), answer);
        EXPECT_TRUE(dice.AllUsed());
    }
    // Drawn again: another row, every other row reachable, never outside the list.
    for (int current = 0; current < 5; ++current) {
        std::set<int> drawn;
        // With a current row, the draw is among four choices, not five, so the row to avoid never
        // costs a second draw.
        for (int answer = 0; answer < 4; ++answer) {
            FedDice dice({{4, answer}});
            const int row = RandomRow(5, current);
            EXPECT_NE(row, current);
            EXPECT_GE(row, 0);
            EXPECT_LT(row, 5);
            drawn.insert(row);
        }
        // Four different rows between 0 and 4, none of them the current one, must be all the
        // others.
        EXPECT_EQ(drawn.size(), 4u) << current;
    }
    // One row: it, without asking; none: no row.
    FedRandom none({});
    // A single row is returned even when it is the current one, since there is no other. As a
    // result, -1 means that there is no row to select.
    EXPECT_EQ(RandomRow(1, 0), 0);
    EXPECT_EQ(RandomRow(1, -1), 0);
    EXPECT_EQ(RandomRow(0, -1), -1);
}
