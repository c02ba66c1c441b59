#include "database/UnitChoixMonstre.h"

#include "common/Errors.h"
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "common/Numbers.h"
#include "common/FrenchOrder.h"
#include "database/MonsterLevel.h"
#include "platform/Colours.h"
#include "platform/ErrorGuard.h"
#include "platform/FormParts.h"
#include "platform/Text.h"
#include "platform/WindowState.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>

using platform::FromQ;
using platform::Q;
using platform::ToQ;

// The shown list: rows of the form's lines, each showing its name.
class TMonsterListModel : public QAbstractListModel {
public:
    TMonsterListModel(const platform::Lines& lines, QObject* parent)
        : QAbstractListModel(parent)
        , lines_(lines)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
        return ToQ(FieldView(line(index.row()), field::Name));
    }

    void setRows(std::vector<int> rows)
    {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }

    const std::vector<int>& rows() const { return rows_; }
    const std::string& line(int row) const
    {
        return lines_[static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)])];
    }

private:
    const platform::Lines& lines_;
    std::vector<int> rows_;
};

// ---------------------------------------------------------------------------------------------
TFormChoixMonstre::TFormChoixMonstre(QWidget* parent)
    : platform::Form(parent)
{
    FormCreate();
}

TFormChoixMonstre::~TFormChoixMonstre() = default;

