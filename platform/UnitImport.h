#pragma once
// The import's report, shown before anything changes: what the file holds and what taking it
// would do, and, when some of its names are already there, what to do with each of those. OK
// takes the import, Annuler leaves everything as it was.
#include "platform/Form.h"
#include "platform/ImportChoice.h"

#include <QAbstractTableModel>
#include <functional>
#include <string>
#include <vector>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace platform {

// The names already there, one row each: the name, then its choice (Qt::EditRole: the SameName
// as an int). A model, so that thousands of names cost no widget each.
class SameNameModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    enum Column { NameColumn, ChoiceColumn, ColumnCount };

    void Reset(std::vector<std::string> names); // Windows-1252; each one replaced
    void SetAll(SameName choice);
    const std::vector<SameName>& Choices() const { return choices_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<std::string> names_;
    std::vector<SameName> choices_;
};

} // namespace platform

class TFormImport : public platform::Form {
    Q_OBJECT
public:
    explicit TFormImport(QWidget* parent = nullptr);

    using SameName = platform::SameName;
    using SameNameChoices = platform::SameNameChoices;
    struct Report {
        std::string text; // Windows-1252
        bool changes = false; // taking it changes something
    };
    // sameNames: the names already there (Windows-1252), in the order of the choices; the
    // choices are offered only when there are some, each one "remplacer" first. The report is
    // asked for again at each change of a choice.
    void Setup(const std::string& title, std::vector<std::string> sameNames,
        std::function<Report(const SameNameChoices&)> report);
    SameNameChoices Choices() const;

    QPlainTextEdit* MemoRapport = nullptr;
    QGroupBox* GroupBoxMemeNom = nullptr;
    // For all the names at once; none is checked while the names' choices differ.
    QRadioButton* RadioButtonRemplacer = nullptr;
    QRadioButton* RadioButtonGarderLesDeux = nullptr;
    QRadioButton* RadioButtonIgnorer = nullptr;
    // For each name.
    QTableView* TableViewMemeNom = nullptr;
    platform::SameNameModel* Noms = nullptr;
    QPushButton* BitBtnOk = nullptr;
    QPushButton* ButtonAnnuler = nullptr;

    // A choice changed: the report and the choice for all follow it.
    void ChoixChange();

private:
    std::function<Report(const SameNameChoices&)> report_;
};
