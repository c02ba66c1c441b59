// The preparation dialog: its creation with the two table files, its pages and boxes, the
// opening, and the draws of the number present and the hit points with their messages.
#include "common/RandomSource.h"
#include "common/DataFiles.h"
#include "platform/Colours.h"
#include "platform/Cp1252.h"
#include "platform/Text.h"
#include "preparation/UnitMonstre.h"
#include "tests/support/FedRandom.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using platform::Ansi;
using platform::FromQ;
using platform::ModalResult;
using platform::MsgKind;
using platform::ToQ;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// A literal goes through Ansi and back to a QString, so accented text is compared or typed in the
// form it has after that conversion, not as raw UTF-8.
QString A(const char* utf8) { return ToQ(Ansi(utf8)); }

// A program folder with both table files, and the dialog created from it.
class PreparationForm : public ::testing::Test {
protected:
    // The program directory is global to the process. It is saved here before being pointed at the
    // temporary folder, because TearDown has to put the same value back for the tests that follow.
    void SetUp() override
    {
        previousDirectory_ = ProgramDirectory();
        SetProgramDirectory(dir_.path());
    }
    void TearDown() override
    {
        // The fed sequence goes first, so no scripted draw outlives the test that asked for it.
        // The form itself is destroyed later, with the fixture, when the former directory is
        // already back.
        fed_.reset();
        SetProgramDirectory(previousDirectory_);
    }

    // Tresor.Dat holds two lines and Magie.Dat one, so a test can tell which list came from which
    // file. Both end with a line break, which must not produce an extra empty entry.
    void LayTables()
    {
        WriteBytes(dir_.file("Tresor.Dat"), "A\r\nB\r\n");
        WriteBytes(dir_.file("Magie.Dat"), "Potion\r\n");
    }

    // The files are laid before the form is built because its constructor reads them. A test calls
    // this after creating its ScriptedDialogs, so that anything the constructor shows is recorded.
    // Called again in a loop, it destroys the previous form once the new one exists, and a
    // reference kept from the earlier call is then dangling.
    TFormMonstre& Make()
    {
        LayTables();
        form_ = std::make_unique<TFormMonstre>();
        return *form_;
    }

    // Random(n) answers from the list, taken modulo n.
    void Feed(const std::vector<int>& values)
    {
        // The old sequence is released before the new one is built, so the two never exist
        // together. With the wrapping, a list made for one die also serves a smaller one: 7 gives
        // face 8 on a d8, since the face is the answer plus one, but face 2 on a d6.
        fed_.reset();
        fed_.emplace(values, testing_support::FedRandom::Fit::Wrap);
    }

    // Declared first and therefore destroyed last: the folder is still there while the form and
    // the fed sequence go away.
    TempDir dir_;
    std::string previousDirectory_;
    std::unique_ptr<TFormMonstre> form_;
    std::optional<testing_support::FedRandom> fed_;
};

// The next showing as the user has it: on screen and active (accelerators and the focus work
// only there), `act` playing the user's part; the showing ends with the result the form then has.
void AnswerOnScreen(ScriptedDialogs& dialogs, std::function<void(TFormMonstre&)> act)
{
    // The handler runs later, inside ShowModal, so it holds its own copy of `act`. What `act`
    // captures by reference must still exist at that time, so callers run ShowModal in the same
    // scope.
    dialogs->answerForm([act](platform::Form& f) {
        auto& form = static_cast<TFormMonstre&>(f);
        // A form shown a second time may still carry the result of its previous showing. Clearing
        // it means that the value returned below comes from what `act` did, and None shows that
        // nothing closed the dialog.
        form.setModalResult(ModalResult::None);
        form.show();
        QApplication::setActiveWindow(&form);
        act(form);
        const ModalResult result = form.modalResult();
        form.hide();
        return result;
    });
}

// The key goes where the focus is, as from the keyboard.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The focus is read again for each key, since the key before may have moved it. A failed
    // ASSERT leaves only this helper: the calling lambda goes on with its next step.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
}

// OK clicked from the standard page and asked twice: "Non" brings the dialog back to `box`, on
// its page and selected, with nothing changed; "Oui" confirms as it is. Both questions are
// `question`.
void NoThenYes(ScriptedDialogs& dialogs, TFormMonstre& form, QLineEdit* TFormMonstre::*box, const std::string& question)
{
    // Taken before the showing, so the comparison after "Non" covers the number, the hit points
    // and the gold as the test typed them, before OK had a chance to alter them.
    const QString nombre = form.EditNombre->text(), pv = form.EditPV->text(), gold = form.EditPO->text();
    AnswerOnScreen(dialogs, [&](TFormMonstre& m) {
        // Starting from the other page is what gives the later page check its meaning: the dialog
        // has to switch to the particular page itself to reach `box`.
        m.PageControl->setCurrentWidget(m.TabSheetStandard);
        QTest::mouseClick(m.BitBtnOk, Qt::LeftButton);
        EXPECT_TRUE(m.isVisible());
        EXPECT_EQ(m.modalResult(), ModalResult::None);
        EXPECT_EQ(m.PageControl->currentWidget(), m.TabSheetParticulier);
        // `box` is a pointer to member, so one helper serves both the number and the hit points.
        // Its whole text must be selected, ready to be typed over; for an empty box both sides are
        // the empty string.
        EXPECT_TRUE((m.*box)->hasFocus());
        EXPECT_EQ((m.*box)->selectedText(), (m.*box)->text());
        EXPECT_EQ(m.EditNombre->text(), nombre);
        EXPECT_EQ(m.EditPV->text(), pv);
        EXPECT_EQ(m.EditPO->text(), gold);
        // The second click comes with nothing corrected in between, so the same question must
        // return. This time the queued "Oui" lets the dialog close with OK.
        QTest::mouseClick(m.BitBtnOk, Qt::LeftButton);
    });
    // The two answers are used in order by the two clicks of the handler above, so they have to be
    // queued before ShowModal starts it.
    dialogs->answerMessage(ModalResult::No).answerMessage(ModalResult::Yes);
    EXPECT_EQ(form.ShowModal(), ModalResult::OK);
    // messages() leaves out the showing of the form, which shown() also records. Exactly two
    // entries therefore means one question for each click.
    const auto shown = dialogs->messages();
    ASSERT_EQ(shown.size(), 2u);
    for (const auto& message : shown) {
        EXPECT_EQ(message.kind, MsgKind::Confirmation);
        EXPECT_EQ(message.title, "Confirmation");
        EXPECT_EQ(message.text, question);
        // "Non" is the default button, so a hasty Enter on the question keeps the drawn values.
        EXPECT_EQ(message.buttons, platform::mbYes | platform::mbNo | platform::mbDefaultNo);
    }
}

} // namespace

