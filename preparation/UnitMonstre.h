#pragma once
// The preparation dialog: a monster's standard data on one page, and on the other the draws of
// the number present, the hit points, the treasure and the magic items.
#include "common/MonsterRecord.h"
#include "platform/Form.h"
#include "platform/LineFile.h"

#include <array>
#include <optional>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

class TFormMonstre : public platform::Form {
    Q_OBJECT
public:
    // Reads Tresor.Dat and Magie.Dat from the program directory; a file that cannot be read is
    // reported once and its table stays empty.
    explicit TFormMonstre(QWidget* parent = nullptr);
    ~TFormMonstre() override;

    // Loaded once at creation.
    platform::Lines TreasureTables;
    platform::Lines MagicTables;

    // Shows the record's boxes, modal; on OK the record as the boxes leave it (see
    // RecordFromBoxes: notReady, when given, receives why it is not ready), nullopt otherwise.
    std::optional<std::string> Edit(std::string line, std::string* notReady = nullptr);

    // Fields 1 to 21 of the monster record, and 27 to 35.
    std::array<QLineEdit*, field::StandardCount> FieldEdits{};
    std::array<QLineEdit*, field::PreparedCount> ParticularEdits{};

    QTabWidget* PageControl = nullptr;
    QWidget* TabSheetStandard = nullptr;
    QWidget* TabSheetParticulier = nullptr;

    // Page "Données standard".
    QLineEdit *EditClimat = nullptr, *EditFrequence = nullptr, *EditOrganisation = nullptr, *EditCycleActif = nullptr,
              *EditRegime = nullptr, *Editintelligence = nullptr, *EditTresor = nullptr, *EditAlignement = nullptr,
              *EditNbPresent = nullptr, *EditAC = nullptr, *EditDeplacement = nullptr, *EditDV = nullptr,
              *EditTHACO = nullptr, *EditAT = nullptr, *EditDG = nullptr, *EditAttaquesSpeciales = nullptr,
              *EditDefensesSpeciales = nullptr, *EditRM = nullptr, *EditTaille = nullptr, *EditMoral = nullptr,
              *EditXP = nullptr;
    std::array<QLabel*, field::StandardCount> FieldLabels{};

    // Page "Données particulières".
    QLineEdit *EditNombre = nullptr, *EditPV = nullptr, *EditPC = nullptr, *EditPA = nullptr, *EditPO = nullptr,
              *EditPP = nullptr, *EditPierresPrecieuses = nullptr, *EditObjetsDArt = nullptr,
              *EditObjetsMagiques = nullptr;
    std::array<QLabel*, field::PreparedCount> ParticularLabels{};
    QGroupBox* GroupBoxTresor = nullptr;

    QPushButton *BitBtnNombre = nullptr, *BitBtnPV = nullptr, *BitBtnTresor = nullptr, *BitBtnMagie = nullptr;
    QPushButton *BitBtnOk = nullptr, *BitBtnAnnuler = nullptr, *BitBtnAide = nullptr;

    void FormActivate() override;
    void BitBtnOkClick();
    void EditTresorChange();
    void EditNombreChange();
    void EditNombreExit();
    void BitBtnNombreClick();
    void BitBtnPVClick();
    void BitBtnTresorClick();
    void BitBtnMagieClick();
    void BitBtnAideClick();

private:
    void FormCreate();
    void BuildStandardPage();
    void BuildParticularPage();
    void LoadTable(const char* fileName, platform::Lines& table);
    void EnablePV();
    void FitHitPointsToNumber();
    bool HoldsParticularData() const;
    void StayOn(QLineEdit* edit);

    // "Nombre" typed and not yet taken.
    bool numberTyped_ = false;
};
