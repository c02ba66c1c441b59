/*
 * Asks one question in a small modal window and hands back the typed line. The constructor builds
 * the controls once; each Ask refills the texts, shows the window and reads the edit after it has
 * closed. FormActivate sizes the window from the label's text, so the prompt has to be set before
 * it runs.
 */
#include "encounters/UnitInput.h"

#include "platform/Text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr int Margin = 50; // left and right of the label, the edit and the buttons
constexpr int LabelTop = 16;
constexpr int EditTop = 40;
constexpr int ButtonTop = 78;
constexpr int FormHeight = 118;

} // namespace

TFormInput::TFormInput(QWidget* parent)
    : platform::Form(parent)
{
    FormCreate();
}

TFormInput::~TFormInput() = default;

void TFormInput::FormCreate()
{
    setObjectName("FormInput");
    setHelpContext("IDH_ConfigQuelor"); // F1: it has no help button
    setWindowTitle(QStringLiteral("FormInput"));

    LabelTexte = new QLabel(this);
    LabelTexte->setObjectName("LabelTexte");
    EditEntree = new QLineEdit(this);
    EditEntree->setObjectName("EditEntree");
    LabelTexte->setBuddy(EditEntree);
    ButtonOk = new QPushButton(QStringLiteral("&Ok"), this);
    ButtonOk->setObjectName("ButtonOk");
    ButtonOk->setDefault(true);
    ButtonAnnuler = new QPushButton(QStringLiteral("&Annuler"), this);
    ButtonAnnuler->setObjectName("ButtonAnnuler");
    setEscapeButton(ButtonAnnuler);
    for (QPushButton* b : {ButtonOk, ButtonAnnuler})
        b->resize(std::max(b->sizeHint().width(), 80), b->sizeHint().height());

    LabelTexte->move(Margin, LabelTop);
    EditEntree->move(Margin, EditTop);
    ButtonOk->move(Margin, ButtonTop);
    setFixedHeight(FormHeight);

    connect(ButtonOk, &QPushButton::clicked, this, [this] { setModalResult(platform::ModalResult::OK); });
    connect(ButtonAnnuler, &QPushButton::clicked, this, &TFormInput::ButtonAnnulerClick);
}

std::string TFormInput::Ask(
    const std::string& caption, const std::string& prompt, const std::string& defaultText, int markFrom, int markLength)
{
    setWindowTitle(platform::ToQ(caption));
    LabelTexte->setText(platform::ToQ(prompt));
    EditEntree->setText(platform::ToQ(defaultText)); // one character per byte
    // 0 is a real start position, so only a negative markFrom selects the whole text.
    if (markFrom >= 0)
        EditEntree->setSelection(markFrom, markLength);
    else
        EditEntree->selectAll();
    EditEntree->setFocus();
    // Kept because the text alone cannot tell an empty answer given with OK from a cancelled one.
    lastResult_ = ShowModal();
    return platform::FieldFromQ(EditEntree->text()); // a name that goes into a table line
}

void TFormInput::FormActivate()
{
    LabelTexte->adjustSize();
    // A short prompt still leaves room for both buttons side by side.
    const int buttons = ButtonOk->width() + ButtonAnnuler->width() + 20;
    // Two buttons of 80 need 180, so a shorter prompt still gives a window 280 wide.
    const int width = std::max(LabelTexte->width(), buttons);
    setFixedWidth(width + 2 * Margin);
    LabelTexte->move(Margin, LabelTop);
    EditEntree->setGeometry(Margin, EditTop, width, EditEntree->sizeHint().height());
    ButtonOk->move(Margin, ButtonTop);
    // Ends flush with the edit: for a width of 200 the window is 300, so a button 80 wide runs
    // from 170 to 250.
    ButtonAnnuler->move(this->width() - ButtonAnnuler->width() - Margin, ButtonTop);
}

void TFormInput::ButtonAnnulerClick()
{
    // Ask reads the edit whatever the result, so clearing it here makes a cancelled question
    // return an empty string.
    EditEntree->clear();
    setModalResult(platform::ModalResult::Abort);
}
