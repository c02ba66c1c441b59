/*
 * Checks the reading of whole numbers, arithmetic that raises on overflow, the random source, and
 * the dice texts that bring the three together. A dice text is split into numbers, one draw is
 * made per die, and the total must fit an int; each way of failing has its own exception.
 * FedRandom and ScopedRandom replace the source behind Random for as long as they live, which
 * makes totals exact and lets a test see which draws were asked for. Without them the tests check
 * bounds, or use dice whose result is certain.
 */
#include "common/Errors.h"
#include "common/Numbers.h"
#include "common/RandomSource.h"
#include "common/Dice.h"
#include "common/DataFiles.h"
#include "platform/Cp1252.h"
#include "tests/support/FedRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

using platform::Ansi;
using testing_support::FedRandom;
using testing_support::HighestRoll;
using testing_support::ScopedRandom;

TEST(IntegerConversion, Table)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Spaces may lead but not follow, and a sign must touch its digits. "$" introduces hexadecimal
    // digits and takes no sign. Leading zeros do not count toward the range, while $80000000 is
    // refused as above INT_MAX rather than wrapped to a negative number.
    const Case cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"   42", true, 42},
        {"+5", true, 5},
        {"  -7", true, -7},
        {"007", true, 7},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"$FF", true, 255},
        {"$ff", true, 255},
        {"  $10", true, 16},
        {"$7FFFFFFF", true, INT_MAX},
        {"$000000007fffffff", true, INT_MAX},
        {"-0", true, 0},
        {"+0", true, 0},
        {"00000000002147483647", true, INT_MAX},
        {"-00000000002147483648", true, INT_MIN},
        {"", false, 0},
        {"   ", false, 0},
        {"42 ", false, 0},
        {"4 2", false, 0},
        {"- 5", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"--5", false, 0},
        {"+-5", false, 0},
        {"\t5", false, 0},
        {"1.5", false, 0},
        {"0x10", false, 0},
        {"$", false, 0},
        {"$G", false, 0},
        {"-$5", false, 0},
        {"$-5", false, 0},
        {"$+5", false, 0},
        {"$ 5", false, 0},
        {"$0x10", false, 0},
        {"$FFFFFFFF", false, 0},
        {"$100000000", false, 0},
        {"4294967295", false, 0},
        {"4294967296", false, 0},
        {"-4294967295", false, 0},
        {"\xB2", false, 0},
        {"$80000000", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"2D6", false, 0},
    };
    for (const auto& c : cases) {
        // No row expects -12345, so a call that reports success without storing a value is caught.
        int value = -12345;
        EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(IsInteger(c.text), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
        } else {
            EXPECT_THROW(StrToInt(c.text), EConvertError) << '"' << c.text << '"';
        }
    }
}

TEST(IntegerConversion, ErrorMessagesNameTheText)
{
    try {
        StrToInt("12 ");
        // Reached only if nothing was thrown; without it a missing exception would pass unnoticed.
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), Ansi("'12 ' n'est pas une valeur entière correcte"));
    }
    EXPECT_EQ(EIntOverflow().message(), Ansi("Débordement d'entier"));
    EXPECT_EQ(EListError(-1).message(), "Index de liste hors limites (-1)");
    EXPECT_EQ(IntToStr(-42), "-42");
}

TEST(CheckedArithmetic, OverflowRaisesInsteadOfWrapping)
{
    EXPECT_EQ(CheckedAdd(2, 3), 5);
    // The extremes of opposite sign add up to -1, so large operands alone must not raise.
    EXPECT_EQ(CheckedAdd(INT_MAX, INT_MIN), -1);
    EXPECT_EQ(CheckedSub(-3, 4), -7);
    // Close to the limit yet inside it: the smallest int is -2147483648.
    EXPECT_EQ(CheckedMul(-46341, 46340), -2147441940);
    EXPECT_EQ(CheckedNeg(INT_MAX), -INT_MAX);
    EXPECT_THROW(CheckedAdd(INT_MAX, 1), EIntOverflow);
    EXPECT_THROW(CheckedAdd(INT_MIN, -1), EIntOverflow);
    EXPECT_THROW(CheckedSub(INT_MIN, 1), EIntOverflow);
    // The negative range reaches one further than the positive one, so 0 - INT_MIN would be
    // 2147483648. The last two checks below meet the same limit.
    EXPECT_THROW(CheckedSub(0, INT_MIN), EIntOverflow);
    // 65536 * 32768 is 2147483648, one more than INT_MAX.
    EXPECT_THROW(CheckedMul(65536, 32768), EIntOverflow);
    EXPECT_THROW(CheckedMul(-1, INT_MIN), EIntOverflow);
    EXPECT_THROW(CheckedNeg(INT_MIN), EIntOverflow);
}

