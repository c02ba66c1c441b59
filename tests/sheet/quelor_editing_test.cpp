// Adding monsters through the chooser, preparing them from a click or "Editer", deleting them.
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "database/UnitChoixMonstre.h"
#include "platform/Cp1252.h"
#include "platform/Text.h"
#include "preparation/UnitMonstre.h"
#include "sheet/UnitQuelor.h"
#include "tests/support/Records.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>

using platform::Ansi;
using platform::Form;
using platform::FromQ;
using platform::ModalResult;
using platform::MsgKind;
using platform::ToQ;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Follows a card through its life on the sheet: chosen from the database, prepared in its dialog,
// saved and read back, deleted, undone. The Editing fixture writes a two-monster database and
// opens the window on it; Choose and Prepare script the two dialogs, while LeftClick and
// RightClick aim at a card's title. Prepare merely queues its answer, so it must come before the
// click that opens the dialog, whereas Choose also opens the chooser. The tests then read the
// sheet's lines field by field, along with the modified flag and the two status bar panels.
const std::string E = "\x1b";

// A record told apart by its name, with a number appearing the form can draw.
std::string Record(const std::string& name, const std::string& numberAppearing = "2d4")
{
    // The other fields hold the name followed by their index, such as Orque7 in field 7, so a
    // field that was overwritten or shifted shows in the tests.
    std::vector<std::string> fields = testing_support::NamedFields(name);
    fields[field::NumberAppearing] = numberAppearing;
    return testing_support::JoinFields(fields);
}

// Members go in reverse order of declaration: the window is destroyed first, while the scripted
// dialogs and its folder still exist.
class Editing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The two numbers appearing differ on purpose: 2d4 is dice, while 1 is a fixed number that
        // gives the same count at each opening.
        WriteBytes(dir.file("Monstres.Dat"), Record("Orque") + "\r\n" + Record("Gobelin", "1") + "\r\n");
        WriteBytes(dir.file("Quelor.Dat"), "Plaine\r\n");
        WriteBytes(dir.file("Tresor.Dat"), "A\r\n");
        WriteBytes(dir.file("Magie.Dat"), "Principale\r\n");
        std::filesystem::copy_file(std::string(QUELOR_SOURCE_DIR) + "/data/Main.cur", dir.file("Main.cur"));
        // Built last, once the data files it is opened on are in the folder.
        form = std::make_unique<TFormQuelor>(dir.file("Quelor"), QStringList{});
    }

    // Chooses the database monster of that name, after the script's changes to the boxes.
    void Choose(const std::string& name, std::function<void(TFormChoixMonstre&)> change = {})
    {
        dialogs->answerForm([=](Form& f) {
            // A cast to a reference throws if another dialog opens, so the script cannot go on
            // with the wrong form.
            auto& chooser = dynamic_cast<TFormChoixMonstre&>(f);
            for (int row = 0; row < chooser.ShownCount(); ++row)
                if (GetField(chooser.ShownLine(row), 0) == name) chooser.SelectRow(row);
            // Runs after the selection, because selecting a row fills the boxes and would
            // overwrite what the script typed.
            if (change) change(chooser);
            return ModalResult::OK;
        });
        form->SpeedButtonChoisirClick();
    }

    // Answers the next preparation dialog: checks, changes, and closes with the result.
    void Prepare(ModalResult result, std::function<void(TFormMonstre&)> script)
    {
        // Captured by value: the answer runs at a later click, when Prepare has returned and its
        // parameters are gone.
        dialogs->answerForm([=](Form& f) {
            script(dynamic_cast<TFormMonstre&>(f));
            return result;
        });
    }

    // The centre of the title box, in the coordinates the mouse handlers take. The card must have
    // been laid out, or there is no place to aim at.
    QPoint TitleOf(int i) const
    {
        const TitleBox l = form->Document().Box(static_cast<std::size_t>(i));
        return {(l.left + l.right) / 2, (l.top + l.bottom) / 2};
    }

    void LeftClick(int i)
    {
        const QPoint p = TitleOf(i);
        form->PaintBoxMonstresMouseDown(Qt::LeftButton, p.x(), p.y());
    }

    // Editer1Click and Supprimer1Click take no card: they work on the one picked by this click,
    // which must therefore come first.
    void RightClick(int i)
    {
        const QPoint p = TitleOf(i);
        form->PaintBoxMonstresMouseDown(Qt::RightButton, p.x(), p.y());
    }

    TempDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<TFormQuelor> form;
};

} // namespace

