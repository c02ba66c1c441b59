// The printed block, the fit test and the pagination on the fixed-metrics canvas at 300 pixels
// per inch: 10 points are 42 pixels high, 21 wide per character (22 in bold), so a line is 42
// high and a row step 63.
#include "printing/PageLayout.h"

#include "common/Errors.h"
#include "common/FieldStrings.h"
#include "platform/Cp1252.h"
#include "platform/FixedMetricsCanvas.h"
#include "printing/CanvasUtils.h"
#include "tests/support/RecordedProgress.h"
#include "tests/support/Records.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <vector>

using platform::Ansi;
using platform::FixedMetricsCanvas;
using platform::fsBold;
using platform::fsUnderline;

namespace {

constexpr unsigned Regular = 0;
constexpr unsigned Bold = fsBold;
constexpr unsigned U = fsUnderline;

// A text operation cut down to what the layout tests compare. Colour, font name and font size are
// left out, so a change in those goes unnoticed here.
struct Written {
    int x, y;
    std::string text;
    unsigned style;
    bool operator==(const Written&) const = default;
};

// GoogleTest finds this function through the argument's type and uses it in failure messages. The
// texts hold one byte per character, so they are converted to UTF-8 to keep the accents readable.
void PrintTo(const Written& w, std::ostream* os)
{
    *os << "(" << w.x << ", " << w.y << ", \"" << platform::Cp1252ToUtf8(w.text) << "\", style " << w.style << ")";
}

// Keeps the order of recording, which the tests rely on when they pick texts by index; fills and
// lines are dropped.
std::vector<Written> TextsOf(const FixedMetricsCanvas& canvas)
{
    std::vector<Written> texts;
    for (const auto& op : canvas.ops)
        if (op.kind == FixedMetricsCanvas::Op::Text) texts.push_back({op.x, op.y, op.text, op.fontStyle});
    return texts;
}

// Matches the top of the text exactly. Words that wrapped onto a further line have another y and
// are not returned.
std::vector<Written> RowAt(const FixedMetricsCanvas& canvas, int y)
{
    std::vector<Written> row;
    for (const Written& w : TextsOf(canvas))
        if (w.y == y) row.push_back(w);
    return row;
}

// Looks inside one text operation at a time, so a phrase that the layout split over two operations
// is not found. The hard space test depends on this.
bool Shows(const FixedMetricsCanvas& canvas, const std::string& part)
{
    const auto texts = TextsOf(canvas);
    return std::any_of(
        texts.begin(), texts.end(), [&](const Written& w) { return w.text.find(part) != std::string::npos; });
}

// A record from its fields (UTF-8 in the source); the others empty.
std::string Record(const std::map<int, std::string>& fields)
{
    std::map<int, std::string> converted;
    for (const auto& [index, value] : fields) converted[index] = Ansi(value);
    // The map is sorted, so its last key is the highest field: 28 for Orc(), which gives 29. An
    // empty map has no last key to read, hence the separate case of 1.
    return testing_support::SparseLine(converted, fields.empty() ? 1 : fields.rbegin()->first + 1);
}

// Every printed field set, each value short and distinct.
std::map<int, std::string> Orc()
{
    // TYPE7, DES9 and the BOX values are markers for fields that must not be printed. Field 28
    // holds a double space for the hit points test, and fields 29 to 35 are left out, so this
    // record has no treasure until a test adds one.
    return {{0, "Orc"}, {1, "Plaine"}, {2, "Rare"}, {3, "Bande"}, {4, "Nuit"}, {5, "Carnivore"}, {6, "Faible"},
        {7, "TYPE7"}, {8, "Neutre"}, {9, "DES9"}, {10, "6"}, {11, "9"}, {12, "1"}, {13, "19"}, {14, "1"}, {15, "1d8"},
        {16, "Aucune"}, {17, "Aucune"}, {18, "Nulle"}, {19, "M"}, {20, "10"}, {21, "15"}, {22, "BOX22"}, {23, "BOX23"},
        {24, "BOX24"}, {25, "BOX25"}, {26, "O"}, {27, "3"}, {28, "5  7"}};
}

class PageLayoutTest : public ::testing::Test {
protected:
    // DrawingEnabled is shared beyond the fixture, so it is set before and after each test;
    // otherwise one test that left it off would empty the recordings of the next.
    void SetUp() override { DrawingEnabled = true; }
    void TearDown() override { DrawingEnabled = true; }

    // Clears the previous recording first, so that the operations belong to this call alone. The
    // result is the index of the last block that fits, or first - 1 when not even the first one
    // does.
    int Layout(const platform::Lines& sheet, PageSize page, int first, int last)
    {
        canvas.ops.clear();
        return LayoutPage(canvas, sheet, page, first, last);
    }

