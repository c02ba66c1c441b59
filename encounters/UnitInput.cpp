#include "encounters/UnitInput.h"

#include "platform/Text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr int Margin = 50; // left and right of the label, the edit and the buttons
constexpr int LabelTop = 16;
constexpr int LabelGap = 8; // label to edit
constexpr int ButtonGap = 14; // edit to buttons, buttons to the bottom
constexpr int LongestLine = 70; // a longer prompt wraps, in average characters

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
    LabelTexte->setWordWrap(true);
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
    // One line for a short prompt; a long one wraps at a width that still reads as a line.
    const QFontMetrics metrics = LabelTexte->fontMetrics();
    const int oneLine = metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, LabelTexte->text()).width() + 1;
    const int label = std::min(oneLine, LongestLine * metrics.averageCharWidth());
    // A short prompt still leaves room for both buttons side by side.
    const int buttons = ButtonOk->width() + ButtonAnnuler->width() + 20;
    const int width = std::max(label, buttons);
    setFixedWidth(width + 2 * Margin);
    LabelTexte->setGeometry(Margin, LabelTop, label, LabelTexte->heightForWidth(label));
    const int editTop = LabelTexte->geometry().bottom() + 1 + LabelGap;
    EditEntree->setGeometry(Margin, editTop, width, EditEntree->sizeHint().height());
    const int buttonTop = EditEntree->geometry().bottom() + 1 + ButtonGap;
    ButtonOk->move(Margin, buttonTop);
    ButtonAnnuler->move(this->width() - ButtonAnnuler->width() - Margin, buttonTop);
    setFixedHeight(buttonTop + ButtonOk->height() + ButtonGap);
}

void TFormInput::ButtonAnnulerClick()
{
    // Ask reads the edit whatever the result, so clearing it here makes a cancelled question
    // return an empty string.
    EditEntree->clear();
    setModalResult(platform::ModalResult::Abort);
}
