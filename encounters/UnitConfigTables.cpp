#include "encounters/UnitConfigTables.h"

#include "common/FieldStrings.h"
#include "common/UnitUtiles.h"
#include "encounters/EncounterTables.h"
#include "encounters/RegionTree.h"
#include "encounters/StringGrid.h"
#include "encounters/UnitInput.h"
#include "platform/Cp1252.h"
#include "platform/DialogService.h"
#include "platform/ErrorGuard.h"
#include "platform/Text.h"

#include <QAction>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

using platform::Ansi;
using platform::FromQ;
using platform::ToQ;

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr int KeyColumnWidth = 30;
constexpr int HourColumnWidth = 64;
constexpr int TableRowsShown = 16; // entry rows in view; from 17 on the grid scrolls

std::string ForbiddenCharactersMessage()
{
    return Ansi("Vous ne devez pas utiliser les caractères [, ], $, # et @ dans le nom");
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, QStyle::StandardPixmap icon)
{
    auto* button = new QPushButton(Q(caption), parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setMinimumWidth(90);
    return button;
}

// In-place renaming: the new label goes through the editor's TreeViewEdited once the line
// editor has closed (a message shown while it is open would make it commit a second time).
class TNodeLabelDelegate : public QStyledItemDelegate {
public:
    TNodeLabelDelegate(TFormConfigTables& form, TTablesTreeView& tree) : QStyledItemDelegate(&tree), form_(form), tree_(tree) {}

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line) return;
        const std::string text = FromQ(line->text());
        const QPersistentModelIndex where(index);
        QMetaObject::invokeMethod(&tree_, [this, where, text] {
            QTreeWidgetItem* node = where.isValid() ? tree_.NodeFromIndex(where) : nullptr;
            if (!node || NodeName(node) == text) return;
            std::string s = text;
            platform::Guarded([&] { form_.TreeViewEdited(node, s); });
        }, Qt::QueuedConnection);
    }

private:
    TFormConfigTables& form_;
    TTablesTreeView& tree_;
};

} // namespace

// ---------------------------------------------------------------------------------------------
TTablesTreeView::TTablesTreeView(TFormConfigTables& owner, QWidget* parent) : QTreeWidget(parent), owner_(owner) {}

void TTablesTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    const QPoint p = event->position().toPoint();
    owner_.TreeViewMouseUp(event->button(), p.x(), p.y());
}

