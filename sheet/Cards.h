#pragma once
// The sheet as a column of cards: layout pass, painting, hit test. Content coordinates.
#include "platform/Canvas.h"
#include "platform/LineFile.h"

#include <cstddef>
#include <string>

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

// Whether lines read from a file can be a sheet: no NUL byte, and the separator in at least one
// line (an empty file is an empty sheet). Any other file would open as countless cards.
bool LooksLikeSheet(const platform::Lines& lines);
// How the delete question names card i: its name, or its title (encounter time included) when
// another card has the same name, with its place ("fiche n° 3") when that is shared too.
std::string CardLabel(const platform::Lines& sheet, std::size_t i);

// Rewrites fields 22 to 25 of every line (the title boxes) and gives the area's extent.
CardArea LayoutCards(platform::Canvas& canvas, platform::Lines& sheet);
// Paints the cards that meet the canvas's clip rectangle, on white.
void PaintCards(platform::Canvas& canvas, const platform::Lines& sheet);
// What the card area of an empty sheet shows, in the cards' colours and fonts: the commands
// that start work. Paints over what PaintCards painted.
void PaintEmptySheetHint(platform::Canvas& canvas);
// The last card whose title box holds the point, edges excluded; -1 when none.
int CardAtPoint(const platform::Lines& sheet, int x, int y);
