#pragma once
// Zones, notes and the party on the sheet's lines (Windows-1252). A zone is a line of its own that
// heads the lines below it up to the next zone; the party is the sheet's first line. These give
// the lines and the changes of the commands; the document keeps the zone lines in order
// (RunningTotals::ZoneLines) as the sheet changes.
#include "platform/LineFile.h"
#include "sheet/SheetChange.h"
#include "sheet/Totals.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using ZoneLines = std::vector<std::size_t>; // the sheet's zone lines, in order

constexpr std::size_t NoLine = static_cast<std::size_t>(-1);
// The most characters a party may have.
constexpr int MaxPartySize = 1000;

// A zone's line: field 0 its name, field 37 "Zone", field 38 its note when it has one.
std::string ZoneLine(std::string_view name, std::string_view storedNote = {});
// The party's line: "Groupe : 4 personnages" (what an earlier version shows as the card's name),
// the count in field 27, "Groupe" in field 37.
std::string PartyLine(int characters);
// The line with its note (field 38, stored form) set; an empty note leaves no empty field beyond
// field 36, so that a line whose note is cleared reads back as the bytes it had.
std::string WithNote(std::string_view line, std::string_view storedNote);
// The party's count of characters; 0 without a party.
int PartySize(const platform::Lines& sheet);
// The lines before the first that a command may place something at: the party's.
std::size_t FirstPlace(const platform::Lines& sheet);

// The zone line heading line i (a zone line heads itself); NoLine when the line is above the first
// zone.
std::size_t ZoneOf(const ZoneLines& zones, std::size_t i);
// Where the zone that starts at zoneLine ends: the next zone's line, or the sheet's end.
std::size_t ZoneEnd(const ZoneLines& zones, std::size_t sheetSize, std::size_t zoneLine);
// Where choosing and drawing add: after the last line of the current item's zone (NoLine: no
// current item, the end of the sheet). Lines above the first zone end at the first zone.
std::size_t InsertionPoint(const ZoneLines& zones, std::size_t sheetSize, std::size_t current);

// The changes of the zone commands, computed from the sheet as it is (none applied). what: the
// history's words.
SheetChange NewZoneChange(const platform::Lines& sheet, std::size_t at, std::string_view name);
SheetChange RenameZoneChange(const platform::Lines& sheet, std::size_t zoneLine, std::string_view name);
// The note of any line (a card or a zone), as text of lines separated by "\n".
SheetChange NoteChange(const platform::Lines& sheet, std::size_t i, std::string_view text);
// Only the zone's line goes: its cards join the zone above.
SheetChange DeleteZoneChange(const platform::Lines& sheet, std::size_t zoneLine);
// The zone with its cards swapped with the zone before (up) or after; false when there is none
// (the first zone does not go up, the last does not go down).
bool MoveZoneChange(
    const platform::Lines& sheet, const ZoneLines& zones, std::size_t zoneLine, bool up, SheetChange& change);
// Card i to the end of the zone at zoneLine, in one step of two splices; false when it is there.
bool MoveToZoneChange(
    const platform::Lines& sheet, const ZoneLines& zones, std::size_t i, std::size_t zoneLine, SheetChange& change);
// The party of that many characters; 0 takes it away. False when nothing changes.
bool PartyChange(const platform::Lines& sheet, int characters, SheetChange& change);
// Where a line lands after the change, given where it was before; NoLine when the change took it.
std::size_t LineAfter(const SheetChange& change, std::size_t i);

// What the user typed as a party's count: empty or 0 is none. A French message in error when it
// is not a count from 0 to MaxPartySize.
struct PartyInput {
    int characters = 0;
    std::string error;
};
PartyInput ReadPartyInput(std::string_view text);

// The trip's log of a timed draw from day first to day last: for each day in order a zone
// "Jour d" holding the cards of that day in time order (7 h to 23 h, then 0 h to 6 h, the night
// after it), with the note "Aucune rencontre" when there are none. Cards whose time is not one of
// those days follow, as drawn. A draw that an error ended (not finished) covers the days up to
// the last it met something on: of the days after, nothing is known.
platform::Lines TripLog(const platform::Lines& drawn, long long first, long long last, bool finished = true);

// The texts of the totals: "3 monstres · 450 PX · 120 PO · 112 PX par personnage" (the share of
// each of the party's characters when there is a party); "Aucun monstre" for a zone without
// cards.
std::string ZoneTotalsText(const CardTotals& totals, int party);
// The sheet's, "Feuille vide" without cards.
std::string SheetTotalsText(const CardTotals& totals, int party);
// The totals panel: "Crypte : 3 monstres · 450 PX  |  Feuille : ...", the current item's zone
// first when it has one.
std::string TotalsPanelText(const platform::Lines& sheet, const RunningTotals& totals, std::size_t current);
