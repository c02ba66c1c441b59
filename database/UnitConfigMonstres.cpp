/*
 * Edits a monster database held in memory: a list of records, one of them shown field by field in
 * the edits, with creation, deletion and CSV import and export. The lines live in the list's
 * model, and shown_ is the row whose text is in the edits, -1 when there is none. Typed text
 * reaches its line only through ListBoxMonstresClick, which therefore runs before a change of
 * monster, an export, an import and OK. quiet_ mutes the selection signal while the code itself
 * changes rows or selection. SetItems brings the lines in and Items gives them back.
 */
#include "database/UnitConfigMonstres.h"

#include "common/BestiaryCsv.h"
#include "common/Csv.h"
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "common/FrenchOrder.h"
#include "common/RecordView.h"
#include "database/NameSearch.h"
#include "database/SearchBox.h"
#include "platform/Colours.h"
#include "platform/Cp1252.h"
#include "platform/DialogService.h"
#include "platform/ErrorGuard.h"
#include "platform/FormParts.h"
#include "platform/Text.h"
#include "platform/UnitImport.h"
#include "platform/WindowState.h"

#include <QAbstractListModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <optional>

using platform::Ansi;
using platform::FromQ;
using platform::Q;
using platform::ToQ;

// The list's items: the records themselves, each row showing its name.
class TConfigMonsterModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A list has no children: with a valid parent the answer must be 0, or Qt would take each
        // row for a branch.
        return parent.isValid() ? 0 : static_cast<int>(lines_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
        return ToQ(FieldView(line(index.row()), field::Name));
    }

    const platform::Lines& lines() const { return lines_; }
    // The row is not checked here, so callers pass one below rowCount(). The reference is good
    // only until the lines next change.
    const std::string& line(int row) const { return lines_[static_cast<std::size_t>(row)]; }

    // Replaces all rows at once. The reset makes views forget their selection, so a row number
    // kept outside, such as shown_, means nothing afterwards.
    void assign(platform::Lines lines)
    {
        beginResetModel();
        lines_ = std::move(lines);
        endResetModel();
    }

    void append(std::string line)
    {
        const int row = rowCount();
        // Views must be told before the vector grows. First and last are inclusive, so row, row
        // announces a single new line at the end.
        beginInsertRows({}, row, row);
        lines_.push_back(std::move(line));
        endInsertRows();
    }

    // Changes one line in place. The number of rows and the selection are untouched, so storing a
    // record does not set off another selection change.
    void replace(int row, std::string line)
    {
        lines_[static_cast<std::size_t>(row)] = std::move(line);
        emit dataChanged(index(row), index(row));
    }

    // The rows after this one move up by one: with row 4 removed, the old row 5 becomes row 4. Row
    // numbers kept elsewhere must be dropped or adjusted.
    void remove(int row)
    {
        beginRemoveRows({}, row, row);
        lines_.erase(lines_.begin() + row);
        endRemoveRows();
    }

private:
    // A row number in the list is the index here; the search hides rows but never reorders or
    // removes lines.
    platform::Lines lines_;
};

// ---------------------------------------------------------------------------------------------
TFormConfigMonstres::TFormConfigMonstres(QWidget* parent)
    : platform::Form(parent)
{
    FormCreate();
}

TFormConfigMonstres::~TFormConfigMonstres() = default;

