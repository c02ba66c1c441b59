#include "platform/PainterCanvas.h"

#include "platform/Text.h"

#include <QPen>

#include <cmath>

namespace platform {

namespace {

QColor ToQColor(Color color) { return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF); }

unsigned StyleOf(const QFont& font)
{
    return (font.bold() ? fsBold : 0u) | (font.italic() ? fsItalic : 0u) | (font.underline() ? fsUnderline : 0u)
        | (font.strikeOut() ? fsStrikeOut : 0u);
}

// Whole pixels, rounded up: the glyphs' ink (an accent over a capital, a descender, the last
// glyph's antialiased edge) stays inside the box that was measured, on every device.
int Ascent(const QFontMetricsF& m) { return static_cast<int>(std::ceil(m.ascent())); }

int TextHeight(const QFontMetricsF& m) { return Ascent(m) + static_cast<int>(std::ceil(m.descent())); }

int TextWidth(const QFontMetricsF& m, const std::string& text)
{
    return static_cast<int>(std::ceil(m.horizontalAdvance(ToQ(text))));
}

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
    font.setPointSize(points > 0 ? points : 1);
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    font.setUnderline(style & fsUnderline);
    font.setStrikeOut(style & fsStrikeOut);
    // Advances without kerning, as the metric twins were made to match.
    font.setKerning(false);
    return font;
}

QtFontCanvas::QtFontCanvas(QPaintDevice* device)
    : font_(MakeFont(DefaultFontName, DefaultFontSize, 0))
    , device_(device)
{
}

void QtFontCanvas::setFontName(const std::string& name)
{
    font_ = MakeFont(name, font_.pointSize(), StyleOf(font_));
    metrics_.reset();
}

void QtFontCanvas::setFontSize(int points)
{
    font_.setPointSize(points > 0 ? points : 1);
    metrics_.reset();
}

void QtFontCanvas::setFontStyle(unsigned style)
{
    font_.setBold(style & fsBold);
    font_.setItalic(style & fsItalic);
    font_.setUnderline(style & fsUnderline);
    font_.setStrikeOut(style & fsStrikeOut);
    metrics_.reset();
}

const QFontMetricsF& QtFontCanvas::metrics()
{
    // The device decides the pixels: a printer measures in its own resolution, a widget in the
    // screen's.
    if (!metrics_) {
        if (device_)
            metrics_.emplace(font_, device_);
        else
            metrics_.emplace(font_);
    }
    return *metrics_;
}

int QtFontCanvas::textWidth(const std::string& text) { return TextWidth(metrics(), text); }

int QtFontCanvas::textHeight(const std::string&) { return TextHeight(metrics()); }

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
    painter_.save();
    painter_.setFont(font_);
    painter_.setPen(fontColor_);
    painter_.drawText(x, y + Ascent(metrics()), ToQ(text));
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
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    painter_.fillRect(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), brushColor_);
}

} // namespace platform