// ---------------------------------------------------------------------------------------------
TFormConfigTables::TFormConfigTables(QWidget* parent) : platform::Form(parent)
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

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    NouvelleRgion1 = PopupMenu->addAction(Q("Nouvelle &Région"), this, &TFormConfigTables::NouvelleRgion1Click);
    NouvelleRgion1->setObjectName("NouvelleRgion1");
    NouveauTerrain1 = PopupMenu->addAction(Q("Nouveau &Terrain"), this, &TFormConfigTables::NouveauTerrain1Click);
    NouveauTerrain1->setObjectName("NouveauTerrain1");
    PopupMenu->addSeparator();
    Supprimer1 = PopupMenu->addAction(Q("&Supprimer"), this, &TFormConfigTables::Supprimer1Click);
    Supprimer1->setObjectName("Supprimer1");
    PopupMenu->addSeparator();
    Annuler1 = PopupMenu->addAction(Q("&Annuler")); // closes the menu, nothing more
    Annuler1->setObjectName("Annuler1");

    StringGridTable = new TStringGrid(2, 2, this);
    StringGridTable->setObjectName("StringGridTable");
    StringGridTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGridTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    LabelTable = new QLabel(Q("Table"), this);
    LabelTable->setObjectName("LabelTable");
    LabelTable->setBuddy(StringGridTable);

    MaskEditTypeDe = new QLineEdit(this);
    MaskEditTypeDe->setObjectName("MaskEditTypeDe");
    // One required digit, the letter d, one required digit and two optional ones; unfilled
    // places are spaces.
    MaskEditTypeDe->setInputMask(QStringLiteral("9\\d900; "));
    MaskEditTypeDe->setFixedWidth(MaskEditTypeDe->fontMetrics().horizontalAdvance(QStringLiteral("0d000")) + 20);
    LabelTypeDe = new QLabel(Q("Type de dé"), this);
    LabelTypeDe->setObjectName("LabelTypeDe");
    LabelTypeDe->setBuddy(MaskEditTypeDe);

    StringGridHoraires = new TStringGrid(HourCellCount, 2, this);
    StringGridHoraires->setObjectName("StringGridHoraires");
    StringGridHoraires->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGridHoraires->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LabelHoraires = new QLabel(Q("Horaires des tirages"), this);
    LabelHoraires->setObjectName("LabelHoraires");
    LabelHoraires->setBuddy(StringGridHoraires);

    BitBtnOk = MakeButton(this, "BitBtnOk", "OK", QStyle::SP_DialogOkButton);
    BitBtnOk->setDefault(true);
    BitBtnAbandon = MakeButton(this, "BitBtnAbandon", "Abandon", QStyle::SP_DialogAbortButton);
    BitBtnHelp = MakeButton(this, "BitBtnHelp", "&Aide", QStyle::SP_DialogHelpButton);

    // Titles and column widths. The hour grid: 64 pixels a column, or what the widest title
    // needs in the font at hand. The table is as wide as the hour grid.
    const auto titles = HourGridTitles();
    int hourColumn = HourColumnWidth;
    const QFontMetrics titleMetrics(StringGridHoraires->horizontalHeader()->font());
    for (const std::string& title : titles)
        hourColumn = std::max(hourColumn, titleMetrics.horizontalAdvance(ToQ(title)) + 14);
    for (int c = 0; c < HourCellCount; ++c) {
        StringGridHoraires->SetCell(c, 0, titles[static_cast<std::size_t>(c)]);
        StringGridHoraires->SetColWidth(c, hourColumn);
    }
    const int width = 2 * StringGridHoraires->frameWidth() + HourCellCount * hourColumn;
    StringGridHoraires->setFixedSize(width, StringGridHoraires->HeightForRows(1));
    StringGridTable->setFixedSize(width, StringGridTable->HeightForRows(TableRowsShown));
    StringGridTable->SetColWidth(0, KeyColumnWidth);
    StringGridTable->SetColWidth(1, StringGridTable->width() - KeyColumnWidth - 5);
    StringGridTable->SetCell(0, 0, Ansi("Dé"));
    StringGridTable->SetCell(1, 0, "Rencontre");

    // Layout: the tree on the left; the die type, the table and the hour row on the right,
    // the buttons under them.
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(LabelTree);
    left->addWidget(TreeView, 1);
    TreeView->setMinimumWidth(260);

    auto* dieType = new QHBoxLayout;
    dieType->setSpacing(8);
    dieType->addWidget(LabelTypeDe);
    dieType->addWidget(MaskEditTypeDe);
    dieType->addStretch(1);
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addLayout(dieType);
    right->addSpacing(6);
    right->addWidget(LabelTable);
    right->addWidget(StringGridTable);
    right->addSpacing(10);
    right->addWidget(LabelHoraires);
    right->addWidget(StringGridHoraires);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    for (QPushButton* b : {BitBtnOk, BitBtnAbandon, BitBtnHelp}) buttons->addWidget(b);

    auto* main = new QGridLayout(this);
    main->setContentsMargins(10, 10, 10, 10);
    main->setHorizontalSpacing(14);
    main->setVerticalSpacing(12);
    main->addLayout(left, 0, 0, 2, 1);
    main->addLayout(right, 0, 1);
    main->addLayout(buttons, 1, 1);
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(TreeView, &QTreeWidget::itemSelectionChanged, this, &TFormConfigTables::SelectionChanged);
    connect(MaskEditTypeDe, &QLineEdit::textChanged, this, &TFormConfigTables::MaskEditTypeDeChange);
    connect(BitBtnOk, &QPushButton::clicked, this, &TFormConfigTables::BitBtnOkClick);
    connect(BitBtnAbandon, &QPushButton::clicked, this, [this] { setModalResult(platform::ModalResult::Abort); });
    connect(BitBtnHelp, &QPushButton::clicked, this, &TFormConfigTables::BitBtnHelpClick);
}

void TFormConfigTables::keyPressEvent(QKeyEvent* event)
{
    // Escape is the abort button (an open cell or label editor takes it first).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        BitBtnAbandon->click();
        return;
    }
    platform::Form::keyPressEvent(event);
}

TFormInput& TFormConfigTables::Input()
{
    if (!FormInput) FormInput = new TFormInput(this);
    return *FormInput;
}

// ---------------------------------------------------------------------------------------------
void TFormConfigTables::FormActivate()
{
    building_ = true;
    BuildRegionTree(*TreeView, Tables);
    TreeView->clearSelection();
    TreeView->setCurrentItem(nullptr);
    selected_ = nullptr;
    SortTree();
    TreeView->expandAll();
    building_ = false;
    TreeView->setFocus();
}

void TFormConfigTables::SortTree()
{
    TreeView->sortItems(0, Qt::AscendingOrder);
}

