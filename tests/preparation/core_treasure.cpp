// The treasure draw: chances, amounts, repetitions and sums of one kind, the magic items and their
// spaces, the failures and the line, code or field they name, and the seven boxes of the button.
// Every roll is fed, and each answer is checked against the n that Random(n) was asked for.
#include "common/Errors.h"
#include "common/RandomSource.h"
#include "platform/Cp1252.h"
#include "preparation/Magic.h"
#include "preparation/Treasure.h"
#include "tests/support/FedRandom.h"

#include <deque>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using platform::Ansi;
using platform::Lines;
using testing_support::D100;
using testing_support::D20;
using testing_support::Die;
using testing_support::FedDice;
using testing_support::LowestRoll;
using testing_support::Pick;
using testing_support::ScopedRandom;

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
    Code("A", {"100% 5-5"}), Code("B", {"100% 1-1"}), Code("T", {"100% 10-10"}), Code("C", {"30% 2-7"}),
    Code("N", {"0%"}), Code("O", {"50%"}), Code("E", {""}), Code("P", {"50"}), Code("R", {"100%"}),
    Code("S", {"100% 5"}), Code("V", {"100% 2000000000-2000000000"}),
    Code("A ", {"100% 7-7"}), // only a treasure field with a space finds it
    Code("F", {"100% 1-1", "100% 2-2", "100% 3-3", "100% 4-4", "100% 5-5", "100% 6-6", "100% 1 1-50"}),
    Code("G", {"100% 1-1", "100% 2-2", "", "100% 4-4"}),
    Code("H", {"100% 1-1", "100% 2-2", "100% 3-3", "100% 4-4", "100% 5-5", "100% 6-6", "100% 1 101-101"}),
    Magic("M", "100% 2 1-100"), Magic("L", "100% 1 1-50"), Magic("K", "100% 1 1-50 + 1 51-100"),
    Magic("J", "100% 1-3 51-100"), Magic("U", "100% 0 1-100"), Magic("Y", "100% 1000000 1-100"),
    Magic("X", "100% 1 101-101"), Magic("W", "100%"), Code("A", {"100% 99-99"}), // the first line of a code is used
    Code("Ch", {"x% 1-2"}), Code("Mt", {"100% 1-x"}), Code("Wd", {"100% 0-2147483647"}), Magic("Nb", "100% x 1-100"),
    Magic("Pl", "100% 2"), Magic("Tr", "100% 1 100"), Magic("Rg", "100% 1 1-x"),
    Magic("Nul", "100% 0 x"), // a group of no item reads no range
};

const Lines MagicTables = {
    "1-50 Petits",
    "51-100 Grands",
    "Petits",
    "Objets petits",
    "1-10 Bague",
    "11-20 Dague",
    "Grands",
    "Objets grands",
    "1-20 Bouclier",
};

struct KindCase {
    const char* field;
    int kind;
    std::vector<Die> fed;
    std::string expected;
    const char* failure = nullptr; // the message of the failure
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.field << " kind " << c.kind; }

class TreasureKind : public ::testing::TestWithParam<KindCase> { };

TEST_P(TreasureKind, DrawsOneKindOverTheField)
{
    const KindCase& c = GetParam();
    FedDice fed(c.fed);
    if (!c.failure) {
        EXPECT_EQ(DrawTreasureKind(Treasures, MagicTables, c.field, c.kind), c.expected);
    } else {
        try {
            DrawTreasureKind(Treasures, MagicTables, c.field, c.kind);
            ADD_FAILURE() << "the draw answered";
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.message(), Ansi(c.failure));
        }
    }
    EXPECT_EQ(fed.left(), 0u) << "rolls fed but not asked";
}

