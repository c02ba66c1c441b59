#include "encounters/UnitConfigTables.h"

#include "common/Csv.h"
#include "encounters/TablesCsv.h"

#include "common/Numbers.h"
#include "encounters/EncounterTables.h"
#include "encounters/RegionTree.h"
#include "encounters/StringGrid.h"
#include "encounters/UnitInput.h"
#include "platform/Cp1252.h"
#include "platform/DialogService.h"
#include "platform/ErrorGuard.h"
#include "platform/FormParts.h"
#include "platform/Text.h"
#include "platform/UnitImport.h"
#include "platform/WindowState.h"

#include <QAction>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidgetItem>
#include <QVBoxLayout>
#include <algorithm>

using platform::Ansi;
using platform::FieldFromQ;
using platform::Q;
using platform::ToQ;

namespace {

constexpr int KeyColumnWidth = 30; // at least; wider when a key needs it
constexpr int CellMargin = 12; // left and right of a cell's text
constexpr int HourColumnWidth = 64;
constexpr int TreeWidth = 260; // at least; wider when a name needs it
constexpr int TableRowsShown = 16; // entry rows in view; from 17 on the grid scrolls
// The height those rows take as designed (25 pixels a row): a larger font shows fewer rows in it,
// not fewer than TableRowsLeast, and the grid scrolls.
constexpr int TableRowsPixels = TableRowsShown * 25;
constexpr int TableRowsLeast = 6;

// One digit, the letter d, one digit and two optional ones; unfilled places are spaces.
const QString DieTypeMask = QStringLiteral("9\\d900; ");

// What a typed cell holds as record bytes; control characters, which would split or shift the
// record, are shown as the spaces they become.
std::string TypedCell(QTableWidgetItem* cell)
{
    // The conversion to record bytes may alter the text, so it is converted back and compared, and
    // the cell is rewritten only when the two differ. That rewrite emits itemChanged again, which
    // is why callers set loading_ around this call.
    std::string bytes = FieldFromQ(cell->text());
    const QString shown = ToQ(bytes);
    if (shown != cell->text()) cell->setText(shown);
    return bytes;
}

// A node as names: its region, and its own name for a terrain (empty for a region).
std::pair<std::string, std::string> NodePath(const QTreeWidgetItem* node)
{
    // No node gives two empty names, so RebuildTree can pass its argument on without testing it.
    if (!node) return {};
    if (NodeLevel(node) == 1) return {NodeName(node->parent()), NodeName(node)};
    return {NodeName(node), {}};
}

// In-place renaming: the new label goes through the editor's TreeViewEdited once the line
// editor has closed (a message shown while it is open would make it commit a second time).
class TNodeLabelDelegate : public QStyledItemDelegate {
public:
    // The tree is the delegate's parent and so destroys it; setItemDelegate takes no ownership.
    TNodeLabelDelegate(TFormConfigTables& form, TTablesTreeView& tree)
        : QStyledItemDelegate(&tree)
        , form_(form)
        , tree_(tree)
    {
    }

    // Nothing is written to the item here: the label stays as it was until TreeViewEdited sets it.
    // The queued call has the tree as its context, so it is dropped if the tree is destroyed
    // first.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line) return;
        const std::string text = FieldFromQ(line->text());
        // A persistent index follows its item when rows move and turns invalid when the item goes,
        // either of which can happen before the queued call runs.
        const QPersistentModelIndex where(index);
        QMetaObject::invokeMethod(
            &tree_,
            [this, where, text] {
                QTreeWidgetItem* node = where.isValid() ? tree_.NodeFromIndex(where) : nullptr;
                // A node deleted in the meantime, or a label closed without a change, asks nothing
                // of the model.
                if (!node || NodeName(node) == text) return;
                std::string s = text;
                platform::Guarded([&] { form_.TreeViewEdited(node, s); });
            },
            Qt::QueuedConnection);
    }

private:
    TFormConfigTables& form_;
    TTablesTreeView& tree_;
};

} // namespace

// ---------------------------------------------------------------------------------------------
TTablesTreeView::TTablesTreeView(TFormConfigTables& owner, QWidget* parent)
    : QTreeWidget(parent)
    , owner_(owner)
{
}

// The base class handles the release first, so the tree has finished its own mouse handling before
// the popup menu opens.
void TTablesTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    const QPoint p = event->position().toPoint();
    owner_.TreeViewMouseUp(event->button(), p.x(), p.y());
}

// ---------------------------------------------------------------------------------------------
TFormConfigTables::TFormConfigTables(QWidget* parent)
    : platform::Form(parent)
{
    FormCreate();
}

TFormConfigTables::~TFormConfigTables() = default;

