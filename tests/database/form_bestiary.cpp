// The chooser as a bestiary: its columns and their sort by a click on a header, the filters'
// boxes and ticks, the count, "Au hasard", "Effacer les filtres", what is remembered from one
// run to the next, rows sized from the font, the keyboard's order and the names screen readers say.
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "database/UnitChoixMonstre.h"
#include "platform/Cp1252.h"
#include "platform/Text.h"
#include "platform/WindowState.h"
#include "tests/support/FedRandom.h"
#include "tests/support/Records.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <set>

using platform::Ansi;
using testing_support::FedDice;
using testing_support::SparseLine;

namespace {

using Names = std::vector<std::string>;

// name, climate, frequency, hit dice, XP, treasure
std::string Monster(const char* name, const char* climate, const char* frequency, const char* hitDice, const char* xp,
    const char* treasure = "")
{
    // The armour class is the same for all, so no test here can tell monsters apart by it. A
    // treasure left out is stored as an empty text.
    return SparseLine({{field::Name, Ansi(name)}, {field::Climate, Ansi(climate)}, {field::Frequency, Ansi(frequency)},
        {field::HitDice, Ansi(hitDice)}, {field::Xp, Ansi(xp)}, {field::Treasure, Ansi(treasure)},
        {field::ArmourClass, "5"}});
}

// Five climates name a forest, one of them in lower case: Araignée géante, Dryade, Élan, Loup and
// Ours. Their levels are 4, 2, 3, 2 and 3, which leaves four of them between 1 and 3.
platform::Lines Database()
{
    return {Monster("Ours", "Tempéré / Forêts", "Commune", "3+3", "175", "Q"),
        Monster("Dryade", "Tempéré / Forêts enchantées", "Très rare", "2", "120", "M+Q"),
        Monster("Orc", "Tout / Collines", "Commune", "1", "15", "C"),
        Monster("Élan", "Tempéré / forêts", "Commune", "3", "65"),
        Monster("Dragon bleu", "Tempéré / Déserts", "Rare", "8 à 16", "7 000", "H"),
        Monster("Loup", "Tout / Forêts et plaines", "Commune", "2+2", "35"),
        Monster("Araignée géante", "Tout / Forêts", "Peu commune", "4+4", "420", "C")};
}

// Removes what earlier choosers stored in the settings. It works through its constructor, so it
// has to be declared before the chooser it must affect.
struct NoRememberedState {
    NoRememberedState() { platform::Settings().remove(QStringLiteral("dialogues/FormChoixMonstre")); }
};

class BestiaryForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lines must be in place before FormActivate, which fills the list and the menus from
        // them.
        form.AllMonsters = Database();
        form.FormActivate();
    }

    // Takes the chooser as a parameter so that a second one, built as the next run, can be read in
    // the same way. The names go through the lines shown, in their sorted and filtered order.
    Names Shown(const TFormChoixMonstre& f) const
    {
        Names names;
        for (int row = 0; row < f.ShownCount(); ++row)
            names.push_back(platform::Cp1252ToUtf8(GetField(f.ShownLine(row), 0)));
        return names;
    }
    Names Shown() const { return Shown(form); }

    // Reads the text of the model, which is what the table displays, and not the field of the
    // database line: a level written "4+4" reads "4" here.
    std::string Cell(int row, BestiaryColumn column) const
    {
        return form.ListBoxMonstres->model()->index(row, static_cast<int>(column)).data().toString().toStdString();
    }

    void ClickHeader(BestiaryColumn column)
    {
        QHeaderView* header = form.ListBoxMonstres->horizontalHeader();
        // The position is asked of the header at each click, in the coordinates of the viewport
        // that receives the mouse event, so it holds after columns were resized.
        const int x = header->sectionViewportPosition(static_cast<int>(column)) + 5;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
    }

    // Forests at levels 1 to 3.
    void Forests()
    {
        // The result on this database is Dryade, Élan, Loup and Ours. Both level bounds are set
        // before the button's handler is called, so it never sees only one of them.
        form.EditClimat->setText(QString::fromUtf8("forêt"));
        form.MaskEditMin->setText("1");
        form.MaskEditMax->setText("3");
        form.BitBtnFiltrerClick();
    }

    // Finds the tick by its displayed text. Callers use the result at once, so the value must be
    // in the menu. ADD_FAILURE is used because the fatal assertions of GoogleTest return nothing
    // and cannot stand in a function with a result.
    QAction* Tick(ChoiceField field, const char* value)
    {
        for (QAction* action : form.ChoiceMenu(field)->actions())
            if (action->text() == QString::fromUtf8(value)) return action;
        ADD_FAILURE() << "no tick " << value;
        return nullptr;
    }

    // Members are built in the order declared: the stored state has to go before the chooser is
    // built, because its constructor already reads the columns from it. Swapped, a sort or a width
    // left by another test would change the results here.
    NoRememberedState fresh;
    TFormChoixMonstre form;
};

} // namespace

