/*
 * Holds the selected region or terrain apart from the lines of Tables, lets the die type, rows and
 * hours of a terrain be edited there, and writes them back when the selection changes or the
 * editing ends. Selecting a terrain first stores the one being left, then loads the new one with a
 * copy of its state to compare against later. Renames go straight into Tables, into the references
 * found in the tables and into the rows being edited, and each leaves a step that can be undone.
 * Adding or deleting empties that undo list, since its steps rely on line and field numbers and on
 * free names.
 */
#include "encounters/TableEditModel.h"

#include "common/FieldStrings.h"
#include "encounters/EncounterDraw.h"
#include "platform/Cp1252.h"

#include <algorithm>

using platform::Ansi;

namespace {

// Trailing empty rows do not make two tables differ: the grid shows them either way.
bool SameRows(const std::vector<TableRow>& a, const std::vector<TableRow>& b)
{
    // Counts the rows up to the last one that is not empty; gaps before it count. Rows A, empty,
    // B, empty, empty give 3.
    auto used = [](const std::vector<TableRow>& rows) {
        std::size_t n = rows.size();
        while (n > 0 && rows[n - 1] == TableRow{}) --n;
        return n;
    };
    const std::size_t n = used(a);
    // The counts are compared first: std::equal reads n rows of b without checking that b has
    // them.
    return n == used(b) && std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin());
}

// What every name must be, new or renamed.
NameRefusal CheckName(const std::string& name)
{
    // The refusal carries the byte position of the first forbidden character, so "Bois#1" is
    // refused at 4. A default NameRefusal tests false and means the name is accepted.
    const std::size_t bad = name.find_first_of(ForbiddenNameCharacters);
    if (bad != std::string::npos)
        return {Ansi("Vous ne devez pas utiliser les caractères [, ], $, # et @ dans le nom"), static_cast<int>(bad)};
    // An empty terrain field reads as no terrain at all.
    if (name.empty()) return {Ansi("Le nom ne doit pas être vide")};
    return {};
}

NameRefusal RegionExists(const std::string& name) { return {Ansi("La région ") + name + Ansi(" existe déjà !")}; }

NameRefusal TerrainExists(const std::string& region, const std::string& name)
{
    return {Ansi("Le terrain ") + name + Ansi(" existe déjà pour la région ") + region};
}

} // namespace

// Nothing is stored here: edits still pending from an earlier session are dropped, not written
// into Tables.
void TableEditModel::Begin()
{
    SelectNothing();
    stored_.clear();
    warned_.clear();
    undo_.clear();
}

// ---------------------------------------------------------------------------------------------
std::string TableEditModel::SelectRegion(const std::string& region)
{
    // Store writes under region_ and terrain_, so it must run before they take the new selection;
    // otherwise the old terrain's rows would go under the new name.
    std::string warning = Store();
    level_ = Level::Region;
    region_ = region;
    terrain_.clear();
    ClearTerrain();
    added_.reset();
    return warning;
}

// Leaves the previous terrain and opens the next. The two notes are independent: the warning
// concerns the terrain just stored, the message the one being loaded.
SelectionNotes TableEditModel::SelectTerrain(const std::string& region, const std::string& terrain)
{
    SelectionNotes notes;
    notes.warning = Store();
    level_ = Level::Terrain;
    region_ = region;
    terrain_ = terrain;
    notes.message = Load(region, terrain);
    // A terrain just made is its name alone: written out in full once left, even untouched.
    if (added_ && added_->first == region && added_->second == terrain) loaded_.reset();
    // The mark of a new terrain lasts until the next selection, whatever that is: a terrain added
    // but not selected next is loaded like any other.
    added_.reset();
    return notes;
}

void TableEditModel::SelectNothing()
{
    level_ = Level::None;
    region_.clear();
    terrain_.clear();
    ClearTerrain();
    added_.reset();
}

// ---------------------------------------------------------------------------------------------
void TableEditModel::ClearTerrain()
{
    // Without loaded_, Store has nothing to compare with and writes the terrain whatever it holds.
    // Callers therefore leave the Terrain level or load again after clearing.
    dieType_ = EmptyDieType;
    rows_.clear();
    hours_ = {};
    loadedOk_ = false;
    loaded_.reset();
}