TEST(Random, UniformBelowNAndTheSeam)
{
    // Bounds of zero or less give 0 instead of failing; dice with no sides depend on this.
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-5), 0);
    EXPECT_EQ(Random(1), 0);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int r = Random(6);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 6);
        seen.insert(r);
    }
    // With 2000 draws, the chance that one of six values never shows up is negligible.
    EXPECT_EQ(seen.size(), 6u);

    {
        FedRandom fed({4, 0});
        EXPECT_EQ(Random(10), 4);
        EXPECT_EQ(Random(3), 0);
        // The fed source records the bound of each request in order, so a test can check the
        // questions as well as the answers.
        EXPECT_EQ(fed.asked(), (std::vector<int>{10, 3}));
    }
    Randomize();
    EXPECT_LT(Random(10), 10) << "the seam is gone";
}

TEST(RollDice, FedSequencesGiveExactTotals)
{
    struct Case {
        const char* expression;
        std::vector<int> fed;
        const char* total;
        std::vector<int> asked;
    };
    // Fed values count from 0 and each die adds one: 0, 7, 3, 5 become 1 + 8 + 4 + 6 = 19, and the
    // modifier makes 20. A modifier may carry its own sign, so "2d6--1" is 2 + 1 = 3. A die count
    // of zero or below draws nothing and leaves only the modifier.
    const Case cases[] = {
        {"4d8+1", {0, 7, 3, 5}, "20", {8, 8, 8, 8}},
        {"4d8+1", {0, 0, 0, 0}, "5", {8, 8, 8, 8}},
        {"4d8+1", {7, 7, 7, 7}, "33", {8, 8, 8, 8}},
        {"2d6", {5, 5}, "12", {6, 6}},
        {"1d4-5", {0}, "-4", {4}},
        {"1d4-5", {3}, "-1", {4}},
        {"3d6+-2", {1, 1, 1}, "4", {6, 6, 6}},
        {"2d6--1", {0, 0}, "3", {6, 6}},
        {" 2d 6", {2, 3}, "7", {6, 6}},
        {"0d6+3", {}, "3", {}},
        {"-1d6+3", {}, "3", {}},
        {"1d$A", {9}, "10", {10}},
    };
    for (const auto& c : cases) {
        FedRandom fed(c.fed);
        EXPECT_EQ(RollDice(c.expression), c.total) << c.expression;
        // One request per die, each bounded by the number of sides.
        EXPECT_EQ(fed.asked(), c.asked) << c.expression;
    }
}