void TFormChoixMonstre::FormCreate()
{
    setObjectName("FormChoixMonstre");
    setWindowTitle(Q("Choix d'un monstre..."));
    AllMonsters.clear();

    // The search box first: it comes before the list in the tab order.
    EditRecherche = new QLineEdit(this);
    EditRecherche->setObjectName("EditRecherche");
    EditRecherche->setPlaceholderText(Q("Nom ou partie du nom"));
    EditRecherche->setClearButtonEnabled(true);
    // Room for the whole placeholder whatever the font: the box's hint is 17 "x" with its
    // margins and frame; a pixel each side for the letters' bearings.
    const QFontMetrics metrics = EditRecherche->fontMetrics();
    EditRecherche->setMinimumWidth(EditRecherche->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'))
        + metrics.horizontalAdvance(EditRecherche->placeholderText()) + 2);
    platform::ApplyTextLimit(*EditRecherche);
    EditRecherche->installEventFilter(this);
    LabelRecherche = new QLabel(Q("&Rechercher\u00a0:"), this);
    LabelRecherche->setObjectName("LabelRecherche");
    LabelRecherche->setBuddy(EditRecherche);

    model_ = new TMonsterListModel(lines_, this);
    ListBoxMonstres = new TListBoxMonstres(this);
    ListBoxMonstres->setObjectName("ListBoxMonstres");
    ListBoxMonstres->setModel(model_);
    ListBoxMonstres->DrawItem = [this](QPainter& painter, const QStyleOptionViewItem& option, int row) {
        ListBoxMonstresDrawItem(painter, option, row);
    };
    ListBoxMonstres->Search = [this](const std::string& typed, int current) { return Search(typed, current); };
    ListBoxMonstres->SelectRow = [this](int row) { SelectRow(row); };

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
        edit->setMinimumWidth(190);
        *members[n - 1] = edit;
        FieldEdits[static_cast<std::size_t>(n - 1)] = edit;
        auto* label = new QLabel(ToQ(labels[static_cast<std::size_t>(n)]), this);
        label->setObjectName(QStringLiteral("Label%1").arg(n));
        label->setBuddy(edit);
        FieldLabels[static_cast<std::size_t>(n - 1)] = label;
        const int row = n <= 11 ? n - 1 : n - 12;
        const int column = n <= 11 ? 0 : 3;
        boxes->addWidget(label, row, column);
        boxes->addWidget(edit, row, column + 1);
    }
    // The hit dice, which the filter reads, in red.
    platform::SetTextColour(FieldLabels[field::HitDice - 1], QPalette::WindowText, Qt::red);
    platform::SetTextColour(Edit12, QPalette::Text, Qt::red);

    // The level filter.
    GroupBoxFiltre = new QGroupBox(Q("Filtre de niveau"), this);
    GroupBoxFiltre->setObjectName("GroupBoxFiltre");
    auto makeBound = [this](const char* name, const char* caption, QHBoxLayout* row) {
        auto* edit = new QLineEdit(GroupBoxFiltre);
        edit->setObjectName(name);
        edit->setInputMask(QStringLiteral("90; ")); // one digit required, a second one allowed
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);
        auto* label = new QLabel(Q(caption), GroupBoxFiltre);
        label->setBuddy(edit);
        row->addWidget(label);
        row->addWidget(edit);
        return edit;
    };
    auto* filter = new QHBoxLayout(GroupBoxFiltre);
    filter->setSpacing(6);
    MaskEditMin = makeBound("MaskEditMin", "Min", filter);
    filter->addSpacing(10);
    MaskEditMax = makeBound("MaskEditMax", "Max", filter);
    filter->addSpacing(14);
    BitBtnFiltrer = new QPushButton(Q("Filtrer !"), GroupBoxFiltre);
    BitBtnFiltrer->setObjectName("BitBtnFiltrer");
    filter->addWidget(BitBtnFiltrer);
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

    auto* right = new QVBoxLayout;
    right->setSpacing(12);
    right->addLayout(boxes);
    right->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(GroupBoxFiltre);
    bottom->addLayout(buttons, 1);
    right->addLayout(bottom);

    auto* search = new QHBoxLayout;
    search->setSpacing(6);
    search->addWidget(LabelRecherche);
    search->addWidget(EditRecherche, 1);
    // The list takes the room the dialog is given beyond its least size, the boxes widen.
    auto* list = new platform::WholeRowsLayout(ListBoxMonstres, TListBoxMonstres::RowHeight);
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    left->addLayout(search);
    left->addLayout(list, 1);

    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(10, 10, 10, 10);
    main->setSpacing(12);
    main->addLayout(left, 1);
    main->addLayout(right, 2);

    // Whole rows only: at the least size the search box and the list are as high as the boxes,
    // the list cut down to a number of rows.
    const int above = search->sizeHint().height() + left->spacing();
    list->SetMinimumRows(
        std::max(10, (right->sizeHint().height() - above - list->HeightForRows(0)) / TListBoxMonstres::RowHeight));
    ListBoxMonstres->setMinimumWidth(240);
    main->setSizeConstraint(QLayout::SetMinimumSize);

    connect(EditRecherche, &QLineEdit::textChanged, this, &TFormChoixMonstre::EditRechercheChange);
    connect(ListBoxMonstres->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &TFormChoixMonstre::ListBoxMonstresClick);
    connect(ListBoxMonstres, &QListView::clicked, this, &TFormChoixMonstre::ListBoxMonstresClick);
    connect(ListBoxMonstres, &TListBoxMonstres::DblClick, this, &TFormChoixMonstre::ListBoxMonstresDblClick);
    connect(BitBtnFiltrer, &QPushButton::clicked, this, &TFormChoixMonstre::BitBtnFiltrerClick);
    connect(BitBtnOk, &QPushButton::clicked, this, [this] { setModalResult(platform::ModalResult::OK); });
    connect(BitBtnAbandon, &QPushButton::clicked, this, [this] { setModalResult(platform::ModalResult::Abort); });
    connect(BitBtnAide, &QPushButton::clicked, this, &TFormChoixMonstre::BitBtnAideClick);

    platform::KeepFormSize(*this, QStringLiteral("dialogues/") + objectName());
}

