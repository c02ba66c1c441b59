#pragma once
// The printed sheet: one block of text rows per line of the sheet, blocks down the page, a block
// that would start its last row below the page on the next page. A monster's block is its card
// (under the night line when it opens a night, over its note when it has one); a zone's is its
// heading, its note and its totals; the party's is its one line. Printer pixels throughout; the
// canvas is expected to set fonts at 300 pixels per inch.
#include "platform/Canvas.h"
#include "platform/LineFile.h"
#include "platform/Progress.h"
#include "printing/PdfOutline.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The drawable rectangle of a printed page: (0, 0) to (width, height), in printer pixels.
struct PageSize {
    int width = 0;
    int height = 0;
};

namespace page_layout {
constexpr int Margin = 10; // left, right and top, in printer pixels
constexpr const char* FontName = "Times New Roman";
constexpr int FontSize = 10;
constexpr int ZoneFontSize = 14; // the zone's name
} // namespace page_layout

// A line of the "Récapitulatif" (Windows-1252): a heading (a zone's name, the whole sheet) or a
// line under it.
struct SummaryLine {
    std::string text;
    bool heading = false;
};

// How the blocks go on a page: down the page ("Liste"), down two columns side by side ("Deux
// colonnes"), or each line of the sheet on a card of its own, 3 by 5 inches, four to a page
// with cut marks ("Fiches").
enum class PageArrangement { List, Columns, Cards };

namespace page_layout {
constexpr int CardWidth = 900; // 3 inches at 300 pixels per inch
constexpr int CardHeight = 1500; // 5 inches
constexpr int CutMark = 30; // a cut mark's length, drawn beyond the cards
constexpr int CutMarkGap = 8; // between the cards and their marks
} // namespace page_layout

// Where the cards go on a page: columns by rows of cards from (left, top), as many as fit, at
// most two by two, centred under the header's line.
struct CardGrid {
    int left = 0, top = 0, columns = 1, rows = 1;
};

// What the printed sheet adds to the lines.
struct PrintOptions {
    // Each zone starts a page ("Une zone par page").
    bool zonePerPage = false;
    // The totals text (Windows-1252) under the heading of the zone whose line is at that index of
    // the sheet; none when not set.
    std::function<std::string(std::size_t zoneLine)> zoneTotals;
    // The header's title (Windows-1252). When set, every page has it at its top over a rule, and
    // a foot "Page 3 / 12" (DrawPageFrame); the lines go between the two.
    std::string title;
    // Under a card's hit points, a line per individual, "Goule 1 : 11 PV", then a box to tick for
    // each point, in groups of five, on as many lines as they need. The print dialog starts with
    // them on.
    bool hitPointBoxes = false;
    // The sections that may be left out: a card's treasure; the notes of cards and zones.
    bool treasure = true;
    bool notes = true;
    // The "Récapitulatif": on pages of its own after the sheet's, when it has lines.
    std::vector<SummaryLine> summary;
    PageArrangement arrangement = PageArrangement::List;
    // "Économie d'encre": no filled areas (the page is not painted white first).
    bool inkSaving = false;
};

// The column of a page in which lines are laid out: its left edge and its width.
struct Column {
    int left = 0;
    int width = 0;
};
// The columns of a page in that arrangement, left to right.
std::vector<Column> ColumnsOf(const PageSize& page, PageArrangement arrangement);
CardGrid CardGridOf(platform::Canvas& canvas, const PageSize& page, const PrintOptions& options);

namespace page_layout {
constexpr int MaxBoxes = 1000; // an individual's boxes beyond these are not drawn
} // namespace page_layout

// The side of a hit-point box and the room before the next one (a group of five is followed by
// the room of a box), in printer pixels, for a line height.
struct BoxMetrics {
    int side, gap, groupGap;
};
BoxMetrics BoxMetricsFor(int lineHeight);

// The printed title of a sheet: its file name without its folder and ".mst", or "Feuille de
// monstres" for a sheet without a file.
std::string SheetTitle(const std::string& sheetPath);

// The header and the foot of page number (1-based) of count, when options.title is set (on a page
// of cards, both on the one line above the cards), and the cut marks of a page of cards.
void DrawPageFrame(platform::Canvas& canvas, const PageSize& page, const PrintOptions& options, int number, int count);

// Page n (0-based) of the page list, its lines and its frame. Throws EConvertError on an entry
// that does not read.
void LayoutListedPage(platform::Canvas& canvas, const platform::Lines& sheet, const PageSize& page,
    const platform::Lines& pages, std::size_t n, const PrintOptions& options);

// Lays out sheet lines first to last (0-based, inclusive) from the top of one page and returns
// the index of the last one that fits: sheet size - 1 when all do (or when first > last), i - 1
// when block i starts its last row below the page, or when it is a zone that must start a page;
// a zone's heading does not stay alone at the foot of a page when the card under it goes on. Draws
// only while DrawingEnabled is on, on a page that it first paints white.
int LayoutPage(platform::Canvas& canvas, const platform::Lines& sheet, const PageSize& page, int first, int last,
    const PrintOptions& options = {});

// An underlined label, one space, then the value, both wrapped between the margins from (x, y).
void WriteLabelledText(platform::Canvas& canvas, const PageSize& page, int& x, int& y, unsigned style,
    const std::string& label, const std::string& value);

// The treasure after its label: coins with their words, gems, art objects, magic items; empty
// when there is none (a field of spaces is none). Hard spaces ('~') tie each count to its words,
// and the ";" between two magic items to the item before it.
std::string TreasureText(const std::string& line);

// Cuts the whole sheet into pages, measuring only: one entry "first ESC last" per page, at least
// one ("0" ESC "-1" for an empty sheet). A block taller than a page goes on over the pages it
// needs, each after its first under "(suite)" (entries "i ESC i ESC S ESC row"), on pages of
// its own. beforePage runs before each page is measured, and
// progress is told the monsters laid out so far (platform::ECancelled when it answers to stop).
platform::Lines Paginate(platform::Canvas& canvas, const platform::Lines& sheet, const PageSize& page,
    const std::function<void()>& beforePage = {}, platform::Progress* progress = nullptr,
    const PrintOptions& options = {});

// A page list entry and back (a page in columns adds the last line of each column but the last); reading throws
// EConvertError on a bound that is not a number. The pages of the summary have entries of their own (lines first to
// last of options.summary), which ReadPageEntry reads as a page without sheet lines (0 to -1).
std::string PageEntry(int first, int last);
std::string PageEntry(int first, int last, const std::vector<int>& columnEnds);
void ReadPageEntry(const std::string& entry, int& first, int& last);
std::string SummaryPageEntry(int first, int last);
bool IsSummaryPageEntry(const std::string& entry);

// The zones whose heading is on the pages first to last (0-based, of the page list): each zone's
// name and the page of its heading, counted from page first.
std::vector<OutlineItem> ZoneOutline(
    const platform::Lines& sheet, const platform::Lines& pages, std::size_t first, std::size_t last);

// The monsters (cards) of each page, numbered from 1 over the sheet: {first, last}, {0, 0} for a
// page without one. One walk over the sheet.
struct PageCards {
    std::size_t first = 0, last = 0;
};
std::vector<PageCards> CardsOfPages(const platform::Lines& sheet, const platform::Lines& pages);
