#include "platform/Form.h"

#include "platform/ErrorGuard.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTextEdit>

namespace platform {

namespace {
// The form whose FormActivate is running: a result set there ends the showing only once the
// modal loop runs, or the loop would start on a hidden form and never end.
Form* activating = nullptr;

bool InForm(const QWidget* widget) { return qobject_cast<const Form*>(widget->window()) != nullptr; }

// Widgets that take the text of a key: boxes, and combo boxes, whose list jumps to the letter.
// Spin boxes and combo boxes hand a key to their inner box directly, past any filter, so they
// are caught themselves.
bool TakesTypedText(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QComboBox*>(widget);
}

// Alt without Ctrl: Ctrl+Alt is how AltGr arrives on some systems, and AltGr types characters.
bool IsAltText(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    return (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) && !key.text().isEmpty()
        && key.text().at(0).isPrint();
}

// The keys of every form, for the widgets that the forms and their subclasses create at any time.
class FormKeys : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::KeyPress:
            // An accelerator that no enabled button took (a disabled button's, or nobody's)
            // would reach the box as its letter.
            return IsAltText(*static_cast<QKeyEvent*>(event)) && TakesTypedText(widget) && InForm(widget);
        case QEvent::Polish:
        case QEvent::FocusIn:
            // An auto-default button becomes the default while it has the focus: Enter would
            // press it again instead of OK.
            if (auto* button = qobject_cast<QPushButton*>(widget); button && InForm(button))
                button->setAutoDefault(false);
            return false;
        default:
            return false;
        }
    }
};

void InstallFormKeys()
{
    // One filter for the application, made again if the application is.
    static QPointer<FormKeys> keys;
    if (keys || !qApp) return;
    keys = new FormKeys(qApp);
    qApp->installEventFilter(keys);
}
} // namespace

Form::Form(QWidget* parent)
    : QDialog(parent)
{
    InstallFormKeys();
}

void Form::setModalResult(ModalResult result)
{
    modalResult_ = result;
    // None keeps the form open, as a button without a modal result does.
    if (result != ModalResult::None) done(static_cast<int>(result));
}

ModalResult Form::ShowModal() { return Dialogs().showModal(*this); }

void Form::setEscapeButton(QAbstractButton* button) { escapeButton_ = button; }
void Form::setHelpButton(QAbstractButton* button) { helpButton_ = button; }

void Form::keyPressEvent(QKeyEvent* event)
{
    // A bare Escape only; with a modifier it is left to QDialog.
    if (escapeButton_ && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        escapeButton_->click();
        return;
    }
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        if (helpButton_ && helpButton_->isEnabled())
            helpButton_->click();
        else if (!helpContext_.empty())
            Guarded([this] { ShowHelp(helpContext_); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Where it was left, as a window: QDialog would centre it again, with a guess at the frame
    // that the window manager adds, which puts it lower each time. Not on a screen gone since.
    if (!event->spontaneous() && placed_ && QGuiApplication::screenAt(QRect(placedAt_, size()).center()))
        setGeometry(QRect(placedAt_, size()));
    // Only the showing started by the dialog service activates the form; a window restored by
    // the window manager (spontaneous event) does not run the handler a second time.
    if (activateOnShow_ && !event->spontaneous()) {
        activateOnShow_ = false;
        // An error must not cross Qt's event dispatch: it is shown here and the form stays.
        const QScopedValueRollback<Form*> outer(activating, this);
        Guarded([this] { FormActivate(); });
    }
}

void Form::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous()) {
        placedAt_ = geometry().topLeft();
        placed_ = true;
    }
    QDialog::hideEvent(event);
}

void Form::done(int r)
{
    // QDialog's reject() (Escape, the close box) ends with Rejected (0): that is Cancel here.
    // Accepted (1) is already OK.
    modalResult_ = r == QDialog::Rejected ? ModalResult::Cancel : static_cast<ModalResult>(r);
    const int code = static_cast<int>(modalResult_);
    if (activating == this) {
        QMetaObject::invokeMethod(
            this, [this, code] { QDialog::done(code); }, Qt::QueuedConnection);
        return;
    }
    QDialog::done(code);
}

} // namespace platform
