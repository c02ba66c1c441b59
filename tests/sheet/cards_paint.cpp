// Painting the cards on the fixed-metrics canvas at 96 pixels per inch: title font 16 pixels
// high and 9 wide per character, body font 6 wide; each card is 32 pixels high.
#include "sheet/Cards.h"

#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "platform/Cp1252.h"
#include "platform/FixedMetricsCanvas.h"
#include "printing/CanvasUtils.h"
#include "tests/support/Records.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <tuple>

using platform::FixedMetricsCanvas;
using Op = FixedMetricsCanvas::Op;
using testing_support::SparseLine;

namespace {

struct Written {
    int x, y;
    std::string text;
    // Lets whole vectors of texts be compared in one EXPECT_EQ, positions included.
    bool operator==(const Written&) const = default;
};

// GoogleTest finds this function by the type's namespace and uses it in failure messages; without
// it a mismatch would print as raw bytes.
void PrintTo(const Written& w, std::ostream* os) { *os << "(" << w.x << ", " << w.y << ", \"" << w.text << "\")"; }

// Drops the white fill and anything else that is not text, but keeps the order of painting, so the
// tests check the sequence as well as the places.
std::vector<Written> TextsOf(const std::vector<Op>& ops)
{
    std::vector<Written> texts;
    for (const auto& op : ops)
        if (op.kind == Op::Text) texts.push_back({op.x, op.y, op.text});
    return texts;
}

// The tuple holds references into the operation, so it must be used before that operation goes
// away. Fonts and colour are part of it: two texts alike in place and wording but not in colour
// differ.
auto Key(const Op& op)
{
    return std::tie(op.kind, op.x, op.y, op.x2, op.y2, op.text, op.fontName, op.fontSize, op.fontStyle, op.color);
}

class CardPaint : public ::testing::Test {
protected:
    // Lays the sheet out, then paints it on a fresh canvas with the given clip.
    std::vector<Op> Paint(platform::Lines& sheet, platform::Rect clip = {0, 0, 1000, 100000})
    {
        // The sheet is laid out on a canvas of its own, so the clip can't affect the measuring.
        // The layout writes title boxes into the lines, which is why the sheet is taken by
        // non-const reference.
        FixedMetricsCanvas layout(96);
        const CardArea area = LayoutCards(layout, sheet);
        FixedMetricsCanvas canvas(96, clip);
        PaintCards(canvas, sheet, CardTops(layout, sheet), area.height);
        return canvas.ops;
    }
};

TEST_F(CardPaint, FillsTheClipWhiteFirstThenLeavesTheCanvasPenBlack)
{
    platform::Lines sheet = {SparseLine({{0, "Orque"}}, 22)};
    // The clip doesn't start at the origin, so filling the clip can't be mistaken for filling from
    // (0, 0).
    FixedMetricsCanvas canvas(96, {5, 7, 300, 400});
    // Colours the painting doesn't use: if either survived, the checks of the fill and of the pen
    // would fail.
    canvas.setBrushColor(0x112233);
    canvas.setPenColor(0x445566);
    PaintCards(canvas, sheet, {0}, 32);
    ASSERT_FALSE(canvas.ops.empty());
    const Op& fill = canvas.ops.front();
    EXPECT_EQ(fill.kind, Op::Fill);
    EXPECT_EQ((std::array{fill.x, fill.y, fill.x2, fill.y2}), (std::array{5, 7, 300, 400}));
    EXPECT_EQ(fill.color, platform::clWhite);
    // The recorded operations show a pen colour only once something is drawn with it, so a short
    // line is drawn after the painting to reveal what was left behind.
    canvas.moveTo(0, 0);
    canvas.lineTo(1, 1);
    EXPECT_EQ(canvas.ops.back().color, platform::clBlack);
    EXPECT_EQ(std::count_if(canvas.ops.begin(), canvas.ops.end(), [](const Op& op) { return op.kind == Op::Fill; }), 1);
}

TEST_F(CardPaint, EmptySheetIsPlainWhite)
{
    platform::Lines sheet;
    const auto ops = Paint(sheet);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, Op::Fill);
}