TableEditModel::TerrainState TableEditModel::CurrentState() const { return {dieType_, rows_, hours_}; }

// Decides whether a terrain counts as edited. Die type and hours must match exactly, while rows
// may differ by empty ones at the end.
bool TableEditModel::SameTerrain(const TerrainState& a, const TerrainState& b)
{
    return a.dieType == b.dieType && a.hours == b.hours && SameRows(a.rows, b.rows);
}

// Starts from a cleared terrain, so a failed lookup leaves no rows of the previous one behind.
// loadedOk_ is set at the very end and tells EditedField that the rows really come from a line.
std::string TableEditModel::Load(const std::string& region, const std::string& terrain)
{
    ClearTerrain();
    const int line = RegionIndex(Tables, region);
    if (line < 0) return {};
    const std::string& text = Tables[static_cast<std::size_t>(line)];
    const int field = TerrainIndex(text, terrain);
    if (field < 0) {
        loaded_ = CurrentState(); // nothing to write back
        return "BUG : Terrain " + terrain + " non reconnu";
    }
    const std::string terrainField = GetField(text, field);
    rows_ = TableRows(TerrainPart(terrainField, terrain_part::Table));
    const std::string hours = TerrainPart(terrainField, terrain_part::Hours);
    for (int c = 0; c < HourCellCount; ++c) hours_[static_cast<std::size_t>(c)] = HourCell(hours, c);
    dieType_ = TerrainPart(terrainField, terrain_part::DieType);
    // Filled in before the copy in loaded_ is taken, so that replacing an empty die type does not
    // by itself count as an edit.
    if (dieType_.empty()) dieType_ = EmptyDieType;
    loaded_ = CurrentState();
    loadedOk_ = true;
    return {};
}

// Writes the edited terrain into Tables if it differs from what was loaded, and returns the
// warning about its unknown monsters, empty when there is none. A second call without a change in
// between writes nothing, because loaded_ then equals the current state.
std::string TableEditModel::Store()
{
    if (level_ != Level::Terrain) return {};
    TerrainState now = CurrentState();
    if (loaded_ && SameTerrain(*loaded_, now)) return {};
    std::vector<TableRow> rows = rows_;
    // Pads a copy up to the rows shown but never cuts it: 3 rows held with 6 shown are written as
    // 6, and 30 held with 6 shown stay 30. Rows hidden by a smaller die type thus survive while
    // the editing goes on.
    rows.resize(std::max(rows.size(), static_cast<std::size_t>(ShownRows())));
    ::StoreTerrain(Tables, region_, BuildTerrainField(terrain_, dieType_, rows, hours_));
    // Each terrain is listed once, by name and not by position, because lines and fields may move
    // before Finish comes back to it.
    if (std::find(stored_.begin(), stored_.end(), std::make_pair(region_, terrain_)) == stored_.end())
        stored_.emplace_back(region_, terrain_);
    loaded_ = std::move(now);
    // The warning covers the rows shown; the hidden ones have been written but are not searched.
    rows.resize(static_cast<std::size_t>(ShownRows()));
    return UnknownMonstersWarning(region_, terrain_, rows);
}

// Stores the terrain still open, then fits to its die type each table written since Begin. Tables
// that were never stored are left as they were, even if their rows do not match their die type.
std::string TableEditModel::Finish()
{
    std::string warning = Store();
    for (const auto& [region, terrain] : stored_) {
        const int line = RegionIndex(Tables, region);
        if (line < 0) continue;
        std::string& text = Tables[static_cast<std::size_t>(line)];
        const int field = TerrainIndex(text, terrain);
        // Field 0 is the region's name, so a terrain starts at field 1; one no longer found is
        // skipped.
        if (field >= 1) text = SetField(text, field, FitTableToDieType(GetField(text, field)));
    }
    stored_.clear();
    return warning;
}

