// The monster chooser: opening, order of names, level filter, search box, selection and boxes,
// the chosen record, keyboard and mouse.
#include "common/Errors.h"
#include "common/FieldStrings.h"
#include "database/UnitChoixMonstre.h"
#include "platform/Colours.h"
#include "platform/Cp1252.h"
#include "platform/LineFile.h"
#include "platform/Text.h"
#include "platform/WindowState.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QtTest/QTest>
#include <algorithm>
#include <set>
#include <gtest/gtest.h>

using platform::Ansi;
using platform::FromQ;
using platform::ModalResult;
using platform::ToQ;
using testing_support::ScriptedDialogs;

namespace {

// A one-character constant, so a line can be joined with plain string addition.
const char E = FieldSeparator;

// A database line: the name, the hit dice in field 12, every other field "<initial><n>".
std::string Line(const char* utf8Name, const std::string& hitDice = "1", int fields = 22)
{
    // Converted to the code page before anything is cut from it: an accented letter is two bytes
    // in UTF-8 but one in cp1252, so substr(0, 1) below takes a whole "É" and not half of one.
    const std::string name = Ansi(utf8Name);
    std::string line = name;
    // Starts at 1 because the name is field 0. With the default 22 the last field is 21, so
    // Line("Orc", "2") gives "Orc", "O1" ... "O11", "2", "O13" ... "O21". With fields at 12 or
    // less the hit dice are not written at all.
    for (int n = 1; n < fields; ++n) line += E + (n == 12 ? hitDice : name.substr(0, 1) + std::to_string(n));
    return line;
}

// The way back from Ansi, so that names read from the form compare equal to the UTF-8 literals of
// the tests.
std::string Utf8(const std::string& cp1252) { return platform::Cp1252ToUtf8(cp1252); }

// The chooser's remembered state gone, before a chooser is made.
struct NoRememberedState {
    // Removing the key takes the whole group under it. The work is done in a constructor so that a
    // fixture can run it by declaring a member.
    NoRememberedState() { platform::Settings().remove(QStringLiteral("dialogues/FormChoixMonstre")); }
};

// Each test gets its own form, driven through its public members without an event loop. Lines go
// in through AllMonsters, FormActivate or "Filtrer !" turns them into the sorted list, and Shown
// reads that list back. Selecting a row then fills FieldEdits, from which GetChosenRecord builds
// its result.
class Chooser : public ::testing::Test {
protected:
    // The names shown, in order, as UTF-8.
    std::vector<std::string> Shown() const
    {
        // Read through ShownLine, so the names come in the order of the rows, which is not the
        // order of AllMonsters.
        std::vector<std::string> names;
        for (int row = 0; row < form.ShownCount(); ++row) names.push_back(Utf8(GetField(form.ShownLine(row), 0)));
        return names;
    }

    // Opened on a database with no filter, as a new chooser.
    void Open(platform::Lines lines)
    {
        // The database is set before the two calls, since they build the list from it. The filters
        // are cleared explicitly because FormActivate alone keeps them. Tests that open the same
        // form again in a loop rely on this to drop both the bounds and the search text of the
        // case before.
        form.AllMonsters = std::move(lines);
        form.BitBtnEffacerFiltresClick();
        form.FormActivate();
    }

    void Filter(const char* low, const char* high)
    {
        // Writing the bounds changes nothing in the list by itself; they are applied by the click
        // that follows.
        form.MaskEditMin->setText(low);
        form.MaskEditMax->setText(high);
        form.BitBtnFiltrerClick();
    }

