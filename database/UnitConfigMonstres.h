#pragma once
// The monster database editor: the database as a list of names in database order, searched by
// part of a name as in the chooser, the shown monster's 22 fields in 22 edits; new monsters, changes and deletions stay
// in the dialog's own list until the caller takes it over after OK.
#include "common/MonsterRecord.h"
#include "database/ListBoxMonstres.h"
#include "platform/Form.h"
#include "platform/LineFile.h"

#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QStyleOptionViewItem;
class TConfigMonsterModel;

class TFormConfigMonstres : public platform::Form {
    Q_OBJECT
public:
    explicit TFormConfigMonstres(QWidget* parent = nullptr);
    ~TFormConfigMonstres() override;

    // The name of a monster just created and not yet named.
    static constexpr const char* NewMonsterName = "<Nouveau Monstre>";

    QLabel* LabelRecherche = nullptr;
    QLineEdit* EditRecherche = nullptr; // part of a name, above the list, as in the chooser
    TListBoxMonstres* ListBoxMonstres = nullptr;
    std::array<QLineEdit*, field::DatabaseFieldCount> FieldEdits{}; // Edit0 .. Edit21: fields 0 to 21
    QLineEdit *Edit0 = nullptr, *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr,
              *Edit5 = nullptr, *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr,
              *Edit10 = nullptr, *Edit11 = nullptr, *Edit12 = nullptr, *Edit13 = nullptr, *Edit14 = nullptr,
              *Edit15 = nullptr, *Edit16 = nullptr, *Edit17 = nullptr, *Edit18 = nullptr, *Edit19 = nullptr,
              *Edit20 = nullptr, *Edit21 = nullptr;
    std::array<QLabel*, field::DatabaseFieldCount> FieldLabels{};
    QPushButton* ButtonNouveau = nullptr;
    QPushButton* BitBtnSupprimer = nullptr;
    QPushButton* BitBtnOk = nullptr;
    QPushButton* BitBtnAbandon = nullptr;
    QPushButton* BitBtnAide = nullptr;

    // The list's items: whole records, in database order. Filling the list leaves nothing
    // shown and nothing selected.
    void SetItems(platform::Lines lines);
    const platform::Lines& Items() const;
    // The selected item, -1 when none.
    int ItemIndex() const;
    // Selects an item as a click does: when the selection changes, ListBoxMonstresClick runs.
    void SelectItem(int index);
    // The item whose fields the edits hold; -1 when none.
    int ShownPosition() const { return shown_; }

    // Nothing shown, nothing selected, the edits emptied.
    void FormActivate() override;
    void ListBoxMonstresDrawItem(QPainter& painter, const QStyleOptionViewItem& option, int row);
    // The list keeps the names that hold the typed text (and the monster shown), by the rule of
    // the chooser's search box.
    void EditRechercheChange();
    // Whether a row is shown by the search.
    bool RowShown(int row) const;
    // The selection changed: stores the shown monster (unless it is still unnamed) and shows the
    // selected one.
    void ListBoxMonstresClick();
    void NouveauClick();
    void BitBtnSupprimerClick();
    // Stores the shown monster and closes with OK.
    void BitBtnOkClick();
    void BitBtnAideClick();

private:
    void FormCreate();
    void ResetState();
    // The edits emptied and disabled: no monster is shown.
    void ShowNothing();
    // Moves the selection without running the handler; -1 clears it.
    void SelectQuietly(int index);
    void SelectionChanged();
    // The 22 edits as one record.
    std::string EditedRecord() const;
    // Keyboard search in database order: the next name that starts with the text typed.
    int Search(const std::string& typed, int current) const;

    TConfigMonsterModel* model_ = nullptr; // owned by the form
    int shown_ = -1;
    bool quiet_ = false; // the selection is being moved by the form itself
};