std::string TableEditModel::UnknownMonstersWarning(
    const std::string& region, const std::string& terrain, const std::vector<TableRow>& rows)
{
    if (!Monsters) return {};
    constexpr std::size_t MaxShown = 20; // a box no taller than the screen
    std::vector<std::string> names;
    // The order of the tests matters: a name enters warned_ only once it is known to be missing,
    // and the insertion fails if it was already reported for this terrain. A monster is thus
    // reported once per terrain, even when several rows name it.
    for (const TableRow& row : rows)
        for (std::string& name : EntryMonsterNames(row.encounter))
            if (Monsters->MonsterIndex(name) < 0
                && warned_.insert(region + FieldSeparator + terrain + FieldSeparator + name).second)
                names.push_back(std::move(name));
    if (names.empty()) return {};
    const std::string table = region + "@" + terrain;
    if (names.size() == 1)
        return "Le monstre " + names[0] + " de la table " + table
            + Ansi(" n'est pas dans la base des monstres : un tirage qui le rencontre ne l'ajoutera pas à la feuille.");
    std::string text = "Ces monstres de la table " + table
        + Ansi(" ne sont pas dans la base des monstres : un tirage qui les rencontre ne les ajoutera pas "
               "à la feuille.");
    // With 23 names, 20 are listed and the last line counts the other 3.
    for (std::size_t i = 0; i < names.size() && i < MaxShown; ++i) text += "\n" + names[i];
    if (names.size() > MaxShown) text += "\n... et " + std::to_string(names.size() - MaxShown) + " autres";
    return text;
}

// An empty terrain name drops every entry of the region, as deleting the whole region needs.
void TableEditModel::ForgetStored(const std::string& region, const std::string& terrain)
{
    std::erase_if(
        stored_, [&](const auto& s) { return s.first == region && (terrain.empty() || s.second == terrain); });
}

// ---------------------------------------------------------------------------------------------
void TableEditModel::SetDieType(std::string text) { dieType_ = std::move(text); }

// Takes the text the control shows for the die type. If the type was unchanged since loading, the
// loaded copy follows, so the new spelling alone does not make Store write; a type already edited
// still counts as edited.
void TableEditModel::DieTypeShownAs(std::string text)
{
    if (loaded_ && loaded_->dieType == dieType_) loaded_->dieType = text;
    dieType_ = std::move(text);
}

std::string TableEditModel::KeptDieTypeNote() const
{
    std::string note = Ansi("Type de dé conservé tel quel : la case ne peut pas le modifier.");
    if (TableRowCount(dieType_) > MaxTableRows)
        note += Ansi(" Seules les ") + std::to_string(MaxTableRows)
            + Ansi(" premières lignes de la table sont affichées ; les autres sont conservées.");
    return note;
}

// Bounds the grid and the warning, not the rows held: rows_ may be longer or shorter than this.
int TableEditModel::ShownRows() const { return std::min(TableRowCount(dieType_), MaxTableRows); }

// Rows past those held read as empty, so a caller may ask for any shown row without checking.
TableRow TableEditModel::Row(int i) const
{
    return i >= 0 && static_cast<std::size_t>(i) < rows_.size() ? rows_[static_cast<std::size_t>(i)] : TableRow{};
}

// Grows the rows as far as needed: writing row 4 when 2 are held makes 5, with rows 2 and 3 empty.
// An empty text written past the end is not an edit, since SameTerrain ignores empty rows at the
// end.
void TableEditModel::SetCell(int row, int column, std::string text)
{
    if (row < 0) return;
    const auto i = static_cast<std::size_t>(row);
    if (rows_.size() <= i) rows_.resize(i + 1);
    (column == 0 ? rows_[i].key : rows_[i].encounter) = std::move(text);
}

void TableEditModel::SetHour(int cell, std::string text)
{
    if (cell < 0 || cell >= HourCellCount) return;
    hours_[static_cast<std::size_t>(cell)] = std::move(text);
}

// ---------------------------------------------------------------------------------------------
NameRefusal TableEditModel::AddRegion(const std::string& name)
{
    if (NameRefusal refused = CheckName(name)) return refused;
    if (RegionIndex(Tables, name) != -1) return RegionExists(name);
    Tables.push_back(name);
    undo_.clear(); // undoing a rename could now give two regions one name
    return {};
}