void TFormChoixMonstre::Prepare()
{
    // Reopening on the same database, the usual case, reuses what was read.
    if (prepared_ && lines_ == AllMonsters) return;
    lines_ = AllMonsters;
    const std::size_t n = lines_.size();
    keys_.resize(n);
    levels_.resize(n);
    // The first eight bytes of each key as a number settle most comparisons without reaching
    // for the keys themselves.
    struct Entry {
        std::uint64_t head;
        int index;
    };
    std::vector<Entry> entries(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::string& key = keys_[i];
        FrenchSortKey(FieldView(lines_[i], field::Name), key);
        levels_[i] = MonsterLevels(FieldView(lines_[i], field::HitDice));
        std::uint64_t head = 0;
        for (std::size_t k = 0; k < 8; ++k)
            head = head << 8 | (k < key.size() ? static_cast<unsigned char>(key[k]) : 0u);
        entries[i] = {head, static_cast<int>(i)};
    }
    // Equal names keep their database order.
    std::sort(entries.begin(), entries.end(), [this](const Entry& a, const Entry& b) {
        if (a.head != b.head) return a.head < b.head;
        const int c = keys_[static_cast<std::size_t>(a.index)].compare(keys_[static_cast<std::size_t>(b.index)]);
        return c != 0 ? c < 0 : a.index < b.index;
    });
    sorted_.resize(n);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sorted_[i] = entries[i].index;
        bytes += FieldView(lines_[i], field::Name).size();
    }
    // The names folded for the search box, taken from their keys.
    folded_.clear();
    folded_.reserve(n, bytes * 2);
    for (int i : sorted_) folded_.AppendSortKey(keys_[static_cast<std::size_t>(i)]);
    prepared_ = true;
}

void TFormChoixMonstre::Show(std::vector<int> rows)
{
    model_->setRows(std::move(rows));
    ListBoxMonstres->scrollToTop();
    // A reset drops the selection without telling.
    ListBoxMonstresClick();
}

void TFormChoixMonstre::showEvent(QShowEvent* event)
{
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

std::vector<int> TFormChoixMonstre::Filtered() const
{
    const QString typed = EditRecherche->text();
    const std::string bytes = FromQ(typed);
    std::vector<int> rows;
    // A letter outside the code page is in no name.
    if (ToQ(bytes) != typed) return rows;
    const std::vector<int> found = folded_.Find(NameSearchKey(bytes));
    rows.reserve(found.size());
    for (int position : found) {
        const int i = sorted_[static_cast<std::size_t>(position)];
        if (!levelFiltered_ || MeetsBounds(levels_[static_cast<std::size_t>(i)], low_, high_)) rows.push_back(i);
    }
    return rows;
}

void TFormChoixMonstre::FormActivate()
{
    Prepare();
    levelFiltered_ = false;
    EmptySearchBox();
    Show(sorted_);
    EditRecherche->setFocus();
}

void TFormChoixMonstre::EmptySearchBox()
{
    if (EditRecherche->text().isEmpty()) return;
    {
        // The list is filled by the caller. The box's signal stays on: its clear button and the
        // room of its placeholder follow it.
        const QScopedValueRollback<bool> quiet(emptying_, true);
        EditRecherche->clear();
    }
    // The clear button would fade out over the showing; a new one starts hidden.
    EditRecherche->setClearButtonEnabled(false);
    EditRecherche->setClearButtonEnabled(true);
}

void TFormChoixMonstre::EditRechercheChange()
{
    if (emptying_) return;
    platform::Guarded([this] {
        const int selected = SelectedRow();
        const int line = selected >= 0 ? model_->rows()[static_cast<std::size_t>(selected)] : -1;
        std::vector<int> rows = Filtered();
        const auto kept = std::find(rows.begin(), rows.end(), line);
        if (line < 0 || kept == rows.end()) {
            Show(std::move(rows));
            return;
        }
        const int row = static_cast<int>(kept - rows.begin());
        model_->setRows(std::move(rows));
        const QScopedValueRollback<bool> keep(keepBoxes_, true);
        SelectRow(row);
    });
}

bool TFormChoixMonstre::EditRechercheKeyDown(QKeyEvent& key)
{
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
        SelectRow(0);
        BitBtnOk->click();
        return true;
    default:
        return false;
    }
}

bool TFormChoixMonstre::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditRecherche && event->type() == QEvent::KeyPress)
        return EditRechercheKeyDown(*static_cast<QKeyEvent*>(event));
    return platform::Form::eventFilter(watched, event);
}

