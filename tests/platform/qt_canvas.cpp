// The painter canvas: the fonts it picks, measuring what it draws, and the measuring canvas that
// lays out outside a paint event.
#include "platform/PainterCanvas.h"

#include "platform/Cp1252.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <cmath>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Makes a white page whose stored resolution decides how many pixels a point takes when a painter
// draws on it, so one test can stand for a screen or a printer.
QImage Page(int width, int height, int dpi)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Qt keeps an image's resolution in dots per metre, and an inch is 0.0254 m: 96 dpi gives
    // 3779.5, rounded to 3780.
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// The smallest rectangle holding every pixel that is not white; null when there is none.
QRect Ink(const QImage& image)
{
    // A default QRect is null, and uniting a null rectangle with another gives the other, so the
    // first inked pixel starts the box without a special case.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) box = box.united(QRect(x, y, 1, 1));
    return box;
}

// Needs the application object and a primary screen. The rounded value feeds Page, so that a
// painted page and the measuring canvas work at the same resolution.
int ScreenDpi() { return static_cast<int>(std::lround(QGuiApplication::primaryScreen()->logicalDotsPerInchY())); }

struct FontCase {
    const char* name;
    int points;
    unsigned style;
};

const FontCase Fonts[] = {
    {"Arial", 10, 0},
    {"Arial", 8, fsBold},
    {"Times New Roman", 12, 0},
    {"Times New Roman", 14, fsBold},
};

// Bytes of code page 1252, where E9 is é. A hex escape takes in each hex digit that follows it, so
// "g\xE9" must be closed before "ant" or the "a" would join the number.
const char* const Texts[] = {"Orque g\xE9"
                             "ant",
    "PV : 12 (3d8+2)",
    "\xC9"
    "l\xE9mentaire de terre",
    "Tr\xE9sor"};

} // namespace

TEST(PainterCanvasFonts, TheProgramsFacesResolveToTheirMetricTwins)
{
    // QFontInfo tells which installed font was matched, not the one asked for, so this test needs
    // the Liberation fonts on the machine.
    EXPECT_EQ(QFontInfo(MakeFont("Arial", 10, 0)).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QFontInfo(MakeFont("Times New Roman", 10, 0)).family(), QStringLiteral("Liberation Serif"));

    const QFont all = MakeFont("Arial", 9, fsBold | fsItalic | fsUnderline | fsStrikeOut);
    EXPECT_EQ(all.pointSize(), 9);
    EXPECT_TRUE(all.bold());
    EXPECT_TRUE(all.italic());
    EXPECT_TRUE(all.underline());
    EXPECT_TRUE(all.strikeOut());
    // The QFont getters above only repeat the request; these two show that the matched face really
    // is bold and italic.
    EXPECT_TRUE(QFontInfo(all).bold());
    EXPECT_TRUE(QFontInfo(all).italic());
    const QFont none = MakeFont("Arial", 9, 0);
    EXPECT_FALSE(none.bold() || none.italic() || none.underline() || none.strikeOut());
    // A size of nothing must still make a usable font.
    EXPECT_GT(MakeFont("Arial", 0, 0).pointSize(), 0);
}

TEST(PainterCanvas, WhatIsDrawnLiesInsideWhatIsMeasured)
{
    for (int dpi : {96, 300}) {
        for (const FontCase& f : Fonts) {
            for (const char* text : Texts) {
                SCOPED_TRACE(::testing::Message()
                    << dpi << " dpi, " << f.name << " " << f.points << " " << f.style << ", " << Cp1252ToUtf8(text));
                // Five inches by one, so the room grows with the resolution: 480 by 96 pixels at
                // 96 dpi, 1500 by 300 at 300 dpi.
                QImage image = Page(dpi * 5, dpi, dpi);
                int width = 0, height = 0;
                // Away from the corner, so that ink falling left of or above the given point still
                // lands on the page and fails the checks below.
                const int x = 17, y = 11;
                {
                    QPainter painter(&image);
                    PainterCanvas canvas(painter, {0, 0, image.width(), image.height()});
                    canvas.setFontName(f.name);
                    canvas.setFontSize(f.points);
                    canvas.setFontStyle(f.style);
                    width = canvas.textWidth(text);
                    height = canvas.textHeight(text);
                    canvas.textOut(x, y, text);
                }
                const QRect ink = Ink(image);
                ASSERT_FALSE(ink.isNull());
                EXPECT_GE(ink.left(), x);
                // QRect::right() is the last column inside the box, hence the strict comparison:
                // with a width of 100 the ink may fill columns 17 to 116.
                EXPECT_LT(ink.right(), x + width);
                EXPECT_GE(ink.top(), y);
                EXPECT_LT(ink.bottom(), y + height);
                // And the measure is not wastefully large.
                EXPECT_GT(ink.width(), width * 8 / 10);
                EXPECT_GT(ink.height(), height / 2);
            }
        }
    }
}