    void Key(QWidget* target, int key, const QString& text = {})
    {
        // sendEvent delivers the key before it returns, so the caller can check the outcome on its
        // next line. It does not take ownership, which is why the event can live on the stack. The
        // text matters to widgets that read the character and not the key code.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }

    // Must stay above form: members are built in the order of declaration, so the stored state is
    // removed before the chooser's constructor runs.
    NoRememberedState fresh;
    TFormChoixMonstre form;
};

// Hit dice of every kind, and the levels they stand for.
platform::Lines LevelDatabase()
{
    // Line converts only the name, so hit dice that hold an "à" are converted here. "100" and "-1"
    // lie outside what two digits can ask for and appear under no filter, not even 0 to 99. "3 "
    // with a space after it counts as level 0, while "  3" with spaces before it is level 3.
    return {Line("Trois", "3"), Line("Trois espaces", "  3"), Line("Trois suivi", "3 "), Line("Trois plus", "3+1"),
        Line("Cinq", "5"), Line("Zéro", "0"), Line("Vide", ""), Line("Demi", "1/2"),
        Line("Quatre-vingt-dix-neuf", "99"), Line("Douze", "12"), Line("Cent", "100"), Line("Moins", "-1"),
        Line("Ours", "4+4"), Line("Un moins", "1-1"), Line("Requin", Ansi("3à8")), Line("Élémentaire", Ansi("8 à 16")),
        Line("Kobold", Ansi("3à5pv"))};
}

// Names for the search box: accents, a ligature, a name with a "?", words inside names.
platform::Lines SearchDatabase()
{
    // "Orc" also sits inside "Sorcier", and "ele" inside "squelette", so a search that only looked
    // at the start of names or of words would be caught.
    return {Line("Orc", "1"), Line("Gobelin", "1"), Line("Élémentaire de feu", "8"), Line("Moine squelette", "3"),
        Line("Hobgobelin", "1+1"), Line("élémentaire d'eau", "8"), Line("Sorcier", "3"), Line("Orc chef", "3"),
        Line("Cœur de lion", "5"), Line("Qui ?", "2"), Line("Éléphant", "11")};
}

// Typed key by key, accented letters included.
void Type(QWidget* widget, const QString& text)
{
    // One key event per character, so the list is filtered after each letter as it is for a user.
    // The char overload of keyClick serves ASCII; other letters are sent as an unknown key whose
    // text carries the character.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// On screen and active, as the user has it: accelerators and the focus work only there.
void ShowActive(QWidget& form)
{
    form.show();
    QApplication::setActiveWindow(&form);
}

void ExpectBoxesEmpty(const TFormChoixMonstre& form)
{
    // Box n holds field n and sits at index n - 1. Field 0, the name, has no box, hence 21 boxes
    // for 22 fields.
    for (int n = 1; n <= 21; ++n) EXPECT_EQ(form.FieldEdits[n - 1]->text(), "") << "Edit" << n;
}

} // namespace

// Ties together the three ways to reach a box: its object name "EditN", its slot in FieldEdits and
// the buddy of its label. The other tests use these interchangeably.
TEST_F(Chooser, CaptionBoundsAndLabels)
{
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Choix d'un monstre..."));
    EXPECT_EQ(form.objectName(), "FormChoixMonstre");
    EXPECT_EQ(form.MaskEditMin->text(), "0");
    EXPECT_EQ(form.MaskEditMax->text(), "99");
    EXPECT_EQ(form.GroupBoxFiltre->title(), "Filtre de niveau");
    EXPECT_EQ(form.BitBtnFiltrer->text(), "Filtrer !");
    EXPECT_TRUE(form.BitBtnOk->isDefault());
    EXPECT_EQ(form.BitBtnAbandon->text(), "Abandon");
    EXPECT_EQ(form.BitBtnAide->text(), "&Aide");
    for (int n = 1; n <= 21; ++n) {
        QLineEdit* edit = form.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n));
        // Stops the test here, because the checks below dereference the pointer.
        ASSERT_NE(edit, nullptr) << n;
        EXPECT_EQ(form.FieldEdits[n - 1], edit) << n;
        EXPECT_FALSE(edit->isReadOnly());
        EXPECT_EQ(form.FieldLabels[n - 1]->buddy(), edit);
    }
    EXPECT_EQ(form.FieldLabels[0]->text(), "Climat");
    // Index 11 is field 12, the one the level filter reads.
    EXPECT_EQ(form.FieldLabels[11]->text(), QString::fromUtf8("Dés de vie"));
    EXPECT_EQ(form.FieldLabels[20]->text(), "XP");
    // Red made readable on the theme: a shade darker on a light one.
    const QColor red = platform::ReadableColour(Qt::red, QApplication::palette().color(QPalette::Base));
    // Computed a second time because the label is drawn on the window colour and the box on the
    // base colour, and the readable shade depends on the background.
    const QColor redLabel = platform::ReadableColour(Qt::red, QApplication::palette().color(QPalette::Window));
    EXPECT_EQ(form.FieldLabels[11]->palette().color(QPalette::Active, QPalette::WindowText), redLabel);
    EXPECT_EQ(form.Edit12->palette().color(QPalette::Active, QPalette::Text), red);
    // The neighbouring box must differ, or the check above would also pass with every box in red.
    EXPECT_NE(form.Edit11->palette().color(QPalette::Active, QPalette::Text), red);
    // Whole rows only, under the header.
    const int inner = form.ListBoxMonstres->height() - 2 * form.ListBoxMonstres->frameWidth()
        - form.ListBoxMonstres->HeightBesideRows();
    // What is left of the height after both frames and the space beside the rows has to be a
    // multiple of the row height; a remainder would show as a row cut off at the bottom.
    EXPECT_EQ(inner % form.ListBoxMonstres->RowHeight(), 0);
}

// The order ignores case and accents. Sorted by bytes, "aigle" would come after "Zombie", since
// small letters follow the capitals, and the accented names would come last.
TEST_F(Chooser, OpeningShowsEveryMonsterByNameWithNoneSelected)
{
    Open({Line("Zombie"), Line("élémentaire"), Line("Orc", "1"), Line("aigle"), Line("Éléphant"), Line("Basilic"),
        Line("Orc", "2"), Line("Âne"), Line("Zèbre")});
    EXPECT_EQ(Shown(),
        (std::vector<std::string>{
            "aigle", "Âne", "Basilic", "élémentaire", "Éléphant", "Orc", "Orc", "Zèbre", "Zombie"}));
    // Both monsters of one name, in database order.
    EXPECT_EQ(GetField(form.ShownLine(5), 12), "1");
    // The two names are equal, so only the hit dice tell the rows apart: "1" was first in the
    // database and has to stay first, which calls for a stable order.
    EXPECT_EQ(GetField(form.ShownLine(6), 12), "2");
    EXPECT_EQ(form.SelectedRow(), -1);
    // The database itself keeps its order.
    EXPECT_EQ(GetField(form.AllMonsters[0], 0), "Zombie");
}

TEST_F(Chooser, OpeningKeepsTheFiltersAndShowsNoMonster)
{
    Open(LevelDatabase());
    Filter("5", "5");
    // "Cinq" is level 5 and "Requin" covers 3 to 8, so two rows are left to select from.
    ASSERT_EQ(form.ShownCount(), 2);
    form.SelectRow(0);
    // Typed over the box without touching the line behind it, so the next opening has an edited
    // box to empty and not just a loaded one.
    form.Edit1->setText("corrigé");
    form.FormActivate();
    // The pool the game master filtered stays as it was.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Cinq", "Requin"}));
    EXPECT_EQ(form.MaskEditMin->text(), "5");
    EXPECT_EQ(form.MaskEditMax->text(), "5");
    // The monster of the last showing is gone from the boxes.
    EXPECT_EQ(form.SelectedRow(), -1);
    ExpectBoxesEmpty(form);
    EXPECT_FALSE(form.BitBtnOk->isEnabled());
}

