/*
 * Builds the window that asks for the type of installation and the folder, and keeps its texts in
 * step with the choices. The widgets hold the state: the checked id of group_ is the type, and the
 * text of EditRepertoire is the folder. Choosing through PathDialog appends ProgramName to the
 * folder picked, so that name must be set before the user browses. The two closing buttons just
 * set a modal result, and the caller reads the choices afterwards.
 */
#include "install/UnitOptions.h"

#include "install/PathDialog.h"
#include "install/Script.h"
#include "platform/Cp1252.h"
#include "platform/FormParts.h"
#include "platform/Text.h"

#include <QButtonGroup>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

using platform::Ansi;
using platform::Q;
using platform::ToQ;

namespace {

const char* const CompleteText = "Installation de tous les fichiers nécessaires au programme, ainsi que les exemples";
const char* const MinimalText = "Installation des fichiers nécessaires au programme, sans les exemples";
const char* const DesignCaption = "Options d'installation du programme";

// Returns the widget under its own type, so that it can be created, named and assigned in one
// expression.
template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TFormOptions::TFormOptions(QWidget* parent)
    : platform::Form(parent)
{
    setObjectName(QStringLiteral("FormOptions"));
    setWindowTitle(Q(DesignCaption));

    RadioGroupTypeInstallation
        = Named(new QGroupBox(QStringLiteral("Type d'installation"), this), "RadioGroupTypeInstallation");
    RadioButtonComplete = Named(new QRadioButton(Q("Complète"), RadioGroupTypeInstallation), "RadioButtonComplete");
    RadioButtonMinimale
        = Named(new QRadioButton(QStringLiteral("Minimale"), RadioGroupTypeInstallation), "RadioButtonMinimale");
    group_ = new QButtonGroup(this);
    // These ids are the values of itemIndex() and setItemIndex(): 0 for complete, 1 for minimal.
    group_->addButton(RadioButtonComplete, 0);
    group_->addButton(RadioButtonMinimale, 1);
    // Checked before idToggled is connected, so no handler runs; the matching status text is set
    // by hand below.
    RadioButtonComplete->setChecked(true);
    auto* groupLayout = new QVBoxLayout(RadioGroupTypeInstallation);
    groupLayout->addWidget(RadioButtonComplete);
    groupLayout->addWidget(RadioButtonMinimale);

    Label1 = Named(new QLabel(QStringLiteral("Installer dans le répertoire :"), this), "Label1");
    EditRepertoire = Named(new QLineEdit(this), "EditRepertoire");
    Label1->setBuddy(EditRepertoire);
    ButtonChoisir = Named(new QPushButton(QStringLiteral("Choisir..."), this), "ButtonChoisir");
    // In a dialog, an auto-default button takes the Enter key while it has the focus; this one
    // leaves it to ButtonInstaller.
    ButtonChoisir->setAutoDefault(false);
    ButtonInstaller = Named(new QPushButton(QStringLiteral("&Installer"), this), "ButtonInstaller");
    ButtonInstaller->setDefault(true);
    ButtonAbandonner = Named(new QPushButton(QStringLiteral("&Abandonner"), this), "ButtonAbandonner");
    ButtonAbandonner->setAutoDefault(false);

    StatusBar = Named(new QStatusBar(this), "StatusBar");
    StatusBar->setSizeGripEnabled(false);
    StatusBar->showMessage(Q(CompleteText));

    // The owner has to be a widget, or Execute would return false at once. Being a child of this
    // form, the component also does not outlive the pointer its handler captures.
    PathDialog = new TPathDialog(this);
    PathDialog->Title = Ansi("Sélectionnez le répertoire d'installation");
    PathDialog->ShowStatus = true;
    PathDialog->OnSelect = [this](TPathDialog* sender, const std::string& path) { PathDialogSelect(sender, path); };

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(EditRepertoire, 1);
    folderRow->addWidget(ButtonChoisir);
    QBoxLayout* buttons = platform::ButtonRow(
        {ButtonInstaller, ButtonAbandonner}, platform::ButtonPlace::Right, platform::StyleSpacing);
    auto* body = new QVBoxLayout;
    body->addWidget(RadioGroupTypeInstallation);
    body->addSpacing(6);
    body->addWidget(Label1);
    body->addLayout(folderRow);
    body->addSpacing(10);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    // No outer margins, so the status bar reaches the edges; the other controls keep theirs inside
    // a widget of their own.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* margins = new QWidget(this);
    margins->setLayout(body);
    layout->addWidget(margins);
    layout->addWidget(StatusBar);

    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // A change of choice toggles two buttons, one off and one on. Reacting to the one switched
        // on updates the text once, with the new id already in place.
        if (checked) RadioGroupTypeInstallationClick();
    });
    connect(ButtonChoisir, &QPushButton::clicked, this, [this] { ButtonChoisirClick(); });
    connect(ButtonInstaller, &QPushButton::clicked, this, [this] { setModalResult(platform::ModalResult::OK); });
    connect(ButtonAbandonner, &QPushButton::clicked, this, [this] { setModalResult(platform::ModalResult::Cancel); });

    // Wide enough for the longer status text.
    const int textWidth = StatusBar->fontMetrics().horizontalAdvance(Q(CompleteText)) + 40;
    // A text width of 600 gives 640 with the 40 added above; a short one still gives 520. The
    // height comes from the layout, so the controls must be in place by now.
    setFixedSize(std::max(520, textWidth), sizeHint().height());
}

// ProgramName is not yet known in the constructor, so the name joins the title here. Starting
// again from DesignCaption keeps a repeated call from adding it twice.
void TFormOptions::FormActivate() { setWindowTitle(Q(DesignCaption) + QLatin1Char(' ') + ToQ(ProgramName)); }

void TFormOptions::RadioGroupTypeInstallationClick()
{
    StatusBar->showMessage(Q(itemIndex() == 0 ? CompleteText : MinimalText));
}

void TFormOptions::ButtonChoisirClick()
{
    // The browser starts from the folder now in the field, typed or chosen. Cancelling leaves the
    // field as it was.
    PathDialog->setDirectory(directory());
    if (!PathDialog->Execute()) return;
    // Picking "/opt" for a program named "Demo" puts "/opt/Demo" in the field.
    const std::string folder = install::InstallationFolderFor(PathDialog->Directory(), ProgramName);
    if (!folder.empty()) setDirectory(folder);
}

void TFormOptions::PathDialogSelect(TPathDialog*, const std::string& path)
{
    // Shows the folder the program would go into, not the one selected, so the user sees the added
    // sub-folder before accepting.
    PathDialog->setStatusText(install::ShownPath(install::InstallationFolderFor(path, ProgramName)));
}

int TFormOptions::itemIndex() const { return group_->checkedId(); }

void TFormOptions::setItemIndex(int index)
{
    // An index without a button gives null and leaves the choice unchanged.
    if (QAbstractButton* button = group_->button(index)) button->setChecked(true);
}

void TFormOptions::setDirectory(const std::string& folder) { EditRepertoire->setText(platform::PathToQ(folder)); }

// Gives the text as typed, unchecked; install::InstallationFolder later expands it and refuses
// what cannot be used.
std::string TFormOptions::directory() const { return platform::PathFromQ(EditRepertoire->text()); }

std::string TFormOptions::statusText() const { return platform::FromQ(StatusBar->currentMessage()); }