TEST_F(PreparationForm, LoadsBothTablesSilently)
{
    // Created before the form, since the constructor is what would report an unreadable file. An
    // empty record then proves that loading was silent.
    ScriptedDialogs dialogs;
    TFormMonstre& form = Make();
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_EQ(form.TreasureTables, (platform::Lines{"A", "B"}));
    EXPECT_EQ(form.MagicTables, (platform::Lines{"Potion"}));
}

TEST_F(PreparationForm, AnUnreadableTableIsReportedOnceAndStaysEmpty)
{
    // Only the treasure file is written, by hand: Make would lay both. The answer is also queued
    // before the constructor, as the report appears during it.
    WriteBytes(dir_.file("Tresor.Dat"), "A\r\n");
    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK);
    TFormMonstre form;
    const auto shown = dialogs->messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MsgKind::Error);
    EXPECT_EQ(shown[0].title, "Quelor 98");
    EXPECT_EQ(shown[0].text, "Ne peut ouvrir le fichier " + dir_.file("Magie.Dat") + ".");
    EXPECT_EQ(form.TreasureTables, (platform::Lines{"A"}));
    // The failed table is left empty and the other one keeps its line, so one missing file does
    // not cost the contents of the other.
    EXPECT_TRUE(form.MagicTables.empty());
    // The rest works.
    form.EditNbPresent->setText("2");
    form.FormActivate();
    EXPECT_EQ(form.EditNombre->text(), "2");
}

TEST_F(PreparationForm, BothTablesMissingGiveTwoReportsInOrder)
{
    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK).answerMessage(ModalResult::OK);
    TFormMonstre form;
    const auto shown = dialogs->messages();
    ASSERT_EQ(shown.size(), 2u);
    // The order of the reports is the order of loading: treasure first, then magic. A failure on
    // the first file does not stop the attempt on the second.
    EXPECT_EQ(shown[0].text, "Ne peut ouvrir le fichier " + dir_.file("Tresor.Dat") + ".");
    EXPECT_EQ(shown[1].text, "Ne peut ouvrir le fichier " + dir_.file("Magie.Dat") + ".");
}

TEST_F(PreparationForm, WindowPagesBoxesAndButtons)
{
    ScriptedDialogs dialogs;
    TFormMonstre& form = Make();
    EXPECT_EQ(form.size(), QSize(706, 524));
    ASSERT_EQ(form.PageControl->count(), 2);
    EXPECT_EQ(form.PageControl->tabText(0), A("Données standard"));
    EXPECT_EQ(form.PageControl->tabText(1), A("Données particulières"));
    // The dialog starts on the second page, the one with the draws, although the standard data
    // page comes first in the tabs.
    EXPECT_EQ(form.PageControl->currentWidget(), form.TabSheetParticulier);

    // The two arrays run in parallel with FieldEdits and FieldLabels, so the position matters as
    // much as the name. "Editintelligence" has a small i because object names are compared
    // exactly.
    const char* standard[21] = {"EditClimat", "EditFrequence", "EditOrganisation", "EditCycleActif", "EditRegime",
        "Editintelligence", "EditTresor", "EditAlignement", "EditNbPresent", "EditAC", "EditDeplacement", "EditDV",
        "EditTHACO", "EditAT", "EditDG", "EditAttaquesSpeciales", "EditDefensesSpeciales", "EditRM", "EditTaille",
        "EditMoral", "EditXP"};
    const char* labels[21] = {"Climat", "Fréquence", "Organisation", "Cycle actif", "Régime", "Intelligence", "Trésor",
        "Alignement", "Nombre présent", "AC", "Déplacement", "Dés de vie", "THACO", "Attaques", "Dégâts",
        "Attaques spéciales", "Défenses spéciales", "Résistance magique", "Taille", "Moral", "XP"};
    for (int i = 0; i < 21; ++i) {
        ASSERT_NE(form.FieldEdits[i], nullptr);
        EXPECT_EQ(form.FieldEdits[i]->objectName(), standard[i]);
        // The lookup by name must lead to the same box as the array, which would fail if an
        // earlier child carried the same object name.
        EXPECT_EQ(form.findChild<QLineEdit*>(standard[i]), form.FieldEdits[i]);
        EXPECT_EQ(form.FieldLabels[i]->text(), QString::fromUtf8(labels[i]));
        EXPECT_EQ(form.FieldLabels[i]->buddy(), form.FieldEdits[i]);
    }
    // These two tie positions to named members: 8 is the number present and 11 the hit dice. The
    // colour test below relies on the same positions.
    EXPECT_EQ(form.FieldEdits[8], form.EditNbPresent);
    EXPECT_EQ(form.FieldEdits[11], form.EditDV);

    const char* particular[9] = {"EditNombre", "EditPV", "EditPC", "EditPA", "EditPO", "EditPP",
        "EditPierresPrecieuses", "EditObjetsDArt", "EditObjetsMagiques"};
    const char* particularLabels[9] = {"Nombre", "PV", "Cuivre", "Argent", "Or", "Platine/Electrum",
        "Pierres précieuses", "Objets d'art", "Objets magiques"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(form.ParticularEdits[i]->objectName(), particular[i]);
        EXPECT_EQ(form.ParticularLabels[i]->text(), QString::fromUtf8(particularLabels[i]));
    }
    EXPECT_EQ(form.ParticularEdits[0], form.EditNombre);
    EXPECT_EQ(form.ParticularEdits[8], form.EditObjetsMagiques);

    struct Button {
        QPushButton* button;
        const char* caption;
        const char* hint;
    };
    // The ampersand marks the Alt key of each button. It has to stay the first character of the
    // draw buttons' captions, because the test of the keys takes the letter from position 1.
    for (const Button& b : {Button{form.BitBtnNombre, "&Nombre", "Tire le nombre de monstres"},
             Button{form.BitBtnPV, "&PV", "Tire les points de vie des monstres"},
             Button{form.BitBtnTresor, "&Trésor", "Tire le trésor des monstres"},
             Button{form.BitBtnMagie, "&Je veux de la Magie !",
                 "Effectue des tirages de la magie jusqu'à obtenir des objets magiques"}}) {
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
    }
    EXPECT_TRUE(form.BitBtnOk->isDefault());
    EXPECT_EQ(form.BitBtnOk->text(), "&OK");
    EXPECT_EQ(form.BitBtnAnnuler->text(), "&Annuler");
    EXPECT_EQ(form.BitBtnAide->text(), "&Aide");
}

