/*
 * Checks how a data file is backed up and replaced, on real files in a temporary folder.
 * BackupDataFile tells the user, then copies the file to a .BAK beside it; SaveDataFile joins that
 * backup to the writing of new lines. Message boxes are answered by a script, so the answers must
 * be queued before the call that raises them. Afterwards the tests compare the messages shown and
 * the bytes of both files. Failing saves are provoked by a limit on file size.
 */
#include "common/Backup.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/LineFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace fs = std::filesystem;
using platform::Ansi;
using platform::ModalResult;
using platform::MsgKind;
using testing_support::FileSizeLimit;
using testing_support::ReadBytes;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// The paths go in as they are given, so a path with characters beyond ASCII must first pass
// through ShownPath.
std::string BackupNotice(const std::string& path, const std::string& backup)
{
    return Ansi("Sauvegarde du fichier ") + path + " en " + backup;
}

// OK is the only button: the notice informs and gives no way to refuse the backup.
void ExpectNotice(
    const platform::ScriptedDialogService::Shown& shown, const std::string& path, const std::string& backup)
{
    EXPECT_EQ(shown.kind, MsgKind::Plain);
    EXPECT_EQ(shown.title, "Quelor 98");
    EXPECT_EQ(shown.text, BackupNotice(path, backup));
    EXPECT_EQ(shown.buttons, unsigned(platform::mbOK));
}

} // namespace

TEST(BackupPathOf, ReplacesTheExtensionOfTheFileName)
{
    struct Case {
        const char* path;
        const char* backup;
    };
    // Only the last dot of the file's own name starts an extension. "archive.tar.gz" loses just
    // ".gz", and the dot in the folder "quelor.1" does not count, so "Monstres" there gets ".BAK"
    // added.
    const Case cases[] = {
        {"/opt/quelor/Monstres.Dat", "/opt/quelor/Monstres.BAK"},
        {"/opt/quelor/Quelor.Dat", "/opt/quelor/Quelor.BAK"},
        {"/opt/quelor/archive.tar.gz", "/opt/quelor/archive.tar.BAK"},
        {"/opt/quelor.1/Monstres", "/opt/quelor.1/Monstres.BAK"},
        {"Monstres", "Monstres.BAK"},
        {"Monstres.Dat", "Monstres.BAK"},
    };
    for (const auto& c : cases) EXPECT_EQ(BackupPathOf(c.path), c.backup) << c.path;
}

TEST(BackupDataFile, FirstBackupCopiesTheFileAsideAndLeavesItInPlace)
{
    TempDir dir;
    const std::string path = dir.file("Monstres.Dat"), backup = dir.file("Monstres.BAK");
    WriteBytes(path, "ancien\r\n");
    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK);

    BackupDataFile(path);
    auto shown = dialogs->messages();
    ASSERT_EQ(shown.size(), 1u);
    ExpectNotice(shown[0], path, backup);
    EXPECT_EQ(ReadBytes(path), "ancien\r\n"); // a kill from here on still finds the database
    EXPECT_EQ(ReadBytes(backup), "ancien\r\n");

    // Writing the data file afterwards shows that the backup holds its own bytes and does not
    // follow the file it came from.
    platform::WriteLines(path, {"nouveau"});
    EXPECT_EQ(ReadBytes(path), "nouveau\r\n");
    EXPECT_EQ(ReadBytes(backup), "ancien\r\n");
}

// One generation is kept: an existing .BAK is overwritten without a question, and its content
// "premier" is gone.
TEST(BackupDataFile, SecondBackupReplacesTheOldOneWithoutAnotherMessage)
{
    TempDir dir;
    const std::string path = dir.file("Quelor.Dat"), backup = dir.file("Quelor.BAK");
    WriteBytes(path, "deuxième\r\n");
    WriteBytes(backup, "premier\r\n");
    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK);

    BackupDataFile(path);
    auto shown = dialogs->messages();
    ASSERT_EQ(shown.size(), 1u);
    ExpectNotice(shown[0], path, backup);
    EXPECT_EQ(ReadBytes(backup), "deuxième\r\n");
    EXPECT_EQ(ReadBytes(path), "deuxième\r\n");
}