// Appends the terrain as a bare name after the region's last field, or makes a line for a region
// that has none. The terrain is not selected here: added_ lets SelectTerrain recognise it.
NameRefusal TableEditModel::AddTerrain(const std::string& region, const std::string& name)
{
    if (NameRefusal refused = CheckName(name)) return refused;
    if (TerrainIndex(Tables, region, name) != -1) return TerrainExists(region, name);
    const int line = RegionIndex(Tables, region);
    if (line >= 0)
        Tables[static_cast<std::size_t>(line)] += FieldSeparator + name;
    else
        Tables.push_back(region + FieldSeparator + name);
    added_.emplace(region, name);
    undo_.clear();
    return {};
}

NameRefusal TableEditModel::RenameRegion(const std::string& old, const std::string& name)
{
    if (NameRefusal refused = CheckName(name)) return refused;
    if (name == old) return {};
    // Two regions of one name: the lookups would only ever find the later one.
    if (RegionIndex(Tables, name) != -1) return RegionExists(name);
    TableRename rename{false, old, {}, name};
    // Rename comes before Carry, which looks up the edited terrain by region_ and terrain_: both
    // must already agree with the new name in Tables.
    Rename(rename);
    Carry(std::move(rename));
    return {};
}

NameRefusal TableEditModel::RenameTerrain(const std::string& region, const std::string& old, const std::string& name)
{
    if (NameRefusal refused = CheckName(name)) return refused;
    if (name == old) return {};
    if (TerrainIndex(Tables, region, name) != -1) return TerrainExists(region, name);
    TableRename rename{true, region, old, name};
    Rename(rename);
    Carry(std::move(rename));
    return {};
}

// Changes the name in its line, in the stored list and in the selection, but not in the references
// to it. It checks nothing and records nothing, which lets Undo call it with the names swapped.
void TableEditModel::Rename(const TableRename& r)
{
    const int line = RegionIndex(Tables, r.region);
    if (!r.terrain) {
        if (line >= 0) {
            std::string& text = Tables[static_cast<std::size_t>(line)];
            text = SetField(text, 0, r.name);
        }
        for (auto& [region, terrain] : stored_)
            if (region == r.region) region = r.name;
        if (level_ != Level::None && region_ == r.region) region_ = r.name;
        return;
    }
    if (line >= 0) {
        std::string& text = Tables[static_cast<std::size_t>(line)];
        const int field = TerrainIndex(text, r.old);
        // The terrain's name is part 0 of its field, so two replacements are nested: the part
        // inside the field, then the field inside the line.
        if (field >= 1) text = SetField(text, field, SetField(GetField(text, field), 0, r.name, TerrainPartSeparator));
    }
    for (auto& [region, terrain] : stored_)
        if (region == r.region && terrain == r.old) terrain = r.name;
    if (level_ == Level::Terrain && region_ == r.region && terrain_ == r.old) terrain_ = r.name;
}

// Line and field of the edited terrain, or -1 for both when no terrain is selected, it was not
// loaded from a line, or it is no longer found.
std::pair<int, int> TableEditModel::EditedField() const
{
    if (level_ != Level::Terrain || !loadedOk_) return {-1, -1};
    const int line = RegionIndex(Tables, region_);
    const int field = line < 0 ? -1 : TerrainIndex(Tables[static_cast<std::size_t>(line)], terrain_);
    return field < 0 ? std::pair{-1, -1} : std::pair{line, field};
}

// Makes the references follow a rename and records the undo step. The references are collected
// before the rename is moved into the step, as they need its names.
void TableEditModel::Carry(TableRename rename)
{
    std::vector<ReferenceChange> changes = RenameReferences(Tables, rename);
    RenameStep step{std::move(rename), std::move(changes)};
    // The edited terrain's rows go back to its line only when it is stored: they are renamed
    // here too, as is what it was loaded with (else a terrain only looked at would look edited).
    if (const auto [line, field] = EditedField(); line >= 0) {
        // An empty result from RenamedReference means the entry stays as it is. For the others the
        // old and new texts are recorded with the row number, so Undo can restore edits that have
        // not reached Tables yet.
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (std::string renamed = RenamedReference(rows_[i].encounter, step.rename); !renamed.empty()) {
                step.changes.push_back({static_cast<std::size_t>(line), field, static_cast<int>(i),
                    std::move(rows_[i].encounter), renamed});
                rows_[i].encounter = std::move(renamed);
            }
        if (loaded_)
            for (TableRow& row : loaded_->rows)
                if (std::string renamed = RenamedReference(row.encounter, step.rename); !renamed.empty())
                    row.encounter = std::move(renamed);
    }
    undo_.push_back(std::move(step));
}