TEST_F(PreparationForm, ColoursOfTheStandardAndParticularBoxes)
{
    ScriptedDialogs dialogs;
    TFormMonstre& form = Make();
    // The active group is asked for by name because a palette holds separate colours for active,
    // inactive and disabled widgets. Boxes are read by their Text role, labels and the group box
    // by WindowText.
    auto text = [](QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Text); };
    auto label = [](QWidget* w) { return w->palette().color(QPalette::Active, QPalette::WindowText); };
    // Each colour made readable on what is behind it: the boxes' base, and for the labels the tab
    // page as the style paints it. On a light theme red is a shade darker; blue and purple stand
    // out as they are, green as far as the page is light enough.
    auto onBase = [](QColor c) { return platform::ReadableColour(c, QApplication::palette().color(QPalette::Base)); };
    form.show();
    // Each element uses the comma operator to turn to a page and then grab it, and a braced list
    // is evaluated from left to right. So pages[0] is the standard page, pages[1] the particular
    // one, and the latter remains current.
    const QImage pages[] = {(form.PageControl->setCurrentIndex(0), form.PageControl->grab().toImage()),
        (form.PageControl->setCurrentIndex(1), form.PageControl->grab().toImage())};
    form.hide();
    // The page's colour at a corner of its area, where nothing is drawn over it.
    const QPoint corner = form.PageControl->currentWidget()->mapTo(
        form.PageControl, form.PageControl->currentWidget()->rect().bottomRight() - QPoint(3, 3));
    auto onWindow = [&](QColor c, int page = 0) { return platform::ReadableColour(c, pages[page].pixelColor(corner)); };
    for (int i = 0; i < 21; ++i) {
        // Positions 6 and 8, the treasure and the number present, are blue; 11, the hit dice, is
        // red. An invalid QColor stands for a box without a colour of its own, which must keep the
        // application's text colour. Failures print i + 1, counting from one.
        const QColor expected = i == 6 || i == 8 ? QColor(0, 0, 255) : i == 11 ? QColor(255, 0, 0) : QColor();
        if (expected.isValid()) {
            EXPECT_EQ(text(form.FieldEdits[i]), onBase(expected)) << i + 1;
            EXPECT_EQ(label(form.FieldLabels[i]), onWindow(expected)) << i + 1;
        } else {
            EXPECT_EQ(text(form.FieldEdits[i]), QApplication::palette().color(QPalette::Active, QPalette::Text))
                << i + 1;
        }
    }
    const QColor purple(0x80, 0, 0x80), green(0, 0x80, 0);
    // Purple is compared as it is, without ReadableColour, so the purple checks hold only where
    // the dialog leaves that colour unchanged. For the hit points it is the text of the box that
    // is checked, not the label.
    EXPECT_EQ(label(form.ParticularLabels[0]), purple);
    EXPECT_EQ(text(form.EditPV), purple);
    // The loop starts at 2 because the first two positions, number and hit points, are not green.
    // The seven that follow are the coins, stones, art and magic items, measured against the
    // particular page.
    for (int i = 2; i < 9; ++i) EXPECT_EQ(label(form.ParticularLabels[i]), onWindow(green, 1)) << i;
    EXPECT_EQ(label(form.GroupBoxTresor), purple);
    EXPECT_TRUE(form.GroupBoxTresor->font().bold() && form.GroupBoxTresor->font().italic());
    // Qt hands a parent's font down to children that have none of their own. The bold of the
    // group's title must not spread to the coin labels in this way.
    EXPECT_FALSE(form.ParticularLabels[2]->font().bold());
}

TEST_F(PreparationForm, OpeningProposesAFixedNumberAndEnablesPV)
{
    ScriptedDialogs dialogs;
    TFormMonstre& form = Make();
    struct Case {
        const char* present;
        const char* nombre;
        const char* nombreAfter;
        bool pv;
    };
    // The number present is copied only when it is whole and the box is empty: "1" fills it, "2d6"
    // does not, and an existing "5" or "1d4" stays. It is copied as typed, so " 3" keeps its
    // space. The PV button then follows the box, not the number present: "-2" counts as whole and
    // enables it, "x" does not.
    for (const Case& c : {Case{"1", "", "1", true}, Case{" 3", "", " 3", true}, Case{"2d6", "", "", false},
             Case{"1", "5", "5", true}, Case{"2d6", "x", "x", false}, Case{"abc", "", "", false},
             Case{"2", "1d4", "1d4", false}, Case{"", "-2", "-2", true}}) {
        form.EditNbPresent->setText(c.present);
        form.EditNombre->setText(c.nombre);
        form.FormActivate();
        EXPECT_EQ(form.EditNombre->text(), c.nombreAfter) << c.present << " / " << c.nombre;
        EXPECT_EQ(form.BitBtnPV->isEnabled(), c.pv) << c.present << " / " << c.nombre;
    }
}