void TFormConfigMonstres::FormCreate()
{
    setObjectName("FormConfigMonstres");
    setWindowTitle(Q("Configuration des Monstres"));

    EditRecherche = MakeSearchBox(this, &LabelRecherche);

    model_ = new TConfigMonsterModel(this);
    ListBoxMonstres = new TListBoxMonstres(this);
    ListBoxMonstres->setObjectName("ListBoxMonstres");
    ListBoxMonstres->setAccessibleName(Q("Monstres de la base"));
    ListBoxMonstres->setModel(model_);
    ListBoxMonstres->DrawItem = [this](QPainter& painter, const QStyleOptionViewItem& option, int row) {
        ListBoxMonstresDrawItem(painter, option, row);
    };
    ListBoxMonstres->Search = [this](const std::string& typed, int current) { return Search(typed, current); };
    // Goes through SelectItem, which is not quiet, so a monster reached by typing is stored and
    // loaded exactly as one reached by a click.
    ListBoxMonstres->SelectRow = [this](int row) { SelectItem(row); };

    // Fields 1 to 11 on the left; the name, then 12 to 21, on the right.
    QLineEdit** members[22] = {&Edit0, &Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8, &Edit9, &Edit10,
        &Edit11, &Edit12, &Edit13, &Edit14, &Edit15, &Edit16, &Edit17, &Edit18, &Edit19, &Edit20, &Edit21};
    auto* boxes = new QGridLayout;
    boxes->setHorizontalSpacing(8);
    boxes->setVerticalSpacing(6);
    boxes->setColumnMinimumWidth(2, 12);
    boxes->setColumnStretch(1, 1);
    boxes->setColumnStretch(4, 1);
    const auto& labels = StandardFieldLabels();
    // The loop writes through members[n], so that table needs an entry for every database field,
    // in field order.
    for (int n = 0; n < field::DatabaseFieldCount; ++n) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit%1").arg(n));
        platform::ApplyTextLimit(*edit);
        edit->setMinimumWidth(190);
        // Stays disabled until a monster is loaded into the edits.
        edit->setEnabled(false);
        *members[n] = edit;
        FieldEdits[static_cast<std::size_t>(n)] = edit;
        auto* label = new QLabel(ToQ(labels[static_cast<std::size_t>(n)]), this);
        label->setObjectName(QStringLiteral("Label%1").arg(n));
        label->setBuddy(edit);
        FieldLabels[static_cast<std::size_t>(n)] = label;
        const bool left = n >= 1 && n <= 11;
        // Field 1 is at row 0 and field 11 at row 10 on the left; on the right the name has row 0,
        // field 12 has row 12 - 11 = 1 and field 21 has row 10. Columns 0 and 3 hold the labels, 1
        // and 4 the edits, 2 the gap.
        const int row = left ? n - 1 : n == 0 ? 0 : n - 11;
        const int column = left ? 0 : 3;
        boxes->addWidget(label, row, column);
        boxes->addWidget(edit, row, column + 1);
    }
    // The name in blue; the hit dice, which the level filter reads, in red.
    platform::SetTextColour(Edit0, QPalette::Text, Qt::blue);
    platform::SetTextColour(FieldLabels[field::Name], QPalette::WindowText, Qt::blue);
    platform::SetTextColour(Edit12, QPalette::Text, Qt::red);
    platform::SetTextColour(FieldLabels[field::HitDice], QPalette::WindowText, Qt::red);

    ButtonNouveau = new QPushButton(Q("Nouveau..."), this);
    ButtonNouveau->setObjectName("ButtonNouveau");
    ButtonNouveau->setToolTip(Q("Créer un nouveau Monstre"));
    ButtonNouveau->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    // Without auto-default, a button that gets the focus does not take the default role from OK.
    ButtonNouveau->setAutoDefault(false);
    BitBtnSupprimer = new QPushButton(Q("Supprimer"), this);
    BitBtnSupprimer->setObjectName("BitBtnSupprimer");
    BitBtnSupprimer->setToolTip(Q("Supprimer le monstre affiché"));
    BitBtnSupprimer->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    BitBtnSupprimer->setAutoDefault(false);
    ButtonImporter = new QPushButton(Q("&Importer..."), this);
    ButtonImporter->setObjectName("ButtonImporter");
    ButtonImporter->setToolTip(Q("Ajouter ou remplacer des monstres depuis un fichier CSV"));
    ButtonImporter->setAutoDefault(false);
    ButtonExporter = new QPushButton(Q("E&xporter..."), this);
    ButtonExporter->setObjectName("ButtonExporter");
    ButtonExporter->setToolTip(Q("Enregistrer la base de monstres dans un fichier CSV"));
    ButtonExporter->setAutoDefault(false);
    BitBtnOk = platform::MakeFormButton(this, "BitBtnOk", Q("OK"), platform::ButtonIcon::Ok);
    BitBtnOk->setDefault(true);
    BitBtnAbandon = platform::MakeFormButton(this, "BitBtnAbandon", Q("Abandon"), platform::ButtonIcon::Abort);
    BitBtnAbandon->setAutoDefault(false);
    BitBtnAide = platform::MakeFormButton(this, "BitBtnAide", Q("&Aide"), platform::ButtonIcon::Help);
    BitBtnAide->setAutoDefault(false);
    setEscapeButton(BitBtnAbandon);

    // The record's own buttons at the left of the row.
    QBoxLayout* buttons = platform::ButtonRow({BitBtnOk, BitBtnAbandon, BitBtnAide});
    int at = 0;
    for (QPushButton* b : {ButtonNouveau, BitBtnSupprimer, ButtonImporter, ButtonExporter}) {
        b->setMinimumWidth(110);
        // Counting up from 0 puts these four before the buttons already in the row while keeping
        // their own order.
        buttons->insertWidget(at++, b);
    }

    // The list takes the room the dialog is given beyond its least size, the edits widen and stay
    // at the top.
    auto* list = new platform::WholeRowsLayout(ListBoxMonstres, ListBoxMonstres->RowHeight());
    auto* search = new QHBoxLayout;
    search->setSpacing(6);
    search->addWidget(LabelRecherche);
    search->addWidget(EditRecherche, 1);
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    left->addLayout(search);
    left->addLayout(list, 1);
    auto* fields = new QVBoxLayout;
    fields->addLayout(boxes);
    fields->addStretch(1);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addLayout(left, 1);
    top->addLayout(fields, 2);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(10, 10, 10, 10);
    main->setSpacing(12);
    main->addLayout(top, 1);
    main->addLayout(buttons);

    // Whole rows only: at the least size the list is as high as the edits, cut down to a number
    // of rows.
    // Measured again when a style sheet gives another font.
    const auto fitRows = [this, list, search, left, boxes] {
        list->SetRowHeight(ListBoxMonstres->RowHeight());
        const int above = search->sizeHint().height() + left->spacing();
        // Takes the height of the edits, less the search row and what the list needs for zero
        // rows, and divides by the row height; the integer division drops a partial row. With 320
        // for the edits, 30 above, 2 for the list and rows of 17, 288 / 17 gives 16 rows. There
        // are never fewer than 10.
        list->SetMinimumRows(
            std::max(10, (boxes->sizeHint().height() - above - list->HeightForRows(0)) / ListBoxMonstres->RowHeight()));
    };
    fitRows();
    ListBoxMonstres->FontFitted = fitRows;
    ListBoxMonstres->setMinimumWidth(240);
    // Keeps the form from being made smaller than its layout needs, including the least number of
    // rows set by fitRows.
    main->setSizeConstraint(QLayout::SetMinimumSize);

    connect(EditRecherche, &QLineEdit::textChanged, this, &TFormConfigMonstres::EditRechercheChange);
    // setModel gives the view a new selection model, so this connection must come after it;
    // setting another model later would need the connection made again.
    connect(ListBoxMonstres->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &TFormConfigMonstres::SelectionChanged);
    connect(ButtonNouveau, &QPushButton::clicked, this, &TFormConfigMonstres::NouveauClick);
    connect(BitBtnSupprimer, &QPushButton::clicked, this, &TFormConfigMonstres::BitBtnSupprimerClick);
    connect(ButtonImporter, &QPushButton::clicked, this, &TFormConfigMonstres::ButtonImporterClick);
    connect(ButtonExporter, &QPushButton::clicked, this, &TFormConfigMonstres::ButtonExporterClick);
    connect(BitBtnOk, &QPushButton::clicked, this, &TFormConfigMonstres::BitBtnOkClick);
    // Only sets the result: lines already stored in the model stay changed, and it is for the
    // caller to disregard them.
    connect(BitBtnAbandon, &QPushButton::clicked, this, [this] { setModalResult(platform::ModalResult::Abort); });
    connect(BitBtnAide, &QPushButton::clicked, this, &TFormConfigMonstres::BitBtnAideClick);

    // The key is built from the object name, so setObjectName must have run before.
    platform::KeepFormSize(*this, QStringLiteral("dialogues/") + objectName());
}

