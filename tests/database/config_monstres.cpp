// The database editor: showing and storing monsters, the new monster and its refusal, deleting,
// OK and Abandon.
#include "common/FieldStrings.h"
#include "database/UnitChoixMonstre.h"
#include "database/UnitConfigMonstres.h"
#include "platform/Colours.h"
#include "platform/Cp1252.h"
#include "platform/Text.h"
#include "platform/WindowState.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <set>

using platform::Ansi;
using platform::FromQ;
using platform::ModalResult;
using platform::MsgKind;
using platform::ToQ;
using testing_support::ScriptedDialogs;

namespace {

const char E = FieldSeparator;
// Kept as a std::string so that the tests can append to it and join it to other texts.
const std::string NewName = TFormConfigMonstres::NewMonsterName;

// A database line: the name, then "<name>.<n>" in every field n.
std::string Line(const std::string& name, int fields = 22)
{
    // The count includes the name: Line("Court", 3) has the fields Court, Court.1 and Court.2.
    // Shorter and longer lines than 22 fields are made this way to test filling up and cutting.
    std::string line = name;
    for (int n = 1; n < fields; ++n) line += E + name + "." + std::to_string(n);
    return line;
}

// The tests compare two states that are often different: what the edits show, read with Edit and
// changed with Type, and what the list holds, read with Item. Typing changes only the first.
// Selecting another monster, making a new one or pressing OK carries it over to the second, unless
// the name is still the placeholder.
class Editor : public ::testing::Test {
protected:
    void SetUp() override { Open({Line("Gobelin"), Line("Orque"), Line("Troll")}); }

    // Filling and then activating is one opening of the editor. A test may call it again for
    // another list; it drops whatever SetUp opened.
    void Open(platform::Lines lines)
    {
        form.SetItems(std::move(lines));
        form.FormActivate();
    }

    std::string Edit(int n) const { return FromQ(form.FieldEdits[n]->text()); }
    // Sets the text of the edit and nothing more; the list keeps its old value until a store.
    void Type(int n, const std::string& text) { form.FieldEdits[n]->setText(ToQ(text)); }
    // Refers into the form's own list, so take it again after each action that adds, deletes or
    // replaces lines.
    const std::string& Item(int i) const { return form.Items()[static_cast<std::size_t>(i)]; }

    // Looks at the latest message, so earlier answers in the same test do not disturb it. The
    // ASSERT guards back() on an empty list.
    void ExpectNoName()
    {
        const auto shown = dialogs->messages();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().kind, MsgKind::Plain);
        EXPECT_EQ(shown.back().text, Ansi("Vous n'avez pas donné de nom à ce monstre !"));
    }

    ScriptedDialogs dialogs;
    TFormConfigMonstres form;
};

} // namespace

// Under a dark theme every row of the list had a white box around it. The rows are outlined in
// the list's own background: white on the light theme, as they always were, and no box of another
// colour on the others; the selected row's highlight sits within it.
TEST_F(Editor, TheListsRowsHaveNoBoxOfAnotherColour)
{
    const struct {
        const char* name;
        QColor base, text, highlight;
    } themes[] = {
        {"light", Qt::white, Qt::black, QColor(0x30, 0x8c, 0xc6)},
        {"dark", QColor(0x2a, 0x2a, 0x2a), Qt::white, QColor(0x2a, 0x82, 0xda)},
        {"black", Qt::black, Qt::white, QColor(0x00, 0xff, 0xff)},
    };
    for (const auto& theme : themes) {
        SCOPED_TRACE(theme.name);
        QPalette palette = form.palette();
        // A window under test may be active or not, depending on the desktop, so both groups get
        // the same colours.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Base, theme.base);
            palette.setColor(group, QPalette::Text, theme.text);
            palette.setColor(group, QPalette::Highlight, theme.highlight);
            palette.setColor(group, QPalette::HighlightedText, theme.base);
        }
        form.ListBoxMonstres->setPalette(palette);
        form.show();
        form.SelectItem(1);
        // The viewport is grabbed and visualRect gives viewport coordinates, so the pixel
        // positions below need no offset.
        const QImage rows = form.ListBoxMonstres->viewport()->grab().toImage();
        for (int row = 0; row < 3; ++row) {
            const QRect r = form.ListBoxMonstres->visualRect(form.ListBoxMonstres->model()->index(row, 0));
            const QColor fill = theme.base; // around the selected row's highlight too
            // The edges the name does not reach: top, bottom and right.
            for (int x = r.left(); x < r.right(); ++x)
                for (int y : {r.top(), r.bottom()})
                    ASSERT_EQ(rows.pixelColor(x, y), fill) << "row " << row << " at " << x << "," << y;
            for (int y = r.top(); y <= r.bottom(); ++y)
                ASSERT_EQ(rows.pixelColor(r.right(), y), fill) << "row " << row << " at " << r.right() << "," << y;
        }
        form.hide();
    }
}