void TFormConfigTables::FormCreate()
{
    setObjectName("FormConfigTables");
    setWindowTitle(Q("Tables de rencontres"));
    Tables.clear();

    TreeView = new TTablesTreeView(*this, this);
    TreeView->setObjectName("TreeView");
    TreeView->setHeaderHidden(true);
    TreeView->setColumnCount(1);
    TreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    TreeView->setItemDelegate(new TNodeLabelDelegate(*this, *TreeView));
    TreeView->setContextMenuPolicy(Qt::PreventContextMenu); // the popup opens on the button's release
    KeepSelectionVisible(*TreeView);
    LabelTree = new QLabel(Q("Région et Terrain"), this);
    LabelTree->setObjectName("LabelTree");
    LabelTree->setBuddy(TreeView);
    // Readers take a view's name from the view alone, never from its label.
    TreeView->setAccessibleName(LabelTree->text());

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    NouvelleRgion1 = PopupMenu->addAction(Q("Nouvelle &Région"), this, &TFormConfigTables::NouvelleRgion1Click);
    NouvelleRgion1->setObjectName("NouvelleRgion1");
    NouveauTerrain1 = PopupMenu->addAction(Q("Nouveau &Terrain"), this, &TFormConfigTables::NouveauTerrain1Click);
    NouveauTerrain1->setObjectName("NouveauTerrain1");
    Renommer1 = PopupMenu->addAction(Q("Re&nommer..."), this, &TFormConfigTables::Renommer1Click);
    Renommer1->setObjectName("Renommer1");
    PopupMenu->addSeparator();
    Supprimer1 = PopupMenu->addAction(Q("&Supprimer"), this, &TFormConfigTables::Supprimer1Click);
    Supprimer1->setObjectName("Supprimer1");
    PopupMenu->addSeparator();
    Annuler1 = PopupMenu->addAction(Q("&Annuler"), this, &TFormConfigTables::Annuler1Click);
    Annuler1->setObjectName("Annuler1");
    Annuler1->setShortcut(QKeySequence::Undo); // an open line editor takes it first, for its text
    Annuler1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(Annuler1);
    connect(PopupMenu, &QMenu::aboutToShow, this, &TFormConfigTables::PopupMenuShow);

    StringGridTable = new TStringGrid(2, 2, this);
    StringGridTable->setObjectName("StringGridTable");
    StringGridTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGridTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    LabelTable = new QLabel(Q("Table"), this);
    LabelTable->setObjectName("LabelTable");
    LabelTable->setBuddy(StringGridTable);
    StringGridTable->setAccessibleName(Q("Table de rencontres"));

    MaskEditTypeDe = new QLineEdit(this);
    MaskEditTypeDe->setObjectName("MaskEditTypeDe");
    MaskEditTypeDe->setInputMask(DieTypeMask);
    // Room for a stored die type that the mask cannot show, such as 10d6 or 1d1000.
    MaskEditTypeDe->setFixedWidth(MaskEditTypeDe->fontMetrics().horizontalAdvance(QStringLiteral("00d0000")) + 20);
    LabelTypeDe = new QLabel(Q("Type de dé"), this);
    LabelTypeDe->setObjectName("LabelTypeDe");
    LabelTypeDe->setBuddy(MaskEditTypeDe);
    LabelNoteTypeDe = new QLabel(this);
    LabelNoteTypeDe->setObjectName("LabelNoteTypeDe");
    LabelNoteTypeDe->hide();

    StringGridHoraires = new TStringGrid(HourCellCount, 2, this);
    StringGridHoraires->setObjectName("StringGridHoraires");
    StringGridHoraires->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGridHoraires->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LabelHoraires = new QLabel(Q("Horaires des tirages"), this);
    LabelHoraires->setObjectName("LabelHoraires");
    LabelHoraires->setBuddy(StringGridHoraires);
    StringGridHoraires->setAccessibleName(LabelHoraires->text());

    ButtonImporter = platform::MakeFormButton(this, "ButtonImporter", Q("&Importer..."));
    ButtonImporter->setToolTip(Q("Ajouter ou remplacer des terrains depuis un fichier CSV"));
    ButtonExporter = platform::MakeFormButton(this, "ButtonExporter", Q("E&xporter..."));
    ButtonExporter->setToolTip(Q("Enregistrer les tables de rencontres dans un fichier CSV"));
    BitBtnOk = platform::MakeFormButton(this, "BitBtnOk", Q("OK"), platform::ButtonIcon::Ok);
    BitBtnOk->setDefault(true);
    BitBtnAbandon = platform::MakeFormButton(this, "BitBtnAbandon", Q("Abandon"), platform::ButtonIcon::Abort);
    BitBtnHelp = platform::MakeFormButton(this, "BitBtnHelp", Q("&Aide"), platform::ButtonIcon::Help);
    // Escape is the abort button (an open cell or label editor takes it first).
    setEscapeButton(BitBtnAbandon);

    // Titles and column widths. The hour grid: 64 pixels a column, or what the widest title
    // needs in the font at hand. The table is as wide as the hour grid, at the least; both take
    // the room the dialog is given beyond its least size, the table in both directions.
    const auto titles = HourGridTitles();
    hourColumn_ = HourColumnWidth;
    const QFontMetrics titleMetrics(StringGridHoraires->horizontalHeader()->font());
    for (const std::string& title : titles)
        hourColumn_ = std::max(hourColumn_, titleMetrics.horizontalAdvance(ToQ(title)) + 14);
    for (int c = 0; c < HourCellCount; ++c) {
        StringGridHoraires->SetCell(c, 0, titles[static_cast<std::size_t>(c)]);
        StringGridHoraires->SetColWidth(c, hourColumn_);
    }
    const int width = 2 * StringGridHoraires->frameWidth() + HourCellCount * hourColumn_;
    StringGridHoraires->setMinimumWidth(width);
    StringGridHoraires->setFixedHeight(StringGridHoraires->HeightForRows(1));
    const int rowHeight = StringGridTable->HeightForRows(1) - StringGridTable->HeightForRows(0);
    StringGridTable->setMinimumSize(width,
        StringGridTable->HeightForRows(
            std::clamp(TableRowsPixels / std::max(rowHeight, 1), TableRowsLeast, TableRowsShown)));
    StringGridTable->SetColWidth(0, KeyColumnWidth); // the encounter column is fitted once laid out
    StringGridTable->SetCell(0, 0, Ansi("Dé"));
    StringGridTable->SetCell(1, 0, "Rencontre");

    // Layout: the tree on the left; the die type, the table and the hour row on the right,
    // the buttons under them.
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(LabelTree);
    left->addWidget(TreeView, 1);
    TreeView->setMinimumWidth(TreeWidth);

    auto* dieType = new QHBoxLayout;
    dieType->setSpacing(8);
    dieType->addWidget(LabelTypeDe);
    dieType->addWidget(MaskEditTypeDe);
    dieType->addWidget(LabelNoteTypeDe, 1);
    dieType->addStretch(1);
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addLayout(dieType);
    right->addSpacing(6);
    right->addWidget(LabelTable);
    right->addWidget(StringGridTable, 1);
    right->addSpacing(10);
    right->addWidget(LabelHoraires);
    right->addWidget(StringGridHoraires);

    QBoxLayout* buttons = platform::ButtonRow({BitBtnOk, BitBtnAbandon, BitBtnHelp});
    buttons->insertWidget(0, ButtonImporter);
    buttons->insertWidget(1, ButtonExporter);

    auto* main = new QGridLayout(this);
    main->setContentsMargins(10, 10, 10, 10);
    main->setHorizontalSpacing(14);
    main->setVerticalSpacing(12);
    main->addLayout(left, 0, 0, 2, 1);
    main->addLayout(right, 0, 1);
    main->addLayout(buttons, 1, 1);
    main->setColumnStretch(0, 1);
    main->setColumnStretch(1, 2);
    main->setRowStretch(0, 1);
    main->setSizeConstraint(QLayout::SetMinimumSize);
    FitTableToScreen(rowHeight);

    // Tab goes as the eye does: the tree, the die type above the table, the hour row, the buttons;
    // from the hours straight to OK, the file buttons last.
    QWidget* const order[] = {TreeView, MaskEditTypeDe, StringGridTable, StringGridHoraires, BitBtnOk, BitBtnAbandon,
        BitBtnHelp, ButtonImporter, ButtonExporter};
    for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    connect(TreeView, &QTreeWidget::itemSelectionChanged, this, &TFormConfigTables::SelectionChanged);
    connect(MaskEditTypeDe, &QLineEdit::textChanged, this, &TFormConfigTables::MaskEditTypeDeChange);
    connect(StringGridTable, &QTableWidget::itemChanged, this, &TFormConfigTables::TableCellChanged);
    connect(StringGridHoraires, &QTableWidget::itemChanged, this, &TFormConfigTables::HourCellChanged);
    connect(ButtonImporter, &QPushButton::clicked, this, &TFormConfigTables::ButtonImporterClick);
    connect(ButtonExporter, &QPushButton::clicked, this, &TFormConfigTables::ButtonExporterClick);
    connect(BitBtnOk, &QPushButton::clicked, this, &TFormConfigTables::BitBtnOkClick);
    connect(BitBtnAbandon, &QPushButton::clicked, this, [this] { setModalResult(platform::ModalResult::Abort); });
    connect(BitBtnHelp, &QPushButton::clicked, this, &TFormConfigTables::BitBtnHelpClick);
    // The columns follow the grids' widths.
    StringGridTable->installEventFilter(this);
    StringGridHoraires->installEventFilter(this);

    platform::KeepFormSize(*this, QStringLiteral("dialogues/") + objectName());
    FitHourColumns();
    ShowTerrain();
}

