#include "encounters/RegionTree.h"

#include "common/FieldStrings.h"
#include "encounters/EncounterTables.h"
#include "platform/Cp1252.h"
#include "platform/DialogService.h"
#include "platform/Text.h"

#include <string_view>
#include <unordered_map>

namespace {

constexpr int NameRole = Qt::UserRole;
constexpr int KeyRole = Qt::UserRole + 1; // TableLabelKey of the name, made once per name

// The last node in display order, every node counted, whose name is that name.
QTreeWidgetItem* LastNodeNamed(QTreeWidget& tree, const std::string& name)
{
    // Walked backwards from the end, so the usual hit (the node just added) is the first.
    QTreeWidgetItem* top = tree.topLevelItem(tree.topLevelItemCount() - 1);
    for (QTreeWidgetItem* node = top; node;) {
        // Deepest last descendant first: display order reversed.
        while (node->childCount() > 0) node = node->child(node->childCount() - 1);
        // From here, go up through the nodes preceding in display order.
        for (;;) {
            if (NodeName(node) == name) return node;
            QTreeWidgetItem* parent = node->parent();
            const int index = parent ? parent->indexOfChild(node) : tree.indexOfTopLevelItem(node);
            if (index > 0) {
                node = parent ? parent->child(index - 1) : tree.topLevelItem(index - 1);
                break; // descend into the previous sibling's last descendant
            }
            if (!parent) return nullptr;
            node = parent;
        }
    }
    return nullptr;
}

} // namespace

TTableNode::TTableNode(const std::string& name)
{
    SetNodeName(this, name);
    setFlags(flags() | Qt::ItemIsEditable); // renamed in place where the tree allows editing
}

QVariant TTableNode::data(int column, int role) const
{
    // Renamed in place from the whole name, not from the label.
    if (role == Qt::EditRole && column == 0) return platform::ToQ(NodeName(this));
    return QTreeWidgetItem::data(column, role);
}

bool TTableNode::operator<(const QTreeWidgetItem& other) const
{
    const QByteArray a = data(0, KeyRole).toByteArray(), b = other.data(0, KeyRole).toByteArray();
    if (a.isEmpty() || b.isEmpty()) return CompareTableLabels(NodeName(this), NodeName(&other)) < 0;
    return a < b; // QByteArray compares unsigned bytes
}

std::string NodeName(const QTreeWidgetItem* node)
{
    if (!node) return {};
    const QVariant raw = node->data(0, NameRole);
    return raw.isValid() ? raw.toByteArray().toStdString() : platform::FieldFromQ(node->text(0));
}

void SetNodeName(QTreeWidgetItem* node, const std::string& name)
{
    node->setData(0, NameRole, QByteArray::fromStdString(name));
    node->setData(0, KeyRole, QByteArray::fromStdString(TableLabelKey(name)));
    // A damaged line may name a region in megabytes: the tree would spend gigabytes laying it out.
    node->setText(0, platform::ToQ(platform::Quoted(name)));
}

int NodeLevel(const QTreeWidgetItem* node)
{
    int level = 0;
    for (const QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent()) ++level;
    return level;
}

void BuildRegionTree(QTreeWidget& tree, const platform::Lines& tables, platform::Progress* progress)
{
    tree.clear();
    // The line each name finds (the last of that name), looked up once for all: a lookup per
    // line made 100 000 regions take most of a minute.
    std::unordered_map<std::string_view, std::size_t> lastLine;
    lastLine.reserve(tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) lastLine[FieldView(tables[i], 0)] = i;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        platform::Advance(progress, i, tables.size());
        const std::string region = GetField(tables[i], 0);
        tree.addTopLevelItem(new TTableNode(region));
        QTreeWidgetItem* node = LastNodeNamed(tree, region);
        if (!node) {
            platform::ShowMessage(platform::Ansi("BUG : Nom de région ") + region + platform::Ansi(" non retrouvé !"));
            continue;
        }
        qDeleteAll(node->takeChildren());
        for (const std::string& terrain : TerrainNames(tables[lastLine.at(region)]))
            node->addChild(new TTableNode(terrain));
    }
}

void KeepSelectionVisible(QWidget& view)
{
    QPalette palette = view.palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    view.setPalette(palette);
}
