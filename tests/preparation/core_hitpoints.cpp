// Hit dice in all their forms, the hit-point line of a group, the number present; every draw fed
// from a known sequence so the values are exact.
#include "common/Errors.h"
#include "common/RandomSource.h"
#include "platform/Cp1252.h"
#include "preparation/HitPoints.h"
#include "tests/support/FedRandom.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <vector>

using platform::Ansi;

namespace {

const char* FormName(HitDiceForm form)
{
    switch (form) {
    case HitDiceForm::Unrecognised:
        return "Unrecognised";
    case HitDiceForm::DiceCount:
        return "DiceCount";
    case HitDiceForm::HitPointRange:
        return "HitPointRange";
    case HitDiceForm::DiceCountRange:
        return "DiceCountRange";
    case HitDiceForm::DicePlusHitPoints:
        return "DicePlusHitPoints";
    case HitDiceForm::FixedHitPoints:
        return "FixedHitPoints";
    }
    return "?";
}

// Random(n) answers from a fed list; each answer must lie in 0..n-1 and every one must be used.
class FedRandom : public ::testing::Test {
protected:
    void Feed(const std::vector<int>& values)
    {
        fed_.reset();
        fed_.emplace(values);
    }
    void TearDown() override { fed_.reset(); }
    bool AllUsed() const { return !fed_ || fed_->AllUsed(); }
    // The n of each Random(n).
    std::vector<int> Asked() const { return fed_ ? fed_->asked() : std::vector<int>{}; }

private:
    std::optional<testing_support::FedRandom> fed_;
};

struct Row {
    const char* text; // UTF-8 source, "à" converted
    HitDiceForm form;
    const char* count;
    const char* modifier;
    const char* low;
    const char* high;
    std::vector<int> fed; // the draws of one monster
    std::vector<int> asked; // the n of each draw
    const char* value; // one monster's hit points; nullptr: conversion error
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.text; }

class HitDiceTable : public FedRandom, public ::testing::WithParamInterface<Row> { };

} // namespace

TEST_P(HitDiceTable, ClassifiesAndRollsOneMonster)
{
    const Row& row = GetParam();
    const HitDice h = ClassifyHitDice(Ansi(row.text));
    ASSERT_EQ(FormName(h.form), std::string(FormName(row.form)));
    if (row.form == HitDiceForm::Unrecognised) {
        Feed({});
        EXPECT_EQ(HitPointsLine(h, 3), "");
        return;
    }
    EXPECT_EQ(h.count, Ansi(row.count));
    EXPECT_EQ(h.modifier, Ansi(row.modifier));
    EXPECT_EQ(h.low, Ansi(row.low));
    EXPECT_EQ(h.high, Ansi(row.high));

    Feed(row.fed);
    if (row.value) {
        EXPECT_EQ(RollHitPoints(h), row.value);
    } else {
        EXPECT_THROW(RollHitPoints(h), EConvertError);
    }
    EXPECT_EQ(Asked(), row.asked);
    EXPECT_TRUE(AllUsed());
}

