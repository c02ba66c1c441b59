/*
 * Lets the user find a monster in a filtered, sorted table, change its fields in a set of boxes
 * and take the result. The filter controls feed filter_; Filtered asks the bestiary for the
 * matching line numbers in the order of column_ and descending_, and Show gives them to the model
 * and restores or drops the selection. A selection change fills the boxes, and GetChosenRecord
 * writes their text into a copy of the record. quiet_ silences the filter boxes while code sets
 * them, and keepBoxes_ protects edited boxes while a row is selected again. FormCreate builds
 * everything once; FormActivate reads the database and fills the table.
 */
#include "database/UnitChoixMonstre.h"

#include "database/SearchBox.h"

#include "common/Errors.h"
#include "common/FieldStrings.h"
#include "common/FrenchOrder.h"
#include "common/MonsterRecord.h"
#include "common/Numbers.h"
#include "common/RecordView.h"
#include "platform/Colours.h"
#include "platform/ErrorGuard.h"
#include "platform/FormParts.h"
#include "platform/Text.h"
#include "platform/WindowState.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using platform::FromQ;
using platform::Q;
using platform::ToQ;

namespace {

// Indexed by the header's section number, which data() casts to BestiaryColumn: the titles must
// stay in that enumeration's order.
const char* const ColumnTitles[BestiaryColumnCount] = {"Nom", "Niveau", "CA", "PX", "Fréquence", "Climat", "Trésor"};

struct ChoiceControl {
    const char* objectName;
    const char* caption; // with its accelerator
    const char* title; // for the count of ticks and screen readers
    const char* key; // in the settings
};
// Indexed by ChoiceField, like ChoiceButtons, menus_ and filter_.choices, so a row moved here
// would tie a button to another field's values. The keys name entries in the saved settings:
// changing one loses the ticks saved under it.
const ChoiceControl ChoiceControls[ChoiceFieldCount] = {
    {"ButtonFrequence", "&Fréquence", "Fréquence", "frequence"},
    {"ButtonOrganisation", "&Organisation", "Organisation", "organisation"},
    {"ButtonAlignement", "Ali&gnement", "Alignement", "alignement"},
    {"ButtonTaille", "&Taille", "Taille", "taille"},
    {"ButtonIntelligence", "&Intelligence", "Intelligence", "intelligence"},
};

// Beside the dialog's size, under a group of their own.
QString StateKey(const char* name)
{
    return QStringLiteral("dialogues/FormChoixMonstre/bestiaire/") + QLatin1String(name);
}

// A menu of ticks that stays open while values are ticked, by the pointer or the keyboard.
class TTickMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // QMenu would trigger the action and then close. Triggering it here without calling the
        // base class leaves the menu open for the next tick. Entries that can't be ticked, such as
        // the disabled "(aucune valeur)", keep the usual behaviour.
        QAction* action = activeAction();
        if (action && action->isCheckable() && action->isEnabled()) {
            action->trigger();
            return;
        }
        QMenu::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Space, Return and Enter tick the active entry without closing the menu; the other keys,
        // among them Escape and the arrows, go to QMenu.
        QAction* action = activeAction();
        if (action && action->isCheckable() && action->isEnabled()
            && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            action->trigger();
            return;
        }
        QMenu::keyPressEvent(event);
    }
};

} // namespace

// The shown list: rows of the bestiary's lines, a column each for what the table shows.
class TBestiaryModel : public QAbstractTableModel {
public:
    TBestiaryModel(Bestiary& bestiary, QObject* parent)
        : QAbstractTableModel(parent)
        , bestiary_(bestiary)
    {
    }

    // Called with the column and true for a descending order when the view asks for a sort.
    std::function<void(BestiaryColumn, bool)> Sort;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat table: an item has no children, so a valid parent has no rows.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : BestiaryColumnCount;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        const auto column = static_cast<BestiaryColumn>(index.column());
        const bool number
            = column == BestiaryColumn::Level || column == BestiaryColumn::ArmourClass || column == BestiaryColumn::Xp;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
        // The tooltip repeats the cell's text, so that a text cut by a narrow column can still be
        // read whole.
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
        const int lineIndex = rows_[static_cast<std::size_t>(index.row())];
        const RecordView record(bestiary_.Lines()[static_cast<std::size_t>(lineIndex)]);
        switch (column) {
        case BestiaryColumn::Name:
            return ToQ(record.Name());
        case BestiaryColumn::Level:
            // The level isn't taken from the record's text here but from the levels the bestiary
            // holds for the line, hence the line number instead of the record.
            return ToQ(LevelText(bestiary_.Levels(lineIndex)));
        case BestiaryColumn::ArmourClass:
            return ToQ(record.ArmourClass());
        case BestiaryColumn::Xp:
            return ToQ(record.Xp());
        case BestiaryColumn::Frequency:
            return ToQ(record.Frequency());
        case BestiaryColumn::Climate:
            return ToQ(record.Climate());
        case BestiaryColumn::Treasure:
            return ToQ(record.Treasure());
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= BestiaryColumnCount) return {};
        if (role == Qt::DisplayRole) return Q(ColumnTitles[section]);
        return {};
    }

    void sort(int column, Qt::SortOrder order) override
    {
        // Nothing is reordered here. The request goes to the form, which computes the rows again
        // and hands them back through setRows. A column of -1, Qt's way of asking for no sort, is
        // ignored.
        if (Sort && column >= 0 && column < BestiaryColumnCount)
            Sort(static_cast<BestiaryColumn>(column), order == Qt::DescendingOrder);
    }

    void setRows(std::vector<int> rows)
    {
        // The reset makes the view drop its selection and its current row; Show remembers the
        // selected line beforehand and selects it again.
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }

    const std::vector<int>& rows() const { return rows_; }
    const std::string& line(int row) const
    {
        return bestiary_.Lines()[static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)])];
    }