INSTANTIATE_TEST_SUITE_P(Amounts, TreasureKind,
    ::testing::Values(KindCase{"A", 1, {D100(100), Fixed}, "5"},
        KindCase{"Ax3", 1, {D100(1), Fixed, D100(2), Fixed, D100(3), Fixed}, "15"},
        KindCase{"T+B", 1, {D100(1), Fixed, D100(1), Fixed}, "11"},
        KindCase{"C", 1, {D100(30), Pick(2, 7, 5)}, "5"}, // the chance is "at most P"
        KindCase{"C", 1, {D100(31)}, ""}, KindCase{"N", 1, {D100(1)}, ""}, // "0%" is never there, and valid
        KindCase{"O", 1, {D100(51)}, ""}, // an absent kind reads nothing after the chance
        KindCase{"A+N", 1, {D100(1), Fixed, D100(1)}, "5"},
        KindCase{"N+Nx2", 1, {D100(1), D100(1), D100(1)}, ""}, // empty, not "0"
        KindCase{"Ax0", 1, {}, ""}, KindCase{"Ax-2+B", 1, {D100(1), Fixed}, "1"}, KindCase{"", 1, {}, ""},
        KindCase{"A+", 1, {D100(1), Fixed}, "5"},
        KindCase{"A + B", 1, {D100(1), Fixed}, "", "lettre code trésor non reconnue :  B"}, // "A " is a code
        KindCase{"F", 4, {D100(1), Fixed}, "4"}, KindCase{"F", 6, {D100(1), Fixed}, "6"}));

INSTANTIATE_TEST_SUITE_P(MagicItems, TreasureKind,
    ::testing::Values(
        // Items are joined by " ; ", within one code and from one code to the next alike.
        KindCase{"M", 7, {D100(1), D100(1), D20(1), D100(100), D20(20)}, "Bague ; Bouclier"},
        KindCase{"L+L", 7, {D100(1), Pick(1, 50, 1), D20(11), D100(1), Pick(1, 50, 50), D20(10)}, "Dague ; Bague"},
        KindCase{"K", 7, {D100(1), Pick(1, 50, 50), D20(20), Pick(51, 100, 51), D20(1)}, "Dague ; Bouclier"},
        KindCase{"J", 7, {D100(1), Pick(1, 3, 2), Pick(51, 100, 60), D20(1), Pick(51, 100, 99), D20(5)},
            "Bouclier ; Bouclier"},
        KindCase{"L", 7, {D100(1), Pick(1, 50, 1), D20(1)}, "Bague"}, KindCase{"U", 7, {D100(1)}, ""},
        KindCase{"N", 7, {D100(1)}, ""}, KindCase{"M", 1, {D100(1)}, ""}, KindCase{"Nul", 7, {D100(1)}, ""}));