TEST_F(CardPaint, UnpreparedCardShowsEmptyCountHitPointsAndTreasure)
{
    platform::Lines sheet = {SparseLine({{0, "Crapaud des cavernes"}}, 22), SparseLine({{0, "Orque"}}, 22)};
    const auto ops = Paint(sheet);
    // After a 20-byte title, "nb : " starts at 10 + 180 + 9 = 199, one bold character further on.
    // "PV : " follows after 5 characters and a space of 6 pixels each: 199 + 30 + 6 = 235.
    EXPECT_EQ(TextsOf(ops),
        (std::vector<Written>{{10, 0, "Crapaud des cavernes"}, {199, 0, "nb : "}, {235, 0, "PV : "},
            {10, 16, platform::Ansi("Trésor : ")}, {10, 32, "Orque"}, {64, 32, "nb : "}, {100, 32, "PV : "},
            {10, 48, platform::Ansi("Trésor : ")}}));
}

TEST_F(CardPaint, FontsOfTitleAndBody)
{
    platform::Lines sheet = {SparseLine({{0, "Orque"}, {field::Ready, "O"}, {31, "45"}}, 36)};
    const auto ops = Paint(sheet);
    // The count guards the indexes below: title, count, hit points, treasure label and one coin
    // part, after the fill.
    ASSERT_EQ(ops.size(), 6u); // the fill, then five texts
    EXPECT_EQ(ops[1].fontName, "Arial");
    EXPECT_EQ(ops[1].fontSize, 12);
    EXPECT_EQ(ops[1].fontStyle, unsigned(platform::fsBold | platform::fsUnderline));
    for (std::size_t i = 2; i < ops.size(); ++i) {
        EXPECT_EQ(ops[i].fontName, "Times New Roman") << i;
        EXPECT_EQ(ops[i].fontSize, 10) << i;
        EXPECT_EQ(ops[i].fontStyle, 0u) << i;
        EXPECT_EQ(ops[i].color, platform::clBlack) << i; // the body stays black under a red title
    }
}

TEST_F(CardPaint, PreparedCardShowsItsValues)
{
    platform::Lines sheet
        = {SparseLine({{0, "Crapaud des cavernes"}, {field::Ready, "O"}, {27, "3"}, {28, "9  12  7"}, {31, "45"}}, 36)};
    // "nb : 3" is 6 characters, so the hit points move to 199 + 36 + 6 = 241. The treasure label
    // takes 9 bytes, and its first part starts at 10 + 54 = 64. The double spaces in the hit
    // points are painted as they were typed.
    EXPECT_EQ(TextsOf(Paint(sheet)),
        (std::vector<Written>{{10, 0, "Crapaud des cavernes"}, {199, 0, "nb : 3"}, {241, 0, "PV : 9  12  7"},
            {10, 16, platform::Ansi("Trésor : ")}, {64, 16, "45 PO "}}));
}

TEST_F(CardPaint, TreasurePartsInOrderSkippingEmptyOnes)
{
    // The two cards share out fields 29 to 35, so each part is seen once and each card has gaps to
    // skip.
    platform::Lines sheet = {SparseLine({{0, "X"}, {29, "1"}, {31, "3"}, {34, "6"}, {35, "Anneau"}}, 36),
        SparseLine({{0, "Y"}, {30, "2"}, {32, "4"}, {33, "5"}}, 36)};
    const auto texts = TextsOf(Paint(sheet));
    std::vector<std::string> treasure;
    // The second line of a card is 16 pixels below its top, hence 16 for the first card and 48 for
    // the second.
    for (const auto& t : texts)
        if (t.y == 16 || t.y == 48) treasure.push_back(t.text);
    EXPECT_EQ(treasure,
        (std::vector<std::string>{platform::Ansi("Trésor : "), "1 PC ", "3 PO ", "6 objets d'art ",
            "Objets magiques : Anneau", platform::Ansi("Trésor : "), "2 PA ", "4 PP/PE ",
            platform::Ansi("5 Pierres précieuses ")}));
}

// What a screen reader is given of a card beside its title: the parts the card shows, the empty
// ones left out.
TEST(CardDescription, CountHitPointsTreasureAndMagicAsTheCardShowsThem)
{
    const struct {
        std::map<int, std::string> fields;
        const char* description;
    } cases[] = {
        {{{0, "Gobelin"}}, ""},
        {{{0, "Crapaud"}, {field::Ready, "O"}, {27, "3"}, {28, "9  12  7"}, {31, "45"}},
            "Nombre : 3 ; PV : 9  12  7 ; Trésor : 45 PO"},
        {{{0, "X"}, {29, "1"}, {30, "2"}, {31, "3"}, {32, "4"}, {33, "5"}, {34, "6"}, {35, "Anneau"}},
            "Trésor : 1 PC, 2 PA, 3 PO, 4 PP/PE, 5 Pierres précieuses, 6 objets d'art ; Objets magiques : Anneau"},
        {{{0, "Y"}, {27, "1d6"}, {35, " Potion  Baguette "}}, "Nombre : 1d6 ; Objets magiques : Potion  Baguette"},
        {{{0, "Z"}, {27, " "}, {28, "  "}}, ""},
    };
    // Unlike the painted texts, a description has no trailing blanks and treats a box of spaces as
    // empty. Inner spacing is kept: " Potion  Baguette " loses only its ends.
    for (const auto& c : cases)
        EXPECT_EQ(CardDescription(SparseLine(c.fields, 36)), platform::Ansi(c.description)) << c.description;
}

