// Layout pass and hit test of the cards on the fixed-metrics canvas at 96 pixels per inch:
// title font 16 pixels high, 9 wide per character (bold); body font 6 wide; line height 16.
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

using platform::FixedMetricsCanvas;
using testing_support::SparseLine;

namespace {

// A line of a name and a title box, as the sheet's file keeps it.
std::string BoxedLine(const std::string& name, const std::string& left, const std::string& top,
    const std::string& right, const std::string& bottom)
{
    // The coordinates are passed as text so that a test can store values that are no numbers. The
    // field count ends the line right after the box.
    return SparseLine({{field::Name, name}, {field::CardLeft, left}, {field::CardTop, top}, {field::CardRight, right},
                          {field::CardBottom, bottom}},
        field::CardBottom + 1);
}

std::array<std::string, 4> TitleBox(const std::string& line)
{
    // Left, top, right, bottom, the order of every Box below. They stay strings, so a comparison
    // also checks the exact decimal spelling the layout wrote.
    return {GetField(line, field::CardLeft), GetField(line, field::CardTop), GetField(line, field::CardRight),
        GetField(line, field::CardBottom)};
}

using Box = std::array<std::string, 4>;

// The first line of an unprepared card ends at 10 + title + "m" + "nb : " + "m" + "PV : ".
int UnpreparedFirstLineEnd(int titleBytes) { return 10 + 9 * titleBytes + 9 + 30 + 6 + 30; }

const std::string& TimedTitleTime()
{
    // Ansi makes à one byte. In UTF-8 it would take two, and each width below, at 9 pixels per
    // byte, would be off by 9.
    static const std::string time = platform::Ansi("Jour 1 à 15 h"); // 13 bytes
    return time;
}

class CardLayout : public ::testing::Test {
protected:
    // DrawingEnabled is shared by all tests of the program, so it is set back here even when a
    // test stops halfway; otherwise a later test could paint nothing.
    void TearDown() override { DrawingEnabled = true; }
    FixedMetricsCanvas canvas{96};
};

TEST(CardTitleText, EncounterTimeThenName)
{
    // Index 0 is the name and 36 the encounter time, so a line with a time needs 37 fields to hold
    // it.
    EXPECT_EQ(CardTitle(SparseLine({{0, "Orque"}})), "Orque");
    EXPECT_EQ(CardTitle(SparseLine({{0, "Orque"}, {36, TimedTitleTime()}}, 37)), TimedTitleTime() + " - Orque");
    EXPECT_EQ(CardTitle(""), "(sans nom)"); // a title a pointer can hit
}

TEST_F(CardLayout, WritesEachTitleBoxAsDecimalText)
{
    platform::Lines sheet = {SparseLine({{0, "Crapaud des cavernes"}}), SparseLine({{0, "Orque"}}),
        SparseLine({{0, "Kobold"}, {36, TimedTitleTime()}}, 37)};
    const CardArea area = LayoutCards(canvas, sheet);
    // Right edges are the margin of 10 plus 9 pixels per byte: 10 + 9 * 20 = 190, then 10 + 9 * 5
    // = 55, then 10 + 9 * 22 = 208 for 13 bytes of time, 3 of " - " and 6 of name. Tops step by
    // 32, but a box covers only the 16 pixels of the title line.
    EXPECT_EQ(TitleBox(sheet[0]), (Box{"10", "0", "190", "16"}));
    EXPECT_EQ(TitleBox(sheet[1]), (Box{"10", "32", "55", "48"}));
    EXPECT_EQ(TitleBox(sheet[2]), (Box{"10", "64", "208", "80"})); // 22-byte title, time included
    EXPECT_EQ(area.height, 96);
    // The range is the right end of the widest line plus a margin of 10: here 283 + 10 = 293, from
    // the third card.
    EXPECT_EQ(area.horizontalRange, UnpreparedFirstLineEnd(22) + 10);
    EXPECT_TRUE(DrawingEnabled);
    EXPECT_TRUE(canvas.ops.empty()); // measuring draws nothing
}

TEST_F(CardLayout, ACardWithoutANameHasATitleToClickAndKeepsItsEmptyName)
{
    platform::Lines sheet = {SparseLine({}), SparseLine({{0, "Orque"}})};
    LayoutCards(canvas, sheet);
    EXPECT_EQ(TitleBox(sheet[0]), (Box{"10", "0", "100", "16"})); // "(sans nom)", 10 bytes
    EXPECT_EQ(CardAtPoint(sheet, 50, 8), 0);
    EXPECT_EQ(GetField(sheet[0], field::Name), "");
}

TEST_F(CardLayout, AddsExactlyTheTitleBoxFieldsAndKeepsTheOthers)
{
    // One line shorter than the box fields and two that reach past them: the first must grow to
    // hold the box, the others must keep their length and have the four fields replaced in place.
    const std::string database = SparseLine({{0, "Orque"}, {21, "65"}});
    const std::string timed = SparseLine({{0, "Orque"}, {36, TimedTitleTime()}}, 37);
    const std::string prepared = SparseLine({{0, "Orque"}, {field::Ready, "O"}, {27, "3"}, {35, "Anneau"}}, 36);
    platform::Lines sheet = {database, timed, prepared, ""};
    LayoutCards(canvas, sheet);

    EXPECT_EQ(FieldCount(sheet[0]), field::CardBottom + 1);
    EXPECT_EQ(FieldCount(sheet[1]), 37);
    EXPECT_EQ(FieldCount(sheet[2]), 36);
    EXPECT_EQ(FieldCount(sheet[3]), field::CardBottom + 1);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& before = i == 0 ? database : i == 1 ? timed : prepared;
        for (int f = 0; f < FieldCount(before); ++f) {
            // The four box fields are left out of the comparison because the layout is meant to
            // overwrite them.
            if (f < field::CardLeft || f > field::CardBottom) {
                EXPECT_EQ(GetField(sheet[i], f), GetField(before, f)) << "line " << i << " field " << f;
            }
        }
    }
    EXPECT_EQ(TitleBox(sheet[3]), (Box{"10", "96", "100", "112"})); // an empty line: "(sans nom)"
}

