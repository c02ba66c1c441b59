// The import's report form: a window that grows with its report, the choice shown only when a
// name is already there, the report following the choice, Enter and Escape.
#include "platform/UnitImport.h"
#include "platform/Text.h"
#include "tests/support/FormSizes.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using platform::ModalResult;
using testing_support::GrowingDialogs;

namespace {

std::unique_ptr<platform::Form> MakeImport()
{
    auto form = std::make_unique<TFormImport>();
    form->Setup("Importer", true, [](TFormImport::SameName choice) {
        return TFormImport::Report{choice == TFormImport::SameName::Ignore ? "rien" : "quelque chose",
            choice != TFormImport::SameName::Ignore};
    });
    return form;
}

TFormImport& Import(platform::Form& f) { return dynamic_cast<TFormImport&>(f); }

} // namespace

using ImportForm = GrowingDialogs;

TEST_F(ImportForm, GrowsWithItsReport)
{
    testing_support::ExpectItOpensAtItsLeastSize(MakeImport, [](platform::Form& f) {
        EXPECT_TRUE(Import(f).GroupBoxMemeNom->isVisible());
        EXPECT_TRUE(Import(f).BitBtnOk->isVisible());
    });
    testing_support::ExpectANewOneOpensAtTheSizeTheLastOneWasLeftAt(
        MakeImport, [](platform::Form& f) { return std::vector<QWidget*>{Import(f).MemoRapport}; });
    testing_support::ExpectASizeLeftOnALargerScreenCutToThisOne(MakeImport);
}

TEST_F(ImportForm, TheReportFollowsTheChoiceAndTheKeysAnswer)
{
    auto made = MakeImport();
    TFormImport& form = Import(*made);
    EXPECT_EQ(form.MemoRapport->toPlainText(), "quelque chose");
    form.RadioButtonIgnorer->click();
    EXPECT_EQ(form.Choice(), TFormImport::SameName::Ignore);
    EXPECT_EQ(form.MemoRapport->toPlainText(), "rien");
    EXPECT_FALSE(form.BitBtnOk->isEnabled());
    form.RadioButtonGarderLesDeux->click();
    EXPECT_EQ(form.Choice(), TFormImport::SameName::KeepBoth);
    EXPECT_TRUE(form.BitBtnOk->isEnabled());

    // Set up again without the choice: Replace, and the group hidden.
    form.Setup("Importer", false, [](TFormImport::SameName choice) {
        return TFormImport::Report{choice == TFormImport::SameName::Replace ? "remplacer" : "autre", true};
    });
    EXPECT_TRUE(form.GroupBoxMemeNom->isHidden());
    EXPECT_EQ(form.Choice(), TFormImport::SameName::Replace);
    EXPECT_EQ(form.MemoRapport->toPlainText(), "remplacer");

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