TEST_F(Editor, EditsInTwoColumnsWithTheirLabels)
{
    EXPECT_EQ(form.windowTitle(), "Configuration des Monstres");
    EXPECT_EQ(form.objectName(), "FormConfigMonstres");
    // Positions are worked out only when the layout runs, and the form is never shown here;
    // without this the geometries compared below would not be set.
    form.layout()->activate();
    for (int n = 0; n < 22; ++n) {
        // Finds the edit by its object name, so the check that follows ties the name Edit7 to
        // index 7 of FieldEdits as well.
        QLineEdit* edit = form.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n));
        ASSERT_NE(edit, nullptr) << n;
        EXPECT_EQ(form.FieldEdits[n], edit);
        EXPECT_EQ(form.FieldLabels[n]->buddy(), edit);
        // The label beside its edit, on its row.
        EXPECT_LT(form.FieldLabels[n]->geometry().right(), edit->geometry().left()) << n;
        EXPECT_EQ(form.FieldLabels[n]->geometry().center().y(), edit->geometry().center().y()) << n;
    }
    // 1 to 11 on the left; the name, then 12 to 21, on the right, row for row.
    for (int n = 1; n <= 11; ++n) {
        const QRect left = form.FieldEdits[n]->geometry();
        // The partner of each left edit: row 1 has field 0, the name, and row n has field n + 10,
        // so 2 goes with 12 and 11 with 21.
        const QRect right = form.FieldEdits[n == 1 ? 0 : n + 10]->geometry();
        EXPECT_LT(left.right(), form.FieldLabels[n == 1 ? 0 : n + 10]->geometry().left()) << n;
        EXPECT_EQ(left.top(), right.top()) << n;
    }
    EXPECT_EQ(form.FieldLabels[0]->text(), "Nom");
    EXPECT_EQ(form.FieldLabels[12]->text(), QString::fromUtf8("Dés de vie"));
    EXPECT_EQ(form.FieldLabels[21]->text(), "XP");
    EXPECT_EQ(form.Edit0->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::blue));
    EXPECT_EQ(form.FieldLabels[0]->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::blue));
    // Red made readable on the theme: a shade darker on a light one.
    const QColor red = platform::ReadableColour(Qt::red, QApplication::palette().color(QPalette::Base));
    // The edit lies on the Base colour and its label on the Window colour, so the readable red is
    // worked out for each background and may differ.
    const QColor redLabel = platform::ReadableColour(Qt::red, QApplication::palette().color(QPalette::Window));
    EXPECT_EQ(form.Edit12->palette().color(QPalette::Active, QPalette::Text), red);
    EXPECT_EQ(form.FieldLabels[12]->palette().color(QPalette::Active, QPalette::WindowText), redLabel);
    // Field 11 is the neighbour just before the red ones and must not be red.
    EXPECT_NE(form.Edit11->palette().color(QPalette::Active, QPalette::Text), red);

    EXPECT_EQ(form.ButtonNouveau->text(), "Nouveau...");
    EXPECT_EQ(form.ButtonNouveau->toolTip(), "Créer un nouveau Monstre");
    EXPECT_EQ(form.BitBtnSupprimer->text(), "Supprimer");
    EXPECT_EQ(form.BitBtnSupprimer->toolTip(), QString::fromUtf8("Supprimer le monstre affiché"));
    EXPECT_EQ(form.BitBtnAbandon->text(), "Abandon");
    EXPECT_TRUE(form.BitBtnOk->isDefault());
    const int inner = form.ListBoxMonstres->height() - 2 * form.ListBoxMonstres->frameWidth();
    // The inside of the list is a whole number of rows, so no row is cut at the bottom.
    EXPECT_EQ(inner % form.ListBoxMonstres->RowHeight(), 0);
}

