#pragma once
// The encounter draw: a monster name from a terrain's table, then the count draw and the timed
// draw that give the lines of the monsters met. Driven by the program's number generator.
//
// Errors (EConvertError, EListError, ETableLoop, EDrawTooLarge) end a draw where it stands:
// the lines drawn before stay drawn.
#include "common/MonsterRecord.h"
#include "platform/Errors.h"
#include "platform/LineFile.h"
#include "platform/Progress.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Table references followed by one draw before it gives up: a table whose every total leads
// back to itself would otherwise never end.
constexpr int MaxTableReferences = 1000;
// The largest draws: beyond them the sheet would not fit in memory before the draw ended.
constexpr int MaxEncounterCount = 1000000;
constexpr int MaxDrawDays = 100000;

// A chain of table references that does not come out.
class ETableLoop : public platform::Exception {
public:
    ETableLoop(std::string_view region, std::string_view terrain);
};

// A table reference met in a draw that names no table: the table and the row that hold it.
// The draws report it and go on with the next encounter.
class EMissingTable : public platform::Exception {
public:
    EMissingTable(std::string region, std::string terrain, std::string key, std::string reference);
    std::string region, terrain; // the table holding the reference
    std::string key; // its row
    std::string reference; // the encounter text, as written
};

// A count or a span of days too large to draw.
class EDrawTooLarge : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// The encounter text of the first entry whose key matches the total. A key that is not a row
// key, met before the match, raises the conversion error; so does a total that no entry
// matches (the empty key read past the last entry).
std::string MatchTableEntry(std::string_view table, int total);

// An inline table "$dice$name[key]$name[key]...": the name of the first item whose key matches
// the value (same errors as above).
std::string MatchInlineItem(std::string_view inlineTable, int value);

// The monster names an encounter text gives: itself, or the items of an inline table; none
// for a table reference or an empty text. Empty names are left out.
std::vector<std::string> EntryMonsterNames(std::string_view encounterText);

// "#region@terrain": the two names (the text after a second "#" or "@" is not read).
struct TableReference {
    std::string region;
    std::string terrain;
};
TableReference ReadTableReference(std::string_view text);

// A monster name drawn from the terrain's table, following table references and inline tables.
// A region without a line raises the list index error (-1); a terrain the region lacks reads
// as an empty terrain, whose empty die type fails to convert. A reference to a region or a
// terrain the tables lack raises EMissingTable.
std::string DrawEncounter(const platform::Lines& tables, std::string_view region, std::string_view terrain);

// The name drawn and the table that gave it, once the references are followed.
struct DrawnName {
    std::string name;
    std::string region;
    std::string terrain;
};
DrawnName DrawEncounterFrom(const platform::Lines& tables, std::string_view region, std::string_view terrain);

// The encounter time of field 36: "Jour 2 à 9 h" (Windows-1252).
std::string EncounterTime(int day, int hour);

// A name the database does not hold, as a draw met it.
struct UnknownMonster {
    std::string name;
    std::string region; // the table that gave it
    std::string terrain;
    int times = 0;
};

// A reference to a missing table, as a draw met it.
struct MissingTable {
    std::string region, terrain, key, reference;
    int times = 0;
};

// What a draw did, kept up to date as it goes, so that it holds what was done when an error
// ends the draw.
struct DrawReport {
    std::size_t added = 0; // monsters drawn onto the sheet
    std::size_t met = 0; // encounters, known monsters or not
    std::vector<UnknownMonster> unknown; // each name and table once, in the order first met
    std::vector<MissingTable> missing; // each reference and row once, in the order first met
    // Set when the draw ran to its end without meeting anything: "Aucune rencontre ...".
    std::string nothingMet;

    void NoteUnknown(const DrawnName& drawn);
    void NoteMissing(const EMissingTable& missing);

private:
    std::unordered_map<std::string, std::size_t> unknownIndex_, missingIndex_;
};

// Where the draws put the monsters met: the lines drawn, appended in order, that the caller then
// adds to the sheet.
struct DrawTarget {
    platform::Lines& drawn;
    // The draw stops with EDrawTooLarge once the sheet (onSheet and the lines drawn) would hold
    // more than this many lines; what was drawn stays.
    std::size_t maxLines = std::numeric_limits<std::size_t>::max();
    // Gathers the unknown names and the missing tables for a box of each at the end. Without it
    // each is shown at once ("Monstre <name> Inconnu !", "La table ... n'existe pas.").
    DrawReport* report = nullptr;
    // Told of each encounter (each day of a timed draw); when it answers to stop, the draw throws
    // platform::ECancelled, what it drew still in drawn.
    platform::Progress* progress = nullptr;
    // The lines on the sheet already.
    std::size_t onSheet = 0;
};

// "4 rencontres ajoutées", "1 rencontre ajoutée", "Aucune rencontre ajoutée".
std::string DrawStatusText(const DrawReport& report);
// The one box of the unknown names and their tables; empty when there are none.
std::string UnknownMonstersText(const DrawReport& report);
// The one box of the references to missing tables; empty when there are none.
std::string MissingTablesText(const DrawReport& report);

// What keeps the draw dialog from drawing: the input at fault and its message. The terrain is
// looked up in tables; only the count, or only the days, of the chosen kind of draw are read.
struct DrawInputCheck {
    enum class Input { None, Terrain, Count, First, Last };
    Input where = Input::None; // None: the draw can start
    std::string message;
};
DrawInputCheck CheckDrawInputs(const platform::Lines& tables, const std::string& region, const std::string& terrain,
    bool timed, std::string_view countText, std::string_view firstText, std::string_view lastText);

// countText encounters, each appending its database record unchanged; a name the database does
// not hold, or a reference to a missing table, is reported (see DrawTarget) and the draw goes on.
void CountDraw(const platform::Lines& tables, const TMonsterDatabase& database, const std::string& region,
    const std::string& terrain, std::string_view countText, DrawTarget target);

// Every day from firstText to lastText and every four-hour period: the hour row of the terrain
// read from hourTables decides whether an encounter happens; the record appended carries its
// encounter time in field 36. The tables drawn from are `tables`.
void TimedDraw(const platform::Lines& tables, const platform::Lines& hourTables, const TMonsterDatabase& database,
    const std::string& region, const std::string& terrain, std::string_view firstText, std::string_view lastText,
    DrawTarget target);
