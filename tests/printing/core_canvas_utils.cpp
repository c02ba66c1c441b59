// Measuring and drawing text on the fixed-metrics canvas. The fixture font is 16 pixels high
// and 8 wide per character, so the line height is 16.
#include "printing/CanvasUtils.h"

#include "platform/FixedMetricsCanvas.h"

#include <array>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

using platform::FixedMetricsCanvas;

namespace {

// Checks the text and frame helpers by comparing the operations recorded by a FixedMetricsCanvas
// with exact pixel positions. TextsOf and LinesOf reduce that record to plain values, in drawing
// order, which the tests compare as whole lists. The helpers share the global switch
// DrawingEnabled: when it is off they record nothing, yet positions passed by reference still
// advance, which makes a measuring pass possible. Tests that turn it off must leave it on again
// for those that follow. The wrapping cases run once with drawing on and once with it off, and
// both runs must end at the same point.
struct Written {
    int x, y;
    std::string text;
    bool operator==(const Written&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Written; failed comparisons then show readable values.
void PrintTo(const Written& w, std::ostream* os) { *os << "(" << w.x << ", " << w.y << ", \"" << w.text << "\")"; }

std::vector<Written> TextsOf(const FixedMetricsCanvas& canvas)
{
    std::vector<Written> texts;
    for (const auto& op : canvas.ops)
        if (op.kind == FixedMetricsCanvas::Op::Text) texts.push_back({op.x, op.y, op.text});
    return texts;
}

using Segment = std::array<int, 4>;

// Each segment is start x, start y, end x, end y, so a line drawn in the opposite direction does
// not compare equal.
std::vector<Segment> LinesOf(const FixedMetricsCanvas& canvas)
{
    std::vector<Segment> lines;
    for (const auto& op : canvas.ops)
        if (op.kind == FixedMetricsCanvas::Op::Line) lines.push_back({op.x, op.y, op.x2, op.y2});
    return lines;
}

class CanvasUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DrawingEnabled = true;
        // 12 points at 96 pixels per inch make 12 x 96 / 72 = 16 pixels, the line height the
        // expected positions are built on.
        SetCanvasFont(canvas, "Courier New", 12, 0);
    }
    // Some tests end with the switch off. Without this, later tests in the same process would draw
    // nothing, and the check that it is on at start would fail.
    void TearDown() override { DrawingEnabled = true; }

