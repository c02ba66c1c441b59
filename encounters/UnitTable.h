#pragma once
// The encounter draw dialog: a region and terrain picked in the tree, a count draw or a timed
// draw over a span of days.
#include "platform/Form.h"
#include "platform/LineFile.h"

#include <QGroupBox>
#include <string>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// A group of radio buttons with one selected item; setting the index clicks it, as the user does.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);
    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton* Item(int index) const;

signals:
    void Click();

private:
    QButtonGroup* group_ = nullptr;
};

class TFormTable : public platform::Form {
    Q_OBJECT
public:
    explicit TFormTable(QWidget* parent = nullptr);
    ~TFormTable() override;

    // The dialog's own copy of the encounter tables, refilled before each showing.
    platform::Lines Tables;

    QTreeWidget* TreeView = nullptr;
    TRadioGroup* RadioGroupChoix = nullptr;
    QLabel* LabelNb = nullptr;
    QLineEdit* EditNb = nullptr;
    QLabel* LabelDebut = nullptr;
    QLineEdit* EditDebut = nullptr;
    QLabel* LabelFin = nullptr;
    QLineEdit* EditFin = nullptr;
    QPushButton* BitBtnOk = nullptr;
    QPushButton* BitBtnAbandon = nullptr;
    QPushButton* BitBtnAide = nullptr;

    // Rebuilds the tree from Tables, nothing selected.
    void FormActivate() override;
    // The opening was cancelled while the tree was built: the dialog closes as soon as it can,
    // and nothing is drawn.
    bool OpeningCancelled() const { return openingCancelled_; }
    void RadioGroupChoixClick();
    // Closes with OK once the draw can start; otherwise says what is wrong and stays open, the
    // choices made kept.
    void BitBtnOkClick();
    void BitBtnAideClick();

    // The selected node's region (its parent for a terrain); empty when nothing is selected.
    std::string SelectedRegion() const;
    // The selected terrain; empty when the selection is a region or nothing.
    std::string SelectedTerrain() const;

private:
    void FormCreate();
    void SelectionChanged();

    QTreeWidgetItem* selected_ = nullptr; // kept when a click beside the nodes would clear it
    bool building_ = false;
    bool openingCancelled_ = false;
};