// An unknown code is named as it is; a line of Tresor.Dat by its number, code and kind; a fault of
// the treasure field by the field; a fault of Magie.Dat by that file.
INSTANTIATE_TEST_SUITE_P(Failures, TreasureKind,
    ::testing::Values(KindCase{"Q", 1, {}, "", "lettre code trésor non reconnue : Q"},
        KindCase{"A+Q", 1, {D100(1), Fixed}, "", "lettre code trésor non reconnue : Q"},
        KindCase{"E", 1, {D100(1)}, "", "Tresor.Dat, ligne 7 (code « E »), Cuivre : entrée vide"},
        KindCase{"E", 1, {D100(100)}, "", "Tresor.Dat, ligne 7 (code « E »), Cuivre : entrée vide"}, // any roll
        KindCase{"G", 3, {D100(1)}, "", "Tresor.Dat, ligne 14 (code « G »), Or : entrée vide"},
        KindCase{"P", 1, {D100(1)}, "", "Tresor.Dat, ligne 8 (code « P »), Cuivre : « % » absent de l'entrée « 50 »"},
        KindCase{"Ch", 1, {D100(1)}, "",
            "Tresor.Dat, ligne 25 (code « Ch »), Cuivre : 'x' n'est pas une valeur entière correcte "
            "dans la chance de l'entrée « x% 1-2 »"},
        KindCase{"R", 1, {D100(1)}, "",
            "Tresor.Dat, ligne 9 (code « R »), Cuivre : pas de montant après la chance dans l'entrée « 100% »"},
        KindCase{"O", 1, {D100(50)}, "", // the same, when it is there
            "Tresor.Dat, ligne 6 (code « O »), Cuivre : pas de montant après la chance dans l'entrée « 50% »"},
        KindCase{"S", 1, {D100(1)}, "", "Tresor.Dat, ligne 10 (code « S »), Cuivre : « - » absent du montant « 5 »"},
        KindCase{"Mt", 1, {D100(1)}, "",
            "Tresor.Dat, ligne 26 (code « Mt »), Cuivre : 'x' n'est pas une valeur entière correcte "
            "dans le montant « 1-x »"},
        KindCase{"Wd", 1, {D100(1)}, "",
            "Tresor.Dat, ligne 27 (code « Wd »), Cuivre : Débordement d'entier dans le montant « 0-2147483647 »"},
        KindCase{"Nb", 7, {D100(1)}, "",
            "Tresor.Dat, ligne 28 (code « Nb »), Objets magiques : 'x' n'est pas une valeur entière correcte "
            "dans le nombre d'objets « x »"},
        KindCase{"Pl", 7, {D100(1)}, "",
            "Tresor.Dat, ligne 29 (code « Pl »), Objets magiques : plage de tirage absente du groupe « 2 »"},
        KindCase{"Tr", 7, {D100(1)}, "",
            "Tresor.Dat, ligne 30 (code « Tr »), Objets magiques : « - » absent de la plage de tirage « 100 »"},
        KindCase{"Rg", 7, {D100(1)}, "",
            "Tresor.Dat, ligne 31 (code « Rg »), Objets magiques : 'x' n'est pas une valeur entière correcte "
            "dans la plage de tirage « 1-x »"},
        KindCase{"W", 7, {D100(1)}, "",
            "Tresor.Dat, ligne 23 (code « W »), Objets magiques : groupe d'objets vide dans l'entrée « 100% »"},
        KindCase{"Axy", 1, {}, "",
            "Trésor « Axy » : 'y' n'est pas une valeur entière correcte dans le nombre de répétitions de « Axy »"},
        KindCase{"Vx2", 1, {D100(1), Fixed, D100(1), Fixed}, "",
            "Trésor « Vx2 », Cuivre : Débordement d'entier dans la somme des montants"},
        KindCase{"Ax10001", 1, {}, "", // refused before anything is drawn
            "Trésor « Ax10001 » : trop de tirages demandés (10000 au plus)"},
        KindCase{"Y", 7, {D100(1)}, "", "Trésor « Y » : trop d'objets magiques demandés (1000 au plus)"},
        KindCase{"X", 7, {D100(1), Fixed}, "", // the main table does not cover 101
            "Magie.Dat, table principale : aucune ligne pour le tirage 101 "
            "(la ligne 3, « Petits », n'est pas une ligne de tirage)"}));

TEST(TreasureEntry, AnUnknownCodeIsNamed)
{
    FedDice fed({});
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
    FedDice fed({D100(1), Fixed});
    EXPECT_EQ(DrawTreasureEntry(Treasures, MagicTables, "A", 1), "5");
}

TEST(TreasureEntry, TheSpaceAfterThePercentIsAnyCharacter)
{
    FedDice fed({D100(1), Pick(3, 4, 4)});
    EXPECT_EQ(DrawTreasureEntry({Code("A", {"100%_3-4"})}, MagicTables, "A", 1), "4");
}

TEST(TreasureKind, AHugeMagicTreasureFailsQuickly)
{
    // Within the bounds: 1000 entry draws of 10 items.
    const Lines treasures{Magic("I", "100% 10 1-100"), Magic("J", "100% 1000 1-100")};
    ScopedRandom rolls(LowestRoll);
    // A thousand "Bague", joined by " ; ".
    EXPECT_EQ(DrawTreasureKind(treasures, MagicTables, "Ix100", 7).size(), 1000u * 5 + 999u * 3);
    EXPECT_THROW(DrawTreasureKind(treasures, MagicTables, "Jx2", 7), platform::Exception);
}