private:
    Bestiary& bestiary_;
    std::vector<int> rows_;
};

// ---------------------------------------------------------------------------------------------
TFormChoixMonstre::TFormChoixMonstre(QWidget* parent)
    : platform::Form(parent)
{
    FormCreate();
}

TFormChoixMonstre::~TFormChoixMonstre() = default;

// Builds the controls, then the layouts, then the connections, and restores the saved state last.
// The order matters in several places: controls are created in tab order, the list's height is
// computed once both columns are filled, and sorting is enabled after the saved sort is known.
void TFormChoixMonstre::FormCreate()
{
    setObjectName("FormChoixMonstre");
    setWindowTitle(Q("Choix d'un monstre..."));
    AllMonsters.clear();

    auto label = [this](const char* caption, QWidget* buddy) {
        auto* l = new QLabel(Q(caption), this);
        l->setBuddy(buddy);
        return l;
    };

    // The search box first: it comes before the list in the tab order.
    EditRecherche = MakeSearchBox(this, &LabelRecherche);
    EditRecherche->installEventFilter(this);

    // The filters on what the database holds.
    EditClimat = new QLineEdit(this);
    EditClimat->setObjectName("EditClimat");
    EditClimat->setPlaceholderText(Q("forêt, marais..."));
    EditClimat->setClearButtonEnabled(true);
    platform::ApplyTextLimit(*EditClimat);
    EditClimat->setAccessibleName(Q("Climat ou terrain"));
    FitPlaceholder(*EditClimat);
    QLabel* labelClimat = label("C&limat / terrain\u00a0:", EditClimat);
    EditTresor = new QLineEdit(this);
    EditTresor->setObjectName("EditTresor");
    EditTresor->setMaxLength(1);
    // The question mark lets the box be empty, which means no filter on the treasure.
    EditTresor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]?")), this));
    EditTresor->setFixedWidth(EditTresor->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 16);
    EditTresor->setAccessibleName(Q("Lettre de trésor"));
    QLabel* labelTresor = label("Tré&sor\u00a0:", EditTresor);
    auto xpBox = [this](const char* name, const char* accessible) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        // The upper bound has nine digits and so fits in an int, which ReadFilterBoxes converts
        // the text to.
        edit->setValidator(new QIntValidator(0, 999999999, edit));
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
        edit->setAccessibleName(Q(accessible));
        return edit;
    };
    EditPXMin = xpBox("EditPXMin", "PX au moins");
    EditPXMax = xpBox("EditPXMax", "PX au plus");
    QLabel* labelPX = label("&PX de", EditPXMin);
    QLabel* labelPXA = label("à", EditPXMax);
    // A button for each choice field, with a menu that starts empty. ChoiceMenu fills it each time
    // it is about to open, so the values offered are those of the database at that moment.
    for (int f = 0; f < ChoiceFieldCount; ++f) {
        const ChoiceControl& c = ChoiceControls[f];
        auto* button = new QToolButton(this);
        button->setObjectName(c.objectName);
        button->setText(Q(c.caption));
        button->setAccessibleName(Q(c.title));
        button->setPopupMode(QToolButton::InstantPopup);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setFocusPolicy(Qt::StrongFocus);
        auto* menu = new TTickMenu(button);
        menu->setObjectName(QLatin1String(c.objectName) + QStringLiteral("Menu"));
        button->setMenu(menu);
        const auto field = static_cast<ChoiceField>(f);
        connect(menu, &QMenu::aboutToShow, this, [this, field] { ChoiceMenu(field); });
        ChoiceButtons[static_cast<std::size_t>(f)] = button;
        menus_[static_cast<std::size_t>(f)] = menu;
    }

    BitBtnEffacerFiltres = platform::MakeFormButton(this, "BitBtnEffacerFiltres", Q("&Effacer les filtres"));

    model_ = new TBestiaryModel(bestiary_, this);
    // Closes the circle of a header click: the view calls the model's sort, the model calls
    // SortBy, and SortBy gives the model its new rows.
    model_->Sort = [this](BestiaryColumn column, bool descending) { SortBy(column, descending); };
    ListBoxMonstres = new TTableMonstres(this);
    ListBoxMonstres->setObjectName("ListBoxMonstres");
    ListBoxMonstres->setAccessibleName(Q("Monstres"));
    ListBoxMonstres->setModel(model_);
    ListBoxMonstres->Search = [this](const std::string& typed, int current) { return Search(typed, current); };
    ListBoxMonstres->SelectRow = [this](int row) { SelectRow(row); };
    QHeaderView* header = ListBoxMonstres->horizontalHeader();
    header->setSortIndicator(0, Qt::AscendingOrder);
    // One width for each column, in the order of ColumnTitles. This comes after setModel, because
    // the header gets its sections from the model. The last column also takes whatever width is
    // left over.
    ListBoxMonstres->SetColumnLetters({20, 6, 4, 6, 13, 26, 6});

    LabelCompte = new QLabel(this);
    LabelCompte->setObjectName("LabelCompte");
    BitBtnHasard = platform::MakeFormButton(this, "BitBtnHasard", Q("Au &hasard"));

    // The 21 boxes: fields 1 to 11 on the left, 12 to 21 on the right.
    QLineEdit** members[field::StandardCount] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8, &Edit9,
        &Edit10, &Edit11, &Edit12, &Edit13, &Edit14, &Edit15, &Edit16, &Edit17, &Edit18, &Edit19, &Edit20, &Edit21};
    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(8);
    boxes->setVerticalSpacing(6);
    boxes->setColumnMinimumWidth(2, 12);
    boxes->setColumnStretch(1, 1);
    boxes->setColumnStretch(4, 1);
    const auto& labels = StandardFieldLabels();
    for (int n = field::FirstStandard; n <= field::LastStandard; ++n) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit%1").arg(n));
        platform::ApplyTextLimit(*edit);
        edit->setMinimumWidth(150);
        *members[n - 1] = edit;
        FieldEdits[static_cast<std::size_t>(n - 1)] = edit;
        auto* fieldLabel = new QLabel(ToQ(labels[static_cast<std::size_t>(n)]), this);
        fieldLabel->setObjectName(QStringLiteral("Label%1").arg(n));
        fieldLabel->setBuddy(edit);
        FieldLabels[static_cast<std::size_t>(n - 1)] = fieldLabel;
        // Field 11 lands in row 10 of the left pair of columns and field 12 in row 0 of the right
        // pair. Column 2 between them is the gap given its width above.
        const int row = n <= 11 ? n - 1 : n - 12;
        const int column = n <= 11 ? 0 : 3;
        boxes->addWidget(fieldLabel, row, column);
        boxes->addWidget(edit, row, column + 1);
    }
    // The hit dice, which the filter reads, in red.
    platform::SetTextColour(FieldLabels[field::HitDice - 1], QPalette::WindowText, Qt::red);
    platform::SetTextColour(Edit12, QPalette::Text, Qt::red);

    // The level filter.
    GroupBoxFiltre = new QGroupBox(Q("Filtre de niveau"), this);
    GroupBoxFiltre->setObjectName("GroupBoxFiltre");
    auto makeBound = [this](const char* name, const char* caption, const char* accessible, QHBoxLayout* row) {
        auto* edit = new QLineEdit(GroupBoxFiltre);
        edit->setObjectName(name);
        edit->setInputMask(QStringLiteral("90; ")); // one digit required, a second one allowed
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);
        edit->setAccessibleName(Q(accessible));
        auto* l = new QLabel(Q(caption), GroupBoxFiltre);
        l->setBuddy(edit);
        row->addWidget(l);
        row->addWidget(edit);
        return edit;
    };
    auto* filter = new QHBoxLayout(GroupBoxFiltre);
    filter->setSpacing(6);
    MaskEditMin = makeBound("MaskEditMin", "Min", "Niveau minimum", filter);
    filter->addSpacing(10);
    MaskEditMax = makeBound("MaskEditMax", "Max", "Niveau maximum", filter);
    filter->addSpacing(14);
    BitBtnFiltrer = new QPushButton(Q("Filtrer !"), GroupBoxFiltre);
    BitBtnFiltrer->setObjectName("BitBtnFiltrer");
    filter->addWidget(BitBtnFiltrer);
    // The widest range the two-digit mask can express.
    MaskEditMin->setText(QStringLiteral("0"));
    MaskEditMax->setText(QStringLiteral("99"));

    BitBtnOk = platform::MakeFormButton(this, "BitBtnOk", Q("OK"), platform::ButtonIcon::Ok);
    BitBtnOk->setDefault(true);
    BitBtnOk->setEnabled(false); // until a monster is selected
    BitBtnAbandon = platform::MakeFormButton(this, "BitBtnAbandon", Q("Abandon"), platform::ButtonIcon::Abort);
    BitBtnAide = platform::MakeFormButton(this, "BitBtnAide", Q("&Aide"), platform::ButtonIcon::Help);
    setEscapeButton(BitBtnAbandon);

    QBoxLayout* buttons
        = platform::ButtonRow({BitBtnOk, BitBtnAbandon, BitBtnAide}, platform::ButtonPlace::BottomRight);

    // On the left, the search and the filters above the list, the count and the draw under it;
    // on the right, the boxes, then the level filter and the buttons.
    auto* filters = new QGridLayout;
    filters->setHorizontalSpacing(6);
    filters->setVerticalSpacing(6);
    filters->setColumnStretch(1, 1);
    filters->addWidget(LabelRecherche, 0, 0);
    filters->addWidget(EditRecherche, 0, 1);
    filters->addWidget(labelClimat, 1, 0);
    filters->addWidget(EditClimat, 1, 1);
    auto* treasureAndXp = new QHBoxLayout;
    treasureAndXp->setSpacing(6);
    treasureAndXp->addWidget(EditTresor);
    treasureAndXp->addSpacing(12);
    treasureAndXp->addWidget(labelPX);
    treasureAndXp->addWidget(EditPXMin);
    treasureAndXp->addWidget(labelPXA);
    treasureAndXp->addWidget(EditPXMax);
    treasureAndXp->addStretch(1);
    filters->addWidget(labelTresor, 2, 0);
    filters->addLayout(treasureAndXp, 2, 1);
    auto* ticks = new QHBoxLayout;
    ticks->setSpacing(6);
    for (std::size_t f = 0; f < 3; ++f) ticks->addWidget(ChoiceButtons[f]);
    ticks->addStretch(1);
    auto* moreTicks = new QHBoxLayout;
    moreTicks->setSpacing(6);
    for (std::size_t f = 3; f < ChoiceButtons.size(); ++f) moreTicks->addWidget(ChoiceButtons[f]);
    moreTicks->addStretch(1);
    moreTicks->addWidget(BitBtnEffacerFiltres);

    // The list takes the room the dialog is given beyond its least size, the boxes widen.
    auto* list = new platform::WholeRowsLayout(ListBoxMonstres, ListBoxMonstres->RowHeight());
    list->SetHeightBesideRows(ListBoxMonstres->HeightBesideRows());
    // A font change alters both the rows' height and the header's, so the layout is told both;
    // with old values it would cut the last row.
    ListBoxMonstres->FontFitted = [this, list] {
        list->SetRowHeight(ListBoxMonstres->RowHeight());
        list->SetHeightBesideRows(ListBoxMonstres->HeightBesideRows());
    };
    auto* underList = new QHBoxLayout;
    underList->setSpacing(6);
    underList->addWidget(LabelCompte, 1);
    underList->addWidget(BitBtnHasard);
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    left->addLayout(filters);
    left->addLayout(ticks);
    left->addLayout(moreTicks);
    left->addSpacing(4);
    left->addLayout(list, 1);
    left->addLayout(underList);

    auto* right = new QVBoxLayout;
    right->setSpacing(12);
    right->addLayout(boxes);
    right->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(GroupBoxFiltre);
    bottom->addLayout(buttons, 1);
    right->addLayout(bottom);

    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(10, 10, 10, 10);
    main->setSpacing(12);
    main->addLayout(left, 1);
    main->addLayout(right, 1);

    // FitListToColumns compares these three layouts, so they are stored before it is called and
    // after they have been filled.
    listLayout_ = list;
    leftColumn_ = left;
    rightColumn_ = right;
    FitListToColumns();
    // Room for the name, the level, the armour class, the XP and the frequency at least.
    int firstColumns = 2 * ListBoxMonstres->frameWidth() + ListBoxMonstres->verticalScrollBar()->sizeHint().width();
    for (BestiaryColumn c : {BestiaryColumn::Name, BestiaryColumn::Level, BestiaryColumn::ArmourClass,
             BestiaryColumn::Xp, BestiaryColumn::Frequency})
        firstColumns += header->sectionSize(static_cast<int>(c));
    ListBoxMonstres->setMinimumWidth(std::max(240, firstColumns));
    LabelCompte->setMinimumWidth(LabelCompte->fontMetrics().horizontalAdvance(Q("100 000 monstres sur 100 000")));
    // The dialog's minimum size follows the layout's, which showEvent relies on when the fonts
    // change.
    main->setSizeConstraint(QLayout::SetMinimumSize);

    // The keyboard goes as the eye reads, in the order the controls were made: row by row, the
    // list, then the boxes column by column and the buttons.

    connect(EditRecherche, &QLineEdit::textChanged, this, &TFormChoixMonstre::EditRechercheChange);
    for (QLineEdit* box : {EditClimat, EditTresor, EditPXMin, EditPXMax})
        connect(box, &QLineEdit::textChanged, this, &TFormChoixMonstre::EditRechercheChange);
    // Covers selection by mouse, keyboard and code alike, since SelectRow goes through the same
    // selection model.
    connect(ListBoxMonstres->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &TFormChoixMonstre::ListBoxMonstresClick);
    // A click on the row already selected changes no selection, so clicked is connected as well.
    // Such a click puts the record's own values back over whatever was typed in the boxes.
    connect(ListBoxMonstres, &QTableView::clicked, this, &TFormChoixMonstre::ListBoxMonstresClick);
    connect(ListBoxMonstres, &TTableMonstres::DblClick, this, &TFormChoixMonstre::ListBoxMonstresDblClick);
    connect(BitBtnFiltrer, &QPushButton::clicked, this, &TFormChoixMonstre::BitBtnFiltrerClick);
    connect(BitBtnEffacerFiltres, &QPushButton::clicked, this, &TFormChoixMonstre::BitBtnEffacerFiltresClick);
    connect(BitBtnHasard, &QPushButton::clicked, this, &TFormChoixMonstre::BitBtnHasardClick);
    connect(BitBtnOk, &QPushButton::clicked, this, [this] { setModalResult(platform::ModalResult::OK); });
    connect(BitBtnAbandon, &QPushButton::clicked, this, [this] { setModalResult(platform::ModalResult::Abort); });
    connect(BitBtnAide, &QPushButton::clicked, this, &TFormChoixMonstre::BitBtnAideClick);

    RestoreState();
    // Enabling the sort makes the view sort at once by the header's indicator. RestoreState must
    // therefore have set the indicator before. The count is written afterwards because that sort
    // goes through Show, which writes one too.
    ListBoxMonstres->setSortingEnabled(true);
    LabelCompte->setText(ToQ(CountText(0, 0)));
    platform::KeepFormSize(*this, QStringLiteral("dialogues/") + objectName());
}

