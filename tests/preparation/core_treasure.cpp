// The treasure draw: chances, amounts, repetitions and sums of one kind, the magic items and their
// spaces, the failures, and the seven boxes of the button. Every roll is fed, and each answer is
// checked against the n that Random(n) was asked for.
#include "common/Errors.h"
#include "common/UnitUtiles.h"
#include "platform/Cp1252.h"
#include "preparation/Magic.h"
#include "preparation/Treasure.h"
#include "tests/preparation/FedDice.h"

#include <deque>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using platform::Ansi;
using platform::Lines;
using namespace fed;

namespace {

const Die Fixed{1, 0}; // an amount such as 5-5

const std::string Esc = "\x1b";
const std::string NotRecognised = "lettre code trésor non reconnue : ";

// A code line: copper first, the kinds not given are "0%".
std::string Code(const std::string& code, std::vector<std::string> entries)
{
    entries.resize(7, "0%");
    std::string line = code;
    for (const std::string& entry : entries) line += Esc + entry;
    return line;
}

std::string Magic(const std::string& code, const std::string& entry)
{
    return Code(code, {"0%", "0%", "0%", "0%", "0%", "0%", entry});
}

const Lines Treasures = {
    Code("A", {"100% 5-5"}),
    Code("B", {"100% 1-1"}),
    Code("T", {"100% 10-10"}),
    Code("C", {"30% 2-7"}),
    Code("N", {"0%"}),
    Code("O", {"50%"}),
    Code("E", {""}),
    Code("P", {"50"}),
    Code("R", {"100%"}),
    Code("S", {"100% 5"}),
    Code("V", {"100% 2000000000-2000000000"}),
    Code("A ", {"100% 7-7"}), // only a treasure field with a space finds it
    Code("F", {"100% 1-1", "100% 2-2", "100% 3-3", "100% 4-4", "100% 5-5", "100% 6-6", "100% 1 1-50"}),
    Code("G", {"100% 1-1", "100% 2-2", "", "100% 4-4"}),
    Code("H", {"100% 1-1", "100% 2-2", "100% 3-3", "100% 4-4", "100% 5-5", "100% 6-6", "100% 1 101-101"}),
    Magic("M", "100% 2 1-100"),
    Magic("L", "100% 1 1-50"),
    Magic("K", "100% 1 1-50 + 1 51-100"),
    Magic("J", "100% 1-3 51-100"),
    Magic("U", "100% 0 1-100"),
    Magic("Y", "100% 1000000 1-100"),
    Magic("X", "100% 1 101-101"),
    Magic("W", "100%"),
    Code("A", {"100% 99-99"}), // the first line of a code is used
};

const Lines MagicTables = {
    "1-50 Petits", "51-100 Grands", "Petits", "Objets petits", "1-10 Bague", "11-20 Dague",
    "Grands",      "Objets grands", "1-20 Bouclier",
};

enum class Fails { No, Yes };

struct KindCase {
    const char* field;
    int kind;
    std::vector<Die> fed;
    std::string expected;
    Fails fails = Fails::No;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.field << " kind " << c.kind; }

class TreasureKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(TreasureKind, DrawsOneKindOverTheField)
{
    const KindCase& c = GetParam();
    Fed fed(c.fed);
    if (c.fails == Fails::No)
        EXPECT_EQ(DrawTreasureKind(Treasures, MagicTables, c.field, c.kind), c.expected);
    else
        EXPECT_THROW(DrawTreasureKind(Treasures, MagicTables, c.field, c.kind), platform::Exception);
    EXPECT_EQ(fed.left(), 0u) << "rolls fed but not asked";
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, TreasureKind,
    ::testing::Values(
        KindCase{"A", 1, {D100(100), Fixed}, "5"},
        KindCase{"Ax3", 1, {D100(1), Fixed, D100(2), Fixed, D100(3), Fixed}, "15"},
        KindCase{"T+B", 1, {D100(1), Fixed, D100(1), Fixed}, "11"},
        KindCase{"C", 1, {D100(30), Pick(2, 7, 5)}, "5"}, // the chance is "at most P"
        KindCase{"C", 1, {D100(31)}, ""},
        KindCase{"N", 1, {D100(1)}, ""},          // "0%" is never there, and valid
        KindCase{"O", 1, {D100(51)}, ""},         // an absent kind reads nothing after the chance
        KindCase{"A+N", 1, {D100(1), Fixed, D100(1)}, "5"},
        KindCase{"N+Nx2", 1, {D100(1), D100(1), D100(1)}, ""}, // empty, not "0"
        KindCase{"Ax0", 1, {}, ""},
        KindCase{"Ax-2+B", 1, {D100(1), Fixed}, "1"},
        KindCase{"", 1, {}, ""},
        KindCase{"A+", 1, {D100(1), Fixed}, "5"},
        KindCase{"A + B", 1, {D100(1), Fixed}, "", Fails::Yes}, // "A " is a code, " B" is not
        KindCase{"F", 4, {D100(1), Fixed}, "4"},
        KindCase{"F", 6, {D100(1), Fixed}, "6"}));

INSTANTIATE_TEST_SUITE_P(
    MagicItems, TreasureKind,
    ::testing::Values(
        // Each item is followed by a space, and each code's items by one more before them.
        KindCase{"M", 7, {D100(1), D100(1), D20(1), D100(100), D20(20)}, " Bague Bouclier "},
        KindCase{"L+L", 7, {D100(1), Pick(1, 50, 1), D20(11), D100(1), Pick(1, 50, 50), D20(10)},
                 " Dague  Bague "},
        KindCase{"K", 7, {D100(1), Pick(1, 50, 50), D20(20), Pick(51, 100, 51), D20(1)}, " Dague Bouclier "},
        KindCase{"J", 7, {D100(1), Pick(1, 3, 2), Pick(51, 100, 60), D20(1), Pick(51, 100, 99), D20(5)},
                 " Bouclier Bouclier "},
        KindCase{"U", 7, {D100(1)}, ""},
        KindCase{"N", 7, {D100(1)}, ""},
        KindCase{"M", 1, {D100(1)}, ""}));

INSTANTIATE_TEST_SUITE_P(
    Failures, TreasureKind,
    ::testing::Values(
        KindCase{"Q", 1, {}, "", Fails::Yes},
        KindCase{"E", 1, {D100(1)}, "", Fails::Yes},  // an empty entry: its chance is not a number
        KindCase{"E", 1, {D100(100)}, "", Fails::Yes}, // ...whatever the roll
        KindCase{"P", 1, {D100(1)}, "", Fails::Yes},  // no "%"
        KindCase{"R", 1, {D100(1)}, "", Fails::Yes},  // nothing after the "%"
        KindCase{"O", 1, {D100(50)}, "", Fails::Yes}, // the same, when it is there
        KindCase{"S", 1, {D100(1)}, "", Fails::Yes},  // no "-" in the amount
        KindCase{"Axy", 1, {}, "", Fails::Yes},
        KindCase{"Vx2", 1, {D100(1), Fixed, D100(1), Fixed}, "", Fails::Yes}, // the sum overflows
        KindCase{"Ax10001", 1, {}, "", Fails::Yes},   // refused before anything is drawn
        KindCase{"Y", 7, {D100(1)}, "", Fails::Yes},
        KindCase{"X", 7, {D100(1), Fixed}, "", Fails::Yes}, // the main table does not cover 101
        KindCase{"W", 7, {D100(1)}, "", Fails::Yes}));

TEST(TreasureEntry, AnUnknownCodeIsNamed)
{
    Fed fed({});
    try {
        DrawTreasureEntry(Treasures, MagicTables, "Q", 1);
        FAIL() << "Q was found";
    } catch (const ETreasureCode& e) {
        EXPECT_EQ(e.message(), Ansi(NotRecognised) + "Q");
    }
    EXPECT_THROW(DrawTreasureEntry({}, MagicTables, "A", 1), ETreasureCode);
}

TEST(TreasureEntry, TheFirstLineOfACodeIsUsed)
{
    Fed fed({D100(1), Fixed});
    EXPECT_EQ(DrawTreasureEntry(Treasures, MagicTables, "A", 1), "5");
}

TEST(TreasureEntry, TheSpaceAfterThePercentIsAnyCharacter)
{
    Fed fed({D100(1), Pick(3, 4, 4)});
    EXPECT_EQ(DrawTreasureEntry({Code("A", {"100%_3-4"})}, MagicTables, "A", 1), "4");
}

TEST(TreasureKind, AHugeMagicTreasureFailsQuickly)
{
    // Within the bounds: 1000 entry draws of 10 items.
    const Lines treasures{Magic("I", "100% 10 1-100"), Magic("J", "100% 1000 1-100")};
    SetRandomSource([](int) { return 0; });
    EXPECT_EQ(DrawTreasureKind(treasures, MagicTables, "Ix100", 7).size(), 100u * (1 + 10 * 6));
    EXPECT_THROW(DrawTreasureKind(treasures, MagicTables, "Jx2", 7), platform::Exception);
    SetRandomSource({});
}

TEST(TreasureKind, GroupsOfNoItemCountAsOne)
{
    // The magic search draws the field up to a hundred times: a field of empty groups fails at
    // its first attempt rather than holding the program for minutes.
    const Lines treasures{Magic("Z", "100% 0 1-100"), Magic("E", "100% 0 1-100 + 0 1-100")};
    SetRandomSource([](int) { return 0; });
    EXPECT_EQ(DrawTreasureKind(treasures, MagicTables, "Zx1000", 7), "");
    EXPECT_THROW(DrawTreasureKind(treasures, MagicTables, "Zx1001", 7), platform::Exception);
    EXPECT_THROW(DrawTreasureKind(treasures, MagicTables, "Ex501", 7), platform::Exception);
    const MagicSearch search = DrawMagicUntilFound(treasures, MagicTables, "Ex501", "avant");
    EXPECT_EQ(search.outcome, MagicOutcome::Failed);
    EXPECT_EQ(search.attempts, 0);
    EXPECT_EQ(search.items, "avant");
    SetRandomSource({});
}

// ---- The seven boxes ---------------------------------------------------------------------------

const TreasureBoxes Old{"pc", "pa", "po", "pp", "pierres", "art", "magie"};

struct BoxCase {
    const char* field;
    Lines treasures;
    std::vector<Die> fed;
    TreasureBoxes boxes;
    int written;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.field; }

class TreasureButton : public ::testing::TestWithParam<BoxCase> {};

TEST_P(TreasureButton, FillsTheBoxesInOrderUntilAKindFails)
{
    const BoxCase& c = GetParam();
    Fed fed(c.fed);
    const TreasureDraw draw = DrawTreasure(c.treasures, MagicTables, c.field, Old);
    EXPECT_EQ(draw.boxes, c.boxes);
    EXPECT_EQ(draw.written, c.written);
    EXPECT_EQ(draw.failed, c.written < TreasureKindCount);
    EXPECT_EQ(draw.message, draw.failed ? Ansi(NotRecognised) + c.field : std::string());
    EXPECT_EQ(fed.left(), 0u) << "rolls fed but not asked";
}

std::vector<Die> SixFixed()
{
    std::vector<Die> fed;
    for (int kind = 1; kind <= 6; ++kind) {
        fed.push_back(D100(1));
        fed.push_back(Fixed);
    }
    return fed;
}
std::vector<Die> Then(std::vector<Die> a, const std::vector<Die>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TreasureButton,
    ::testing::Values(
        BoxCase{"F", Treasures, Then(SixFixed(), {D100(1), Pick(1, 50, 20), D20(1)}),
                {"1", "2", "3", "4", "5", "6", " Bague "}, 7},
        BoxCase{"Ax0", Treasures, {}, {"", "", "", "", "", "", ""}, 7},
        BoxCase{"A", Treasures, {D100(1), Fixed, D100(1), D100(1), D100(1), D100(1), D100(1), D100(1)},
                {"5", "", "", "", "", "", ""}, 7},
        // A's copper is drawn, then Z fails before the copper box is written.
        BoxCase{"A+Z+B", Treasures, {D100(1), Fixed}, Old, 0},
        BoxCase{"G", Treasures, {D100(1), Fixed, D100(1), Fixed, D100(1)},
                {"1", "2", "po", "pp", "pierres", "art", "magie"}, 2},
        BoxCase{"H", Treasures, Then(SixFixed(), {D100(1), Fixed}), {"1", "2", "3", "4", "5", "6", "magie"}, 6},
        BoxCase{"A", Lines{}, {}, Old, 0}));

} // namespace