    FixedMetricsCanvas canvas{300};
    // Large enough that the short records neither wrap nor run off the page, so each row stays at
    // its natural height: 10, 73, 136, 199, 262 and 325.
    const PageSize wide{100000, 100000};
};

// --- The six rows ---------------------------------------------------------------------------

TEST_F(PageLayoutTest, TitleRowIsFramedInBoldWithoutADashWhenThereIsNoTime)
{
    Layout({Record(Orc())}, wide, 0, 0);
    EXPECT_EQ(RowAt(canvas, 10), (std::vector<Written>{{10, 10, " Orc ", Bold}}));
    // Frame: 3 pixels aside, 42 div 8 = 5 above and below; the first op paints the page white.
    std::vector<std::array<int, 4>> lines;
    // Other rows and other sides record lines too, so only those that leave the title frame's top
    // left corner are kept: x is 10 - 3 = 7 and y is 10 - 5 = 5.
    for (const auto& op : canvas.ops)
        if (op.kind == FixedMetricsCanvas::Op::Line && op.y == 5 && op.x == 7)
            lines.push_back({op.x, op.y, op.x2, op.y2});
    ASSERT_FALSE(lines.empty());
    // The left side runs down to 10 + 42 + 5 = 57.
    EXPECT_EQ(lines.front(), (std::array<int, 4>{7, 5, 7, 57}));
    const auto& fill = canvas.ops.front();
    EXPECT_EQ(fill.kind, FixedMetricsCanvas::Op::Fill);
    EXPECT_EQ(fill.color, platform::clWhite);
    EXPECT_EQ((std::array<int, 4>{fill.x, fill.y, fill.x2, fill.y2}), (std::array<int, 4>{0, 0, 100000, 100000}));
}

TEST_F(PageLayoutTest, TitleCarriesTheEncounterTime)
{
    auto orc = Orc();
    orc[36] = "Jour 1 à 15 h";
    Layout({Record(orc)}, wide, 0, 0);
    // The time and its dash come inside the same text as the name, so the frame encloses both.
    EXPECT_EQ(RowAt(canvas, 10), (std::vector<Written>{{10, 10, Ansi(" Jour 1 à 15 h - Orc "), Bold}}));
}

TEST_F(PageLayoutTest, DescriptionRowUnderlinesLabelsOnlyAndFlowsAsOneParagraph)
{
    Layout({Record(Orc())}, wide, 0, 0);
    // Each x is the previous one plus the text's width. "Climat :" is 8 * 21 = 168 wide and ends
    // at 178; a space of 21 that is not underlined leads to 199. "Plaine " carries its own space,
    // 7 * 21 = 147, and leads to 346.
    const std::vector<Written> expected = {
        {10, 73, "Climat :", Regular | U},
        {199, 73, "Plaine ", Regular},
        {346, 73, Ansi("Fréquence :"), Regular | U},
        {598, 73, "Rare ", Regular},
        {703, 73, "Organisation :", Regular | U},
        {1018, 73, "Bande ", Regular},
        {1144, 73, "Cycle actif :", Regular | U},
        {1438, 73, "Nuit ", Regular},
        {1543, 73, Ansi("Régime :"), Regular | U},
        {1732, 73, "Carnivore ", Regular},
        {1942, 73, "Intelligence :", Regular | U},
        {2257, 73, "Faible ", Regular},
    };
    EXPECT_EQ(RowAt(canvas, 73), expected); // no treasure: no treasure label
}

TEST_F(PageLayoutTest, CombatRowIsFramedBoldItemsOneFrameAndASpaceApart)
{
    Layout({Record(Orc())}, wide, 0, 0);
    // From one item to the next: its width, 3 pixels of frame, a bold space of 22 and 3 pixels of
    // the next frame. "CA : 6" is 6 * 22 = 132 wide, so 10 + 132 + 28 = 170.
    EXPECT_EQ(RowAt(canvas, 136),
        (std::vector<Written>{{10, 136, "CA : 6", Bold}, {170, 136, "TAC0 : 19", Bold}, {396, 136, "AT : 1", Bold},
            {556, 136, "DG : 1d8", Bold}}));
}

TEST_F(PageLayoutTest, FourthRowMixesFramedRegularItemsWithBoldAndRegularLabels)
{
    Layout({Record(Orc())}, wide, 0, 0);
    // Regular framed items are 21 + 6 = 27 apart: 10 + 19 * 21 + 27 = 436. The bold labels then
    // advance by 22 per character: "DV :" takes 88 and its space 22, from 841 to 951. The last
    // value has no trailing space, as nothing follows it.
    EXPECT_EQ(RowAt(canvas, 199),
        (std::vector<Written>{{10, 199, "Alignement : Neutre", Regular},
            {436, 199, Ansi("Nombre Présent : 3"), Regular}, {841, 199, "DV :", Bold | U}, {951, 199, "1 ", Bold},
            {995, 199, Ansi("Déplacement :"), Bold | U}, {1303, 199, "9 ", Bold}, {1347, 199, "Moral :", Regular | U},
            {1515, 199, "10", Regular}}));
}

TEST_F(PageLayoutTest, FifthRowEndsWithExperienceInBold)
{
    Layout({Record(Orc())}, wide, 0, 0);
    const auto row = RowAt(canvas, 262);
    // Guards the indexing from both ends of the row below.
    ASSERT_GE(row.size(), 4u);
    // The label's own space is a break point, underlined with the word before it.
    EXPECT_EQ(row[0], (Written{10, 262, "Attaques ", Regular | U}));
    EXPECT_EQ(row[1], (Written{199, 262, Ansi("spéciales :"), Regular | U}));
    EXPECT_EQ(row[2], (Written{451, 262, "Aucune ", Regular}));
    // The x of this label depends on all the values before it, so it is compared with itself and
    // only the text, row and style are checked.
    EXPECT_EQ(row[row.size() - 2], (Written{row[row.size() - 2].x, 262, "XP :", Bold | U}));
    // The value follows its label by four bold characters and one space, 110 pixels.
    EXPECT_EQ(row.back(), (Written{row[row.size() - 2].x + 4 * 22 + 22, 262, "15 ", Bold}));
}

TEST_F(PageLayoutTest, HitPointsRowPrintsDoubleSpacesAsOne)
{
    Layout({Record(Orc())}, wide, 0, 0);
    // The double space would put the "7" at 186; printed as one it stands at 120 + 2 * 22 = 164.
    EXPECT_EQ(RowAt(canvas, 325),
        (std::vector<Written>{{10, 325, "PV :", Bold | U}, {120, 325, "5 ", Bold}, {164, 325, "7", Bold}}));
}

TEST_F(PageLayoutTest, NextBlockStartsThreeLinesBelowTheLastRow)
{
    auto second = Orc();
    second[0] = "Loup";
    Layout({Record(Orc()), Record(second)}, wide, 0, 1);
    // Three lines of 42 after the last row's top at 325 give 451. The gap is counted from the
    // row's top, not from its bottom.
    EXPECT_EQ(RowAt(canvas, 325 + 3 * 42), (std::vector<Written>{{10, 451, " Loup ", Bold}}));
}

TEST_F(PageLayoutTest, UnprintedFieldsNeverShow)
{
    auto orc = Orc();
    // A printed treasure count, field 29, proves that the search does find text in this same
    // recording; without it the checks for absence could pass on an empty page.
    orc[29] = "11";
    Layout({Record(orc)}, wide, 0, 0);
    for (const char* hidden : {"TYPE7", "DES9", "BOX22", "BOX23", "BOX24", "BOX25"})
        EXPECT_FALSE(Shows(canvas, hidden)) << hidden;
    EXPECT_TRUE(Shows(canvas, "11 "));
}

TEST_F(PageLayoutTest, LongValuesWrapAtTheLeftMargin)
{
    Layout({Record(Orc())}, PageSize{400, 100000}, 0, 0);
    const std::vector<Written> texts = TextsOf(canvas);
    // "Fréquence :" does not fit after "Plaine " before 390: it opens the next line.
    const std::vector<Written> start(texts.begin() + 1, texts.begin() + 5);
    // "Plaine " ends at 346 and the next label needs 231 more, which makes 577. The new line
    // starts one line height lower, 73 + 42 = 115, not a full row step of 63.
    EXPECT_EQ(start,
        (std::vector<Written>{{10, 73, "Climat :", Regular | U}, {199, 73, "Plaine ", Regular},
            {10, 115, Ansi("Fréquence :"), Regular | U}, {262, 115, "Rare ", Regular}}));
}

TEST_F(PageLayoutTest, FramedItemsRunPastTheRightMarginInsteadOfWrapping)
{
    Layout({Record(Orc())}, PageSize{200, 100000}, 0, 0);
    std::vector<Written> framed;
    for (const Written& w : TextsOf(canvas))
        if (w.text.rfind("CA : ", 0) == 0 || w.text.rfind("TAC0", 0) == 0 || w.text.rfind("AT : ", 0) == 0
            || w.text.rfind("DG : ", 0) == 0)
            framed.push_back(w);
    ASSERT_EQ(framed.size(), 4u);
    // The rows above wrap on such a narrow page and push this one down by an amount that does not
    // matter here, so the four items are compared with each other instead of with a fixed y.
    for (const Written& w : framed) EXPECT_EQ(w.y, framed.front().y) << w.text;
    // The same x as on the wide page, though the page is only 200 across.
    EXPECT_EQ(framed.back().x, 556);
}

// Across many page widths: hard spaces never break, and a count never leaves its word.
TEST_F(PageLayoutTest, HardSpacesHoldAtEveryPageWidth)
{
    auto orc = Orc();
    orc[29] = "120";
    orc[31] = "35";
    orc[33] = "4";
    orc[34] = "6";
    const std::string line = Record(orc);
    // A step of 13 shares no factor with the character width of 21, so the right margin falls at
    // ever different places within a character and a word over the 181 widths.
    for (int width = 260; width <= 2600; width += 13) {
        SCOPED_TRACE(width);
        Layout({line}, PageSize{width, 100000}, 0, 0);
        EXPECT_TRUE(Shows(canvas, "Cycle actif :"));
        EXPECT_TRUE(Shows(canvas, Ansi("120 pièces")));
        EXPECT_TRUE(Shows(canvas, Ansi("35 pièces")));
        // The gems' count is tied to the last word of the coins before it, so the two must come
        // out in one text.
        EXPECT_TRUE(Shows(canvas, "d'or 4"));
        EXPECT_TRUE(Shows(canvas, "6 objets d'art"));
        // The checks above are satisfied by one unbroken occurrence. This loop looks for the
        // leftovers of a break instead: rfind with position 0 returns 0 only when the text starts
        // with that word.
        for (const Written& w : TextsOf(canvas)) {
            EXPECT_NE(w.text, "Cycle ");
            EXPECT_NE(w.text.rfind("objets", 0), 0u) << "art objects were cut: " << w.text;
            EXPECT_NE(w.text.rfind("d'art", 0), 0u) << "art objects were cut: " << w.text;
            EXPECT_NE(w.text.rfind(Ansi("pièces"), 0), 0u) << "a count was left behind: " << w.text;
        }
    }
}

// Across many page widths: a line may break after the ";" between two magic items, never before.
TEST_F(PageLayoutTest, MagicItemsWrapAfterTheirSemicolons)
{
    auto orc = Orc();
    orc[35] = "Orbe de lumière ; Lanterne de révélation ; Potion de soins ; Anneau ; Épée +2";
    const std::string line = Record(orc);
    const std::vector<std::string> items = {"Lanterne ", "Potion ", "Anneau ", Ansi("Épée ")};
    int itemsOpeningALine = 0;
    for (int width = 260; width <= 2600; width += 13) {
        SCOPED_TRACE(width);
        Layout({line}, PageSize{width, 100000}, 0, 0);
        for (const Written& w : TextsOf(canvas)) {
            EXPECT_NE(w.text.rfind(";", 0), 0u) << "a line starts with the separator at y " << w.y;
            if (w.x == 10 && std::find(items.begin(), items.end(), w.text) != items.end()) ++itemsOpeningALine;
        }
        EXPECT_TRUE(Shows(canvas, Ansi("lumière ;")));
        EXPECT_TRUE(Shows(canvas, Ansi("révélation ;")));
        EXPECT_TRUE(Shows(canvas, "soins ;"));
        EXPECT_TRUE(Shows(canvas, "Anneau ;"));
    }
    EXPECT_GT(itemsOpeningALine, 0) << "no line ever broke between two items";
}

// --- The treasure ---------------------------------------------------------------------------

struct TreasureCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::map<int, std::string> fields;
    // A tilde marks a hard space: the layout does not break there and prints it as an ordinary
    // space.
    const char* expected; // UTF-8
};

