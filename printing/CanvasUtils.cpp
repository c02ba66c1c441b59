/*
 * Places text on a canvas: plain, framed, or wrapped word by word between two edges. Widths and
 * heights come from the canvas in its current font, so SetCanvasFont must run before any measuring
 * or drawing that relies on it. TextOutAdvance and WrappedTextOut move the caller's position by
 * reference, so successive calls continue the same line. Drawing depends on the global
 * DrawingEnabled; the advances do not.
 */
#include "printing/CanvasUtils.h"

#include <algorithm>
#include <string_view>

bool DrawingEnabled = true;

void SetCanvasFont(platform::Canvas& canvas, const std::string& name, int points, unsigned style)
{
    canvas.setFontName(name);
    canvas.setFontSize(points);
    canvas.setFontStyle(style);
}

int CanvasTextWidth(platform::Canvas& canvas, const std::string& text) { return canvas.textWidth(text); }

int CanvasTextHeight(platform::Canvas& canvas, const std::string& text) { return canvas.textHeight(text); }

int LineHeight(platform::Canvas& canvas) { return CanvasTextHeight(canvas, "S"); }

void DrawFrame(platform::Canvas& canvas, int x1, int y1, int x2, int y2)
{
    if (!DrawingEnabled) return;
    canvas.moveTo(x1, y1);
    canvas.lineTo(x1, y2);
    canvas.lineTo(x2, y2);
    canvas.lineTo(x2, y1);
    canvas.lineTo(x1, y1);
}

void FramedTextOut(platform::Canvas& canvas, int x, int y, const std::string& text)
{
    if (!DrawingEnabled) return;
    canvas.textOut(x, y, text);
    const int margin = LineHeight(canvas) / 8;
    // The 3 pixels on each side are the 6 that FramedItem in PageLayout.cpp adds to its advance; x
    // is not moved here.
    DrawFrame(
        canvas, x - 3, y - margin, x + CanvasTextWidth(canvas, text) + 3, y + CanvasTextHeight(canvas, text) + margin);
}

void TextOutAdvance(platform::Canvas& canvas, int& x, int y, const std::string& text)
{
    if (DrawingEnabled) canvas.textOut(x, y, text);
    x += CanvasTextWidth(canvas, text);
}

namespace {

// Runs on words already cut at real spaces, so a '~' turned into a space can no longer cause a
// break.
std::string HardSpacesToSpaces(std::string_view word)
{
    std::string result(word);
    std::replace(result.begin(), result.end(), '~', ' ');
    return result;
}

// Compared in 64 bits: a position near the end of the int range must not wrap into "fits".
bool FitsBefore(int x, int width, int right) { return static_cast<long long>(x) + width <= right; }

void Write(platform::Canvas& canvas, int x, int y, const std::string& text)
{
    if (DrawingEnabled) canvas.textOut(x, y, text);
}

} // namespace

void WrappedTextOut(platform::Canvas& canvas, int left, int& x, int& y, int right, const std::string& text)
{
    if (text.empty()) return;
    const int lineHeight = LineHeight(canvas);
    int cx = x;
    std::string_view rest = text;
    for (auto space = rest.find(' '); space != std::string_view::npos; space = rest.find(' ')) {
        const std::string word = HardSpacesToSpaces(rest.substr(0, space));
        rest.remove_prefix(space + 1);
        // Consecutive or leading spaces give empty words, so "a  b" prints with one space.
        if (word.empty()) continue;
        const std::string spaced = word + ' ';
        const int spacedWidth = CanvasTextWidth(canvas, spaced);
        // With left 10, right 100 and cx 70, a word 30 wide, 35 with its space, fails here (105)
        // but passes the next test (100), and cx returns to 10 one line down.
        if (FitsBefore(cx, spacedWidth, right)) {
            Write(canvas, cx, y, spaced);
            cx += spacedWidth;
        } else if (FitsBefore(cx, CanvasTextWidth(canvas, word), right)) {
            // Fits only without its space: it ends this line.
            Write(canvas, cx, y, word);
            cx = left;
            y += lineHeight;
        } else {
            // Too wide for what is left: it goes down first, and stays there whatever its width.
            cx = left;
            y += lineHeight;
            Write(canvas, cx, y, spaced);
            cx = left + spacedWidth;
        }
    }
    // The last word carries no trailing space; text ending in a space leaves nothing here.
    if (!rest.empty()) {
        const std::string word = HardSpacesToSpaces(rest);
        const int width = CanvasTextWidth(canvas, word);
        if (!FitsBefore(cx, width, right)) {
            cx = left;
            y += lineHeight;
        }
        Write(canvas, cx, y, word);
        cx += width;
    }
    x = cx;
}
