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

struct Written {
    int x, y;
    std::string text;
    unsigned style;
    bool operator==(const Written&) const = default;
};

void PrintTo(const Written& w, std::ostream* os)
{
    *os << "(" << w.x << ", " << w.y << ", \"" << platform::Cp1252ToUtf8(w.text) << "\", style " << w.style << ")";
}

std::vector<Written> TextsOf(const FixedMetricsCanvas& canvas)
{
    std::vector<Written> texts;
    for (const auto& op : canvas.ops)
        if (op.kind == FixedMetricsCanvas::Op::Text) texts.push_back({op.x, op.y, op.text, op.fontStyle});
    return texts;
}

std::vector<Written> RowAt(const FixedMetricsCanvas& canvas, int y)
{
    std::vector<Written> row;
    for (const Written& w : TextsOf(canvas))
        if (w.y == y) row.push_back(w);
    return row;
}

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
    return testing_support::SparseLine(converted, fields.empty() ? 1 : fields.rbegin()->first + 1);
}

// Every printed field set, each value short and distinct.
std::map<int, std::string> Orc()
{
    return {{0, "Orc"}, {1, "Plaine"}, {2, "Rare"}, {3, "Bande"}, {4, "Nuit"}, {5, "Carnivore"}, {6, "Faible"},
        {7, "TYPE7"}, {8, "Neutre"}, {9, "DES9"}, {10, "6"}, {11, "9"}, {12, "1"}, {13, "19"}, {14, "1"}, {15, "1d8"},
        {16, "Aucune"}, {17, "Aucune"}, {18, "Nulle"}, {19, "M"}, {20, "10"}, {21, "15"}, {22, "BOX22"}, {23, "BOX23"},
        {24, "BOX24"}, {25, "BOX25"}, {26, "O"}, {27, "3"}, {28, "5  7"}};
}

class PageLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { DrawingEnabled = true; }
    void TearDown() override { DrawingEnabled = true; }

    int Layout(const platform::Lines& sheet, PageSize page, int first, int last)
    {
        canvas.ops.clear();
        return LayoutPage(canvas, sheet, page, first, last);
    }

    FixedMetricsCanvas canvas{300};
    const PageSize wide{100000, 100000};
};

// --- The six rows ---------------------------------------------------------------------------

TEST_F(PageLayoutTest, TitleRowIsFramedInBoldWithoutADashWhenThereIsNoTime)
{
    Layout({Record(Orc())}, wide, 0, 0);
    EXPECT_EQ(RowAt(canvas, 10), (std::vector<Written>{{10, 10, " Orc ", Bold}}));
    // Frame: 3 pixels aside, 42 div 8 = 5 above and below; the first op paints the page white.
    std::vector<std::array<int, 4>> lines;
    for (const auto& op : canvas.ops)
        if (op.kind == FixedMetricsCanvas::Op::Line && op.y == 5 && op.x == 7)
            lines.push_back({op.x, op.y, op.x2, op.y2});
    ASSERT_FALSE(lines.empty());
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
    EXPECT_EQ(RowAt(canvas, 10), (std::vector<Written>{{10, 10, Ansi(" Jour 1 à 15 h - Orc "), Bold}}));
}

TEST_F(PageLayoutTest, DescriptionRowUnderlinesLabelsOnlyAndFlowsAsOneParagraph)
{
    Layout({Record(Orc())}, wide, 0, 0);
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
    EXPECT_EQ(RowAt(canvas, 136),
        (std::vector<Written>{{10, 136, "CA : 6", Bold}, {170, 136, "TAC0 : 19", Bold}, {396, 136, "AT : 1", Bold},
            {556, 136, "DG : 1d8", Bold}}));
}

TEST_F(PageLayoutTest, FourthRowMixesFramedRegularItemsWithBoldAndRegularLabels)
{
    Layout({Record(Orc())}, wide, 0, 0);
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
    ASSERT_GE(row.size(), 4u);
    // The label's own space is a break point, underlined with the word before it.
    EXPECT_EQ(row[0], (Written{10, 262, "Attaques ", Regular | U}));
    EXPECT_EQ(row[1], (Written{199, 262, Ansi("spéciales :"), Regular | U}));
    EXPECT_EQ(row[2], (Written{451, 262, "Aucune ", Regular}));
    EXPECT_EQ(row[row.size() - 2], (Written{row[row.size() - 2].x, 262, "XP :", Bold | U}));
    EXPECT_EQ(row.back(), (Written{row[row.size() - 2].x + 4 * 22 + 22, 262, "15 ", Bold}));
}

TEST_F(PageLayoutTest, HitPointsRowPrintsDoubleSpacesAsOne)
{
    Layout({Record(Orc())}, wide, 0, 0);
    EXPECT_EQ(RowAt(canvas, 325),
        (std::vector<Written>{{10, 325, "PV :", Bold | U}, {120, 325, "5 ", Bold}, {164, 325, "7", Bold}}));
}