void TFormChoixMonstre::RestoreState()
{
    // Setting the boxes below emits textChanged, and each change would filter the list while half
    // of the state is still the old one. ReadFilterBoxes at the end takes all of them together.
    const QScopedValueRollback<bool> quiet(quiet_, true);
    platform::SettingsFile settings = platform::Settings();
    const QByteArray columns = settings.value(StateKey("colonnes")).toByteArray();
    QHeaderView* header = ListBoxMonstres->horizontalHeader();
    std::vector<int> widths; // as made for this font
    for (int c = 0; c < BestiaryColumnCount; ++c) widths.push_back(header->sectionSize(c));
    if (!columns.isEmpty() && header->restoreState(columns)) {
        // Widths left with another font would cut the titles or waste the room: the sort alone is kept.
        if (settings.value(StateKey("colonnesPolice")).toInt() != ListBoxMonstres->fontMetrics().height())
            for (int c = 0; c < BestiaryColumnCount; ++c) header->resizeSection(c, widths[static_cast<std::size_t>(c)]);
        // A saved sort on a column the table doesn't have falls back to the name, ascending.
        // Otherwise column_ and descending_ take over the header's indicator, as Filtered sorts by
        // them and not by the header.
        const int section = header->sortIndicatorSection();
        if (section >= 0 && section < BestiaryColumnCount) {
            column_ = static_cast<BestiaryColumn>(section);
            descending_ = header->sortIndicatorOrder() == Qt::DescendingOrder;
        } else {
            header->setSortIndicator(0, Qt::AscendingOrder);
        }
    }
    EditRecherche->setText(settings.value(StateKey("recherche")).toString());
    EditClimat->setText(settings.value(StateKey("climat")).toString());
    EditTresor->setText(settings.value(StateKey("tresor")).toString());
    EditPXMin->setText(settings.value(StateKey("pxMin")).toString());
    EditPXMax->setText(settings.value(StateKey("pxMax")).toString());
    // The ticks go straight into filter_; the menus are still empty and take their check marks
    // from it when they open.
    for (int f = 0; f < ChoiceFieldCount; ++f) {
        auto& ticked = filter_.choices[static_cast<std::size_t>(f)];
        for (const QString& value : settings.value(StateKey(ChoiceControls[f].key)).toStringList())
            if (!value.isEmpty()) ticked.push_back(FromQ(value));
    }
    // Two things are kept for the levels: the text in the two boxes, and the bounds last applied
    // with the button. They differ when a bound was typed but not applied. Without any saved entry
    // the boxes keep 0 and 99.
    const QVariant bounds = settings.value(StateKey("niveaux"));
    if (bounds.isValid()) {
        const QStringList texts = bounds.toStringList();
        if (texts.size() == 2) {
            MaskEditMin->setText(texts[0]);
            MaskEditMax->setText(texts[1]);
        }
        filter_.levelFiltered = settings.value(StateKey("niveauxFiltres")).toBool();
        filter_.levelLow = settings.value(StateKey("niveauMin")).toInt();
        filter_.levelHigh = settings.value(StateKey("niveauMax"), -1).toInt();
    }
    ReadFilterBoxes();
    ShowChoiceCaptions();
}