TEST_F(PreparationForm, ShowingRunsTheOpeningBeforeTheUserActs)
{
    ScriptedDialogs dialogs;
    TFormMonstre& form = Make();
    form.EditNbPresent->setText("4");
    // Fixed hit points, so the OK in the handler can complete the four monsters without a random
    // draw; this test feeds no sequence.
    form.EditDV->setText("4pv");
    form.EditNombre->clear();
    dialogs->answerForm([](platform::Form& f) {
        auto& m = static_cast<TFormMonstre&>(f);
        // Seeing "4" inside the handler proves the order: ShowModal has run the opening before the
        // user's part begins.
        EXPECT_EQ(m.EditNombre->text(), "4");
        m.BitBtnOk->click();
        return m.modalResult();
    });
    EXPECT_EQ(form.ShowModal(), ModalResult::OK);
    dialogs->answerForm([](platform::Form& f) {
        static_cast<TFormMonstre&>(f).BitBtnAnnuler->click();
        return f.modalResult();
    });
    EXPECT_EQ(form.ShowModal(), ModalResult::Cancel);
    // The showing of a form is recorded too, under its name. The front entry is the first of the
    // two showings.
    EXPECT_EQ(dialogs->shown().front().text, "FormMonstre");
}

// Left on the standard data, the dialog still opens on the draws, where their keys work.
TEST_F(PreparationForm, EachShowingOpensOnTheDrawsAndTheirKeysWork)
{
    ScriptedDialogs dialogs;
    TFormMonstre& form = Make();
    form.EditDV->setText("1");
    // Not a whole number, so the opening leaves the number box empty. With no hit points or gold
    // either, the first OK has nothing to roll and nothing to ask.
    form.EditNbPresent->setText("1d4");
    AnswerOnScreen(dialogs, [](TFormMonstre& m) {
        EXPECT_EQ(m.PageControl->currentWidget(), m.TabSheetParticulier);
        // The dialog is left on the standard page on purpose, with the focus in one of its boxes.
        // The second showing has to undo both.
        m.PageControl->setCurrentWidget(m.TabSheetStandard);
        m.EditDV->setFocus();
        m.EditDV->end(false);
        QTest::keyClicks(m.EditDV, "+1");
        Press(Qt::Key_Return);
    });
    EXPECT_EQ(form.ShowModal(), ModalResult::OK);
    ASSERT_EQ(form.EditDV->text(), "1+1");

    form.EditNombre->setText("3");
    AnswerOnScreen(dialogs, [](TFormMonstre& m) {
        EXPECT_EQ(m.PageControl->currentWidget(), m.TabSheetParticulier);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_TRUE(QApplication::focusWidget()->isVisible()); // not left on the hidden page
        // The button goes down at once, its click follows its animation.
        for (QPushButton* b : {m.BitBtnNombre, m.BitBtnPV, m.BitBtnTresor}) {
            // The letter follows the ampersand, as in "&Nombre", and the Qt codes of the Latin
            // capitals equal their Unicode values, so the cast gives the right key.
            Press(static_cast<Qt::Key>(b->text().at(1).unicode()), Qt::AltModifier);
            EXPECT_TRUE(b->isDown()) << b->objectName().toStdString();
        }
        Press(Qt::Key_Return);
    });
    Feed({0, 1, 2}); // the three d8 that OK rolls
    EXPECT_EQ(form.ShowModal(), ModalResult::OK);
    // "1+1" is one d8 plus 1, so the answers 0, 1 and 2 become faces 1, 2 and 3 and then 2, 3 and
    // 4. A draw by one of the three buttons beforehand would have used part of the list and
    // changed this line.
    EXPECT_EQ(form.EditPV->text(), "2  3  4");
}

TEST_F(PreparationForm, NeantTreasureDisablesTreasureAndMagic)
{
    ScriptedDialogs dialogs;
    TFormMonstre& form = Make();
    struct Case {
        const char* treasure;
        bool enabled;
    };
    // The comparison is exact: a small n, a missing accent or a trailing space is enough for the
    // word to count as a treasure, and so is an empty box.
    for (const Case& c : {Case{"Néant", false}, Case{"néant", true}, Case{"Neant", true}, Case{"Néant ", true},
             Case{"C", true}, Case{"", true}}) {
        form.EditTresor->setText(A(c.treasure));
        form.FormActivate();
        EXPECT_EQ(form.BitBtnTresor->isEnabled(), c.enabled) << c.treasure;
        EXPECT_EQ(form.BitBtnMagie->isEnabled(), c.enabled) << c.treasure;
    }
    // Typing in the box re-evaluates at once.
    form.EditTresor->setText(A("Néant"));
    // FormActivate is not called here, so the box itself must trigger the update. setText emits
    // textChanged but not textEdited, and these checks depend on the former.
    EXPECT_FALSE(form.BitBtnTresor->isEnabled());
    form.EditTresor->setText("D");
    EXPECT_TRUE(form.BitBtnMagie->isEnabled());
}

TEST_F(PreparationForm, TypingInNombreEnablesPVExactlyForAWholeNumber)
{
    ScriptedDialogs dialogs;
    TFormMonstre& form = Make();
    form.EditNbPresent->setText("2d6");
    form.EditNombre->clear();
    AnswerOnScreen(dialogs, [](TFormMonstre& m) {
        // The opening could not take "2d6" as a number, so the button starts disabled and the
        // first case, "3", has a change to show.
        ASSERT_FALSE(m.BitBtnPV->isEnabled());
        m.EditNombre->setFocus();
        struct Case {
            const char* typed;
            bool pv;
        };
        for (const Case& c : {Case{"3", true}, Case{"2d6", false}, Case{"-2", true}, Case{"13t", false},
                 Case{"12", true}, Case{"", false}}) {
            // Selecting everything makes the next text replace the previous case. An empty case
            // has no character to type, so Backspace deletes the selection instead.
            Press(Qt::Key_A, Qt::ControlModifier);
            if (*c.typed)
                QTest::keyClicks(m.EditNombre, c.typed);
            else
                Press(Qt::Key_Backspace);
            ASSERT_EQ(m.EditNombre->text(), c.typed);
            EXPECT_EQ(m.BitBtnPV->isEnabled(), c.pv) << c.typed;
        }
        // Leaving by Cancel avoids what OK would do with the number, such as rolling or asking;
        // the test is only about the button.
        m.BitBtnAnnuler->click();
    });
    EXPECT_EQ(form.ShowModal(), ModalResult::Cancel);
}

