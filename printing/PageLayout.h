#pragma once
// The printed sheet: one block of text rows per monster, blocks down the page, a block that would
// start its last row below the page on the next page. Printer pixels throughout; the canvas is
// expected to set fonts at 300 pixels per inch.
#include "platform/Canvas.h"
#include "platform/LineFile.h"
#include "platform/Progress.h"

#include <functional>
#include <string>

// The drawable rectangle of a printed page: (0, 0) to (width, height), in printer pixels.
struct PageSize {
    int width = 0;
    int height = 0;
};

namespace page_layout {
constexpr int Margin = 10; // left, right and top, in printer pixels
constexpr const char* FontName = "Times New Roman";
constexpr int FontSize = 10;
} // namespace page_layout

// Lays out sheet monsters first to last (0-based, inclusive) from the top of one page and returns
// the index of the last one that fits: sheet size - 1 when all do (or when first > last), i - 1
// when block i starts its last row below the page. Draws only while DrawingEnabled is on, on a
// page that it first paints white.
int LayoutPage(platform::Canvas& canvas, const platform::Lines& sheet, const PageSize& page, int first, int last);

// An underlined label, one space, then the value, both wrapped between the margins from (x, y).
void WriteLabelledText(platform::Canvas& canvas, const PageSize& page, int& x, int& y, unsigned style,
    const std::string& label, const std::string& value);

// The treasure after its label: coins with their words, gems, art objects, magic items; empty
// when there is none (a field of spaces is none). Hard spaces ('~') tie each count to its words,
// and the ";" between two magic items to the item before it.
std::string TreasureText(const std::string& line);

// Cuts the whole sheet into pages, measuring only: one entry "first ESC last" per page, at least
// one ("0" ESC "-1" for an empty sheet). A page always takes at least one block, so a block
// taller than a page gets a page of its own. beforePage runs before each page is measured, and
// progress is told the monsters laid out so far (platform::ECancelled when it answers to stop).
platform::Lines Paginate(platform::Canvas& canvas, const platform::Lines& sheet, const PageSize& page,
    const std::function<void()>& beforePage = {}, platform::Progress* progress = nullptr);

// A page list entry and back; reading throws EConvertError on a bound that is not a number.
std::string PageEntry(int first, int last);
void ReadPageEntry(const std::string& entry, int& first, int& last);
