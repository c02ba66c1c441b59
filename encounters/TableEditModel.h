#pragma once
// The table editor's rules without its widgets: which region or terrain is selected, the edited
// terrain's die type, table and hour row, storing it back into its line when the selection
// leaves it, and renaming, adding and deleting regions and terrains. The editor's form moves
// texts between this and its controls and shows what the operations return.
#include "common/MonsterRecord.h"
#include "encounters/EncounterTables.h"
#include "platform/LineFile.h"

#include <array>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

// A name refused: the message to show and where the fault is (the first forbidden character, or
// -1 for the whole name). No message: the name was taken.
struct NameRefusal {
    std::string message;
    int mark = -1;
    explicit operator bool() const { return !message.empty(); }
};

// What selecting a terrain has to tell: the warning of the terrain left, then a plain message
// when the list lacks the terrain. Empty texts say nothing.
struct SelectionNotes {
    std::string warning;
    std::string message;
};

class TableEditModel {
public:
    // The tables edited: filled before each showing, read back after OK.
    platform::Lines Tables;
    // The database the names of a stored table are looked up in; none: no check.
    const TMonsterDatabase* Monsters = nullptr;

    // Table rows shown at most; a larger die type keeps the others as they are.
    static constexpr int MaxTableRows = 10000;
    // The die-type field emptied: unfilled places are spaces.
    static constexpr const char* EmptyDieType = " d   ";

    // A new showing: nothing selected, nothing stored or warned of yet.
    void Begin();

    // The selection. Leaving a terrain stores it (see Store), whatever comes next; the texts
    // returned are the warning of that store and, for a terrain, what its loading says.
    std::string SelectRegion(const std::string& region);
    SelectionNotes SelectTerrain(const std::string& region, const std::string& terrain);
    // Nothing selected; the terrain edited is dropped unstored.
    void SelectNothing();
    bool HasSelection() const { return level_ != Level::None; }
    bool TerrainSelected() const { return level_ == Level::Terrain; }
    const std::string& SelectedRegion() const { return region_; }
    const std::string& SelectedTerrain() const { return terrain_; }

    // The terrain's die type, table and hour row from its line; "BUG : Terrain ... non reconnu"
    // when the region's line lacks it. The selection does not change.
    std::string Load(const std::string& region, const std::string& terrain);
    // True once a terrain is loaded: its die type, table and hour row take edits.
    bool TerrainLoaded() const { return loadedOk_; }
    // Writes the selected terrain back into its line, unless nothing changed since it was
    // loaded: a terrain only looked at keeps every byte. Every entry is written, those beyond
    // the die type's rows too (Finish cuts them). Returns the warning of the monsters of its
    // table that the database lacks, each name once a showing.
    std::string Store();
    // What OK does: stores the selected terrain, then cuts the tables written during this
    // showing to their die types. Returns the warning of the store.
    std::string Finish();

    // The edited terrain. The die type is the field's text; a die type never set by the field
    // is written back as stored.
    const std::string& DieType() const { return dieType_; }
    void SetDieType(std::string text);
    // The field shows the die type just loaded as this text: it is the die type from now on,
    // and the terrain as loaded reads so (the field's spaces are no edit).
    void DieTypeShownAs(std::string text);
    // The note beside a die type the field cannot show, which is then kept as stored.
    std::string KeptDieTypeNote() const;
    // The table's rows for the die type: one per possible total, one when it is not a die type.
    int ShownRows() const;
    // Row i of the table (0 for the first entry); empty past the entries held.
    TableRow Row(int i) const;
    // Column 0 is the key, column 1 the encounter.
    void SetCell(int row, int column, std::string text);
    const std::string& Hour(int cell) const { return hours_.at(static_cast<std::size_t>(cell)); }
    void SetHour(int cell, std::string text);

    // Names. A refused name leaves the list as it was.
    NameRefusal AddRegion(const std::string& name);
    // The terrain, its name alone, at the end of the region's line; selected next, it is
    // written out in full even untouched.
    NameRefusal AddTerrain(const std::string& region, const std::string& name);
    // A rename carries every table reference to the old name, in every table and in the edited
    // terrain's rows, as one step that Undo takes back.
    NameRefusal RenameRegion(const std::string& old, const std::string& name);
    NameRefusal RenameTerrain(const std::string& region, const std::string& old, const std::string& name);

    // The input box's caption and question for renaming the selection; the question says that
    // the references follow.
    std::pair<std::string, std::string> RenameQuestion() const;

    // The renames of this showing are undone the last first, until a region or a terrain is
    // added or deleted. The text names the next one: "le renommage du terrain Marais en Tourbe".
    bool CanUndo() const { return !undo_.empty(); }
    std::string UndoText() const;
    // The old name back, and the references the rename rewrote; one edited since is left as it
    // is. The selection follows its names.
    void Undo();

    // Deleting the selection: the question to confirm it, then the deletion, which returns
    // "BUG : ... non reconnue pour suppression" when the list lacks the region. Deleted, nothing
    // is selected and the terrain is not stored again.
    std::string DeleteQuestion() const;
    std::string Delete();

private:
    enum class Level { None, Region, Terrain };

    // What the editor holds of a terrain; compared with what was loaded to tell an edit.
    struct TerrainState {
        std::string dieType;
        std::vector<TableRow> rows;
        std::array<std::string, HourCellCount> hours;
    };

    void ClearTerrain();
    TerrainState CurrentState() const;
    static bool SameTerrain(const TerrainState& a, const TerrainState& b);
    std::string UnknownMonstersWarning(
        const std::string& region, const std::string& terrain, const std::vector<TableRow>& rows);
    void ForgetStored(const std::string& region, const std::string& terrain = {});
    // The name in its line and in the names the model keeps; the references are not touched.
    void Rename(const TableRename& rename);
    // The references of a rename just made follow it; the step is kept for Undo.
    void Carry(TableRename rename);
    // Line and field of the terrain edited; line -1 when none is loaded or the list lacks it.
    std::pair<int, int> EditedField() const;

    // One rename: its references rewritten in the list, and in the edited terrain's rows (at
    // the terrain's field, its row as the entry).
    struct RenameStep {
        TableRename rename;
        std::vector<ReferenceChange> changes;
    };

    Level level_ = Level::None;
    std::string region_, terrain_;

    // The edited terrain: every entry of its table, those beyond the die type's rows included.
    std::string dieType_ = EmptyDieType;
    std::vector<TableRow> rows_;
    std::array<std::string, HourCellCount> hours_;
    bool loadedOk_ = false;
    std::optional<TerrainState> loaded_; // empty: store whatever is held

    std::optional<std::pair<std::string, std::string>> added_; // a terrain just added, not yet selected
    std::vector<std::pair<std::string, std::string>> stored_; // region, terrain
    std::unordered_set<std::string> warned_; // region, terrain and name already warned of
    std::vector<RenameStep> undo_;
};
