/*
 * Shows the full window of an installation or a removal and drives the run from its first
 * activation. The constructor builds the controls and reads the mode from the arguments; files are
 * first read in activate, which loads and checks the script or record, then either removes at once
 * or asks FormOptions for the folder before installing. The work itself is done by the functions
 * of the install namespace, which report each step back through progress. These runs block the
 * event loop, and the window stays open after them until the button or Enter closes it.
 */
#include "install/UnitInstall.h"

#include "install/Installation.h"
#include "install/UnitOptions.h"
#include "platform/Cp1252.h"
#include "platform/ErrorGuard.h"
#include "platform/LineFile.h"
#include "platform/Registry.h"
#include "platform/Text.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <filesystem>

using platform::Ansi;
using platform::ToQ;

TFormInstall::TFormInstall(std::string programFile, std::vector<std::string> arguments, QWidget* parent)
    : QWidget(parent)
    , programFile_(std::move(programFile))
    , arguments_(std::move(arguments))
{
    setObjectName(QStringLiteral("FormInstall"));
    setWindowTitle(QStringLiteral("Installation"));
    setAutoFillBackground(true);
    QPalette navy = palette();
    navy.setColor(QPalette::Window, QColor(0, 0, 128));
    setPalette(navy);

    LabelTitre = new QLabel(this);
    LabelTitre->setObjectName(QStringLiteral("LabelTitre"));
    QFont title(QStringLiteral("Times New Roman"));
    title.setPixelSize(27);
    title.setBold(true);
    title.setItalic(true);
    LabelTitre->setFont(title);
    QPalette white = LabelTitre->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    LabelTitre->setPalette(white);

    PanelJob = new QFrame(this);
    PanelJob->setObjectName(QStringLiteral("PanelJob"));
    PanelJob->setFrameShape(QFrame::Panel);
    PanelJob->setFrameShadow(QFrame::Raised);
    PanelJob->setLineWidth(2);
    PanelJob->setAutoFillBackground(true);
    // The panel inherits the navy background of the window, so both the background and the text
    // colour are set again here.
    QPalette panel = PanelJob->palette();
    panel.setColor(QPalette::Window, QColor(0xD4, 0xD0, 0xC8));
    panel.setColor(QPalette::WindowText, Qt::black);
    PanelJob->setPalette(panel);
    LabelJob = new QLabel(PanelJob);
    LabelJob->setObjectName(QStringLiteral("LabelJob"));
    LabelJob->setAlignment(Qt::AlignCenter);
    // Messages carry file names and paths; plain text keeps a "<" in them from being read as
    // markup.
    LabelJob->setTextFormat(Qt::PlainText);
    auto* panelLayout = new QHBoxLayout(PanelJob);
    panelLayout->setContentsMargins(12, 6, 12, 6);
    panelLayout->addWidget(LabelJob);
    PanelJob->hide(); // shown with the first step

    ButtonFini = new QPushButton(QStringLiteral("Terminé"), this);
    ButtonFini->setObjectName(QStringLiteral("ButtonFini"));
    ButtonFini->setMinimumWidth(100);
    // Enter presses it, as the default button of a box: it is the window's only answer.
    ButtonFini->setDefault(true);
    ButtonFini->adjustSize();
    connect(ButtonFini, &QPushButton::clicked, this, [this] { ButtonFiniClick(); });

    FormCreate();
}

TFormInstall::~TFormInstall() { FormDestroy(); }

void TFormInstall::FormCreate()
{
    registry_ = std::make_unique<platform::Registry>();
    uninstallMode_ = install::IsUninstallMode(arguments_);
    if (uninstallMode_) uninstallFolder_ = install::FolderFromArguments(arguments_);
}

// Both runs borrow the registry by reference, so it must live until they have returned.
void TFormInstall::FormDestroy() { registry_.reset(); }

void TFormInstall::ButtonFiniClick() { close(); }

void TFormInstall::FormActivate()
{
    if (activated_) return;
    // Set before the work starts: the modal windows of the run activate this one again when they
    // close, and that must not start a second run. A run that failed is not retried either.
    activated_ = true;
    platform::Guarded([this] { activate(); });
}