void TFormChoixMonstre::SaveState() const
{
    platform::SettingsFile settings = platform::Settings();
    // Written only when it changed: the settings file is rewritten whole on each change.
    auto keep = [&settings](const char* name, const QVariant& value) {
        if (settings.value(StateKey(name)) != value) settings.setValue(StateKey(name), value);
    };
    keep("colonnes", ListBoxMonstres->horizontalHeader()->saveState());
    keep("colonnesPolice", ListBoxMonstres->fontMetrics().height());
    keep("recherche", EditRecherche->text());
    keep("climat", EditClimat->text());
    keep("tresor", EditTresor->text());
    keep("pxMin", EditPXMin->text());
    keep("pxMax", EditPXMax->text());
    for (int f = 0; f < ChoiceFieldCount; ++f) {
        QStringList values;
        for (const std::string& value : filter_.choices[static_cast<std::size_t>(f)]) values << ToQ(value);
        keep(ChoiceControls[f].key, values);
    }
    // The boxes' text and the bounds in force are saved apart, because typing a bound doesn't
    // apply it.
    keep("niveaux", QStringList{MaskEditMin->text(), MaskEditMax->text()});
    keep("niveauxFiltres", filter_.levelFiltered);
    keep("niveauMin", filter_.levelLow);
    keep("niveauMax", filter_.levelHigh);
}

