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
    // "&Annuler", the text as typed after the title bar's close box. The default text is
    // selected whole, or from markFrom for markLength characters when markFrom is not negative.
    std::string Ask(const std::string& caption, const std::string& prompt, const std::string& defaultText,
        int markFrom = -1, int markLength = 0);
    // How the last question was closed: OK for "&Ok" alone.
    platform::ModalResult LastResult() const { return lastResult_; }

    // Fits the window's width to the prompt.
    void FormActivate() override;
    void ButtonAnnulerClick();

private:
    void FormCreate();

    platform::ModalResult lastResult_ = platform::ModalResult::None;
};
