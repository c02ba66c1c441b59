// The buttons, button rows and text limit that the forms share.
#include "platform/FormParts.h"

#include <QBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QWidget>
#include <gtest/gtest.h>
#include <optional>

using namespace platform;

TEST(FormButton, KeepsItsNameCaptionIconAndWidth)
{
    // The style's icon of that kind (a style may have none for some kinds).
    struct Case {
        ButtonIcon icon;
        // Empty when the button must have no icon; otherwise the icon is looked up in the style.
        std::optional<QStyle::StandardPixmap> pixmap;
    };
    // The parent owns the buttons made in the loop, so nothing is deleted by hand; they may all
    // share one object name.
    QWidget parent;
    for (const Case& c : {Case{ButtonIcon::None, std::nullopt}, Case{ButtonIcon::Ok, QStyle::SP_DialogOkButton},
             Case{ButtonIcon::Cancel, QStyle::SP_DialogCancelButton},
             Case{ButtonIcon::Abort, QStyle::SP_DialogAbortButton},
             Case{ButtonIcon::Help, QStyle::SP_DialogHelpButton}}) {
        SCOPED_TRACE(static_cast<int>(c.icon));
        QPushButton* b = MakeFormButton(&parent, "BitBtnAide", QStringLiteral("&Aide"), c.icon);
        EXPECT_EQ(b->parent(), &parent);
        EXPECT_EQ(b->objectName(), QStringLiteral("BitBtnAide"));
        EXPECT_EQ(b->text(), QStringLiteral("&Aide"));
        // Taken from the style in use rather than from fixed pictures, so the test holds under any
        // style. Where the style has no such icon, both sides are null.
        const QIcon expected = c.pixmap ? parent.style()->standardIcon(*c.pixmap) : QIcon();
        EXPECT_EQ(b->icon().isNull(), expected.isNull());
        // QIcon has no comparison of its own, so both are drawn at 16 pixels and compared as
        // images.
        EXPECT_EQ(b->icon().pixmap(16).toImage(), expected.pixmap(16).toImage());
        EXPECT_EQ(b->minimumWidth(), 90);
    }
    QPushButton* narrow
        = MakeFormButton(&parent, "ButtonAbandonner", QStringLiteral("&Abandonner"), ButtonIcon::None, 0);
    // 90 is the width given when the argument is left out; an explicit 0 removes the minimum.
    EXPECT_EQ(narrow->minimumWidth(), 0);
}

TEST(ButtonRow, KeepsTheOrderGivenAndItsPlace)
{
    // Whatever the desktop's convention for dialog buttons, Help stays last and OK first.
    struct Case {
        ButtonPlace place;
        const char* what;
    };
    for (const Case& c : {Case{ButtonPlace::Right, "right"}, Case{ButtonPlace::BottomRight, "bottom right"},
             Case{ButtonPlace::Centre, "centre"}, Case{ButtonPlace::Top, "top"}}) {
        SCOPED_TRACE(c.what);
        QWidget form;
        QPushButton* ok = MakeFormButton(&form, "BitBtnOk", QStringLiteral("OK"), ButtonIcon::Ok);
        QPushButton* abandon = MakeFormButton(&form, "BitBtnAbandon", QStringLiteral("Abandon"), ButtonIcon::Abort);
        QPushButton* help = MakeFormButton(&form, "BitBtnAide", QStringLiteral("&Aide"), ButtonIcon::Help);
        // Top stacks the buttons in a column; the other three places lay them side by side.
        const bool column = c.place == ButtonPlace::Top;
        // A row beside a taller neighbour, as a filter box: the buttons' vertical place shows.
        QBoxLayout* row = ButtonRow({ok, abandon, help}, c.place);
        auto* outer = new QHBoxLayout(&form);
        // Without margins or spacing, the button positions can be compared directly with the edges
        // of the form.
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
        outer->addLayout(row, 1);
        if (!column) {
            auto* tall = new QWidget(&form);
            // Its 10 pixels of width push the row to the right, which the Centre check takes off
            // again.
            tall->setFixedSize(10, 100);
            outer->insertWidget(0, tall);
        }
        form.resize(600, 400);
        form.show();
        // Lays the widgets out now, so that the positions read below are final.
        outer->activate();

        const auto along = [column](const QPushButton* b) { return column ? b->y() : b->x(); };
        EXPECT_LT(along(ok), along(abandon));
        EXPECT_LT(along(abandon), along(help));
        // right() and bottom() give the last pixel inside a rectangle, hence the - 1. A button at
        // x = 0 and 90 wide ends at 89; the next at 98 leaves 98 - 89 - 1 = 8.
        EXPECT_EQ(column ? abandon->y() - ok->geometry().bottom() - 1 : abandon->x() - ok->geometry().right() - 1, 8);
        switch (c.place) {
        case ButtonPlace::Right:
            // In a form 600 wide the last column is 599, so the last button touches the edge.
            EXPECT_EQ(help->geometry().right(), form.width() - 1);
            EXPECT_NEAR(ok->geometry().center().y(), form.height() / 2, 1);
            break;
        case ButtonPlace::BottomRight:
            EXPECT_EQ(help->geometry().right(), form.width() - 1);
            EXPECT_EQ(ok->geometry().bottom(), form.height() - 1);
            break;
        case ButtonPlace::Centre:
            // The free space left of the row, without the neighbour's 10 pixels, must match the
            // space on its right. One pixel is allowed for an odd remainder.
            EXPECT_NEAR(ok->x() - 10, form.width() - 1 - help->geometry().right(), 1);
            break;
        case ButtonPlace::Top:
            EXPECT_EQ(ok->y(), 0);
            EXPECT_EQ(ok->x(), help->x());
            break;
        }
    }
}

TEST(TextLimit, LongRecordFieldsAreKeptWhole)
{
    // A line edit cuts at 32767 characters unless told otherwise.
    QLineEdit edit;
    ApplyTextLimit(edit);
    // 40000 lies above Qt's default of 32767, so it fails if the limit was not applied; the second
    // length is the limit itself.
    for (int length : {40000, MaxLineEditLength}) {
        edit.setText(QString(length, QLatin1Char('x')));
        EXPECT_EQ(edit.text().size(), length);
    }
    // One character more is cut off, which shows that the limit is raised but still there.
    edit.setText(QString(MaxLineEditLength + 1, QLatin1Char('x')));
    EXPECT_EQ(edit.text().size(), MaxLineEditLength);
}
