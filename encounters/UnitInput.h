#pragma once
// A small dialog that asks for one line of text.
#include "platform/Form.h"

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormInput : public platform::Form {
    Q_OBJECT
public:
    explicit TFormInput(QWidget* parent = nullptr);
    ~TFormInput() override;

    QLabel* LabelTexte = nullptr;
    QLineEdit* EditEntree = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonAnnuler = nullptr;

    // Shows the question and returns the edit's text when the dialog closes: empty after
    // "&Annuler", the text as typed after the title bar's close box.
    std::string Ask(const std::string& caption, const std::string& prompt, const std::string& defaultText);

    // Fits the window's width to the prompt.
    void FormActivate() override;
    void ButtonAnnulerClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
};
