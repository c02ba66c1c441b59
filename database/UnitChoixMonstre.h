#pragma once
// The monster chooser: the database sorted by name, filtered by level and by part of a name, the
// selected monster's standard data in 21 boxes that may be corrected before it is taken.
#include "common/MonsterRecord.h"
#include "database/ListBoxMonstres.h"
#include "database/MonsterLevel.h"
#include "database/NameSearch.h"
#include "platform/Form.h"
#include "platform/LineFile.h"

#include <array>
#include <string>
#include <vector>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QStyleOptionViewItem;
class TFormChoixMonstre;
class TMonsterListModel;

class TFormChoixMonstre : public platform::Form {
    Q_OBJECT
public:
    explicit TFormChoixMonstre(QWidget* parent = nullptr);
    ~TFormChoixMonstre() override;

    // The database lines, in database order; replaced by the caller before each showing.
    platform::Lines AllMonsters;

    QLabel* LabelRecherche = nullptr;
    QLineEdit* EditRecherche = nullptr; // part of a name, above the list
    TListBoxMonstres* ListBoxMonstres = nullptr;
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
    QPushButton* BitBtnOk = nullptr;
    QPushButton* BitBtnAbandon = nullptr;
    QPushButton* BitBtnAide = nullptr;

    // Shows every monster, sorted, none selected, the boxes and the search box empty, the
    // keyboard in the search box.
    void FormActivate() override;
    // Shows the monsters whose name holds the typed text (and within the bounds after
    // "Filtrer !"); a monster selected and still shown stays selected, its boxes as they are.
    void EditRechercheChange();
    // Keys of the search box: the arrows and pages move in the list; Enter with nothing
    // selected takes the first monster shown. True when the key was used.
    bool EditRechercheKeyDown(QKeyEvent& key);
    void ListBoxMonstresDrawItem(QPainter& painter, const QStyleOptionViewItem& option, int row);
    // Shows the selected line in the boxes; with none, empties them and disables OK.
    void ListBoxMonstresClick();
    // OK, as the button, when a line is selected.
    void ListBoxMonstresDblClick();
    void BitBtnFiltrerClick();
    void BitBtnAideClick();

    // The selected line with fields 1 to 21 taken from the boxes. Throws EListError(-1) when
    // nothing is selected.
    std::string GetChosenRecord() const;

    // The shown list.
    int ShownCount() const;
    const std::string& ShownLine(int row) const; // throws EListError outside the list
    int SelectedRow() const; // -1 when none
    void SelectRow(int row); // as a click on that row

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    // Empties the search box without filling the list, the box as at the first showing.
    void EmptySearchBox();
    // Reads AllMonsters, unless it is what was read last: keys, levels and the sorted order of
    // every line.
    void Prepare();
    void Show(std::vector<int> rows);
    // The shown rows: the lines, in order of name, that pass the level filter (when on) and
    // hold the searched text.
    std::vector<int> Filtered() const;
    // The first shown row whose name starts with the text, accents and case aside; -1 if none.
    int FindKey(const std::string& searchKey) const;
    bool StartsWith(int line, const std::string& searchKey) const;
    // Keyboard search: the typed text's first row, or the next row of a letter typed again.
    int Search(const std::string& typed, int current) const;

    platform::Lines lines_; // AllMonsters as last read
    std::vector<std::string> keys_; // sort key of each line's name
    std::vector<LevelRange> levels_; // levels of each line
    std::vector<int> sorted_; // every line, in order of name
    FoldedNames folded_; // the names of sorted_, in its order
    // The bounds read by the last "Filtrer !" of this showing; a bound that did not read leaves
    // an empty range.
    bool levelFiltered_ = false;
    int low_ = 0, high_ = -1;
    bool keepBoxes_ = false; // the selection is put back after a search: its boxes stay
    bool emptying_ = false; // the search box is being emptied: no search
    bool prepared_ = false;
    TMonsterListModel* model_ = nullptr; // owned by the form
};
