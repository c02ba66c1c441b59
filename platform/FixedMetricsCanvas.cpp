/*
 * Computes text sizes by arithmetic instead of from a real font, and appends each drawing call to
 * ops with the attributes in force at that moment. Later changes of font, pen or brush therefore
 * leave recorded entries untouched.
 */
#include "platform/FixedMetricsCanvas.h"

#include <cmath>

namespace platform {

FixedMetricsCanvas::FixedMetricsCanvas(int pixelsPerInch, Rect clip)
    : ppi_(pixelsPerInch)
    , clip_(clip)
{
}

int FixedMetricsCanvas::fontPixels() const
{
    // 10 points at 96 per inch give 13.33, rounded to 13 pixels; charWidth then halves this as an
    // integer to 6, or 7 in bold.
    return static_cast<int>(std::lround(static_cast<double>(fontSize_) * ppi_ / 72.0));
}

int FixedMetricsCanvas::charWidth() const { return fontPixels() / 2 + ((fontStyle_ & fsBold) ? 1 : 0); }

// Counts bytes, which equals characters only in a single-byte encoding such as Windows-1252.
int FixedMetricsCanvas::textWidth(const std::string& text) { return static_cast<int>(text.size()) * charWidth(); }

// Like a real font: the height does not depend on the text, an empty one included.
int FixedMetricsCanvas::textHeight(const std::string&) { return fontPixels(); }

void FixedMetricsCanvas::textOut(int x, int y, const std::string& text)
{
    Op op;
    op.kind = Op::Text;
    op.x = x;
    op.y = y;
    op.text = text;
    op.fontName = fontName_;
    op.fontSize = fontSize_;
    op.fontStyle = fontStyle_;
    op.color = fontColor_;
    ops.push_back(std::move(op));
}

void FixedMetricsCanvas::lineTo(int x, int y)
{
    Op op;
    op.kind = Op::Line;
    op.x = penX_;
    op.y = penY_;
    op.x2 = x;
    op.y2 = y;
    op.color = penColor_;
    ops.push_back(std::move(op));
    // The pen ends where the line ends, so successive calls draw a connected path without moveTo.
    penX_ = x;
    penY_ = y;
}

void FixedMetricsCanvas::fillRect(const Rect& rect)
{
    Op op;
    op.kind = Op::Fill;
    op.x = rect.left;
    op.y = rect.top;
    op.x2 = rect.right;
    op.y2 = rect.bottom;
    op.color = brushColor_;
    ops.push_back(std::move(op));
}

} // namespace platform