TEST_F(PreparationForm, NombreTakesAWholeNumberOrRollsTheDice)
{
    ScriptedDialogs dialogs;
    TFormMonstre& form = Make();
    // Unlike the opening, the button replaces a number already there: "9" gives way to "3".
    form.EditNombre->setText("9");
    form.EditNbPresent->setText("3");
    form.BitBtnNombreClick();
    EXPECT_EQ(form.EditNombre->text(), "3");
    EXPECT_TRUE(form.BitBtnPV->isEnabled());

    // The answers 1 and 4 are the faces 2 and 5 of the two d6, hence 7.
    Feed({1, 4});
    form.EditNbPresent->setText("2d6");
    form.BitBtnNombreClick();
    EXPECT_EQ(form.EditNombre->text(), "7");

    // Face 1 minus 5 gives -4. The negative result is neither raised to zero nor refused, and
    // being whole it leaves the PV button enabled.
    Feed({0});
    form.EditNbPresent->setText("1d4-5");
    form.BitBtnNombreClick();
    EXPECT_EQ(form.EditNombre->text(), "-4");
    EXPECT_TRUE(form.BitBtnPV->isEnabled());
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(PreparationForm, NombreExplainsWhatItCannotRoll)
{
    ScriptedDialogs dialogs;
    TFormMonstre& form = Make();
    // A capital D, a range written in words and an empty box are all refused: only the small d or
    // a plain whole number is understood.
    for (const char* bad : {"2D6", "1 à 4", ""}) {
        dialogs->clear();
        dialogs->answerMessage(ModalResult::OK);
        // The box and the button are put in the state a refusal must change. Without this, the
        // checks at the end of the loop could pass on what the previous case left behind.
        form.EditNombre->setText("5");
        form.BitBtnPV->setEnabled(true);
        form.EditNbPresent->setText(A(bad));
        form.BitBtnNombreClick();
        const auto shown = dialogs->messages();
        ASSERT_EQ(shown.size(), 1u) << bad;
        EXPECT_EQ(shown[0].kind, MsgKind::Information);
        EXPECT_EQ(shown[0].title, "Information");
        EXPECT_EQ(shown[0].text,
            Ansi("Impossible de tirer le nombre de monstres...\r\n\r\nEntrez une valeur du type "
                 "4d8+1 ou 2d6 ou 3 dans le champ \"Nombre présent\" des données standard"));
        // The Help button comes with a help context, the same one that the dialog's own Help
        // button opens.
        EXPECT_EQ(shown[0].buttons, platform::mbOK | platform::mbHelp);
        EXPECT_EQ(shown[0].helpContext, "IDH_Preparer");
        EXPECT_EQ(form.EditNombre->text(), "") << bad;
        EXPECT_FALSE(form.BitBtnPV->isEnabled()) << bad;
    }
}

TEST_F(PreparationForm, PVRollsEachMonster)
{
    ScriptedDialogs dialogs;
    TFormMonstre& form = Make();
    form.EditDV->setText("4 + 2");
    form.EditNombre->setText("2");
    // Spaces around the plus are accepted: "4 + 2" is 4d8+2. Four zeros give 4 × 1 + 2 = 6 for the
    // first monster and four sevens give 4 × 8 + 2 = 34 for the second. Two spaces separate the
    // values.
    Feed({0, 0, 0, 0, 7, 7, 7, 7});
    form.BitBtnPVClick();
    EXPECT_EQ(form.EditPV->text(), "6  34");

    // Hit points given in brackets are taken as they are, so each of the three monsters gets 3 and
    // no dice are needed; the fed list is already used up.
    form.EditDV->setText(A("1(3pv)"));
    form.EditNombre->setText("3");
    form.BitBtnPVClick();
    EXPECT_EQ(form.EditPV->text(), "3  3  3");

    // Zero or a negative number is not an error: there is no monster to roll for, so the old
    // values are cleared without a message.
    for (const char* count : {"0", "-2"}) {
        form.EditPV->setText("old");
        form.EditNombre->setText(count);
        form.BitBtnPVClick();
        EXPECT_EQ(form.EditPV->text(), "") << count;
    }
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(PreparationForm, PVOfUnrecognisedHitDiceSaysSoAndEmptiesTheBox)
{
    ScriptedDialogs dialogs;
    TFormMonstre& form = Make();
    // Each of these fails as a whole, before any number in it is converted. That sets it apart
    // from "3+x" in the next test, whose shape is recognised: here the box is emptied, there it is
    // kept.
    for (const char* dv : {"2d8", "1/2", "3à5pvx", ""}) {
        dialogs->clear();
        dialogs->answerMessage(ModalResult::OK);
        form.EditDV->setText(A(dv));
        form.EditNombre->setText("abc"); // not read: the hit dice are refused first
        form.EditPV->setText("old");
        form.BitBtnPVClick();
        const auto shown = dialogs->messages();
        ASSERT_EQ(shown.size(), 1u) << dv;
        EXPECT_EQ(shown[0].kind, MsgKind::Plain);
        EXPECT_EQ(shown[0].title, "Quelor 98");
        EXPECT_EQ(shown[0].buttons, platform::mbOK);
        EXPECT_EQ(shown[0].text,
            Ansi("Je ne parviens pas à tirer les PV pour ce monstre, veuillez rectifier dans "
                 "les données standard"));
        EXPECT_EQ(form.EditPV->text(), "") << dv;
    }
}

TEST_F(PreparationForm, PVConversionErrorsKeepThePreviousHitPoints)
{
    ScriptedDialogs dialogs;
    TFormMonstre& form = Make();
    struct Case {
        const char* dv;
        const char* nombre;
        const char* message;
    };
    // The first case fails on the bonus of the hit dice, the next two on the number of monsters,
    // the last on the limit of 10000. All come as errors quoting the text at fault or the limit,
    // and none may touch the values already in the box.
    for (const Case& c : {Case{"3+x", "2", "'x' n'est pas une valeur entière correcte."},
             Case{"4", "abc", "'abc' n'est pas une valeur entière correcte."},
             Case{"4", "", "'' n'est pas une valeur entière correcte."},
             Case{"4", "20000", "Trop de monstres pour tirer leurs PV : 10000 au plus."}}) {
        dialogs->clear();
        dialogs->answerMessage(ModalResult::OK);
        form.EditDV->setText(c.dv);
        form.EditNombre->setText(c.nombre);
        form.EditPV->setText("8  9");
        form.BitBtnPVClick();
        const auto shown = dialogs->messages();
        ASSERT_EQ(shown.size(), 1u) << c.dv;
        EXPECT_EQ(shown[0].kind, MsgKind::Error);
        EXPECT_EQ(shown[0].title, "Quelor 98");
        EXPECT_EQ(shown[0].text, Ansi(c.message));
        EXPECT_EQ(form.EditPV->text(), "8  9") << c.dv;
    }
}

TEST_F(PreparationForm, LongHitPointLinesAreNotCut)
{
    ScriptedDialogs dialogs;
    TFormMonstre& form = Make();
    form.EditDV->setText("1000pv");
    form.EditNombre->setText("10000");
    form.BitBtnPVClick();
    // Each "1000" takes four characters plus two separating spaces, except after the last: 10000 ×
    // 6 - 2 = 59998. A QLineEdit holds 32767 characters by default, so the box needs a larger
    // limit. The number is also the highest one accepted.
    EXPECT_EQ(form.EditPV->text().size(), 10000 * 6 - 2);
}

TEST_F(PreparationForm, HelpOpensAtPreparer)
{
    ScriptedDialogs dialogs;
    TFormMonstre& form = Make();
    form.BitBtnAide->click();
    // Opening the help is recorded as an entry of its own kind and is the only thing shown: no
    // message goes with it.
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].what, "help");
    EXPECT_EQ(dialogs->shown()[0].helpContext, "IDH_Preparer");
}

