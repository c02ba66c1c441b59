// Drawing encounters from the main window: the monsters met join the sheet as laid-out cards.
#include "common/FieldStrings.h"
#include "common/UnitUtiles.h"
#include "encounters/UnitTable.h"
#include "platform/Text.h"
#include "sheet/UnitQuelor.h"
#include "tests/support/FedRandom.h"
#include "tests/support/TestSupport.h"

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

// Runs one encounter draw from start to finish: a temporary folder gets the data files, a scripted
// answer picks the place and a count of 2, fixed dice settle which monster is met, and the sheet,
// its modified flag and the status text are then checked.
TEST(Encounters, MonstersMetAreAppendedLaidOutAndSetTheFlag)
{
    TempDir dir;
    const std::string source = QUELOR_SOURCE_DIR;
    std::filesystem::copy_file(source + "/tests/encounters/fixtures/Plaine.Dat", dir.file("Quelor.Dat"));
    for (const char* name : {"Main.cur", "Tresor.Dat", "Magie.Dat"})
        std::filesystem::copy_file(source + "/data/" + name, dir.file(name));
    std::string database;
    // Each record is a bare name and 21 \x1b bytes, so the "10" checked in field 22 cannot come
    // from here.
    for (const char* name : {"Orque", "Gobelin", "Loup"})
        database += std::string(name) + std::string(21, '\x1b') + "\r\n";
    WriteBytes(dir.file("Monstres.Dat"), database);

    ScriptedDialogs dialogs;
    TFormQuelor form(dir.file("Quelor"), {});
    // Queued before the click, since the form is answered while Quelor1Click runs; the reference
    // cast throws if another kind of form comes up.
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

    // Stops the test on a wrong count: with an empty sheet the loop below would check nothing and
    // pass.
    ASSERT_EQ(form.Sheet.size(), 2u);
    for (const std::string& line : form.Sheet) {
        EXPECT_EQ(GetField(line, 0), "Orque");
        EXPECT_EQ(GetField(line, 22), "10"); // laid out
    }
    EXPECT_TRUE(form.Modified);
    EXPECT_EQ(form.StatusText(1), QString::fromUtf8("2 rencontres ajoutées")); // the window says what was done
}