using F = HitDiceForm;
INSTANTIATE_TEST_SUITE_P(EveryRow, HitDiceTable,
    ::testing::Values(
        // Whole number: that many d8.
        Row{"4", F::DiceCount, "4", "0", "", "", {0, 1, 2, 3}, {8, 8, 8, 8}, "10"},
        Row{"0", F::DiceCount, "0", "0", "", "", {}, {}, "1"},
        // "+" without "à": dice plus a modifier added once.
        Row{"4+2", F::DiceCount, "4", "2", "", "", {7, 7, 7, 7}, {8, 8, 8, 8}, "34"},
        Row{"4 + 2", F::DiceCount, "4", "2", "", "", {0, 0, 0, 0}, {8, 8, 8, 8}, "6"},
        Row{"3+x", F::DiceCount, "3", "x", "", "", {0, 0, 0}, {8, 8, 8}, nullptr},
        // "-": the sign goes with the modifier; at least 1.
        Row{"1-1", F::DiceCount, "1", "-1", "", "", {0}, {8}, "1"},
        Row{"1-1 ", F::DiceCount, "1", "-1", "", "", {5}, {8}, "5"},
        Row{"2-9", F::DiceCount, "2", "-9", "", "", {7, 7}, {8, 8}, "7"},
        Row{"-3", F::DiceCount, "", "-3", "", "", {}, {}, nullptr},
        Row{"1-1à3", F::DiceCount, "1", "-1à3", "", "", {0}, {8}, nullptr},
        // Hit-point range, and a fixed count of hit points without a draw.
        Row{"3à5pv", F::HitPointRange, "", "", "3", "5", {1}, {3}, "4"},
        Row{"3 à 5 pv", F::HitPointRange, "", "", "3", "5", {2}, {3}, "5"},
        Row{"0à2pv", F::HitPointRange, "", "", "0", "2", {0}, {3}, "1"},
        Row{"4pv", F::HitPointRange, "", "", "4", "4", {}, {}, "4"},
        Row{"xpv", F::HitPointRange, "", "", "x", "x", {}, {}, nullptr},
        // Range of dice: the number of d8 first, then the dice.
        Row{"2à4", F::DiceCountRange, "", "", "2", "4", {2, 0, 1, 2, 3}, {3, 8, 8, 8, 8}, "10"},
        Row{"2à4à6", F::DiceCountRange, "", "", "2", "4", {0, 7, 7}, {3, 8, 8}, "16"},
        // Dice plus a range of hit points.
        Row{"1+2à5pv", F::DicePlusHitPoints, "1", "", "2", "5", {7, 3}, {8, 4}, "13"},
        Row{"2+1à1pv", F::DicePlusHitPoints, "2", "", "1", "1", {0, 0, 0}, {8, 8, 1}, "3"},
        // Fixed hit points, as written; what is before the bracket does not count.
        Row{"1(3pv)", F::FixedHitPoints, "", "", "3", "", {}, {}, "3"},
        Row{"1/2(03pv)", F::FixedHitPoints, "", "", "03", "", {}, {}, "03"},
        Row{"(0pv)", F::FixedHitPoints, "", "", "0", "", {}, {}, "1"},
        // Unrecognised: shapes of no row, and texts that miss their row's exact shape.
        Row{"1/2", F::Unrecognised, "", "", "", "", {}, {}, ""},
        Row{"2d8", F::Unrecognised, "", "", "", "", {}, {}, ""},
        Row{"3à5pvx", F::Unrecognised, "", "", "", "", {}, {}, ""},
        Row{"4pvpv", F::Unrecognised, "", "", "", "", {}, {}, ""},
        Row{"4PV", F::Unrecognised, "", "", "", "", {}, {}, ""},
        Row{"1+2à5pvx", F::Unrecognised, "", "", "", "", {}, {}, ""},
        Row{"2à1+5pv", F::Unrecognised, "", "", "", "", {}, {}, ""},
        Row{"1(3pv)x", F::Unrecognised, "", "", "", "", {}, {}, ""},
        Row{"1(3pv", F::Unrecognised, "", "", "", "", {}, {}, ""},
        Row{"3à5pv(2)", F::Unrecognised, "", "", "", "", {}, {}, ""},
        Row{"", F::Unrecognised, "", "", "", "", {}, {}, ""}));

TEST_F(FedRandom, OverflowInAHitPointRollIsAnError)
{
    Feed({7});
    EXPECT_THROW(RollHitPoints(ClassifyHitDice("1+2147483647")), EIntOverflow);
}

TEST_F(FedRandom, LineJoinsEachMonsterWithTwoSpaces)
{
    // Three monsters of 2d8+1.
    Feed({0, 0, 7, 7, 3, 4});
    EXPECT_EQ(HitPointsLine(ClassifyHitDice("2+1"), 3), "3  17  10");
    EXPECT_TRUE(AllUsed());

    Feed({});
    EXPECT_EQ(HitPointsLine(ClassifyHitDice("4pv"), 1), "4");
}

TEST_F(FedRandom, CountOfZeroOrLessDrawsNothing)
{
    Feed({});
    for (int count : {0, -1, -2, -2147483647 - 1}) {
        EXPECT_EQ(HitPointsLine(ClassifyHitDice("4+2"), count), "") << count;
        // Nothing is read either: a broken part raises no error without a monster.
        EXPECT_EQ(HitPointsLine(ClassifyHitDice("3+x"), count), "") << count;
    }
    EXPECT_TRUE(Asked().empty());
}

TEST_F(FedRandom, AnErrorOnAnyMonsterGivesNoLine)
{
    Feed({0, 0, 0});
    EXPECT_THROW(HitPointsLine(ClassifyHitDice("3+x"), 2), EConvertError);
    try {
        Feed({0, 0, 0});
        HitPointsLine(ClassifyHitDice("3+x"), 2);
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), Ansi("'x' n'est pas une valeur entière correcte"));
    }
}

TEST_F(FedRandom, TooManyMonstersIsRefusedBeforeAnyDraw)
{
    Feed({});
    try {
        HitPointsLine(ClassifyHitDice("4"), MaxHitPointMonsters + 1);
        ADD_FAILURE() << "no error";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.message(), Ansi("Trop de monstres pour tirer leurs PV : 10000 au plus"));
    }
    EXPECT_TRUE(Asked().empty());
    const std::string line = HitPointsLine(ClassifyHitDice("4pv"), MaxHitPointMonsters);
    EXPECT_EQ(line.size(), MaxHitPointMonsters * 3u - 2u);
}

TEST_F(FedRandom, NumberAppearing)
{
    Feed({});
    EXPECT_EQ(DrawNumberAppearing("3"), "3");
    EXPECT_EQ(DrawNumberAppearing(" 3"), " 3"); // as written
    EXPECT_EQ(DrawNumberAppearing("-2"), "-2");
    for (const char* bad : {"2D6", "1 à 4", "", "abc", "2d6+", "2 d6"})
        EXPECT_EQ(DrawNumberAppearing(Ansi(bad)), std::nullopt) << bad;
    EXPECT_TRUE(Asked().empty());

    Feed({1, 4});
    EXPECT_EQ(DrawNumberAppearing("2d6"), "7");
    Feed({3, 0, 0, 0});
    EXPECT_EQ(DrawNumberAppearing("4d8+1"), "8");
    // Not clamped.
    Feed({0});
    EXPECT_EQ(DrawNumberAppearing("1d4-5"), "-4");
    EXPECT_TRUE(AllUsed());
}