TEST_F(BestiaryForm, ColumnsShowTheMonsterAndAHeaderClickSortsThenReverses)
{
    QAbstractItemModel& model = *form.ListBoxMonstres->model();
    const char* titles[] = {"Nom", "Niveau", "CA", "PX", "Fréquence", "Climat", "Trésor"};
    ASSERT_EQ(model.columnCount(), 7);
    for (int c = 0; c < 7; ++c) EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(titles[c]));
    EXPECT_EQ(Shown(), (Names{"Araignée géante", "Dragon bleu", "Dryade", "Élan", "Loup", "Orc", "Ours"}));
    // Row 1 by name is Dragon bleu. Its range is shown with both ends, while "4+4" in the row
    // above shows only the 4.
    EXPECT_EQ(platform::Cp1252ToUtf8(platform::FromQ(model.index(1, 1).data().toString())), "8 à 16");
    EXPECT_EQ(Cell(0, BestiaryColumn::Level), "4");
    EXPECT_EQ(Cell(1, BestiaryColumn::Xp), "7 000");
    EXPECT_EQ(Cell(1, BestiaryColumn::Treasure), "H");

    form.show();
    // The first click on a column sorts it ascending and the second reverses it. Clicking another
    // column starts ascending again, even after a descending sort.
    ClickHeader(BestiaryColumn::Xp);
    EXPECT_EQ(Shown(), (Names{"Orc", "Loup", "Élan", "Dryade", "Ours", "Araignée géante", "Dragon bleu"}));
    ClickHeader(BestiaryColumn::Xp);
    EXPECT_EQ(Shown(), (Names{"Dragon bleu", "Araignée géante", "Ours", "Dryade", "Élan", "Loup", "Orc"}));
    ClickHeader(BestiaryColumn::Level);
    EXPECT_EQ(Shown(), (Names{"Orc", "Dryade", "Loup", "Élan", "Ours", "Araignée géante", "Dragon bleu"}));
    // A monster selected stays selected through a sort, its boxes as they are.
    form.SelectRow(3);
    form.Edit7->setText("Z");
    ClickHeader(BestiaryColumn::Name);
    // Élan is at row 3 both by level and by name, so the row number alone would not show that the
    // selection followed the monster; the name read from the chosen record does.
    EXPECT_EQ(form.SelectedRow(), 3);
    EXPECT_EQ(platform::Cp1252ToUtf8(GetField(form.GetChosenRecord(), 0)), "Élan");
    // The typed "Z" is not in the database. It would be lost if the sort selected the monster anew
    // and filled the boxes from its line.
    EXPECT_EQ(form.Edit7->text(), "Z");
    form.hide();
}

