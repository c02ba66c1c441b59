#pragma once
// TFormOptions: the installation type and folder, asked before the installation runs.
#include "platform/Form.h"

#include <string>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class TPathDialog;

class TFormOptions : public platform::Form {
    Q_OBJECT
public:
    explicit TFormOptions(QWidget* parent = nullptr);

    QGroupBox* RadioGroupTypeInstallation;
    QRadioButton* RadioButtonComplete; // item 0, "Complète"
    QRadioButton* RadioButtonMinimale; // item 1, "Minimale"
    QLabel* Label1;
    QLineEdit* EditRepertoire;
    QPushButton* ButtonChoisir;
    QPushButton* ButtonInstaller;
    QPushButton* ButtonAbandonner;
    QStatusBar* StatusBar;
    TPathDialog* PathDialog;

    void FormActivate() override;
    void RadioGroupTypeInstallationClick();
    void ButtonChoisirClick();
    void PathDialogSelect(TPathDialog* sender, const std::string& path);

    // The radio group's selected item: 0 "Complète", 1 "Minimale".
    int itemIndex() const;
    void setItemIndex(int index);

    // Given before the showing.
    std::string ProgramName;
    // The folder as the system names it.
    void setDirectory(const std::string& folder);
    // Read after an OK.
    std::string directory() const;
    bool isComplete() const { return itemIndex() == 0; }
    std::string statusText() const;

private:
    QButtonGroup* group_;
};
