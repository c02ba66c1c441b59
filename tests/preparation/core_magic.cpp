// The magic item tables: the cursor, main table, sub-tables, references and prefixed references,
// failures of tables that do not answer and the line or table they name, chains of references,
// and the button's 100 attempts.
// Every roll is fed, and each answer is checked against the n that Random(n) was asked for.
#include "common/Errors.h"
#include "common/RandomSource.h"
#include "platform/Cp1252.h"
#include "preparation/Magic.h"
#include "preparation/Treasure.h"
#include "tests/support/FedRandom.h"

#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using platform::Ansi;
using platform::Lines;
using testing_support::ConstantRoll;
using testing_support::D100;
using testing_support::D20;
using testing_support::Die;
using testing_support::FedDice;
using testing_support::Pick;
using testing_support::ScopedRandom;

namespace {

// Marks a prefixed entry in the tables and separates the fields of the treasure lines further
// down. It is a string of its own because a hex escape takes in the hex digits after it:
// "\x1bAnneau" in one literal would read the A as part of the escape.
const std::string Esc = "\x1b";

// The small example file, line by line.
Lines Example()
{
    return {
        "1-60 Potions",
        "61-100 Anneaux",
        "Potions",
        "Table des potions",
        "1-15 Potion de soins",
        "16-20 /Potions rares",
        "Potions rares",
        "Table des potions rares",
        "1-20 Potion de force",
        "Anneaux",
        "sous-table 1-2",
        "1 Sous-table A",
        "1-10 Anneau de protection",
        "11-20 " + Esc + "Anneau et +Potions rares",
        "***",
        "2 Sous-table B",
        "1-20 Anneau de chaleur",
        "***",
    };
}

// Replaces one line and keeps the others at their numbers. The lines come by value, so the change
// is made to a copy. The index is not checked here and must name an existing line.
Lines With(Lines lines, std::size_t at, std::string line)
{
    lines[at] = std::move(line);
    return lines;
}
Lines Without(Lines lines, std::size_t at)
{
    // Iterator offsets are signed, hence the cast from size_t.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
    return lines;
}
// Adds lines after the last one, so the existing line numbers stay true and an added table whose
// name is already there comes second.
Lines Plus(Lines lines, const Lines& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// One draw and its outcome, shared by the three suites below. A null failure means that the draw
// must answer with expected; otherwise it must throw EMagicTable with that message, and expected
// is not looked at.
struct Case {
    const char* what;
    Lines tables;
    const char* table; // nullptr: DrawMagicItem over low..high
    // The bounds of the main-table roll. They are not used when a table is named, and such cases
    // put 0 and 0.
    int low, high;
    // In the order the draw asks for them: the main roll if there is one, then the d20 of the
    // table, then the choice of sub-table, then the d20 of a table referred to. The d20 comes
    // before the sub-table is chosen: a main roll of 61 in the example is followed by D20(10),
    // then Pick(1, 2, 1).
    std::vector<Die> fed;
    std::string expected; // when it does not fail
    // UTF-8 as in the source; the test converts it with Ansi before comparing.
    const char* failure = nullptr; // the message of the failure
};

// googletest finds this overload through the type's namespace and shows the case's name in its
// reports instead of the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class MagicDraw : public ::testing::TestWithParam<Case> { };

// Runs one case through either entry point, compares the item or the message, then checks that the
// draw asked for as many rolls as were fed. That last check catches a draw that gives the right
// text but stops rolling too early.
TEST_P(MagicDraw, GivesTheItemOrFails)
{
    const Case& c = GetParam();
    FedDice fed(c.fed);
    // One lambda for both outcomes, so that a case expected to fail makes exactly the same call as
    // one expected to answer.
    auto draw = [&] {
        // DrawMagicItem takes its bounds as text, so the numbers are written out first.
        return c.table ? DrawFromTable(c.tables, c.table)
                       : DrawMagicItem(c.tables, std::to_string(c.low), std::to_string(c.high));
    };
    if (!c.failure) {
        EXPECT_EQ(draw(), c.expected);
    } else {
        // A try block rather than EXPECT_THROW, because the message is compared and not just the
        // type.
        try {
            draw();
            // Not fatal, so the count of unused rolls below is still checked.
            ADD_FAILURE() << "the draw answered";
        } catch (const EMagicTable& e) {
            EXPECT_EQ(e.message(), Ansi(c.failure));
        }
    }
    EXPECT_EQ(fed.left(), 0u) << "rolls fed but not asked";
}

// The example file as it is.
INSTANTIATE_TEST_SUITE_P(ExampleFile, MagicDraw,
    ::testing::Values(
        Case{"roll 1, die 1: potion table", Example(), nullptr, 1, 100, {D100(1), D20(1)}, "Potion de soins"},
        Case{"roll 60, die 15", Example(), nullptr, 1, 100, {D100(60), D20(15)}, "Potion de soins"},
        Case{
            "die 16 follows the reference", Example(), nullptr, 1, 100, {D100(60), D20(16), D20(7)}, "Potion de force"},
        Case{"roll 61, block 1, die 10", Example(), nullptr, 1, 100, {D100(61), D20(10), Pick(1, 2, 1)},
            "Anneau de protection"},
        Case{"block 1, die 11: prefix and a draw", Example(), nullptr, 1, 100,
            {D100(100), D20(11), Pick(1, 2, 1), D20(20)}, "Anneau et Potion de force"},
        Case{"block 2 skips block 1 to its ***", Example(), nullptr, 1, 100, {D100(61), D20(1), Pick(1, 2, 2)},
            "Anneau de chaleur"},
        Case{"a narrower main roll", Example(), nullptr, 61, 100, {Pick(61, 100, 61), D20(20), Pick(1, 2, 2)},
            "Anneau de chaleur"},
        Case{"a table drawn by name", Example(), "Potions rares", 0, 0, {D20(20)}, "Potion de force"}));

// The example file changed one line at a time.
INSTANTIATE_TEST_SUITE_P(Variants, MagicDraw,
    ::testing::Values(Case{"the first of two same-named tables",
                          Plus(Example(), {"Potions", "Table des fausses potions", "1-20 Potion fausse"}), "Potions", 0,
                          0, {D20(1)}, "Potion de soins"},
        Case{"the first matching main-table line", With(Example(), 1, "1-100 Anneaux"), nullptr, 1, 100,
            {D100(30), D20(1)}, "Potion de soins"},
        Case{"prefix joined with no space", With(Example(), 13, "11-20 " + Esc + "Anneau+Potions rares"), "Anneaux", 0,
            0, {D20(11), Pick(1, 2, 1), D20(1)}, "AnneauPotion de force"},
        Case{"prefixed reference without +", With(Example(), 13, "11-20 " + Esc + "Potions rares"), "Anneaux", 0, 0,
            {D20(11), Pick(1, 2, 1), D20(1)}, "Potion de force"},
        Case{"text before sous-table is a title", With(Example(), 10, "Table des anneaux, sous-table 1-2"), "Anneaux",
            0, 0, {D20(5), Pick(1, 2, 2)}, "Anneau de chaleur"},
        Case{"prefixes add up along the chain",
            Plus(Example(),
                {"Grand", "t", "1-20 " + Esc + "Grand +Petit", "Petit", "t", "1-20 " + Esc + "anneau +Feu", "Feu", "t",
                    "1-20 de feu"}),
            "Grand", 0, 0, {D20(1), D20(2), D20(3)}, "Grand anneau de feu"},
        Case{"an entry text keeps its inner spaces", With(Example(), 8, "1-20 Potion  de   force "), "Potions rares", 0,
            0, {D20(3)}, "Potion  de   force "},
        Case{"...but it answers on 15", Plus(Example(), {"Bottes", "Table", "1-15 Bottes de course"}), "Bottes", 0, 0,
            {D20(15)}, "Bottes de course"}));

// The example file broken one way at a time: each failure names the table or the line.
INSTANTIATE_TEST_SUITE_P(Faults, MagicDraw,
    ::testing::Values(
        // The scan reaches a line that is not a key line, or the end of the lines.
        Case{"a table covering 1 to 15 fails on 16", Without(Example(), 5), "Potions", 0, 0, {D20(16)}, "",
            "Magie.Dat, table « Potions » : aucune entrée pour le dé 16 "
            "(la ligne 6, « Potions rares », n'est pas une ligne de tirage)"},
        Case{"the same, at the end of the file", Plus(Example(), {"Bottes", "Table", "1-15 Bottes de course"}),
            "Bottes", 0, 0, {D20(16)}, "",
            "Magie.Dat, table « Bottes » : aucune entrée pour le dé 16 avant la fin du fichier"},
        Case{"a key that is not a number", With(Example(), 4, "1-x5 Potion de soins"), "Potions", 0, 0, {D20(1)}, "",
            "Magie.Dat, table « Potions » : aucune entrée pour le dé 1 "
            "(la ligne 5, « 1-x5 Potion de soins », n'est pas une ligne de tirage)"},
        Case{"a block covering 1 to 15 runs into ***", With(Example(), 16, "1-15 Anneau de chaleur"), "Anneaux", 0, 0,
            {D20(16), Pick(1, 2, 2)}, "",
            "Magie.Dat, table « Anneaux », sous-table de la ligne 16 : aucune entrée pour le dé 16 "
            "(la ligne 18, « *** », n'est pas une ligne de tirage)"},
        Case{"a sub-table roll with no block", With(Example(), 10, "sous-table 1-3"), "Anneaux", 0, 0,
            {D20(1), Pick(1, 3, 3)}, "",
            "Magie.Dat, table « Anneaux » : aucune sous-table pour le tirage 3 avant la fin du fichier"},
        Case{"a block line that is not a key", With(Example(), 15, "Sous-table B"), "Anneaux", 0, 0,
            {D20(1), Pick(1, 2, 2)}, "",
            "Magie.Dat, table « Anneaux » : aucune sous-table pour le tirage 2 "
            "(la ligne 16, « Sous-table B », n'est pas une ligne de sous-table)"},
        Case{"a block without its ***", Without(With(Example(), 10, "sous-table 1-3"), 17), "Anneaux", 0, 0,
            {D20(1), Pick(1, 3, 3)}, "",
            "Magie.Dat, table « Anneaux » : la sous-table de la ligne 16 ne finit pas par « *** »"},
        Case{"a sub-table range that is not a number", With(Example(), 10, "sous-table 1-x"), "Anneaux", 0, 0, {D20(1)},
            "",
            "Magie.Dat, table « Anneaux » : 'x' n'est pas une valeur entière correcte "
            "dans la plage de sous-tables « 1-x » (ligne 11)"},
        Case{"a sub-table range without -", With(Example(), 10, "sous-table 2"), "Anneaux", 0, 0, {D20(1)}, "",
            "Magie.Dat, table « Anneaux » : « - » absent de la plage de sous-tables « 2 » (ligne 11)"},
        Case{"a table that no line names", Example(), "Baguettes", 0, 0, {D20(1)}, "",
            "Magie.Dat : la table « Baguettes » n'existe pas"},
        Case{"a reference to no table", With(Example(), 5, "16-20 /Potions royales"), "Potions", 0, 0,
            {D20(20), D20(1)}, "",
            "Magie.Dat, ligne 6 (table « Potions ») : la table « Potions royales » n'existe pas"},
        Case{"a prefixed reference to no table", With(Example(), 13, "11-20 " + Esc + "Anneau et +Potions royales"),
            "Anneaux", 0, 0, {D20(11), Pick(1, 2, 1), D20(1)}, "",
            "Magie.Dat, ligne 14 (table « Anneaux ») : la table « Potions royales » n'existe pas"},
        Case{"a main-table line naming no table", With(Example(), 1, "61-100 Bagues"), nullptr, 1, 100,
            {D100(61), D20(1)}, "", "Magie.Dat, ligne 2 (table principale) : la table « Bagues » n'existe pas"},
        Case{"a table name on the last line", Plus(Example(), {"Bottes"}), "Bottes", 0, 0, {D20(1)}, "",
            "Magie.Dat, table « Bottes » : le fichier finit à son nom (ligne 19), sans en-tête ni entrées"},
        Case{"a main table that does not cover the roll", Example(), nullptr, 101, 101, {Pick(101, 101, 101)}, "",
            "Magie.Dat, table principale : aucune ligne pour le tirage 101 "
            "(la ligne 3, « Potions », n'est pas une ligne de tirage)"},
        Case{"a main table that ends the file", {"1-50 Potions"}, nullptr, 51, 51, {Pick(51, 51, 51)}, "",
            "Magie.Dat, table principale : aucune ligne pour le tirage 51 avant la fin du fichier"},
        Case{"no tables at all", Lines{}, nullptr, 1, 100, {D100(1)}, "", "Magie.Dat : le fichier est vide ou absent"},
        Case{"no tables, a table by name", Lines{}, "Potions", 0, 0, {D20(1)}, "",
            "Magie.Dat : le fichier est vide ou absent"}));

// A damaged line of megabytes was quoted whole: the box that showed it froze the program for
// minutes. Every text of the file a failure quotes is cut.
TEST(MagicFaults, ALongLineIsQuotedCut)
{
    const std::string huge(1'000'000, 'y');
    // What is expected of a cut text: its first 80 characters, then the single byte that is the
    // ellipsis in Windows-1252. The byte is joined outside Ansi, which is given UTF-8 text, where
    // \x85 alone is not a character.
    const std::string cut = std::string(80, 'y') + "\x85";
    struct Long {
        const char* what;
        Lines tables;
        std::string table;
        // Already in the encoding of the program's messages, unlike Case::failure: the pieces go
        // through Ansi one by one and the result is compared as it is.
        std::string message;
    };
    // The cut applies to each quoted text by itself. In the sub-table case the bad number keeps 80
    // y, while the range quoted after it keeps "1-" and 78 y, again 80 characters. In the circle
    // the long name is cut and the names around it stay whole.
    const Long cases[] = {
        {"a line that is not a key line", With(Example(), 4, huge), "Potions",
            Ansi("Magie.Dat, table « Potions » : aucune entrée pour le dé 20 (la ligne 5, « ") + cut
                + Ansi(" », n'est pas une ligne de tirage)")},
        {"a reference to no table", With(Example(), 5, "16-20 /" + huge), "Potions",
            Ansi("Magie.Dat, ligne 6 (table « Potions ») : la table « ") + cut + Ansi(" » n'existe pas")},
        {"a table name on the last line", Plus(Example(), {huge}), huge,
            Ansi("Magie.Dat, table « ") + cut
                + Ansi(" » : le fichier finit à son nom (ligne 19), sans en-tête ni "
                       "entrées")},
        {"a sub-table range", With(Example(), 10, "sous-table 1-" + huge), "Anneaux",
            Ansi("Magie.Dat, table « Anneaux » : '") + cut
                + Ansi("' n'est pas une valeur entière correcte dans la plage de sous-tables « 1-")
                + std::string(78, 'y') + "\x85" + Ansi(" » (ligne 11)")},
        {"a circle through a long name", {"A", "t", "1-20 /" + huge, huge, "t", "1-20 /A"}, "A",
            Ansi("Magie.Dat : renvois sans fin entre les tables : A > ") + cut + " > A"},
    };
    // A 20 falls in the 16-20 line of the second case and in the 1-20 lines of the circle, and it
    // makes the scan of the first case reach the damaged line, past the entry for 16-20 that would
    // otherwise not be sought. One source therefore serves the whole list.
    ScopedRandom rolls(testing_support::HighestRoll); // every die shows 20
    for (const Long& c : cases) {
        try {
            DrawFromTable(c.tables, c.table);
            // Not fatal: the remaining cases still run, and the name tells which one answered.
            ADD_FAILURE() << c.what << ": the draw answered";
        } catch (const EMagicTable& e) {
            EXPECT_EQ(e.message(), c.message) << c.what;
        }
    }
}

// Both bounds are converted before a roll is asked for: a bad upper bound fails even though the
// lower one is good. An empty bound is an error too, not a zero.
TEST(MagicRange, ANonNumberFailsBeforeAnyRoll)
{
    // Nothing is fed, since neither call may get as far as a roll.
    FedDice fed({});
    EXPECT_THROW(DrawMagicItem(Example(), "1", "x"), EConvertError);
    EXPECT_THROW(DrawMagicItem(Example(), "", "100"), EConvertError);
}

// Read gives the current line and moves down by one. Past the last line it throws rather than
// giving an empty text, and First makes the cursor usable again after that failure.
TEST(LineCursor, ReadsDownAndFailsPastTheEnd)
{
    const Lines lines{"a", "b"};
    LineCursor cursor(lines);
    EXPECT_EQ(cursor.Read(), "a");
    EXPECT_EQ(cursor.Read(), "b");
    try {
        cursor.Read();
        FAIL() << "read past the end";
    } catch (const EListError& e) {
        // The index counts from 0: with two lines, the third read asks for index 2.
        EXPECT_EQ(e.message(), "Index de liste hors limites (2)");
    }
    cursor.First();
    EXPECT_EQ(cursor.Read(), "a");
}

// The first space divides a line: the key is before it and the text after it, inner spaces kept.
// Without a space the whole line is both key and text, as for "***"; with nothing after the space
// the text is empty.
TEST(MagicLine, KeyAndText)
{
    EXPECT_EQ(MagicLineKey("11-20 Anneau de feu"), "11-20");
    EXPECT_EQ(MagicLineText("11-20 Anneau de feu"), "Anneau de feu");
    EXPECT_EQ(MagicLineKey("***"), "***");
    EXPECT_EQ(MagicLineText("***"), "***");
    EXPECT_EQ(MagicLineText("5 "), "");
}

// ---- Chains of references --------------------------------------------------------------------

// T0 refers to T1, ..., T(n-1) to Tn, which gives "fin".
Lines Chain(int references)
{
    // Three lines for each table: name, title, entry. Chain(2) gives T0, T1 and T2, nine lines in
    // which T0 leads to T1, T1 to T2, and T2 answers "fin". So n references need n + 1 tables.
    Lines lines;
    for (int i = 0; i < references; ++i) {
        lines.push_back("T" + std::to_string(i));
        lines.push_back("t");
        // The range 1-20 takes in any d20, so the path does not depend on the rolls.
        lines.push_back("1-20 /T" + std::to_string(i + 1));
    }
    lines.push_back("T" + std::to_string(references));
    lines.push_back("t");
    lines.push_back("1-20 fin");
    return lines;
}

// The limit is inclusive: MaxMagicReferences references still reach "fin", and one more throws
// EMagicChain. No table comes twice in these chains, so it is their length that stops the draw and
// not a repeated name.
TEST(MagicChain, AHundredReferencesAreFollowedOneMoreFails)
{
    ScopedRandom rolls(ConstantRoll(0)); // the same answer: for draws that would never end
    EXPECT_EQ(DrawFromTable(Chain(MaxMagicReferences), "T0"), "fin");
    EXPECT_THROW(DrawFromTable(Chain(MaxMagicReferences + 1), "T0"), EMagicChain);
}

// A set of tables whose references come back to "A", where the test starts, so one of them must
// have that name.
struct Circle {
    const char* what;
    Lines tables;
    // Just the names along the circle; the test puts the fixed start of the sentence before them.
    std::string message;
};

void PrintTo(const Circle& c, std::ostream* os) { *os << c.what; }

class MagicCircle : public ::testing::TestWithParam<Circle> { };

// The message must show one turn of the circle, from "A" back to "A", however many turns were made
// before the draw gave up.
TEST_P(MagicCircle, StopsAndNamesTheCircle)
{
    ScopedRandom rolls(ConstantRoll(0)); // the same answer: for draws that would never end
    try {
        DrawFromTable(GetParam().tables, "A");
        FAIL() << "the circle ended";
    } catch (const EMagicChain& e) {
        EXPECT_EQ(e.message(), "Magie.Dat : renvois sans fin entre les tables : " + GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Circles, MagicCircle,
    ::testing::Values(Circle{"two tables", {"A", "t", "1-20 /B", "B", "t", "1-20 /A"}, "A > B > A"},
        Circle{"itself", {"A", "t", "1-20 /A"}, "A > A"},
        // Each turn adds to the prefix: the bound also keeps it short.
        Circle{"prefixed", {"A", "t", "1-20 " + Esc + "encore +B", "B", "t", "1-20 /C", "C", "t", "1-20 " + Esc + "A"},
            "A > B > C > A"}));

// ---- The items' field ---------------------------------------------------------------------------

TEST(MagicItems, JoinedBySemicolonsWithoutSpacesAroundOrEmptyItems)
{
    struct Join {
        std::string items, item, expected;
    };
    // The item is trimmed at both ends, and " ; " is put in only when there is something on both
    // sides of it. A blank item leaves the field unchanged, and an item that already holds " ; "
    // is added as it stands.
    const Join cases[] = {
        {"", "Potion de soins", "Potion de soins"},
        {"Potion de soins", "Anneau de chaleur", "Potion de soins ; Anneau de chaleur"},
        {"", "  Anneau et Potion de force ", "Anneau et Potion de force"},
        {"Orbe", "Lanterne ; Potion", "Orbe ; Lanterne ; Potion"}, // the items of another code
        {"Orbe", "   ", "Orbe"},
        {"Orbe", "", "Orbe"},
        {"", " ", ""},
    };
    for (const Join& c : cases) {
        // A copy, because AppendMagicItem changes its first argument and the original is needed
        // for the failure text.
        std::string items = c.items;
        AppendMagicItem(items, c.item);
        EXPECT_EQ(items, c.expected) << "'" << c.items << "' + '" << c.item << "'";
    }
}

// ---- The button: up to 100 attempts ------------------------------------------------------------

Lines Treasures()
{
    // Builds one treasure line: the code, six fields with the same filler, then the magic field,
    // with Esc before each field. Magic must come seventh after the code. The fed sequences hold
    // no roll for the six fillers.
    auto line = [](const std::string& code, const std::string& magic) {
        std::string l = code;
        for (int kind = 1; kind <= 6; ++kind) l += Esc + "100% 1-1";
        return l + Esc + magic;
    };
    // The magic field reads as a chance, a number of items and the main-table range. A gives one
    // item at each attempt, B one time in two. N has no chance, and Z passes its chance but gives
    // 0 items. X asks for a roll of 101, which the example's main table does not cover, and C
    // rolls over 1-20 for the tables made of a circle.
    return {line("A", "100% 1 1-100"), line("B", "50% 1 1-100"), line("N", "0%"), line("Z", "100% 0 1-100"),
        line("X", "50% 1 101-101"), line("C", "100% 1 1-20")};
}

// One press of the button: the treasure codes typed, the magic tables, the rolls fed and the four
// things the search reports.
struct Attempts {
    const char* field;
    Lines magic;
    std::vector<Die> fed;
    MagicOutcome outcome;
    std::string items; // the box starts with "ancien"
    // Attempts completed without a failure. One that fails is not counted: X comes out empty at
    // its first attempt, fails in its second and gives 1.
    int attempts;
    const char* failure = ""; // the message when Failed
};

void PrintTo(const Attempts& a, std::ostream* os) { *os << a.field; }

// The count must not be negative: the cast to an unsigned size would turn it into a huge one.
std::vector<Die> Times(int count, Die die) { return std::vector<Die>(static_cast<std::size_t>(count), die); }
// Joins two sequences in the order they are to be rolled; the first comes by value, so the
// caller's own is left as it was.
std::vector<Die> Then(std::vector<Die> a, const std::vector<Die>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::string Apology = "Désolé, mais même après 100 tirages je ne trouve pas d'objets magiques !";
class MagicButton : public ::testing::TestWithParam<Attempts> { };

// The search starts with "ancien" in the box. Items found replace that text rather than being
// added to it, and a hundred empty attempts leave the box empty. The message is compared for each
// outcome, an empty one being required when items are found.
TEST_P(MagicButton, DrawsUntilItemsComeOut)
{
    const Attempts& a = GetParam();
    FedDice fed(a.fed);
    const MagicSearch search = DrawMagicUntilFound(Treasures(), a.magic, a.field, "ancien");
    EXPECT_EQ(search.outcome, a.outcome);
    EXPECT_EQ(search.items, a.items);
    EXPECT_EQ(search.attempts, a.attempts);
    // No default branch, so that a compiler can warn when an outcome is added and not handled
    // here.
    switch (a.outcome) {
    case MagicOutcome::Found:
        EXPECT_EQ(search.message, "");
        break;
    case MagicOutcome::NotFound:
        EXPECT_EQ(search.message, Ansi(Apology));
        break;
    case MagicOutcome::Failed:
        EXPECT_EQ(search.message, Ansi(a.failure));
        break;
    }
    EXPECT_EQ(fed.left(), 0u) << "rolls fed but not asked";
}

// B shows the count: 51 misses its 50% twice, 50 passes, then 61, D20(1) and the second sub-table
// give the ring at attempt 3. In A+Q the item already drawn for A is dropped when Q is not
// recognised. For X, {1, 0} is the one-sided roll of 101-101: Random(1) answers 0, hence 101. For
// C, one d20 for the first table and one for each reference allowed are all used, so the circle is
// followed to the limit before it fails.
INSTANTIATE_TEST_SUITE_P(Attempts, MagicButton,
    ::testing::Values(Attempts{"A", Example(), {D100(100), D100(1), D20(1)}, MagicOutcome::Found, "Potion de soins", 1},
        Attempts{"B", Example(), {D100(51), D100(51), D100(50), D100(61), D20(1), Pick(1, 2, 2)}, MagicOutcome::Found,
            "Anneau de chaleur", 3},
        Attempts{"A+Bx2", Example(), {D100(1), D100(1), D20(1), D100(51), D100(1), D100(1), D20(1)},
            MagicOutcome::Found, "Potion de soins ; Potion de soins", 1},
        // Names of several words stay apart: two items, not six words.
        Attempts{"A+A", Example(), {D100(1), D100(61), D20(11), Pick(1, 2, 1), D20(5), D100(1), D100(1), D20(1)},
            MagicOutcome::Found, "Anneau et Potion de force ; Potion de soins", 1},
        // Every chance fails, or every item count is 0: a hundred empty attempts.
        Attempts{"N", Example(), Times(100, D100(1)), MagicOutcome::NotFound, "", 100},
        Attempts{"Z", Example(), Times(100, D100(1)), MagicOutcome::NotFound, "", 100},
        Attempts{"B", Example(), Then(Times(99, D100(51)), {D100(50), D100(1), D20(1)}), MagicOutcome::Found,
            "Potion de soins", 100},
        // A failure at the first attempt leaves the box; a later one leaves the empty attempt before.
        // An unknown code names the whole field, any other failure its own place.
        Attempts{"Q", Example(), {}, MagicOutcome::Failed, "ancien", 0, "lettre code trésor non reconnue : Q"},
        Attempts{"A+Q", Example(), {D100(1), D100(1), D20(1)}, MagicOutcome::Failed, "ancien", 0,
            "lettre code trésor non reconnue : A+Q"},
        Attempts{"X", Example(), {D100(51), D100(1), {1, 0}}, MagicOutcome::Failed, "", 1,
            "Magie.Dat, table principale : aucune ligne pour le tirage 101 "
            "(la ligne 3, « Potions », n'est pas une ligne de tirage)"},
        Attempts{"A", Lines{}, {D100(1), D100(1)}, MagicOutcome::Failed, "ancien", 0,
            "Magie.Dat : le fichier est vide ou absent"},
        Attempts{"C", {"1-20 A", "A", "t", "1-20 /B", "B", "t", "1-20 /A"},
            Then({D100(1), Pick(1, 20, 1)}, Times(MaxMagicReferences + 1, D20(1))), MagicOutcome::Failed, "ancien", 0,
            "Magie.Dat : renvois sans fin entre les tables : A > B > A"}));

} // namespace
