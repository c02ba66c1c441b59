#pragma once
// The About box: the product name, version and build read from the running executable.
#include "platform/Form.h"

class QLabel;
class QPushButton;
class TInfoVersion;

class TFormAPropos : public platform::Form {
    Q_OBJECT
public:
    explicit TFormAPropos(QWidget* parent = nullptr);

    QLabel* PanelTitre = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* LabelLicence = nullptr; // the licence's short notice
    QPushButton* BitBtnOk = nullptr;
    QLabel* LabelCopyright = nullptr;
    TInfoVersion* InfoVersion = nullptr;

    // Reads the version information and writes the title and copyright lines. When it cannot
    // be read the error is shown and the box still opens, naming the program alone.
    void FormActivate() override;

    void setVisible(bool visible) override;

private:
    void FormCreate();
    void FitToLines();
};