TEST(RollDice, TotalsStayWithinTheDice)
{
    std::set<int> twoD6;
    for (int i = 0; i < 3000; ++i) {
        int total = StrToInt(RollDice("4d8+1"));
        ASSERT_GE(total, 5);
        ASSERT_LE(total, 33);
        // The rarest totals, 2 and 12, come up once in 36 rolls on average, so 3000 rolls are
        // ample to see all eleven.
        twoD6.insert(StrToInt(RollDice("2d6")));
        int low = StrToInt(RollDice("1d4-5"));
        ASSERT_GE(low, -4);
        ASSERT_LE(low, -1);
    }
    EXPECT_EQ(twoD6, (std::set<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Each die of no sides draws 0 and counts as 1, so two of them make 2.
    EXPECT_EQ(RollDice("2d0"), "2");
    EXPECT_EQ(RollDice("5d1+1"), "6");
    EXPECT_EQ(RollDice("0d6+3"), "3");
}

TEST(RollDice, TextsWithoutDStandForThemselves)
{
    // Only a lower-case d marks a dice text. Anything else comes back unchanged, spaces included,
    // and raises no error.
    for (const char* text : {"3", "abc", "2D6", "", " 12 ", "Néant"}) {
        EXPECT_EQ(RollDice(text), text);
        EXPECT_FALSE(IsDiceExpression(text)) << text;
    }
}

TEST(RollDice, PartsThatAreNoNumbersRaiseTheConversionError)
{
    // Each text leaves a part that is empty or no whole number. "2 d6" fails because its count is
    // read as "2 " with a trailing space, whereas the leading spaces of " 2d 6" are accepted.
    for (const char* text : {"2 d6", "2d6 + 1", "2d6+", "2d6-1+2", "xd6", "2dx", "2d6+y", "d6", "2d6-"}) {
        EXPECT_FALSE(IsDiceExpression(text)) << text;
        EXPECT_THROW(RollDice(text), EConvertError) << text;
    }
    for (const char* text : {"4d8+1", "2d6", "1d4-5", " 2d6", "2d 6", "0d6+3", "-1d6+3", "2d0", "1d6+-2"})
        EXPECT_TRUE(IsDiceExpression(text)) << text;
}

TEST(RollDice, AnOverflowingTotalRaisesTheOverflowError)
{
    // With this source each die shows its highest face, so the totals below are exact.
    ScopedRandom highest(HighestRoll);
    EXPECT_THROW(RollDice("2d2147483647"), EIntOverflow);
    EXPECT_THROW(RollDice("1d6+2147483647"), EIntOverflow);
    // The stray final minus is a reading error, and it is reported as such before any sum is
    // attempted.
    EXPECT_THROW(RollDice("1d1-2147483647-"), EConvertError);
    EXPECT_THROW(RollDice("0d1--2147483648"), EIntOverflow) << "negating the smallest modifier";
    EXPECT_EQ(RollDice("1d2147483647"), "2147483647");
    // 6 + 2147483641 is exactly INT_MAX, the largest total that can be returned.
    EXPECT_EQ(RollDice("1d6+2147483641"), "2147483647");
    EXPECT_EQ(RollDice("1d1+-2147483648"), "-2147483647");
}

TEST(RollDice, AnOverflowWithoutTheSeamToo)
{
    // One-sided dice can only show 1, so the total is certain even with real draws: 3 + 2147483645
    // is one too many, 2 + 2147483645 just fits.
    EXPECT_THROW(RollDice("3d1+2147483645"), EIntOverflow);
    EXPECT_EQ(RollDice("2d1+2147483645"), "2147483647");
}

// A die count typed by mistake answers at once, before a single die is drawn, rather than after
// billions of draws.
TEST(RollDice, HugeDieCountsAnswerBeforeAnyDraw)
{
    const std::string tooMany = Ansi("Trop de dés à lancer : 10000 au plus");
    // Turns each outcome into a text so that one table can compare them. Handlers are tried in
    // order, so the overflow one stands before the general one, which returns the message.
    auto refusal = [](const char* expression) {
        try {
            RollDice(expression);
        } catch (const EIntOverflow&) {
            return std::string("overflow");
        } catch (const platform::Exception& e) {
            return e.message();
        }
        return std::string("rolled");
    };
    struct Case {
        const char* expression;
        std::string answer;
    };
    // The smallest possible total is tested before the limit on the count. 1073741824 ones plus
    // the modifier make 2147483648, an overflow, while 2000000000 ones still fit and so meet the
    // limit of 10000 dice.
    const Case cases[] = {
        {"2147483647d6+1", "overflow"}, // even all ones leave 32 bits
        {"1073741824d8+1073741824", "overflow"},
        {"2000000000d6", tooMany},
        {"2000000000d2-2000000000", tooMany}, // a total that fits, out of reach all the same
        {"10001d1", tooMany},
    };
    for (const auto& c : cases) {
        // Nothing is fed, and the empty list of requests below proves that the refusal came before
        // the first draw.
        FedRandom fed({});
        EXPECT_EQ(refusal(c.expression), c.answer) << c.expression;
        EXPECT_TRUE(fed.asked().empty()) << c.expression;
    }
    EXPECT_EQ(refusal("2000000000d1"), tooMany) << "without the seam as well";
    // The count is over the limit and the sides are no number; the reading error wins.
    EXPECT_THROW(RollDice("20000dx"), EConvertError) << "the parts are read first";

    ScopedRandom highest(HighestRoll);
    // 10000 dice are still allowed; the limit refuses from 10001.
    EXPECT_EQ(RollDice("10000d6"), "60000");
    EXPECT_EQ(RollDice("10000d6-60000"), "0");
}

TEST(RollBetween, Bounds)
{
    EXPECT_EQ(RollBetween("5", "5"), "5");
    for (int i = 0; i < 500; ++i) {
        int r = StrToInt(RollBetween("1", "100"));
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 100);
    }
    {
        // The draw is added to the low bound: 1 + 99 = 100. From -3 to 3 there are seven values,
        // hence the request for 7.
        FedRandom fed({99, 0});
        EXPECT_EQ(RollBetween("1", "100"), "100");
        EXPECT_EQ(RollBetween("-3", " 3"), "-3");
        EXPECT_EQ(fed.asked(), (std::vector<int>{100, 7}));
    }
    EXPECT_EQ(RollBetween("9", "3"), "9") << "bounds out of order give the low bound";
    try {
        // Both bounds are bad, so the text named in the message shows which one was read first.
        RollBetween("x", "y");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), Ansi("'y' n'est pas une valeur entière correcte")) << "the high bound is read first";
    }
    // The full int range holds 4294967296 values, a width that no int can express.
    EXPECT_THROW(RollBetween("-2147483648", "2147483647"), EIntOverflow);
}

