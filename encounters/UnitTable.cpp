/*
 * Lets the user pick a region or terrain in a tree, choose a count draw or a draw over a span of
 * days, and confirm once the inputs pass a check. The widgets and their connections are made once,
 * at construction, while each activation refills the tables and the tree and forgets the former
 * selection. A change of radio button reaches the dialog as one Click, which switches the edits
 * that can be typed in. OK reads the tree, the radio group and the edits afresh and hands them to
 * CheckDrawInputs. The flag building_ mutes the selection handler while code alters the tree, and
 * selected_ lets that handler restore a selection the user lost.
 */
#include "encounters/UnitTable.h"

#include "encounters/EncounterDraw.h"
#include "encounters/RegionTree.h"
#include "platform/ErrorGuard.h"
#include "platform/FormParts.h"
#include "platform/Text.h"
#include "platform/WindowState.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using platform::Q;

namespace {
constexpr int TreeWidth = 240; // at least; wider when a name needs it
} // namespace

// ---------------------------------------------------------------------------------------------
TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent)
{
    group_ = new QButtonGroup(this);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(6);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setObjectName(QStringLiteral("RadioItem%1").arg(i));
        // The button's id is its position in the list, which is what lets ItemIndex and
        // SetItemIndex work with plain indexes.
        group_->addButton(button, i);
        column->addWidget(button);
    }
    // A switch toggles two buttons, the one released and the one checked; passing on the checked
    // one alone gives a single Click per change. Toggling, unlike a mouse click signal, is also
    // reported when code checks the button.
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) emit Click();
    });
}

// Gives -1 while no button is checked.
int TRadioGroup::ItemIndex() const { return group_->checkedId(); }

void TRadioGroup::SetItemIndex(int index)
{
    // An index without a button changes nothing, and a button already checked emits no Click.
    if (QAbstractButton* button = group_->button(index)) button->setChecked(true);
}

// Null for an index without a button.
QRadioButton* TRadioGroup::Item(int index) const { return qobject_cast<QRadioButton*>(group_->button(index)); }

// ---------------------------------------------------------------------------------------------
TFormTable::TFormTable(QWidget* parent)
    : platform::Form(parent)
{
    FormCreate();
}

TFormTable::~TFormTable() = default;

void TFormTable::FormCreate()
{
    setObjectName("FormTable");
    setWindowTitle(Q("Table de rencontres..."));
    Tables.clear();

    TreeView = new QTreeWidget(this);
    TreeView->setObjectName("TreeView");
    TreeView->setAccessibleName(Q("Régions et terrains")); // a view is not named by a label
    TreeView->setHeaderHidden(true);
    TreeView->setColumnCount(1);
    TreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView->setSortingEnabled(false);
    TreeView->setMinimumSize(TreeWidth, 400); // and the room the dialog is given beyond its least size
    KeepSelectionVisible(*TreeView);

    RadioGroupChoix
        = new TRadioGroup(Q("Type de tirage"), {Q("Nombre de rencontres"), Q("Horaires de rencontres")}, this);
    RadioGroupChoix->setObjectName("RadioGroupChoix");

    // Makes an edit and, through the reference, the label tied to it. Both still have to be placed
    // in a layout by the code below.
    auto makeEdit = [this](const char* name, const char* caption, QLabel*& label) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        // Room for seven digits in the current font, plus 14 pixels for the frame and margins.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 14);
        label = new QLabel(Q(caption), this);
        // The label takes the edit's name with the prefix swapped: "EditNb" gives "LabelNb".
        label->setObjectName(QString::fromLatin1(name).replace(QStringLiteral("Edit"), QStringLiteral("Label")));
        label->setBuddy(edit);
        return edit;
    };
    EditNb = makeEdit("EditNb", "Nombre de rencontres", LabelNb);
    EditDebut = makeEdit("EditDebut", "Début", LabelDebut);
    EditFin = makeEdit("EditFin", "Fin", LabelFin);

    BitBtnOk = platform::MakeFormButton(this, "BitBtnOk", Q("OK"), platform::ButtonIcon::Ok);
    BitBtnOk->setDefault(true);
    BitBtnAbandon = platform::MakeFormButton(this, "BitBtnAbandon", Q("Abandon"), platform::ButtonIcon::Abort);
    BitBtnAide = platform::MakeFormButton(this, "BitBtnAide", Q("&Aide"), platform::ButtonIcon::Help);
    setEscapeButton(BitBtnAbandon);

    auto* inputs = new QGridLayout;
    inputs->setHorizontalSpacing(8);
    inputs->setVerticalSpacing(8);
    inputs->addWidget(LabelNb, 0, 0);
    inputs->addWidget(EditNb, 0, 1, 1, 3, Qt::AlignLeft);
    inputs->addWidget(LabelDebut, 1, 0);
    auto* days = new QHBoxLayout;
    days->setSpacing(8);
    days->addWidget(EditDebut);
    days->addSpacing(10);
    days->addWidget(LabelFin);
    days->addWidget(EditFin);
    days->addStretch(1);
    inputs->addLayout(days, 1, 1);

    QBoxLayout* buttons = platform::ButtonRow({BitBtnOk, BitBtnAbandon, BitBtnAide});

    auto* right = new QVBoxLayout;
    right->setSpacing(14);
    right->addWidget(RadioGroupChoix);
    right->addLayout(inputs);
    right->addStretch(1);
    right->addLayout(buttons);

    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(10, 10, 10, 10);
    main->setSpacing(14);
    // The tree alone has a stretch factor, so it takes the extra width when the window grows.
    main->addWidget(TreeView, 1);
    main->addLayout(right);
    main->setSizeConstraint(QLayout::SetMinimumSize);

    // Connected before the first SetItemIndex below: its Click runs RadioGroupChoixClick, without
    // which the edits of both draws would start enabled.
    connect(TreeView, &QTreeWidget::itemSelectionChanged, this, &TFormTable::SelectionChanged);
    connect(RadioGroupChoix, &TRadioGroup::Click, this, &TFormTable::RadioGroupChoixClick);
    connect(BitBtnOk, &QPushButton::clicked, this, &TFormTable::BitBtnOkClick);
    connect(BitBtnAbandon, &QPushButton::clicked, this, [this] { setModalResult(platform::ModalResult::Abort); });
    connect(BitBtnAide, &QPushButton::clicked, this, &TFormTable::BitBtnAideClick);

    RadioGroupChoix->SetItemIndex(0); // clicks it: the count is enabled, the days are not
    // The key is built from the object name, here "dialogues/FormTable", so the name must be set
    // before this call.
    platform::KeepFormSize(*this, QStringLiteral("dialogues/") + objectName());
}