TEST_F(CardPaint, CountNotWholeShowsEverySuffix)
{
    std::map<int, std::string> fields = {{0, "Orque"}, {field::Ready, "N"}};
    // A single space is not an empty field to the painting, so each part appears with its suffix
    // after the blank.
    for (int f = field::Number; f <= field::MagicItems; ++f) fields[f] = " ";
    platform::Lines sheet = {SparseLine(fields, 36)};
    const auto ops = Paint(sheet);
    // Each part starts where the previous one ends: "  PC " is 5 characters, so 64 + 30 = 94, and
    // the 21 bytes of the gems part lead from 202 to 202 + 126 = 328.
    EXPECT_EQ(TextsOf(ops),
        (std::vector<Written>{{10, 0, "Orque"}, {64, 0, "nb :  "}, {106, 0, "PV :  "},
            {10, 16, platform::Ansi("Trésor : ")}, {64, 16, "  PC "}, {94, 16, "  PA "}, {124, 16, "  PO "},
            {154, 16, "  PP/PE "}, {202, 16, platform::Ansi("  Pierres précieuses ")}, {328, 16, "  objets d'art "},
            {418, 16, "Objets magiques :  "}}));
    EXPECT_EQ(ops[1].color, platform::clBlack);
}

class TitleColour : public CardPaint, public ::testing::WithParamInterface<std::pair<const char*, platform::Color>> { };

TEST_P(TitleColour, RedOnlyWhenReadyFlagIsExactlyO)
{
    // Field 26 is the ready flag. The title is the first operation after the fill, hence ops[1]
    // below.
    platform::Lines sheet = {SparseLine({{0, "Orque"}, {26, GetParam().first}}, 36)};
    const auto ops = Paint(sheet);
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops[1].text, "Orque");
    EXPECT_EQ(ops[1].color, GetParam().second);
}

// The flag is compared as a whole, with case: a small o, a trailing space or a second O all leave
// the title black.
INSTANTIATE_TEST_SUITE_P(Flags, TitleColour,
    ::testing::Values(std::pair{"O", platform::clTitleRed}, std::pair{"o", platform::clBlack},
        std::pair{"N", platform::clBlack}, std::pair{"", platform::clBlack}, std::pair{"O ", platform::clBlack},
        std::pair{"OO", platform::clBlack}));

TEST_F(CardPaint, EncounterTimeIsPartOfThePaintedTitle)
{
    platform::Lines sheet = {SparseLine({{0, "Kobold"}, {36, platform::Ansi("Jour 1 à 15 h")}}, 37)};
    const auto texts = TextsOf(Paint(sheet));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], (Written{10, 0, platform::Ansi("Jour 1 à 15 h - Kobold")}));
    // The count starts after the whole title, time included: 10 + 9 * 22 + 9 = 217.
    EXPECT_EQ(texts[1].x, 10 + 9 * 22 + 9);
}

// --- Clipped painting -----------------------------------------------------------------------

// Cards need not be equally high: each is drawn at its own top, and a clip picks the cards by
// their tops, even one lying wholly inside a tall card.
TEST_F(CardPaint, CardsOfDifferentHeightsAreDrawnAtTheirTopsAndPickedByThem)
{
    platform::Lines sheet
        = {SparseLine({{0, "Orque"}}, 22), SparseLine({{0, "Troll"}}, 22), SparseLine({{0, "Kobold"}}, 22)};
    // A card reaches down to the top of the next one, and the last to the bottom passed in: rows 0
    // to 50, 50 to 200 and 200 to 260. They are set by hand, since the layout would make the cards
    // equally high.
    const std::vector<int> tops = {0, 50, 200};
    const int bottom = 260;
    const struct {
        int top, bottom;
        std::vector<Written> titles;
    } cases[] = {
        {0, 1000, {{10, 0, "Orque"}, {10, 50, "Troll"}, {10, 200, "Kobold"}}},
        {60, 100, {{10, 50, "Troll"}}}, // inside the tall card
        {49, 51, {{10, 0, "Orque"}, {10, 50, "Troll"}}}, {199, 210, {{10, 50, "Troll"}, {10, 200, "Kobold"}}},
        {255, 300, {{10, 200, "Kobold"}}}, {bottom, 300, {}}, // below the sheet
    };
    // A clip of 60 to 100 lies below Troll's title, yet the title is still drawn at 50: a card
    // that meets the clip is painted whole. From 49 to 51 the clip touches one row of each
    // neighbour, so both are drawn.
    for (const auto& c : cases) {
        FixedMetricsCanvas canvas(96, {0, c.top, 800, c.bottom});
        PaintCards(canvas, sheet, tops, bottom);
        std::vector<Written> titles;
        for (const Op& op : canvas.ops)
            if (op.kind == Op::Text && op.fontName == "Arial") titles.push_back({op.x, op.y, op.text});
        EXPECT_EQ(titles, c.titles) << c.top << ".." << c.bottom;
    }
}