TEST_F(Chooser, LevelFilter)
{
    struct Case {
        const char* low;
        const char* high;
        std::vector<std::string> names;
    };
    // The levels are matched as ranges: "8 à 16" is shown when the bounds overlap 8 to 16.
    // Inverted bounds must show nothing, and 8 to 3 is the hard case: "Requin" covers 3 to 8, so
    // an overlap test alone (3 <= 3 and 8 >= 8) would let it through. "Un moins", with "1-1",
    // counts as level 1.
    const Case cases[] = {
        {"0", "99",
            {"Cinq", "Demi", "Douze", "Élémentaire", "Kobold", "Ours", "Quatre-vingt-dix-neuf", "Requin", "Trois",
                "Trois espaces", "Trois plus", "Trois suivi", "Un moins", "Vide", "Zéro"}},
        // The bound is inclusive; "3+1" is level 3 like a plain 3, "3à8" every level from 3 to 8.
        {"3", "3", {"Requin", "Trois", "Trois espaces", "Trois plus"}},
        {"5", "2", {}},
        {"8", "3", {}},
        {"1", "99",
            {"Cinq", "Douze", "Élémentaire", "Ours", "Quatre-vingt-dix-neuf", "Requin", "Trois", "Trois espaces",
                "Trois plus", "Un moins"}},
        // Hit points ("3à5pv") are less than a die.
        {"0", "0", {"Demi", "Kobold", "Trois suivi", "Vide", "Zéro"}},
        {"4", "4", {"Ours", "Requin"}},
        {"1", "1", {"Un moins"}},
        {"12", "12", {"Douze", "Élémentaire"}},
        // Ranges that meet the bounds at one end, or hold them.
        {"8", "8", {"Élémentaire", "Requin"}},
        {"6", "7", {"Requin"}},
        {"9", "11", {"Élémentaire"}},
        {"16", "20", {"Élémentaire"}},
        {"17", "98", {}},
        // A bound that is not a number shows nothing.
        {"", "99", {}},
        {"0", "", {}},
    };
    for (const Case& c : cases) {
        // Opened anew for each case, so that no case depends on the one before it.
        Open(LevelDatabase());
        Filter(c.low, c.high);
        EXPECT_EQ(Shown(), c.names) << c.low << ".." << c.high;
    }
}

TEST_F(Chooser, BoundsTakeAtMostTwoDigits)
{
    // The limit has to hold for text set from code, since that is how Filter writes the bounds.
    // The first two digits are kept.
    form.MaskEditMax->setText("1234");
    EXPECT_EQ(form.MaskEditMax->text(), "12");
    // A refused character leaves the box empty, which the filter treats as a bound that does not
    // read.
    form.MaskEditMin->setText("x");
    EXPECT_EQ(form.MaskEditMin->text(), "");
}