TEST_F(Editing, ChoosingAppendsTheChosenRecordWithTheBoxesAndLaysItOut)
{
    // One box is changed and the rest left alone: field 7 must read Q while field 8 keeps Orque8
    // from the database.
    Choose("Orque", [](TFormChoixMonstre& c) { c.Edit7->setText(QStringLiteral("Q")); });
    ASSERT_EQ(form->Sheet().size(), 1u);
    EXPECT_TRUE(form->Modified());
    const std::string& line = form->Sheet()[0];
    EXPECT_EQ(GetField(line, 0), "Orque");
    EXPECT_EQ(GetField(line, 7), "Q");
    EXPECT_EQ(GetField(line, 8), "Orque8");
    EXPECT_EQ(FieldCount(form->Document().SavedLines()[0]), field::CardBottom + 1); // as saved, with its title box
    EXPECT_EQ(form->Document().Box(0).left, 10);
    EXPECT_EQ(GetField(form->MonsterDatabase[0], 7), "Orque7"); // the database keeps its own

    Choose("Orque");
    ASSERT_EQ(form->Sheet().size(), 2u);
    EXPECT_EQ(GetField(form->Sheet()[1], 7), "Orque7"); // selecting fills the boxes again
    EXPECT_GT(form->Document().Box(1).top, 0);
}

TEST_F(Editing, ChoosingNeedsASelectedMonster)
{
    // A first choice is made so that there is a last monster the chooser could wrongly show again.
    Choose("Orque");
    form->Document().MarkClean();
    // Opened again: the last monster chosen is not shown, OK and a double click do nothing.
    dialogs->answerForm([](Form& f) {
        auto& chooser = dynamic_cast<TFormChoixMonstre&>(f);
        EXPECT_EQ(chooser.SelectedRow(), -1);
        for (QLineEdit* e : chooser.FieldEdits) EXPECT_TRUE(e->text().isEmpty());
        EXPECT_FALSE(chooser.BitBtnOk->isEnabled());
        // Clicking a disabled button does nothing in Qt, so the result is still None until Abandon
        // is clicked.
        chooser.BitBtnOk->click();
        chooser.ListBoxMonstresDblClick();
        EXPECT_EQ(chooser.modalResult(), ModalResult::None);
        chooser.BitBtnAbandon->click();
        return chooser.modalResult();
    });
    form->SpeedButtonChoisirClick();
    EXPECT_EQ(form->Sheet().size(), 1u);
    EXPECT_FALSE(form->Modified());
    EXPECT_TRUE(dialogs->messages().empty());
}

