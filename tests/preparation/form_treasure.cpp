// "&Trésor" and "&Je veux de la Magie !" in the dialog: boxes written, messages shown.
#include "common/UnitUtiles.h"
#include "platform/Cp1252.h"
#include "platform/Text.h"
#include "preparation/UnitMonstre.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <filesystem>
#include <gtest/gtest.h>

using platform::Ansi;
using platform::ModalResult;
using platform::MsgKind;
using platform::ToQ;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

const std::string E = "\x1b";

class TreasureButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = ProgramDirectory();
        SetProgramDirectory(dir_.path());
        // A: 5 copper only; N: magic that never comes out.
        std::string none;
        for (int i = 0; i < 6; ++i) none += E + "0%";
        WriteBytes(dir_.file("Tresor.Dat"), "A" + E + "100% 5-5" + none + "\r\nN" + none + E + "0%\r\n");
        std::filesystem::copy_file(std::string(QUELOR_SOURCE_DIR) + "/data/Magie.Dat", dir_.file("Magie.Dat"));
        form_ = std::make_unique<TFormMonstre>();
        for (QLineEdit* e : form_->ParticularEdits) e->setText(QStringLiteral("ancien"));
    }
    void TearDown() override { SetProgramDirectory(previous_); }

    TempDir dir_;
    std::string previous_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TFormMonstre> form_;
};

} // namespace

TEST_F(TreasureButtons, TreasureFillsTheSevenBoxes)
{
    form_->EditTresor->setText(QStringLiteral("Ax2"));
    form_->BitBtnTresorClick();
    EXPECT_EQ(form_->EditPC->text(), QStringLiteral("10"));
    for (QLineEdit* e : {form_->EditPA, form_->EditPO, form_->EditPP, form_->EditPierresPrecieuses,
                         form_->EditObjetsDArt, form_->EditObjetsMagiques})
        EXPECT_EQ(e->text(), QString()) << e->objectName().toStdString();
    EXPECT_EQ(form_->EditNombre->text(), QStringLiteral("ancien"));
    EXPECT_TRUE(dialogs_->messages().empty());
}

TEST_F(TreasureButtons, AnUnknownCodeIsReportedAndTheBoxesStay)
{
    form_->EditTresor->setText(QStringLiteral("A+Z"));
    dialogs_->answerMessage(ModalResult::OK);
    form_->BitBtnTresorClick();
    ASSERT_EQ(dialogs_->messages().size(), 1u);
    const auto box = dialogs_->messages()[0];
    EXPECT_EQ(box.kind, MsgKind::Information);
    EXPECT_EQ(box.buttons, platform::mbOK | platform::mbHelp);
    EXPECT_EQ(box.helpContext, "IDH_Preparer");
    EXPECT_EQ(box.text, Ansi("lettre code trésor non reconnue : A+Z"));
    for (QLineEdit* e : form_->ParticularEdits) EXPECT_EQ(e->text(), QStringLiteral("ancien"));
}

TEST_F(TreasureButtons, MagicThatNeverComesOutApologises)
{
    form_->EditTresor->setText(QStringLiteral("N"));
    dialogs_->answerMessage(ModalResult::OK);
    form_->BitBtnMagieClick();
    ASSERT_EQ(dialogs_->messages().size(), 1u);
    EXPECT_EQ(dialogs_->messages()[0].kind, MsgKind::Plain);
    EXPECT_EQ(dialogs_->messages()[0].text,
              Ansi("Désolé, mais même après 100 tirages je ne trouve pas d'objets magiques !"));
    EXPECT_EQ(form_->EditObjetsMagiques->text(), QString());
    EXPECT_EQ(form_->EditPC->text(), QStringLiteral("ancien"));
}