// Monstres.Dat as shipped, with hit dice of every form: "N+M" at level N, a range "NàM" at
// each level from N to M, hit points at level 0.
TEST_F(Chooser, LevelFilterOnTheShippedDatabase)
{
    // An absolute path built from the source directory, so the test does not depend on the
    // directory it is started from.
    const platform::Lines database = platform::ReadLines(std::string(QUELOR_SOURCE_DIR) + "/data/Monstres.Dat");
    // With an empty database each "hidden" check below would pass without proving anything, so the
    // test stops here if the file gave too few lines.
    ASSERT_GT(database.size(), 100u);
    Open(database);
    struct Case {
        const char* low;
        const char* high;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
    };
    // Each case names samples, not the whole result; other monsters may be shown as well. The
    // exact list is checked once, at level 15 below.
    const Case cases[] = {
        {"3", "3", {"Gobelours", "Rat-garou", "Scarabée tonnerre", "Panthère", "Selkie", "Nymphe", "Requin"}, {}},
        // "1à3" and "2à4" reach level 3; "3à5pv" is hit points.
        {"3", "3", {"Vase verte", "Sangsue géante"}, {"Kobold", "Orque", "Hydre", "Dragon bleu"}},
        {"0", "0", {"Kobold", "Rat", "Mouche de cadavre", "Luciole géante", "Pèlerins", "Lutin"},
            {"Élémentaire de terre", "Élémentaire de feu", "Hydre", "Requin", "Vase verte", "Hobgobelin",
                "Homme-crapaud", "Farfadet", "Gobelin", "Dragon bleu"}},
        {"8", "8", {"Requin", "Élémentaire de terre", "Élémentaire de feu", "Hydre", "Serpent de mer"}, {}},
        {"11", "20", {"Élémentaire de terre", "Élémentaire de feu", "Hydre", "Dragon bleu"},
            {"Serpent de mer", "Requin"}},
        {"1", "1", {"Homme-crapaud", "Farfadet", "Korrigan", "Gobelin", "Hobgobelin", "Vase verte"}, {"Kobold"}},
    };
    for (const Case& c : cases) {
        // The database is opened once and only the bounds change, so each filter has to start
        // again from all the monsters. Going from 3..3 to 0..0 brings back "Kobold", which the
        // case before had hidden.
        Filter(c.low, c.high);
        const std::vector<std::string> names = Shown();
        auto shows = [&names](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
        for (const char* name : c.shown) EXPECT_TRUE(shows(name)) << name << " " << c.low << ".." << c.high;
        for (const char* name : c.hidden) EXPECT_FALSE(shows(name)) << name << " " << c.low << ".." << c.high;
    }
    Filter("15", "15");
    EXPECT_EQ(Shown(),
        (std::vector<std::string>{
            "Dragon bleu", "Dragon de bronze", "Élémentaire de feu", "Élémentaire de terre", "Géant du feu"}));
}

TEST_F(Chooser, FilterReadsTheDatabaseAsItIsNow)
{
    Open({Line("Orc", "1")});
    // Added with no FormActivate in between: the click on "Filtrer !" has to read AllMonsters
    // itself and not a list kept from the opening.
    form.AllMonsters.push_back(Line("Gobelin", "1"));
    Filter("0", "99");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Gobelin", "Orc"}));
}

TEST_F(Chooser, SelectingFillsTheBoxesAndFilteringEmptiesThem)
{
    // Sorted, "Court" is row 0 and "Orc" row 1, the reverse of the order given here. "Court" has
    // fields 0 to 4 only.
    Open({Line("Orc", "2"), Line("Court", "1", 5)});
    form.SelectRow(1);
    EXPECT_EQ(form.Edit1->text(), "O1");
    EXPECT_EQ(form.Edit12->text(), "2");
    EXPECT_EQ(form.Edit21->text(), "O21");
    // Absent fields show as empty boxes.
    form.SelectRow(0);
    EXPECT_EQ(form.Edit4->text(), "C4");
    // The previous selection left "O5" here, so this also shows that a short line clears the boxes
    // it has no field for.
    EXPECT_EQ(form.Edit5->text(), "");
    EXPECT_EQ(form.Edit21->text(), "");

    form.SelectRow(1);
    // These bounds show the same two rows as before; the selection goes because the list was
    // filtered, not because the monster left it.
    Filter("0", "99");
    EXPECT_EQ(form.SelectedRow(), -1);
    ExpectBoxesEmpty(form);
}

TEST_F(Chooser, OkNeedsASelectedMonster)
{
    Open({Line("Orc"), Line("Gobelin")});
    form.show(); // Enter presses the default button of a window on screen
    // Puts the result back to None before each key, so that an OK from an earlier press cannot be
    // taken for the answer to this one.
    auto enter = [this] {
        form.setModalResult(ModalResult::None);
        Key(&form, Qt::Key_Return);
        return form.modalResult();
    };
    EXPECT_FALSE(form.BitBtnOk->isEnabled());
    // Clicking a disabled button from code does nothing in Qt, just as with the mouse.
    form.BitBtnOk->click();
    EXPECT_EQ(form.modalResult(), ModalResult::None);
    EXPECT_EQ(enter(), ModalResult::None);

    form.SelectRow(1);
    EXPECT_TRUE(form.BitBtnOk->isEnabled());
    EXPECT_EQ(enter(), ModalResult::OK);

    // Unselected, as by a Ctrl+click on the row: the boxes empty and OK is off again.
    form.show();
    form.SelectRow(1);
    // clearSelection leaves the current index where it is. SelectedRow must therefore follow the
    // selection, or it would still report row 1 here.
    form.ListBoxMonstres->selectionModel()->clearSelection();
    ASSERT_EQ(form.SelectedRow(), -1);
    ExpectBoxesEmpty(form);
    EXPECT_FALSE(form.BitBtnOk->isEnabled());
    EXPECT_EQ(enter(), ModalResult::None);

    form.SelectRow(0);
    Filter("0", "99");
    EXPECT_FALSE(form.BitBtnOk->isEnabled());
    form.hide();
}

// A press on a row that is already selected changes no selection, so the boxes cannot be refilled
// by the selection signal alone. The click itself has to load the line again and drop what was
// typed.
TEST_F(Chooser, ClickingTheSelectedRowAgainRestoresItsData)
{
    Open({Line("Orc")});
    form.SelectRow(0);
    form.Edit7->setText("Z");
    // visualRect is in viewport coordinates, and the mouse events have to go to the viewport as
    // well, since that is the widget that receives them in an item view.
    const QRect row = form.ListBoxMonstres->visualRect(form.ListBoxMonstres->model()->index(0, 0));
    QMouseEvent press(QEvent::MouseButtonPress, row.center(),
        form.ListBoxMonstres->viewport()->mapToGlobal(row.center()), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, row.center(),
        form.ListBoxMonstres->viewport()->mapToGlobal(row.center()), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form.ListBoxMonstres->viewport(), &press);
    QApplication::sendEvent(form.ListBoxMonstres->viewport(), &release);
    EXPECT_EQ(form.Edit7->text(), "O7");
}

TEST_F(Chooser, ChosenRecordTakesTheBoxes)
{
    // Kept as a separate copy to compare with at the end, after the boxes have been edited.
    const platform::Lines database = {Line("Orc"), Line("Gobelin")};
    Open(database);
    form.SelectRow(1); // Orc
    form.Edit7->setText(QString::fromUtf8("Néant"));
    form.Edit9->setText("2d6");
    // The name comes from the selected line, as no box shows it, and fields 1 to 21 come from the
    // boxes, edited or not: 22 fields in all.
    const std::string record = form.GetChosenRecord();
    EXPECT_EQ(GetField(record, 0), "Orc");
    EXPECT_EQ(GetField(record, 7), Ansi("Néant"));
    EXPECT_EQ(GetField(record, 9), "2d6");
    EXPECT_EQ(GetField(record, 8), "O8");
    EXPECT_EQ(FieldCount(record), 22);
    // Corrections go into the returned record only. Neither the database nor the line behind the
    // row may change, or the next choice of this monster would start from the corrected values.
    EXPECT_EQ(form.AllMonsters, database);
    EXPECT_EQ(form.ShownLine(1), database[0]);
}

TEST_F(Chooser, ShortLinesGiveExactlyTwentyTwoFields)
{
    // Fields 0 to 2 only. The record must still have all 22, with fields 3 to 21 empty, so that a
    // reader can count on each position being there.
    Open({Line("Court", "1", 3)});
    form.SelectRow(0);
    const std::string record = form.GetChosenRecord();
    EXPECT_EQ(FieldCount(record), 22);
    EXPECT_EQ(GetField(record, 2), "C2");
    EXPECT_EQ(GetField(record, 21), "");
}

TEST_F(Chooser, NothingSelectedIsAListIndexError)
{
    Open({Line("Orc")});
    // Caught by hand because the text of the error is checked too: the -1 in it is the row that
    // SelectedRow gives when nothing is selected.
    try {
        form.GetChosenRecord();
        ADD_FAILURE() << "no error";
    } catch (const EListError& e) {
        EXPECT_EQ(e.message(), "Index de liste hors limites (-1)");
    }
    form.SelectRow(0);
    EXPECT_NO_THROW(form.GetChosenRecord());
    // Filtering drops the selection, so a record that could be read one line earlier can no longer
    // be had.
    Filter("0", "99");
    EXPECT_THROW(form.GetChosenRecord(), EListError);
    // An empty database gives the same error as a list with no selection.
    Open({});
    EXPECT_THROW(form.GetChosenRecord(), EListError);
}

TEST_F(Chooser, DoubleClickAnywhereConfirmsASelectedMonster)
{
    ScriptedDialogs dialogs;
    Open({Line("Orc")});
    // Below the only row: OK once a monster is selected, nothing before.
    for (bool selected : {false, true}) {
        // The callback runs while ShowModal has the form open, and the value it returns is what
        // ShowModal gives back.
        dialogs->answerForm([selected](platform::Form& f) {
            auto& c = static_cast<TFormChoixMonstre&>(f);
            c.setModalResult(ModalResult::None);
            if (selected) c.SelectRow(0);
            // Five row heights down in a list of one row: the point lies on no item, so the double
            // click has to be handled for the list as a whole.
            const QPoint empty(10, 5 * c.ListBoxMonstres->RowHeight());
            QMouseEvent dbl(QEvent::MouseButtonDblClick, empty, c.ListBoxMonstres->viewport()->mapToGlobal(empty),
                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(c.ListBoxMonstres->viewport(), &dbl);
            return c.modalResult();
        });
        EXPECT_EQ(form.ShowModal(), selected ? ModalResult::OK : ModalResult::None) << selected;
    }
    // The selection outlives the dialog, and callers can read the record after ShowModal has
    // returned.
    EXPECT_EQ(GetField(form.GetChosenRecord(), 0), "Orc");
}

TEST_F(Chooser, ShownAtTheCentreOfTheScreenEveryTime)
{
    // An owner off the centre, and a chooser moved away between two showings.
    QWidget owner;
    // Placed in a corner, so that a dialog centred on its owner, as Qt does by default, would miss
    // the centre of the screen and fail.
    owner.setGeometry(0, 0, 200, 150);
    owner.show();
    TFormChoixMonstre chooser(&owner);
    const QPoint centre = owner.screen()->availableGeometry().center();
    for (int showing = 0; showing < 3; ++showing) {
        chooser.show();
        // Compared by the outer frame, title bar included, and not by the client area.
        EXPECT_EQ(chooser.frameGeometry().center(), centre) << showing;
        chooser.hide();
        // An explicit move makes Qt keep that position for later showings, so the chooser has to
        // centre itself again each time and not only the first.
        chooser.move(5, 5);
    }
}

TEST_F(Chooser, ButtonsAndEscape)
{
    Open({Line("Orc")});
    form.SelectRow(0);
    form.BitBtnOk->click();
    EXPECT_EQ(form.modalResult(), ModalResult::OK);
    form.BitBtnAbandon->click();
    EXPECT_EQ(form.modalResult(), ModalResult::Abort);
    // Cleared because the click on "Abandon" has already left Abort, the very value Escape is to
    // produce.
    form.setModalResult(ModalResult::None);
    Key(&form, Qt::Key_Escape);
    EXPECT_EQ(form.modalResult(), ModalResult::Abort);

    ScriptedDialogs dialogs;
    form.BitBtnAide->click();
    // The count is checked with an ASSERT because the next lines read element 0.
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].what, "help");
    EXPECT_EQ(dialogs->shown()[0].helpContext, "IDH_ChoixMonstre");
}