void TFormConfigTables::FitTableToScreen(int rowHeight)
{
    // The buttons stay on the screen, title bar included: the table gives up rows for it.
    const QScreen* screen = this->screen();
    if (!screen || rowHeight <= 0) return;
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const int excess = layout()->totalMinimumSize().height() + titleBar - screen->availableGeometry().height();
    if (excess <= 0) return;
    const int shown = (StringGridTable->minimumHeight() - StringGridTable->HeightForRows(0)) / rowHeight;
    const int rows = std::max(TableRowsLeast, shown - (excess + rowHeight - 1) / rowHeight);
    StringGridTable->setMinimumHeight(StringGridTable->HeightForRows(rows));
}

// Only watches: the event goes on to the base class, so the grids still handle their own resizing.
bool TFormConfigTables::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == StringGridTable)
            FitColumns();
        else if (watched == StringGridHoraires)
            FitHourColumns();
    }
    return platform::Form::eventFilter(watched, event);
}

// The name dialog is made at its first use and kept as a child of the form, so
// NouveauTerrain1Click can ask it for LastResult after Ask has returned.
TFormInput& TFormConfigTables::Input()
{
    if (!FormInput) FormInput = new TFormInput(this);
    return *FormInput;
}

// ---------------------------------------------------------------------------------------------
void TFormConfigTables::FormActivate()
{
    building_ = true;
    openingCancelled_ = !OpenRegionTree(*TreeView, Tables, *this);
    FitTreeWidth(*TreeView, TreeWidth);
    TreeView->clearSelection();
    TreeView->setCurrentItem(nullptr);
    selected_ = nullptr;
    building_ = false;
    if (openingCancelled_) return;
    model_.Begin();
    ShowTerrain(); // what the grids held at the last closing is nobody's terrain
    TreeView->setFocus();
}

