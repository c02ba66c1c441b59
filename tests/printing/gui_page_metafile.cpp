// The recorded page picture: fonts at 300 pixels per inch, replayed one to one or stretched.
#include "platform/PageMetafile.h"

#include "printing/CanvasUtils.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using platform::PageMetafile;
using platform::PageMetafileCanvas;

namespace {

// Columns and rows holding dark pixels.
struct Ink {
    // All four stay at -1 when no pixel is dark. Right and bottom are the last inked column and
    // row, not one past them.
    int left = -1, top = -1, right = -1, bottom = -1;
};

Ink InkOf(const QImage& image)
{
    Ink ink;
    // Rows are scanned downwards, so the first hit settles the top and the latest one the bottom;
    // left and right need comparing in each row. The limit of 128 ignores the paler pixels of
    // smoothed edges.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (ink.left < 0 || x < ink.left) ink.left = x;
                if (ink.top < 0) ink.top = y;
                if (x > ink.right) ink.right = x;
                ink.bottom = y;
            }
    return ink;
}

QImage White(int width, int height, int dotsPerInch)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Qt stores the resolution per metre: 300 / 0.0254 is 11811.02, kept as 11811. Adding 0.5
    // makes the cast round to the nearest.
    const int dotsPerMetre = static_cast<int>(dotsPerInch / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

// A canvas takes its clip rectangle from the page, so the size is set before any canvas is opened
// on it.
PageMetafile Page(int width, int height)
{
    PageMetafile page;
    page.setWidth(width);
    page.setHeight(height);
    return page;
}

} // namespace

TEST(MetafileFont, PointsBecomePixelsAtThreeHundredPerInch)
{
    // 10 * 300 / 72 is 41.67, rounded to 42. Size 0 is treated as one point: 4.17, so 4.
    EXPECT_EQ(platform::MetafileFontPixels(10), 42);
    EXPECT_EQ(platform::MetafileFontPixels(12), 50);
    EXPECT_EQ(platform::MetafileFontPixels(0), 4); // no size under one point
}

TEST(PageMetafileCanvas, RecordsTextInItsFontWhateverOrderTheFontIsSetIn)
{
    PageMetafile page = Page(1000, 1000);
    PageMetafileCanvas canvas(page);
    SetCanvasFont(canvas, "Times New Roman", 10, platform::fsBold | platform::fsUnderline);
    canvas.textOut(20, 30, "Ogre");
    canvas.setFontName("Arial"); // a new face keeps the size
    canvas.textOut(20, 90, "Orque");
    ASSERT_EQ(page.ops().size(), 2u);
    const auto& first = page.ops()[0];
    EXPECT_EQ(first.kind, PageMetafile::Op::Text);
    EXPECT_EQ(first.font.pixelSize(), 42);
    EXPECT_TRUE(first.font.bold());
    EXPECT_TRUE(first.font.underline());
    EXPECT_EQ(first.text, QStringLiteral("Ogre"));
    EXPECT_EQ(first.at.x(), 20);
    // textOut receives the top of the text, while the recorded point is on the baseline, lower by
    // the font's ascent. The exact ascent depends on the installed font, so only a lower bound is
    // checked.
    EXPECT_GT(first.at.y(), 30 + 30); // the baseline, under the top
    EXPECT_EQ(page.ops()[1].font.pixelSize(), 42);
    EXPECT_EQ(canvas.clipRect().right, 1000);
}

TEST(PageMetafileCanvas, EachRecordingReplacesThePicture)
{
    PageMetafile page = Page(100, 100);
    {
        PageMetafileCanvas canvas(page);
        canvas.fillRect({0, 0, 100, 100});
        canvas.moveTo(1, 1);
        canvas.lineTo(5, 5);
    }
    // The fill and the line; moving the pen records nothing.
    EXPECT_EQ(page.ops().size(), 2u);
    {
        // A second canvas on the same page: its one text must be all that is left, not a third
        // operation.
        PageMetafileCanvas canvas(page);
        canvas.textOut(0, 0, "x");
    }
    ASSERT_EQ(page.ops().size(), 1u);
    EXPECT_EQ(page.ops()[0].kind, PageMetafile::Op::Text);
}

// Text lands where it was measured, whatever the resolution of the device it is played on.
TEST(PageMetafile, PlaysOneToOneAtTheMeasuredWidthOnAnyDevice)
{
    PageMetafile page = Page(1400, 200);
    int width = 0;
    {
        PageMetafileCanvas canvas(page);
        SetCanvasFont(canvas, "Times New Roman", 10, 0);
        canvas.setFontColor(platform::clBlack);
        // The width depends on the font the machine supplies, so it is measured during recording
        // and compared with the ink later.
        width = CanvasTextWidth(canvas, "Attaques HHHH");
        canvas.textOut(100, 50, "Attaques HHHH");
    }
    ASSERT_GT(width, 200);
    // The three images have the same pixels and differ only in the resolution they declare. A font
    // sized in points would shrink or grow with it; one sized in pixels does not.
    for (int dpi : {300, 96, 600}) {
        SCOPED_TRACE(dpi);
        QImage image = White(1400, 200, dpi);
        {
            // The inner scope ends the painter before the image is read.
            QPainter painter(&image);
            page.draw(painter);
        }
        const Ink ink = InkOf(image);
        // The few pixels of tolerance allow for the blank margins that letters have on either
        // side.
        EXPECT_NEAR(ink.left, 100, 4);
        EXPECT_NEAR(ink.right, 100 + width, 6);
        EXPECT_GE(ink.top, 50);
        EXPECT_LE(ink.bottom, 50 + 48);
    }
}

TEST(PageMetafile, DrawsAtAPointAndStretchedOntoARectangle)
{
    PageMetafile page = Page(600, 400);
    {
        PageMetafileCanvas canvas(page);
        canvas.setPenColor(platform::clBlack);
        canvas.moveTo(300, 100);
        canvas.lineTo(300, 300);
    }
    QImage shifted = White(700, 500, 300);
    {
        QPainter painter(&shifted);
        page.draw(painter, 50, 20);
    }
    Ink ink = InkOf(shifted);
    // The line at x 300 moves by 50, and its ends at 100 and 300 by 20. Both end pixels are drawn.
    EXPECT_EQ(ink.left, 350);
    EXPECT_EQ(ink.top, 120);
    EXPECT_EQ(ink.bottom, 320);

    QImage half = White(300, 200, 96);
    {
        QPainter painter(&half);
        // 600 by 400 onto 300 by 200 halves each coordinate: 300 becomes 150 and 100 becomes 50.
        // One pixel is allowed for rounding.
        page.stretchDraw(painter, QRect(0, 0, 300, 200));
    }
    ink = InkOf(half);
    EXPECT_NEAR(ink.left, 150, 1);
    EXPECT_NEAR(ink.top, 50, 1);
    EXPECT_NEAR(ink.bottom, 150, 1);
}

TEST(PageMetafile, StretchedPictureStaysInsideItsRectangle)
{
    PageMetafile page = Page(100, 100);
    {
        PageMetafileCanvas canvas(page);
        canvas.setBrushColor(platform::clBlack);
        // At half scale this reaches x 200, the full width of the image below. Only clipping to
        // the target rectangle stops the ink at column 49.
        canvas.fillRect({0, 0, 400, 100}); // runs past the page's right edge
    }
    QImage image = White(200, 50, 96);
    {
        QPainter painter(&image);
        page.stretchDraw(painter, QRect(0, 0, 50, 50));
    }
    const Ink ink = InkOf(image);
    EXPECT_EQ(ink.right, 49);
}
