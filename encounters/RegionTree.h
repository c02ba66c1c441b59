#pragma once
// The tree of regions and terrains shared by the draw dialog and the table editor: a region
// node per line, its terrains under it, in the order a person reads them. Each node keeps its
// name as Windows-1252 bytes.
#include "platform/LineFile.h"
#include "platform/Progress.h"

#include <QTreeWidget>
#include <string>

namespace platform {
class Form;
}

// A node; its order is that of TreeViewCompare (French order, CompareTableLabels).
class TTableNode : public QTreeWidgetItem {
public:
    explicit TTableNode(const std::string& name);
    // The label shows the name cut as messages quote it; the editor gets it whole.
    QVariant data(int column, int role) const override;
    bool operator<(const QTreeWidgetItem& other) const override;
};

std::string NodeName(const QTreeWidgetItem* node);
void SetNodeName(QTreeWidgetItem* node, const std::string& name);
// 0 for a region, 1 for a terrain.
int NodeLevel(const QTreeWidgetItem* node);

// Empties the tree and builds it from the lines, already in order: for each line a region
// node, and under it the terrains of the last line of that name; two lines of one name keep
// their order. progress is told of each line, then of the sort, then of each node, before the
// nodes go into the tree together; when it answers to stop, platform::ECancelled leaves the
// tree empty.
void BuildRegionTree(QTreeWidget& tree, const platform::Lines& tables, platform::Progress* progress = nullptr);

// Moves a node among its siblings to where its name now goes (a node renamed or just added),
// current, selected and open as it was.
void PlaceNode(QTreeWidget& tree, QTreeWidgetItem* node);

// The most nodes a tree shows with every region open; a larger one opens with its regions
// closed, for no one reads a million lines and opening them all took seconds.
constexpr int ReadableTreeNodes = 10000;
// Opens every region of a tree of ReadableTreeNodes nodes at most; true when it did.
bool ExpandReadableTree(QTreeWidget& tree);

// The tree of a dialog opening on the tables, built under a progress box ("Ouverture des tables
// de rencontres") and opened when readable. Cancelled there, the tree is left empty, the dialog
// closes as soon as it can (not from inside the showing that runs this, where it would stay
// open), and false is returned.
bool OpenRegionTree(QTreeWidget& tree, const platform::Lines& tables, platform::Form& dialog);
// The tree at least as wide as its longest name shown needs (a large font), never narrower than
// `designed`, nor wider than half the screen (a longer name scrolls).
void FitTreeWidth(QTreeWidget& tree, int designed);

// The selection stays visible when the tree loses the focus.
void KeepSelectionVisible(QWidget& view);