TEST_F(Chooser, TypingANamesFirstLettersSelectsIt)
{
    Open({Line("Orque"), Line("Elfe"), Line("Orc"), Line("Éléphant"), Line("Ogre"), Line("élémentaire")});
    // Shown: élémentaire, Éléphant, Elfe, Ogre, Orc, Orque.
    form.ListBoxMonstres->keyboardSearch("o");
    // The letters add up while they follow each other quickly: "o" finds "Ogre", "or" finds "Orc",
    // and "orq" passes both to reach "Orque" in row 5.
    form.ListBoxMonstres->keyboardSearch("r");
    form.ListBoxMonstres->keyboardSearch("q");
    EXPECT_EQ(form.SelectedRow(), 5);
    EXPECT_EQ(form.Edit1->text(), "O1");
}

TEST_F(Chooser, KeyboardSearchIgnoresAccentsAndCase)
{
    Open({Line("Orque"), Line("Elfe"), Line("Éléphant"), Line("élémentaire")});
    // Sent as key events, and not through keyboardSearch, to cover the path from the keyboard as
    // well. "ele" stops at "élémentaire" in row 0, and the "p" moves on to "Éléphant".
    Key(form.ListBoxMonstres, Qt::Key_E, "E");
    Key(form.ListBoxMonstres, Qt::Key_L, "L");
    Key(form.ListBoxMonstres, Qt::Key_E, "E");
    Key(form.ListBoxMonstres, Qt::Key_P, "p");
    EXPECT_EQ(Utf8(GetField(form.ShownLine(form.SelectedRow()), 0)), "Éléphant");
}

TEST_F(Chooser, TheSameLetterAgainGoesToTheNextName)
{
    Open({Line("Orque"), Line("Ogre"), Line("Orc"), Line("Zombie")});
    // "Ogre", "Orc" and "Orque" are rows 0 to 2. A repeated "o" steps through them and wraps to
    // the first, and is not read as a search for names that begin with "oo".
    for (int expected : {0, 1, 2, 0}) {
        form.ListBoxMonstres->keyboardSearch("o");
        EXPECT_EQ(form.SelectedRow(), expected);
    }
    form.ListBoxMonstres->keyboardSearch("x"); // no name: the selection stays
    EXPECT_EQ(form.SelectedRow(), 0);
}

