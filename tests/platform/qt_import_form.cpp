// The import's report form: a window that grows with its report, the choices shown only when a
// name is already there, one choice for each name and one for all, the report following them,
// the keys reaching every choice, Enter and Escape.
#include "platform/UnitImport.h"
#include "platform/Text.h"
#include "tests/support/FormSizes.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using platform::ModalResult;
using platform::SameName;
using testing_support::GrowingDialogs;

namespace {

// The report: one letter for each name's choice (R, K, I); it changes something unless all ignore.
TFormImport::Report Letters(const TFormImport::SameNameChoices& choices, std::size_t names)
{
    TFormImport::Report report;
    for (std::size_t i = 0; i < names; ++i) {
        const SameName c = choices[i];
        report.text += c == SameName::Replace ? 'R' : c == SameName::KeepBoth ? 'K' : 'I';
        report.changes = report.changes || c != SameName::Ignore;
    }
    return report;
}

std::unique_ptr<platform::Form> MakeImport()
{
    auto form = std::make_unique<TFormImport>();
    form->Setup("Importer", {"Orque", "Troll", "Gobelin"},
        [](const TFormImport::SameNameChoices& choices) { return Letters(choices, 3); });
    return form;
}

TFormImport& Import(platform::Form& f) { return dynamic_cast<TFormImport&>(f); }

QString Report(const TFormImport& form) { return form.MemoRapport->toPlainText(); }

// Which of the choices for all is checked: R, K, I, or "" when none is.
QString AllChoice(const TFormImport& form)
{
    return form.RadioButtonRemplacer->isChecked()    ? QStringLiteral("R")
        : form.RadioButtonGarderLesDeux->isChecked() ? QStringLiteral("K")
        : form.RadioButtonIgnorer->isChecked()       ? QStringLiteral("I")
                                                     : QString();
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
}

} // namespace

using ImportForm = GrowingDialogs;

TEST_F(ImportForm, GrowsWithItsReport)
{
    testing_support::ExpectItOpensAtItsLeastSize(MakeImport, [](platform::Form& f) {
        EXPECT_TRUE(Import(f).GroupBoxMemeNom->isVisible());
        EXPECT_TRUE(Import(f).TableViewMemeNom->isVisible());
        EXPECT_TRUE(Import(f).BitBtnOk->isVisible());
    });
    testing_support::ExpectANewOneOpensAtTheSizeTheLastOneWasLeftAt(
        MakeImport, [](platform::Form& f) { return std::vector<QWidget*>{Import(f).MemoRapport}; });
    testing_support::ExpectASizeLeftOnALargerScreenCutToThisOne(MakeImport);
}

TEST_F(ImportForm, TheChoiceForAllSetsEachNameAndTheReportFollows)
{
    auto made = MakeImport();
    TFormImport& form = Import(*made);
    EXPECT_EQ(Report(form), "RRR");
    EXPECT_EQ(AllChoice(form), "R");
    form.RadioButtonIgnorer->click();
    EXPECT_EQ(Report(form), "III");
    EXPECT_EQ(form.Choices().each, (std::vector<SameName>(3, SameName::Ignore)));
    EXPECT_FALSE(form.BitBtnOk->isEnabled());
    form.RadioButtonGarderLesDeux->click();
    EXPECT_EQ(Report(form), "KKK");
    EXPECT_TRUE(form.BitBtnOk->isEnabled());

    // One name's own choice: the choice for all shows none, until one is taken again.
    ASSERT_TRUE(form.Noms->setData(
        form.Noms->index(2, platform::SameNameModel::ChoiceColumn), static_cast<int>(SameName::Ignore), Qt::EditRole));
    EXPECT_EQ(Report(form), "KKI");
    EXPECT_EQ(AllChoice(form), "");
    form.RadioButtonGarderLesDeux->click();
    EXPECT_EQ(Report(form), "KKK");
    EXPECT_EQ(AllChoice(form), "K");

    // Set up again: each name replaced; without names, no choice and the group hidden.
    form.Setup("Importer", {"Orque"}, [](const TFormImport::SameNameChoices& c) { return Letters(c, 1); });
    EXPECT_EQ(Report(form), "R");
    EXPECT_EQ(AllChoice(form), "R");
    form.Setup("Importer", {}, [](const TFormImport::SameNameChoices& c) { return Letters(c, 1); });
    EXPECT_TRUE(form.GroupBoxMemeNom->isHidden());
    EXPECT_EQ(Report(form), "R");

    // From the report itself, where the focus may be.
    dialogs->answerForm([](platform::Form& f) {
        f.show();
        QTest::keyClick(Import(f).MemoRapport, Qt::Key_Return);
        return f.modalResult();
    });
    EXPECT_EQ(form.ShowModal(), ModalResult::OK);
    dialogs->answerForm([](platform::Form& f) {
        f.show();
        QTest::keyClick(Import(f).MemoRapport, Qt::Key_Escape);
        return f.modalResult();
    });
    EXPECT_EQ(form.ShowModal(), ModalResult::Cancel);
}