void TFormConfigTables::PlaceNode(QTreeWidgetItem* node)
{
    building_ = true;
    ::PlaceNode(*TreeView, node);
    building_ = false;
}

int TFormConfigTables::TreeViewCompare(const QTreeWidgetItem* a, const QTreeWidgetItem* b)
{
    return CompareTableLabels(NodeName(a), NodeName(b));
}

// Makes the node both current and selected. When the view has already reported the change, the
// closing call finds node equal to selected_ and returns, so the terrain is not stored or loaded
// twice.
void TFormConfigTables::Select(QTreeWidgetItem* node)
{
    if (node) {
        TreeView->setCurrentItem(node);
        node->setSelected(true);
    } else {
        TreeView->clearSelection();
    }
    SelectionChanged(); // in case the view reported nothing
}

void TFormConfigTables::SelectionChanged()
{
    if (building_) return;
    const QList<QTreeWidgetItem*> items = TreeView->selectedItems();
    QTreeWidgetItem* node = items.isEmpty() ? nullptr : items.front();
    // Stops repeated reports of one selection, and also covers an empty tree, where both are null.
    if (node == selected_) return;
    if (!node) {
        // A click beside the nodes does not leave the tree without a selection: the terrain
        // being edited would no longer be stored.
        building_ = true;
        // selected_ cannot be null here, because a null node equal to it has returned above.
        // building_ keeps this restoring from being handled as a new selection.
        TreeView->setCurrentItem(selected_);
        selected_->setSelected(true);
        building_ = false;
        return;
    }
    platform::Guarded([&] {
        // The order matters: the model stores the old terrain and takes the new selection first,
        // then selected_ follows, and the tree is sorted last.
        TreeViewChanging(node);
        selected_ = node;
        TreeViewChange(node);
    });
}

// Moves the model to the new node and refuses none, so the result is true in every case. Level 1
// is a terrain under its region, level 0 a region.
bool TFormConfigTables::TreeViewChanging(QTreeWidgetItem* node)
{
    // Must come before the model's selection changes: the text of a cell still open belongs to the
    // terrain being left and would otherwise reach the next one, or be lost.
    CommitCells();
    if (!node) {
        // SelectNothing drops the edited terrain unstored, so it is stored first.
        Warn(model_.Store());
        model_.SelectNothing();
    } else if (NodeLevel(node) == 1) {
        const SelectionNotes notes = model_.SelectTerrain(NodeName(node->parent()), NodeName(node));
        Warn(notes.warning);
        ShowTerrain();
        if (!notes.message.empty()) platform::ShowMessage(notes.message);
    } else {
        Warn(model_.SelectRegion(NodeName(node)));
    }
    return true;
}

void TFormConfigTables::TreeViewChange(QTreeWidgetItem* node)
{
    if (!node || NodeLevel(node) == 0) ShowTerrain();
}