TEST_F(Editing, PreparedWithAWholeNumberTheMonsterIsReady)
{
    Choose("Orque");
    Choose("Orque");
    form->Document().MarkClean();
    Prepare(ModalResult::OK, [](TFormMonstre& m) {
        EXPECT_EQ(m.windowTitle(), QStringLiteral("Monstre : Orque"));
        EXPECT_EQ(m.EditNbPresent->text(), QStringLiteral("2d4"));
        // EditNombre is left out because it can open already filled, as it does with 1 for
        // Gobelin.
        for (QLineEdit* e : m.ParticularEdits) EXPECT_TRUE(e->text().isEmpty() || e == m.EditNombre);
        m.EditNombre->setText(QStringLiteral("3"));
        // Three values for the number 3 set just above: the two must agree for the card to become
        // ready.
        m.EditPV->setText(QStringLiteral("9  12  7"));
        m.EditPO->setText(QStringLiteral("45"));
        m.EditAC->setText(QStringLiteral("4"));
    });
    LeftClick(0);
    const std::string& line = form->Sheet()[0];
    EXPECT_TRUE(form->Modified());
    EXPECT_EQ(GetField(line, field::Ready), "O");
    EXPECT_EQ(GetField(line, field::Number), "3");
    EXPECT_EQ(GetField(line, field::HitPoints), "9  12  7");
    EXPECT_EQ(GetField(line, field::Gold), "45");
    // A box left blank is stored empty on a ready card; a card that is not ready holds a single
    // space there.
    EXPECT_EQ(GetField(line, field::Copper), "");
    EXPECT_EQ(GetField(line, 10), "4");
    // No encounter time was set, so the line stays at 36 fields; with one it has 37.
    EXPECT_EQ(FieldCount(line), 36);
    EXPECT_EQ(GetField(form->Sheet()[1], 10), "Orque10"); // the other copy is untouched
    EXPECT_EQ(FieldCount(form->Document().SavedLines()[1]), field::CardBottom + 1);

    // The status panel describes the card under the pointer, hence the move onto the title before
    // reading it.
    const QPoint p = TitleOf(0);
    form->PaintBoxMonstresMouseMove(p.x(), p.y());
    EXPECT_EQ(form->StatusText(0), QString::fromUtf8("Monstre prêt"));

    // Reopened, a ready monster shows its results.
    Prepare(ModalResult::Cancel, [](TFormMonstre& m) {
        EXPECT_EQ(m.EditPV->text(), QStringLiteral("9  12  7"));
        EXPECT_EQ(m.EditPO->text(), QStringLiteral("45"));
    });
    RightClick(0);
    form->Editer1Click();
}

TEST_F(Editing, PreparedWithoutAWholeNumberTheMonsterIsNotReady)
{
    Choose("Orque");
    // Dice and an empty box both fail to be a whole number, and must leave the card in the same
    // state.
    for (const char* count : {"2d4", ""}) {
        Prepare(ModalResult::OK, [count](TFormMonstre& m) {
            m.EditNombre->setText(QString::fromLatin1(count));
            m.EditPV->setText(QStringLiteral("5"));
        });
        LeftClick(0);
        const std::string& line = form->Sheet()[0];
        EXPECT_EQ(GetField(line, field::Ready), "N") << count;
        // The results are blanked to one space each, so the 5 typed as hit points is dropped as
        // well.
        for (int f = field::Number; f <= field::MagicItems; ++f) EXPECT_EQ(GetField(line, f), " ") << f;
        const QPoint p = TitleOf(0);
        form->PaintBoxMonstresMouseMove(p.x(), p.y());
        EXPECT_EQ(form->StatusText(0), QString::fromUtf8("Monstre non prêt"));
    }
    // Reopened: empty boxes, not the stored spaces.
    Prepare(ModalResult::Cancel, [](TFormMonstre& m) {
        for (QLineEdit* e : m.ParticularEdits)
            if (e != m.EditNombre) {
                EXPECT_EQ(e->text(), QString()) << e->objectName().toStdString();
            }
    });
    LeftClick(0);
}