// ---------------------------------------------------------------------------------------------
// Keys, confirmation, and hit points that follow the number.

TEST_F(PreparationForm, AltTOnAMonsterWithoutTreasureLeavesNombreAsItWas)
{
    ScriptedDialogs dialogs;
    TFormMonstre& form = Make();
    form.EditTresor->setText(A("Néant"));
    form.EditNbPresent->setText("2d6");
    form.EditNombre->setText("3");
    form.EditPV->setText("4  5  6");
    AnswerOnScreen(dialogs, [](TFormMonstre& m) {
        ASSERT_FALSE(m.BitBtnTresor->isEnabled());
        // With the cursor at the end, a letter let through by the disabled button's key would turn
        // "3" into "3t", which is not whole and would disable the PV button.
        m.EditNombre->setFocus();
        m.EditNombre->end(false);
        Press(Qt::Key_T, Qt::AltModifier);
        EXPECT_EQ(m.EditNombre->text(), "3");
        EXPECT_TRUE(m.BitBtnPV->isEnabled());
        // Three values for three monsters: OK finds the card complete, so it neither rolls nor
        // asks.
        Press(Qt::Key_Return);
    });
    EXPECT_EQ(form.ShowModal(), ModalResult::OK);
    EXPECT_EQ(form.EditNombre->text(), "3");
    EXPECT_EQ(form.EditPV->text(), "4  5  6");
    EXPECT_TRUE(dialogs->messages().empty());
}

TEST_F(PreparationForm, ConfirmingANumberThatIsNotWholeAsksBeforeTheValuesAreErased)
{
    const std::string question
        = Ansi("Le nombre n'est pas un entier : les valeurs tirées seront effacées. Continuer ?");
    struct Case {
        const char* nombre;
        const char* pv;
        const char* gold;
        bool asks;
    };
    // An empty number asks only if something would be lost, hit points or gold, and a lone space
    // is not a hit point. A text that is not whole asks even with nothing drawn. " 3 " also asks,
    // although a leading space alone is accepted at the opening: it is the trailing one that
    // spoils it.
    for (const Case& c : {Case{"13t", "4  5  6", "", true}, Case{"2d6", "", "", true}, Case{"", "4  5  6", "", true},
             Case{"", "", "120", true}, Case{" 3 ", "4  5  6", "", true}, Case{"3", "4  5  6", "120", false},
             Case{"", "", "", false}, Case{"", " ", "", false}}) {
        SCOPED_TRACE(std::string(c.nombre) + " / " + c.pv + " / " + c.gold);
        ScriptedDialogs dialogs;
        TFormMonstre& form = Make();
        // Dice rather than a whole number, since the opening would otherwise fill the empty boxes
        // and the cases without a number would no longer test what they say.
        form.EditNbPresent->setText("2d6");
        form.EditNombre->setText(c.nombre);
        form.EditPV->setText(c.pv);
        form.EditPO->setText(c.gold);
        if (!c.asks) {
            AnswerOnScreen(dialogs, [](TFormMonstre& m) { QTest::mouseClick(m.BitBtnOk, Qt::LeftButton); });
            EXPECT_EQ(form.ShowModal(), ModalResult::OK);
            EXPECT_TRUE(dialogs->messages().empty());
            continue;
        }
        NoThenYes(dialogs, form, &TFormMonstre::EditNombre, question);
    }
}

TEST_F(PreparationForm, EnterAfterADrawConfirmsInsteadOfDrawingAgain)
{
    struct Case {
        const char* draw;
        Qt::Key key;
    };
    for (const Case& c : {Case{"BitBtnNombre", Qt::Key_Return}, Case{"BitBtnNombre", Qt::Key_Enter},
             Case{"BitBtnPV", Qt::Key_Return}, Case{"BitBtnPV", Qt::Key_Enter}}) {
        SCOPED_TRACE(c.draw);
        ScriptedDialogs dialogs;
        TFormMonstre& form = Make();
        form.EditDV->setText("1");
        form.EditNbPresent->setText("1d4");
        form.EditNombre->setText("3");
        form.EditPV->setText("5  6  7");
        // One draw: 3 monsters, or their 3 hit points; a second would ask beyond the sequence.
        Feed(std::string(c.draw) == "BitBtnNombre" ? std::vector<int>{2} : std::vector<int>{0, 1, 2});
        AnswerOnScreen(dialogs, [&](TFormMonstre& m) {
            auto* button = m.findChild<QPushButton*>(c.draw);
            QTest::mouseClick(button, Qt::LeftButton);
            // The click must leave the focus on the draw button, for that is the risky case: in a
            // QDialog, a focused button with autoDefault becomes the default one and would receive
            // Enter.
            ASSERT_EQ(QApplication::focusWidget(), button);
            // Compared both ways: OK has to be the default button, and none of the others may be
            // one.
            for (QPushButton* b : m.findChildren<QPushButton*>())
                EXPECT_EQ(b->isDefault(), b == m.BitBtnOk) << b->objectName().toStdString();
            Press(c.key);
        });
        EXPECT_EQ(form.ShowModal(), ModalResult::OK);
        EXPECT_EQ(form.EditNombre->text(), "3");
        EXPECT_EQ(form.EditPV->text(), std::string(c.draw) == "BitBtnNombre" ? "5  6  7" : "1  2  3");
    }
}