TEST_F(CardLayout, RewritesStaleTitleBoxes)
{
    // None of the old values may influence the new box: one is too large, one is no number, one is
    // negative and one is empty.
    platform::Lines sheet = {BoxedLine("Orque", "999", "abc", "-5", "")};
    LayoutCards(canvas, sheet);
    EXPECT_EQ(TitleBox(sheet[0]), (Box{"10", "0", "55", "16"}));
    LayoutCards(canvas, sheet); // a second pass changes nothing
    EXPECT_EQ(TitleBox(sheet[0]), (Box{"10", "0", "55", "16"}));
    EXPECT_EQ(FieldCount(sheet[0]), field::CardBottom + 1);
}

TEST_F(CardLayout, SetsItsOwnFontsWhateverTheCanvasHeld)
{
    // A canvas can arrive with any font. Measuring with these settings instead of the card fonts
    // would change both the line height and the title's width.
    canvas.setFontName("Courier New");
    canvas.setFontSize(30);
    canvas.setFontStyle(0);
    platform::Lines sheet = {SparseLine({{0, "Orque"}})};
    EXPECT_EQ(LayoutCards(canvas, sheet).height, 32);
    EXPECT_EQ(TitleBox(sheet[0]), (Box{"10", "0", "55", "16"}));
}

TEST_F(CardLayout, HeightIsTwoLineHeightsPerCard)
{
    for (int n : {0, 1, 7}) {
        platform::Lines sheet(n, SparseLine({{0, "Orque"}}));
        EXPECT_EQ(LayoutCards(canvas, sheet).height, 32 * n) << n << " cards";
    }
    // At 144 pixels per inch the 12-point title is 24 pixels high instead of 16, so a card takes
    // 48 and the third one starts at 2 * 48 = 96.
    FixedMetricsCanvas print(144); // title font 24 pixels high
    platform::Lines sheet(3, SparseLine({{0, "Orque"}}));
    EXPECT_EQ(LayoutCards(print, sheet).height, 3 * 48);
    EXPECT_EQ(GetField(sheet[2], field::CardTop), "96");
}