TEST_F(Chooser, FirstArrowSelectsTheFirstRow)
{
    Open({Line("B"), Line("A"), Line("C")});
    // With nothing selected, Down has to land on row 0 and not step past it to row 1.
    Key(form.ListBoxMonstres, Qt::Key_Down);
    EXPECT_EQ(form.SelectedRow(), 0);
    EXPECT_EQ(form.Edit1->text(), "A1");
    Key(form.ListBoxMonstres, Qt::Key_Down);
    EXPECT_EQ(form.SelectedRow(), 1);
    EXPECT_EQ(form.Edit1->text(), "B1");
}

TEST_F(Chooser, ReopeningReadsAChangedDatabase)
{
    Open({Line("Orc", "1"), Line("Gobelin", "1")});
    form.AllMonsters = {Line("Orc", "7"), Line("Gobelin", "1")};
    // No filter click here: activation alone has to rebuild the list, so that "Orc" in row 1 shows
    // the new "7" and not the line read earlier.
    form.FormActivate();
    form.SelectRow(1);
    EXPECT_EQ(form.Edit12->text(), "7");
    form.AllMonsters = {Line("Troll")};
    form.FormActivate();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Troll"}));
}

TEST_F(Chooser, TypingShowsTheNamesThatHoldTheText)
{
    // All the names in the order of the list, which blank text and a fully erased search must both
    // give back.
    const std::vector<std::string> all = {"Cœur de lion", "élémentaire d'eau", "Élémentaire de feu", "Éléphant",
        "Gobelin", "Hobgobelin", "Moine squelette", "Orc", "Orc chef", "Qui ?", "Sorcier"};
    struct Case {
        const char* typed;
        std::vector<std::string> names;
    };
    // Text and names are compared without case or accents, with "œ" equal to "oe". "ÉLÉ" therefore
    // also finds "Moine squelette", through the "ele" in "squelette". A space inside the text
    // counts: "e d" matches "Élémentaire de feu" but not "Cœur de lion", where an "r" stands
    // before the space.
    const Case cases[] = {
        {"gob", {"Gobelin", "Hobgobelin"}},
        {"GOB", {"Gobelin", "Hobgobelin"}},
        {"elementaire", {"élémentaire d'eau", "Élémentaire de feu"}},
        {"ÉLÉ", {"élémentaire d'eau", "Élémentaire de feu", "Éléphant", "Moine squelette"}},
        {"oine squel", {"Moine squelette"}},
        {"lett", {"Moine squelette"}},
        {"e d", {"élémentaire d'eau", "Élémentaire de feu"}},
        {"orc", {"Orc", "Orc chef", "Sorcier"}},
        // Spaces around the text do not count.
        {"  orc  ", {"Orc", "Orc chef", "Sorcier"}},
        {"orc ", {"Orc", "Orc chef", "Sorcier"}},
        {" chef", {"Orc chef"}},
        {"oe", {"Cœur de lion"}},
        {"Œ", {"Cœur de lion"}},
        {"?", {"Qui ?"}},
        {"Ω", {}}, // outside the code page: in no name, not even as a "?"
        {"zzz", {}},
        {"   ", all},
        {"", all},
    };
    for (const Case& c : cases) {
        Open(SearchDatabase());
        Type(form.EditRecherche, QString::fromUtf8(c.typed));
        EXPECT_EQ(Shown(), c.names) << c.typed;
        EXPECT_EQ(form.SelectedRow(), -1) << c.typed;
    }
    // Erased letter by letter, back to every monster.
    Open(SearchDatabase());
    Type(form.EditRecherche, "gobx");
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    // "gobx" had emptied the list, so a longer list after Backspace is possible only if each
    // change searches all the monsters and not the rows still shown.
    QTest::keyClick(form.EditRecherche, Qt::Key_Backspace);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Gobelin", "Hobgobelin"}));
    for (int i = 0; i < 3; ++i) QTest::keyClick(form.EditRecherche, Qt::Key_Backspace);
    EXPECT_EQ(Shown(), all);
}

TEST_F(Chooser, SearchAndLevelFilterBothApply)
{
    struct Case {
        const char* typed;
        const char* low;
        const char* high;
        bool filterFirst; // "Filtrer !" before typing, or after
        std::vector<std::string> names;
    };
    // Typing and filtering must give the same rows in either order. "ele" with 8 to 99 loses
    // "Moine squelette", which is level 3; raising the low bound to 9 also loses the two
    // elementals at level 8 and leaves "Éléphant" at 11.
    const Case cases[] = {
        {"orc", "3", "3", true, {"Orc chef", "Sorcier"}},
        {"orc", "3", "3", false, {"Orc chef", "Sorcier"}},
        {"gob", "1", "1", true, {"Gobelin", "Hobgobelin"}}, // "1+1" is level 1
        {"ele", "8", "99", false, {"élémentaire d'eau", "Élémentaire de feu", "Éléphant"}},
        {"ele", "9", "99", true, {"Éléphant"}},
        {"gob", "5", "2", true, {}},
        {"", "3", "3", true, {"Moine squelette", "Orc chef", "Sorcier"}},
        {"zzz", "0", "99", false, {}},
        // A bound that does not read shows nothing, whatever is typed.
        {"orc", "", "99", true, {}},
        {"orc", "", "99", false, {}},
    };
    for (const Case& c : cases) {
        Open(SearchDatabase());
        if (c.filterFirst) Filter(c.low, c.high);
        Type(form.EditRecherche, c.typed);
        if (!c.filterFirst) Filter(c.low, c.high);
        EXPECT_EQ(Shown(), c.names) << c.typed << " " << c.low << ".." << c.high << " " << c.filterFirst;
    }
    // The bounds of the last "Filtrer !" hold while typing, not what the boxes show since.
    Open(SearchDatabase());
    // Both names with "gob" are level 1, outside the applied 3 to 3. The boxes then say 0 to 99,
    // but with no new click the search must still find nothing.
    Filter("3", "3");
    form.MaskEditMin->setText("0");
    form.MaskEditMax->setText("99");
    Type(form.EditRecherche, "gob");
    EXPECT_EQ(Shown(), std::vector<std::string>{});
}

