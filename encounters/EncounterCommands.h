#pragma once
// The main window's two encounter commands: the draw ("&Quelor", F4) and the table editor
// ("&Tables"). The window keeps its lists; the commands copy them into the dialogs and back.
#include "common/MonsterRecord.h"
#include "platform/LineFile.h"

#include <cstddef>
#include <limits>
#include <string>

class TFormTable;
class TFormConfigTables;

// Fills the draw dialog with a copy of the tables and shows it; on OK draws in the selected
// terrain (count or timed) and appends the lines of the monsters met to drawn, for the caller
// to add to the sheet as one change (also after an error: an error during the draw is shown at
// once and ends it, what was drawn stays). A cancelled draw leaves drawn as it was.
// Returns true when the dialog was confirmed.
// The sheet, which holds onSheet lines, takes at most maxLines: the draw stops there with a
// message.
// After the draw, one box names the references met to tables that do not exist (the draw
// passed over those encounters), one the monsters met that the database lacks, and a draw that
// met nothing says so. status, when given, receives the sentence for the status bar ("4 rencontres
// ajoutées"); it is emptied when the dialog was not confirmed.
// What a timed draw covered, for the trip's log: its days, and whether it ran to its end.
struct DrawSpan {
    bool timed = false; // a draw by time that was not cancelled
    long long first = 0, last = 0;
    bool finished = false;
};
bool RunEncounterDraw(TFormTable& form, const platform::Lines& encounterTables, const TMonsterDatabase& database,
    platform::Lines& drawn, std::size_t onSheet = 0, std::size_t maxLines = std::numeric_limits<std::size_t>::max(),
    std::string* status = nullptr, DrawSpan* span = nullptr);

// Fills the editor with a copy of the tables and shows it; on OK the tables become the
// editor's, Quelor.Dat in the program directory is backed up and rewritten. Throws EFCreateError
// when the file cannot be written (the tables are replaced and the backup made by then).
// With the database, the editor warns of the monster names of an edited table that it lacks.
void RunTableEditor(TFormConfigTables& form, platform::Lines& encounterTables);
void RunTableEditor(TFormConfigTables& form, platform::Lines& encounterTables, const TMonsterDatabase& database);
