// The table editor and the draw dialog as windows that grow: their least size first, the tree and
// the grids taking the room given, the buttons staying in their corner, the size kept from one
// run to the next and fitted to the screen.
#include "encounters/StringGrid.h"
#include "encounters/UnitConfigTables.h"
#include "encounters/UnitTable.h"
#include "tests/encounters/TableText.h"
#include "tests/support/FormSizes.h"
#include "tests/support/TestSupport.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using testing_support::GrowingDialogs;
using namespace table_text;

namespace {

// A widget that takes the room: in both directions, or across only (its height is its own).
struct Grower {
    QWidget* widget;
    bool across;
};

struct Dialog {
    const char* name;
    std::function<std::unique_ptr<platform::Form>()> make;
    std::function<std::vector<Grower>(platform::Form&)> growers;
    std::function<std::vector<QPushButton*>(platform::Form&)> buttons; // in the bottom right corner
    // What the least size shows.
    std::function<void(platform::Form&)> atLeastSize;
};

TFormConfigTables& Editor(platform::Form& form) { return dynamic_cast<TFormConfigTables&>(form); }
TFormTable& Draw(platform::Form& form) { return dynamic_cast<TFormTable&>(form); }

const Dialog Dialogs[] = {
    {
        "table editor",
        [] { return std::make_unique<TFormConfigTables>(); },
        [](platform::Form& f) {
            TFormConfigTables& e = Editor(f);
            return std::vector<Grower>{{e.TreeView, false}, {e.StringGridTable, false}, {e.StringGridHoraires, true}};
        },
        [](platform::Form& f) {
            TFormConfigTables& e = Editor(f);
            return std::vector<QPushButton*>{e.BitBtnOk, e.BitBtnAbandon, e.BitBtnHelp};
        },
        [](platform::Form& f) {
            // Seven hour columns of at least 64 pixels; the table as wide, sixteen rows high.
            TFormConfigTables& e = Editor(f);
            TStringGrid& hours = *e.StringGridHoraires;
            TStringGrid& table = *e.StringGridTable;
            EXPECT_GE(hours.ColWidth(0), 64);
            EXPECT_EQ(hours.width(), 2 * hours.frameWidth() + 7 * hours.ColWidth(0));
            EXPECT_EQ(hours.height(), hours.HeightForRows(1));
            EXPECT_EQ(table.width(), hours.width());
            EXPECT_EQ(table.height(), table.HeightForRows(16));
            EXPECT_EQ(table.ColWidth(0) + table.ColWidth(1), table.width() - 5);
            EXPECT_GE(e.TreeView->width(), 260);
        },
    },
    {
        "draw dialog",
        [] { return std::make_unique<TFormTable>(); },
        [](platform::Form& f) {
            return std::vector<Grower>{{Draw(f).TreeView, false}};
        },
        [](platform::Form& f) {
            TFormTable& d = Draw(f);
            return std::vector<QPushButton*>{d.BitBtnOk, d.BitBtnAbandon, d.BitBtnAide};
        },
        [](platform::Form& f) { EXPECT_EQ(Draw(f).TreeView->size(), QSize(240, 400)); },
    },
};

// A button's distances to the right and bottom edges of its form.
QSize ToCorner(const platform::Form& form, const QPushButton& button)
{
    const QRect r(button.mapTo(&form, QPoint(0, 0)), button.size());
    return {form.width() - r.right(), form.height() - r.bottom()};
}

} // namespace

TEST_F(GrowingDialogs, OpenAtTheirLeastSizeTheFirstTime)
{
    for (const Dialog& d : Dialogs) {
        SCOPED_TRACE(d.name);
        testing_support::ExpectItOpensAtItsLeastSize(d.make, d.atLeastSize);
    }
}

TEST_F(GrowingDialogs, TheTreesAndGridsTakeTheRoomTheButtonsKeepTheirCorner)
{
    for (const Dialog& d : Dialogs) {
        SCOPED_TRACE(d.name);
        std::unique_ptr<platform::Form> form = d.make();
        form->show();
        const std::vector<Grower> growers = d.growers(*form);
        std::vector<QSize> before;
        for (const Grower& g : growers) before.push_back(g.widget->size());
        std::vector<QSize> corners;
        for (QPushButton* b : d.buttons(*form)) corners.push_back(ToCorner(*form, *b));

        form->resize(form->size() + QSize(300, 200));
        for (std::size_t i = 0; i < growers.size(); ++i) {
            const QWidget& w = *growers[i].widget;
            SCOPED_TRACE(w.objectName().toStdString());
            EXPECT_GT(w.width(), before[i].width() + 50);
            if (growers[i].across)
                EXPECT_EQ(w.height(), before[i].height());
            else
                EXPECT_GT(w.height(), before[i].height() + 50);
        }
        const std::vector<QPushButton*> buttons = d.buttons(*form);
        for (std::size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(ToCorner(*form, *buttons[i]), corners[i]) << buttons[i]->objectName().toStdString();
        form->hide();
    }
}

TEST_F(GrowingDialogs, ANewOneOpensAtTheSizeTheLastOneWasLeftAt)
{
    for (const Dialog& d : Dialogs) {
        SCOPED_TRACE(d.name);
        testing_support::ExpectANewOneOpensAtTheSizeTheLastOneWasLeftAt(d.make, [&](platform::Form& form) {
            std::vector<QWidget*> widgets;
            for (const Grower& g : d.growers(form)) widgets.push_back(g.widget);
            return widgets;
        });
    }
}

TEST_F(GrowingDialogs, ASizeLeftOnALargerScreenIsCutToThisOne)
{
    for (const Dialog& d : Dialogs) {
        SCOPED_TRACE(d.name);
        testing_support::ExpectASizeLeftOnALargerScreenCutToThisOne(d.make);
    }
}

TEST_F(GrowingDialogs, ATableTallEnoughForEveryRowLeavesNoRoomForTheScrollBar)
{
    TFormConfigTables form;
    form.Tables = {"Montagnes" + E + "Cols" + S + "1d20 "};
    form.FormActivate();
    form.show();
    form.Select(form.FindNode("Montagnes", "Cols"));
    TStringGrid& table = *form.StringGridTable;
    ASSERT_EQ(table.RowCount(), 21);
    const int key = table.ColWidth(0);
    EXPECT_EQ(table.ColWidth(1), table.width() - key - 22); // 20 rows: more than the 16 in view

    // Every row in view, and wider: the encounter column takes the width.
    form.resize(form.size() + QSize(100, table.HeightForRows(20) - table.height()));
    ASSERT_GE(table.height(), table.HeightForRows(20));
    EXPECT_EQ(table.ColWidth(0), key);
    EXPECT_EQ(table.ColWidth(1), table.width() - key - 5);

    // One row more than the view holds.
    form.resize(form.size() - QSize(0, table.verticalHeader()->defaultSectionSize()));
    EXPECT_EQ(table.ColWidth(1), table.width() - key - 22);
    form.hide();
}