TEST_F(CardLayout, EmptySheetHasNoHeightAndTheMarginOnly)
{
    platform::Lines sheet;
    const CardArea area = LayoutCards(canvas, sheet);
    EXPECT_EQ(area.height, 0);
    // With no card the widest line counts as 0, and only the right margin of 10 is left.
    EXPECT_EQ(area.horizontalRange, 10);
}

TEST_F(CardLayout, WidestCoversTheTreasureLineWhenItIsLonger)
{
    // Long enough for the treasure line to win: it ends at 10 + 6 * 133 = 808, while the first
    // line of the other card ends at 265. A layout that measured first lines only would cut the
    // magic items off.
    const std::string magic(100, 'x');
    platform::Lines sheet = {SparseLine({{0, "Orque"}, {field::Ready, "O"}, {31, "45"}, {35, magic}}, 36),
        SparseLine({{0, "Crapaud des cavernes"}})};
    const CardArea area = LayoutCards(canvas, sheet);
    // "Trésor : " (9 bytes), "45 PO " (6), "Objets magiques : " + 100 (118), 6 pixels each.
    EXPECT_EQ(area.horizontalRange, 10 + 6 * (9 + 6 + 118) + 10);
}

TEST_F(CardLayout, EncounterTimeWidensTheTitleBoxHitAreaAndRange)
{
    platform::Lines sheet = {SparseLine({{0, "Kobold"}, {36, TimedTitleTime()}}, 37)};
    const CardArea area = LayoutCards(canvas, sheet);
    EXPECT_EQ(TitleBox(sheet[0]), (Box{"10", "0", "208", "16"}));
    EXPECT_EQ(area.horizontalRange, UnpreparedFirstLineEnd(22) + 10);
    EXPECT_EQ(CardAtPoint(sheet, 150, 8), 0); // past where the name alone would end (64)
    EXPECT_EQ(CardAtPoint(sheet, 207, 8), 0);
    // The right edge itself is outside the box, so 207 is the last column that hits.
    EXPECT_EQ(CardAtPoint(sheet, 208, 8), -1);
}

// The layout measures exactly what the painting draws.
TEST_F(CardLayout, MeasuredBoxesAndRangeAgreeWithThePaintedTexts)
{
    // Mixes what changes the measured text: a prepared card, one whose boxes hold single spaces,
    // one with an encounter time, and one with treasure but no ready flag.
    platform::Lines sheet
        = {SparseLine({{0, "Crapaud des cavernes"}, {field::Ready, "O"}, {27, "3"}, {28, "9  12  7"}, {31, "45"}}, 36),
            SparseLine({{0, "Orque"}, {field::Ready, "N"}, {27, " "}, {28, " "}, {29, " "}, {30, " "}, {31, " "},
                           {32, " "}, {33, " "}, {34, " "}, {35, " "}},
                36),
            SparseLine({{0, "Kobold"}, {36, TimedTitleTime()}}, 37),
            SparseLine({{0, "Gobelin"}, {29, "12"}, {33, "3"}, {35, std::string(60, 'y')}}, 36)};
    const CardArea area = LayoutCards(canvas, sheet);
    // Painting comes second and on the same canvas. The layout has drawn nothing, so all the
    // operations read below are those of the painting.
    PaintCards(canvas, sheet, CardTops(canvas, sheet), area.height);

    int rightmost = 0;
    // These point into canvas.ops and hold only while nothing more is drawn. Setting fonts and
    // measuring add no operation, so the loops below can do both.
    std::vector<const FixedMetricsCanvas::Op*> titles;
    for (const auto& op : canvas.ops) {
        if (op.kind != FixedMetricsCanvas::Op::Text) continue;
        // Each text must be measured in the font it was painted with, since title and body
        // characters have different widths.
        canvas.setFontName(op.fontName);
        canvas.setFontSize(op.fontSize);
        canvas.setFontStyle(op.fontStyle);
        rightmost = std::max(rightmost, op.x + canvas.textWidth(op.text));
        // Only titles are written in Arial, so this collects one operation per card, in sheet
        // order.
        if (op.fontName == "Arial") titles.push_back(&op);
    }
    EXPECT_EQ(area.horizontalRange, rightmost + 10);
    ASSERT_EQ(titles.size(), sheet.size());
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        // The loop above left the font of the last text painted, so the title font is chosen again
        // before measuring titles.
        canvas.setFontName("Arial");
        canvas.setFontSize(12);
        canvas.setFontStyle(platform::fsBold | platform::fsUnderline);
        const auto& t = *titles[i];
        EXPECT_EQ(TitleBox(sheet[i]),
            (Box{std::to_string(t.x), std::to_string(t.y), std::to_string(t.x + canvas.textWidth(t.text)),
                std::to_string(t.y + canvas.textHeight(t.text))}))
            << "card " << i;
    }
}

