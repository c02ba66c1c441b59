#pragma once
// The sheet as a column of cards: layout pass, painting, hit test. Content coordinates.
#include "platform/Canvas.h"
#include "platform/LineFile.h"
#include "sheet/Totals.h"

#include <cstddef>
#include <string>
#include <vector>

// A sheet holds at most this many cards: beyond, the card area could not reach its end (a widget
// is at most 16 777 215 pixels high) and each change would cost seconds.
constexpr std::size_t MaxSheetCards = 100'000;

struct CardArea {
    int height = 0; // paint area height and vertical scroll range
    int horizontalRange = 0; // widest line + 10
};

// The title: encounter time, " - " and name; the name alone when there is no time; "(sans nom)"
// when there is neither.
std::string CardTitle(const std::string& line);
// What a card shows besides its title, for a screen reader: "Nombre : 3 ; PV : 8 8 8 ; Trésor :
// 120 PO, 2 Pierres précieuses ; Objets magiques : …", each part only when the card has it.
std::string CardDescription(const std::string& line);

// Whether lines read from a file can be a sheet: no NUL byte, and the separator in at least one
// line (an empty file is an empty sheet). Any other file would open as countless cards.
bool LooksLikeSheet(const platform::Lines& lines);
// How the delete question names card i: its name, or its title (encounter time included) when
// another card has the same name, with its place ("fiche n° 3") when that is shared too.
std::string CardLabel(const platform::Lines& sheet, std::size_t i);

// A card's title box, in the card area's coordinates (what a click on the title hits).
struct TitleBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};
// One card as the layout pass measures it, from its own top edge.
struct CardGeometry {
    int titleRight = 0; // the title box: from the margin to here, ...
    int titleOffset = 0; // ... from this far below the line's top (a night line above the card) ...
    int titleHeight = 0; // ... down this far
    int height = 0; // the card's rows
    int reach = 0; // how far its lines go to the right
};
// Measures each line as the sheet shows it, each after the one before it in the run (the fonts
// are the cards' own on return).
std::vector<CardGeometry> MeasureCards(platform::Canvas& canvas, const std::string* first, std::size_t count);

// The view state that a line's look depends on besides its fields: a zone's header shows its
// totals (and the party's share), the cards of a folded zone are hidden. Without totals, a header
// shows its name alone and nothing is folded.
struct SheetLooks {
    const RunningTotals* totals = nullptr;
    const std::vector<char>* folded = nullptr; // per line: set on the line of a folded zone
    int party = 0;
};
// Lines [first, first + count) of the sheet, as the sheet shows them: a zone's header, a card with
// the night line above it and its note under it; the party and the cards of a folded zone have no
// height (and a title box of none).
std::vector<CardGeometry> MeasureLines(platform::Canvas& canvas, const platform::Lines& sheet, std::size_t first,
    std::size_t count, const SheetLooks& looks);
// The title box of a card of that geometry whose top is at top.
TitleBox CardTitleBox(const CardGeometry& card, int top);
// Fields 22 to 25 of a line: its title box as the sheet's file keeps it.
std::string WithTitleBox(std::string line, const TitleBox& box);

// Rewrites fields 22 to 25 of every line (the title boxes) and gives the area's extent.
CardArea LayoutCards(platform::Canvas& canvas, platform::Lines& sheet);
// Each card's top edge, each card under the one before, as the layout pass places them.
std::vector<int> CardTops(platform::Canvas& canvas, const platform::Lines& sheet);
// Paints the cards that meet the canvas's clip rectangle, on white: card k at tops[k] (in order,
// one per line: the cards need not be equally high), the last one ending at bottom.
void PaintCards(platform::Canvas& canvas, const platform::Lines& sheet, const std::vector<int>& tops, int bottom);
void PaintSheet(platform::Canvas& canvas, const platform::Lines& sheet, const std::vector<int>& tops, int bottom,
    const SheetLooks& looks);
// What the card area of an empty sheet shows, in the cards' colours and fonts: the commands
// that start work. Paints over what PaintCards painted.
void PaintEmptySheetHint(platform::Canvas& canvas);
// The last card whose title box holds the point, edges excluded; -1 when none.
int CardAtPoint(const platform::Lines& sheet, int x, int y);