TEST_F(Editor, EditsAreEnabledOnlyWhileAMonsterIsShown)
{
    // Nothing could keep what is typed with no monster shown.
    auto expectEdits = [this](bool enabled, const char* when) {
        for (QLineEdit* edit : form.FieldEdits) {
            EXPECT_EQ(edit->isEnabled(), enabled) << when << " " << edit->objectName().toStdString();
            if (!enabled) {
                EXPECT_TRUE(edit->text().isEmpty()) << when;
            }
        }
    };
    // A form that was never filled or activated: the edits are disabled from construction on.
    TFormConfigMonstres fresh;
    for (QLineEdit* edit : fresh.FieldEdits) EXPECT_FALSE(edit->isEnabled());
    expectEdits(false, "opened");
    form.SelectItem(0);
    expectEdits(true, "shown");
    form.FormActivate();
    expectEdits(false, "opened again");
    form.NouveauClick();
    expectEdits(true, "new");
    // The new monster needs a name, or the selection on the next line would be refused and the
    // wrong monster deleted.
    Type(0, "Ogre");
    form.SelectItem(1);
    dialogs->answerMessage(ModalResult::Yes);
    form.BitBtnSupprimerClick();
    expectEdits(false, "deleted");
    // SetItems alone, without FormActivate, already takes the shown monster away.
    form.SetItems({Line("Orque")});
    expectEdits(false, "filled");
    form.SelectItem(0);
    expectEdits(true, "shown again");
}

TEST_F(Editor, OpeningShowsTheDatabaseInItsOrderWithNothingShown)
{
    // A list out of alphabetical order, with a name twice, a short line and an empty one: nothing
    // is sorted, merged, filled up or dropped on opening.
    Open({Line("Troll"), Line("Gobelin"), Line("Troll", 5), ""});
    ASSERT_EQ(form.Items().size(), 4u);
    EXPECT_EQ(form.Items()[0], Line("Troll"));
    EXPECT_EQ(form.Items()[2], Line("Troll", 5));
    EXPECT_EQ(form.Items()[3], "");
    EXPECT_EQ(form.ListBoxMonstres->model()->index(1, 0).data().toString(), "Gobelin"); // the name alone
    EXPECT_EQ(form.ItemIndex(), -1);
    EXPECT_EQ(form.ShownPosition(), -1);
    for (int n = 0; n < 22; ++n) EXPECT_EQ(Edit(n), "");
}

TEST_F(Editor, SelectingShowsTheTwentyTwoFields)
{
    Open({Line("Gobelin", 5), Line("Orque", 30)});
    form.SelectItem(1);
    EXPECT_EQ(form.ShownPosition(), 1);
    // Compared with the 22-field line, which agrees with the 30-field one in fields 0 to 21; the
    // eight further fields have no edit.
    for (int n = 0; n < 22; ++n) EXPECT_EQ(Edit(n), GetField(Line("Orque"), n)) << n;
    form.SelectItem(0);
    EXPECT_EQ(Edit(4), "Gobelin.4");
    for (int n = 5; n < 22; ++n) EXPECT_EQ(Edit(n), "") << n; // fields the line does not have
}

TEST_F(Editor, AChangeIsStoredWhenAnotherMonsterIsSelected)
{
    form.SelectItem(0);
    Type(7, "Q");
    EXPECT_EQ(Item(0), Line("Gobelin")); // not yet
    form.SelectItem(2);
    EXPECT_EQ(Item(0), SetField(Line("Gobelin"), 7, "Q"));
    EXPECT_EQ(Item(2), Line("Troll"));
    EXPECT_EQ(Edit(0), "Troll");
    EXPECT_EQ(form.ShownPosition(), 2);
    // Selecting the first one again shows the stored change.
    form.SelectItem(0);
    EXPECT_EQ(Edit(7), "Q");
}

