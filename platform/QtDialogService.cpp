#include "platform/QtDialogService.h"

#include "platform/Form.h"
#include "platform/HelpViewer.h"
#include "platform/LineFile.h"
#include "platform/Cp1252.h"
#include "platform/Text.h"

#include <QApplication>
#include <QComboBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPlainTextEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QSpacerItem>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace platform {

namespace {

const char* const ResultProperty = "modalResult";

// Boxes and dialogs open over the window the user works in, never over the help window.
QWidget* DialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    QWidget* active = QApplication::activeWindow();
    if (active && active->objectName() == QLatin1String("HelpViewer")) return nullptr;
    return active;
}

QMessageBox::Icon IconOfKind(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning:
        return QMessageBox::Warning;
    case MsgKind::Error:
        return QMessageBox::Critical;
    case MsgKind::Information:
        return QMessageBox::Information;
    case MsgKind::Confirmation:
        return QMessageBox::Question;
    case MsgKind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

// Every button takes the same role, so that each desktop's button layout keeps them in the order
// they are added; the box's answers (escape, default, result) are set here, not by roles.
QPushButton* AddButton(QMessageBox& box, const char* caption)
{
    return box.addButton(QString::fromUtf8(caption), QMessageBox::ActionRole);
}

QPushButton* AddAnswer(QMessageBox& box, const char* caption, ModalResult result)
{
    QPushButton* button = AddButton(box, caption);
    button->setProperty(ResultProperty, static_cast<int>(result));
    return button;
}

bool Ask(const std::string& title, const std::string& text)
{
    MessageRequest question;
    question.kind = MsgKind::Warning;
    question.title = title;
    question.text = text;
    question.buttons = mbYes | mbNo;
    return Dialogs().message(question) == ModalResult::Yes;
}

void SetFrenchLabels(QFileDialog& dialog, bool save)
{
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Regarder dans :"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nom du fichier :"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Types de fichiers :"));
    dialog.setLabelText(QFileDialog::Accept, save ? QStringLiteral("Enregistrer") : QStringLiteral("Ouvrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
}

// Qt's file model writes sizes and dates in the system's locale, English when none is set
// (LANG=C); the program's texts follow its French default locale, whatever the system's.
class LocaleFileModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && files && (index.column() == SizeColumn || index.column() == DateColumn)) {
            const QFileInfo info = files->fileInfo(mapToSource(index));
            if (index.column() == DateColumn) return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
            if (!info.isDir()) return QLocale().formattedDataSize(info.size());
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    static constexpr int SizeColumn = 1;
    static constexpr int DateColumn = 3;
};

// The file dialog with the system dialogs' questions, asked in French over the dialog before
// it closes; answering "Non" leaves the user in the dialog.
class PromptingFileDialog : public QFileDialog {
public:
    PromptingFileDialog(const FileDialogRequest& request, bool save)
        : QFileDialog(DialogParent(), ToQ(request.title))
        , request_(request)
        , save_(save)
    {
        // Qt's own dialog: the same on every desktop, and its prompts are replaced by French ones.
        setOption(QFileDialog::DontUseNativeDialog);
        setOption(QFileDialog::DontConfirmOverwrite);
        setOption(QFileDialog::HideNameFilterDetails);
        setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // A name that does not exist yet may be typed in the open dialog too (the create prompt).
        setFileMode(QFileDialog::AnyFile);
        SetFrenchLabels(*this, save);
        setProxyModel(new LocaleFileModel(this));
        if (!request.filters.empty()) setNameFilters(NameFilters(request.filters).split(QStringLiteral(";;")));
        const QFileInfo start(PathToQ(request.initialDir));
        const bool startThere = !request.initialDir.empty() && start.isDir();
        if (startThere) setDirectory(start.absoluteFilePath());
        if (!request.fileName.empty()) {
            const QFileInfo proposed(PathToQ(request.fileName));
            if (!startThere && proposed.dir().exists()) setDirectory(proposed.absolutePath());
            selectFile(proposed.fileName());
        }
    }

    // The name confirmed, with its default extension.
    const std::string& chosen() const { return chosen_; }

    void accept() override
    {
        const QStringList files = selectedFiles();
        // A folder is opened by the dialog itself.
        if (files.isEmpty() || QFileInfo(files.first()).isDir()) {
            QFileDialog::accept();
            return;
        }
        // A file that exists under the name picked or typed is that file; the default extension
        // goes only to a new name typed without one.
        const std::string typed = PathFromQ(files.first());
        const std::string name
            = QFileInfo(files.first()).exists() ? typed : WithDefaultExtension(typed, request_.defaultExt);
        const bool exists = QFileInfo(PathToQ(name)).exists();
        if (!save_ && request_.createPrompt && !exists
            && !Ask(request_.title, "Le fichier " + ShownPath(name) + Ansi(" n'existe pas.\nVoulez-vous le créer ?")))
            return;
        if (save_ && request_.overwritePrompt && exists
            && !Ask(request_.title, ShownPath(name) + Ansi(" existe déjà.\nVoulez-vous le remplacer ?")))
            return;
        chosen_ = name;
        QFileDialog::accept();
    }

private:
    FileDialogRequest request_;
    bool save_;
    std::string chosen_;
};

bool RunFileDialog(FileDialogRequest& request, bool save)
{
    PromptingFileDialog dialog(request, save);
    if (dialog.exec() != QDialog::Accepted || dialog.chosen().empty()) return false;
    request.fileName = dialog.chosen();
    return true;
}

} // namespace

std::unique_ptr<QFileDialog> BuildFileDialog(const FileDialogRequest& request, bool save)
{
    return std::make_unique<PromptingFileDialog>(request, save);
}

std::unique_ptr<QMessageBox> BuildMessageBox(const MessageRequest& request)
{
    auto box = std::make_unique<QMessageBox>(DialogParent());
    box->setIcon(IconOfKind(request.kind));
    box->setWindowTitle(ToQ(request.title));
    // Messages quote file names and records: never read them as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(ToQ(request.text));
    // A short message makes a box too narrow for its own title ("Que...r 98"): the window
    // manager's title bar needs the title's width, its buttons and some room.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const int titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle()) + 120;
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
            grid->columnCount());
    }

    unsigned buttons = request.buttons;
    if (!(buttons & (mbYes | mbNo | mbOK | mbCancel))) buttons |= mbOK; // a box always has a way out

    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    if (buttons & mbYes) yes = AddAnswer(*box, "&Oui", ModalResult::Yes);
    if (buttons & mbNo) no = AddAnswer(*box, "&Non", ModalResult::No);
    if (buttons & mbOK) ok = AddAnswer(*box, "OK", ModalResult::OK);
    if (buttons & mbCancel) cancel = AddAnswer(*box, "Annuler", ModalResult::Cancel);
    if (buttons & mbHelp) {
        QPushButton* help = AddButton(*box, "&Aide");
        // Every button of the box ends it; this one must not, so it leaves the button box's
        // hands and only opens the help.
        if (auto* buttonBox = box->findChild<QDialogButtonBox*>())
            QObject::disconnect(help, &QAbstractButton::clicked, buttonBox, nullptr);
        const std::string context = request.helpContext;
        QObject::connect(
            help, &QAbstractButton::clicked, help, [context] { OpenHelp(ApplicationHelpFile(), context); });
    }

    if (QPushButton* escape = cancel ? cancel : no ? no : ok ? ok : nullptr) box->setEscapeButton(escape);
    QPushButton* defaultButton = (buttons & mbDefaultNo) && no ? no : yes ? yes : ok;
    if (defaultButton) box->setDefaultButton(defaultButton);
    return box;
}

