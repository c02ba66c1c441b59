#pragma once
// The monster chooser, a bestiary: the database as a table of columns to sort, filtered by part
// of a name, level, climate, the values of a few fields, a treasure letter and a range of XP,
// with a count of the monsters shown and a draw among them; the selected monster's standard
// data in 21 boxes that may be corrected before it is taken. Filters, search, columns and sort
// are kept from one showing, and one run, to the next.
#include "common/MonsterRecord.h"
#include "database/Bestiary.h"
#include "database/TableMonstres.h"
#include "platform/Form.h"
#include "platform/LineFile.h"

#include <array>
#include <string>
#include <vector>

class QBoxLayout;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TBestiaryModel;
namespace platform {
class WholeRowsLayout;
}

class TFormChoixMonstre : public platform::Form {
    Q_OBJECT
public:
    explicit TFormChoixMonstre(QWidget* parent = nullptr);
    ~TFormChoixMonstre() override;

    // The database lines, in database order; replaced by the caller before each showing.
    platform::Lines AllMonsters;

    QLabel* LabelRecherche = nullptr;
    QLineEdit* EditRecherche = nullptr; // part of a name, above the list
    TTableMonstres* ListBoxMonstres = nullptr;
    std::array<QLineEdit*, field::StandardCount> FieldEdits{}; // Edit1 .. Edit21: fields 1 to 21
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr,
              *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr, *Edit10 = nullptr,
              *Edit11 = nullptr, *Edit12 = nullptr, *Edit13 = nullptr, *Edit14 = nullptr, *Edit15 = nullptr,
              *Edit16 = nullptr, *Edit17 = nullptr, *Edit18 = nullptr, *Edit19 = nullptr, *Edit20 = nullptr,
              *Edit21 = nullptr;
    std::array<QLabel*, field::StandardCount> FieldLabels{};
    QGroupBox* GroupBoxFiltre = nullptr;
    QLineEdit* MaskEditMin = nullptr;
    QLineEdit* MaskEditMax = nullptr;
    QPushButton* BitBtnFiltrer = nullptr;
    QLineEdit* EditClimat = nullptr; // part of the climate and terrain
    QLineEdit* EditTresor = nullptr; // a treasure letter
    QLineEdit* EditPXMin = nullptr;
    QLineEdit* EditPXMax = nullptr;
    // Fréquence, Organisation, Alignement, Taille, Intelligence: each a menu of ticks.
    std::array<QToolButton*, ChoiceFieldCount> ChoiceButtons{};
    QPushButton* BitBtnEffacerFiltres = nullptr;
    QLabel* LabelCompte = nullptr; // "37 monstres sur 208"
    QPushButton* BitBtnHasard = nullptr;
    QPushButton* BitBtnOk = nullptr;
    QPushButton* BitBtnAbandon = nullptr;
    QPushButton* BitBtnAide = nullptr;

    // Shows the monsters the filters and the search let through, in the order of the sorted
    // column, none selected, the boxes empty, the keyboard in the search box.
    void FormActivate() override;
    // Shows the monsters whose name holds the typed text (and that pass the filters); a monster
    // selected and still shown stays selected, its boxes as they are. The other filters' boxes
    // and ticks do the same.
    void EditRechercheChange();
    // Keys of the search box: the arrows and pages move in the list; Enter with nothing
    // selected takes the first monster shown. True when the key was used.
    bool EditRechercheKeyDown(QKeyEvent& key);
    // Shows the selected line in the boxes; with none, empties them and disables OK.
    void ListBoxMonstresClick();
    // OK, as the button, when a line is selected.
    void ListBoxMonstresDblClick();
    void BitBtnFiltrerClick();
    void BitBtnEffacerFiltresClick();
    // Selects a monster drawn among those shown, another than the selected one.
    void BitBtnHasardClick();
    void BitBtnAideClick();
    // Sorts by a column: its order, or the reverse.
    void SortBy(BestiaryColumn column, bool descending);
    // The menu of a field's ticks, filled with the values the database holds (and those ticked).
    QMenu* ChoiceMenu(ChoiceField field);
    // Ticks or unticks a value of a field, as its menu does.
    void SetChoice(ChoiceField field, const std::string& value, bool ticked);

    // The selected line with fields 1 to 21 taken from the boxes. Throws EListError(-1) when
    // nothing is selected.
    std::string GetChosenRecord() const;

    // The shown list.
    int ShownCount() const;
    const std::string& ShownLine(int row) const; // throws EListError outside the list
    int SelectedRow() const; // -1 when none
    void SelectRow(int row); // as a click on that row
    const BestiaryFilter& Filter() const { return filter_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    // Reads AllMonsters, unless it is what was read last.
    void Prepare();
    // Shows the rows; keep: the selected monster stays selected when it is still shown.
    void Show(std::vector<int> rows, bool keep);
    // Shows what the filters let through now.
    void Refilter();
    std::vector<int> Filtered();
    void ShowChoiceCaptions();
    // What the boxes of the filters say, into the filter.
    void ReadFilterBoxes();
    // Keyboard search: the typed text's first row, or the next row of a letter typed again.
    int Search(const std::string& typed, int current) const;
    int FindFrom(const std::string& searchKey, int from) const;
    void RestoreState();
    void SaveState() const;
    void FitListToColumns();

    Bestiary bestiary_;
    BestiaryFilter filter_;
    BestiaryColumn column_ = BestiaryColumn::Name;
    bool descending_ = false;
    bool keepBoxes_ = false; // the selection is put back after a search: its boxes stay
    bool quiet_ = false; // the filters' boxes are being set: no filtering
    TBestiaryModel* model_ = nullptr; // owned by the form
    std::array<QMenu*, ChoiceFieldCount> menus_{};
    platform::WholeRowsLayout* listLayout_ = nullptr;
    QBoxLayout* leftColumn_ = nullptr;
    QBoxLayout* rightColumn_ = nullptr;
};