TEST_F(Editor, AStoredRecordHasExactlyTwentyTwoFields)
{
    Open({Line("Ancien", 30), Line("Court", 3), Line("Autre", 30)});
    // Nothing is typed in this test: merely showing a monster and leaving it rewrites its line
    // from the 22 edits. Ancien loses fields 22 to 29, and Court is filled up with empty ones.
    form.SelectItem(0);
    form.SelectItem(1);
    form.SelectItem(2);
    EXPECT_EQ(Item(0), Line("Ancien"));
    EXPECT_EQ(FieldCount(Item(1)), 22);
    EXPECT_EQ(GetField(Item(1), 2), "Court.2");
    EXPECT_EQ(Item(2), Line("Autre", 30)); // shown, not yet stored
}

TEST_F(Editor, PastedSeparatorsAndLineEndsBecomeSpaces)
{
    form.SelectItem(0);
    // Left as typed, the separator would push every later field along by one and the line end
    // would split the record in the file. Each of the three characters becomes one space, hence
    // the two between b and c.
    Type(3, std::string("a") + E + "b\r\nc");
    form.SelectItem(1);
    EXPECT_EQ(FieldCount(Item(0)), 22);
    EXPECT_EQ(GetField(Item(0), 3), "a b  c");
}

TEST_F(Editor, NewMonsterIsAppendedAndShownAfterStoringTheShownOne)
{
    form.SelectItem(1);
    Type(9, "2d6");
    // Stores 2d6 in Orque first, and only then appends the placeholder at position 3 and shows it.
    form.NouveauClick();
    ASSERT_EQ(form.Items().size(), 4u);
    EXPECT_EQ(Item(1), SetField(Line("Orque"), 9, "2d6"));
    EXPECT_EQ(Item(3), NewName); // the placeholder alone until stored
    EXPECT_EQ(form.ItemIndex(), 3);
    EXPECT_EQ(form.ShownPosition(), 3);
    EXPECT_EQ(Edit(0), NewName);
    for (int n = 1; n < 22; ++n) EXPECT_EQ(Edit(n), "") << n;

    Type(0, "Ogre");
    Type(12, "4+1");
    form.SelectItem(0);
    EXPECT_EQ(FieldCount(Item(3)), 22);
    EXPECT_EQ(GetField(Item(3), 0), "Ogre");
    EXPECT_EQ(GetField(Item(3), 12), "4+1");
    EXPECT_TRUE(dialogs->messages().empty());
}

TEST_F(Editor, AnUnnamedNewMonsterStaysShownAndIsNotStored)
{
    form.NouveauClick();
    Type(7, "A");
    dialogs->answerMessage(ModalResult::OK);
    // The store comes first and is refused for lack of a name, so the selection goes back to the
    // placeholder at 3 and Orque is not shown.
    form.SelectItem(1);
    ExpectNoName();
    EXPECT_EQ(form.ItemIndex(), 3);
    EXPECT_EQ(form.ShownPosition(), 3);
    EXPECT_EQ(Item(3), NewName);
    EXPECT_EQ(Item(1), Line("Orque"));
    EXPECT_EQ(Edit(7), "A"); // what was typed is still there
}

TEST_F(Editor, NewAgainWhileUnnamedAddsASecondPlaceholderAndKeepsTheFirstShown)
{
    form.NouveauClick();
    dialogs->answerMessage(ModalResult::OK);
    // The refused store does not stop the append: the list grows to five, but the display stays on
    // the first placeholder with what was typed in it.
    form.NouveauClick();
    ExpectNoName();
    ASSERT_EQ(form.Items().size(), 5u);
    EXPECT_EQ(Item(3), NewName);
    EXPECT_EQ(Item(4), NewName);
    EXPECT_EQ(form.ShownPosition(), 3);
    EXPECT_EQ(form.ItemIndex(), 3);
}

TEST_F(Editor, NewShowsTheMonsterJustMadeEvenAfterAnOldPlaceholder)
{
    // A placeholder left in the database by an earlier OK.
    Open({NewName, Line("Orque")});
    form.NouveauClick();
    // Position 0 holds the same text, so a search by name would have found the old placeholder;
    // the one just appended is at 2.
    EXPECT_EQ(form.ShownPosition(), 2);
    Type(0, "Ogre");
    form.SelectItem(1);
    EXPECT_EQ(Item(0), NewName);
    EXPECT_EQ(GetField(Item(2), 0), "Ogre");
}