TEST_F(BestiaryForm, TypingANamesFirstLettersFindsItInTheOrderShown)
{
    struct Case {
        BestiaryColumn column;
        bool descending;
        const char* typed;
        const char* selected;
    };
    // The match is the first one in the order shown: by name "d" finds Dragon bleu, in reverse
    // order Dryade. "el" finds Élan, so accents and case do not count in typing either.
    const Case cases[] = {
        {BestiaryColumn::Name, false, "d", "Dragon bleu"},
        {BestiaryColumn::Name, false, "dry", "Dryade"},
        {BestiaryColumn::Name, true, "d", "Dryade"},
        {BestiaryColumn::Xp, false, "d", "Dryade"}, // 120 XP before 7 000
        {BestiaryColumn::Xp, true, "d", "Dragon bleu"},
        {BestiaryColumn::Level, false, "el", "Élan"},
    };
    for (const Case& c : cases) {
        TFormChoixMonstre f; // a word of its own
        f.AllMonsters = Database();
        f.FormActivate();
        // Sets both the column and the direction, so the case does not depend on an order
        // remembered from another chooser.
        f.SortBy(c.column, c.descending);
        f.ListBoxMonstres->keyboardSearch(QString::fromUtf8(c.typed));
        ASSERT_GE(f.SelectedRow(), 0) << c.typed;
        EXPECT_EQ(platform::Cp1252ToUtf8(GetField(f.ShownLine(f.SelectedRow()), 0)), c.selected) << c.typed;
    }
}

TEST_F(BestiaryForm, TheCountFollowsEveryFilter)
{
    auto count = [this] { return form.LabelCompte->text().toStdString(); };
    EXPECT_EQ(count(), "7 monstres sur 7");
    struct Step {
        std::function<void(TFormChoixMonstre&)> act;
        const char* count;
    };
    // The steps build on one another and their order matters. The forest filter leaves 5, of which
    // "o" keeps Loup and Ours. Among the common ones, Élan, Loup and Ours, a minimum of 100 keeps
    // Ours at 175. Adding a maximum of 50 makes an empty range, and without the minimum Loup
    // remains at 35. A lower-case "q" finds the treasure Q of Ours.
    const Step steps[] = {
        {[](TFormChoixMonstre& f) { f.EditClimat->setText(QString::fromUtf8("FORÊT")); }, "5 monstres sur 7"},
        {[](TFormChoixMonstre& f) { f.EditRecherche->setText("o"); }, "2 monstres sur 7"},
        {[](TFormChoixMonstre& f) { f.EditRecherche->clear(); }, "5 monstres sur 7"},
        {[](TFormChoixMonstre& f) { f.SetChoice(ChoiceField::Frequency, "Commune", true); }, "3 monstres sur 7"},
        {[](TFormChoixMonstre& f) { f.EditPXMin->setText("100"); }, "1 monstre sur 7"},
        {[](TFormChoixMonstre& f) { f.EditPXMax->setText("50"); }, "0 monstre sur 7"},
        {[](TFormChoixMonstre& f) { f.EditPXMin->clear(); }, "1 monstre sur 7"},
        {[](TFormChoixMonstre& f) { f.EditPXMax->clear(); }, "3 monstres sur 7"},
        {[](TFormChoixMonstre& f) { f.EditTresor->setText("q"); }, "1 monstre sur 7"},
        {[](TFormChoixMonstre& f) { f.BitBtnEffacerFiltresClick(); }, "7 monstres sur 7"},
    };
    for (const Step& s : steps) {
        s.act(form);
        EXPECT_EQ(count(), s.count);
        // stoi stops at the first character that is no digit, so "5 monstres sur 7" gives 5: the
        // text and the list must agree.
        EXPECT_EQ(form.ShownCount(), std::stoi(s.count));
    }
    // A database of another size.
    form.AllMonsters.pop_back();
    // The chooser takes up the changed lines when it is activated again, and both numbers of the
    // count follow.
    form.FormActivate();
    EXPECT_EQ(count(), "6 monstres sur 6");
}