TEST_F(PreparationForm, ANewNumberDrawnKeepsTheHitPointsThere)
{
    ScriptedDialogs dialogs;
    TFormMonstre& form = Make();
    struct Case {
        const char* dv;
        const char* present;
        std::vector<int> feed;
        const char* pv;
        const char* nombre;
        const char* pvAfter;
    };
    // The answer 4 on a d6 gives 5 monsters, and the next two, 0 and 1, are the d8 of the two new
    // ones. Dropping or adding rewrites the line with two spaces between values, while an
    // unchanged number leaves the spacing alone. In the last case the number falls to -4, so the
    // box is emptied even though the hit dice cannot be rolled.
    for (const Case& c : {Case{"1", "1d6", {4, 0, 1}, "8  8  8", "5", "8  8  8  1  2"},
             Case{"1", "1d6", {1}, "8 8  8", "2", "8  8"}, // fewer: dropped from the end
             Case{"1", "1d6", {2}, "8 8  8", "3", "8 8  8"}, // same number: untouched
             Case{"1", "1d6", {4}, "", "5", ""}, // none drawn yet
             // The missing ones cannot be drawn: those there stay, OK tells why.
             Case{"2d8", "1d6", {4}, "8  8  8", "5", "8  8  8"}, Case{"x+2", "1d6", {4}, "8  8  8", "5", "8  8  8"},
             Case{"1", "20000", {}, "8  8  8", "20000", "8  8  8"}, Case{"2d8", "1d4-5", {0}, "8  8  8", "-4", ""}}) {
        SCOPED_TRACE(std::string(c.dv) + " / " + c.present + " / " + c.pv);
        form.EditDV->setText(A(c.dv));
        form.EditNbPresent->setText(c.present);
        // Three monsters to match the three values, so that what changes in the hit points comes
        // from the number drawn.
        form.EditNombre->setText("3");
        form.EditPV->setText(c.pv);
        Feed(c.feed);
        form.BitBtnNombre->click();
        EXPECT_EQ(form.EditNombre->text(), c.nombre);
        EXPECT_EQ(form.EditPV->text(), c.pvAfter);
        EXPECT_TRUE(form.BitBtnPV->isEnabled());
    }
    // Failing to roll the missing values is silent at this stage, for the unrecognised dice as for
    // the number above the limit.
    EXPECT_TRUE(dialogs->shown().empty());
}

// Hit points typed by hand, then the number typed: nothing moves while it is typed; once it is
// (Tab, Enter), the values there are kept and only the new monsters rolled.
TEST_F(PreparationForm, ATypedNumberKeepsTheTypedHitPointsOnceItIsTyped)
{
    ScriptedDialogs dialogs;
    TFormMonstre& form = Make();
    form.EditDV->setText("1");
    form.EditNbPresent->setText("2d6");
    form.EditNombre->setText("3");
    form.EditPV->setText("20 20 20");
    // Eleven answers for eleven rolls. The first gives the fourth monster 1 hit point when Tab
    // takes the 4. The other ten serve at the final Enter, when 12 monsters have only two values
    // left: 1 to 7 then 0, 1, 2 become 2 to 8 then 1, 2, 3.
    Feed({0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2});
    AnswerOnScreen(dialogs, [](TFormMonstre& m) {
        m.EditNombre->setFocus();
        m.EditNombre->end(false);
        struct Step {
            const char* typed; // or the key
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* nombre;
            const char* pv;
            bool pvEnabled;
        };
        // The hit points change only on the two Tab steps: from 3 to 4 values, then down to 2.
        // Typing updates just the PV button, which goes off for the empty box and for "12d" and
        // returns once the number is whole again.
        for (const Step& s : {Step{"", Qt::Key_Backspace, {}, "", "20 20 20", false},
                 Step{"4", {}, {}, "4", "20 20 20", true}, Step{"", Qt::Key_Tab, {}, "4", "20  20  20  1", true},
                 // Back with Shift+Tab, which selects the number: typed over.
                 Step{"", Qt::Key_Backtab, Qt::ShiftModifier, "4", "20  20  20  1", true},
                 Step{"2", {}, {}, "2", "20  20  20  1", true}, Step{"", Qt::Key_Tab, {}, "2", "20  20", true},
                 Step{"", Qt::Key_Backtab, Qt::ShiftModifier, "2", "20  20", true},
                 // Never through 1 on the way to 12.
                 Step{"1", {}, {}, "1", "20  20", true}, Step{"2", {}, {}, "12", "20  20", true},
                 Step{"d", {}, {}, "12d", "20  20", false}, Step{"", Qt::Key_Backspace, {}, "12", "20  20", true}}) {
            if (*s.typed)
                QTest::keyClicks(QApplication::focusWidget(), s.typed);
            else
                Press(s.key, s.modifiers);
            EXPECT_EQ(m.EditNombre->text(), s.nombre);
            EXPECT_EQ(m.EditPV->text(), s.pv) << s.nombre;
            EXPECT_EQ(m.BitBtnPV->isEnabled(), s.pvEnabled) << s.nombre;
        }
        Press(Qt::Key_Return); // takes the number, then confirms
    });
    EXPECT_EQ(form.ShowModal(), ModalResult::OK);
    EXPECT_EQ(form.EditPV->text(), "20  20  2  3  4  5  6  7  8  1  2  3");
    EXPECT_TRUE(dialogs->messages().empty());
}

