// The one-line question: its width fitted to the prompt, and what it returns.
#include "encounters/UnitInput.h"
#include "platform/Cp1252.h"
#include "platform/Text.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using platform::Ansi;
using platform::Form;
using platform::ModalResult;
using testing_support::ScriptedDialogs;

namespace {

// A fresh form and dialog script serve each test. A test hands its handler to answerForm before
// calling Ask. The handler receives the open form, checks or edits it, and its return value stands
// for the way the user closed it. The script is declared first, so it is built before the form and
// outlives it.
class Input : public ::testing::Test {
protected:
    ScriptedDialogs dialogs;
    TFormInput form;
};

} // namespace

TEST_F(Input, DesignAndButtons)
{
    EXPECT_EQ(form.objectName(), "FormInput");
    EXPECT_EQ(form.windowTitle(), "FormInput");
    EXPECT_EQ(form.ButtonOk->text(), "&Ok");
    EXPECT_EQ(form.ButtonAnnuler->text(), "&Annuler");
    EXPECT_TRUE(form.ButtonOk->isDefault());
    EXPECT_EQ(form.LabelTexte->buddy(), form.EditEntree);
}

TEST_F(Input, WidthFollowsThePrompt)
{
    // Kept in the program's ANSI encoding, which is why the label's text goes back through FromQ
    // before the two are compared.
    const std::string prompt = Ansi("Entrez le nom du nouveau terrain pour la région Forêt de Brocéliande du Nord");
    dialogs->answerForm([&](Form& f) {
        auto& input = dynamic_cast<TFormInput&>(f);
        EXPECT_EQ(input.windowTitle(), "Nouveau Terrain");
        EXPECT_EQ(platform::FromQ(input.LabelTexte->text()), prompt);
        EXPECT_EQ(input.EditEntree->text(), "Herbes");
        const int label = input.LabelTexte->width();
        EXPECT_GT(label, 300);
        // A margin of 50 pixels on each side: a label 400 wide gives a form of 500, with the edit
        // running from 50 to 450 and Annuler ending at 450.
        EXPECT_EQ(input.width(), label + 100);
        EXPECT_EQ(input.LabelTexte->x(), 50);
        EXPECT_EQ(input.EditEntree->x(), 50);
        EXPECT_EQ(input.EditEntree->width(), label);
        EXPECT_EQ(input.ButtonOk->x(), 50);
        EXPECT_EQ(input.ButtonAnnuler->x() + input.ButtonAnnuler->width(), input.width() - 50);
        input.EditEntree->setText("Marais");
        return ModalResult::OK;
    });
    // The answer is the edit's text when the form closes, not the default it opened with.
    EXPECT_EQ(form.Ask("Nouveau Terrain", prompt, "Herbes"), "Marais");
}

// A long question (a rename that also rewrites the references) wraps instead of widening the
// box past the screen; the edit and the buttons stay below it.
TEST_F(Input, ALongPromptWrapsAndPushesTheEditDown)
{
    const std::string prompt = Ansi("Nouveau nom du terrain Marais de la région Plaine (les renvois #Plaine@Marais de "
                                    "toutes les tables suivront le nouveau nom)");
    dialogs->answerForm([&](Form& f) {
        auto& input = dynamic_cast<TFormInput&>(f);
        const QFontMetrics metrics = input.LabelTexte->fontMetrics();
        EXPECT_LE(input.LabelTexte->width(), 70 * metrics.averageCharWidth());
        EXPECT_GE(input.LabelTexte->height(), 2 * metrics.height());
        // The height is exactly what the wrapped text needs at this width, so no line is cut off
        // and no gap is left.
        EXPECT_EQ(input.LabelTexte->heightForWidth(input.LabelTexte->width()), input.LabelTexte->height());
        // QRect's bottom() is y + height - 1, so a label at 20 with height 40 ends at 59 and an
        // edit at 60 passes: touching is allowed, overlapping is not.
        EXPECT_GT(input.EditEntree->y(), input.LabelTexte->geometry().bottom());
        EXPECT_GT(input.ButtonOk->y(), input.EditEntree->geometry().bottom());
        EXPECT_EQ(input.ButtonAnnuler->y(), input.ButtonOk->y());
        EXPECT_GT(input.height(), input.ButtonOk->geometry().bottom());
        return ModalResult::OK;
    });
    form.Ask("Renommer le terrain", prompt, "Marais");
}

