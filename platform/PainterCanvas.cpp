/*
 * Gives the Qt canvases their font handling and implements the one that paints straight onto a
 * QPainter. The font setters only edit a key and drop what was measured for the old one;
 * measures() finds the matching font and measures when text is next measured or drawn. They come
 * from the shared cache, or from the canvas's own copy when the cache has no budget.
 */
#include "platform/PainterCanvas.h"

#include "platform/Text.h"

#include <QPen>

namespace platform {

namespace {

// Red is in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0xFF8000 gives 255, 128, 0. Higher
// bits are ignored.
QColor ToQColor(Color color) { return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF); }

const char* const DefaultFontName = "Arial";
constexpr int DefaultFontSize = 10;

} // namespace

QFont MakeFont(const std::string& name, int points, unsigned style)
{
    // The two faces the program names are stood in for by their metric twins, whatever the
    // font configuration would pick for a family it does not have.
    static const bool substituted = [] {
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)substituted;
    QFont font(ToQ(name));
    font.setStyleStrategy(QFont::PreferMatch);
    // QFont rejects point sizes of zero or less.
    font.setPointSize(points > 0 ? points : 1);
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    font.setUnderline(style & fsUnderline);
    font.setStrikeOut(style & fsStrikeOut);
    // Advances without kerning, as the metric twins were made to match.
    font.setKerning(false);
    return font;
}

QtFontCanvas::QtFontCanvas(QPaintDevice* device, bool pagePixels)
    : device_(device)
{
    key_.name = DefaultFontName;
    key_.points = DefaultFontSize;
    key_.resolution = MeasuringResolution(device);
    key_.pagePixels = pagePixels;
}

void QtFontCanvas::setFontName(const std::string& name)
{
    // Measured afresh, a font is made again at each setting, as the canvas always did.
    own_.reset();
    // The same name keeps the cached pointer, sparing a look-up.
    if (name == key_.name) return;
    key_.name = name;
    cached_ = nullptr;
}

void QtFontCanvas::setFontSize(int points)
{
    // Clamped before the comparison, so 0 and 1 share one key.
    points = points > 0 ? points : 1;
    own_.reset();
    if (points == key_.points) return;
    key_.points = points;
    cached_ = nullptr;
}

void QtFontCanvas::setFontStyle(unsigned style)
{
    // Unknown bits are masked off, or they would make separate keys for identical fonts.
    style &= fsBold | fsItalic | fsUnderline | fsStrikeOut;
    own_.reset();
    if (style == key_.style) return;
    key_.style = style;
    cached_ = nullptr;
}

// The reference is for immediate use: a font setter destroys own_, and a new cache generation ends
// the validity of cached_.
FontMeasures& QtFontCanvas::measures()
{
    TextMeasureCache& cache = TextMeasures();
    if (cache.budget() == 0) {
        if (!own_) own_.emplace(key_, device_);
        return *own_;
    }
    if (!cached_ || cachedGeneration_ != cache.generation()) {
        cached_ = &cache.font(key_, device_);
        // Read after the look-up, so a generation changed by the look-up itself is the one
        // remembered.
        cachedGeneration_ = cache.generation();
    }
    return *cached_;
}

int QtFontCanvas::textWidth(const std::string& text) { return TextMeasures().width(measures(), text); }

// Like the font itself: the height does not depend on the text.
int QtFontCanvas::textHeight(const std::string&) { return measures().height; }

// The clip is only kept for clipRect() to report; it is not set on the painter. The painter is
// held by reference and must outlive the canvas.
PainterCanvas::PainterCanvas(QPainter& painter, Rect clip)
    : QtFontCanvas(painter.device())
    , painter_(painter)
    , clip_(clip)
{
}

void PainterCanvas::setFontColor(Color color) { fontColor_ = ToQColor(color); }

void PainterCanvas::setPenColor(Color color) { penColor_ = ToQColor(color); }

void PainterCanvas::setBrushColor(Color color) { brushColor_ = ToQColor(color); }

void PainterCanvas::textOut(int x, int y, const std::string& text)
{
    // Saving and restoring keeps the caller's own font and pen intact.
    painter_.save();
    const FontMeasures& measured = measures();
    painter_.setFont(measured.font);
    painter_.setPen(fontColor_);
    painter_.drawText(x, y + measured.ascent, ToQ(text));
    painter_.restore();
}

void PainterCanvas::moveTo(int x, int y)
{
    penX_ = x;
    penY_ = y;
}

void PainterCanvas::lineTo(int x, int y)
{
    painter_.save();
    QPen pen(penColor_);
    pen.setWidth(1);
    painter_.setPen(pen);
    painter_.drawLine(penX_, penY_, x, y);
    painter_.restore();
    penX_ = x;
    penY_ = y;
}

void PainterCanvas::fillRect(const Rect& rect)
{
    // Right and bottom are exclusive: left 10 and right 15 fill the 5 columns 10 to 14. Empty or
    // inverted rectangles paint nothing.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    painter_.fillRect(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), brushColor_);
}

} // namespace platform