void TFormChoixMonstre::hideEvent(QHideEvent* event)
{
    // A spontaneous event comes from the window system, as when the window is minimised; the state
    // is saved only when the program itself hides the dialog.
    if (!event->spontaneous()) SaveState();
    platform::Form::hideEvent(event);
}

void TFormChoixMonstre::Prepare()
{
    // Reopening on the same database, the usual case, reuses what was read.
    bestiary_.Read(AllMonsters);
}

void TFormChoixMonstre::Show(std::vector<int> rows, bool keep)
{
    const int selected = SelectedRow();
    // The line number has to be read before setRows replaces the model's rows. Likewise the new
    // position and the count are taken before the vector is moved away.
    const int line = keep && selected >= 0 ? model_->rows()[static_cast<std::size_t>(selected)] : -1;
    const auto kept = line < 0 ? rows.end() : std::find(rows.begin(), rows.end(), line);
    const int row = kept == rows.end() ? -1 : static_cast<int>(kept - rows.begin());
    const std::size_t shown = rows.size();
    model_->setRows(std::move(rows));
    LabelCompte->setText(ToQ(CountText(shown, bestiary_.size())));
    if (row < 0) {
        ListBoxMonstres->scrollToTop();
        // A reset drops the selection without telling.
        ListBoxMonstresClick();
        return;
    }
    // The monster is the same, so its boxes may hold text the user has changed. SelectRow fires
    // the selection signal, and this flag makes the handler stop after enabling OK instead of
    // filling the boxes again.
    const QScopedValueRollback<bool> keepBoxes(keepBoxes_, true);
    SelectRow(row);
}