// --- Hit test -------------------------------------------------------------------------------

class CardHit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The boxes must be written by the layout before any hit test, because CardAtPoint reads
        // them from the lines themselves.
        sheet = {SparseLine({{0, "Crapaud des cavernes"}}), SparseLine({{0, "Orque"}})};
        LayoutCards(canvas, sheet); // boxes (10, 0, 190, 16) and (10, 32, 55, 48)
    }
    FixedMetricsCanvas canvas{96};
    platform::Lines sheet;
};

// The name becomes the suffix of the generated test; card is the expected index, or -1 for no
// card.
struct HitCase {
    const char* name;
    int x, y;
    int card;
};

class CardHitPoints : public CardHit, public ::testing::WithParamInterface<HitCase> { };

TEST_P(CardHitPoints, OnlyTheInsideOfATitleBoxHits)
{
    EXPECT_EQ(CardAtPoint(sheet, GetParam().x, GetParam().y), GetParam().card);
}

// Around the second box (10, 32, 55, 48), x from 11 to 54 and y from 33 to 47 hit, while all four
// edges miss. The count at x 200 lies right of the first title, which ends at 190, and y 24 falls
// on the treasure line between the two boxes.
INSTANTIATE_TEST_SUITE_P(Points, CardHitPoints,
    ::testing::Values(HitCase{"InsideTopLeft", 11, 33, 1}, HitCase{"InsideBottomRight", 54, 47, 1},
        HitCase{"FirstCard", 100, 8, 0}, HitCase{"LeftEdge", 10, 40, -1}, HitCase{"RightEdge", 55, 40, -1},
        HitCase{"TopEdge", 30, 32, -1}, HitCase{"BottomEdge", 30, 48, -1}, HitCase{"OnTheCount", 200, 8, -1},
        HitCase{"OnTheTreasureLine", 20, 24, -1}, HitCase{"LeftMargin", 5, 8, -1},
        HitCase{"BelowTheSheet", 20, 200, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CardHitSheet, EmptySheetHitsNothing) { EXPECT_EQ(CardAtPoint({}, 20, 8), -1); }

TEST(CardHitSheet, LastMatchWins)
{
    // Two identical boxes overlap completely, so only the order of the lines can decide; the third
    // box lies elsewhere to show that it is the last match that wins and not the last line.
    const std::string box = BoxedLine("A", "0", "0", "100", "100");
    const std::string other = BoxedLine("B", "200", "0", "300", "100");
    EXPECT_EQ(CardAtPoint({box, box, other}, 50, 50), 1);
    EXPECT_EQ(CardAtPoint({box, other, box}, 50, 50), 2);
}

TEST(CardHitSheet, LinesWithoutWholeNumberBoxesAreNoCard)
{
    // The last two boxes would cover the point if "100x" were read as 100 or the huge number were
    // cut to fit. As the last match wins, a result of 0 proves that both were skipped, along with
    // the lines that have no box.
    const std::string box = BoxedLine("A", "0", "0", "100", "100");
    const platform::Lines sheet = {box, SparseLine({{0, "never laid out"}}), "",
        BoxedLine("B", "0", "0", "100x", "100"), BoxedLine("C", "0", "0", "99999999999", "100")};
    EXPECT_EQ(CardAtPoint(sheet, 50, 50), 0);
    EXPECT_EQ(CardAtPoint({sheet[1], sheet[2]}, 50, 50), -1);
}

} // namespace
