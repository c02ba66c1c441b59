// Drawing encounters from the main window: the monsters met join the sheet as laid-out cards.
#include "common/FieldStrings.h"
#include "encounters/UnitTable.h"
#include "platform/Cp1252.h"
#include "platform/Text.h"
#include "sheet/UnitQuelor.h"
#include "tests/support/FedRandom.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QTreeWidget>
#include <filesystem>
#include <gtest/gtest.h>

using platform::Form;
using platform::ModalResult;
using testing_support::LowestRoll;
using testing_support::ScopedRandom;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// The program's files in dir: the Plaine tables, the shipped treasure and cursor, a database of
// those monsters.
void WriteProgramFiles(const TempDir& dir, std::initializer_list<const char*> monsters)
{
    const std::string source = QUELOR_SOURCE_DIR;
    std::filesystem::copy_file(source + "/tests/encounters/fixtures/Plaine.Dat", dir.file("Quelor.Dat"));
    for (const char* name : {"Main.cur", "Tresor.Dat", "Magie.Dat"})
        std::filesystem::copy_file(source + "/data/" + name, dir.file(name));
    std::string database;
    for (const char* name : monsters) database += std::string(name) + std::string(21, '\x1b') + "\r\n";
    WriteBytes(dir.file("Monstres.Dat"), database);
}

} // namespace

TEST(Encounters, MonstersMetAreAppendedLaidOutAndSetTheFlag)
{
    TempDir dir;
    WriteProgramFiles(dir, {"Orque", "Gobelin", "Loup"});

    ScriptedDialogs dialogs;
    TFormQuelor form(dir.file("Quelor"), {});
    dialogs->answerForm([](Form& f) {
        auto& t = dynamic_cast<TFormTable&>(f);
        QTreeWidgetItem* plaine = t.TreeView->topLevelItem(0);
        t.TreeView->setCurrentItem(plaine->child(0)); // Herbes
        t.EditNb->setText("2");
        return ModalResult::OK;
    });
    {
        ScopedRandom lowest(LowestRoll); // every die shows 1: Orque
        form.Quelor1Click();
    }

    ASSERT_EQ(form.Sheet().size(), 2u);
    for (std::size_t k = 0; k < form.Sheet().size(); ++k) {
        EXPECT_EQ(GetField(form.Sheet()[k], 0), "Orque");
        EXPECT_EQ(form.Document().Box(k).left, 10); // laid out
    }
    EXPECT_TRUE(form.Modified());
    EXPECT_EQ(form.StatusText(1), QString::fromUtf8("2 rencontres ajoutées")); // the window says what was done

    // The draw is one change: one undo takes both cards away, one redo brings them back.
    EXPECT_EQ(form.Document().HistorySize(), 1u);
    EXPECT_EQ(form.Document().UndoText(), "tirage de 2 rencontres");
    form.Annuler2Click();
    EXPECT_TRUE(form.Sheet().empty());
    EXPECT_FALSE(form.Modified());
    form.Retablir1Click();
    EXPECT_EQ(form.Sheet().size(), 2u);
    EXPECT_EQ(form.Document().Box(1).left, 10);
}

// A draw of 100 000 encounters through a long chain of references froze the window for minutes.
// "Annuler" in its progress box leaves the window as it was: no card, no change in the history,
// the flag down.
TEST(Encounters, ACancelledDrawLeavesTheWindowAsItWas)
{
    TempDir dir;
    WriteProgramFiles(dir, {"Orque"});

    ScriptedDialogs dialogs;
    TFormQuelor form(dir.file("Quelor"), {});
    dialogs->answerForm([](Form& f) {
        auto& t = dynamic_cast<TFormTable&>(f);
        t.TreeView->setCurrentItem(t.TreeView->topLevelItem(0)->child(0)); // Herbes
        t.EditNb->setText("100000");
        return ModalResult::OK;
    });
    dialogs->cancelProgress(platform::Ansi("Tirage des rencontres"), 50);
    {
        ScopedRandom lowest(LowestRoll); // every die shows 1: Orque
        form.Quelor1Click();
    }
    EXPECT_TRUE(form.Sheet().empty());
    EXPECT_FALSE(form.Modified());
    EXPECT_FALSE(form.findChild<QAction*>(QStringLiteral("Annuler2"))->isEnabled()); // nothing to undo
    EXPECT_EQ(form.StatusText(1), QString::fromUtf8("Tirage annulé"));
    EXPECT_TRUE(dialogs->messages().empty());
}
