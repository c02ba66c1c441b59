#pragma once
// Base of every modal form. Showing goes through the dialog service, which runs FormActivate
// first, as showing the form on screen does.
//
// Keys in every form: Enter presses the default button (OK) wherever the focus is, since no push
// button of a form is auto-default; an Alt+letter never types into a text box, whether or not
// it is the accelerator of an enabled button (which it still presses). Escape presses the form's
// escape button when it names one (its handler sets the result, Abort or Cancel); otherwise it
// rejects, which ends with Cancel. F1 presses the form's help button (the one made by
// MakeFormButton with the help picture); a form without one shows the help at its context.
#include "platform/DialogService.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <string>

class QAbstractButton;

namespace platform {

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    // Called each time the form is shown, before the user acts.
    virtual void FormActivate() { }

    // Ends the modal showing with that result (like setting ModalResult on a button press).
    void setModalResult(ModalResult result);
    ModalResult modalResult() const { return modalResult_; }
    // Shows the form through the dialog service.
    ModalResult ShowModal();

    // The button that Escape presses. A control that handles Escape itself (an open cell
    // editor) still takes it first.
    void setEscapeButton(QAbstractButton* button);
    void setHelpButton(QAbstractButton* button);
    // The help page of a form that has no help button.
    void setHelpContext(const std::string& context) { helpContext_ = context; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int r) override;

private:
    friend class QtDialogService;
    ModalResult modalResult_ = ModalResult::None;
    bool activateOnShow_ = false;
    QPointer<QAbstractButton> escapeButton_;
    QPointer<QAbstractButton> helpButton_;
    std::string helpContext_;
    // Where the form was last closed, inside its frame; none before its first showing.
    QPoint placedAt_;
    bool placed_ = false;
};

} // namespace platform
