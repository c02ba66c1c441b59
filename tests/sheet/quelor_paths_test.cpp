// Any folder and file name: the program started from a folder outside Windows-1252 finds its
// files, a sheet saved under such a name is written, reopened and remembered under that name, and
// the messages show the name as well as Windows-1252 can.
#include "common/FieldStrings.h"
#include "platform/Cp1252.h"
#include "platform/LineFile.h"
#include "sheet/UnitQuelor.h"
#include "tests/support/Records.h"
#include "tests/support/TestSupport.h"

#include <QStringList>
#include <filesystem>
#include <gtest/gtest.h>

using platform::ModalResult;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;
using testing_support::WriteBytes;

TEST(Paths, AProgramFolderAndASheetNamedOutsideWindows1252)
{
    TempDir top;
    const std::string folder = top.path() + "/Łódź";
    std::filesystem::create_directory(folder);
    const std::string source = QUELOR_SOURCE_DIR;
    for (const char* name : {"Monstres.Dat", "Quelor.Dat", "Tresor.Dat", "Magie.Dat", "Main.cur", "Quelor.hlp"})
        std::filesystem::copy_file(source + "/data/" + name, folder + "/" + name);

    ScriptedDialogs dialogs;
    TFormQuelor form(folder + "/Quelor", {});
    EXPECT_TRUE(dialogs->messages().empty()); // every file found
    EXPECT_GT(form.MonsterDatabase.size(), 100u);

    const std::string sheet = folder + "/Ωmega.mst";
    form.Document().Reset({testing_support::InitialRecord("Gobelin")});
    dialogs->answerSave(sheet);
    form.Sauver1Click();
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::u8path(sheet)));
    EXPECT_EQ(form.StatusText(1), QString::fromUtf8("Feuille sauvée : Ωmega.mst")); // whole in the panel
    EXPECT_EQ(form.RecentFiles().value(0), QString::fromUtf8(sheet.c_str()));

    form.Document().Reset({});
    dialogs->answerOpen(sheet);
    form.Ouvrir1Click();
    ASSERT_EQ(form.Sheet().size(), 1u);
    EXPECT_EQ(GetField(form.Sheet()[0], 0), "Gobelin");
    EXPECT_EQ(form.CurrentFile(), sheet);

    // The command line's name reaches the file as the system gave it.
    TFormQuelor again(folder + "/Quelor", {QString::fromUtf8(sheet.c_str())});
    again.FormActivate();
    EXPECT_EQ(again.Sheet().size(), 1u);
    EXPECT_TRUE(dialogs->unexpected().empty());
}
