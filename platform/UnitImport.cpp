/*
 * Builds the import form and the two-column table of names behind it, and keeps the report in step
 * with the choices made. A choice comes in through a cell's list or through a radio button; both
 * write to the model, whose dataChanged signal runs ChoixChange. That method sets the radio
 * buttons from the model, asks the stored callback for a new report and enables OK by its answer.
 * The model thus holds the state, and the widgets mirror it. Setup must come before the form is
 * shown, since it fills the model and supplies the callback.
 */
#include "platform/UnitImport.h"

#include "platform/FormParts.h"
#include "platform/Text.h"
#include "platform/WindowState.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using platform::Q;
using platform::SameName;

namespace {

// Numbers 0 to 2 are cast to SameName, in the editor's list, in setData and in the column's width,
// so the enumerators must be those three values without a gap. A new choice needs this count and
// ChoiceLabel changed together.
constexpr int ChoiceKinds = 3;
// Name of the dynamic property that keeps the starting choice on the editor itself, so the
// delegate holds no state of its own.
constexpr const char* ChoiceBefore = "choixAvant";

// Replace leaves the switch for the last return, so a value outside the enumerators also gets a
// label and the function returns on every path.
QString ChoiceLabel(SameName choice)
{
    switch (choice) {
    case SameName::KeepBoth:
        return Q("Garder les deux");
    case SameName::Ignore:
        return Q("Ignorer");
    case SameName::Replace:
        break;
    }
    return Q("Remplacer");
}

// The choice of a name, edited in a list of the three.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The position in the list is the choice's int value, which lets setEditorData and
    // setModelData pass it to and from the model without a table. The signal is connected after
    // the items are added: the first addItem makes entry 0 current, and that change must not be
    // committed as the user's choice.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* box = new QComboBox(parent);
        for (int c = 0; c < ChoiceKinds; ++c) box->addItem(ChoiceLabel(static_cast<SameName>(c)));
        box->setProperty(ChoiceBefore, index.data(Qt::EditRole)); // what Escape gives back
        box->setAccessibleName(Q("Choix pour « ")
            + index.sibling(index.row(), platform::SameNameModel::NameColumn).data().toString() + Q(" »"));
        // The report follows the choice as it changes, before the editor closes.
        connect(box, &QComboBox::currentIndexChanged, this,
            [this, box] { const_cast<ChoiceDelegate*>(this)->commitData(box); });
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // Loading the model's value is not a choice by the user; without the blocker the change of
        // index would be committed straight back to the model.
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(index.data(Qt::EditRole).toInt());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentIndex(), Qt::EditRole);
    }
    // Enter closes the list at once (Qt would close it later, from the event loop), and goes no
    // further: it does not take the import too.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // The type test comes first because the Enter branch casts the object to QWidget. Escape
        // does not return here: putting the old index back commits it through currentIndexChanged,
        // then the base class closes the editor.
        if (event->type() == QEvent::KeyPress && object->isWidgetType()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                // The choice as it was before the list opened; the form stays open.
                if (auto* box = qobject_cast<QComboBox*>(object))
                    box->setCurrentIndex(box->property(ChoiceBefore).toInt());
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto* editor = static_cast<QWidget*>(object);
                // Commit comes before close, while the editor still belongs to the cell. If the
                // choice was already committed as it changed, setData finds the same value and
                // emits nothing, so the report is not built twice.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

} // namespace

namespace platform {

// Both vectors change between the begin and end calls, so a view does not see them with different
// lengths. A reset emits no dataChanged and clears the view's current cell; Setup makes up for
// both.
void SameNameModel::Reset(std::vector<std::string> names)
{
    beginResetModel();
    names_ = std::move(names);
    choices_.assign(names_.size(), SameName::Replace);
    endResetModel();
}

// One signal covers the whole column, so a thousand names cost one new report instead of a
// thousand. With no rows the last index would be row -1, hence the early return.
void SameNameModel::SetAll(SameName choice)
{
    if (choices_.empty()) return;
    std::fill(choices_.begin(), choices_.end(), choice);
    emit dataChanged(index(0, ChoiceColumn), index(rowCount() - 1, ChoiceColumn));
}

int SameNameModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

int SameNameModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

// A choice cell answers with its label for display, its int for editing, and the name with the
// choice for a screen reader: a row "Azote" set to Ignore reads "Azote : ignorer".
QVariant SameNameModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (index.column() == NameColumn) {
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return ToQ(names_[row]);
        return {};
    }
    const SameName choice = choices_[row];
    switch (role) {
    case Qt::DisplayRole:
        return ChoiceLabel(choice);
    case Qt::EditRole:
        return static_cast<int>(choice);
    case Qt::AccessibleTextRole:
        return ToQ(names_[row]) + Q(" : ") + ChoiceLabel(choice).toLower();
    default:
        return {};
    }
}