TEST(PainterCanvas, ColoursLinesAndFills)
{
    QImage image = Page(200, 120, 300);
    {
        QPainter painter(&image);
        PainterCanvas canvas(painter, {0, 0, 200, 120});
        canvas.setFontColor(clRed);
        // At 300 dpi 12 points make 50 pixels, and the strokes are bold, so some pixels are
        // covered whole. The search below wants pure red, which blended edges would not give.
        canvas.setFontSize(12);
        canvas.setFontStyle(fsBold);
        canvas.textOut(0, 0, "HH");
        // Colours are read as red, green, blue from the high byte down: 0x0000FF must come out as
        // qRgb(0, 0, 255).
        canvas.setPenColor(0x0000FF);
        canvas.moveTo(10, 100);
        canvas.lineTo(60, 100);
        // No moveTo in between: lineTo also moves the pen, so this stroke starts at (60, 100). The
        // pixel at (60, 105) checks it.
        canvas.lineTo(60, 110);
        canvas.setBrushColor(0x00FF00);
        canvas.fillRect({100, 60, 130, 80});
        canvas.fillRect({150, 60, 150, 80}); // empty: nothing
    }
    // The searched corner, 100 by 60, ends before the fill at x = 100 and the lines at y = 100, so
    // only the text can supply the red.
    bool red = false;
    for (int y = 0; y < 60 && !red; ++y)
        for (int x = 0; x < 100 && !red; ++x) red = image.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_TRUE(red) << "text not drawn in the font colour";
    EXPECT_EQ(image.pixel(10, 100), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(35, 100), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(60, 105), qRgb(0, 0, 255));
    // The row just under the line stays white: the pen is one pixel thick even at 300 dpi, with no
    // blended edge.
    EXPECT_EQ(image.pixel(35, 101), qRgb(255, 255, 255));
    // The fill covers left..right-1 and top..bottom-1.
    EXPECT_EQ(image.pixel(100, 60), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(129, 79), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(130, 79), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(129, 80), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(99, 60), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(150, 70), qRgb(255, 255, 255));
}

TEST(PainterCanvas, MeasuresInTheDevicesOwnPixels)
{
    // A printer page at 600 dpi measures six and a quarter times a screen at 96.
    const std::string text = "Orque g\xE9"
                             "ant des collines";
    int width96 = 0, height96 = 0, width600 = 0, height600 = 0;
    for (int dpi : {96, 600}) {
        // Nothing is drawn, so a tiny page will do; only its resolution counts.
        QImage image = Page(10, 10, dpi);
        QPainter painter(&image);
        PainterCanvas canvas(painter, {0, 0, 10, 10});
        canvas.setFontName("Times New Roman");
        canvas.setFontSize(10);
        (dpi == 96 ? width96 : width600) = canvas.textWidth(text);
        (dpi == 96 ? height96 : height600) = canvas.textHeight(text);
    }
    // 600 / 96 = 6.25. The 5 % leaves room for rounding to whole pixels: a width of 160 at 96 dpi
    // allows 950 to 1050 at 600.
    EXPECT_NEAR(width600, width96 * 6.25, width96 * 6.25 * 0.05);
    EXPECT_NEAR(height600, height96 * 6.25, height96 * 6.25 * 0.05);
}

TEST(MeasuringCanvas, AgreesWithAPainterOnTheScreensResolution)
{
    QImage image = Page(10, 10, ScreenDpi());
    QPainter painter(&image);
    PainterCanvas drawn(painter, {0, 0, 10, 10});
    MeasuringCanvas measured;
    for (const FontCase& f : Fonts) {
        // The casts give the list one element type, and both canvases get the same calls through
        // the common interface.
        for (Canvas* c : {static_cast<Canvas*>(&drawn), static_cast<Canvas*>(&measured)}) {
            c->setFontName(f.name);
            c->setFontSize(f.points);
            c->setFontStyle(f.style);
        }
        for (const char* text : Texts) {
            SCOPED_TRACE(
                ::testing::Message() << f.name << " " << f.points << " " << f.style << ", " << Cp1252ToUtf8(text));
            EXPECT_EQ(measured.textWidth(text), drawn.textWidth(text));
            EXPECT_EQ(measured.textHeight(text), drawn.textHeight(text));
        }
    }
}

TEST(MeasuringCanvas, EachSetterKeepsTheOtherFontSettings)
{
    // Style, then name, then size, in any order, give the font made in one go.
    const std::string text = "Gob\xE9"
                             "lin arm\xE9";
    MeasuringCanvas canvas;
    canvas.setFontStyle(fsBold);
    canvas.setFontSize(14);
    canvas.setFontName("Times New Roman");
    const int width = canvas.textWidth(text);
    // The expected width, worked out without a canvas: the fractional advance rounded up, at size
    // 14 throughout. Reading the bytes as Latin-1 is enough, since é has the same code there as in
    // code page 1252.
    auto measure = [&](const char* name, unsigned style) {
        return static_cast<int>(
            std::ceil(QFontMetricsF(MakeFont(name, 14, style)).horizontalAdvance(QString::fromLatin1(text))));
    };
    EXPECT_EQ(width, measure("Times New Roman", fsBold));
    canvas.setFontStyle(0);
    EXPECT_LT(canvas.textWidth(text), width);
    canvas.setFontName("Arial");
    // The size was set once, before two style and name changes; an equal width shows that it
    // survived them.
    EXPECT_EQ(canvas.textWidth(text), measure("Arial", 0));
}
