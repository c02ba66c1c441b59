#pragma once
// The tree of regions and terrains shared by the draw dialog and the table editor: a region
// node per line, its terrains under it. Each node keeps its name as Windows-1252 bytes.
#include "platform/LineFile.h"
#include "platform/Progress.h"

#include <QTreeWidget>
#include <string>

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

// Empties the tree and builds it from the lines: for each line a region node, and the terrains
// of the last line of that name under the last node of the tree carrying that name. A region
// whose node cannot be found is reported ("BUG : Nom de région ... non retrouvé !"). progress is
// told of each line; when it answers to stop, platform::ECancelled leaves the tree part built.
void BuildRegionTree(QTreeWidget& tree, const platform::Lines& tables, platform::Progress* progress = nullptr);

// The selection stays visible when the tree loses the focus.
void KeepSelectionVisible(QWidget& view);