// The check looks at the boxes themselves because filter_ already holds converted text, in which a
// letter the code page lacks can no longer be recognised.
std::vector<int> TFormChoixMonstre::Filtered()
{
    // A letter outside the code page is in no name, nor in any climate.
    for (const QLineEdit* box : {EditRecherche, EditClimat})
        if (!SearchedText(*box)) return {};
    return bestiary_.Shown(filter_, column_, descending_);
}

void TFormChoixMonstre::ReadFilterBoxes()
{
    filter_.search = FromQ(EditRecherche->text());
    filter_.climate = FromQ(EditClimat->text());
    const std::string letter = FromQ(EditTresor->text().toUpper());
    // "b" becomes 'B'; an empty box gives 0. The range is checked again because setText, used to
    // restore the saved letter, doesn't go through the validator.
    filter_.treasure = letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z' ? letter[0] : 0;
    auto bound = [](const QLineEdit* box) -> std::optional<long long> {
        int value = 0;
        // A box that doesn't hold a number, an empty one included, sets no bound, which is
        // different from a bound of 0.
        if (!TryStrToInt(RemoveSpaces(FromQ(box->text())), value)) return std::nullopt;
        return value;
    };
    filter_.xpLow = bound(EditPXMin);
    filter_.xpHigh = bound(EditPXMax);
}

void TFormChoixMonstre::Refilter() { Show(Filtered(), true); }

void TFormChoixMonstre::FitListToColumns()
{
    // Whole rows only: at the least size the left column is as high as the right one, the list
    // cut down to a number of rows.
    const int beside = leftColumn_->sizeHint().height() - listLayout_->sizeHint().height();
    listLayout_->SetMinimumRows(std::max(4,
        (rightColumn_->sizeHint().height() - beside - listLayout_->HeightForRows(0)) / ListBoxMonstres->RowHeight()));
}

void TFormChoixMonstre::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        // A style sheet gives the controls their fonts only now: the list is fitted to them, and a
        // dialog at its least size stays there.
        const bool least = size() == minimumSize();
        FitListToColumns();
        layout()->activate();
        if (least) resize(minimumSize());
    }
    // On the screen's centre at every showing, wherever it was moved to before.
    if (!event->spontaneous()) {
        const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
        if (screen) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    platform::Form::showEvent(event);
}

void TFormChoixMonstre::FormActivate()
{
    // The database is read first, since both the filter and the count work on what the bestiary
    // holds. The selection of an earlier showing is not kept, so the dialog opens with empty boxes
    // and OK disabled.
    Prepare();
    ReadFilterBoxes();
    Show(Filtered(), false);
    EditRecherche->setFocus();
}

// Shared by the search, climate, treasure and XP boxes: a change in one of them reads them all
// again and filters at once. The level bounds wait for their button.
void TFormChoixMonstre::EditRechercheChange()
{
    if (quiet_) return;
    platform::Guarded([this] {
        ReadFilterBoxes();
        Refilter();
    });
}

bool TFormChoixMonstre::EditRechercheKeyDown(QKeyEvent& key)
{
    // Keys of the numeric keypad carry a modifier of their own; without removing it, the keypad's
    // Enter and arrows would be refused by the next test. With Shift, Ctrl or Alt the key stays
    // with the box.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier) return false;
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The list moves as if it had the keyboard; the typing goes on in the box.
        QApplication::sendEvent(ListBoxMonstres, &key);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Nothing typed keeps Enter as it was: no monster is taken unasked.
        if (SelectedRow() >= 0 || ShownCount() == 0 || NameSearchKey(FromQ(EditRecherche->text())).empty())
            return false;
        // The selection must come first: it enables OK through ListBoxMonstresClick, and click()
        // does nothing on a disabled button.
        SelectRow(0);
        BitBtnOk->click();
        return true;
    default:
        return false;
    }
}

bool TFormChoixMonstre::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the key here; false lets the search box handle it as usual.
    if (watched == EditRecherche && event->type() == QEvent::KeyPress)
        return EditRechercheKeyDown(*static_cast<QKeyEvent*>(event));
    return platform::Form::eventFilter(watched, event);
}