void TFormChoixMonstre::ListBoxMonstresDrawItem(QPainter& painter, const QStyleOptionViewItem& option, int row)
{
    TListBoxMonstres::PaintRow(painter, option, ToQ(FieldView(model_->line(row), field::Name)));
}

void TFormChoixMonstre::ListBoxMonstresClick()
{
    const int row = SelectedRow();
    // Nothing to take: no monster may seem chosen.
    BitBtnOk->setEnabled(row >= 0);
    if (keepBoxes_) return;
    for (int n = field::FirstStandard; n <= field::LastStandard; ++n) {
        QLineEdit* edit = FieldEdits[static_cast<std::size_t>(n - 1)];
        if (row < 0) {
            edit->clear();
            continue;
        }
        edit->setText(ToQ(FieldView(model_->line(row), n)));
        edit->setCursorPosition(0); // long texts show from their beginning
    }
}

void TFormChoixMonstre::ListBoxMonstresDblClick()
{
    if (SelectedRow() >= 0) setModalResult(platform::ModalResult::OK);
}

void TFormChoixMonstre::BitBtnFiltrerClick()
{
    platform::Guarded([this] {
        Prepare(); // the database may have changed since the opening
        int low = 0, high = 0;
        const bool bounds = TryStrToInt(RemoveSpaces(FromQ(MaskEditMin->text())), low)
            && TryStrToInt(RemoveSpaces(FromQ(MaskEditMax->text())), high);
        levelFiltered_ = true;
        low_ = bounds ? low : 1;
        high_ = bounds ? high : 0;
        Show(Filtered());
    });
}

void TFormChoixMonstre::BitBtnAideClick()
{
    platform::Guarded([] { platform::ShowHelp("IDH_ChoixMonstre"); });
}

std::string TFormChoixMonstre::GetChosenRecord() const
{
    const int row = SelectedRow();
    if (row < 0) throw EListError(row);
    std::string record = model_->line(row);
    for (int n = field::FirstStandard; n <= field::LastStandard; ++n)
        record = SetField(record, n, platform::FieldFromQ(FieldEdits[static_cast<std::size_t>(n - 1)]->text()));
    return record;
}

int TFormChoixMonstre::ShownCount() const { return model_->rowCount(); }

const std::string& TFormChoixMonstre::ShownLine(int row) const
{
    if (row < 0 || row >= ShownCount()) throw EListError(row);
    return model_->line(row);
}

int TFormChoixMonstre::SelectedRow() const
{
    const QModelIndexList selected = ListBoxMonstres->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void TFormChoixMonstre::SelectRow(int row)
{
    if (row < 0 || row >= ShownCount()) return;
    const QModelIndex index = model_->index(row);
    ListBoxMonstres->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    ListBoxMonstres->scrollTo(index);
}

int TFormChoixMonstre::FindKey(const std::string& searchKey) const
{
    const std::vector<int>& rows = model_->rows();
    const auto it = std::lower_bound(rows.begin(), rows.end(), searchKey,
        [this](int i, const std::string& k) { return keys_[static_cast<std::size_t>(i)] < k; });
    if (it == rows.end() || !StartsWith(*it, searchKey)) return -1;
    return static_cast<int>(it - rows.begin());
}

bool TFormChoixMonstre::StartsWith(int line, const std::string& searchKey) const
{
    return keys_[static_cast<std::size_t>(line)].compare(0, searchKey.size(), searchKey) == 0;
}

int TFormChoixMonstre::Search(const std::string& typed, int current) const
{
    const std::string key = FrenchSearchKey(typed);
    const int row = FindKey(key);
    if (row >= 0 || key.size() < 2 || key.find_first_not_of(key[0]) != std::string::npos) return row;
    // The same letter typed again goes to the next name with that letter, then round again.
    const std::string letter = key.substr(0, 1);
    const int first = FindKey(letter);
    const int next = current + 1;
    if (first >= 0 && next > first && next < ShownCount()
        && StartsWith(model_->rows()[static_cast<std::size_t>(next)], letter))
        return next;
    return first;
}