class TreasureTextTest : public ::testing::TestWithParam<TreasureCase> { };

TEST_P(TreasureTextTest, BuildsTheTextFromTheFieldsThatHoldSomething)
{
    // A copy, because the parameter is constant. With field 0 alone the record ends long before
    // the treasure fields, so the first case also covers fields missing from the line.
    auto fields = GetParam().fields;
    fields[0] = "X";
    EXPECT_EQ(TreasureText(Record(fields)), Ansi(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, TreasureTextTest,
    ::testing::Values(TreasureCase{"none", {}, ""},
        TreasureCase{"copper_and_gold", {{29, "120"}, {31, "35"}}, " 120~pièces de cuivre 35~pièces d'or"},
        TreasureCase{"every_coin", {{29, "1"}, {30, "2"}, {31, "3"}, {32, "4"}},
            " 1~pièces de cuivre 2~pièces d'argent 3~pièces d'or 4~pièces de platine ou d'électrum"},
        TreasureCase{"gems_tied_to_the_coins", {{31, "35"}, {33, "2"}}, " 35~pièces d'or~2 Gemmes"},
        TreasureCase{"art_objects", {{34, "3"}}, " 3~objets~d'art"},
        TreasureCase{"gems_then_art_then_magic", {{33, "2"}, {34, "3"}, {35, "Potion"}},
            "~2 Gemmes 3~objets~d'art Objets Magiques~: Potion"},
        TreasureCase{"magic_only", {{35, "Potion"}}, " Objets Magiques~: Potion"},
        // The ";" between items holds to the item before it.
        TreasureCase{"several_items", {{35, "Orbe de lumière ; Lanterne de révélation ; Potion de soins"}},
            " Objets Magiques~: Orbe de lumière~; Lanterne de révélation~; Potion de soins"},
        // Items of an earlier version, separated by spaces only, as they are.
        TreasureCase{"items_of_an_earlier_version", {{35, " Épée +2  Potion de soins  Bâton de feu"}},
            " Objets Magiques~:  Épée +2  Potion de soins  Bâton de feu"},
        TreasureCase{
            "spaces_are_nothing", {{29, " "}, {30, " "}, {31, " "}, {32, " "}, {33, " "}, {34, " "}, {35, " "}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageLayoutTest, TreasureLabelOnlyWithTreasure)
{
    auto orc = Orc();
    Layout({Record(orc)}, wide, 0, 0);
    EXPECT_FALSE(Shows(canvas, Ansi("Trésor")));

    orc[35] = "Potion";
    Layout({Record(orc)}, wide, 0, 0);
    const auto row = RowAt(canvas, 73);
    ASSERT_GE(row.size(), 4u);
    // The treasure closes the paragraph, so it is counted from the end of the row: the label, then
    // three pieces. "Magiques : " stays whole because its first space is a hard one.
    EXPECT_EQ(row[row.size() - 4].text, Ansi("Trésor :"));
    EXPECT_EQ(row[row.size() - 4].style, Regular | U);
    EXPECT_EQ(row[row.size() - 3].text, "Objets ");
    EXPECT_EQ(row[row.size() - 2].text, "Magiques : ");
    EXPECT_EQ(row.back().text, "Potion");
    EXPECT_EQ(row.back().style, Regular);

    // Art objects alone are a treasure too.
    orc.erase(35);
    orc[34] = "3";
    Layout({Record(orc)}, wide, 0, 0);
    const auto art = RowAt(canvas, 73);
    ASSERT_GE(art.size(), 2u);
    EXPECT_EQ(art[art.size() - 2].text, Ansi("Trésor :"));
    // Both spaces are hard, so the whole phrase is a single text.
    EXPECT_EQ(art.back().text, "3 objets d'art");
}

// --- The fit test and the pagination ---------------------------------------------------------

// Two blocks: the second one's last row starts at 451 + 315 = 766.
TEST_F(PageLayoutTest, BlockStaysWhenItsLastRowStartsExactlyAtThePageHeight)
{
    const platform::Lines sheet = {Record(Orc()), Record(Orc())};
    // What counts is the top of the last row, not its bottom: at 766 the second block stays though
    // its text is 42 high. The first block's last row starts at 10 + 5 * 63 = 325, hence the two
    // limits below.
    EXPECT_EQ(Layout(sheet, PageSize{100000, 766}, 0, 1), 1);
    EXPECT_EQ(Layout(sheet, PageSize{100000, 765}, 0, 1), 0);
    EXPECT_EQ(Layout(sheet, PageSize{100000, 325}, 0, 1), 0);
    // No block fits, so the result is first - 1.
    EXPECT_EQ(Layout(sheet, PageSize{100000, 324}, 0, 1), -1);
}

TEST_F(PageLayoutTest, MeasuringDrawsNothingAndGivesTheSameResult)
{
    // The width of 900 makes the rows wrap, so measuring has to find the same breaks as drawing,
    // not just add up fixed row steps.
    const platform::Lines sheet = {Record(Orc()), Record(Orc()), Record(Orc())};
    const int drawn = Layout(sheet, PageSize{900, 1200}, 0, 2);
    {
        // Drawing is off while this object lives; the block around it ends the measuring before
        // the test does.
        MeasuringPass measuring;
        EXPECT_EQ(Layout(sheet, PageSize{900, 1200}, 0, 2), drawn);
        EXPECT_TRUE(canvas.ops.empty());
    }
}

TEST_F(PageLayoutTest, BoundsOutsideTheSheetAreHarmless)
{
    const platform::Lines sheet = {Record(Orc()), Record(Orc())};
    // A last index past the end is cut to the last block, 1.
    EXPECT_EQ(Layout(sheet, wide, 0, 40), 1);
    EXPECT_EQ(Layout(sheet, wide, 3, 1), 1); // first after last: nothing laid out
    // Counts texts and not operations, so a painted page background would not matter.
    EXPECT_EQ(TextsOf(canvas).size(), 0u);
    EXPECT_EQ(Layout({}, wide, 0, -1), -1);
}

TEST_F(PageLayoutTest, PaginationCutsBeforeTheBlockThatDoesNotFit)
{
    const platform::Lines sheet(5, Record(Orc()));
    // The callback runs once per page, which the three dots below confirm.
    int dots = 0;
    // 766 holds two blocks exactly.
    const auto pages = Paginate(canvas, sheet, PageSize{100000, 766}, [&] { ++dots; });
    EXPECT_EQ(pages, (platform::Lines{PageEntry(0, 1), PageEntry(2, 3), PageEntry(4, 4)}));
    EXPECT_EQ(dots, 3);
    // Pagination measures with drawing off, so it has to switch it on again and leave nothing on
    // the canvas.
    EXPECT_TRUE(DrawingEnabled);
    EXPECT_TRUE(canvas.ops.empty());
    // One pixel less and the second block no longer fits: five pages of one block. The callback
    // may be left out.
    EXPECT_EQ(Paginate(canvas, sheet, PageSize{100000, 765}).size(), 5u);
}

// The monsters laid out so far, before each page; the answer to stop ends the pagination with
// drawing back on.
TEST_F(PageLayoutTest, PaginationTellsItsProgressAndStopsWhenAsked)
{
    testing_support::RecordedProgress progress;
    const platform::Lines sheet(5, Record(Orc()));
    Paginate(canvas, sheet, PageSize{100000, 766}, {}, &progress);
    EXPECT_EQ(progress.steps, (testing_support::RecordedProgress::Steps{{0, 5}, {2, 5}, {4, 5}}));
    progress.stopAt = 2;
    EXPECT_THROW(Paginate(canvas, sheet, PageSize{100000, 766}, {}, &progress), platform::ECancelled);
    EXPECT_TRUE(DrawingEnabled);
}

TEST_F(PageLayoutTest, EmptySheetHasOnePageFromZeroToMinusOne)
{
    int dots = 0;
    const auto pages = Paginate(canvas, {}, wide, [&] { ++dots; });
    // An entry is the first index, an escape character and the last index. A last index one below
    // the first stands for a page without blocks, and such a page still reports one dot.
    EXPECT_EQ(pages, (platform::Lines{"0\x1b-1"}));
    EXPECT_EQ(dots, 1);
}

TEST_F(PageLayoutTest, BlockTallerThanThePageGoesOnUnderSuite)
{
    // Hit points that wrap over thirteen lines: the block outgrows the 766 pixels of a page.
    auto tall = Orc();
    std::string hitPoints;
    for (int i = 0; i < 20000; ++i) hitPoints += "12  ";
    tall[28] = hitPoints;
    const platform::Lines sheet = {Record(Orc()), Record(tall), Record(Orc()), Record(Orc())};
    EXPECT_EQ(Layout(sheet, PageSize{100000, 766}, 1, 3), 0); // it does not fit even alone
    const auto pages = Paginate(canvas, sheet, PageSize{100000, 766});
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages.front(), PageEntry(0, 0));
    EXPECT_EQ(pages.back(), PageEntry(2, 3));
    const std::vector<PageCards> cards = CardsOfPages(sheet, pages);
    EXPECT_EQ(cards[1].first, 2u);
    EXPECT_EQ(cards[2].first, 0u); // the card is counted once
    EXPECT_EQ(cards[3].first, 3u);

    // Its rows go on over the next page under "(suite)": each drawn once, none below the page.
    Layout(sheet, PageSize{100000, 100000}, 1, 1);
    const std::size_t whole = TextsOf(canvas).size();
    std::size_t drawn = 0;
    for (std::size_t n : {1u, 2u}) {
        canvas.ops.clear();
        LayoutListedPage(canvas, sheet, PageSize{100000, 766}, pages, n, {});
        const std::vector<Written> texts = TextsOf(canvas);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front().text == "(suite)", n == 2) << n;
        for (const Written& w : texts) {
            EXPECT_LE(w.y, 766) << w.text;
            EXPECT_GE(w.y, 10) << w.text;
        }
        drawn += texts.size() - (n == 2 ? 1 : 0);
    }
    EXPECT_EQ(drawn, whole);
}

// Two columns: the left one filled first, then the right one, each with its own margins; a page
// that fills only the left one keeps it (it does not spread over the page); a block taller than a
// column takes one; ink saving paints nothing.
TEST_F(PageLayoutTest, TwoColumnsFillTheLeftColumnThenTheRight)
{
    const platform::Lines sheet(5, Record(Orc()));
    const PageSize page{6000, 766}; // two blocks to a column
    PrintOptions columns;
    columns.arrangement = PageArrangement::Columns;
    const platform::Lines pages = Paginate(canvas, sheet, page, {}, nullptr, columns);
    ASSERT_EQ(pages, (platform::Lines{PageEntry(0, 3, {1}), PageEntry(4, 4, {4})}));
    EXPECT_EQ(CardsOfPages(sheet, pages).back().first, 5u);

    auto titlesAt = [&](std::size_t n) {
        canvas.ops.clear();
        LayoutListedPage(canvas, sheet, page, pages, n, columns);
        std::vector<std::pair<int, int>> xy;
        for (const Written& w : TextsOf(canvas))
            if (w.text == " Orc ") xy.emplace_back(w.x, w.y);
        return xy;
    };
    EXPECT_EQ(titlesAt(0), (std::vector<std::pair<int, int>>{{10, 10}, {10, 451}, {3010, 10}, {3010, 451}}));
    EXPECT_EQ(titlesAt(1), (std::vector<std::pair<int, int>>{{10, 10}}));
    for (const auto& op : canvas.ops)
        if (op.kind == FixedMetricsCanvas::Op::Text) {
            EXPECT_LT(op.x, 3000) << op.text;
        }

    // Nothing drawn in ink saving is a filled area; otherwise the page is painted first.
    auto fills = [&](const PrintOptions& options) {
        canvas.ops.clear();
        LayoutListedPage(canvas, sheet, page, pages, 0, options);
        return std::count_if(canvas.ops.begin(), canvas.ops.end(),
            [](const auto& op) { return op.kind == FixedMetricsCanvas::Op::Fill; });
    };
    EXPECT_GT(fills(columns), 0);
    columns.inkSaving = true;
    EXPECT_EQ(fills(columns), 0);

    // Empty, the sheet still has its one page, in columns.
    EXPECT_EQ(Paginate(canvas, {}, page, {}, nullptr, columns), (platform::Lines{PageEntry(0, -1, {-1})}));
}

// --- Zones, notes, nights and the party ------------------------------------------------------

std::string Zone(const std::string& name, const std::string& note = {})
{
    return Record({{0, name}, {field::Kind, "Zone"}, {field::Note, note}});
}

std::string Party(int characters)
{
    return Record({{0, "Groupe : " + std::to_string(characters) + " personnages"},
        {field::Number, std::to_string(characters)}, {field::Kind, "Groupe"}});
}

std::string OrcAt(const std::string& time, const std::string& name = "Orc") // UTF-8
{
    auto orc = Orc();
    orc[0] = name;
    orc[field::EncounterTime] = time;
    return Record(orc);
}

std::string OrcWithNote(const std::string& note)
{
    auto orc = Orc();
    orc[field::Note] = note;
    return Record(orc);
}

// The rows in the order they were written: the texts of each row joined, UTF-8.
std::vector<std::string> Rows(const FixedMetricsCanvas& canvas)
{
    std::vector<std::string> rows;
    int y = -1;
    for (const Written& w : TextsOf(canvas)) {
        if (rows.empty() || w.y != y) rows.emplace_back();
        y = w.y;
        rows.back() += platform::Cp1252ToUtf8(w.text);
    }
    return rows;
}

// The top of the first row that starts with the text (UTF-8).
int YOf(const FixedMetricsCanvas& canvas, const std::string& start)
{
    std::map<int, std::string> rows;
    std::vector<int> order;
    for (const Written& w : TextsOf(canvas)) {
        if (!rows.count(w.y)) order.push_back(w.y);
        rows[w.y] += platform::Cp1252ToUtf8(w.text);
    }
    for (int y : order)
        if (rows[y].starts_with(start)) return y;
    ADD_FAILURE() << "not written: " << start;
    return -1;
}

// Cards: a line to a card of 3 x 5 inches, two by two on an A4 page as on a Letter one (inside
// the PDF file printer's border), centred under the line of the title and the page's number,
// the cut marks beyond them along each cut; a zone that must start a page does.
TEST_F(PageLayoutTest, CardsFourToAPageEachLineOnItsOwnWithCutMarks)
{
    const platform::Lines sheet(5, Record(Orc()));
    const PageSize a4{2244, 3272}, letter{2314, 3064};
    PrintOptions cards;
    cards.arrangement = PageArrangement::Cards;
    cards.title = "crypte";
    for (const PageSize& page : {a4, letter}) {
        const CardGrid grid = CardGridOf(canvas, page, cards);
        EXPECT_EQ(grid.columns * grid.rows, 4) << page.width;
    }
    const platform::Lines pages = Paginate(canvas, sheet, a4, {}, nullptr, cards);
    ASSERT_EQ(pages, (platform::Lines{PageEntry(0, 3), PageEntry(4, 4)}));

    canvas.ops.clear();
    LayoutListedPage(canvas, sheet, a4, pages, 0, cards);
    // The header's line is 10 + 42 + 10; the two rows of 1500 centred in what is left.
    const int left = (2244 - 1800) / 2, top = 62 + (3272 - 62 - 3000) / 2;
    std::vector<std::pair<int, int>> titles;
    for (const Written& w : TextsOf(canvas))
        if (w.text == " Orc ") titles.emplace_back(w.x, w.y);
    EXPECT_EQ(titles,
        (std::vector<std::pair<int, int>>{
            {left + 10, top + 10}, {left + 910, top + 10}, {left + 10, top + 1510}, {left + 910, top + 1510}}));
    for (const Written& w : TextsOf(canvas))
        if (w.text != "crypte" && w.text != "crypte " && w.text.rfind("Page", 0) != 0) {
            EXPECT_GE(w.y, top) << w.text;
        }
    EXPECT_TRUE(Shows(canvas, "Page 1 / 2"));
    int marks = 0;
    for (const auto& op : canvas.ops)
        if (op.kind == FixedMetricsCanvas::Op::Line
            && std::abs(op.x2 - op.x) + std::abs(op.y2 - op.y) == page_layout::CutMark) {
            ++marks;
            const bool outside = op.x < left || op.x > left + 1800 || op.y < top || op.y > top + 3000;
            EXPECT_TRUE(outside) << op.x << ", " << op.y;
        }
    EXPECT_EQ(marks, 12); // three cuts each way, a mark at both ends

    const platform::Lines zoned = {Zone("Crypte"), Record(Orc()), Record(Orc()), Zone("Tour"), Record(Orc())};
    cards.zonePerPage = true;
    EXPECT_EQ(Paginate(canvas, zoned, a4, {}, nullptr, cards), (platform::Lines{PageEntry(0, 2), PageEntry(3, 4)}));
    EXPECT_EQ(Paginate(canvas, {}, a4, {}, nullptr, cards), (platform::Lines{PageEntry(0, -1)}));
}

TEST_F(PageLayoutTest, ZoneHeadingIsItsNameLargeAndBoldThenItsNoteThenItsTotals)
{
    std::vector<std::size_t> asked;
    PrintOptions options;
    options.zoneTotals = [&](std::size_t zoneLine) {
        asked.push_back(zoneLine);
        return Ansi("1 monstre · 15 PX");
    };
    const platform::Lines sheet = {Zone("Crypte",
                                       "Garde\x1e"
                                       "la porte"),
        Record(Orc())};
    canvas.ops.clear();
    EXPECT_EQ(LayoutPage(canvas, sheet, wide, 0, 1, options), 1);
    EXPECT_EQ(asked, (std::vector<std::size_t>{0}));

    const auto rows = Rows(canvas);
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 5),
        (std::vector<std::string>{"Crypte", "Garde", "la porte", "1 monstre · 15 PX", " Orc "}));
    const auto texts = TextsOf(canvas);
    EXPECT_EQ(texts[0], (Written{10, 10, "Crypte", Bold}));
    const auto heading = std::find_if(
        canvas.ops.begin(), canvas.ops.end(), [](const auto& op) { return op.kind == FixedMetricsCanvas::Op::Text; });
    EXPECT_EQ(heading->fontSize, page_layout::ZoneFontSize);
    for (const Written& w : RowAt(canvas, YOf(canvas, "1 monstre"))) EXPECT_EQ(w.style, platform::fsItalic);
    // A rule under the name, from margin to margin, above the note.
    EXPECT_TRUE(std::any_of(canvas.ops.begin(), canvas.ops.end(), [&](const auto& op) {
        return op.kind == FixedMetricsCanvas::Op::Line && op.x == 10 && op.x2 == 100000 - 10 && op.y == op.y2
            && op.y > 10 && op.y < YOf(canvas, "Garde");
    }));

    // Without a note or totals, the name is the whole heading.
    Layout({Zone("Salle vide")}, wide, 0, 0);
    EXPECT_EQ(Rows(canvas), (std::vector<std::string>{"Salle vide"}));
}

TEST_F(PageLayoutTest, CardNotePrintsUnderTheCardsBlockLineByLine)
{
    Layout({OrcWithNote("fuit à 50 % des PV\x1egarde la porte nord"), Record(Orc())}, wide, 0, 1);
    const auto rows = Rows(canvas);
    const auto pv = std::find(rows.begin(), rows.end(), "PV :5 7");
    ASSERT_NE(pv, rows.end()) << testing::PrintToString(rows);
    ASSERT_LT(pv + 2, rows.end());
    EXPECT_EQ(*(pv + 1), "Note :fuit à 50 % des PV");
    EXPECT_EQ(*(pv + 2), "garde la porte nord");
    const int noteY = YOf(canvas, "Note :");
    EXPECT_EQ(noteY, 325 + 63); // the row after the hit points
    EXPECT_EQ(RowAt(canvas, noteY).front(), (Written{10, noteY, "Note :", Regular | U}));
    // Its lines one line height apart; the next card three lines under the last.
    EXPECT_EQ(RowAt(canvas, noteY + 42).front(), (Written{10, noteY + 42, "garde ", Regular}));
    EXPECT_EQ(RowAt(canvas, noteY + 42 + 3 * 42).front().text, " Orc ");
}

TEST_F(PageLayoutTest, NightLinePrintsAboveTheCardThatOpensANight)
{
    const platform::Lines sheet = {OrcAt("Jour 2 à 22 h", "A"), OrcAt("Jour 2 à 2 h", "B"), OrcAt("Jour 2 à 5 h", "C"),
        OrcAt("Jour 3 à 1 h", "D"), OrcAt("Jour 4 à 9 h", "E")};
    Layout(sheet, wide, 0, 4);
    std::vector<std::string> titlesAndNights;
    for (const std::string& row : Rows(canvas))
        if (row.starts_with("Nuit du") || row.starts_with(" Jour")) titlesAndNights.push_back(row);
    EXPECT_EQ(titlesAndNights,
        (std::vector<std::string>{" Jour 2 à 22 h - A ", "Nuit du 2 au 3", " Jour 2 à 2 h - B ", " Jour 2 à 5 h - C ",
            "Nuit du 3 au 4", " Jour 3 à 1 h - D ", " Jour 4 à 9 h - E "}));
    EXPECT_EQ(YOf(canvas, " Jour 2 à 2 h - B ") - YOf(canvas, "Nuit du 2"), 63);

    // A page that starts inside a night does not open it again; one that starts with its first card does.
    Layout(sheet, wide, 2, 2);
    EXPECT_EQ(Rows(canvas).front(), " Jour 2 à 5 h - C ");
    Layout(sheet, wide, 1, 1);
    EXPECT_EQ(Rows(canvas).front(), "Nuit du 2 au 3");
    EXPECT_EQ(TextsOf(canvas).front().style, Bold | platform::fsItalic);
}

TEST_F(PageLayoutTest, PartyPrintsAsOneLineNeverAsACard)
{
    Layout({Party(4), Record(Orc())}, wide, 0, 1);
    const auto rows = Rows(canvas);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], "Groupe : 4 personnages");
    EXPECT_EQ(TextsOf(canvas).front(), (Written{10, 10, "Groupe ", Bold}));
    EXPECT_EQ(rows[1], " Orc ");
    EXPECT_FALSE(Shows(canvas, " Groupe")); // no framed title
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const std::string& r) { return r.starts_with("PV :"); }), 1);
}

