#include "platform/Form.h"

#include "platform/ErrorGuard.h"

#include <QShowEvent>

namespace platform {

namespace {
// The form whose FormActivate is running: a result set there ends the showing only once the
// modal loop runs, or the loop would start on a hidden form and never end.
Form* activating = nullptr;
} // namespace

Form::Form(QWidget* parent) : QDialog(parent) {}

void Form::setModalResult(ModalResult result)
{
    modalResult_ = result;
    // None keeps the form open, as a button without a modal result does.
    if (result != ModalResult::None)
        done(static_cast<int>(result));
}

ModalResult Form::ShowModal()
{
    return Dialogs().showModal(*this);
}

void Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the showing started by the dialog service activates the form; a window restored by
    // the window manager (spontaneous event) does not run the handler a second time.
    if (activateOnShow_ && !event->spontaneous()) {
        activateOnShow_ = false;
        // An error must not cross Qt's event dispatch: it is shown here and the form stays.
        Form* outer = activating;
        activating = this;
        Guarded([this] { FormActivate(); });
        activating = outer;
    }
}

void Form::done(int r)
{
    // QDialog's reject() (Escape, the close box) ends with Rejected (0): that is Cancel here.
    // Accepted (1) is already OK.
    modalResult_ = r == QDialog::Rejected ? ModalResult::Cancel : static_cast<ModalResult>(r);
    const int code = static_cast<int>(modalResult_);
    if (activating == this) {
        QMetaObject::invokeMethod(this, [this, code] { QDialog::done(code); }, Qt::QueuedConnection);
        return;
    }
    QDialog::done(code);
}

} // namespace platform