// A ready card has one hit-point value for each monster: OK rolls those missing.
TEST_F(Editing, ConfirmedWithoutHitPointsTheMonsterIsReadyWithThem)
{
    Choose("Gobelin"); // number present 1
    dialogs->answerForm([](Form& f) {
        auto& m = dynamic_cast<TFormMonstre&>(f);
        EXPECT_EQ(m.EditNombre->text(), QStringLiteral("1"));
        EXPECT_EQ(m.EditPV->text(), QString());
        // A fixed 4 hit points rather than dice, so the value rolled for the single monster is
        // known without feeding the random numbers.
        m.EditDV->setText(QStringLiteral("4pv"));
        // The real button is clicked, since the missing values are filled in by its handler.
        // Returning OK alone would leave the card not ready, as the next test shows.
        m.BitBtnOk->click();
        return m.modalResult();
    });
    LeftClick(0);
    const std::string& line = form->Sheet()[0];
    EXPECT_EQ(GetField(line, field::Ready), "O");
    EXPECT_EQ(GetField(line, field::Number), "1");
    EXPECT_EQ(GetField(line, field::HitPoints), "4");
    EXPECT_EQ(form->StatusText(0), QString::fromUtf8("Monstre prêt"));
}

// Whatever the dialog hands back, a card without one value for each monster is not ready, and
// the status bar says why.
TEST_F(Editing, NotReadyForItsHitPointsTheStatusBarSaysWhy)
{
    struct Case {
        const char* label;
        bool okButton; // the dialog's OK, confirmed; otherwise the result only
        const char* number;
        const char* pv;
        const char* status;
    };
    // The values are counted as words: "9  12" gives 2 for 3 monsters, and "4  x" gives 2 for 1
    // although x is no number. The last case fails earlier, on 1d4, so its values are not counted.
    for (const Case& c :
        {Case{"OK confirmed", true, "3", "9  12", "Orque : monstre non prêt, 2 valeurs de PV pour 3 monstres"},
            Case{"result OK", false, "2", "", "Orque : monstre non prêt, aucune valeur de PV pour 2 monstres"},
            Case{"result OK", false, "1", "4  x", "Orque : monstre non prêt, 2 valeurs de PV pour 1 monstre"},
            Case{"not whole", false, "1d4", "",
                "Orque : monstre non prêt, le nombre de monstres n'est pas un entier"}}) {
        SCOPED_TRACE(std::string(c.label) + " / " + c.number + " / " + c.pv);
        dialogs->clear();
        // The sheet is emptied so that the monster chosen next is card 0 in each case.
        form->Document().Reset({});
        Choose("Orque");
        dialogs->answerForm([&c](Form& f) {
            auto& m = dynamic_cast<TFormMonstre&>(f);
            m.EditNombre->setText(QString::fromLatin1(c.number));
            m.EditPV->setText(QString::fromLatin1(c.pv));
            m.EditPO->setText(QStringLiteral("120"));
            if (!c.okButton) return ModalResult::OK;
            m.BitBtnOk->click();
            return m.modalResult();
        });
        // The button asks a question when the values do not match the number, and Yes keeps them.
        // A result handed back directly asks nothing. The check on pending at the end of the pass
        // proves the question was asked.
        if (c.okButton) dialogs->answerMessage(ModalResult::Yes);
        LeftClick(0);
        const std::string& line = form->Sheet()[0];
        EXPECT_EQ(GetField(line, field::Ready), "N");
        for (int f = field::Number; f <= field::MagicItems; ++f) EXPECT_EQ(GetField(line, f), " ") << f;
        EXPECT_EQ(form->StatusText(0), QString::fromUtf8("Monstre non prêt"));
        EXPECT_EQ(form->StatusText(1), QString::fromUtf8(c.status)); // where it stays
        EXPECT_EQ(dialogs->pending(), 0u);
    }
    // Made ready, the card's reason goes.
    Prepare(ModalResult::OK, [](TFormMonstre& m) {
        m.EditNombre->setText(QStringLiteral("1"));
        m.EditPV->setText(QStringLiteral("5"));
    });
    LeftClick(0);
    EXPECT_EQ(GetField(form->Sheet()[0], field::Ready), "O");
    EXPECT_EQ(form->StatusText(0), QString::fromUtf8("Monstre prêt"));
    EXPECT_EQ(form->StatusText(1), QString());
}

