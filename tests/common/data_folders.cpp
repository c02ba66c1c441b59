// Where the data files are found and where an edited one goes: beside the executable in the
// portable layout, the user's data folder when the program's folder is read-only (a packaged
// installation), never the system's folders.
#include "common/UnitUtiles.h"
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

// Checks that report to the death test's parent through the exit code and standard error.
#define CHILD_CHECK(condition)                                                                                         \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "failed: %s\n", #condition);                                                          \
            std::_Exit(1);                                                                                             \
        }                                                                                                              \
    } while (0)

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

// Run as an unprivileged user (root may write into any folder): the program's folder is
// read-only, an edit goes to the user's folder, the next start reads that copy, and the shipped
// file is untouched.
TEST_F(DataFoldersTest, AReadOnlyProgramFolderLosesNoEdit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto child = [] {
        if (::geteuid() == 0) {
            CHILD_CHECK(::setgid(65534) == 0);
            CHILD_CHECK(::setuid(65534) == 0);
        }
        char pattern[] = "/tmp/quelor-ro-XXXXXX";
        CHILD_CHECK(::mkdtemp(pattern) != nullptr);
        const std::string top = pattern, program = top + "/programme", user = top + "/utilisateur";
        CHILD_CHECK(::mkdir(program.c_str(), 0755) == 0);
        WriteBytes(program + "/Monstres.Dat", "ancien\r\n");
        CHILD_CHECK(::chmod(program.c_str(), 0555) == 0);

        SetProgramDirectory(program);
        SetDataFolders(user, {});
        const std::string read = DataFilePath("Monstres.Dat");
        CHILD_CHECK(read == program + "/Monstres.Dat");
        const std::string target = DataFileTarget(read);
        CHILD_CHECK(target == user + "/Monstres.Dat");
        {
            ScriptedDialogs dialogs; // a first save backs nothing up: nothing is said
            SaveDataFile(target, {"nouveau"});
            CHILD_CHECK(dialogs->messages().empty());
        }
        CHILD_CHECK(ReadBytes(program + "/Monstres.Dat") == "ancien\r\n");
        // The next start: the user's copy first.
        CHILD_CHECK(DataFilePath("Monstres.Dat") == user + "/Monstres.Dat");
        CHILD_CHECK(ReadBytes(DataFilePath("Monstres.Dat")) == "nouveau\r\n");
        CHILD_CHECK(DataFileTarget(DataFilePath("Monstres.Dat")) == user + "/Monstres.Dat");
        CHILD_CHECK((fs::status(user).permissions() & fs::perms::all) == fs::perms::owner_all);

        ::chmod(program.c_str(), 0755);
        fs::remove_all(top);
        std::_Exit(0);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), "");
}