int TFormConfigTables::TreeViewCompare(const QTreeWidgetItem* a, const QTreeWidgetItem* b)
{
    return CompareTableLabels(NodeName(a), NodeName(b));
}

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
    if (node == selected_) return;
    if (!node) {
        // A click beside the nodes does not leave the tree without a selection: the terrain
        // being edited would no longer be stored.
        building_ = true;
        TreeView->setCurrentItem(selected_);
        selected_->setSelected(true);
        building_ = false;
        return;
    }
    platform::Guarded([&] {
        TreeViewChanging(node);
        selected_ = node;
        TreeViewChange(node);
    });
}

bool TFormConfigTables::TreeViewChanging(QTreeWidgetItem* node)
{
    if (node && NodeLevel(node) == 1) {
        StoreTerrain();
        LoadTerrain(NodeName(node->parent()), NodeName(node));
    }
    return true;
}

void TFormConfigTables::TreeViewChange(QTreeWidgetItem* node)
{
    if (node && NodeLevel(node) == 0) {
        MaskEditTypeDe->setText(QString());
        MaskEditTypeDeChange(); // also when the field was already empty
    }
    SortTree();
}

void TFormConfigTables::TreeViewEdited(QTreeWidgetItem* node, std::string& s)
{
    if (!node) return;
    const std::string old = NodeName(node);
    if (!IsValidTableName(s)) {
        platform::ShowMessage(ForbiddenCharactersMessage());
        s = old;
    } else if (s.empty()) {
        // An empty terrain field would end the region's list of terrains and hide the others.
        platform::ShowMessage(Ansi("Le nom ne doit pas être vide"));
        s = old;
    } else if (NodeLevel(node) == 1) {
        const int line = RegionIndex(Tables, NodeName(node->parent()));
        if (line >= 0) {
            std::string& text = Tables[static_cast<std::size_t>(line)];
            const int field = TerrainIndex(text, old);
            if (field >= 1) text = SetField(text, field, SetField(GetField(text, field), 0, s, TerrainPartSeparator));
        }
    } else {
        const int line = RegionIndex(Tables, old);
        if (line >= 0) Tables[static_cast<std::size_t>(line)] = SetField(Tables[static_cast<std::size_t>(line)], 0, s);
    }
    SetNodeName(node, s);
    SortTree();
}

void TFormConfigTables::TreeViewMouseUp(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::RightButton) return;
    if (QTreeWidgetItem* node = TreeView->itemAt(x, y)) Select(node);
    PopupMenu->popup(TreeView->viewport()->mapToGlobal(QPoint(x, y)));
}

// ---------------------------------------------------------------------------------------------
void TFormConfigTables::NouvelleRgion1Click()
{
    platform::Guarded([this] {
        std::string name;
        if (!platform::Dialogs().inputQuery(Ansi("Nouvelle région"), Ansi("Entrez le nom de la nouvelle région"), name))
            name.clear();
        if (name.empty()) return;
        if (!IsValidTableName(name)) {
            platform::ShowMessage(ForbiddenCharactersMessage());
            return;
        }
        if (RegionIndex(Tables, name) != -1) {
            platform::ShowMessage(Ansi("La région ") + name + Ansi(" existe déjà !"));
            return;
        }
        Tables.push_back(name);
        auto* node = new TTableNode(name);
        TreeView->addTopLevelItem(node);
        Select(node);
    });
}

void TFormConfigTables::NouveauTerrain1Click()
{
    platform::Guarded([this] {
        if (!selected_) return;
        QTreeWidgetItem* regionNode = NodeLevel(selected_) == 0 ? selected_ : selected_->parent();
        const std::string region = NodeName(regionNode);
        const std::string name =
            Input().Ask(Ansi("Nouveau Terrain"), Ansi("Entrez le nom du nouveau terrain pour la région ") + region, "");
        if (name.empty()) return;
        if (!IsValidTableName(name)) {
            platform::ShowMessage(ForbiddenCharactersMessage());
            return;
        }
        if (TerrainIndex(Tables, region, name) != -1) {
            platform::ShowMessage(Ansi("Le terrain ") + name + Ansi(" existe déjà pour la région ") + region);
            return;
        }
        auto* node = new TTableNode(name);
        regionNode->addChild(node);
        regionNode->setExpanded(true);
        const int line = RegionIndex(Tables, region);
        if (line >= 0)
            Tables[static_cast<std::size_t>(line)] += FieldSeparator + name;
        else
            Tables.push_back(region + FieldSeparator + name);
        Select(node);
    });
}