TEST_F(BestiaryForm, TicksListTheValuesHeldAndFilterByThem)
{
    QMenu* menu = form.ChoiceMenu(ChoiceField::Frequency);
    QStringList values;
    for (QAction* action : menu->actions()) values << action->text();
    EXPECT_EQ(values, (QStringList{"Commune", "Peu commune", "Rare", QString::fromUtf8("Très rare")}));
    // trigger acts as a click on the entry: it ticks it, and the second call on "Rare" below
    // unticks it.
    Tick(ChoiceField::Frequency, "Rare")->trigger();
    Tick(ChoiceField::Frequency, "Très rare")->trigger();
    EXPECT_EQ(Shown(), (Names{"Dragon bleu", "Dryade"}));
    QToolButton* button = form.ChoiceButtons[0];
    // The number is that of the ticks, not of the monsters found. The ampersand marks the Alt key
    // of the button and is part of its text.
    EXPECT_EQ(button->text(), QString::fromUtf8("&Fréquence (2)"));
    EXPECT_EQ(button->toolTip(), QString::fromUtf8("Rare, Très rare"));
    Tick(ChoiceField::Frequency, "Rare")->trigger();
    EXPECT_EQ(Shown(), (Names{"Dryade"}));
    // "Effacer les filtres" unticks them in the menu too.
    form.BitBtnEffacerFiltresClick();
    // The entry is looked up again, so the check holds even if the menu was made anew in the
    // meantime.
    EXPECT_FALSE(Tick(ChoiceField::Frequency, "Très rare")->isChecked());
    EXPECT_EQ(button->text(), QString::fromUtf8("&Fréquence"));
    EXPECT_EQ(form.ShownCount(), 7);
}

TEST_F(BestiaryForm, EffacerLesFiltresClearsThemAll)
{
    Forests();
    form.EditRecherche->setText("s");
    form.EditTresor->setText("Q");
    form.EditPXMin->setText("1");
    form.EditPXMax->setText("500");
    form.SetChoice(ChoiceField::Frequency, "Commune", true);
    // Each filter is set before clearing, and Ours passes them all: 175 XP, treasure Q, an "s" in
    // its name. The list is checked first so that a filter that did nothing cannot pass for one
    // that was cleared.
    ASSERT_EQ(Shown(), (Names{"Ours"}));
    form.BitBtnEffacerFiltresClick();
    EXPECT_EQ(form.ShownCount(), 7);
    for (QLineEdit* box : {form.EditRecherche, form.EditClimat, form.EditTresor, form.EditPXMin, form.EditPXMax})
        EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
    // The level boxes go back to their full range instead of being emptied, and 0 to 99 counts as
    // no filter, as the empty filter below shows.
    EXPECT_EQ(form.MaskEditMin->text(), "0");
    EXPECT_EQ(form.MaskEditMax->text(), "99");
    EXPECT_TRUE(form.Filter().Empty());
    EXPECT_EQ(form.BitBtnEffacerFiltres->text(), "&Effacer les filtres");
}

