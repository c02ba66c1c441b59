#pragma once
// The encounter table editor: regions and terrains in a sorted tree, and the selected terrain's
// die type, table and hour row. Works on its own copy of the tables.
#include "common/MonsterRecord.h"
#include "encounters/EncounterTables.h"
#include "platform/Form.h"
#include "platform/LineFile.h"

#include <QTreeWidget>
#include <array>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TFormConfigTables;
class TFormInput;
class QTableWidgetItem;
class TStringGrid;

// The tree: its mouse releases go to the editor, its renamed labels through TreeViewEdited.
class TTablesTreeView : public QTreeWidget {
    Q_OBJECT
public:
    TTablesTreeView(TFormConfigTables& owner, QWidget* parent);
    QTreeWidgetItem* NodeFromIndex(const QModelIndex& index) const { return itemFromIndex(index); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TFormConfigTables& owner_;
};

class TFormConfigTables : public platform::Form {
    Q_OBJECT
public:
    explicit TFormConfigTables(QWidget* parent = nullptr);
    ~TFormConfigTables() override;

    // The editor's copy of the encounter tables: filled before each showing, read back after OK.
    platform::Lines Tables;
    // Asks for a new terrain's name; the program's long-lived one, else one of the editor's own.
    TFormInput* FormInput = nullptr;
    // The monster database while the editor is shown, to warn of names it lacks; none: no check.
    const TMonsterDatabase* Monsters = nullptr;

    QLabel* LabelTree = nullptr;
    TTablesTreeView* TreeView = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* NouvelleRgion1 = nullptr;
    QAction* NouveauTerrain1 = nullptr;
    QAction* Supprimer1 = nullptr;
    QAction* Annuler1 = nullptr;
    QLabel* LabelTable = nullptr;
    TStringGrid* StringGridTable = nullptr;
    QLabel* LabelTypeDe = nullptr;
    QLineEdit* MaskEditTypeDe = nullptr;
    // Beside the die type when the box cannot show it: it is then shown as stored, read-only.
    QLabel* LabelNoteTypeDe = nullptr;
    QLabel* LabelHoraires = nullptr;
    TStringGrid* StringGridHoraires = nullptr;
    QPushButton* BitBtnOk = nullptr;
    QPushButton* BitBtnAbandon = nullptr;
    QPushButton* BitBtnHelp = nullptr;

    // Rebuilds and sorts the tree; nothing selected, so the terrain controls are empty and
    // disabled until a terrain is.
    void FormActivate() override;

    // Tree events. Changing runs before the selection moves to the node, Change after.
    bool TreeViewChanging(QTreeWidgetItem* node);
    void TreeViewChange(QTreeWidgetItem* node);
    // A label edited in place: s is the new text, set back to the old name when refused.
    void TreeViewEdited(QTreeWidgetItem* node, std::string& s);
    static int TreeViewCompare(const QTreeWidgetItem* a, const QTreeWidgetItem* b);
    void TreeViewMouseUp(Qt::MouseButton button, int x, int y);

    void NouvelleRgion1Click();
    void NouveauTerrain1Click();
    void Supprimer1Click();
    void MaskEditTypeDeChange();
    void BitBtnOkClick();
    void BitBtnHelpClick();

    void LoadTerrain(const std::string& region, const std::string& terrain);
    // Writes the selected terrain back into its line, unless nothing changed since it was
    // loaded: a terrain only looked at keeps every byte.
    void StoreTerrain();

    // The selected node (nullptr when none), and selecting one as a click does.
    QTreeWidgetItem* Selected() const { return selected_; }
    void Select(QTreeWidgetItem* node);
    // The node of that region, or of that terrain of that region; nullptr when none.
    QTreeWidgetItem* FindNode(const std::string& region, const std::string& terrain = {}) const;
    // The die-type field as stored: unfilled places as spaces (" d   " when empty), or the
    // stored text itself when the box cannot show it.
    std::string DieTypeText() const;
    bool DieTypeFixed() const { return fixedDieType_.has_value(); }
    void SortTree();

    // Table rows shown at most; a larger die type keeps the others as they are.
    static constexpr int MaxTableRows = 10000;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What the editor holds of a terrain; compared with what was loaded to tell an edit.
    struct TerrainState {
        std::string dieType;
        std::vector<TableRow> rows;
        std::array<std::string, HourCellCount> hours;
    };

    void FormCreate();
    void SelectionChanged();
    TFormInput& Input();
    void TableCellChanged(QTableWidgetItem* cell);
    void HourCellChanged(QTableWidgetItem* cell);
    // The entry rows the die type gives the grid.
    int ShownRows() const;
    // Sets the grid's rows for the die type; the rows from `from` on are filled from rows_.
    void ShowRows(int from);
    void FitColumns();
    // The die type box shows the text, masked, or as it is when the mask cannot show it.
    void SetDieTypeBox(const std::string& stored);
    // No terrain selected: empty, disabled controls.
    void ClearTerrain();
    void EnableTerrain(bool enabled);
    TerrainState CurrentState() const;
    static bool SameTerrain(const TerrainState& a, const TerrainState& b);
    // Tables of the terrains written during this showing are cut to their die type at OK.
    void FitStoredTables();
    // One warning for the names of a stored table that the database lacks, each name once a showing.
    void WarnUnknownMonsters(const std::string& region, const std::string& terrain, const std::vector<TableRow>& rows);
    void ForgetStored(const std::string& region, const std::string& terrain = {});
    // Two lines of one region name give two nodes that both show the later line's terrains;
    // after a change to such a region the tree is built again so each node matches the list.
    bool RegionShared(const std::string& region) const;
    // Keeps the selection, without storing or loading; returns the new node of `keep`'s names.
    QTreeWidgetItem* RebuildTree(const QTreeWidgetItem* keep = nullptr);

    QTreeWidgetItem* selected_ = nullptr;
    bool building_ = false;
    bool loading_ = false; // cells set by the program, not typed

    // The edited terrain: every entry of its table, those beyond the die type's rows included,
    // and its hour row.
    std::vector<TableRow> rows_;
    std::array<std::string, HourCellCount> hours_;
    std::optional<std::string> fixedDieType_;
    std::optional<TerrainState> loaded_; // empty: store whatever the controls hold
    std::vector<std::pair<std::string, std::string>> stored_; // region, terrain
    std::unordered_set<std::string> warned_; // region, terrain and name already warned of
};