TEST_F(Editor, OnlyTheExactPlaceholderIsRefused)
{
    // A longer name, an empty one and one in another case: the comparison is exact, so each is
    // stored without a message.
    const std::string names[] = {NewName + " 2", "", "<nouveau monstre>"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Open({Line("Orque")});
        form.NouveauClick();
        Type(0, name);
        form.SelectItem(0);
        EXPECT_EQ(GetField(Item(1), 0), name);
        EXPECT_EQ(form.ShownPosition(), 0);
    }
    EXPECT_TRUE(dialogs->messages().empty());
    // The empty name is listed as an empty line.
    EXPECT_EQ(form.ListBoxMonstres->model()->rowCount(), 2);
}

TEST_F(Editor, DeletingAsksWithTheStoredName)
{
    form.SelectItem(1);
    Type(0, "Orque chef");
    dialogs->answerMessage(ModalResult::No);
    // The question names what the list holds, Orque, and not the Orque chef still being typed.
    form.BitBtnSupprimerClick();
    auto shown = dialogs->messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MsgKind::Confirmation);
    EXPECT_EQ(shown[0].title, "Confirmation");
    EXPECT_EQ(shown[0].text, "Supprimer le monstre : Orque ?");
    EXPECT_EQ(shown[0].buttons, unsigned(platform::mbYes | platform::mbNo));
    // "Non" leaves everything as it was, the edit included.
    EXPECT_EQ(form.Items().size(), 3u);
    EXPECT_EQ(form.ShownPosition(), 1);
    EXPECT_EQ(Edit(0), "Orque chef");

    dialogs->answerMessage(ModalResult::Yes);
    form.BitBtnSupprimerClick();
    // The deletion takes out the line at the shown position, leaves the typed name unstored and
    // ends with nothing shown.
    EXPECT_EQ(form.Items(), (platform::Lines{Line("Gobelin"), Line("Troll")}));
    EXPECT_EQ(form.ShownPosition(), -1);
    EXPECT_EQ(form.ItemIndex(), -1);
    for (int n = 0; n < 22; ++n) EXPECT_EQ(Edit(n), "");
}

TEST_F(Editor, DeletingANewMonsterNamesThePlaceholder)
{
    form.NouveauClick();
    Type(0, "Ogre"); // typed, not stored
    dialogs->answerMessage(ModalResult::Yes);
    form.BitBtnSupprimerClick();
    // The list still holds the placeholder at that moment, so that is the name in the question.
    EXPECT_EQ(dialogs->messages().back().text, "Supprimer le monstre : " + NewName + " ?");
    EXPECT_EQ(form.Items().size(), 3u);
}

TEST_F(Editor, DeletingWithNothingShownDoesNothing)
{
    form.BitBtnSupprimerClick();
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_EQ(form.Items().size(), 3u);
}

TEST_F(Editor, OkStoresTheShownMonsterAndClosesWithOk)
{
    form.SelectItem(2);
    Type(21, "900");
    form.BitBtnOkClick();
    EXPECT_EQ(form.modalResult(), ModalResult::OK);
    EXPECT_EQ(Item(2), SetField(Line("Troll"), 21, "900"));
}

TEST_F(Editor, OkAtOnceStoresNothing)
{
    Open({Line("Orque", 30), Line("Court", 3)});
    form.BitBtnOkClick();
    EXPECT_EQ(form.modalResult(), ModalResult::OK);
    // With no monster shown there is nothing to store, so the lines of 30 and 3 fields keep their
    // lengths; only lines that were shown are brought to 22.
    EXPECT_EQ(form.Items(), (platform::Lines{Line("Orque", 30), Line("Court", 3)}));
}

TEST_F(Editor, OkWithAnUnnamedMonsterWarnsAndStillClosesWithOk)
{
    form.NouveauClick();
    Type(7, "A");
    dialogs->answerMessage(ModalResult::OK);
    // Unlike a selection, OK is not held back by the missing name: it warns and closes, the A
    // typed in field 7 is lost and the placeholder stays in the list.
    form.BitBtnOkClick();
    ExpectNoName();
    EXPECT_EQ(form.modalResult(), ModalResult::OK);
    EXPECT_EQ(Item(3), NewName);
}