TEST(TreasureKind, GroupsOfNoItemCountAsOne)
{
    // The magic search draws the field up to a hundred times: a field of empty groups fails at
    // its first attempt rather than holding the program for minutes.
    const Lines treasures{Magic("Z", "100% 0 1-100"), Magic("E", "100% 0 1-100 + 0 1-100")};
    ScopedRandom rolls(LowestRoll);
    EXPECT_EQ(DrawTreasureKind(treasures, MagicTables, "Zx1000", 7), "");
    EXPECT_THROW(DrawTreasureKind(treasures, MagicTables, "Zx1001", 7), platform::Exception);
    EXPECT_THROW(DrawTreasureKind(treasures, MagicTables, "Ex501", 7), platform::Exception);
    const MagicSearch search = DrawMagicUntilFound(treasures, MagicTables, "Ex501", "avant");
    EXPECT_EQ(search.outcome, MagicOutcome::Failed);
    EXPECT_EQ(search.attempts, 0);
    EXPECT_EQ(search.items, "avant");
}

// ---- The seven boxes ---------------------------------------------------------------------------

const TreasureBoxes Old{"pc", "pa", "po", "pp", "pierres", "art", "magie"};

struct BoxCase {
    const char* field;
    Lines treasures;
    std::vector<Die> fed;
    TreasureBoxes boxes;
    int written;
    const char* failure = ""; // the message when a kind fails
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.field; }

class TreasureButton : public ::testing::TestWithParam<BoxCase> { };

TEST_P(TreasureButton, FillsTheBoxesInOrderUntilAKindFails)
{
    const BoxCase& c = GetParam();
    FedDice fed(c.fed);
    const TreasureDraw draw = DrawTreasure(c.treasures, MagicTables, c.field, Old);
    EXPECT_EQ(draw.boxes, c.boxes);
    EXPECT_EQ(draw.written, c.written);
    EXPECT_EQ(draw.failed, c.written < TreasureKindCount);
    EXPECT_EQ(draw.message, Ansi(c.failure));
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

INSTANTIATE_TEST_SUITE_P(Boxes, TreasureButton,
    ::testing::Values(BoxCase{"F", Treasures, Then(SixFixed(), {D100(1), Pick(1, 50, 20), D20(1)}),
                          {"1", "2", "3", "4", "5", "6", "Bague"}, 7},
        BoxCase{"Ax0", Treasures, {}, {"", "", "", "", "", "", ""}, 7},
        BoxCase{"A", Treasures, {D100(1), Fixed, D100(1), D100(1), D100(1), D100(1), D100(1), D100(1)},
            {"5", "", "", "", "", "", ""}, 7},
        // A's copper is drawn, then Z fails before the copper box is written: an unknown code
        // names the whole field.
        BoxCase{"A+Z+B", Treasures, {D100(1), Fixed}, Old, 0, "lettre code trésor non reconnue : A+Z+B"},
        BoxCase{"G", Treasures, {D100(1), Fixed, D100(1), Fixed, D100(1)},
            {"1", "2", "po", "pp", "pierres", "art", "magie"}, 2,
            "Tresor.Dat, ligne 14 (code « G »), Or : entrée vide"},
        BoxCase{"H", Treasures, Then(SixFixed(), {D100(1), Fixed}), {"1", "2", "3", "4", "5", "6", "magie"}, 6,
            "Magie.Dat, table principale : aucune ligne pour le tirage 101 "
            "(la ligne 3, « Petits », n'est pas une ligne de tirage)"},
        BoxCase{"A", Lines{}, {}, Old, 0, "lettre code trésor non reconnue : A"}));

} // namespace