void TFormConfigTables::Supprimer1Click()
{
    platform::Guarded([this] {
        QTreeWidgetItem* node = selected_;
        if (!node) return;
        const bool terrain = NodeLevel(node) == 1;
        const std::string region = NodeName(terrain ? node->parent() : node);
        const std::string what = terrain ? "la terrain " + NodeName(node) + Ansi(" de la région ") + region
                                         : Ansi("la région ") + region;
        if (platform::MessageDlg("Souhaitez-vous vraiment effacer " + what + " ?", platform::MsgKind::Confirmation,
                                 platform::mbYesNoCancel) != platform::ModalResult::Yes)
            return;
        const int line = RegionIndex(Tables, region);
        if (line < 0) {
            platform::ShowMessage("BUG : " + region + " non reconnue pour suppression");
            return;
        }
        if (!terrain) {
            Tables.erase(Tables.begin() + line);
        } else {
            std::string& text = Tables[static_cast<std::size_t>(line)];
            const int field = TerrainIndex(text, NodeName(node));
            if (field >= 1) text = DeleteField(text, field);
        }
        // The deleted terrain is not stored again; the node the tree moves to is then selected.
        selected_ = nullptr;
        delete node;
        Select(TreeView->currentItem());
    });
}

// ---------------------------------------------------------------------------------------------
std::string TFormConfigTables::DieTypeText() const
{
    return FromQ(MaskEditTypeDe->displayText());
}

void TFormConfigTables::MaskEditTypeDeChange()
{
    const std::string text = DieTypeText();
    TStringGrid& grid = *StringGridTable;
    const int w = grid.width();
    if (IsValidDieType(text)) {
        grid.SetRowCount(DiceMaximum(text) - DiceMinimum(text) + 2);
        const int columns = grid.ColWidth(0) + grid.ColWidth(1);
        if (grid.RowCount() >= 18 && columns > w - 22) grid.SetColWidth(1, w - grid.ColWidth(0) - 22);
        if (grid.RowCount() <= 17 && columns <= w - 5) grid.SetColWidth(1, w - grid.ColWidth(0) - 5);
    } else {
        grid.SetColWidth(1, w - grid.ColWidth(0) - 5);
        grid.SetRowCount(2);
        grid.SetCell(0, 1, "");
        grid.SetCell(1, 1, "");
    }
}

void TFormConfigTables::LoadTerrain(const std::string& region, const std::string& terrain)
{
    for (int r = 1; r < StringGridTable->RowCount(); ++r)
        for (int c = 0; c < 2; ++c) StringGridTable->SetCell(c, r, "");
    for (int c = 0; c < HourCellCount; ++c) StringGridHoraires->SetCell(c, 1, "");

    const int line = RegionIndex(Tables, region);
    if (line < 0) return;
    const std::string& text = Tables[static_cast<std::size_t>(line)];
    const int field = TerrainIndex(text, terrain);
    if (field < 0) {
        platform::ShowMessage("BUG : Terrain " + terrain + " non reconnu");
        return;
    }
    const std::string terrainField = GetField(text, field);
    MaskEditTypeDe->setText(ToQ(TerrainPart(terrainField, terrain_part::DieType)));

    const std::string table = TerrainPart(terrainField, terrain_part::Table);
    for (int n = 0; n + 1 < StringGridTable->RowCount(); ++n) {
        const std::string entry = TableEntry(table, n);
        if (entry.empty()) break;
        StringGridTable->SetCell(0, n + 1, EntryKey(entry));
        StringGridTable->SetCell(1, n + 1, EntryText(entry));
    }
    const std::string hours = TerrainPart(terrainField, terrain_part::Hours);
    for (int c = 0; c < HourCellCount; ++c) StringGridHoraires->SetCell(c, 1, HourCell(hours, c));
}

void TFormConfigTables::StoreTerrain()
{
    if (!selected_ || NodeLevel(selected_) != 1) return;
    StringGridTable->CommitEditor();
    StringGridHoraires->CommitEditor();
    std::vector<TableRow> rows;
    for (int r = 1; r < StringGridTable->RowCount(); ++r)
        rows.push_back({StringGridTable->Cell(0, r), StringGridTable->Cell(1, r)});
    std::array<std::string, HourCellCount> hours;
    for (int c = 0; c < HourCellCount; ++c) hours[static_cast<std::size_t>(c)] = StringGridHoraires->Cell(c, 1);
    ::StoreTerrain(Tables, NodeName(selected_->parent()),
                   BuildTerrainField(NodeName(selected_), DieTypeText(), rows, hours));
}

void TFormConfigTables::BitBtnOkClick()
{
    platform::Guarded([this] {
        StoreTerrain();
        setModalResult(platform::ModalResult::OK);
    });
}

void TFormConfigTables::BitBtnHelpClick()
{
    platform::Guarded([] { platform::ShowHelp("IDH_ConfigQuelor"); });
}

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