void TFormChoixMonstre::ListBoxMonstresClick()
{
    const int row = SelectedRow();
    // Nothing to take: no monster may seem chosen.
    BitBtnOk->setEnabled(row >= 0);
    // OK is updated before this exit, as it has to follow the selection even when the boxes are
    // kept.
    if (keepBoxes_) return;
    // Without a selection the record is built on an empty view and its values aren't used; the
    // loop clears the boxes instead.
    const RecordView record(row >= 0 ? std::string_view(model_->line(row)) : std::string_view());
    const auto values = record.Standard();
    for (std::size_t k = 0; k < FieldEdits.size(); ++k) {
        QLineEdit* edit = FieldEdits[k];
        if (row < 0) {
            edit->clear();
            continue;
        }
        edit->setText(ToQ(values[k]));
        edit->setCursorPosition(0); // long texts show from their beginning
    }
}

void TFormChoixMonstre::ListBoxMonstresDblClick()
{
    // The table reports a double click anywhere in it, even in an empty list, so a selected row is
    // required.
    if (SelectedRow() >= 0) setModalResult(platform::ModalResult::OK);
}

void TFormChoixMonstre::BitBtnFiltrerClick()
{
    platform::Guarded([this] {
        Prepare(); // the database may have changed since the opening
        int low = 0, high = 0;
        const bool bounds = TryStrToInt(RemoveSpaces(FromQ(MaskEditMin->text())), low)
            && TryStrToInt(RemoveSpaces(FromQ(MaskEditMax->text())), high);
        filter_.levelFiltered = true;
        // Text that isn't a number gives the bounds 1 to 0, the wrong way round, which MeetsBounds
        // refuses for every level.
        filter_.levelLow = bounds ? low : 1;
        filter_.levelHigh = bounds ? high : 0;
        ReadFilterBoxes();
        Show(Filtered(), false);
    });
}

void TFormChoixMonstre::BitBtnEffacerFiltresClick()
{
    platform::Guarded([this] {
        {
            // Without this each cleared box would filter the list in turn. The inner block ends
            // before Refilter, so the list is filtered once, with everything cleared.
            const QScopedValueRollback<bool> quiet(quiet_, true);
            for (QLineEdit* box : {EditRecherche, EditClimat, EditTresor, EditPXMin, EditPXMax}) box->clear();
            MaskEditMin->setText(QStringLiteral("0"));
            MaskEditMax->setText(QStringLiteral("99"));
        }
        // Also drops the ticks and the level bounds in force. ShowChoiceCaptions has to follow, to
        // take the counts off the buttons and the marks out of the menus.
        filter_ = {};
        ShowChoiceCaptions();
        ReadFilterBoxes();
        Refilter();
    });
}

void TFormChoixMonstre::BitBtnHasardClick()
{
    platform::Guarded([this] {
        const int row = RandomRow(ShownCount(), SelectedRow());
        // A negative row means there is none to draw, and the selection stays as it is.
        if (row >= 0) SelectRow(row);
    });
}

void TFormChoixMonstre::BitBtnAideClick()
{
    platform::Guarded([] { platform::ShowHelp("IDH_ChoixMonstre"); });
}

void TFormChoixMonstre::SortBy(BestiaryColumn column, bool descending)
{
    platform::Guarded([&] {
        column_ = column;
        descending_ = descending;
        const Qt::SortOrder order = descending ? Qt::DescendingOrder : Qt::AscendingOrder;
        QHeaderView* header = ListBoxMonstres->horizontalHeader();
        // After a click on a header the indicator already matches. When it doesn't, it is set with
        // the header's signals blocked, because the view answers an indicator change with another
        // sort, which would come back here.
        if (header->sortIndicatorSection() != static_cast<int>(column) || header->sortIndicatorOrder() != order) {
            const QSignalBlocker quiet(header);
            header->setSortIndicator(static_cast<int>(column), order);
        }
        Refilter();
        // The monster selected before the sort is still selected but may have moved far away, so
        // it is brought into view.
        if (SelectedRow() >= 0) ListBoxMonstres->scrollTo(model_->index(SelectedRow(), 0));
    });
}

QMenu* TFormChoixMonstre::ChoiceMenu(ChoiceField field)
{
    const std::size_t f = static_cast<std::size_t>(field);
    QMenu* menu = menus_[f];
    platform::Guarded([&] {
        Prepare();
        // The menu is rebuilt at each opening, and clear() also deletes the actions it owned along
        // with their connections.
        menu->clear();
        // The values the database holds, and any ticked that it no longer holds, to untick.
        std::vector<std::string> values = bestiary_.Values(field);
        for (const std::string& ticked : filter_.choices[f])
            if (std::find(values.begin(), values.end(), ticked) == values.end()) values.push_back(ticked);
        for (const std::string& value : values) {
            QAction* action = menu->addAction(ToQ(value));
            action->setCheckable(true);
            const auto& ticked = filter_.choices[f];
            // Checked before the connection below is made, so that filling the menu doesn't count
            // as the user's ticking. The lambda keeps its own copy of the value, since the vector
            // ends with this call.
            action->setChecked(std::find(ticked.begin(), ticked.end(), value) != ticked.end());
            connect(action, &QAction::toggled, this, [this, field, value](bool on) { SetChoice(field, value, on); });
        }
        if (values.empty()) menu->addAction(Q("(aucune valeur)"))->setEnabled(false);
    });
    return menu;
}

void TFormChoixMonstre::SetChoice(ChoiceField field, const std::string& value, bool ticked)
{
    platform::Guarded([&] {
        auto& values = filter_.choices[static_cast<std::size_t>(field)];
        const auto at = std::find(values.begin(), values.end(), value);
        // Nothing to do when the filter already agrees with the tick. This also keeps a value from
        // entering the list twice and makes sure that erase gets a valid position.
        if (ticked == (at != values.end())) return;
        if (ticked)
            values.push_back(value);
        else
            values.erase(at);
        ShowChoiceCaptions();
        Refilter();
    });
}