void TFormConfigTables::TreeViewEdited(QTreeWidgetItem* node, std::string& s)
{
    if (!node) return;
    const std::string old = NodeName(node);
    if (const NameRefusal refused = RenameNode(node, s)) {
        platform::ShowMessage(refused.message);
        s = old;
    }
}

NameRefusal TFormConfigTables::RenameNode(QTreeWidgetItem* node, const std::string& name)
{
    CommitCells(); // the rename rewrites the references of the rows typed too
    const std::string old = NodeName(node);
    const bool terrain = NodeLevel(node) == 1;
    const std::string region = terrain ? NodeName(node->parent()) : old;
    const bool shared = RegionShared(region);
    NameRefusal refused = terrain ? model_.RenameTerrain(region, old, name) : model_.RenameRegion(old, name);
    if (refused || name == old) return refused;
    SetNodeName(node, name);
    if (shared)
        RebuildTree();
    else
        PlaceNode(node);
    ShowEditedRows();
    return {};
}

void TFormConfigTables::ShowEditedRows()
{
    if (model_.TerrainLoaded()) ShowRows(0);
}

void TFormConfigTables::PopupMenuShow()
{
    QString text = ToQ(model_.UndoText());
    text.replace(QLatin1Char('&'), QStringLiteral("&&")); // a name's "&" is no accelerator
    Annuler1->setText(model_.CanUndo() ? Q("&Annuler ") + text : Q("&Annuler"));
}

void TFormConfigTables::Annuler1Click()
{
    platform::Guarded([this] {
        if (!model_.CanUndo()) return; // the menu closes, nothing more
        CommitCells();
        model_.Undo();
        RebuildTree();
        ShowEditedRows();
    });
}

void TFormConfigTables::TreeViewMouseUp(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::RightButton) return;
    // A right click on a node selects it first, so the menu acts on what was clicked; beside the
    // nodes the selection stays and the menu acts on that.
    if (QTreeWidgetItem* node = TreeView->itemAt(x, y)) Select(node);
    PopupMenu->popup(TreeView->viewport()->mapToGlobal(QPoint(x, y)));
}

// True when at least two top-level nodes bear the name, as when the list holds the same region
// twice. The callers then rebuild the tree instead of changing one node.
bool TFormConfigTables::RegionShared(const std::string& region) const
{
    int nodes = 0;
    for (int i = 0; i < TreeView->topLevelItemCount(); ++i)
        if (NodeName(TreeView->topLevelItem(i)) == region) ++nodes;
    return nodes > 1;
}

// Finds the node by the names the model holds, not through selected_, so it still works once a
// rebuild has replaced the nodes. Among terrains of the same name the last one is taken.
QTreeWidgetItem* TFormConfigTables::SelectionNode() const
{
    if (!model_.HasSelection()) return nullptr;
    QTreeWidgetItem* region = FindNode(model_.SelectedRegion());
    if (!region || !model_.TerrainSelected()) return region;
    for (int k = region->childCount() - 1; k >= 0; --k)
        if (NodeName(region->child(k)) == model_.SelectedTerrain()) return region->child(k);
    return nullptr;
}

QTreeWidgetItem* TFormConfigTables::RebuildTree(const QTreeWidgetItem* keep)
{
    const auto kept = NodePath(keep);
    building_ = true;
    BuildRegionTree(*TreeView, Tables);
    const bool open = ExpandReadableTree(*TreeView);
    selected_ = SelectionNode();
    TreeView->clearSelection();
    TreeView->setCurrentItem(selected_);
    if (selected_) {
        selected_->setSelected(true);
        if (!open && selected_->parent()) selected_->parent()->setExpanded(true);
    }
    building_ = false;
    if (model_.HasSelection() && !selected_) {
        model_.SelectNothing();
        ShowTerrain();
    }
    return keep ? FindNode(kept.first, kept.second) : nullptr;
}

// ---------------------------------------------------------------------------------------------
void TFormConfigTables::NouvelleRgion1Click()
{
    platform::Guarded([this] {
        // A refused name is asked for again, as typed; an empty answer is no answer.
        std::string name;
        for (;;) {
            if (!platform::Dialogs().inputQuery(
                    Ansi("Nouvelle région"), Ansi("Entrez le nom de la nouvelle région"), name))
                return;
            if (name.empty()) return;
            const NameRefusal refused = model_.AddRegion(name);
            if (!refused) break;
            platform::ShowMessage(refused.message);
        }
        auto* node = new TTableNode(name);
        TreeView->addTopLevelItem(node);
        PlaceNode(node);
        Select(node);
    });
}