TEST_F(BestiaryForm, AuHasardDrawsAmongTheMonstersShownOnly)
{
    Forests();
    const Names pool{"Dryade", "Élan", "Loup", "Ours"};
    ASSERT_EQ(Shown(), pool);
    EXPECT_EQ(form.BitBtnHasard->text(), "Au &hasard");
    // Each answer of the generator is a monster of the pool, and every one of them can come.
    std::set<std::string> drawn;
    for (int answer = 0; answer < 4; ++answer) {
        // Without a selection, the draw asks for one of four rows. With a monster still selected
        // it would ask for one of three, and the pair given to the dice would not fit.
        form.ListBoxMonstres->clearSelection();
        FedDice dice({{4, answer}});
        form.BitBtnHasardClick();
        ASSERT_GE(form.SelectedRow(), 0);
        const std::string name = platform::Cp1252ToUtf8(GetField(form.GetChosenRecord(), 0));
        EXPECT_NE(std::find(pool.begin(), pool.end(), name), pool.end()) << name;
        // The draw must fill the boxes as a selection does: the first edit holds field 1 of the
        // line drawn.
        EXPECT_EQ(platform::FromQ(form.Edit1->text()), GetField(form.ShownLine(form.SelectedRow()), 1));
        drawn.insert(name);
        EXPECT_TRUE(dice.AllUsed());
    }
    EXPECT_EQ(drawn.size(), 4u);
    // Alt+H reaches the button (its click follows its animation).
    form.show();
    QApplication::setActiveWindow(&form);
    form.EditRecherche->setFocus();
    // The key goes to the search box, where an H could also be typed. The button must take it and
    // the box stay empty.
    QTest::keyClick(form.EditRecherche, Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(form.BitBtnHasard->isDown());
    EXPECT_EQ(form.EditRecherche->text(), "");
    form.hide();
    // Pressed three times: each draw another monster than the one before, OK enabled.
    FedDice dice({{3, 0}, {3, 2}, {3, 0}});
    // Starts from the monster the loop left selected, so the first press must move away from it
    // too. Four are shown and one is selected, hence the three choices asked for at each press.
    int last = form.SelectedRow();
    for (int press = 0; press < 3; ++press) {
        form.BitBtnHasard->click();
        EXPECT_NE(form.SelectedRow(), last) << press;
        EXPECT_GE(form.SelectedRow(), 0);
        last = form.SelectedRow();
        EXPECT_TRUE(form.BitBtnOk->isEnabled());
    }
    EXPECT_TRUE(dice.AllUsed());
    // Nothing shown: nothing drawn, nothing asked of the generator.
    form.EditRecherche->setText("zzz");
    // With no answers to give, any question to the generator would be one too many.
    FedDice none({});
    form.BitBtnHasardClick();
    EXPECT_EQ(form.SelectedRow(), -1);
}

TEST_F(BestiaryForm, FiltersSearchAndColumnsAreRememberedFromOneRunToTheNext)
{
    Forests();
    form.EditRecherche->setText("u");
    form.EditPXMax->setText("200");
    form.SetChoice(ChoiceField::Frequency, "Commune", true);
    form.SetChoice(ChoiceField::Frequency, "Très rare", true);
    form.show();
    ClickHeader(BestiaryColumn::Xp);
    ClickHeader(BestiaryColumn::Xp);
    form.ListBoxMonstres->horizontalHeader()->resizeSection(0, 211);
    const Names shown = Shown();
    // Of the four forest monsters, "u" keeps Loup and Ours, and both are common and under 200 XP.
    // Two clicks on the header make the sort descending, so Ours at 175 comes before Loup at 35.
    ASSERT_EQ(shown, (Names{"Ours", "Loup"}));
    form.hide();

    // The next run.
    TFormChoixMonstre next;
    next.AllMonsters = Database();
    next.FormActivate();
    // The first chooser still exists, but the second shares nothing with it except the settings,
    // so what it shows again was stored there.
    EXPECT_EQ(Shown(next), shown);
    EXPECT_EQ(next.EditRecherche->text(), "u");
    EXPECT_EQ(next.EditClimat->text(), QString::fromUtf8("forêt"));
    EXPECT_EQ(next.EditPXMax->text(), "200");
    EXPECT_EQ(next.MaskEditMin->text(), "1");
    EXPECT_EQ(next.MaskEditMax->text(), "3");
    EXPECT_EQ(next.Filter(), form.Filter());
    QHeaderView* header = next.ListBoxMonstres->horizontalHeader();
    EXPECT_EQ(header->sortIndicatorSection(), static_cast<int>(BestiaryColumn::Xp));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(header->sectionSize(0), 211);
    EXPECT_EQ(next.ChoiceButtons[0]->text(), QString::fromUtf8("&Fréquence (2)"));
    EXPECT_EQ(next.LabelCompte->text(), "2 monstres sur 7");
    // And between two showings of one chooser.
    next.show();
    next.hide();
    // A second activation must not start from empty filters: it goes through the same path as the
    // first, with the boxes already filled.
    next.FormActivate();
    EXPECT_EQ(Shown(next), shown);

    // Under another font, the widths left would not fit it: they are made again, the sort kept.
    struct FontKept {
        const QFont font = QApplication::font();
        // The font belongs to the whole application. Restoring it in a destructor covers a fatal
        // assertion too, which leaves the test early and would otherwise pass the large font on to
        // later tests.
        ~FontKept() { QApplication::setFont(font); }
    } kept;
    QFont large = kept.font;
    large.setPointSize(kept.font.pointSize() + 8);
    QApplication::setFont(large);
    TFormChoixMonstre larger;
    // This chooser is never activated, so its widths come from its construction alone. The
    // comparison is with the header of the chooser built under the normal font.
    EXPECT_GT(larger.ListBoxMonstres->horizontalHeader()->sectionSize(1), header->sectionSize(1));
    EXPECT_NE(larger.ListBoxMonstres->horizontalHeader()->sectionSize(0), 211);
    EXPECT_EQ(larger.ListBoxMonstres->horizontalHeader()->sortIndicatorSection(), static_cast<int>(BestiaryColumn::Xp));
}

// Uses no fixture, because the chooser must be built after the font is set, once for each size.
TEST(BestiaryFont, RowsAreAsHighAsTheFontNeedsAndWhole)
{
    struct FontKept {
        const QFont font = QApplication::font();
        ~FontKept() { QApplication::setFont(font); }
    } kept;
    for (const int points : {8, 11, 16, 20}) {
        // Cleared at each turn: a size or widths stored under the previous font would otherwise be
        // taken up by the next chooser.
        NoRememberedState fresh;
        QFont font = kept.font;
        font.setPointSize(points);
        QApplication::setFont(font);
        TFormChoixMonstre c;
        c.AllMonsters = Database();
        c.FormActivate();
        c.show();
        TTableMonstres& list = *c.ListBoxMonstres;
        EXPECT_GE(list.RowHeight(), QFontMetrics(list.font()).height()) << points;
        EXPECT_EQ(list.rowHeight(0), list.RowHeight()) << points;
        // The height left for rows is that of the list without its frame, above and below, and
        // without the header. A remainder would be a row cut at the bottom.
        const int inner = list.height() - 2 * list.frameWidth() - list.HeightBesideRows();
        EXPECT_EQ(inner % list.RowHeight(), 0) << points;
        EXPECT_GE(list.horizontalHeader()->height(), QFontMetrics(list.font()).height()) << points;
        // Up to a 16-point font, it fits a screen of 1366 x 768 with its title bar.
        if (points <= 16) {
            EXPECT_LE(c.minimumWidth(), 1366) << points;
            // The title bar is outside the height of the widget, so 28 pixels are set aside for
            // it: at most 740 remain.
            EXPECT_LE(c.minimumHeight(), 768 - 28) << points;
        }
        c.hide();
    }
}

TEST_F(BestiaryForm, TheKeyboardGoesInVisualOrderAndEveryControlIsNamed)
{
    form.show();
    // Tab moves the focus only within the active window, and focusWidget gives nothing if the
    // application has none.
    QApplication::setActiveWindow(&form);
    form.EditRecherche->setFocus();
    std::vector<QWidget*> visited{QApplication::focusWidget()};
    // The walk ends when the focus is back at the search box. The limit of 40 keeps a focus that
    // never returns from looping for ever; the lists then differ and the test fails.
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == form.EditRecherche) break;
        visited.push_back(QApplication::focusWidget());
    }
    // The order is that of the screen: search and filters, the choice buttons, the list and its
    // draw, the boxes of the monster, the levels, then the bottom buttons.
    std::vector<QWidget*> expected{
        form.EditRecherche, form.EditClimat, form.EditTresor, form.EditPXMin, form.EditPXMax};
    for (QToolButton* b : form.ChoiceButtons) expected.push_back(b);
    for (QWidget* w :
        std::initializer_list<QWidget*>{form.BitBtnEffacerFiltres, form.ListBoxMonstres, form.BitBtnHasard})
        expected.push_back(w);
    for (QLineEdit* e : form.FieldEdits) expected.push_back(e);
    for (QWidget* w : std::initializer_list<QWidget*>{form.MaskEditMin, form.MaskEditMax, form.BitBtnFiltrer})
        expected.push_back(w);
    // OK is off while nothing is selected.
    expected.push_back(form.BitBtnAbandon);
    expected.push_back(form.BitBtnAide);
    // Stops here if the numbers differ, since the loop below reads both lists with one index.
    ASSERT_EQ(visited.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(visited[i], expected[i]) << i << " " << visited[i]->objectName().toStdString();
    // Every control a screen reader reaches says what it is: its own name, or its label's.
    for (QWidget* w : visited) {
        // Looks for a name in three places, in turn: the accessible name, the text of a button,
        // then the label whose buddy is the control.
        QString name = w->accessibleName();
        if (name.isEmpty())
            if (auto* button = qobject_cast<QAbstractButton*>(w)) name = button->text();
        if (name.isEmpty())
            for (QLabel* label : form.findChildren<QLabel*>())
                if (label->buddy() == w) name = label->text();
        EXPECT_FALSE(name.isEmpty()) << w->objectName().toStdString();
    }
    form.hide();
}