TEST_F(Chooser, EachShowingKeepsTheSearchAndGivesItTheKeyboard)
{
    ScriptedDialogs dialogs;
    // Open is not used here: ShowModal has to bring the list up to date by itself.
    form.AllMonsters = SearchDatabase();
    for (int showing = 0; showing < 3; ++showing) {
        dialogs->answerForm([showing](platform::Form& f) {
            auto& c = static_cast<TFormChoixMonstre&>(f);
            ShowActive(c);
            EXPECT_TRUE(c.EditRecherche->hasFocus()) << showing;
            EXPECT_EQ(c.EditRecherche->text(), showing == 0 ? "" : "gob") << showing;
            // All 11 monsters the first time, then the two that "gob" leaves. The text is typed in
            // the first showing only, so later ones can have it only by keeping it.
            EXPECT_EQ(c.ShownCount(), showing == 0 ? 11 : 2) << showing;
            if (showing == 0) Type(c.EditRecherche, "gob");
            EXPECT_EQ(c.ShownCount(), 2) << showing;
            // Puts the focus elsewhere, so that the next showing must move it back to the search
            // box and cannot simply find it there.
            c.ListBoxMonstres->setFocus(); // left in the list
            c.hide();
            return ModalResult::Abort;
        });
        EXPECT_EQ(form.ShowModal(), ModalResult::Abort);
    }
}

// At the dialog's least size, with a small font or a large one, the search box paints its
// placeholder as a box with room to spare does.
TEST(ChooserSearchBox, ShowsItsPlaceholderWholeAtAnyFont)
{
    // Puts the application font back when the test ends, also when an ASSERT leaves it early, so
    // later tests do not inherit a changed font. The font is saved as the object is built, before
    // the loop changes it.
    struct FontKept {
        const QFont font = QApplication::font();
        ~FontKept() { QApplication::setFont(font); }
    } kept;
    for (const int points : {8, 11, 14, 20}) {
        QFont font = kept.font;
        font.setPointSize(points);
        QApplication::setFont(font);
        // Made after the font is set, one per size, so that its least width is worked out for that
        // font. The fixture is not used because its form would already exist by then.
        TFormChoixMonstre c;
        c.AllMonsters = SearchDatabase();
        c.FormActivate();
        ShowActive(c);
        c.resize(1, 1); // cut to its least size
        const int least = c.EditRecherche->width();
        const QImage cut = c.EditRecherche->grab().toImage();
        c.resize(c.width() + 800, c.height());
        // Makes sure the extra width really reached the search box. If it had not grown, the two
        // images would be alike whatever the placeholder looked like.
        ASSERT_GT(c.EditRecherche->width(), least + 200) << points;
        const QImage wide = c.EditRecherche->grab().toImage();
        // The right frame aside.
        const QRect left(0, 0, least - 4, cut.height());
        // Compared over the width of the narrow box less 4 pixels, as the narrow image ends in its
        // right frame where the wide one goes on. A placeholder cut or shortened at the least size
        // would differ from the whole one.
        EXPECT_TRUE(cut.copy(left) == wide.copy(left)) << points << " points";
        c.hide();
    }
}

TEST_F(Chooser, SearchReadsTheDatabaseOfTheShowing)
{
    Open(SearchDatabase());
    // Replaced after the opening, so the search must run on the lines of the latest activation.
    // "Gobelin" and "Hobgobelin" from the first database may not appear.
    form.AllMonsters = {Line("Troll"), Line("Gobelours")};
    form.FormActivate();
    Type(form.EditRecherche, "gob");
    EXPECT_EQ(Shown(), std::vector<std::string>{"Gobelours"});
}