TEST_F(Editor, AbandonEscapeAndHelp)
{
    form.BitBtnAbandon->click();
    EXPECT_EQ(form.modalResult(), ModalResult::Abort);
    // Clears the result of the click, so that the Abort found after the key press can only come
    // from Escape.
    form.setModalResult(ModalResult::None);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form, &escape);
    EXPECT_EQ(form.modalResult(), ModalResult::Abort);

    form.BitBtnAide->click();
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].what, "help");
    EXPECT_EQ(dialogs->shown()[0].helpContext, "IDH_ConfigMonstres");
}

TEST_F(Editor, TheShownMonsterCannotBeUnselected)
{
    // A Ctrl+click on the selected row would leave nothing selected.
    form.SelectItem(1);
    Type(7, "Q");
    // Goes through the selection model, as the view itself does. The row is selected again without
    // a store or a reload, so the Q stays typed and unstored.
    form.ListBoxMonstres->selectionModel()->clearSelection();
    EXPECT_EQ(form.ItemIndex(), 1);
    EXPECT_EQ(form.ShownPosition(), 1);
    EXPECT_EQ(Item(1), Line("Orque"));
    EXPECT_EQ(Edit(7), "Q");
    form.SelectItem(0);
    EXPECT_EQ(GetField(Item(1), 7), "Q");
}

TEST_F(Editor, TypingANameSelectsTheNextMonsterWithIt)
{
    Open({Line("Gobelin"), Line("Orque"), Line("Troll"), Line(Ansi("Ôgre"))});
    form.ListBoxMonstres->keyboardSearch("o");
    EXPECT_EQ(form.ItemIndex(), 1);
    EXPECT_EQ(Edit(0), "Orque");
    // Adds to the letter typed just before. Orque no longer fits "og", so the selection moves on
    // to the accented name.
    form.ListBoxMonstres->keyboardSearch("g"); // "og", accents aside
    EXPECT_EQ(form.ItemIndex(), 3);
    EXPECT_EQ(form.ShownPosition(), 3);
}

// The editor's search box, by the chooser's rule: the same names for the same text.
TEST_F(Editor, TheSearchBoxKeepsTheNamesThatHoldTheTextAsInTheChooser)
{
    const platform::Lines database = {Line("Gobelin"), Line("Orc"), Line(Ansi("Élémentaire de feu")),
        Line("Hobgobelin"), Line(Ansi("Cœur de lion")), Line("Orc chef"), Line("Sorcier")};
    // Covers part of a name, capitals without accents, spaces around the text, oe for the
    // ligature, a letter outside the code page, text found nowhere, and an empty box, which keeps
    // everything.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"gob", {"Gobelin", "Hobgobelin"}},
        {"ELEM", {"Élémentaire de feu"}},
        {"  orc ", {"Orc", "Orc chef", "Sorcier"}},
        {"oe", {"Cœur de lion"}},
        {"Ω", {}},
        {"zzz", {}},
        {"", {"Gobelin", "Orc", "Élémentaire de feu", "Hobgobelin", "Cœur de lion", "Orc chef", "Sorcier"}},
    };
    TFormChoixMonstre chooser;
    for (const auto& [typed, names] : cases) {
        Open(database);
        EXPECT_EQ(form.EditRecherche->placeholderText(), QString::fromUtf8("Nom ou partie du nom"));
        form.EditRecherche->setText(QString::fromUtf8(typed));
        std::vector<std::string> shown;
        // Rows left out by the search keep their number, so a row is still the index of its line
        // in Items.
        for (int row = 0; row < static_cast<int>(form.Items().size()); ++row)
            if (form.RowShown(row)) shown.push_back(platform::Cp1252ToUtf8(GetField(Item(row), 0)));
        EXPECT_EQ(shown, names) << typed; // in database order
        // The chooser finds the same monsters (in order of name).
        chooser.AllMonsters = database;
        // The chooser is shared by all cases, so its filters are reset before each new text.
        chooser.BitBtnEffacerFiltresClick();
        chooser.EditRecherche->setText(QString::fromUtf8(typed));
        chooser.FormActivate();
        std::set<std::string> found;
        for (int row = 0; row < chooser.ShownCount(); ++row)
            found.insert(platform::Cp1252ToUtf8(GetField(chooser.ShownLine(row), 0)));
        // The chooser has its own order, so the names are compared as sets; none occurs twice in
        // this database.
        EXPECT_EQ(found, std::set<std::string>(names.begin(), names.end())) << typed;
    }
}

