// The chooser and the database editor as windows that grow: their least size first, the list
// taking the room given in whole rows, the buttons staying in their corners, the size kept from
// one run to the next and fitted to the screen.
#include "database/UnitChoixMonstre.h"
#include "database/UnitConfigMonstres.h"
#include "tests/support/FormSizes.h"
#include "tests/support/TestSupport.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using testing_support::GrowingDialogs;

namespace {

// A button and the bottom corner it keeps: the right one, or the left one.
struct Anchored {
    QPushButton* button;
    bool left;
};

struct Dialog {
    const char* name;
    std::function<std::unique_ptr<platform::Form>()> make;
    std::function<QAbstractItemView*(platform::Form&)> list;
    // The height of a row, and what the list shows above its rows.
    std::function<int(platform::Form&)> rowHeight;
    std::function<int(platform::Form&)> header;
    std::function<std::vector<Anchored>(platform::Form&)> buttons;
    std::function<std::vector<QLineEdit*>(platform::Form&)> boxes;
    // What the list is as high as at the least size.
    std::function<std::vector<QWidget*>(platform::Form&)> beside;
    // The list, or what is under it.
    std::function<QWidget*(platform::Form&)> bottom;
};

TFormChoixMonstre& Chooser(platform::Form& form) { return dynamic_cast<TFormChoixMonstre&>(form); }
TFormConfigMonstres& Editor(platform::Form& form) { return dynamic_cast<TFormConfigMonstres&>(form); }

const Dialog Dialogs[] = {
    {"chooser", [] { return std::make_unique<TFormChoixMonstre>(); },
        [](platform::Form& f) { return Chooser(f).ListBoxMonstres; },
        [](platform::Form& f) { return Chooser(f).ListBoxMonstres->RowHeight(); },
        [](platform::Form& f) { return Chooser(f).ListBoxMonstres->HeightBesideRows(); },
        [](platform::Form& f) {
            TFormChoixMonstre& c = Chooser(f);
            return std::vector<Anchored>{{c.BitBtnOk, false}, {c.BitBtnAbandon, false}, {c.BitBtnAide, false}};
        },
        [](platform::Form& f) {
            const auto& edits = Chooser(f).FieldEdits;
            return std::vector<QLineEdit*>(edits.begin(), edits.end());
        },
        [](platform::Form& f) {
            TFormChoixMonstre& c = Chooser(f);
            return std::vector<QWidget*>{c.GroupBoxFiltre, c.BitBtnOk};
        },
        [](platform::Form& f) { return Chooser(f).BitBtnHasard; }},
    {"database editor", [] { return std::make_unique<TFormConfigMonstres>(); },
        [](platform::Form& f) { return Editor(f).ListBoxMonstres; },
        [](platform::Form& f) { return Editor(f).ListBoxMonstres->RowHeight(); }, [](platform::Form&) { return 0; },
        [](platform::Form& f) {
            TFormConfigMonstres& e = Editor(f);
            return std::vector<Anchored>{{e.ButtonNouveau, true}, {e.BitBtnSupprimer, true}, {e.ButtonImporter, true},
                {e.ButtonExporter, true}, {e.BitBtnOk, false}, {e.BitBtnAbandon, false}, {e.BitBtnAide, false}};
        },
        [](platform::Form& f) {
            const auto& edits = Editor(f).FieldEdits;
            return std::vector<QLineEdit*>(edits.begin(), edits.end());
        },
        [](platform::Form& f) {
            const auto& edits = Editor(f).FieldEdits;
            return std::vector<QWidget*>(edits.begin(), edits.end());
        },
        [](platform::Form& f) { return Editor(f).ListBoxMonstres; }},
};

// Rows the list shows, checking that they are whole.
int Rows(const Dialog& d, platform::Form& form)
{
    const QAbstractItemView& list = *d.list(form);
    const int inner = list.height() - 2 * list.frameWidth() - d.header(form);
    EXPECT_EQ(inner % d.rowHeight(form), 0) << inner;
    return inner / d.rowHeight(form);
}

// A button's distances to the bottom corner it keeps.
QSize ToCorner(const platform::Form& form, const Anchored& a)
{
    const QRect r(a.button->mapTo(&form, QPoint(0, 0)), a.button->size());
    return {a.left ? r.left() : form.width() - r.right(), form.height() - r.bottom()};
}

} // namespace

TEST_F(GrowingDialogs, OpenAtTheirLeastSizeTheFirstTime)
{
    for (const Dialog& d : Dialogs) {
        SCOPED_TRACE(d.name);
        testing_support::ExpectItOpensAtItsLeastSize(d.make, [&](platform::Form& form) {
            // The list at least 240 pixels wide, in whole rows, as far down as what is beside it.
            const QAbstractItemView& list = *d.list(form);
            EXPECT_GE(list.width(), 240);
            EXPECT_GE(Rows(d, form), 8);
            int besideBottom = 0;
            for (QWidget* w : d.beside(form))
                besideBottom = std::max(besideBottom, w->mapTo(&form, QPoint(0, w->height())).y());
            const QWidget* under = d.bottom(form);
            const int listBottom = under->mapTo(&form, QPoint(0, under->height())).y();
            EXPECT_LE(listBottom, besideBottom);
            EXPECT_GT(listBottom + d.rowHeight(form), besideBottom);
        });
    }
}

TEST_F(GrowingDialogs, TheListTakesTheRoomInWholeRowsTheButtonsKeepTheirCorners)
{
    for (const Dialog& d : Dialogs) {
        SCOPED_TRACE(d.name);
        std::unique_ptr<platform::Form> form = d.make();
        form->show();
        const QAbstractItemView& list = *d.list(*form);
        const int width = list.width();
        const int rows = Rows(d, *form);
        std::vector<QSize> corners;
        for (const Anchored& a : d.buttons(*form)) corners.push_back(ToCorner(*form, a));
        std::vector<int> boxWidths;
        for (QLineEdit* box : d.boxes(*form)) boxWidths.push_back(box->width());

        const int rowHeight = d.rowHeight(*form);
        form->resize(form->size() + QSize(300, 10 * rowHeight));
        EXPECT_GT(list.width(), width + 50);
        EXPECT_EQ(Rows(d, *form), rows + 10);
        // Not a whole row more: what is left stays under the list.
        form->resize(form->size() + QSize(0, rowHeight - 1));
        EXPECT_LE(Rows(d, *form), rows + 11);
        const std::vector<Anchored> buttons = d.buttons(*form);
        for (std::size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(ToCorner(*form, buttons[i]), corners[i]) << buttons[i].button->objectName().toStdString();
        // The boxes widen with it.
        const std::vector<QLineEdit*> boxes = d.boxes(*form);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            EXPECT_GT(boxes[i]->width(), boxWidths[i]) << boxes[i]->objectName().toStdString();
        form->hide();
    }
}

TEST_F(GrowingDialogs, ANewOneOpensAtTheSizeTheLastOneWasLeftAt)
{
    for (const Dialog& d : Dialogs) {
        SCOPED_TRACE(d.name);
        testing_support::ExpectANewOneOpensAtTheSizeTheLastOneWasLeftAt(
            d.make, [&](platform::Form& form) { return std::vector<QWidget*>{d.list(form)}; });
    }
}

TEST_F(GrowingDialogs, ASizeLeftOnALargerScreenIsCutToThisOne)
{
    for (const Dialog& d : Dialogs) {
        SCOPED_TRACE(d.name);
        testing_support::ExpectASizeLeftOnALargerScreenCutToThisOne(
            d.make, [&](platform::Form& form) { Rows(d, form); }); // whole rows at that size too
    }
}