QString NameFilters(const std::vector<FileFilter>& filters)
{
    QStringList out;
    for (const FileFilter& filter : filters) {
        QString patterns = ToQ(filter.pattern);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QStringList list = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString& p : list)
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        if (list.isEmpty()) list << QStringLiteral("*");
        out << ToQ(filter.description) + QStringLiteral(" (") + list.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

std::string WithDefaultExtension(const std::string& fileName, const std::string& defaultExt)
{
    if (defaultExt.empty() || fileName.empty()) return fileName;
    const std::size_t slash = fileName.find_last_of('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    if (base >= fileName.size() || fileName.find('.', base) != std::string::npos) return fileName;
    return fileName + "." + defaultExt;
}

ModalResult QtDialogService::message(const MessageRequest& request)
{
    std::unique_ptr<QMessageBox> box = BuildMessageBox(request);
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    if (!clicked) clicked = box->escapeButton();
    if (!clicked) return ModalResult::Cancel;
    return static_cast<ModalResult>(clicked->property(ResultProperty).toInt());
}

bool QtDialogService::openFile(FileDialogRequest& request) { return RunFileDialog(request, false); }

bool QtDialogService::saveFile(FileDialogRequest& request) { return RunFileDialog(request, true); }

bool QtDialogService::inputQuery(const std::string& title, const std::string& prompt, std::string& value)
{
    QInputDialog dialog(DialogParent());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(ToQ(title));
    dialog.setLabelText(ToQ(prompt));
    dialog.setTextValue(ToQ(value));
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annuler"));
    // Wide enough for its title and for a name of some length, like the system's input box
    // (the dialog's layout sizes it from its line).
    if (auto* line = dialog.findChild<QLineEdit*>())
        line->setMinimumWidth(std::max(320, dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + 100));
    if (dialog.exec() != QDialog::Accepted) return false;
    value = FieldFromQ(dialog.textValue()); // a name that goes into a record
    return true;
}

bool QtDialogService::textQuery(const std::string& title, const std::string& prompt, std::string& value)
{
    QInputDialog dialog(DialogParent());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setOption(QInputDialog::UsePlainTextEditForTextInput);
    dialog.setWindowTitle(ToQ(title));
    dialog.setLabelText(ToQ(prompt));
    dialog.setTextValue(ToQ(value));
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annuler"));
    if (auto* text = dialog.findChild<QPlainTextEdit*>()) {
        text->setMinimumSize(420, 8 * text->fontMetrics().lineSpacing());
        text->setTabChangesFocus(true); // Tab reaches OK; Enter starts a new line of the note
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    value = FromQ(dialog.textValue());
    return true;
}

bool QtDialogService::itemQuery(
    const std::string& title, const std::string& prompt, const std::vector<std::string>& items, int& index)
{
    if (items.empty()) return false;
    QStringList texts;
    for (const std::string& item : items) texts << ToQ(item);
    QInputDialog dialog(DialogParent());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setComboBoxItems(texts);
    dialog.setComboBoxEditable(false);
    dialog.setWindowTitle(ToQ(title));
    dialog.setLabelText(ToQ(prompt));
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annuler"));
    auto* box = dialog.findChild<QComboBox*>();
    if (box) {
        box->setCurrentIndex(std::clamp(index, 0, static_cast<int>(items.size()) - 1));
        box->setMinimumWidth(std::max(320, dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()) + 100));
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    // By place, not by text: two zones may share a name.
    index = box ? box->currentIndex() : static_cast<int>(texts.indexOf(dialog.textValue()));
    return index >= 0 && index < static_cast<int>(items.size());
}

void QtDialogService::help(const std::string& helpFile, const std::string& context) { OpenHelp(helpFile, context); }

ModalResult QtDialogService::showModal(Form& form)
{
    form.modalResult_ = ModalResult::None;
    form.activateOnShow_ = true;
    form.exec();
    form.activateOnShow_ = false;
    // A form hidden without a result was not confirmed.
    return form.modalResult_ == ModalResult::None ? ModalResult::Cancel : form.modalResult_;
}

} // namespace platform

// ---- Folder browser ----

#include "platform/FolderBrowser.h"

namespace platform {

bool QtDialogService::browseFolder(FolderBrowserRequest& request) { return RunFolderBrowser(DialogParent(), request); }

} // namespace platform

// ---- Printer set-up ----

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace platform {

bool QtDialogService::printerSetup(PrinterSetupRequest& request)
{
    QDialog dialog(DialogParent());
    dialog.setObjectName("PrinterSetupDialog");
    dialog.setWindowTitle(QStringLiteral("Configuration de l'impression"));

    auto* printerGroup = new QGroupBox(QStringLiteral("Imprimante"), &dialog);
    auto* printers = new QComboBox(printerGroup);
    printers->setObjectName("ComboBoxPrinters");
    for (const std::string& name : request.printers) printers->addItem(ToQ(name));
    printers->setCurrentIndex(request.printer);
    printers->setMinimumWidth(260);
    auto* printerForm = new QFormLayout(printerGroup);
    printerForm->addRow(QStringLiteral("&Nom :"), printers);

    auto* paperGroup = new QGroupBox(QStringLiteral("Papier"), &dialog);
    auto* papers = new QComboBox(paperGroup);
    papers->setObjectName("ComboBoxPapers");
    for (const std::string& name : request.papers) papers->addItem(ToQ(name));
    papers->setCurrentIndex(request.paper);
    auto* paperForm = new QFormLayout(paperGroup);
    paperForm->addRow(QStringLiteral("&Taille :"), papers);

    auto* orientationGroup = new QGroupBox(QStringLiteral("Orientation"), &dialog);
    auto* portrait = new QRadioButton(QStringLiteral("P&ortrait"), orientationGroup);
    auto* landscape = new QRadioButton(QStringLiteral("P&aysage"), orientationGroup);
    (request.landscape ? landscape : portrait)->setChecked(true);
    auto* orientationRow = new QHBoxLayout(orientationGroup);
    orientationRow->addWidget(portrait);
    orientationRow->addWidget(landscape);
    orientationRow->addStretch(1);

    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* column = new QVBoxLayout(&dialog);
    column->addWidget(printerGroup);
    column->addWidget(paperGroup);
    column->addWidget(orientationGroup);
    column->addWidget(buttons);
    dialog.setFixedSize(dialog.sizeHint());

    if (dialog.exec() != QDialog::Accepted) return false;
    request.printer = printers->currentIndex();
    request.paper = papers->currentIndex();
    request.landscape = landscape->isChecked();
    return true;
}

} // namespace platform

// ---- Progress ----

#include <QElapsedTimer>
#include <QProgressDialog>

namespace platform {

namespace {

// A modal progress box with "Annuler", shown once the work has lasted ProgressDelayMs; it follows
// the work ten times a second at most, which is also when the user's click is heard.
class ProgressBox : public Progress {
public:
    explicit ProgressBox(const std::string& label)
        : box_(ToQ(label), Q("Annuler"), 0, Scale, DialogParent())
    {
        box_.setObjectName(QStringLiteral("ProgressBox"));
        box_.setWindowTitle(ToQ(ApplicationTitle()));
        box_.setWindowModality(Qt::ApplicationModal);
        box_.setMinimumDuration(ProgressDelayMs);
        box_.setAutoReset(false);
        box_.setAutoClose(false);
        box_.setValue(0);
        sinceShown_.start();
    }

    bool Step(std::size_t done, std::size_t total) override
    {
        if (sinceShown_.elapsed() >= 100 || done >= total) {
            sinceShown_.restart();
            // A modal box lets the events through here: its own showing after the delay, the click.
            box_.setValue(total ? static_cast<int>(std::min(done, total) * Scale / total) : 0);
        }
        return !box_.wasCanceled();
    }

private:
    static constexpr int Scale = 1000;
    QProgressDialog box_;
    QElapsedTimer sinceShown_;
};

} // namespace

std::unique_ptr<Progress> QtDialogService::progress(const std::string& label)
{
    return std::make_unique<ProgressBox>(label);
}

// Qt's print dialog on the printer's own device: it offers what the print system knows of that
// printer (two-sided, colour, its trays and options). The program's own choices of pages and
// copies are in its print dialog, so Qt's are not offered.
bool QtDialogService::printerProperties(const std::string& printer, QPrinter& device)
{
    QPrintDialog dialog(&device, DialogParent());
    dialog.setObjectName("PrinterPropertiesDialog");
    dialog.setWindowTitle(Q("Propriétés de ") + ToQ(printer));
    dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform
