#include "encounters/RegionTree.h"

#include "common/FieldStrings.h"
#include "encounters/EncounterTables.h"
#include "platform/Cp1252.h"
#include "platform/DialogService.h"
#include "platform/Form.h"
#include "platform/Text.h"

#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>
#include <string_view>

namespace {

constexpr int NameRole = Qt::UserRole;

// The terrains of a line as nodes, in order.
QList<QTreeWidgetItem*> TerrainNodes(std::string_view line)
{
    const std::vector<std::string> names = TerrainNames(line);
    std::vector<std::string> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) keys.push_back(TableLabelKey(name));
    QList<QTreeWidgetItem*> nodes;
    nodes.reserve(static_cast<qsizetype>(names.size()));
    for (const std::size_t k : LabelOrder(keys)) nodes.append(new TTableNode(names[k]));
    return nodes;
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
    return CompareTableLabels(NodeName(this), NodeName(&other)) < 0;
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
    // A node, with its terrains, weighs about four times a name read or sorted.
    const std::size_t count = tables.size(), total = 6 * count;
    // Put in order before they go into the tree: the tree's own sort of a million nodes lasted
    // seconds, and nothing could stop it.
    std::vector<std::string> keys(count);
    QList<QTreeWidgetItem*> nodes;
    try {
        for (std::size_t i = 0; i < count; ++i) {
            platform::Advance(progress, i, total);
            keys[i] = TableLabelKey(FieldView(tables[i], 0));
        }
        platform::ProgressPart sorting(progress, count, count, total);
        const std::vector<std::size_t> order = LabelOrder(keys, &sorting);
        nodes.reserve(static_cast<qsizetype>(count));
        for (std::size_t run = 0; run < count;) {
            // The lines of one name follow each other in the order, the last of them last: each
            // of their nodes shows its terrains.
            std::size_t end = run + 1;
            while (end < count && keys[order[end]] == keys[order[run]]) ++end;
            const std::string_view terrains = tables[order[end - 1]];
            for (; run < end; ++run) {
                platform::Advance(progress, 2 * count + 4 * run, total);
                auto* node = new TTableNode(std::string(FieldView(tables[order[run]], 0)));
                nodes.append(node);
                node->addChildren(TerrainNodes(terrains));
            }
        }
    } catch (...) {
        qDeleteAll(nodes);
        throw;
    }
    std::vector<std::string>().swap(keys);
    // At once: a tree shown lays itself out again after each addition that the progress box lets
    // it see, and a million regions added by parts took seconds that way.
    tree.addTopLevelItems(nodes);
}

void PlaceNode(QTreeWidget& tree, QTreeWidgetItem* node)
{
    QTreeWidgetItem* parent = node->parent();
    const int from = parent ? parent->indexOfChild(node) : tree.indexOfTopLevelItem(node);
    if (from < 0) return;
    const int count = parent ? parent->childCount() : tree.topLevelItemCount();
    // The first of the other siblings that goes after it.
    int low = 0, high = count - 1;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const int at = middle < from ? middle : middle + 1;
        if (*node < *(parent ? parent->child(at) : tree.topLevelItem(at)))
            high = middle;
        else
            low = middle + 1;
    }
    if (low == from) return;
    // Taken out, the node takes the current item and the selection along when they are in it.
    QTreeWidgetItem* const current = tree.currentItem();
    const QList<QTreeWidgetItem*> selected = tree.selectedItems();
    const bool open = node->isExpanded();
    if (parent) {
        parent->takeChild(from);
        parent->insertChild(low, node);
    } else {
        tree.takeTopLevelItem(from);
        tree.insertTopLevelItem(low, node);
    }
    node->setExpanded(open);
    tree.setCurrentItem(current);
    tree.clearSelection();
    for (QTreeWidgetItem* item : selected) item->setSelected(true);
}

bool ExpandReadableTree(QTreeWidget& tree)
{
    qsizetype nodes = tree.topLevelItemCount();
    for (int i = 0; i < tree.topLevelItemCount() && nodes <= ReadableTreeNodes; ++i)
        nodes += tree.topLevelItem(i)->childCount();
    if (nodes > ReadableTreeNodes) return false;
    tree.expandAll();
    return true;
}

bool OpenRegionTree(QTreeWidget& tree, const platform::Lines& tables, platform::Form& dialog)
{
    try {
        const auto progress = platform::Dialogs().progress(platform::Ansi("Ouverture des tables de rencontres"));
        BuildRegionTree(tree, tables, progress.get());
    } catch (const platform::ECancelled&) {
        QMetaObject::invokeMethod(
            &dialog,
            [&dialog] {
                if (dialog.isVisible()) dialog.setModalResult(platform::ModalResult::Cancel);
            },
            Qt::QueuedConnection);
        return false;
    }
    ExpandReadableTree(tree);
    return true;
}

void FitTreeWidth(QTreeWidget& tree, int designed)
{
    // Asked through the base, where it is public.
    int need = static_cast<const QAbstractItemView&>(tree).sizeHintForColumn(0) + 2 * tree.frameWidth()
        + tree.verticalScrollBar()->sizeHint().width();
    if (const QScreen* screen = tree.screen()) need = std::min(need, screen->availableGeometry().width() / 2);
    tree.setMinimumWidth(std::max(designed, need));
}

void KeepSelectionVisible(QWidget& view)
{
    QPalette palette = view.palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    view.setPalette(palette);
}