struct ClipCase {
    const char* name;
    int top, bottom;
    int first, last; // cards expected, last < first for none
};

class ClippedPaint : public CardPaint, public ::testing::WithParamInterface<ClipCase> {
protected:
    void SetUp() override
    {
        // Every third card is ready, so its title is red, and counts and coins differ from card to
        // card. A clipped paint that drew the wrong card or colour can't match by accident.
        for (int k = 0; k < 20; ++k)
            sheet.push_back(SparseLine({{0, "Monstre " + std::to_string(k)}, {26, k % 3 == 0 ? "O" : ""},
                                           {27, std::to_string(k)}, {31, std::to_string(10 * k)}},
                36));
        // Twenty cards end at 640, well inside the default clip, so this painting holds all of
        // them and serves as the reference.
        full = Paint(sheet);
    }
    platform::Lines sheet;
    std::vector<Op> full;
};

TEST_P(ClippedPaint, DrawsExactlyWhatAFullPaintDrawsForTheCardsMeetingTheClip)
{
    const ClipCase& c = GetParam();
    const platform::Rect clip{0, c.top, 800, c.bottom};
    const auto ops = Paint(sheet, clip);

    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops[0].kind, Op::Fill);
    EXPECT_EQ((std::array{ops[0].x, ops[0].y, ops[0].x2, ops[0].y2}), (std::array{0, c.top, 800, c.bottom}));
    EXPECT_EQ(ops[0].color, platform::clWhite);

    std::vector<Op> expected;
    // Starts at 1 to pass over the fill, whose rectangle depends on the clip and has been checked
    // above.
    for (std::size_t i = 1; i < full.size(); ++i) {
        // A card's texts are at 32 * k and 32 * k + 16, and whole division gives k for both.
        const int card = full[i].y / 32;
        if (clip.intersectsRows(32 * card, 32 * (card + 1))) expected.push_back(full[i]);
    }
    // Stops on a difference in length, since the loop below uses one index for both lists.
    ASSERT_EQ(ops.size() - 1, expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(Key(ops[i + 1]) == Key(expected[i])) << "op " << i << " \"" << ops[i + 1].text << "\"";

    // The cards themselves, by their titles.
    std::vector<std::string> titles;
    for (std::size_t i = 1; i < ops.size(); ++i)
        if (ops[i].fontName == "Arial") titles.push_back(ops[i].text);
    std::vector<std::string> expectedTitles;
    // When last is below first the loop adds nothing, which is how a case states that no card is
    // expected.
    for (int k = c.first; k <= c.last; ++k) expectedTitles.push_back("Monstre " + std::to_string(k));
    EXPECT_EQ(titles, expectedTitles);
}

// Both the clip and a card exclude their bottom row: 96 to 128 is card 3 alone, and one more row
// on each side brings in 2 and 4. In the same way a clip that starts at 640 or ends at 0 finds no
// card, and 600 falls inside card 18, which covers 576 to 608.
INSTANTIATE_TEST_SUITE_P(Clips, ClippedPaint,
    ::testing::Values(ClipCase{"MiddleCards", 100, 200, 3, 6}, ClipCase{"ExactlyOneCard", 96, 128, 3, 3},
        ClipCase{"OnePixelIntoNeighbours", 95, 129, 2, 4}, ClipCase{"AboveTheTop", -50, 10, 0, 0},
        ClipCase{"LastCards", 600, 700, 18, 19}, ClipCase{"BelowTheSheet", 640, 800, 0, -1},
        ClipCase{"WhollyAbove", -100, 0, 0, -1}, ClipCase{"WholeSheet", 0, 1000000, 0, 19}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