void TFormConfigTables::NouveauTerrain1Click()
{
    platform::Guarded([this] {
        if (!selected_) return;
        QTreeWidgetItem* regionNode = NodeLevel(selected_) == 0 ? selected_ : selected_->parent();
        const std::string region = NodeName(regionNode);
        // A refused name is asked for again as typed, its fault marked; a question closed other
        // than by "&Ok" is not asked again.
        std::string name;
        int mark = -1;
        for (;;) {
            name = Input().Ask(Ansi("Nouveau Terrain"),
                Ansi("Entrez le nom du nouveau terrain pour la région ") + platform::Quoted(region), name, mark,
                mark < 0 ? 0 : 1);
            if (name.empty()) return;
            const NameRefusal refused = model_.AddTerrain(region, name);
            if (!refused) break;
            platform::ShowMessage(refused.message);
            mark = refused.mark;
            if (Input().LastResult() != platform::ModalResult::OK) return;
        }
        QTreeWidgetItem* node = nullptr;
        if (RegionShared(region)) {
            RebuildTree();
            node = FindNode(region, name);
        } else {
            node = new TTableNode(name);
            regionNode->addChild(node);
            regionNode->setExpanded(true);
            PlaceNode(node);
        }
        Select(node);
    });
}

void TFormConfigTables::Renommer1Click()
{
    platform::Guarded([this] {
        QTreeWidgetItem* node = selected_;
        if (!node) return;
        const std::string old = NodeName(node);
        const auto [caption, question] = model_.RenameQuestion();
        // A refused name is asked for again as typed, its fault marked; an empty answer, or a
        // question closed other than by "&Ok", renames nothing.
        std::string name = old;
        int mark = -1;
        for (;;) {
            name = Input().Ask(caption, question, name, mark, mark < 0 ? 0 : 1);
            if (name.empty() || name == old) return;
            const NameRefusal refused = RenameNode(node, name);
            if (!refused) return;
            platform::ShowMessage(refused.message);
            mark = refused.mark;
            if (Input().LastResult() != platform::ModalResult::OK) return;
        }
    });
}

void TFormConfigTables::Supprimer1Click()
{
    platform::Guarded([this] {
        QTreeWidgetItem* node = selected_;
        if (!node) return;
        if (platform::MessageDlg(model_.DeleteQuestion(), platform::MsgKind::Confirmation, platform::mbYesNoCancel)
            != platform::ModalResult::Yes)
            return;
        // Taken before the deletion, while the node and its namesakes can still be counted.
        const bool shared = RegionShared(NodeName(NodeLevel(node) == 1 ? node->parent() : node));
        // On a failure the tree and selected_ are left untouched, so the node is still there to
        // work on.
        if (const std::string bug = model_.Delete(); !bug.empty()) {
            platform::ShowMessage(bug);
            return;
        }
        // The deleted terrain is not stored again; the node the tree moves to is then selected,
        // once the tree matches the list.
        selected_ = nullptr;
        // Deleting the node, which takes its children along, makes the view move its selection;
        // building_ keeps SelectionChanged out until the tree is consistent again.
        building_ = true;
        delete node;
        building_ = false;
        // The view has chosen a new current node, or none if the tree is now empty. After a
        // rebuild that node is found again by its names.
        QTreeWidgetItem* next = TreeView->currentItem();
        if (shared) next = RebuildTree(next);
        if (next) {
            Select(next);
        } else {
            TreeView->clearSelection();
            ShowTerrain();
        }
    });
}

// ---------------------------------------------------------------------------------------------
void TFormConfigTables::MaskEditTypeDeChange()
{
    // Closes an open cell while its row still exists, as a smaller die type may remove that row.
    StringGridTable->CommitEditor();
    // A die type the box cannot show stays in the model as stored, whatever the box holds.
    if (!dieTypeKept_) model_.SetDieType(FieldFromQ(MaskEditTypeDe->displayText()));
    // Only rows not yet in the grid are filled. From 1d6 to 1d8 the grid has 7 rows with the
    // title, so filling starts at entry 6 and adds entries 6 and 7.
    ShowRows(StringGridTable->RowCount() - 1);
}

void TFormConfigTables::ShowRows(int from)
{
    TStringGrid& grid = *StringGridTable;
    const int rows = model_.ShownRows();
    // The former value is put back at the end, because ShowTerrain calls this with loading_
    // already set and still has the hour cells to fill.
    const bool wasLoading = loading_;
    loading_ = true;
    // Rows that go out of view keep their entries in the model: typing 1d100 passes through 1d1.
    grid.SetRowCount(rows + 1);
    // Entry r stands in grid row r + 1, below the titles.
    for (int r = std::max(from, 0); r < rows; ++r) {
        const TableRow row = model_.Row(r);
        grid.SetCell(0, r + 1, row.key);
        grid.SetCell(1, r + 1, row.encounter);
    }
    loading_ = wasLoading;
    FitColumns();
}

