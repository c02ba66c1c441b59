#pragma once
// The import's report, shown before anything changes: what the file holds and what taking it
// would do, and, when some of its names are already there, what to do with those. OK takes the
// import, Annuler leaves everything as it was.
#include "platform/Form.h"
#include "platform/ImportChoice.h"

#include <functional>
#include <string>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TFormImport : public platform::Form {
    Q_OBJECT
public:
    explicit TFormImport(QWidget* parent = nullptr);

    using SameName = platform::SameName;
    struct Report {
        std::string text; // Windows-1252
        bool changes = false; // taking it changes something
    };
    // The report for each choice; the choice is offered only when offerChoice. Replace first.
    void Setup(const std::string& title, bool offerChoice, std::function<Report(SameName)> report);
    SameName Choice() const;

    QPlainTextEdit* MemoRapport = nullptr;
    QGroupBox* GroupBoxMemeNom = nullptr;
    QRadioButton* RadioButtonRemplacer = nullptr;
    QRadioButton* RadioButtonGarderLesDeux = nullptr;
    QRadioButton* RadioButtonIgnorer = nullptr;
    QPushButton* BitBtnOk = nullptr;
    QPushButton* ButtonAnnuler = nullptr;

    // A choice made: the report follows it.
    void RadioButtonChoixClick();

private:
    std::function<Report(SameName)> report_;
};