// shown_ still refers to the old lines during the exchange, hence the silence. ResetState then
// clears it before the filter runs, since the filter spares the row shown_ from hiding.
void TFormConfigMonstres::SetItems(platform::Lines lines)
{
    quiet_ = true;
    model_->assign(std::move(lines));
    quiet_ = false;
    ResetState();
    EditRechercheChange();
}

// A reference to the live lines. Text still in the edits is not in them until ListBoxMonstresClick
// has stored it.
const platform::Lines& TFormConfigMonstres::Items() const { return model_->lines(); }

int TFormConfigMonstres::ItemIndex() const
{
    const QModelIndexList selected = ListBoxMonstres->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

// Selects as a user would: the signal leads to ListBoxMonstresClick, which stores the previous
// monster and loads this one. An index outside the list is ignored, and selecting the row already
// selected changes nothing.
void TFormConfigMonstres::SelectItem(int index)
{
    if (index < 0 || index >= model_->rowCount()) return;
    const QModelIndex item = model_->index(index);
    ListBoxMonstres->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    ListBoxMonstres->scrollTo(item);
}

// Moves the selection without storing or loading anything; an index outside the list, such as -1,
// clears it. It leaves quiet_ false, so it must not be called inside a stretch that has to remain
// quiet.
void TFormConfigMonstres::SelectQuietly(int index)
{
    quiet_ = true;
    if (index < 0 || index >= model_->rowCount()) {
        ListBoxMonstres->selectionModel()->clear();
    } else {
        const QModelIndex item = model_->index(index);
        ListBoxMonstres->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
        ListBoxMonstres->scrollTo(item);
    }
    quiet_ = false;
}

void TFormConfigMonstres::SelectionChanged()
{
    if (quiet_) return;
    // A list box keeps its selection: a Ctrl+click on the shown monster would otherwise leave
    // it shown with nothing selected, and the next store would empty it.
    if (ItemIndex() < 0 && shown_ >= 0) {
        SelectQuietly(shown_);
        return;
    }
    ListBoxMonstresClick();
}

// Drops whatever is in the edits without storing it. Callers that need that text must run
// ListBoxMonstresClick first.
void TFormConfigMonstres::ResetState()
{
    SelectQuietly(-1);
    shown_ = -1;
    ShowNothing();
}

void TFormConfigMonstres::ShowNothing()
{
    // Text typed with no monster shown would belong to none and be lost on OK.
    for (QLineEdit* edit : FieldEdits) {
        edit->clear();
        edit->setEnabled(false);
    }
}

void TFormConfigMonstres::FormActivate()
{
    // Clearing sends textChanged only if there was text, and then the filter still spares the old
    // shown_. It is run again below, once shown_ is -1, to cover both cases.
    EditRecherche->clear(); // the whole database at each opening
    ResetState();
    EditRechercheChange();
    ListBoxMonstres->scrollToTop();
    ListBoxMonstres->setFocus();
}

void TFormConfigMonstres::EditRechercheChange()
{
    platform::Guarded([this] {
        const std::optional<std::string> typed = SearchedText(*EditRecherche);
        const std::string key = typed ? NameSearchKey(*typed) : std::string();
        FoldedNames names;
        const int count = model_->rowCount();
        if (typed && !key.empty())
            for (int row = 0; row < count; ++row) names.AppendName(RecordView(model_->line(row), field::Name).Name());
        // Three cases: text with an empty key lets every row through, text with a key starts from
        // none and adds the matches, and no value from SearchedText matches nothing.
        std::vector<std::uint8_t> holds(static_cast<std::size_t>(count), typed && key.empty());
        // Names were appended one for each row from 0, so the positions found are row numbers.
        if (typed && !key.empty())
            for (int row : names.Find(key)) holds[static_cast<std::size_t>(row)] = 1;
        // The monster in the edits stays visible even when it does not match. If rows 1 and 3 of
        // four match and shown_ is 2, only row 0 is hidden. A row spared this way is looked at
        // again only at the next run of the filter.
        for (int row = 0; row < count; ++row)
            ListBoxMonstres->setRowHidden(row, !holds[static_cast<std::size_t>(row)] && row != shown_);
    });
}

bool TFormConfigMonstres::RowShown(int row) const { return !ListBoxMonstres->isRowHidden(row); }

void TFormConfigMonstres::ListBoxMonstresDrawItem(QPainter& painter, const QStyleOptionViewItem& option, int row)
{
    TListBoxMonstres::PaintRow(painter, option, ToQ(FieldView(model_->line(row), field::Name)));
}

// Joins the edits in field order with a separator between fields and none at the end. It always
// writes every database field, so a record that had only a name gets its full number of fields
// once stored.
std::string TFormConfigMonstres::EditedRecord() const
{
    std::string record;
    for (int n = 0; n < field::DatabaseFieldCount; ++n) {
        if (n > 0) record += FieldSeparator;
        record += platform::FieldFromQ(FieldEdits[static_cast<std::size_t>(n)]->text());
    }
    return record;
}

// Stores the edits into the row shown_, then loads the selected row and makes it shown_. With
// shown_ 3 and row 7 clicked, row 3 receives the edits and row 7 fills them. When both are the
// same row it simply stores and reloads, which is how the other commands use it to save pending
// text.
void TFormConfigMonstres::ListBoxMonstresClick()
{
    platform::Guarded([this] {
        const int selected = ItemIndex();
        if (selected < 0 && shown_ == -1) ShowNothing();
        if (shown_ != -1) {
            // A monster still bearing the placeholder name is neither stored nor left: the
            // selection goes back to it, and callers see that shown_ has not moved.
            if (FromQ(Edit0->text()) == NewMonsterName) {
                platform::ShowMessage(Ansi("Vous n'avez pas donné de nom à ce monstre !"));
                // Quietly, because an ordinary selection would call this method again and repeat
                // the message.
                SelectQuietly(shown_);
                // Back to the name, ready to be typed over.
                Edit0->setFocus();
                Edit0->selectAll();
                return;
            }
            model_->replace(shown_, EditedRecord());
        }
        if (selected >= 0) {
            // Read after the store above: when the selected row is the shown one, an earlier
            // reading would bring back the old text.
            const std::string& line = model_->line(selected);
            for (int n = 0; n < field::DatabaseFieldCount; ++n) {
                QLineEdit* edit = FieldEdits[static_cast<std::size_t>(n)];
                edit->setText(ToQ(FieldView(line, n)));
                edit->setCursorPosition(0); // long texts show from their beginning
                edit->setEnabled(true);
            }
            shown_ = selected;
        }
    });
}

void TFormConfigMonstres::NouveauClick()
{
    platform::Guarded([this] {
        model_->append(NewMonsterName);
        // The monster just made, even when an earlier item bears the same name.
        const int row = model_->rowCount() - 1;
        // Quiet, so that the explicit call below is the only one to store the previous monster and
        // load the new one.
        SelectQuietly(row);
        ListBoxMonstresClick();
        // shown_ equals the new row only if the previous monster could be left; otherwise the
        // focus is already on that one's name.
        if (shown_ == row) {
            // The name is typed over the placeholder.
            Edit0->setFocus();
            Edit0->selectAll();
        }
    });
}

void TFormConfigMonstres::BitBtnSupprimerClick()
{
    platform::Guarded([this] {
        if (shown_ == -1) return;
        const std::string name = GetField(model_->line(shown_), field::Name);
        if (platform::MessageDlg("Supprimer le monstre : " + name + " ?", platform::MsgKind::Confirmation,
                platform::mbYes | platform::mbNo)
            != platform::ModalResult::Yes)
            return;
        // Removing the selected row changes the selection while shown_ still names it. Unmuted,
        // that signal would have the form act on a row that is going away.
        quiet_ = true;
        model_->remove(shown_);
        quiet_ = false;
        // The text of the deleted monster must not be stored: with shown_ left as it was, the next
        // click would write it over the line that moved up into its place.
        ResetState();
    });
}

void TFormConfigMonstres::ButtonExporterClick()
{
    platform::Guarded([this] {
        // What the edits hold goes too; a monster not yet named stops it, as it stops a change of monster.
        ListBoxMonstresClick();
        if (shown_ != -1 && FromQ(Edit0->text()) == NewMonsterName) return;
        std::string path;
        if (!csv::AskExportFile("Exporter la base de monstres", "Monstres.csv", path)) return;
        // Exports every line, including those the search hides.
        platform::WriteWholeFile(path, bestiary::ExportCsv(Items()));
        csv::SayExported(Items().size(), "monstre exporté", "monstres exportés", path);
    });
}

void TFormConfigMonstres::ButtonImporterClick()
{
    platform::Guarded([this] {
        // Stores pending text first, so that names are compared with the list as the user sees it
        // and nothing typed is lost when the list is replaced.
        ListBoxMonstresClick();
        if (shown_ != -1 && FromQ(Edit0->text()) == NewMonsterName) return;
        std::string path, bytes;
        if (!csv::AskImportFile("Importer des monstres", path, bytes)) return;
        const bestiary::CsvMonsters file = bestiary::ReadCsv(bytes);
        bytes = std::string();
        if (!file.fatal.empty()) return csv::SayNotImported(path, file.fatal);
        // Works out a complete result from the current lines without changing them, so it can be
        // run for the list of same names, for each preview and for the final import.
        auto importAs
            = [this, &file](const csv::SameNameChoices& choices) { return bestiary::Import(Items(), file, choices); };
        // Made at the first import and reused; as a child of this form it is deleted with it.
        if (!FormImport) {
            FormImport = new TFormImport(this);
            FormImport->setHelpContext("IDH_ConfigMonstres");
        }
        // The callback refers to local variables of this function, so it must not be called once
        // the function has returned.
        FormImport->Setup("Importer des monstres : " + platform::ShownPath(platform::FileNameOf(path)),
            importAs(csv::SameName::Ignore).sameNames, [&](const csv::SameNameChoices& choices) {
                const bestiary::ImportResult result = importAs(choices);
                // The flag is true only when the import would change something: not refused as a
                // whole, and at least one monster added or replaced. Three added and none replaced
                // gives true, none of either gives false.
                return TFormImport::Report{bestiary::ImportReport(file, result),
                    result.refusedWhole.empty() && result.added + result.replaced > 0};
            });
        if (FormImport->ShowModal() != platform::ModalResult::OK) return;
        bestiary::ImportResult result = importAs(FormImport->Choices());
        // The only point where an import touches the list. SetItems also clears shown_, whose row
        // number may no longer fit the new lines.
        if (result.refusedWhole.empty()) SetItems(std::move(result.lines));
    });
}

void TFormConfigMonstres::BitBtnOkClick()
{
    // Stores the last edits before the dialog closes, so that the caller finds them in Items.
    ListBoxMonstresClick();
    setModalResult(platform::ModalResult::OK);
}

void TFormConfigMonstres::BitBtnAideClick()
{
    platform::Guarded([] { platform::ShowHelp("IDH_ConfigMonstres"); });
}

// Finds the row for text typed on the list, or -1. Hidden rows are passed over, so typing moves
// only among the monsters the search box lets through.
int TFormConfigMonstres::Search(const std::string& typed, int current) const
{
    const std::string key = FrenchSearchKey(typed);
    const int count = model_->rowCount();
    if (key.empty() || count == 0) return -1;
    auto startsWith = [this](int row, const std::string& k) {
        // Every byte of a name gives at least one byte of its key.
        if (!RowShown(row)) return false;
        const std::string_view name = FieldView(model_->line(row), field::Name);
        // A prefix of k.size() bytes gives a key at least that long, enough to decide without
        // converting the whole name.
        return FrenchSearchKey(name.substr(0, k.size())).compare(0, k.size(), k) == 0;
    };
    // The first name from `from` on, round the list once.
    auto find = [&](int from, const std::string& k) {
        for (int i = 0; i < count; ++i) {
            // The remainder brings the search back to the top, and also covers a start just past
            // the last row, as when current is the last one.
            const int row = (from + i) % count;
            if (startsWith(row, k)) return row;
        }
        return -1;
    };
    // A first letter moves on to the next name with it; more letters may stay on the current
    // name, which already starts with the letters before.
    const int here = std::max(current, 0);
    const int row = key.size() == 1 ? find(current + 1, key) : find(here, key);
    // Reached with no match and one letter repeated, as in "oo". With Ogre, Orque and Troll and
    // Ogre current, no name starts with "oo", so the search for "o" from row 1 gives Orque; from
    // Orque it passes Troll and returns to Ogre. Text with different letters, such as "ox", gives
    // -1 instead.
    if (row >= 0 || key.find_first_not_of(key[0]) != std::string::npos) return row;
    // The same letter typed again goes to the next name with that letter.
    return find(current + 1, key.substr(0, 1));
}
