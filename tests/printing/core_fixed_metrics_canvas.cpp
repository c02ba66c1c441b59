// The test canvas itself: every exact position asserted elsewhere rests on these metrics.
#include "platform/FixedMetricsCanvas.h"

#include <array>
#include <gtest/gtest.h>

using platform::FixedMetricsCanvas;

namespace {

// The expected sizes follow two rules: the height is points * ppi / 72 rounded to the nearest
// pixel, and a character is half that height wide, rounded down, plus one pixel in bold.
struct MetricsCase {
    int ppi;
    int points;
    unsigned style;
    std::string text;
    int width;
    int height;
};

class FixedMetrics : public ::testing::TestWithParam<MetricsCase> { };

// The style is set after the size on purpose of the bold cases: the width has to take both into
// account when it is asked for.
TEST_P(FixedMetrics, WidthIsBytesTimesCharWidthHeightIsFontPixels)
{
    const MetricsCase& c = GetParam();
    FixedMetricsCanvas canvas(c.ppi);
    canvas.setFontSize(c.points);
    canvas.setFontStyle(c.style);
    EXPECT_EQ(canvas.textWidth(c.text), c.width);
    EXPECT_EQ(canvas.textHeight(c.text), c.height);
}

// At 600 per inch 10 points give 83.33, so 83 high; half is 41, and bold makes it 42. Italic and
// underline leave the width alone. The 11 point case halves the rounded height: 15 / 2 = 7, times
// three characters is 21.
INSTANTIATE_TEST_SUITE_P(Cases, FixedMetrics,
    ::testing::Values(MetricsCase{96, 12, 0, "abc", 24, 16}, MetricsCase{96, 12, platform::fsBold, "abc", 27, 16},
        MetricsCase{96, 12, platform::fsItalic | platform::fsUnderline, "abc", 24, 16},
        MetricsCase{96, 10, 0, "abc", 18, 13}, // 13.33 rounds down
        MetricsCase{96, 11, 0, "abc", 21, 15}, // 14.67 rounds up
        MetricsCase{100, 9, 0, "ab", 12, 13}, // 12.5 rounds up
        MetricsCase{72, 7, 0, "ab", 6, 7}, MetricsCase{600, 10, platform::fsBold, "a", 42, 83},
        MetricsCase{96, 12, 0, "", 0, 16}, // an empty text still has a height
        MetricsCase{96, 12, 0, "\xe9t\xe9", 24, 16})); // one byte per character

TEST(FixedMetricsCanvasOps, RecordsTextWithFontAndColour)
{
    FixedMetricsCanvas canvas(96);
    canvas.setFontName("Arial");
    canvas.setFontSize(12);
    canvas.setFontStyle(platform::fsBold);
    canvas.setFontColor(platform::clRed);
    canvas.textOut(3, 4, "abc");
    // The five setters record nothing of their own, so the text is the sole operation. The
    // assertion also stops the test before an empty list is indexed.
    ASSERT_EQ(canvas.ops.size(), 1u);
    const auto& op = canvas.ops[0];
    EXPECT_EQ(op.kind, FixedMetricsCanvas::Op::Text);
    EXPECT_EQ(op.x, 3);
    EXPECT_EQ(op.y, 4);
    EXPECT_EQ(op.text, "abc");
    EXPECT_EQ(op.fontName, "Arial");
    EXPECT_EQ(op.fontSize, 12);
    // The cast gives both sides the same unsigned type for the comparison.
    EXPECT_EQ(op.fontStyle, unsigned(platform::fsBold));
    EXPECT_EQ(op.color, platform::clRed);
}

TEST(FixedMetricsCanvasOps, LinesRunFromThePenPositionWithThePenColour)
{
    FixedMetricsCanvas canvas(96);
    // Three different bytes, so a swap of colour channels would show.
    canvas.setPenColor(0x123456);
    canvas.moveTo(1, 2);
    canvas.lineTo(5, 6);
    // No moveTo comes before this second line: lineTo has to leave the pen at its end point, (5,
    // 6).
    canvas.lineTo(7, 8);
    ASSERT_EQ(canvas.ops.size(), 2u); // moving draws nothing
    EXPECT_EQ(canvas.ops[0].kind, FixedMetricsCanvas::Op::Line);
    EXPECT_EQ(
        (std::array{canvas.ops[0].x, canvas.ops[0].y, canvas.ops[0].x2, canvas.ops[0].y2}), (std::array{1, 2, 5, 6}));
    EXPECT_EQ(
        (std::array{canvas.ops[1].x, canvas.ops[1].y, canvas.ops[1].x2, canvas.ops[1].y2}), (std::array{5, 6, 7, 8}));
    EXPECT_EQ(canvas.ops[1].color, 0x123456u);
}

TEST(FixedMetricsCanvasOps, FillRecordsTheRectangleWithTheBrushColour)
{
    // The second argument is the clip rectangle, which clipRect() hands back unchanged for the
    // fill.
    FixedMetricsCanvas canvas(96, {0, 0, 50, 60});
    canvas.setBrushColor(platform::clWhite);
    canvas.fillRect(canvas.clipRect());
    ASSERT_EQ(canvas.ops.size(), 1u);
    const auto& op = canvas.ops[0];
    EXPECT_EQ(op.kind, FixedMetricsCanvas::Op::Fill);
    EXPECT_EQ((std::array{op.x, op.y, op.x2, op.y2}), (std::array{0, 0, 50, 60}));
    EXPECT_EQ(op.color, platform::clWhite);
}

} // namespace