    FixedMetricsCanvas canvas{96};
};

// --- Fonts and measures ---------------------------------------------------------------------

// Records the order in which the font is set.
class FontLogCanvas : public FixedMetricsCanvas {
public:
    std::vector<std::string> calls;
    // Each override logs the call and then passes it on, so the base canvas still holds the font
    // that its operations report.
    void setFontName(const std::string& name) override
    {
        calls.push_back("name " + name);
        FixedMetricsCanvas::setFontName(name);
    }
    void setFontSize(int points) override
    {
        calls.push_back("size " + std::to_string(points));
        FixedMetricsCanvas::setFontSize(points);
    }
    void setFontStyle(unsigned style) override
    {
        calls.push_back("style " + std::to_string(style));
        FixedMetricsCanvas::setFontStyle(style);
    }
};

TEST(SetCanvasFont, SetsNameThenSizeThenStyleAndDrawsNothing)
{
    FontLogCanvas canvas;
    DrawingEnabled = false; // setting a font does not depend on the switch
    SetCanvasFont(canvas, "Arial", 14, platform::fsBold | platform::fsUnderline);
    DrawingEnabled = true;
    // The style is logged as a number: the bold and underline flags together make 5.
    EXPECT_EQ(canvas.calls, (std::vector<std::string>{"name Arial", "size 14", "style 5"}));
    EXPECT_TRUE(canvas.ops.empty());
    // Font changes record no operation, so a text is written to read back the font stored with it.
    canvas.textOut(0, 0, "x");
    EXPECT_EQ(canvas.ops.back().fontName, "Arial");
    EXPECT_EQ(canvas.ops.back().fontSize, 14);
    EXPECT_EQ(canvas.ops.back().fontStyle, unsigned(platform::fsBold | platform::fsUnderline));
}

TEST_F(CanvasUtilsTest, MeasuresFollowTheCurrentFont)
{
    EXPECT_EQ(CanvasTextWidth(canvas, "abc"), 24);
    EXPECT_EQ(CanvasTextHeight(canvas, "abc"), 16);
    EXPECT_EQ(LineHeight(canvas), 16);
    // 10 points at 96 pixels per inch are 13.3 pixels, taken as 13; "abc" is 21 wide, 7 per
    // character.
    SetCanvasFont(canvas, "Arial", 10, platform::fsBold);
    EXPECT_EQ(CanvasTextWidth(canvas, "abc"), 21);
    EXPECT_EQ(LineHeight(canvas), 13);
    EXPECT_TRUE(canvas.ops.empty());
}

// In a full run other tests come first, so this also depends on their having turned the switch
// back on.
TEST(DrawingEnabledSwitch, IsOnAtStart) { EXPECT_TRUE(DrawingEnabled); }

TEST(MeasuringPassScope, TurnsDrawingOffForItsLifetime)
{
    {
        // The inner block ends the object's life before the second check; drawing must be on again
        // by then.
        MeasuringPass pass;
        EXPECT_FALSE(DrawingEnabled);
    }
    EXPECT_TRUE(DrawingEnabled);
}

// --- Frames ---------------------------------------------------------------------------------

TEST_F(CanvasUtilsTest, DrawFrameOutlinesTheRectangleFromTheFirstCorner)
{
    canvas.setPenColor(0x00FF00);
    DrawFrame(canvas, 1, 2, 30, 40);
    // The order is part of the check: down the left side, along the bottom, up the right side and
    // back along the top to the first corner.
    EXPECT_EQ(LinesOf(canvas), (std::vector<Segment>{{1, 2, 1, 40}, {1, 40, 30, 40}, {30, 40, 30, 2}, {30, 2, 1, 2}}));
    for (const auto& op : canvas.ops) EXPECT_EQ(op.color, 0x00FF00u);
    EXPECT_TRUE(TextsOf(canvas).empty()); // nothing filled, nothing written
    EXPECT_EQ(canvas.ops.size(), 4u);
}

TEST_F(CanvasUtilsTest, FramedTextOutWritesTheTextInsideAFrame)
{
    // The text is 24 wide and 16 high, so the frame runs from 20 - 3 = 17 to 20 + 24 + 3 = 47
    // across and from 30 - 2 = 28 to 30 + 16 + 2 = 48 down.
    FramedTextOut(canvas, 20, 30, "abc");
    EXPECT_EQ(TextsOf(canvas), (std::vector<Written>{{20, 30, "abc"}}));
    // 3 to the left and right, line height div 8 = 2 above and below.
    EXPECT_EQ(LinesOf(canvas),
        (std::vector<Segment>{{17, 28, 17, 48}, {17, 48, 47, 48}, {47, 48, 47, 28}, {47, 28, 17, 28}}));
}

TEST_F(CanvasUtilsTest, WithDrawingOffFramesDrawNothing)
{
    DrawingEnabled = false;
    DrawFrame(canvas, 1, 2, 30, 40);
    FramedTextOut(canvas, 20, 30, "abc");
    EXPECT_TRUE(canvas.ops.empty());
}

// At 72 pixels per inch the height in pixels equals the point size, which makes it easy to test
// both sides of a multiple of 8: 7 gives a margin of 0 and 8 gives 1, 15 gives 1 and 16 gives 2.
// At 600, 10 points give 83 pixels and a margin of 10.
struct FrameCase {
    int ppi, points;
    int lineHeight; // for the reader: the font's pixel height
    int margin; // line height div 8
};

class FramedTextMargin : public ::testing::TestWithParam<FrameCase> { };

TEST_P(FramedTextMargin, VerticalMarginIsLineHeightDivEight)
{
    const FrameCase& c = GetParam();
    FixedMetricsCanvas canvas(c.ppi);
    SetCanvasFont(canvas, "Arial", c.points, 0);
    // The expected frame is computed from this height, so a different one stops the test here.
    ASSERT_EQ(LineHeight(canvas), c.lineHeight);
    // Measured, not listed in the case, because the character width changes with the font size.
    const int width = CanvasTextWidth(canvas, "ab");
    FramedTextOut(canvas, 10, 50, "ab");
    const int top = 50 - c.margin, bottom = 50 + c.lineHeight + c.margin;
    EXPECT_EQ(LinesOf(canvas),
        (std::vector<Segment>{{7, top, 7, bottom}, {7, bottom, 10 + width + 3, bottom},
            {10 + width + 3, bottom, 10 + width + 3, top}, {10 + width + 3, top, 7, top}}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FramedTextMargin,
    ::testing::Values(FrameCase{72, 7, 7, 0}, // under 8: touches the text
        FrameCase{72, 1, 1, 0}, FrameCase{72, 8, 8, 1}, FrameCase{72, 15, 15, 1}, FrameCase{72, 16, 16, 2},
        FrameCase{600, 10, 83, 10}));

// --- TextOutAdvance -------------------------------------------------------------------------

TEST_F(CanvasUtilsTest, TextOutAdvanceWritesAndMovesByTheWidth)
{
    for (bool drawing : {true, false}) {
        SCOPED_TRACE(drawing ? "drawing" : "measuring");
        // The second pass must start with an empty record, or the texts of the first would still
        // be there.
        canvas.ops.clear();
        DrawingEnabled = drawing;
        int x = 7;
        TextOutAdvance(canvas, x, 3, "abc");
        // An empty text moves x by nothing but is still recorded when drawing, as the entry at 31
        // shows.
        TextOutAdvance(canvas, x, 3, "");
        TextOutAdvance(canvas, x, 3, "de");
        EXPECT_EQ(x, 7 + 24 + 16);
        if (drawing)
            EXPECT_EQ(TextsOf(canvas), (std::vector<Written>{{7, 3, "abc"}, {31, 3, ""}, {31, 3, "de"}}));
        else
            EXPECT_TRUE(canvas.ops.empty());
    }
}

// --- WrappedTextOut -------------------------------------------------------------------------

struct WrapCase {
    // Becomes the last part of the test name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    // Writing starts at x, y; later lines start at left. A word may end exactly on right but not
    // beyond it.
    int left, x, y, right;
    std::string text;
    std::vector<Written> written;
    // Where x and y must stand after the call, ready for text that follows on the same line.
    int endX, endY;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class WrappedText : public ::testing::TestWithParam<WrapCase> {
protected:
    void SetUp() override { SetCanvasFont(canvas, "Courier New", 12, 0); }
    void TearDown() override { DrawingEnabled = true; }
    FixedMetricsCanvas canvas{96};
};

TEST_P(WrappedText, WritesWordsAndEndsAfterTheLast)
{
    const WrapCase& c = GetParam();
    DrawingEnabled = true;
    // The call moves x and y, so it gets copies and the case stays unchanged.
    int x = c.x, y = c.y;
    WrappedTextOut(canvas, c.left, x, y, c.right, c.text);
    EXPECT_EQ(TextsOf(canvas), c.written);
    EXPECT_EQ(x, c.endX);
    EXPECT_EQ(y, c.endY);
}

TEST_P(WrappedText, MeasuringEndsWhereDrawingEnds)
{
    const WrapCase& c = GetParam();
    // Same cases with the switch off: a caller can measure first and rely on drawing to end at the
    // same point.
    DrawingEnabled = false;
    int x = c.x, y = c.y;
    WrappedTextOut(canvas, c.left, x, y, c.right, c.text);
    EXPECT_TRUE(canvas.ops.empty());
    EXPECT_EQ(x, c.endX);
    EXPECT_EQ(y, c.endY);
}

// Each character is 8 wide, a line 16 high.
INSTANTIATE_TEST_SUITE_P(Cases, WrappedText,
    ::testing::Values(WrapCase{"EmptyTextChangesNothing", 0, 30, 5, 100, "", {}, 30, 5},
        WrapCase{"OnlySpacesWriteNothing", 0, 30, 5, 100, "   ", {}, 30, 5},
        WrapCase{"WordsOnOneLine", 0, 0, 0, 100, "ab cd ef", {{0, 0, "ab "}, {24, 0, "cd "}, {48, 0, "ef"}}, 64, 0},
        WrapCase{"StartsAtTheGivenX", 0, 40, 5, 200, "ab cd", {{40, 5, "ab "}, {64, 5, "cd"}}, 80, 5},
        WrapCase{"LeadingSpacesAreDropped", 0, 40, 0, 200, "  ab", {{40, 0, "ab"}}, 56, 0},
        WrapCase{"SeveralSpacesCountAsOne", 0, 0, 0, 200, "ab   cd", {{0, 0, "ab "}, {24, 0, "cd"}}, 40, 0},
        WrapCase{"TrailingSpaceIsWrittenWithTheWord", 0, 0, 0, 200, "ab ", {{0, 0, "ab "}}, 24, 0},
        WrapCase{"HardSpacesMakeOneWord", 0, 0, 0, 200, "Cycle~actif~: Nuit",
            {{0, 0, "Cycle actif : "}, {112, 0, "Nuit"}}, 144, 0},
        WrapCase{"HardSpacedWordIsNeverBroken", 0, 50, 0, 100, "Cycle~actif~:", {{0, 16, "Cycle actif :"}}, 104, 16},
        WrapCase{"HardSpacedWordEndingOnRightFits", 0, 0, 0, 104, "Cycle~actif~:", {{0, 0, "Cycle actif :"}}, 104, 0},
        WrapCase{
            "WordThatFitsOnlyWithoutItsSpaceEndsTheLine", 5, 5, 0, 21, "ab c", {{5, 0, "ab"}, {5, 16, "c"}}, 13, 16},
        WrapCase{"WordAndSpaceEndingOnRightFits", 0, 0, 0, 24, "ab cd", {{0, 0, "ab "}, {0, 16, "cd"}}, 16, 16},
        WrapCase{"WordAndSpaceOnePastRightLosesItsSpace", 0, 0, 0, 23, "ab cd", {{0, 0, "ab"}, {0, 16, "cd"}}, 16, 16},
        WrapCase{"LastWordEndingOnRightFits", 0, 0, 0, 40, "ab cd", {{0, 0, "ab "}, {24, 0, "cd"}}, 40, 0},
        WrapCase{"LastWordOnePastRightGoesDown", 0, 0, 0, 39, "ab cd", {{0, 0, "ab "}, {0, 16, "cd"}}, 16, 16},
        WrapCase{
            "WordTooWideForTheRestGoesDownFirst", 0, 40, 0, 60, "abc de", {{0, 16, "abc "}, {32, 16, "de"}}, 48, 16},
        WrapCase{"WordWiderThanTheSpanLeavesAnEmptyLine", 0, 0, 0, 20, "abcdef gh", {{0, 16, "abcdef "}, {0, 32, "gh"}},
            16, 32},
        WrapCase{"LastWordWiderThanTheSpanLeavesAnEmptyLine", 0, 0, 0, 10, "abcdef", {{0, 16, "abcdef"}}, 48, 16},
        WrapCase{"NewLinesStartAtLeft", 10, 50, 100, 66, "ab cd ef",
            {{50, 100, "ab"}, {10, 116, "cd "}, {34, 116, "ef"}}, 50, 116}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

} // namespace