TEST_F(PageLayoutTest, NextBlockStartsThreeLinesBelowTheLastRow)
{
    auto second = Orc();
    second[0] = "Loup";
    Layout({Record(Orc()), Record(second)}, wide, 0, 1);
    EXPECT_EQ(RowAt(canvas, 325 + 3 * 42), (std::vector<Written>{{10, 451, " Loup ", Bold}}));
}

TEST_F(PageLayoutTest, UnprintedFieldsNeverShow)
{
    auto orc = Orc();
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
    for (const Written& w : framed) EXPECT_EQ(w.y, framed.front().y) << w.text;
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
    for (int width = 260; width <= 2600; width += 13) {
        SCOPED_TRACE(width);
        Layout({line}, PageSize{width, 100000}, 0, 0);
        EXPECT_TRUE(Shows(canvas, "Cycle actif :"));
        EXPECT_TRUE(Shows(canvas, Ansi("120 pièces")));
        EXPECT_TRUE(Shows(canvas, Ansi("35 pièces")));
        EXPECT_TRUE(Shows(canvas, "d'or 4"));
        EXPECT_TRUE(Shows(canvas, "6 objets d'art"));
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
    const char* name;
    std::map<int, std::string> fields;
    const char* expected; // UTF-8
};

class TreasureTextTest : public ::testing::TestWithParam<TreasureCase> { };

TEST_P(TreasureTextTest, BuildsTheTextFromTheFieldsThatHoldSomething)
{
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
    EXPECT_EQ(art.back().text, "3 objets d'art");
}

// --- The fit test and the pagination ---------------------------------------------------------

// Two blocks: the second one's last row starts at 451 + 315 = 766.
TEST_F(PageLayoutTest, BlockStaysWhenItsLastRowStartsExactlyAtThePageHeight)
{
    const platform::Lines sheet = {Record(Orc()), Record(Orc())};
    EXPECT_EQ(Layout(sheet, PageSize{100000, 766}, 0, 1), 1);
    EXPECT_EQ(Layout(sheet, PageSize{100000, 765}, 0, 1), 0);
    EXPECT_EQ(Layout(sheet, PageSize{100000, 325}, 0, 1), 0);
    EXPECT_EQ(Layout(sheet, PageSize{100000, 324}, 0, 1), -1);
}

TEST_F(PageLayoutTest, MeasuringDrawsNothingAndGivesTheSameResult)
{
    const platform::Lines sheet = {Record(Orc()), Record(Orc()), Record(Orc())};
    const int drawn = Layout(sheet, PageSize{900, 1200}, 0, 2);
    {
        MeasuringPass measuring;
        EXPECT_EQ(Layout(sheet, PageSize{900, 1200}, 0, 2), drawn);
        EXPECT_TRUE(canvas.ops.empty());
    }
}

TEST_F(PageLayoutTest, BoundsOutsideTheSheetAreHarmless)
{
    const platform::Lines sheet = {Record(Orc()), Record(Orc())};
    EXPECT_EQ(Layout(sheet, wide, 0, 40), 1);
    EXPECT_EQ(Layout(sheet, wide, 3, 1), 1); // first after last: nothing laid out
    EXPECT_EQ(TextsOf(canvas).size(), 0u);
    EXPECT_EQ(Layout({}, wide, 0, -1), -1);
}

TEST_F(PageLayoutTest, PaginationCutsBeforeTheBlockThatDoesNotFit)
{
    const platform::Lines sheet(5, Record(Orc()));
    int dots = 0;
    // 766 holds two blocks exactly.
    const auto pages = Paginate(canvas, sheet, PageSize{100000, 766}, [&] { ++dots; });
    EXPECT_EQ(pages, (platform::Lines{PageEntry(0, 1), PageEntry(2, 3), PageEntry(4, 4)}));
    EXPECT_EQ(dots, 3);
    EXPECT_TRUE(DrawingEnabled);
    EXPECT_TRUE(canvas.ops.empty());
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
    EXPECT_EQ(pages, (platform::Lines{"0\x1b-1"}));
    EXPECT_EQ(dots, 1);
}

TEST_F(PageLayoutTest, BlockTallerThanThePageGetsAPageOfItsOwn)
{
    // Hit points that wrap over thirteen lines: the block outgrows the 766 pixels of a page.
    auto tall = Orc();
    std::string hitPoints;
    for (int i = 0; i < 20000; ++i) hitPoints += "12  ";
    tall[28] = hitPoints;
    const platform::Lines sheet = {Record(Orc()), Record(tall), Record(Orc()), Record(Orc())};
    EXPECT_EQ(Layout(sheet, PageSize{100000, 766}, 1, 3), 0); // it does not fit even alone
    const auto pages = Paginate(canvas, sheet, PageSize{100000, 766});
    EXPECT_EQ(pages, (platform::Lines{PageEntry(0, 0), PageEntry(1, 1), PageEntry(2, 3)}));
}

TEST(PageEntry, ReadsBackAndRefusesWhatIsNotANumber)
{
    int first = 0, last = 0;
    ReadPageEntry(PageEntry(12, 40), first, last);
    EXPECT_EQ(first, 12);
    EXPECT_EQ(last, 40);
    EXPECT_THROW(ReadPageEntry("a\x1b"
                               "2",
                     first, last),
        EConvertError);
}

} // namespace
