#pragma once
// The encounter table editor: regions and terrains in a sorted tree, and the selected terrain's
// die type, table and hour row. Works on its own copy of the tables; its rules are those of
// TableEditModel, the form moves texts between the model and the controls.
#include "common/MonsterRecord.h"
#include "encounters/TableEditModel.h"
#include "platform/Form.h"
#include "platform/LineFile.h"

#include <QTreeWidget>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TFormConfigTables;
class TFormImport;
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
    TableEditModel model_; // before the members that refer to it

public:
    explicit TFormConfigTables(QWidget* parent = nullptr);
    ~TFormConfigTables() override;

    // The editor's copy of the encounter tables: filled before each showing, read back after OK.
    platform::Lines& Tables = model_.Tables;
    // Asks for a new terrain's name; the program's long-lived one, else one of the editor's own.
    TFormInput* FormInput = nullptr;
    // The monster database while the editor is shown, to warn of names it lacks; none: no check.
    const TMonsterDatabase*& Monsters = model_.Monsters;

    QLabel* LabelTree = nullptr;
    TTablesTreeView* TreeView = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* NouvelleRgion1 = nullptr;
    QAction* NouveauTerrain1 = nullptr;
    QAction* Renommer1 = nullptr;
    QAction* Supprimer1 = nullptr;
    // Undoes the last rename (Ctrl+Z too), named in its text; with none it closes the menu.
    QAction* Annuler1 = nullptr;
    QLabel* LabelTable = nullptr;
    TStringGrid* StringGridTable = nullptr;
    QLabel* LabelTypeDe = nullptr;
    QLineEdit* MaskEditTypeDe = nullptr;
    // Beside the die type when the box cannot show it: it is then shown as stored, read-only.
    QLabel* LabelNoteTypeDe = nullptr;
    QLabel* LabelHoraires = nullptr;
    TStringGrid* StringGridHoraires = nullptr;
    QPushButton* ButtonImporter = nullptr;
    QPushButton* ButtonExporter = nullptr;
    QPushButton* BitBtnOk = nullptr;
    QPushButton* BitBtnAbandon = nullptr;
    QPushButton* BitBtnHelp = nullptr;
    TFormImport* FormImport = nullptr; // made when first asked for

    // Rebuilds the tree, in order; nothing selected, so the terrain controls are empty and
    // disabled until a terrain is.
    void FormActivate() override;
    // The opening was cancelled while the tree was built: the editor closes as soon as it can,
    // and nothing of it may be stored.
    bool OpeningCancelled() const { return openingCancelled_; }

    // Tree events. Changing runs before the selection moves to the node, Change after.
    bool TreeViewChanging(QTreeWidgetItem* node);
    void TreeViewChange(QTreeWidgetItem* node);
    // A label edited in place: s is the new text, set back to the old name when refused.
    void TreeViewEdited(QTreeWidgetItem* node, std::string& s);
    static int TreeViewCompare(const QTreeWidgetItem* a, const QTreeWidgetItem* b);
    void TreeViewMouseUp(Qt::MouseButton button, int x, int y);

    void NouvelleRgion1Click();
    void NouveauTerrain1Click();
    // The selection renamed through the input box, the references following.
    void Renommer1Click();
    void Supprimer1Click();
    void Annuler1Click();
    void MaskEditTypeDeChange();
    // The tables, the shown terrain stored first, into a CSV file the user names.
    void ButtonExporterClick();
    // A CSV file the user names: its report first, then its terrains into the tables, where they
    // stay changes of the editor until OK (Abandon drops them).
    void ButtonImporterClick();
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
    std::string DieTypeText() const { return model_.DieType(); }
    bool DieTypeFixed() const { return dieTypeKept_; }

    // Table rows shown at most; a larger die type keeps the others as they are.
    static constexpr int MaxTableRows = TableEditModel::MaxTableRows;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FitTableToScreen(int rowHeight);
    void SelectionChanged();
    // A node renamed in the model and the tree; refused, nothing changes.
    NameRefusal RenameNode(QTreeWidgetItem* node, const std::string& name);
    // The menu names the rename that "&Annuler" undoes.
    void PopupMenuShow();
    // The edited terrain's rows again from the model, once a rename or its undo rewrote them.
    void ShowEditedRows();
    TFormInput& Input();
    void TableCellChanged(QTableWidgetItem* cell);
    void HourCellChanged(QTableWidgetItem* cell);
    // What the open cell editors hold goes to the model before it stores.
    void CommitCells();
    // The model's terrain in the controls: die type, table, hour row; typing only when loaded.
    void ShowTerrain();
    // Sets the grid's rows for the die type; the rows from `from` on are filled from the model.
    void ShowRows(int from);
    void FitColumns();
    void FitHourColumns();
    // The die type box shows the text, masked, or as it is when the mask cannot show it.
    void SetDieTypeBox(const std::string& stored);
    void EnableTerrain(bool enabled);
    static void Warn(const std::string& warning);
    // Two lines of one region name give two nodes that both show the later line's terrains;
    // after a change to such a region the tree is built again so each node matches the list.
    bool RegionShared(const std::string& region) const;
    // The node of the model's selection; nullptr when nothing is selected or the tree lacks it.
    QTreeWidgetItem* SelectionNode() const;
    // A node renamed or added goes to its place in the tree, the selection kept.
    void PlaceNode(QTreeWidgetItem* node);
    // Keeps the selection, without storing or loading; returns the new node of `keep`'s names.
    QTreeWidgetItem* RebuildTree(const QTreeWidgetItem* keep = nullptr);

    QTreeWidgetItem* selected_ = nullptr;
    bool building_ = false;
    bool openingCancelled_ = false;
    bool loading_ = false; // cells set by the program, not typed
    bool dieTypeKept_ = false; // the box cannot show the die type: shown as stored, read-only
    int hourColumn_ = 0; // an hour column's least width
};