TEST_F(Chooser, EnterInTheSearchBoxTakesTheFirstMonsterShown)
{
    // One showing of the dialog: the text typed, the arrows pressed, the Enter key used, and what
    // ShowModal and the selection should then be.
    struct Case {
        const char* typed;
        int downs; // arrows pressed before Enter
        Qt::Key enter;
        ModalResult result;
        const char* chosen; // nullptr: nothing selected
    };
    const Case cases[] = {
        {"gob", 0, Qt::Key_Return, ModalResult::OK, "Gobelin"},
        {"Élément", 0, Qt::Key_Enter, ModalResult::OK, "élémentaire d'eau"},
        // A monster selected is the one taken.
        {"gob", 2, Qt::Key_Return, ModalResult::OK, "Hobgobelin"},
        // No monster shown: nothing happens, no message.
        {"zzz", 0, Qt::Key_Return, ModalResult::None, nullptr},
        // Nothing typed: Enter without a selected monster does nothing, as before.
        {"", 0, Qt::Key_Return, ModalResult::None, nullptr},
        {"  ", 0, Qt::Key_Return, ModalResult::None, nullptr},
        {"", 1, Qt::Key_Return, ModalResult::OK, "Cœur de lion"},
    };
    ScriptedDialogs dialogs;
    form.AllMonsters = SearchDatabase();
    // One chooser serves all the cases, so text typed in a showing has to take the place of what
    // an earlier case left: after "gob", typing "Élément" must search for "Élément" alone.
    for (const Case& c : cases) {
        dialogs->answerForm([&c](platform::Form& f) {
            auto& chooser = static_cast<TFormChoixMonstre&>(f);
            chooser.setModalResult(ModalResult::None);
            chooser.show(); // Enter presses the default button of a window on screen
            Type(chooser.EditRecherche, QString::fromUtf8(c.typed));
            for (int i = 0; i < c.downs; ++i) QTest::keyClick(chooser.EditRecherche, Qt::Key_Down);
            // The Enter of the numeric keypad is a different key code from Return and comes with
            // the keypad modifier, so both are tried.
            QTest::keyClick(
                chooser.EditRecherche, c.enter, c.enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            // Read before hide, so that closing the window cannot affect the value reported.
            const ModalResult result = chooser.modalResult();
            chooser.hide();
            return result;
        });
        EXPECT_EQ(form.ShowModal(), c.result) << c.typed;
        if (c.chosen)
            EXPECT_EQ(Utf8(GetField(form.GetChosenRecord(), 0)), c.chosen) << c.typed;
        else
            EXPECT_EQ(form.SelectedRow(), -1) << c.typed;
    }
    // Checked once, after all the cases: an Enter with nothing to take stays silent and does not
    // complain to the user.
    EXPECT_TRUE(dialogs->messages().empty());
}

TEST_F(Chooser, ArrowsInTheSearchBoxMoveInTheListAndShowTheMonster)
{
    Open(SearchDatabase());
    ShowActive(form);
    // "Orc" and "Qui ?" are the two of the 11 names without an "e".
    Type(form.EditRecherche, "e"); // 9 monsters, fewer than a page
    ASSERT_EQ(form.ShownCount(), 9);
    struct Step {
        Qt::Key key;
        int row;
    };
    // The first Down goes from no selection to row 0. PageDown reaches the last row, 8, at once
    // because the list is shorter than a page. Down at the end and Up at the start stay put and do
    // not wrap, unlike the repeated letter in the list.
    const Step steps[] = {{Qt::Key_Down, 0}, {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1},
        {Qt::Key_PageDown, 8}, {Qt::Key_Down, 8}, {Qt::Key_PageUp, 0}, {Qt::Key_Up, 0}};
    for (const Step& s : steps) {
        QTest::keyClick(form.EditRecherche, s.key);
        EXPECT_EQ(form.SelectedRow(), s.row) << s.key;
        // Compared in the code page, since ShownLine returns the stored bytes. It shows that the
        // boxes follow each move made from the search box.
        EXPECT_EQ(FromQ(form.Edit1->text()), GetField(form.ShownLine(s.row), 1)) << s.key;
        // The arrows act on the list while the focus and the text stay in the search box, so the
        // user can go on typing.
        EXPECT_TRUE(form.EditRecherche->hasFocus()) << s.key;
        EXPECT_EQ(form.EditRecherche->text(), "e") << s.key;
    }
    EXPECT_TRUE(form.BitBtnOk->isEnabled());
    form.hide();
}

TEST_F(Chooser, TypingKeepsTheSelectedMonsterWhileItIsShown)
{
    Open(SearchDatabase());
    Type(form.EditRecherche, "o");
    const std::vector<std::string> shown = Shown();
    const int moine = static_cast<int>(std::find(shown.begin(), shown.end(), "Moine squelette") - shown.begin());
    // The monster must not be in the first row already, or its move to row 0 below would prove
    // nothing.
    ASSERT_GT(moine, 0);
    form.SelectRow(moine);
    form.Edit7->setText(QString::fromUtf8("corrigé"));
    // Moves to the top of the shorter list, still selected, its boxes as corrected.
    Type(form.EditRecherche, "i");
    EXPECT_EQ(Shown(), std::vector<std::string>{"Moine squelette"});
    EXPECT_EQ(form.SelectedRow(), 0);
    EXPECT_EQ(form.Edit7->text(), QString::fromUtf8("corrigé"));
    EXPECT_TRUE(form.BitBtnOk->isEnabled());
    EXPECT_EQ(Utf8(GetField(form.GetChosenRecord(), 7)), "corrigé");
    // Gone from the list: nothing selected, as after "Filtrer !".
    Type(form.EditRecherche, "x");
    EXPECT_EQ(form.SelectedRow(), -1);
    ExpectBoxesEmpty(form);
    EXPECT_FALSE(form.BitBtnOk->isEnabled());
    // Back to "oi", the monster is shown again but not selected again: a selection once lost is
    // not remembered.
    QTest::keyClick(form.EditRecherche, Qt::Key_Backspace);
    EXPECT_EQ(form.SelectedRow(), -1);
}

TEST_F(Chooser, AltRGoesToTheSearchBox)
{
    EXPECT_EQ(form.LabelRecherche->text(), QString::fromUtf8("&Rechercher\u00a0:"));
    // Qt sends a label's accelerator to its buddy, so without this link Alt+R would have nowhere
    // to go.
    EXPECT_EQ(form.LabelRecherche->buddy(), form.EditRecherche);
    EXPECT_EQ(form.EditRecherche->objectName(), "EditRecherche");
    // Every accelerator of the form is its own.
    std::vector<QString> texts;
    // Labels, buttons and group titles are all collected because they share one set of Alt keys in
    // the window. With two on one letter, Qt would only move between them and not act.
    for (const QLabel* label : form.findChildren<QLabel*>()) texts.push_back(label->text());
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) texts.push_back(button->text());
    for (const QGroupBox* group : form.findChildren<QGroupBox*>()) texts.push_back(group->title());
    std::set<QChar> letters;
    for (const QString& text : texts) {
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        if (at < 0 || at + 1 >= text.size()) continue;
        // insert reports false when the letter is already there. Letters are lowered first, as
        // "&A" and "&a" are the same key: "&Aide" takes "a" and "&Rechercher" takes "r".
        EXPECT_TRUE(letters.insert(text.at(at + 1).toLower()).second) << text.toStdString();
    }

    Open(SearchDatabase());
    ShowActive(form);
    // The focus starts in the list; on opening it is in the search box, where the check below
    // would pass without the shortcut.
    form.ListBoxMonstres->setFocus();
    QTest::keyClick(form.ListBoxMonstres, Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(form.EditRecherche->hasFocus());
    // The R must act as a shortcut only and not end up as text in the box it leads to.
    EXPECT_EQ(form.EditRecherche->text(), "");
    EXPECT_EQ(form.SelectedRow(), -1);
    form.hide();
}