// Makes the key column as wide as its title or longest key needs, at least 30 pixels and at most
// half the grid, and gives the rest to the encounters. With a grid of 400 and a widest key of 48,
// the key column gets 60 and the encounters 335, or 318 beside a scroll bar.
void TFormConfigTables::FitColumns()
{
    TStringGrid& grid = *StringGridTable;
    const int w = grid.width();
    const QFontMetrics title(grid.horizontalHeader()->font());
    int key = std::max(KeyColumnWidth, title.horizontalAdvance(ToQ(grid.Cell(0, 0))) + CellMargin);
    const QFontMetrics metrics(grid.font());
    // RowCount includes the title row, while item counts entries from 0, hence r - 1. A row
    // without an item is passed over.
    for (int r = 1; r < grid.RowCount(); ++r)
        if (const QTableWidgetItem* cell = grid.item(r - 1, 0))
            key = std::max(key, metrics.horizontalAdvance(cell->text()) + CellMargin);
    key = std::min(key, w / 2); // the encounters keep most of the room
    grid.SetColWidth(0, key);
    // The vertical scroll bar takes its room when the rows do not all fit: from 18 rows on at the
    // dialog's least size, later in a taller one.
    const int inView
        = (grid.height() - grid.HeightForRows(0)) / std::max(1, grid.verticalHeader()->defaultSectionSize());
    grid.SetColWidth(1, w - key - (grid.RowCount() - 1 > inView ? 22 : 5));
}

void TFormConfigTables::FitHourColumns()
{
    // The columns share the grid's width alike, none narrower than made.
    TStringGrid& grid = *StringGridHoraires;
    // The division rounds down, so a few pixels at the right may stay unused, but the columns
    // never exceed the grid on that account.
    const int each = std::max(hourColumn_, (grid.width() - 2 * grid.frameWidth()) / HourCellCount);
    for (int c = 0; c < HourCellCount; ++c) grid.SetColWidth(c, each);
}

// Passes a typed key or encounter to the model. Cells filled by the program arrive with loading_
// set and are ignored, since the model is where they came from.
void TFormConfigTables::TableCellChanged(QTableWidgetItem* cell)
{
    if (loading_ || !cell) return;
    loading_ = true;
    std::string bytes = TypedCell(cell);
    loading_ = false;
    // The item's row counts from 0 without the title row, as the model's entries do, so no shift
    // is needed here.
    model_.SetCell(cell->row(), cell->column(), std::move(bytes));
    if (cell->column() == 0) FitColumns();
}

void TFormConfigTables::HourCellChanged(QTableWidgetItem* cell)
{
    // The column is checked because the hours are an array of HourCellCount cells.
    if (loading_ || !cell || cell->column() >= HourCellCount) return;
    loading_ = true;
    std::string bytes = TypedCell(cell);
    loading_ = false;
    model_.SetHour(cell->column(), std::move(bytes));
}

// Closing an open editor sends its text through the cell handlers into the model. The die type
// needs no such step, as each change in its box is passed on at once.
void TFormConfigTables::CommitCells()
{
    if (!model_.TerrainSelected()) return;
    StringGridTable->CommitEditor();
    StringGridHoraires->CommitEditor();
}

void TFormConfigTables::SetDieTypeBox(const std::string& stored)
{
    // Without this the texts set below would reach MaskEditTypeDeChange and be taken for a typed
    // die type.
    QSignalBlocker quiet(MaskEditTypeDe);
    MaskEditTypeDe->setInputMask(DieTypeMask);
    MaskEditTypeDe->setText(ToQ(stored));
    // Tries the stored text in the mask and compares what comes out, spaces aside: 2d6 reads back
    // as 2d6 and can be edited, while 10d6 does not survive and is kept.
    const std::string shown = RemoveSpaces(FieldFromQ(MaskEditTypeDe->displayText()));
    const std::string wanted = RemoveSpaces(stored);
    // An empty box reads "d"; any other difference would rewrite the die type (10d6 as 1d06).
    if (shown == wanted || (wanted.empty() && shown == "d")) {
        dieTypeKept_ = false;
        MaskEditTypeDe->setReadOnly(false);
        LabelNoteTypeDe->hide();
        // Tells the model how the box pads the text, so that a terrain only looked at does not
        // count as changed.
        model_.DieTypeShownAs(FieldFromQ(MaskEditTypeDe->displayText()));
        return;
    }
    dieTypeKept_ = true;
    // Without the mask the box shows the stored text in full; it is read-only, so it cannot be
    // edited. The next call sets the mask again.
    MaskEditTypeDe->setInputMask(QString());
    MaskEditTypeDe->setText(ToQ(stored));
    MaskEditTypeDe->setCursorPosition(0);
    MaskEditTypeDe->setReadOnly(true);
    LabelNoteTypeDe->setText(ToQ(model_.KeptDieTypeNote()));
    LabelNoteTypeDe->show();
}