// The flag says whether the sheet differs from its file, however the dialog was opened.
TEST_F(Editing, TheFlagIsSetExactlyWhenTheDialogChangedTheLine)
{
    Choose("Gobelin");
    struct Case {
        const char* label;
        bool popup; // "Editer" rather than a left click
        ModalResult result;
        const char* number;
        const char* pv;
        bool changed;
    };
    // The order matters, since all the cases work on one card and each starts from the line the
    // previous one left. The first OK stores 4 with four values, so the same entry again is no
    // change; then 5 with five values is one. The abandoned cases type new values too, which must
    // be lost.
    const Case cases[] = {
        {"Editer, Abandon", true, ModalResult::Cancel, "4", "1  2  3  4", false},
        {"clic, Abandon", false, ModalResult::Cancel, "4", "1  2  3  4", false},
        {"Editer, OK", true, ModalResult::OK, "4", "1  2  3  4", true},
        {"Editer, OK sans changement", true, ModalResult::OK, "4", "1  2  3  4", false},
        {"clic, OK", false, ModalResult::OK, "5", "1  2  3  4  5", true},
        {"clic, OK sans changement", false, ModalResult::OK, "5", "1  2  3  4  5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string before = form->Sheet()[0];
        // Lowered before each case, or a change made by an earlier one would still show.
        form->Document().MarkClean();
        Prepare(c.result, [&c](TFormMonstre& m) {
            m.EditNombre->setText(QString::fromLatin1(c.number));
            m.EditPV->setText(QString::fromLatin1(c.pv));
        });
        // Made for both ways of opening; the queued answer serves the dialog opened after it.
        RightClick(0);
        if (c.popup)
            form->Editer1Click();
        else
            LeftClick(0);
        EXPECT_EQ(form->Modified(), c.changed);
        // The text is compared as well as the flag, so a flag raised without a change, or a change
        // without the flag, fails.
        EXPECT_EQ(form->Sheet()[0] != before, c.changed);
    }
    EXPECT_EQ(GetField(form->Sheet()[0], field::Number), "5");
}

// Pasted line ends and separators would split the record or shift its fields.
TEST_F(Editing, ControlCharactersTypedIntoBoxesBecomeSpacesAndTheSheetReadsBack)
{
    Choose("Orque", [](TFormChoixMonstre& c) {
        // The literal is cut in two because a hex escape takes all the hex digits that follow:
        // written in one piece, the c would become part of the escape.
        c.Edit7->setText(QStringLiteral("a\nb\x1b"
                                        "c"));
    });
    Prepare(ModalResult::OK, [](TFormMonstre& m) {
        m.EditNombre->setText(QStringLiteral("3"));
        // Each control character becomes one space, and none are merged: return and line feed give
        // two, the tab one, hence "9  12 7". That is still three values for 3 monsters, so the
        // card is ready.
        m.EditPV->setText(QStringLiteral("9\r\n12\t7"));
        m.EditAC->setText(QStringLiteral("4\x1b"
                                         "5"));
        m.EditObjetsMagiques->setText(QStringLiteral("Epée\x02+1\x04"));
    });
    LeftClick(0);
    // A copy and not a reference, because the sheet is reset and loaded again below and the result
    // is compared with this line.
    const std::string line = form->Sheet()[0];
    EXPECT_EQ(FieldCount(line), 36);
    EXPECT_EQ(GetField(line, 7), "a b c");
    EXPECT_EQ(GetField(line, field::HitPoints), "9  12 7");
    EXPECT_EQ(GetField(line, 10), "4 5");
    EXPECT_EQ(GetField(line, field::MagicItems), Ansi("Epée +1 "));

    // Queued together in the order they are used: the name to save under, No to the one question,
    // then the name to open.
    dialogs->answerSave(dir.file("f.mst")).answerMessage(ModalResult::No).answerOpen(dir.file("f.mst"));
    form->Sauver1Click();
    form->Document().Reset(form->Sheet(), false);
    form->Ouvrir1Click();
    ASSERT_EQ(form->Sheet().size(), 1u);
    // The title box fields are skipped: they hold the card's place on the screen, not what was
    // typed.
    for (int f = 0; f < 36; ++f)
        if (!testing_support::InTitleBox(f)) {
            EXPECT_EQ(GetField(form->Sheet()[0], f), GetField(line, f)) << f;
        }
}

TEST_F(Editing, AnEncounterTimeSurvivesEdits)
{
    form->Document().Apply(
        AppendChange(form->Sheet(), {SetField(Record("Orque"), field::EncounterTime, Ansi("Jour 1 à 15 h"))}, "ajout"));
    // Apply alone does not place the new card, and the click below needs its title box.
    form->LayoutCards();
    for (const char* count : {"3", "1d4"}) {
        // No hit points are given, so the card ends up not ready with 3 as with 1d4; the encounter
        // time must outlive the blanking of the results.
        Prepare(ModalResult::OK, [count](TFormMonstre& m) { m.EditNombre->setText(QString::fromLatin1(count)); });
        LeftClick(0);
        EXPECT_EQ(GetField(form->Sheet()[0], field::EncounterTime), Ansi("Jour 1 à 15 h"));
        EXPECT_EQ(FieldCount(form->Sheet()[0]), 37);
    }
}

TEST_F(Editing, DeletingAsksAndMovesTheNextCardsUp)
{
    Choose("Orque");
    Choose("Gobelin");
    Choose("Orque");
    form->Document().MarkClean();
    // Where Gobelin stands now, and where the second Orque must stand once Gobelin is gone.
    const int top2 = form->Document().Box(1).top;

    RightClick(1);
    dialogs->answerMessage(ModalResult::No);
    form->Supprimer1Click();
    EXPECT_EQ(form->Sheet().size(), 3u);
    EXPECT_FALSE(form->Modified());
    const auto question = dialogs->messages().back();
    EXPECT_EQ(question.kind, MsgKind::Confirmation);
    EXPECT_EQ(question.title, "Confirmation");
    EXPECT_EQ(question.text, "Supprimer le monstre Gobelin ?");
    EXPECT_EQ(question.buttons, platform::mbYes | platform::mbNo | platform::mbCancel);

    dialogs->answerMessage(ModalResult::Yes);
    // No new right click: after the No, the menu's card is still Gobelin.
    form->Supprimer1Click();
    ASSERT_EQ(form->Sheet().size(), 2u);
    EXPECT_EQ(GetField(form->Sheet()[1], 0), "Orque");
    EXPECT_EQ(form->Document().Box(1).top, top2);
    EXPECT_TRUE(form->Modified()); // the deletion is a change to save

    // Cards of the same name are told apart by their title, then by their place.
    form->Document().Apply(
        AppendChange(form->Sheet(), {SetField(Record("Orque"), field::EncounterTime, Ansi("Jour 1 à 15 h"))}, "ajout"));
    form->LayoutCards();
    // Cards 0 and 1 are both a plain Orque, so the question adds the place, counted from 1. Card 2
    // has an encounter time in its title, which is enough.
    for (const auto& [card, label] :
        {std::pair{0, std::string("Orque (fiche n° 1)")}, std::pair{2, std::string("Jour 1 à 15 h - Orque")}}) {
        RightClick(card);
        dialogs->answerMessage(ModalResult::No);
        form->Supprimer1Click();
        EXPECT_EQ(dialogs->messages().back().text, Ansi("Supprimer le monstre " + label + " ?"));
    }
    // Takes away the card appended for the labels, leaving the two that the loop below deletes.
    form->Document().Undo();
    form->LayoutCards();

    for (int i = 0; i < 2; ++i) {
        // Card 0 both times, since the remaining card moves up into its place.
        RightClick(0);
        dialogs->answerMessage(ModalResult::Yes);
        form->Supprimer1Click();
    }
    EXPECT_TRUE(form->Sheet().empty());
    EXPECT_EQ(form->Area().height, 0);
}