// A button pressed by its key leaves the focus in "Nombre": the number being typed is taken by
// OK and the draws as the focus leaving takes it.
TEST_F(PreparationForm, ANumberStillBeingTypedIsTakenByTheButtons)
{
    struct Case {
        const char* button;
        std::vector<int> feed;
        const char* nombre;
        const char* pv;
    };
    // The number goes from 2 to 3. OK keeps 9 and 12 and adds the fixed 4 for the new monster; the
    // PV draw replaces all three; the number draw answers 1, that is 2 monsters, and ends with the
    // first two values.
    for (const Case& c : {Case{"BitBtnOk", {}, "3", "9  12  4"}, Case{"BitBtnPV", {}, "3", "4  4  4"}, // all again
             Case{"BitBtnNombre", {1}, "2", "9  12"}}) {
        SCOPED_TRACE(c.button);
        ScriptedDialogs dialogs;
        TFormMonstre& form = Make();
        form.EditDV->setText("4pv");
        form.EditNbPresent->setText("1d4");
        form.EditNombre->setText("2");
        form.EditPV->setText("9  12");
        Feed(c.feed);
        AnswerOnScreen(dialogs, [&c](TFormMonstre& m) {
            m.EditNombre->setFocus();
            Press(Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(m.EditNombre, "3");
            ASSERT_TRUE(m.EditNombre->hasFocus());
            // click() does not move the focus, unlike a mouse click. The number is therefore still
            // being edited when the button acts.
            m.findChild<QPushButton*>(c.button)->click();
            EXPECT_EQ(m.EditNombre->text(), c.nombre);
            EXPECT_EQ(m.EditPV->text(), c.pv);
            // The two draws leave the dialog open, so it is closed with a real OK. The number and
            // the values already agree by then, and the check after the showing confirms that this
            // OK changes nothing more.
            if (m.modalResult() == ModalResult::None) QTest::mouseClick(m.BitBtnOk, Qt::LeftButton);
        });
        EXPECT_EQ(form.ShowModal(), ModalResult::OK);
        EXPECT_EQ(form.EditPV->text(), c.pv);
    }
}

// A ready card has one value for each monster: OK rolls those still missing.
TEST_F(PreparationForm, OkRollsTheHitPointsStillMissing)
{
    struct Case {
        const char* present;
        const char* nombre;
        const char* pv;
        std::vector<int> feed;
        const char* nombreAfter;
        const char* pvAfter;
    };
    // The first case starts from empty boxes: the opening proposes 1, then OK rolls the answer 4
    // as 5 hit points. With two values for three monsters only the third is rolled. A complete
    // line keeps its uneven spacing, and zero monsters need no value, so nothing is asked.
    for (const Case& c : {Case{"1", "", "", {4}, "1", "5"}, Case{"2d6", "3", "20 20", {6}, "3", "20  20  7"},
             Case{"2d6", "3", "", {0, 1, 2}, "3", "1  2  3"}, Case{"2d6", "3", "9 12  7", {}, "3", "9 12  7"},
             Case{"2d6", "0", "", {}, "0", ""}}) {
        SCOPED_TRACE(std::string(c.present) + " / " + c.nombre + " / " + c.pv);
        ScriptedDialogs dialogs;
        TFormMonstre& form = Make();
        form.EditDV->setText("1");
        form.EditNbPresent->setText(c.present);
        form.EditNombre->setText(c.nombre);
        form.EditPV->setText(c.pv);
        Feed(c.feed);
        AnswerOnScreen(dialogs, [](TFormMonstre&) { Press(Qt::Key_Return); });
        EXPECT_EQ(form.ShowModal(), ModalResult::OK);
        EXPECT_EQ(form.EditNombre->text(), c.nombreAfter);
        EXPECT_EQ(form.EditPV->text(), c.pvAfter);
        EXPECT_TRUE(dialogs->messages().empty());
    }
}

// When OK cannot give each monster one value, it says why before the card is left not ready.
TEST_F(PreparationForm, OkAsksWhenTheHitPointsCannotBeCompleted)
{
    const std::string end = Ansi("\r\n\r\nLes valeurs tirées seront effacées. Continuer ?");
    struct Case {
        const char* dv;
        const char* nombre;
        const char* pv;
        std::vector<int> feed; // the draws of the two OK
        const char* message;
    };
    // The messages follow the count: "aucune valeur", "1 valeur" or "2 valeurs", and "monstre" or
    // "monstres". In the "3+x" case one value is missing, so each OK rolls three d8 before failing
    // on x, and the two OK use the six zeros. Too many values are not cut by OK: it asks instead.
    // A value that is not whole is named in the question.
    for (const Case& c : {Case{"2d8", "1", "", {},
                              "Le monstre ne sera pas prêt : aucune valeur de PV pour 1 monstre.\r\nJe ne parviens pas "
                              "à tirer les PV pour ce monstre, veuillez rectifier dans les données standard."},
             Case{"3+x", "2", "9", {0, 0, 0, 0, 0, 0},
                 "Le monstre ne sera pas prêt : 1 valeur de PV pour 2 monstres.\r\n'x' n'est pas une valeur entière "
                 "correcte."},
             Case{"1", "20000", "", {},
                 "Le monstre ne sera pas prêt : aucune valeur de PV pour 20000 monstres.\r\nTrop de monstres pour "
                 "tirer leurs PV : 10000 au plus."},
             Case{"1", "1", "4  5", {}, "Le monstre ne sera pas prêt : 2 valeurs de PV pour 1 monstre."},
             Case{"1", "2", "4  x", {}, "Le monstre ne sera pas prêt : la valeur de PV 'x' n'est pas un entier."}}) {
        SCOPED_TRACE(std::string(c.dv) + " / " + c.nombre + " / " + c.pv);
        ScriptedDialogs dialogs;
        TFormMonstre& form = Make();
        form.EditDV->setText(c.dv);
        form.EditNbPresent->setText("2d6");
        form.EditNombre->setText(c.nombre);
        form.EditPV->setText(c.pv);
        // Gold plays no part in the refusal. It is there so that NoThenYes can check that "Non"
        // leaves the treasure alone as well.
        form.EditPO->setText("120");
        Feed(c.feed);
        // The question points at the hit points here, not at the number, so that is the box the
        // dialog must come back to.
        NoThenYes(dialogs, form, &TFormMonstre::EditPV, Ansi(c.message) + end);
    }
}