TEST(BackupDataFile, NoFileNoMessage)
{
    TempDir dir;
    ScriptedDialogs dialogs; // any prompt fails the test
    // The file is absent, so neither the notice nor an empty .BAK may appear.
    BackupDataFile(dir.file("Monstres.Dat"));
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_FALSE(platform::FileExists(dir.file("Monstres.BAK")));

    // The path exists but is a directory, so a test for mere existence would not be enough.
    fs::create_directory(dir.file("Quelor.Dat"));
    BackupDataFile(dir.file("Quelor.Dat")); // a folder is no data file
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST(BackupDataFile, FolderNamesOfAnyCharacterAreTheSystemsAndShownInTheMessage)
{
    // A folder name in Windows-1252 shows as it is; one outside it shows '?' in the message only.
    for (const char* folder : {"Données", "Łódź"}) {
        SCOPED_TRACE(folder);
        TempDir dir;
        fs::create_directory(dir.path() + "/" + folder);
        // This path stays in UTF-8 for the file system; only the text of the message is converted.
        const std::string path = dir.path() + "/" + folder + "/Monstres.Dat";
        WriteBytes(path, "x\r\n");
        ScriptedDialogs dialogs;
        dialogs->answerMessage(ModalResult::OK);
        BackupDataFile(path);
        EXPECT_EQ(ReadBytes(dir.path() + "/" + folder + "/Monstres.BAK"), "x\r\n");
        ASSERT_EQ(dialogs->messages().size(), 1u);
        EXPECT_EQ(dialogs->messages()[0].text,
            BackupNotice(platform::ShownPath(path), platform::ShownPath(BackupPathOf(path))));
    }
    // One '?' stands for each character, not each byte: Ł and ź take two bytes each in UTF-8 and
    // are outside Windows-1252, while ó is in it and stays.
    EXPECT_EQ(platform::ShownPath("/d/Données/Łódź"), Ansi("/d/Données/?ód?"));
}

// The copy cannot be made: the user is told, the data file stays, and the save that follows
// replaces it in one step, so a failing save still leaves the old content in place.
TEST(BackupDataFile, AFailedCopyIsReportedAndNothingIsLost)
{
    TempDir dir;
    const std::string path = dir.file("Monstres.Dat"), backup = dir.file("Monstres.BAK");
    // The literal is split because C is a hexadecimal digit: unsplit, the escape would read on as
    // \x1bC.
    const std::string old = "Orc\x1b"
                            "Collines\r\n";
    WriteBytes(path, old);
    // A folder in the place of the .BAK makes the copy fail, and the file inside keeps the folder
    // from being removed as an empty one could be.
    fs::create_directory(backup);
    WriteBytes(backup + "/occupied", "");
    ScriptedDialogs dialogs;
    // One answer for the notice, which comes before the copy is tried, and one for the error after
    // it.
    dialogs->answerMessage(ModalResult::OK).answerMessage(ModalResult::OK);

    BackupDataFile(path);
    auto shown = dialogs->messages();
    ASSERT_EQ(shown.size(), 2u);
    ExpectNotice(shown[0], path, backup);
    EXPECT_EQ(shown[1].kind, MsgKind::Error);
    EXPECT_EQ(shown[1].title, "Erreur");
    EXPECT_EQ(shown[1].text, Ansi("Impossible de créer le fichier ") + backup);
    EXPECT_EQ(shown[1].buttons, unsigned(platform::mbOK));
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_TRUE(platform::DirectoryExists(backup));

    {
        // 200 lines of 80 characters with their line ends make 200 × 82 = 16400 bytes, far over
        // the limit. The inner scope lifts the limit again before the last save, which must
        // succeed.
        FileSizeLimit limit(1024);
        EXPECT_THROW(platform::WriteLines(path, platform::Lines(200, std::string(80, 'n'))), platform::EFCreateError);
    }
    EXPECT_EQ(ReadBytes(path), old) << "a failed save after a failed backup keeps the data file";

    platform::WriteLines(path, {"nouveau"});
    EXPECT_EQ(ReadBytes(path), "nouveau\r\n");
}

// The old way moved the database aside first: a save that then failed, or a kill in between,
// left no Monstres.Dat for the next start.
TEST(SaveDataFile, TheNewFileIsWrittenFirstThenTheBackupThenItTakesThePlace)
{
    TempDir dir;
    const std::string path = dir.file("Monstres.Dat"), backup = dir.file("Monstres.BAK");
    WriteBytes(path, "ancien\r\n");
    WriteBytes(backup, "plus ancien\r\n");
    {
        // No answer is queued, so a notice here would fail the test. This proves the order: the
        // new content is written before the user is told and before the .BAK is touched.
        ScriptedDialogs dialogs; // nothing is backed up, nothing is said
        FileSizeLimit limit(1024);
        EXPECT_THROW(SaveDataFile(path, platform::Lines(200, std::string(80, 'n'))), platform::EFCreateError);
    }
    EXPECT_EQ(ReadBytes(path), "ancien\r\n");
    EXPECT_EQ(ReadBytes(backup), "plus ancien\r\n");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    // A directory iterator gives the names in no set order, so they are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Monstres.BAK", "Monstres.Dat"})) << "no temporary file";

    ScriptedDialogs dialogs;
    dialogs->answerMessage(ModalResult::OK);
    SaveDataFile(path, {"nouveau"});
    ASSERT_EQ(dialogs->messages().size(), 1u);
    ExpectNotice(dialogs->messages()[0], path, backup);
    EXPECT_EQ(ReadBytes(path), "nouveau\r\n");
    // The backup moves on by one save: "plus ancien" is replaced by the content that "nouveau" has
    // just displaced.
    EXPECT_EQ(ReadBytes(backup), "ancien\r\n");

    // The first save of a file that does not exist yet backs nothing up.
    SaveDataFile(dir.file("Quelor.Dat"), {"Plaine"});
    // The only queued answer went to the save before, so a notice for this new file would have
    // failed the test.
    EXPECT_EQ(ReadBytes(dir.file("Quelor.Dat")), "Plaine\r\n");
    EXPECT_FALSE(platform::FileExists(dir.file("Quelor.BAK")));
}