TEST(RollMatchesKey, Table)
{
    struct Case {
        int value;
        const char* key;
        bool match;
    };
    // A key is one number or an inclusive range. Parts after the second are ignored, so "3-5-9"
    // still means 3 to 5.
    const Case cases[] = {
        {4, "3-5", true},
        {3, "3-5", true},
        {5, "3-5", true},
        {6, "3-5", false},
        {2, "3-5", false},
        {5, "5", true},
        {4, "5", false},
        {3, "3-5-9", true},
        {9, "3-5-9", false},
        {7, " 7", true},
    };
    for (const auto& c : cases) EXPECT_EQ(RollMatchesKey(c.value, c.key), c.match) << c.value << " " << c.key;
    // The hyphen always separates, so "-2" has an empty low bound and cannot stand for a negative
    // number.
    for (const char* key : {"x", "-2", "3-", "", "3 - 5"}) EXPECT_THROW(RollMatchesKey(1, key), EConvertError) << key;
}

TEST(DieTypes, BoundsAndValidity)
{
    struct Case {
        const char* dieType;
        int minimum;
        int maximum;
        bool valid;
    };
    // Spaces are dropped anywhere here, so "2 d 6" is valid although RollDice refuses "2 d6". The
    // minimum is the die count and the maximum is count times sides; -1 stands for a part that
    // cannot be read or a product too large, as with 100000 * 100000. "-2d-6" shows that a
    // positive product does not make a type valid.
    const Case cases[] = {
        {"3d6", 3, 18, true},
        {"1d20", 1, 20, true},
        {"2 d 6", 2, 12, true},
        {" 1d100 ", 1, 100, true},
        {"3d6+1", 3, -1, false},
        {"0d6", 0, 0, false},
        {"d6", -1, -1, false},
        {"6", -1, -1, false},
        {"", -1, -1, false},
        {"-2d-6", -2, 12, false},
        {"2d0", 2, 0, false},
        {"100000d100000", 100000, -1, false},
        {"xd6", -1, -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DiceMinimum(c.dieType), c.minimum) << c.dieType;
        EXPECT_EQ(DiceMaximum(c.dieType), c.maximum) << c.dieType;
        EXPECT_EQ(IsValidDieType(c.dieType), c.valid) << c.dieType;
    }
}

TEST(SmallHelpers, RemoveSpacesAndIsInsideRect)
{
    EXPECT_EQ(RemoveSpaces(" a b "), "ab");
    // Only the space character is removed; a tab stays.
    EXPECT_EQ(RemoveSpaces("a\tb c"), "a\tbc");
    EXPECT_EQ(RemoveSpaces(""), "");

    struct Case {
        int x, y;
        bool inside;
    };
    // The rectangle runs from 10 to 20 across and from 0 to 20 down, and its edges are outside: x
    // = 10 and y = 20 fail, 11 and 19 pass.
    const Case cases[] = {{10, 10, false}, {11, 1, true}, {19, 19, true}, {20, 10, false}, {15, 0, false},
        {15, 20, false}, {5, 5, false}};
    for (const auto& c : cases) EXPECT_EQ(IsInsideRect(c.x, c.y, 10, 0, 20, 20), c.inside) << c.x << "," << c.y;
}

TEST(ProgramDirectory, HeldWithoutTrailingSeparator)
{
    // The directory is shared by the whole process, so it is saved here and put back at the end.
    // The checks between use EXPECT, which lets a failing test still reach that last line.
    const std::string before = ProgramDirectory();
    SetProgramDirectory("/opt/quelor/");
    EXPECT_EQ(ProgramDirectory(), "/opt/quelor");
    // The root keeps its separator, since removing it would leave an empty path.
    SetProgramDirectory("/");
    EXPECT_EQ(ProgramDirectory(), "/");
    SetProgramDirectory(before);
}
