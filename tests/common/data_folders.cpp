// Where the data files are found and where an edited one goes: beside the executable in the
// portable layout, the user's data folder when the program's folder is read-only (a packaged
// installation), never the system's folders.
#include "common/DataFiles.h"
#include "common/Backup.h"
#include "platform/LineFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Restores the process-wide folders after each test.
class DataFoldersTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetProgramDirectory({});
        SetDataFolders({}, {});
    }
};

} // namespace

TEST_F(DataFoldersTest, ThePortableFolderComesFirstThenTheUsersThenTheSystems)
{
    TempDir program, user, system;
    SetProgramDirectory(program.path());
    SetDataFolders(user.path(), {system.path()});
    WriteBytes(system.file("Tresor.Dat"), "A\r\n");
    WriteBytes(user.file("Tresor.Dat"), "B\r\n");
    EXPECT_EQ(DataFilePath("Tresor.Dat"), user.file("Tresor.Dat"));
    WriteBytes(program.file("Tresor.Dat"), "C\r\n");
    EXPECT_EQ(DataFilePath("Tresor.Dat"), program.file("Tresor.Dat")); // portable: beside the program
    WriteBytes(system.file("Magie.Dat"), "A\r\n");
    EXPECT_EQ(DataFilePath("Magie.Dat"), system.file("Magie.Dat"));
    // Found nowhere: named beside the program, as the missing-file message says.
    EXPECT_EQ(DataFilePath("Main.cur"), program.file("Main.cur"));

    // Edits stay where they were read in the portable layout and the user's folder, and never go
    // into the system's folders.
    EXPECT_EQ(DataFileTarget(program.file("Tresor.Dat")), program.file("Tresor.Dat"));
    EXPECT_EQ(DataFileTarget(user.file("Tresor.Dat")), user.file("Tresor.Dat"));
    EXPECT_EQ(DataFileTarget(system.file("Magie.Dat")), user.file("Magie.Dat"));
}

TEST_F(DataFoldersTest, UnsetOnlyTheProgramFolderCounts)
{
    TempDir program;
    SetProgramDirectory(program.path());
    EXPECT_EQ(DataFilePath("Monstres.Dat"), program.file("Monstres.Dat"));
    EXPECT_EQ(DataFileTarget(program.file("Monstres.Dat")), program.file("Monstres.Dat"));
}

// The program's folder is read-only to the user (root may write into any folder): an edit goes
// to the user's folder, the next start reads that copy, and the shipped file is untouched.
TEST_F(DataFoldersTest, AReadOnlyProgramFolderLosesNoEdit)
{
    testing_support::AsUnprivilegedUser([] {
        TempDir top;
        const std::string program = top.file("programme"), user = top.file("utilisateur");
        ASSERT_TRUE(fs::create_directory(program));
        WriteBytes(program + "/Monstres.Dat", "ancien\r\n");
        ASSERT_EQ(::chmod(program.c_str(), 0555), 0);

        SetProgramDirectory(program);
        SetDataFolders(user, {});
        const std::string read = DataFilePath("Monstres.Dat");
        EXPECT_EQ(read, program + "/Monstres.Dat");
        const std::string target = DataFileTarget(read);
        EXPECT_EQ(target, user + "/Monstres.Dat");
        {
            ScriptedDialogs dialogs; // a first save backs nothing up: nothing is said
            SaveDataFile(target, {"nouveau"});
            EXPECT_TRUE(dialogs->messages().empty());
        }
        EXPECT_EQ(ReadBytes(program + "/Monstres.Dat"), "ancien\r\n");
        // The next start: the user's copy first.
        EXPECT_EQ(DataFilePath("Monstres.Dat"), user + "/Monstres.Dat");
        EXPECT_EQ(ReadBytes(DataFilePath("Monstres.Dat")), "nouveau\r\n");
        EXPECT_EQ(DataFileTarget(DataFilePath("Monstres.Dat")), user + "/Monstres.Dat");
        EXPECT_EQ(fs::status(user).permissions() & fs::perms::all, fs::perms::owner_all);
    });
}