void TFormChoixMonstre::ShowChoiceCaptions()
{
    for (int f = 0; f < ChoiceFieldCount; ++f) {
        const auto& ticked = filter_.choices[static_cast<std::size_t>(f)];
        QToolButton* button = ChoiceButtons[static_cast<std::size_t>(f)];
        QString caption = Q(ChoiceControls[f].caption);
        QStringList values;
        for (const std::string& value : ticked) values << ToQ(value);
        // Two ticks on the size show "&Taille (2)"; without ticks the caption stands alone.
        if (!ticked.empty()) caption += QStringLiteral(" (%1)").arg(ticked.size());
        button->setText(caption);
        const QString which = values.isEmpty() ? Q("toutes les valeurs") : values.join(QStringLiteral(", "));
        button->setToolTip(which);
        button->setAccessibleDescription(which);
        // Menus already filled follow the ticks given elsewhere ("Effacer les filtres").
        const QSignalBlocker quiet(menus_[static_cast<std::size_t>(f)]);
        for (QAction* action : menus_[static_cast<std::size_t>(f)]->actions()) {
            if (!action->isCheckable()) continue;
            // Setting the check mark would otherwise emit toggled and call SetChoice from within
            // the update.
            const QSignalBlocker silent(action);
            action->setChecked(values.contains(action->text()));
        }
    }
}

std::string TFormChoixMonstre::GetChosenRecord() const
{
    const int row = SelectedRow();
    if (row < 0) throw EListError(row);
    // A copy: the text of the boxes goes into it field by field, and the bestiary's line stays as
    // it was read.
    std::string record = model_->line(row);
    for (int n = field::FirstStandard; n <= field::LastStandard; ++n)
        record = SetField(record, n, platform::FieldFromQ(FieldEdits[static_cast<std::size_t>(n - 1)]->text()));
    return record;
}

int TFormChoixMonstre::ShownCount() const { return model_->rowCount(); }

const std::string& TFormChoixMonstre::ShownLine(int row) const
{
    // The reference returned leads into the bestiary's own lines, so a caller that needs it after
    // the database is read again has to copy it.
    if (row < 0 || row >= ShownCount()) throw EListError(row);
    return model_->line(row);
}

int TFormChoixMonstre::SelectedRow() const
{
    // The table selects whole rows, one at a time, so the first entry is the only one.
    const QModelIndexList selected = ListBoxMonstres->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void TFormChoixMonstre::SelectRow(int row)
{
    if (row < 0 || row >= ShownCount()) return;
    const QModelIndex index = model_->index(row, 0);
    // Moves the current row and the selection together, so the arrow keys go on from here. It
    // emits selectionChanged when the selection changes, and that fills the boxes.
    ListBoxMonstres->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ListBoxMonstres->scrollTo(index);
}

// Returns the first row at or after "from" whose name key begins with the search key, or -1.
int TFormChoixMonstre::FindFrom(const std::string& searchKey, int from) const
{
    const std::vector<int>& rows = model_->rows();
    if (column_ == BestiaryColumn::Name && !descending_) {
        // In order of name: the first name at or after the key.
        const auto start = rows.begin() + std::clamp<std::ptrdiff_t>(from, 0, static_cast<std::ptrdiff_t>(rows.size()));
        // The binary search relies on the rows being in ascending order of NameKey, true only for
        // this sort. Among "gnoll", "gobelin", "golem", the key "go" stops at "gobelin", row 1.
        // The prefix is still compared, because "gz" would stop at whatever name comes next. A
        // start past the last row finds nothing.
        const auto it = std::lower_bound(
            start, rows.end(), searchKey, [this](int i, const std::string& k) { return bestiary_.NameKey(i) < k; });
        if (it == rows.end() || bestiary_.NameKey(*it).compare(0, searchKey.size(), searchKey) != 0) return -1;
        return static_cast<int>(it - rows.begin());
    }
    // In any other order the names are scattered, so the rows are tried one by one.
    for (std::size_t r = static_cast<std::size_t>(std::max(0, from)); r < rows.size(); ++r)
        if (bestiary_.NameKey(rows[r]).compare(0, searchKey.size(), searchKey) == 0) return static_cast<int>(r);
    return -1;
}

int TFormChoixMonstre::Search(const std::string& typed, int current) const
{
    const std::string key = FrenchSearchKey(typed);
    const int row = FindFrom(key, 0);
    // A name that really begins with the typed text wins, even for a repeated letter. Otherwise
    // only a key made of one letter repeated goes on: "gg" does, "gx" returns -1.
    if (row >= 0 || key.size() < 2 || key.find_first_not_of(key[0]) != std::string::npos) return row;
    // The same letter typed again goes to the next name with that letter, then round again.
    const std::string letter = key.substr(0, 1);
    // With names in "g" at rows 3 and 4 and none in "gg", a second "g" goes from row 3 to row 4,
    // and a third finds nothing after 4 and returns to 3.
    const int next = current >= 0 ? FindFrom(letter, current + 1) : -1;
    return next >= 0 ? next : FindFrom(letter, 0);
}