namespace {

struct FitCase {
    const char* line;
    const char* number;
    const char* hitDice;
    std::vector<int> fed; // the d8 of each monster rolled
    const char* fitted; // nullptr: an error, with that message
    const char* message = "";
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << '"' << c.line << "\" / " << c.number << " / " << c.hitDice; }

class FitTable : public FedRandom, public ::testing::WithParamInterface<FitCase> { };

} // namespace

// What a new number of monsters does to the hit points already there.
TEST_P(FitTable, KeepsTheFirstValuesAndRollsOnlyTheMissingOnes)
{
    const FitCase& c = GetParam();
    Feed(c.fed);
    const HitDice hitDice = ClassifyHitDice(Ansi(c.hitDice));
    if (c.fitted) {
        EXPECT_EQ(FitHitPoints(c.line, c.number, hitDice), c.fitted);
    } else {
        try {
            FitHitPoints(c.line, c.number, hitDice);
            ADD_FAILURE() << "no error";
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.message(), Ansi(c.message));
        }
    }
    EXPECT_TRUE(AllUsed());
}

INSTANTIATE_TEST_SUITE_P(EveryCase, FitTable,
    ::testing::Values(
        // More monsters: the values there are kept, one roll for each new monster.
        FitCase{"9  12  7", "5", "1", {3, 4}, "9  12  7  4  5"}, FitCase{"20 20 20", "4", "1", {0}, "20  20  20  1"},
        FitCase{"  9   12 ", "3", "1", {5}, "9  12  6"}, FitCase{"9\t12", "3", "1", {7}, "9  12  8"},
        FitCase{"12 x", "3", "1", {1}, "12  x  2"}, // a typed text is the user's
        FitCase{"", "2", "1", {1, 2}, "2  3"}, FitCase{"   ", "2", "4pv", {}, "4  4"},
        // Fewer: dropped from the end, without a roll, whatever the hit dice.
        FitCase{"9  12  7", "2", "1", {}, "9  12"}, FitCase{"9 12  7", "1", "2d8", {}, "9"},
        FitCase{"9  12  7", "0", "1", {}, ""}, FitCase{"9  12  7", "-2", "1", {}, ""},
        // As many: untouched, spacing and all.
        FitCase{"20 20  20", "3", "1", {}, "20 20  20"}, FitCase{" 9  12 ", " 2", "2d8", {}, " 9  12 "},
        FitCase{"", "0", "2d8", {}, ""},
        // A number that is not whole: nothing to fit yet.
        FitCase{"9  12  7", "", "1", {}, "9  12  7"}, FitCase{"9  12  7", "2d6", "1", {}, "9  12  7"},
        FitCase{"9  12  7", "5 ", "1", {}, "9  12  7"}, FitCase{"9  12  7", "abc", "1", {}, "9  12  7"},
        // Missing values that cannot be rolled.
        FitCase{"9  12", "3", "2d8", {}, nullptr,
            "Je ne parviens pas à tirer les PV pour ce monstre, veuillez rectifier dans les données standard"},
        FitCase{"9  12", "3", "3+x", {0, 0, 0}, nullptr, "'x' n'est pas une valeur entière correcte"},
        FitCase{"9", "20000", "1", {}, nullptr, "Trop de monstres pour tirer leurs PV : 10000 au plus"}));

TEST_F(FedRandom, TheReasonACardCannotBeReady)
{
    struct Case {
        const char* number;
        const char* hitPoints;
        const char* reason;
    };
    for (const Case& c :
        {Case{"3", "9  12  7", ""}, Case{"3", "20 20 20", ""}, Case{" 3", " 1  2  3 ", ""}, Case{"0", "", ""},
            Case{"-2", " ", ""}, Case{"1", "-4", ""}, Case{"", "", "nombre de monstres non tiré"},
            Case{"  ", "4", "nombre de monstres non tiré"},
            Case{"2d6", "", "le nombre de monstres n'est pas un entier"},
            Case{"3 ", "1  2  3", "le nombre de monstres n'est pas un entier"},
            Case{"3", "", "aucune valeur de PV pour 3 monstres"}, Case{"1", "  ", "aucune valeur de PV pour 1 monstre"},
            Case{"3", "9  12", "2 valeurs de PV pour 3 monstres"}, Case{"2", "4", "1 valeur de PV pour 2 monstres"},
            Case{"1", "4  5", "2 valeurs de PV pour 1 monstre"}, Case{"0", "4", "des PV pour aucun monstre"},
            Case{"2", "4  x", "la valeur de PV 'x' n'est pas un entier"}}) {
        EXPECT_EQ(NotReadyReason(c.number, c.hitPoints), Ansi(c.reason)) << c.number << " / " << c.hitPoints;
    }
}