void TFormConfigTables::EnableTerrain(bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(MaskEditTypeDe), static_cast<QWidget*>(StringGridTable),
             static_cast<QWidget*>(StringGridHoraires)})
        w->setEnabled(enabled);
}

// Brings all controls in line with the model, without any handler writing back.
void TFormConfigTables::ShowTerrain()
{
    loading_ = true;
    // Comes before the rows: it may change the model's die type to the box's text, and it decides
    // dieTypeKept_.
    SetDieTypeBox(model_.DieType());
    // Cuts the grid to its titles, so no entry of the former terrain remains before the new ones
    // are filled in.
    StringGridTable->SetRowCount(1);
    ShowRows(0);
    for (int c = 0; c < HourCellCount; ++c) StringGridHoraires->SetCell(c, 1, model_.Hour(c));
    loading_ = false;
    EnableTerrain(model_.TerrainLoaded());
}

void TFormConfigTables::LoadTerrain(const std::string& region, const std::string& terrain)
{
    const std::string message = model_.Load(region, terrain);
    // Shown before the message, so the controls already match the model while the message is open.
    ShowTerrain();
    if (!message.empty()) platform::ShowMessage(message);
}

void TFormConfigTables::StoreTerrain()
{
    // Store compares and writes what the model holds, so the open cells must reach it first.
    CommitCells();
    Warn(model_.Store());
}

void TFormConfigTables::Warn(const std::string& warning)
{
    if (!warning.empty()) platform::MessageDlg(warning, platform::MsgKind::Warning, platform::mbOK);
}

void TFormConfigTables::ButtonExporterClick()
{
    platform::Guarded([this] {
        StoreTerrain();
        std::string path;
        if (!csv::AskExportFile("Exporter les tables de rencontres", "Tables.csv", path)) return;
        platform::WriteWholeFile(path, tables_csv::ExportCsv(Tables));
        std::size_t terrains = 0;
        for (const std::string& line : Tables) terrains += TerrainNames(line).size();
        csv::SayExported(terrains, "terrain exporté", "terrains exportés", path);
    });
}

void TFormConfigTables::ButtonImporterClick()
{
    platform::Guarded([this] {
        StoreTerrain();
        std::string path, bytes;
        if (!csv::AskImportFile("Importer des tables de rencontres", path, bytes)) return;
        const tables_csv::CsvTables file = tables_csv::ReadCsv(bytes);
        bytes = std::string();
        if (!file.fatal.empty()) return csv::SayNotImported(path, file.fatal);
        auto importAs = [this, &file](const csv::SameNameChoices& choices) {
            return tables_csv::Import(Tables, file, choices, Monsters);
        };
        if (!FormImport) {
            FormImport = new TFormImport(this);
            FormImport->setHelpContext("IDH_ConfigQuelor");
        }
        FormImport->Setup("Importer des tables : " + platform::ShownPath(platform::FileNameOf(path)),
            importAs(csv::SameName::Ignore).sameNames, [&](const csv::SameNameChoices& choices) {
                const tables_csv::ImportResult result = importAs(choices);
                return TFormImport::Report{tables_csv::ImportReport(file, result),
                    result.refusedWhole.empty() && result.added + result.replaced + result.regionsAdded > 0};
            });
        if (FormImport->ShowModal() != platform::ModalResult::OK) return;
        tables_csv::ImportResult result = importAs(FormImport->Choices());
        if (!result.refusedWhole.empty()) return;
        Tables = std::move(result.lines);
        FormActivate(); // the tree of the tables as they are now, nothing selected
    });
}

void TFormConfigTables::BitBtnOkClick()
{
    platform::Guarded([this] {
        // Finish stores the selected terrain and cuts the tables, so the last open cell has to be
        // committed before it; the dialog closes only after the warning has been read.
        CommitCells();
        Warn(model_.Finish());
        setModalResult(platform::ModalResult::OK);
    });
}

void TFormConfigTables::BitBtnHelpClick()
{
    platform::Guarded([] { platform::ShowHelp("IDH_ConfigQuelor"); });
}

// Searches from the end, so the last of several equal names wins. If that region lacks the
// terrain, the search goes on to earlier regions of the same name; an empty terrain asks for the
// region itself.
QTreeWidgetItem* TFormConfigTables::FindNode(const std::string& region, const std::string& terrain) const
{
    for (int i = TreeView->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* node = TreeView->topLevelItem(i);
        if (NodeName(node) != region) continue;
        if (terrain.empty()) return node;
        for (int k = node->childCount() - 1; k >= 0; --k)
            if (NodeName(node->child(k)) == terrain) return node->child(k);
    }
    return nullptr;
}