TEST_F(ImportForm, TheKeysReachEveryChoiceInTheOrderShown)
{
    auto made = MakeImport();
    dialogs->answerForm([](platform::Form& f) -> ModalResult {
        TFormImport& form = Import(f);
        f.show();
        QApplication::setActiveWindow(&f);
        // Tab goes down the form once, never through the names; Shift+Tab comes back.
        QWidget* const round[]
            = {form.MemoRapport, form.RadioButtonRemplacer, form.TableViewMemeNom, form.BitBtnOk, form.ButtonAnnuler};
        const int n = static_cast<int>(std::size(round));
        form.MemoRapport->setFocus();
        for (int i = 1; i < n; ++i) {
            Press(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), round[i]) << "Tab " << i;
        }
        for (int i = n - 2; i >= 0; --i) {
            Press(Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_EQ(QApplication::focusWidget(), round[i]) << "Shift+Tab " << i;
        }
        // The choice for all, by the arrows.
        form.RadioButtonRemplacer->setFocus();
        Press(Qt::Key_Right);
        EXPECT_EQ(Report(form), "KKK");
        Press(Qt::Key_Left);
        EXPECT_EQ(Report(form), "RRR");

        // Each name: the arrows go from name to name, the choice's initial or F2 opens it.
        QTableView& names = *form.TableViewMemeNom;
        names.setFocus();
        EXPECT_EQ(names.currentIndex().row(), 0);
        Press(Qt::Key_Down);
        EXPECT_EQ(names.currentIndex().row(), 1);
        EXPECT_EQ(names.currentIndex().column(), platform::SameNameModel::ChoiceColumn);
        Press(Qt::Key_G);
        EXPECT_EQ(Report(form), "RKR"); // as it changes, the list still open
        auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
        if (!box) {
            ADD_FAILURE() << "no list open";
            return ModalResult::None;
        }
        EXPECT_EQ(box->accessibleName(), platform::Q("Choix pour « Troll »"));
        Press(Qt::Key_Return); // closes the list, not the form
        EXPECT_EQ(f.modalResult(), ModalResult::None);
        EXPECT_EQ(QApplication::focusWidget(), &names);
        EXPECT_EQ(AllChoice(form), "");
        Press(Qt::Key_Down);
        Press(Qt::Key_F2);
        Press(Qt::Key_Down);
        Press(Qt::Key_Down);
        EXPECT_EQ(Report(form), "RKI");
        Press(Qt::Key_Return);
        // Escape from an open list gives back the choice it had, and leaves the form open.
        Press(Qt::Key_F2);
        Press(Qt::Key_Up);
        EXPECT_EQ(Report(form), "RKK");
        Press(Qt::Key_Escape);
        EXPECT_EQ(Report(form), "RKI");
        EXPECT_EQ(f.modalResult(), ModalResult::None);
        EXPECT_EQ(QApplication::focusWidget(), &names);
        // Screen readers hear each name with its choice.
        EXPECT_EQ(form.Noms->index(1, platform::SameNameModel::ChoiceColumn).data(Qt::AccessibleTextRole).toString(),
            platform::Q("Troll : garder les deux"));
        EXPECT_FALSE(names.accessibleName().isEmpty());
        // Enter from the list takes the import with the choices made.
        Press(Qt::Key_Return);
        return f.modalResult();
    });
    EXPECT_EQ(made->ShowModal(), ModalResult::OK);
    EXPECT_EQ(
        Import(*made).Choices().each, (std::vector<SameName>{SameName::Replace, SameName::KeepBoth, SameName::Ignore}));
}

TEST_F(ImportForm, ThousandsOfNamesCostNoWidgetEachAndOneReportAChange)
{
    TFormImport form;
    int reports = 0;
    auto count = [&reports](const TFormImport::SameNameChoices&) {
        ++reports;
        return TFormImport::Report{"", true};
    };
    form.Setup("Importer", {"Orque"}, count);
    const auto widgets = form.findChildren<QWidget*>().size();
    std::vector<std::string> many;
    for (int n = 0; n < 5000; ++n) many.push_back("Monstre " + std::to_string(n));
    reports = 0;
    form.Setup("Importer", many, count);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(form.Noms->rowCount(), 5000);
    EXPECT_EQ(form.findChildren<QWidget*>().size(), widgets);
    form.RadioButtonIgnorer->click();
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(form.Choices().each, std::vector<SameName>(5000, SameName::Ignore));
}