std::pair<std::string, std::string> TableEditModel::RenameQuestion() const
{
    const std::string follow = Ansi(" de toutes les tables suivront le nouveau nom)");
    if (level_ == Level::Terrain)
        return {"Renommer le terrain",
            "Nouveau nom du terrain " + terrain_ + Ansi(" de la région ") + region_ + " (les renvois #" + region_ + "@"
                + terrain_ + follow};
    return {Ansi("Renommer la région"),
        Ansi("Nouveau nom de la région ") + region_ + " (les renvois #" + region_ + Ansi("@…") + follow};
}

std::string TableEditModel::UndoText() const
{
    if (undo_.empty()) return {};
    const TableRename& r = undo_.back().rename;
    return r.terrain ? "le renommage du terrain " + r.old + " en " + r.name
                     : Ansi("le renommage de la région ") + r.region + " en " + r.name;
}

// Takes back the latest rename; older ones stay in the list for further calls. The name is
// restored first, so that EditedField finds the edited terrain under it again.
void TableEditModel::Undo()
{
    if (undo_.empty()) return;
    const RenameStep step = std::move(undo_.back());
    undo_.pop_back();
    const TableRename& r = step.rename;
    Rename(r.terrain ? TableRename{true, r.region, r.name, r.old} : TableRename{false, r.name, {}, r.region});
    UndoReferenceChanges(Tables, step.changes);
    // The edited terrain: its rows, and what it was loaded with, where they still hold the
    // renamed reference.
    const auto [line, field] = EditedField();
    if (line < 0) return;
    auto undoRow = [](std::vector<TableRow>& rows, const ReferenceChange& c) {
        const auto i = static_cast<std::size_t>(c.entry);
        // A row retyped since the rename no longer equals the renamed text and keeps what was
        // typed.
        if (i < rows.size() && rows[i].encounter == c.after) rows[i].encounter = c.before;
    };
    // Goes backwards, so an entry recorded more than once returns through its later texts to its
    // first.
    for (auto c = step.changes.rbegin(); c != step.changes.rend(); ++c) {
        if (static_cast<int>(c->line) != line || c->field != field) continue;
        undoRow(rows_, *c);
        if (loaded_) undoRow(loaded_->rows, *c);
    }
}

// ---------------------------------------------------------------------------------------------
std::string TableEditModel::DeleteQuestion() const
{
    const std::string what = level_ == Level::Terrain ? "le terrain " + terrain_ + Ansi(" de la région ") + region_
                                                      : Ansi("la région ") + region_;
    return "Souhaitez-vous vraiment effacer " + what + " ?";
}

// Removes the selected region or terrain. Edits pending on it are not stored but discarded with
// it; an unknown region changes nothing and gives a message.
std::string TableEditModel::Delete()
{
    if (level_ == Level::None) return {};
    const int line = RegionIndex(Tables, region_);
    if (line < 0) return "BUG : " + region_ + " non reconnue pour suppression";
    undo_.clear(); // the lines and fields after it move
    if (level_ == Level::Region) {
        Tables.erase(Tables.begin() + line);
        ForgetStored(region_);
    } else {
        std::string& text = Tables[static_cast<std::size_t>(line)];
        const int field = TerrainIndex(text, terrain_);
        if (field >= 1) text = DeleteField(text, field);
        ForgetStored(region_, terrain_);
    }
    // With no selection left, the Store of the next selection returns at once; otherwise it could
    // write the deleted terrain back.
    SelectNothing();
    return {};
}