TEST_F(Editor, TheShownMonsterStaysInTheListWhileSearchingAndTheKeyboardSkipsTheOthers)
{
    Open({Line("Gobelin"), Line("Orque"), Line("Troll"), Line("Ogre")});
    form.SelectItem(2); // Troll
    form.EditRecherche->setText("o");
    EXPECT_TRUE(form.RowShown(1));
    EXPECT_TRUE(form.RowShown(2)); // shown in the edits, so in the list
    form.EditRecherche->setText("og");
    EXPECT_FALSE(form.RowShown(0));
    EXPECT_FALSE(form.RowShown(1));
    EXPECT_TRUE(form.RowShown(2)); // Troll, shown in the edits, does not vanish from the list
    EXPECT_TRUE(form.RowShown(3));
    // Orque at 1 begins with o too but is hidden by "og", so the next visible match is Ogre at 3.
    form.ListBoxMonstres->keyboardSearch("o");
    EXPECT_EQ(form.ItemIndex(), 3); // Orque is not shown
    // A new monster is shown whatever is typed; opening again shows the whole database.
    form.NouveauClick();
    EXPECT_TRUE(form.RowShown(4));
    // Named so that leaving it is not refused, then stored by the selection; the fifth line is
    // still there when the form is activated again.
    Type(0, "Zombie");
    form.SelectItem(3);
    form.FormActivate();
    EXPECT_EQ(form.EditRecherche->text(), "");
    for (int row = 0; row < 5; ++row) EXPECT_TRUE(form.RowShown(row)) << row;
}

// The rows were 16 pixels whatever the font: at 16 points the names overlapped. They follow the
// font, the one the program starts with and the one a style sheet gives later, and stay whole.
TEST(EditorFont, RowsAreAsHighAsTheFontNeedsAndWhole)
{
    ScriptedDialogs dialogs;
    const testing_support::KeptFont kept;
    // Measures against the list's current font, so the same checks serve for the font at start and
    // for the larger one given later.
    const auto expectRowsFit = [](TFormConfigMonstres& form, int points) {
        TListBoxMonstres& list = *form.ListBoxMonstres;
        const int needed = QFontMetrics(list.font()).height();
        EXPECT_GE(list.RowHeight(), needed) << points;
        // The second row begins exactly where the first ends, so rows neither overlap nor leave a
        // gap.
        EXPECT_EQ(list.visualRect(list.model()->index(1, 0)).top(), list.RowHeight()) << points;
        EXPECT_EQ(list.visualRect(list.model()->index(0, 0)).height(), list.RowHeight()) << points;
        EXPECT_EQ((list.height() - 2 * list.frameWidth()) % list.RowHeight(), 0) << points;
        EXPECT_GE(list.height() - 2 * list.frameWidth(), 10 * list.RowHeight()) << points;
        // The window's minimum size is bounded only up to 16 points. With the larger font added,
        // that covers 8, 11, 14 and 16; at 17 and above only the rows are checked.
        if (points <= 16) {
            EXPECT_LE(form.minimumWidth(), 1366) << points;
            EXPECT_LE(form.minimumHeight(), 768 - 28) << points;
        }
    };
    for (const int points : {8, 11, 16, 20}) {
        // Each size starts without settings left by the form of the previous pass.
        platform::Settings().clear();
        const QFont font = kept.At(points);
        QApplication::setFont(font);
        // Built after the application font is set, so its first row height comes from that font.
        TFormConfigMonstres form;
        form.SetItems({Line("Gobelin"), Line("Orque"), Line("Troll")});
        form.FormActivate();
        form.show();
        expectRowsFit(form, points);
        // Given later, as a style sheet gives it.
        QFont larger = font;
        larger.setPointSize(points + 6);
        form.setFont(larger);
        form.hide();
        form.show();
        // Lets the events posted by the font change and the new showing be handled before the rows
        // are measured again.
        QCoreApplication::processEvents();
        expectRowsFit(form, points + 6);
        form.hide();
    }
    platform::Settings().clear();
}