void TFormInstall::activate()
{
    const std::string home = platform::PathFromQ(QDir::homePath());
    if (uninstallMode_) {
        // The files go from this folder only, whatever the record says of its own.
        values_ = install::ReadScript(uninstallFolder_ + "/" + install::RecordName, false);
        install::CheckNames(values_, install::RecordName, false);
    } else {
        // A bare name, so the script is looked for in the current directory.
        values_ = install::ReadScript(install::ScriptName);
        // Expanded already here so that the options window proposes the real folder; what the user
        // confirms goes through InstallationFolder later.
        values_.folder = install::ExpandHome(values_.folder, home);
        install::CheckNames(values_, install::ScriptName, true);
    }
    // FormOptions is a shared pointer variable that may be null. It has to be filled before
    // ShowModal displays it.
    if (FormOptions) {
        FormOptions->setDirectory(values_.folder);
        FormOptions->ProgramName = values_.programName;
    }
    LabelTitre->setText(ToQ(Ansi("Installation du programme ") + values_.programName));
    placeControls();
    if (FormOptions) {
        const QRect frame = geometry();
        // Centred across this window, with its top two fifths of the way down: for a window 1000
        // wide and a dialog 400 wide, 300 from the left edge.
        FormOptions->move(frame.x() + (width() - FormOptions->width()) / 2, frame.y() + (2 * height()) / 5);
    }

    if (uninstallMode_) {
        RunUninstallation();
        return;
    }
    if (!FormOptions || FormOptions->ShowModal() != platform::ModalResult::OK) {
        // Any answer but OK, or no options window at all, ends here before anything is installed.
        close();
        return;
    }
    std::error_code ec;
    const std::string current = std::filesystem::current_path(ec).string();
    // Throws on a folder that cannot be used, so the run below starts only with a cleaned absolute
    // path.
    values_.folder = install::InstallationFolder(FormOptions->directory(), home, current);
    complete_ = FormOptions->isComplete();
    RunInstallation();
}

void TFormInstall::RunInstallation()
{
    // The listed files are taken from the folder of the running executable, which is also the file
    // copied as the installer.
    sourceFolder_ = platform::DirectoryOf(programFile_);
    install::InstallationRequest request;
    request.values = values_;
    request.folder = values_.folder;
    request.complete = complete_;
    request.sourceFolder = sourceFolder_;
    request.installer = programFile_;
    install::RunInstallation(request, *registry_, [this](const std::string& text) { progress(text); });
}

void TFormInstall::RunUninstallation()
{
    install::RunUninstallation(
        uninstallFolder_, values_, *registry_, [this](const std::string& text) { progress(text); });
}

void TFormInstall::progress(const std::string& text)
{
    // The text is set before placeControls, which measures it to size the panel.
    LabelJob->setText(ToQ(text));
    PanelJob->show();
    placeControls();
    // The run holds the event loop: show the step now.
    if (isVisible()) repaint();
}

void TFormInstall::placeControls()
{
    const int w = width();
    const int h = height();
    LabelTitre->adjustSize();
    // The panel is at least 560 wide and grows with its text, but stays within the window. For a
    // text of 600, a window of 800 gives 640 and a window of 500 gives 480.
    const int panelWidth = std::min(std::max(560, LabelJob->sizeHint().width() + 40), std::max(w - 20, 100));
    PanelJob->resize(panelWidth, std::max(44, PanelJob->sizeHint().height()));
    LabelTitre->move((w - LabelTitre->width()) / 2, h / 10);
    PanelJob->move((w - PanelJob->width()) / 2, (3 * h) / 5);
    ButtonFini->move((w - ButtonFini->width()) / 2, (4 * h) / 5);
}

void TFormInstall::keyPressEvent(QKeyEvent* event)
{
    // The window itself has the keyboard when the button has not.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries KeypadModifier, which is masked out so that it counts as
    // plain Enter. With Ctrl, Shift or Alt the key goes to the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        ButtonFini->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFormInstall::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Positions are fractions of the window's size, so they are computed again at each resize.
    placeControls();
}

// Several activations may be queued before the first is handled; the test in FormActivate lets
// only one of them through. The event still goes to the base class in each case.
bool TFormInstall::event(QEvent* event)
{
    // Outside the activation's own dispatch: the run shows modal windows.
    if (event->type() == QEvent::WindowActivate && !activated_)
        QMetaObject::invokeMethod(this, &TFormInstall::FormActivate, Qt::QueuedConnection);
    return QWidget::event(event);
}