bool SameNameModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != ChoiceColumn || role != Qt::EditRole) return false;
    const int kind = value.toInt();
    // The range is checked before the cast, so the vector holds known choices only: 3, or the -1
    // of a list without selection, is refused.
    if (kind < 0 || kind >= ChoiceKinds) return false;
    SameName& choice = choices_[static_cast<std::size_t>(index.row())];
    // An unchanged value counts as accepted but emits nothing, which spares a new report.
    if (choice == static_cast<SameName>(kind)) return true;
    choice = static_cast<SameName>(kind);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags SameNameModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ChoiceColumn) flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant SameNameModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == NameColumn ? Q("Nom") : Q("Choix");
}

} // namespace platform

TFormImport::TFormImport(QWidget* parent)
    : platform::Form(parent)
{
    setObjectName("FormImport");
    MemoRapport = new QPlainTextEdit(this);
    MemoRapport->setObjectName("MemoRapport");
    MemoRapport->setReadOnly(true);
    MemoRapport->setAccessibleName(Q("Rapport de l'import"));
    MemoRapport->setMinimumSize(560, 200);

    GroupBoxMemeNom = new QGroupBox(Q("Pour un nom déjà présent"), this);
    GroupBoxMemeNom->setObjectName("GroupBoxMemeNom");
    auto* allLabel = new QLabel(Q("Pour tous :"), GroupBoxMemeNom);
    RadioButtonRemplacer = new QRadioButton(Q("&Remplacer"), GroupBoxMemeNom);
    RadioButtonRemplacer->setObjectName("RadioButtonRemplacer");
    RadioButtonGarderLesDeux = new QRadioButton(Q("&Garder les deux (le nouveau renommé « … (2) »)"), GroupBoxMemeNom);
    RadioButtonGarderLesDeux->setObjectName("RadioButtonGarderLesDeux");
    RadioButtonIgnorer = new QRadioButton(Q("&Ignorer"), GroupBoxMemeNom);
    RadioButtonIgnorer->setObjectName("RadioButtonIgnorer");
    RadioButtonRemplacer->setChecked(true);
    for (QRadioButton* b : {RadioButtonRemplacer, RadioButtonGarderLesDeux, RadioButtonIgnorer})
        b->setAccessibleDescription(Q("Le même choix pour tous les noms déjà présents"));

    Noms = new platform::SameNameModel(this);
    auto* eachLabel = new QLabel(Q("Pour &chacun :"), GroupBoxMemeNom);
    TableViewMemeNom = new QTableView(GroupBoxMemeNom);
    TableViewMemeNom->setObjectName("TableViewMemeNom");
    TableViewMemeNom->setModel(Noms);
    // The view does not take ownership of a delegate; the parent given here is what deletes it.
    TableViewMemeNom->setItemDelegateForColumn(
        platform::SameNameModel::ChoiceColumn, new ChoiceDelegate(TableViewMemeNom));
    TableViewMemeNom->setAccessibleName(Q("Noms déjà présents"));
    TableViewMemeNom->setAccessibleDescription(
        Q("Flèches pour changer de nom, F2 ou l'initiale du choix pour le changer"));
    TableViewMemeNom->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets a letter open the list and pass on to it, where it picks the entry by its
    // initial; the three labels start with different letters.
    TableViewMemeNom->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    TableViewMemeNom->setTabKeyNavigation(false); // Tab goes on to OK, not through thousands of rows
    TableViewMemeNom->setWordWrap(false);
    TableViewMemeNom->verticalHeader()->hide();
    // Sizes fixed once: measuring thousands of rows at each change would make the list slow.
    TableViewMemeNom->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    TableViewMemeNom->verticalHeader()->setDefaultSectionSize(TableViewMemeNom->fontMetrics().height() + 6);
    QHeaderView* columns = TableViewMemeNom->horizontalHeader();
    columns->setSectionResizeMode(platform::SameNameModel::NameColumn, QHeaderView::Stretch);
    columns->setSectionResizeMode(platform::SameNameModel::ChoiceColumn, QHeaderView::Fixed);
    // The column takes the widest of its header and the three labels: with a widest text of 70
    // pixels it gets 110.
    int choiceWidth = columns->fontMetrics().horizontalAdvance(Q("Choix"));
    for (int c = 0; c < ChoiceKinds; ++c)
        choiceWidth = std::max(
            choiceWidth, TableViewMemeNom->fontMetrics().horizontalAdvance(ChoiceLabel(static_cast<SameName>(c))));
    columns->resizeSection(platform::SameNameModel::ChoiceColumn, choiceWidth + 40); // room for the list's arrow
    TableViewMemeNom->setMinimumHeight(140);
    eachLabel->setBuddy(TableViewMemeNom);
    // Only the choice takes the keys: a name is not edited.
    connect(TableViewMemeNom->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current) {
            // Setting the current cell runs this handler again, but then the column is already the
            // choice's, so it stops there.
            if (current.isValid() && current.column() != platform::SameNameModel::ChoiceColumn)
                TableViewMemeNom->setCurrentIndex(current.siblingAtColumn(platform::SameNameModel::ChoiceColumn));
        });
    connect(Noms, &QAbstractItemModel::dataChanged, this, [this] { ChoixChange(); });

    auto* all = new QHBoxLayout;
    all->addWidget(allLabel);
    for (QRadioButton* b : {RadioButtonRemplacer, RadioButtonGarderLesDeux, RadioButtonIgnorer}) {
        all->addWidget(b);
        // It must be clicked and not toggled: ChoixChange checks and unchecks these buttons
        // itself, and toggled would then call SetAll and overwrite the choices made name by name.
        connect(b, &QRadioButton::clicked, this, [this, b] {
            Noms->SetAll(b == RadioButtonIgnorer    ? SameName::Ignore
                    : b == RadioButtonGarderLesDeux ? SameName::KeepBoth
                                                    : SameName::Replace);
        });
    }
    all->addStretch(1);
    auto* choices = new QVBoxLayout(GroupBoxMemeNom);
    choices->addLayout(all);
    choices->addWidget(eachLabel);
    choices->addWidget(TableViewMemeNom, 1);

    BitBtnOk = platform::MakeFormButton(this, "BitBtnOk", Q("OK"), platform::ButtonIcon::Ok);
    BitBtnOk->setDefault(true);
    ButtonAnnuler = platform::MakeFormButton(this, "ButtonAnnuler", Q("Annuler"), platform::ButtonIcon::Cancel);
    ButtonAnnuler->setAutoDefault(false);
    setEscapeButton(ButtonAnnuler);
    connect(BitBtnOk, &QPushButton::clicked, this, [this] { setModalResult(platform::ModalResult::OK); });
    connect(ButtonAnnuler, &QPushButton::clicked, this, [this] { setModalResult(platform::ModalResult::Cancel); });

    setTabOrder(MemoRapport, RadioButtonRemplacer);
    setTabOrder(RadioButtonRemplacer, RadioButtonGarderLesDeux);
    setTabOrder(RadioButtonGarderLesDeux, RadioButtonIgnorer);
    setTabOrder(RadioButtonIgnorer, TableViewMemeNom);
    setTabOrder(TableViewMemeNom, BitBtnOk);
    setTabOrder(BitBtnOk, ButtonAnnuler);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(10, 10, 10, 10);
    main->setSpacing(12);
    main->addWidget(MemoRapport, 1);
    main->addWidget(GroupBoxMemeNom, 1);
    main->addLayout(platform::ButtonRow({BitBtnOk, ButtonAnnuler}));
    // The key becomes "dialogues/FormImport", so the object name has to be set before this call.
    platform::KeepFormSize(*this, QStringLiteral("dialogues/") + objectName());
}