TEST_F(Input, AShortPromptKeepsBothButtonsApart)
{
    dialogs->answerForm([](Form& f) {
        auto& input = dynamic_cast<TFormInput&>(f);
        // Three letters are narrower than two buttons, so here the buttons set the width, with at
        // least 20 pixels between them and the right margin still 50.
        EXPECT_GE(input.ButtonAnnuler->x(), input.ButtonOk->x() + input.ButtonOk->width() + 20);
        EXPECT_EQ(input.ButtonAnnuler->x() + input.ButtonAnnuler->width(), input.width() - 50);
        return ModalResult::OK;
    });
    EXPECT_EQ(form.Ask("Nom", "Nom", "x"), "x");
}

TEST_F(Input, CancelledTheAnswerIsEmptyClosedByTheTitleBarItIsAsTyped)
{
    dialogs->answerForm([](Form& f) {
        auto& input = dynamic_cast<TFormInput&>(f);
        input.EditEntree->setText("Marais");
        // Abort is what empties the answer: "Marais" is still in the edit when the form closes.
        input.ButtonAnnulerClick();
        EXPECT_EQ(input.modalResult(), ModalResult::Abort);
        return input.modalResult();
    });
    EXPECT_EQ(form.Ask("Nouveau Terrain", "Nom ?", ""), "");

    dialogs->answerForm([](Form& f) {
        auto& input = dynamic_cast<TFormInput&>(f);
        input.EditEntree->setText("Marais");
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Escape has to end like Annuler. Were it to end as Cancel, Ask would return "Marais", as
        // the last case shows.
        QApplication::sendEvent(&input, &escape);
        return input.modalResult();
    });
    EXPECT_EQ(form.Ask("Nouveau Terrain", "Nom ?", ""), "");

    dialogs->answerForm([](Form& f) {
        dynamic_cast<TFormInput&>(f).EditEntree->setText("Marais");
        return ModalResult::Cancel; // the close box
    });
    EXPECT_EQ(form.Ask("Nouveau Terrain", "Nom ?", ""), "Marais");
}

TEST_F(Input, ControlCharactersOfTheAnswerBecomeSpaces)
{
    dialogs->answerForm([](Form& f) {
        auto& input = dynamic_cast<TFormInput&>(f);
        // The default is empty, so the second insert lands right after the first. Each control
        // character becomes one space and runs are not merged: one after "Lac", then four plus the
        // carriage return, five before "Nord".
        input.EditEntree->insert(QString::fromLatin1("Lac\x1bGel\x01\x02\x03\x04"));
        input.EditEntree->insert(QString::fromLatin1("\rNord"));
        return ModalResult::OK;
    });
    EXPECT_EQ(form.Ask("Nouveau Terrain", "Nom ?", ""), "Lac Gel     Nord");
}

TEST_F(Input, AMarkedPartOfTheDefaultIsSelectedAndHowItClosedIsKept)
{
    dialogs->answerForm([](Form& f) {
        auto& input = dynamic_cast<TFormInput&>(f);
        EXPECT_EQ(input.EditEntree->text(), "Tou#rbe");
        EXPECT_EQ(input.EditEntree->selectedText(), "#");
        EXPECT_EQ(input.EditEntree->selectionStart(), 3);
        input.EditEntree->del(); // typing over the mark keeps the rest
        input.ButtonOk->click();
        return input.modalResult();
    });
    // The mark is a start counted from 0 and a length: 3 and 1 cover the "#" after "Tou".
    EXPECT_EQ(form.Ask("Nouveau Terrain", "Nom ?", "Tou#rbe", 3, 1), "Tourbe");
    EXPECT_EQ(form.LastResult(), ModalResult::OK);

    dialogs->answerForm([](Form& f) {
        auto& input = dynamic_cast<TFormInput&>(f);
        EXPECT_EQ(input.EditEntree->selectedText(), "Marais"); // no mark: the whole text
        return ModalResult::Cancel;
    });
    EXPECT_EQ(form.Ask("Nouveau Terrain", "Nom ?", "Marais"), "Marais");
    // The text is the same as if OK had been pressed, so a caller that must tell the two apart has
    // to read LastResult.
    EXPECT_EQ(form.LastResult(), ModalResult::Cancel);
}
