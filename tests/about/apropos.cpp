// The About box: the title and copyright lines from the version information, read on every
// showing; without version information the error is shown and the box opens all the same.
#include "about/InfoVersion.h"
#include "about/UnitAPropos.h"
#include "platform/Cp1252.h"
#include "platform/Text.h"
#include "tests/about/ElfFile.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

using platform::Form;
using platform::ModalResult;
using platform::MsgKind;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

class APropos : public ::testing::Test {
protected:
    // Shows the box; the script reads its lines and presses OK. Prompts that the showing
    // raises are scripted by `then`.
    ModalResult Show(const std::function<void()>& then = {})
    {
        dialogs->answerForm([this](Form& f) {
            EXPECT_EQ(&f, &form);
            title = form.PanelTitre->text();
            copyright = form.LabelCopyright->text();
            form.BitBtnOk->click();
            return form.modalResult();
        });
        if (then) then();
        return form.ShowModal();
    }

    void WriteProgram(const char* fileVersion)
    {
        auto strings = elf_test::Strings(fileVersion);
        strings[7].value = "Quelor 98";
        strings[4].value = "Copyright © 1998 Atelier";
        WriteBytes(program, elf_test::WithBlock(elf_test::Block(strings)).bytes);
    }

    ScriptedDialogs dialogs;
    TempDir dir;
    std::string program = dir.file("Quelor");
    TFormAPropos form;
    QString title, copyright;
};

} // namespace

TEST_F(APropos, TitleAndCopyrightOfTheBuiltProgram)
{
    form.InfoVersion->FileName = QUELOR_EXECUTABLE;
    EXPECT_EQ(Show(), ModalResult::OK);
    EXPECT_EQ(title, "Quelor 98 version 0.1.0");
    EXPECT_TRUE(copyright.endsWith(" (compilations : 628)")) << copyright.toStdString();
    EXPECT_TRUE(dialogs->messages().empty());
}

TEST_F(APropos, EachShowingReadsTheFileAgain)
{
    form.InfoVersion->FileName = program;
    WriteProgram("0.1.0.628");
    Show();
    EXPECT_EQ(title, "Quelor 98 version 0.1.0");
    EXPECT_EQ(copyright, QString::fromUtf8("Copyright © 1998 Atelier (compilations : 628)"));
    WriteProgram("1.2.3");
    Show();
    EXPECT_EQ(title, "Quelor 98 version 1.2.");
    EXPECT_EQ(copyright, QString::fromUtf8("Copyright © 1998 Atelier (compilations : 3)"));
}

TEST_F(APropos, WithoutVersionInformationTheErrorIsShownAndTheBoxOpens)
{
    // The test program carries no version block.
    EXPECT_EQ(Show([this] { dialogs->answerMessage(ModalResult::OK); }), ModalResult::OK);
    const auto shown = dialogs->messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MsgKind::Error);
    EXPECT_EQ(shown[0].title, "Quelor 98");
    EXPECT_EQ(shown[0].text, "Information Version non disponible.");
    EXPECT_EQ(title, "Quelor 98");
    EXPECT_EQ(copyright, "Version inconnue");
}

TEST_F(APropos, TheLicencesNoticeAndTheOneAddress)
{
    const QString licence = form.LabelLicence->text();
    EXPECT_TRUE(licence.contains(QString::fromUtf8("licence publique générale GNU (GPL), version 3")))
        << licence.toStdString();
    EXPECT_TRUE(licence.contains(QStringLiteral("SANS AUCUNE GARANTIE")));
    EXPECT_TRUE(form.Label2->text().endsWith(QStringLiteral("atelier.quelor@example.org")));
    EXPECT_TRUE(form.LabelLicence->isVisibleTo(&form));
}

TEST_F(APropos, OnlyOkClosesIt)
{
    // No system menu and no close box in the title bar.
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(form.BitBtnOk->isDefault());
    EXPECT_EQ(form.findChild<TInfoVersion*>("InfoVersion"), form.InfoVersion);
}

// The copyright line was 22 pixels high and the box 420 wide whatever the font: at 16 points the
// line was cut. Every line of the box is whole at any font, and the box fits 1366 x 768.
TEST(AProposFont, EveryLineIsWholeAndTheBoxFitsTheScreen)
{
    ScriptedDialogs dialogs;
    const testing_support::KeptFont kept;
    for (const int points : {9, 16, 20}) {
        SCOPED_TRACE(points);
        QApplication::setFont(kept.At(points));
        TFormAPropos form;
        form.InfoVersion->FileName = QUELOR_EXECUTABLE;
        dialogs->answerForm([&](Form& f) {
            EXPECT_TRUE(form.LabelCopyright->text().endsWith(" (compilations : 628)"));
            f.show(); // laid out as the screen shows it
            for (QLabel* label : f.findChildren<QLabel*>()) {
                const QSize need = label->minimumSizeHint();
                const int height = label->hasHeightForWidth() ? label->heightForWidth(label->width()) : need.height();
                EXPECT_GE(label->height(), height) << label->objectName().toStdString();
                if (!label->wordWrap()) {
                    EXPECT_GE(label->width(), need.width()) << label->objectName().toStdString();
                }
                EXPECT_TRUE(f.rect().contains(QRect(label->mapTo(&f, QPoint(0, 0)), label->size())))
                    << label->objectName().toStdString();
            }
            EXPECT_LE(f.width(), 1366);
            EXPECT_LE(f.height(), 768 - 28);
            EXPECT_GE(f.width(), 420); // as designed, at the least
            f.hide();
            form.BitBtnOk->click();
            return form.modalResult();
        });
        EXPECT_EQ(form.ShowModal(), ModalResult::OK);
        EXPECT_TRUE(dialogs->messages().empty());
    }
}