void TFormImport::Setup(
    const std::string& title, std::vector<std::string> sameNames, std::function<Report(const SameNameChoices&)> report)
{
    setWindowTitle(platform::ToQ(title));
    report_ = std::move(report);
    // The names are tested here, before the move into Reset empties the vector.
    GroupBoxMemeNom->setVisible(!sameNames.empty());
    Noms->Reset(std::move(sameNames));
    if (Noms->rowCount() > 0) TableViewMemeNom->setCurrentIndex(Noms->index(0, platform::SameNameModel::ChoiceColumn));
    // Reset does not emit dataChanged, so the first report is asked for here, also when there are
    // no names.
    ChoixChange();
}

TFormImport::SameNameChoices TFormImport::Choices() const
{
    SameNameChoices choices;
    choices.each = Noms->Choices();
    return choices;
}

void TFormImport::ChoixChange()
{
    // The choice for all shows the names' one when they agree, none otherwise.
    const std::vector<SameName>& each = Noms->Choices();
    // Looks for two neighbours that differ: Replace, Replace, Ignore gives a pair at the second
    // name, so no button is checked. An empty list or a single name counts as agreeing.
    const bool agree = std::adjacent_find(each.begin(), each.end(), std::not_equal_to<>()) == each.end();
    const SameName common = each.empty() ? SameName::Replace : each.front();
    for (QRadioButton* b : {RadioButtonRemplacer, RadioButtonGarderLesDeux, RadioButtonIgnorer}) {
        const bool on = agree
            && common
                == (b == RadioButtonIgnorer             ? SameName::Ignore
                        : b == RadioButtonGarderLesDeux ? SameName::KeepBoth
                                                        : SameName::Replace);
        if (b->isChecked() == on) continue;
        // An exclusive group refuses to uncheck its checked button. While exclusion is off,
        // checking one button does not uncheck the others, so the loop sets each by itself.
        b->setAutoExclusive(false); // so that none may be checked
        b->setChecked(on);
        b->setAutoExclusive(true);
    }
    // Before Setup there is no callback, and calling an empty std::function would throw.
    if (!report_) return;
    const Report report = report_(Choices());
    MemoRapport->setPlainText(platform::ToQ(report.text));
    BitBtnOk->setEnabled(report.changes);
}
