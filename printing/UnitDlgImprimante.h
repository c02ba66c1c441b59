#pragma once
// The print dialog: printer, page range and number of copies. Keeps its settings between
// showings; the printer list is filled again at each one.
#include "platform/Form.h"
#include "printing/PageLayout.h"

#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TFormDlgImprimante : public platform::Form {
    Q_OBJECT
public:
    explicit TFormDlgImprimante(QWidget* parent = nullptr);
    ~TFormDlgImprimante() override;

    QGroupBox* GroupBoxImprimante = nullptr;
    QComboBox* ComboBoxImprimante = nullptr;
    QLabel* LabelEtat = nullptr;
    QPushButton* ButtonProprietes = nullptr;
    QGroupBox* GroupBoxEtendue = nullptr;
    QRadioButton* RadioButtonToutesLesPages = nullptr;
    QRadioButton* RadioButtonFromTo = nullptr;
    QLabel* LabelFrom = nullptr;
    QLineEdit* EditFrom = nullptr;
    QLabel* LabelTo = nullptr;
    QLineEdit* EditTo = nullptr;
    QGroupBox* GroupBoxCopies = nullptr;
    QSpinBox* SpinEditNbCopies = nullptr;
    QCheckBox* CheckBoxZoneParPage = nullptr;
    QCheckBox* CheckBoxCasesPV = nullptr;
    QCheckBox* CheckBoxTresor = nullptr;
    QCheckBox* CheckBoxNotes = nullptr;
    QCheckBox* CheckBoxRecapitulatif = nullptr;
    QComboBox* ComboBoxMiseEnPage = nullptr;
    QCheckBox* CheckBoxEconomieEncre = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonAnnuler = nullptr;

    // The printers again, the current one selected, its state.
    void FormActivate() override;
    // The printer set-up dialog for the current printer.
    void ButtonProprietesClick();
    void RadioButtonToutesLesPagesClick();
    void RadioButtonFromToClick();

    // What the print run reads.
    std::string ChosenPrinter() const; // the combo box's text
    bool AllPages() const;
    int FirstPage() const; // 1 for every page; else "de :" (throws EConvertError)
    int LastPage() const; // -1 for every page; else "à :" (throws EConvertError)
    int NbCopies() const;
    bool ZonePerPage() const; // "Une zone par page"
    bool HitPointBoxes() const; // "Cases des points de vie", on at first
    bool Treasure() const; // "Trésor", on at first
    bool Notes() const; // "Notes" of cards and zones, on at first
    bool Summary() const; // the "Récapitulatif" as a last page, off at first
    // "Mise en page" and "Économie d'encre": kept in the settings at each OK.
    PageArrangement Arrangement() const;
    bool InkSaving() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void SelectCurrentPrinter();
    void EnableRange(bool enabled);
};