TEST_F(PageLayoutTest, OneZonePerPageStartsEachZoneOnAPage)
{
    PrintOptions perPage;
    perPage.zonePerPage = true;
    struct Case {
        platform::Lines sheet;
        platform::Lines flowing, perZone;
    };
    const Case cases[] = {
        // Cards of no zone, then two zones; the party does not hold a page of its own.
        {{Party(3), Record(Orc()), Zone("Crypte"), Record(Orc()), Record(Orc()), Zone("Tour"), Record(Orc())},
            {PageEntry(0, 6)}, {PageEntry(0, 1), PageEntry(2, 4), PageEntry(5, 6)}},
        {{Party(3), Zone("Crypte"), Record(Orc()), Zone("Tour")}, {PageEntry(0, 3)},
            {PageEntry(0, 2), PageEntry(3, 3)}},
        {{Zone("Jour 1", "Aucune rencontre"), Zone("Jour 2", "Aucune rencontre")}, {PageEntry(0, 1)},
            {PageEntry(0, 0), PageEntry(1, 1)}},
        {{Record(Orc()), Record(Orc())}, {PageEntry(0, 1)}, {PageEntry(0, 1)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Paginate(canvas, c.sheet, wide), c.flowing);
        EXPECT_EQ(Paginate(canvas, c.sheet, wide, {}, nullptr, perPage), c.perZone);
    }
    // A zone taller than a page still goes on over the pages after.
    const platform::Lines tall = {Zone("Crypte"), Record(Orc()), Record(Orc()), Record(Orc()), Zone("Tour")};
    EXPECT_EQ(Paginate(canvas, tall, PageSize{100000, 766}, {}, nullptr, perPage),
        (platform::Lines{PageEntry(0, 1), PageEntry(2, 3), PageEntry(4, 4)}));
}

// At every page height, a page ends on a zone's heading only when the heading is all it holds.
TEST_F(PageLayoutTest, HeadingGoesOnWithItsFirstCard)
{
    const platform::Lines sheet = {Record(Orc()), Record(Orc()), Zone("Crypte", "Une note"), Record(Orc()),
        Zone("Tour"), Record(Orc()), Record(Orc())};
    bool moved = false;
    for (int height = 400; height < 3000; height += 7) {
        const auto pages = Paginate(canvas, sheet, PageSize{100000, height});
        for (const std::string& entry : pages) {
            int first = 0, last = 0;
            ReadPageEntry(entry, first, last);
            const bool endsOnZone = last == 2 || last == 4;
            EXPECT_FALSE(endsOnZone && last > first) << height << ": " << first << "-" << last;
            moved = moved || (first == 2 && last >= 3);
        }
    }
    EXPECT_TRUE(moved);

    // A zone without cards is whole: it may end a page, and the heading after it goes on alone.
    const platform::Lines empty
        = {Record(Orc()), Record(Orc()), Zone("Jour 2", "Aucune rencontre"), Zone("Jour 3"), Record(Orc())};
    bool endedOnEmpty = false;
    for (int height = 400; height < 3000; height += 7)
        for (const std::string& entry : Paginate(canvas, empty, PageSize{100000, height})) {
            int first = 0, last = 0;
            ReadPageEntry(entry, first, last);
            EXPECT_FALSE(last == 3 && first < 3) << height;
            endedOnEmpty = endedOnEmpty || (last == 2 && first < 2);
        }
    EXPECT_TRUE(endedOnEmpty);
}

// A titled page: the title over a rule at the top, "Page n / N" at the foot, the lines between;
// the foot's room is kept, so fewer cards fit than on an untitled page of the same height.
TEST_F(PageLayoutTest, TitledPagesCarryTheTitleAndTheirNumberAndKeepTheLinesBetween)
{
    const platform::Lines sheet(3, Record(Orc()));
    const PageSize page{100000, 900};
    PrintOptions titled;
    titled.title = "crypte";
    EXPECT_EQ(Paginate(canvas, sheet, page).size(), 2u);
    const platform::Lines pages = Paginate(canvas, sheet, page, {}, nullptr, titled);
    ASSERT_EQ(pages, (platform::Lines{PageEntry(0, 0), PageEntry(1, 1), PageEntry(2, 2)}));

    canvas.ops.clear();
    LayoutListedPage(canvas, sheet, page, pages, 1, titled);
    EXPECT_TRUE(Shows(canvas, "Page 2 / 3"));
    const std::vector<Written> texts = TextsOf(canvas);
    EXPECT_TRUE(
        std::find(texts.begin(), texts.end(), Written{10, 10, "crypte ", Bold | platform::fsItalic}) != texts.end()
        || std::find(texts.begin(), texts.end(), Written{10, 10, "crypte", Bold | platform::fsItalic}) != texts.end());
    // The card starts under the header's rule (10 + 42 + 21 = 73) and ends above the foot.
    EXPECT_EQ(RowAt(canvas, 115), (std::vector<Written>{{10, 115, " Orc ", Bold}}));
    for (const Written& w : texts)
        if (w.text.rfind("Page ", 0) != 0) {
            EXPECT_LE(w.y, 900 - 3 * 42) << w.text;
        }

    // Untitled, nothing is added.
    canvas.ops.clear();
    LayoutListedPage(canvas, sheet, page, pages, 1, {});
    EXPECT_FALSE(Shows(canvas, "Page "));
    EXPECT_THROW(LayoutListedPage(canvas, sheet, page, {"x"}, 0, titled), EConvertError);
}

// The left edges of the boxes drawn: one vertical line of a box's height per box.
std::vector<std::pair<int, int>> BoxesOf(const FixedMetricsCanvas& canvas) // {x, top}
{
    const int side = BoxMetricsFor(42).side;
    std::vector<std::pair<int, int>> boxes;
    for (const auto& op : canvas.ops)
        if (op.kind == FixedMetricsCanvas::Op::Line && op.x == op.x2 && op.y2 - op.y == side)
            boxes.emplace_back(op.x, op.y);
    return boxes;
}

// Under the hit points, a line per individual and a box per point, in groups of five, wrapping
// before the right margin; a value that is not a count has no boxes; off, nothing is added.
TEST_F(PageLayoutTest, HitPointBoxesGoUnderTheCardOneLinePerIndividualInGroupsOfFive)
{
    auto orc = Orc();
    orc[28] = "11  3  ?";
    const platform::Lines sheet{Record(orc)};
    PrintOptions boxes;
    boxes.hitPointBoxes = true;
    const BoxMetrics box = BoxMetricsFor(42);
    EXPECT_EQ(box.side, 31);
    canvas.ops.clear();
    LayoutPage(canvas, sheet, wide, 0, 0, boxes);
    // The hit points row is at 325; the individuals one row, then a line and a third, apart.
    auto words = [&](int y) {
        std::string line;
        for (const Written& w : RowAt(canvas, y)) line += w.text;
        return line;
    };
    EXPECT_EQ(words(325 + 63), "Orc 1 : 11 PV ");
    EXPECT_EQ(words(388 + 56), "Orc 2 : 3 PV ");
    EXPECT_EQ(words(444 + 56), "Orc 3 : ? PV ");
    EXPECT_EQ(RowAt(canvas, 388).front(), (Written{10, 388, "Orc ", Regular}));
    const auto drawn = BoxesOf(canvas);
    ASSERT_EQ(drawn.size(), 14u);
    const int start = 10 + 14 * 21; // after "Orc 1 : 11 PV "
    for (int k = 0; k < 11; ++k) {
        const int x = start + k * (31 + 7) + (k / 5) * (31 - 7);
        EXPECT_EQ(drawn[static_cast<std::size_t>(k)], std::make_pair(x, 388 + 5)) << k;
    }
    EXPECT_EQ(drawn[11].second, 444 + 5);

    // A narrow page: the boxes go on below, each one inside the margins.
    const PageSize narrow{400, 100000};
    canvas.ops.clear();
    LayoutPage(canvas, sheet, narrow, 0, 0, boxes);
    std::vector<int> tops;
    for (const auto& [x, top] : BoxesOf(canvas)) {
        EXPECT_LE(x + 31, 390);
        EXPECT_GE(x, 10);
        if (tops.empty() || tops.back() != top) tops.push_back(top);
    }
    EXPECT_GE(tops.size(), 3u);

    // Off, the card ends with its hit points.
    canvas.ops.clear();
    LayoutPage(canvas, sheet, wide, 0, 0, {});
    EXPECT_TRUE(BoxesOf(canvas).empty());
    EXPECT_FALSE(Shows(canvas, "Orc 1"));
}

// Treasure and notes are sections the user may leave out: the card's rows stay, those go.
TEST_F(PageLayoutTest, TreasureAndNotesCanBeLeftOut)
{
    auto orc = Orc();
    orc[29] = "120";
    orc[field::Note] = "Garde la porte";
    const platform::Lines sheet{Record(orc),
        testing_support::SparseLine({{0, "Crypte"}, {field::Kind, "Zone"}, {field::Note, "Humide"}}, field::Note + 1)};
    struct Case {
        bool treasure, notes;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(std::to_string(c.treasure) + std::to_string(c.notes));
        PrintOptions options;
        options.treasure = c.treasure;
        options.notes = c.notes;
        canvas.ops.clear();
        LayoutPage(canvas, sheet, wide, 0, 1, options);
        EXPECT_EQ(Shows(canvas, Ansi("Trésor")), c.treasure);
        EXPECT_EQ(Shows(canvas, "120"), c.treasure);
        EXPECT_EQ(Shows(canvas, "Garde"), c.notes);
        EXPECT_EQ(Shows(canvas, "Humide"), c.notes);
        EXPECT_TRUE(Shows(canvas, "Crypte"));
        EXPECT_TRUE(Shows(canvas, "PV"));
    }
}

// The summary takes pages of its own after the sheet's, its lines in order, none lost or twice,
// its title on its first page only; its pages hold no monsters and no zones.
TEST_F(PageLayoutTest, SummaryFollowsOnPagesOfItsOwn)
{
    const platform::Lines sheet{Record(Orc()), Record({{0, "Crypte"}, {field::Kind, "Zone"}})};
    PrintOptions options;
    options.title = "crypte";
    for (int i = 0; i < 40; ++i) options.summary.push_back({"Ligne " + std::to_string(i), i % 10 == 0});
    const PageSize page{100000, 1200};
    const platform::Lines pages = Paginate(canvas, sheet, page, {}, nullptr, options);
    ASSERT_GE(pages.size(), 3u);
    EXPECT_FALSE(IsSummaryPageEntry(pages[0]));
    std::vector<std::string> seen;
    for (std::size_t n = 1; n < pages.size(); ++n) {
        ASSERT_TRUE(IsSummaryPageEntry(pages[n])) << n;
        canvas.ops.clear();
        LayoutListedPage(canvas, sheet, page, pages, n, options);
        EXPECT_EQ(Shows(canvas, Ansi("Récapitulatif")), n == 1);
        EXPECT_TRUE(Shows(canvas, "Page " + std::to_string(n + 1) + " / " + std::to_string(pages.size())));
        EXPECT_FALSE(Shows(canvas, "Orc"));
        for (const Written& w : TextsOf(canvas)) {
            if (w.text.rfind("Ligne", 0) == 0) seen.push_back(w.text);
            if (w.text.rfind("Page ", 0) != 0) {
                EXPECT_LE(w.y, 1200 - 3 * 42) << w.text;
            }
        }
    }
    EXPECT_EQ(seen.size(), 40u);
    const auto cards = CardsOfPages(sheet, pages);
    EXPECT_EQ(cards.back().first, 0u);
    EXPECT_EQ(ZoneOutline(sheet, pages, 0, pages.size() - 1).size(), 1u);
}

TEST(SheetTitle, IsTheFileNameWithoutFolderAndExtension)
{
    const std::pair<const char*, const char*> cases[] = {{"/home/mj/crypte.mst", "crypte"}, {"Crypte.MST", "Crypte"},
        {"", "Feuille de monstres"}, {"/a/notes.txt", "notes.txt"}, {".mst", ".mst"}};
    for (const auto& [path, title] : cases) EXPECT_EQ(SheetTitle(path), title) << path;
}

TEST(ZoneOutline, EachZoneAtThePageOfItsHeadingCountedFromTheFirstPagePrinted)
{
    const platform::Lines sheet = {Party(2), Zone("Crypte à l'est"), Record(Orc()), Zone("Tour"), Record(Orc()),
        Record(Orc()), Zone("Jour 1"), Zone("Jour 2")};
    const platform::Lines pages = {PageEntry(0, 2), PageEntry(3, 4), PageEntry(5, 5), PageEntry(6, 7)};
    auto outline = [](const std::vector<OutlineItem>& items) {
        std::vector<std::pair<std::string, int>> pairs;
        for (const auto& item : items) pairs.emplace_back(platform::Cp1252ToUtf8(item.title), item.page);
        return pairs;
    };
    using Pairs = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(outline(ZoneOutline(sheet, pages, 0, 3)),
        (Pairs{{"Crypte à l'est", 0}, {"Tour", 1}, {"Jour 1", 3}, {"Jour 2", 3}}));
    EXPECT_EQ(outline(ZoneOutline(sheet, pages, 1, 2)), (Pairs{{"Tour", 0}}));
    EXPECT_EQ(outline(ZoneOutline(sheet, pages, 2, 2)), Pairs{});
    EXPECT_EQ(outline(ZoneOutline({Record(Orc())}, {PageEntry(0, 0)}, 0, 0)), Pairs{});
}

TEST(CardsOfPages, CountsMonstersOnlyOverTheSheet)
{
    const platform::Lines sheet
        = {Party(2), Zone("Crypte"), Record(Orc()), Record(Orc()), Zone("Jour 1"), Zone("Tour"), Record(Orc())};
    const auto cards = CardsOfPages(sheet, {PageEntry(0, 3), PageEntry(4, 4), PageEntry(5, 6)});
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(std::make_pair(cards[0].first, cards[0].last), std::make_pair(std::size_t{1}, std::size_t{2}));
    EXPECT_EQ(std::make_pair(cards[1].first, cards[1].last), std::make_pair(std::size_t{0}, std::size_t{0}));
    EXPECT_EQ(std::make_pair(cards[2].first, cards[2].last), std::make_pair(std::size_t{3}, std::size_t{3}));
    EXPECT_EQ(CardsOfPages({}, {"0\x1b-1"}).front().first, 0u);
}

TEST(PageEntry, ReadsBackAndRefusesWhatIsNotANumber)
{
    int first = 0, last = 0;
    ReadPageEntry(PageEntry(12, 40), first, last);
    EXPECT_EQ(first, 12);
    EXPECT_EQ(last, 40);
    // The literal is split because a hexadecimal escape takes in every hex digit after it: joined,
    // the "2" would belong to the escape.
    EXPECT_THROW(ReadPageEntry("a\x1b"
                               "2",
                     first, last),
        EConvertError);
}

} // namespace
