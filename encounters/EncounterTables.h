#pragma once
// The encounter tables: one line per region, read and written as nested field strings. Nothing
// is parsed ahead of use, so a line that is never edited goes back to the file byte for byte.
//
//   region ESC terrain ESC terrain ...
//   terrain = name STX die type STX table STX hour row
//   table   = key ETX encounter EOT key ETX encounter ...
//   hour row = hour die SOH threshold x 6
#include "platform/LineFile.h"
#include "platform/Progress.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr char TerrainPartSeparator = '\x02';
constexpr char EntrySeparator = '\x04';
constexpr char KeySeparator = '\x03';
constexpr char HourSeparator = '\x01';

namespace terrain_part {
constexpr int Name = 0, DieType = 1, Table = 2, Hours = 3;
}

constexpr int HourCellCount = 7; // the hour die, then one threshold per four-hour period
constexpr int PeriodCount = 6;

// The last line whose region name (field 0) is exactly that name; -1 when none.
int RegionIndex(const platform::Lines& tables, std::string_view region);
// The field (1 or more) of the last terrain of that name; -1 when none. Empty fields are
// skipped: a stray empty field must not hide the terrains after it.
int TerrainIndex(std::string_view regionLine, std::string_view terrain);
// -1 when the region has no line.
int TerrainIndex(const platform::Lines& tables, std::string_view region, std::string_view terrain);

// The terrain names of a region line, in field order, empty fields skipped.
std::vector<std::string> TerrainNames(std::string_view regionLine);

std::string TerrainPart(std::string_view terrainField, int part);
// Entry n of a table part; empty past the last one.
std::string TableEntry(std::string_view table, int n);
std::string EntryKey(std::string_view entry);
std::string EntryText(std::string_view entry);
std::string HourCell(std::string_view hourRow, int cell);

// One row of a terrain's table as the editor holds it.
struct TableRow {
    std::string key;
    std::string encounter;
    bool operator==(const TableRow&) const = default;
};

// Every entry of a table part as rows, empty entries included (an empty part is one empty row).
std::vector<TableRow> TableRows(std::string_view table);

// The rows of the editor's table for a die type: one per possible total, one when the text is
// not a die type.
int TableRowCount(std::string_view dieType);

// The terrain field with its table cut to the rows of its die type; unchanged when it holds no
// more than that.
std::string FitTableToDieType(std::string_view terrainField);

// The terrain field: name, die type as typed, every row (empty ones too), the seven hour cells.
std::string BuildTerrainField(std::string_view name, std::string_view dieType, const std::vector<TableRow>& rows,
    const std::array<std::string, HourCellCount>& hours);

// Writes a terrain field (its part 0 names it) into the region's line: the line is appended
// when the region has none, a terrain of that name is replaced, else the terrain is appended.
// Returns the index of the region's line.
int StoreTerrain(platform::Lines& tables, std::string_view region, const std::string& terrainField);

// A region renamed, or a terrain of a region.
struct TableRename {
    bool terrain = false; // else the region
    std::string region; // the region renamed, or the terrain's region
    std::string old; // the terrain's old name; unused for a region
    std::string name; // the new name
};

// A table reference "#region@terrain" that names what is renamed, with the new name in its
// place; the text after the names is kept as written. Empty when the text names it not.
std::string RenamedReference(std::string_view encounterText, const TableRename& rename);

// One entry of the tables rewritten: where it is and its encounter text before and after.
struct ReferenceChange {
    std::size_t line = 0;
    int field = 0; // the terrain field of the line
    int entry = 0; // from 0
    std::string before, after;
};

// Every table reference of every table that names what is renamed takes the new name; lines
// without one keep every byte. Returns the entries changed, in file order.
std::vector<ReferenceChange> RenameReferences(platform::Lines& tables, const TableRename& rename);

// Puts back the texts the changes replaced, the last change first, where the entry still holds
// what the change wrote (an entry edited since is left alone, as is one no longer there).
void UndoReferenceChanges(platform::Lines& tables, const std::vector<ReferenceChange>& changes);

// Region and terrain names may not hold the characters the entries use: [ ] $ # @.
constexpr std::string_view ForbiddenNameCharacters = "[]$#@";
bool IsValidTableName(std::string_view name);

// The order of the region and terrain lists a person reads: French alphabetical order, two
// names alike in it by their bytes. Keys compare byte by byte as the names do; -1, 0 or 1.
std::string TableLabelKey(std::string_view name);
int CompareTableLabels(std::string_view a, std::string_view b);
// The positions of the keys (TableLabelKey) in their order, keys alike in their first order.
// progress is told of the sort as a share of the keys' count; platform::ECancelled when it
// answers to stop.
std::vector<std::size_t> LabelOrder(const std::vector<std::string>& keys, platform::Progress* progress = nullptr);

// "7 à 10 h" ... "3 à 6 h" for periods 1 to 6 (Windows-1252).
std::string PeriodTitle(int period);
// The hour grid's titles: "Type de dé" and the six periods.
std::array<std::string, HourCellCount> HourGridTitles();
