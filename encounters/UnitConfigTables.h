#pragma once
// The encounter table editor: regions and terrains in a sorted tree, and the selected terrain's
// die type, table and hour row. Works on its own copy of the tables.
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
class TFormInput;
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
    QLabel* LabelHoraires = nullptr;
    TStringGrid* StringGridHoraires = nullptr;
    QPushButton* BitBtnOk = nullptr;
    QPushButton* BitBtnAbandon = nullptr;
    QPushButton* BitBtnHelp = nullptr;

    // Rebuilds and sorts the tree; nothing selected. The grids keep what they held.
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
    void StoreTerrain();

    // The selected node (nullptr when none), and selecting one as a click does.
    QTreeWidgetItem* Selected() const { return selected_; }
    void Select(QTreeWidgetItem* node);
    // The node of that region, or of that terrain of that region; nullptr when none.
    QTreeWidgetItem* FindNode(const std::string& region, const std::string& terrain = {}) const;
    // The die-type field as stored: unfilled places as spaces (" d   " when empty).
    std::string DieTypeText() const;
    void SortTree();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void SelectionChanged();
    TFormInput& Input();

    QTreeWidgetItem* selected_ = nullptr;
    bool building_ = false;
};