void TFormTable::FormActivate()
{
    // Filling and clearing the tree can emit selection changes; unmuted, the handler could put
    // back selected_ while it still points to a node of the former tree.
    building_ = true;
    openingCancelled_ = !OpenRegionTree(*TreeView, Tables, *this); // in French order, as the editor shows them
    FitTreeWidth(*TreeView, TreeWidth);
    TreeView->clearSelection();
    TreeView->setCurrentItem(nullptr);
    // Reset before the handler is heard again, since the node belonged to the tree just replaced.
    selected_ = nullptr;
    building_ = false;
    TreeView->setFocus();
}

void TFormTable::SelectionChanged()
{
    if (building_) return;
    const QList<QTreeWidgetItem*> items = TreeView->selectedItems();
    if (!items.isEmpty()) {
        selected_ = items.front();
    } else if (selected_) {
        // A click beside the nodes keeps the selection.
        building_ = true;
        // Selecting from code emits the same signal again, hence the flag around these two calls.
        TreeView->setCurrentItem(selected_);
        selected_->setSelected(true);
        building_ = false;
    }
}

void TFormTable::RadioGroupChoixClick()
{
    // Index 1 is the timed draw; any other index counts as the count draw.
    const bool timed = RadioGroupChoix->ItemIndex() == 1;
    for (QWidget* w : {static_cast<QWidget*>(EditNb), static_cast<QWidget*>(LabelNb)}) w->setEnabled(!timed);
    for (QWidget* w : {static_cast<QWidget*>(EditDebut), static_cast<QWidget*>(EditFin),
             static_cast<QWidget*>(LabelDebut), static_cast<QWidget*>(LabelFin)})
        w->setEnabled(timed);
}

void TFormTable::BitBtnOkClick()
{
    platform::Guarded([this] {
        using Input = DrawInputCheck::Input;
        // The edits are passed as typed, without conversion here; the result's "where" tells which
        // input was refused, None meaning that all are accepted.
        const DrawInputCheck check
            = CheckDrawInputs(Tables, SelectedRegion(), SelectedTerrain(), RadioGroupChoix->ItemIndex() == 1,
                platform::FromQ(EditNb->text()), platform::FromQ(EditDebut->text()), platform::FromQ(EditFin->text()));
        if (check.where == Input::None) {
            setModalResult(platform::ModalResult::OK);
            return;
        }
        setModalResult(platform::ModalResult::None); // the dialog stays open
        platform::ShowMessage(check.message);
        // A refusal that concerns none of the three edits sends the focus to the tree, where
        // region and terrain are chosen.
        QLineEdit* edit = check.where == Input::Count ? EditNb
            : check.where == Input::First             ? EditDebut
            : check.where == Input::Last              ? EditFin
                                                      : nullptr;
        if (edit) {
            edit->setFocus();
            // With the whole text selected, typing replaces the refused value.
            edit->selectAll();
        } else {
            TreeView->setFocus();
        }
    });
}

void TFormTable::BitBtnAideClick()
{
    platform::Guarded([] { platform::ShowHelp("IDH_Quelor"); });
}

std::string TFormTable::SelectedRegion() const
{
    const QList<QTreeWidgetItem*> selected = TreeView->selectedItems();
    if (selected.isEmpty()) return {};
    const QTreeWidgetItem* node = selected.front();
    // Looks one level up only, so the tree must have two levels: regions at the top, terrains
    // beneath. With terrain "B" selected under region "A", this gives "A", and SelectedTerrain
    // gives "B".
    return NodeName(node->parent() ? node->parent() : node);
}

std::string TFormTable::SelectedTerrain() const
{
    const QList<QTreeWidgetItem*> selected = TreeView->selectedItems();
    // A node without a parent is a region, so there is no terrain to name.
    if (selected.isEmpty() || !selected.front()->parent()) return {};
    return NodeName(selected.front());
}
