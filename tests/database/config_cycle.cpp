// The edit cycle of the database: a copy in the editor, and after OK the database replaced,
// Monstres.Dat backed up and rewritten; nothing of it after Abandon.
#include "common/FieldStrings.h"
#include "common/DataFiles.h"
#include "database/DatabaseCommands.h"
#include "database/UnitConfigMonstres.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/LineFile.h"
#include "platform/Text.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using platform::Form;
using platform::ModalResult;
using platform::MsgKind;
using testing_support::FileSizeLimit;
using testing_support::ReadBytes;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

const char E = FieldSeparator;

// Builds a record of 22 fields whose values tell their place: Line("Orque") has Orque in field 0,
// Orque1 in field 1 and so on up to Orque21, so a lost or shifted field shows in a comparison.
std::string Line(const std::string& name)
{
    std::string line = name;
    for (int n = 1; n < 22; ++n) line += E + name + std::to_string(n);
    return line;
}

// Each test queues the answers first, then calls RunDatabaseEditor, which shows the form and so
// runs the queued script. Afterwards it compares the database in memory, the data file and the
// backup file.
class Cycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProgramDirectory(dir.path());
        // Written as another program might: LF line ends, the last one missing.
        original = Line("Gobelin") + "\n" + Line("Orque") + "\n" + "\n" + Line("Troll");
        WriteBytes(data, original);
        // Read back from the file just written, so memory and disk start equal: Gobelin at 0,
        // Orque at 1, the empty line at 2, Troll at 3.
        database.assign(platform::ReadLines(data));
    }
    // The directory is set outside the fixture, so without this the next test in the process would
    // inherit this one's path.
    void TearDown() override { SetProgramDirectory({}); }

    // The editor's script, then the backup message.
    void Edit(ModalResult result, std::function<void(TFormConfigMonstres&)> script = {})
    {
        // The script runs only when the form is shown, after Edit has returned, so result and
        // script are captured by copy; references would dangle by then.
        dialogs->answerForm([=](Form& f) {
            auto& editor = dynamic_cast<TFormConfigMonstres&>(f);
            // Calling an empty std::function throws, and the default script is empty.
            if (script) script(editor);
            return result;
        });
    }

    void ExpectBackupMessage()
    {
        const auto shown = dialogs->messages();
        // ASSERT leaves only this helper, not the test; it is here to guard shown[0].
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown[0].kind, MsgKind::Plain);
        EXPECT_EQ(shown[0].text, "Sauvegarde du fichier " + data + " en " + backup);
    }

    // Must stay above data and backup: members are initialised in order of declaration, and both
    // call dir.file.
    TempDir dir;
    ScriptedDialogs dialogs;
    std::string data = dir.file("Monstres.Dat");
    std::string backup = dir.file("Monstres.BAK");
    std::string original;
    TMonsterDatabase database;
    TFormConfigMonstres form;
};

// Every line gets its CRLF, the last one too; an empty line becomes a bare CRLF and an empty list
// an empty string.
std::string Crlf(const platform::Lines& lines)
{
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

} // namespace

TEST_F(Cycle, OkAtOnceRewritesTheFileUnchangedAfterTheBackup)
{
    Edit(ModalResult::OK, [](TFormConfigMonstres& e) {
        EXPECT_EQ(e.Items().size(), 4u);
        EXPECT_EQ(e.ShownPosition(), -1);
        e.BitBtnOkClick();
    });
    dialogs->answerMessage(ModalResult::OK);
    RunDatabaseEditor(form, database);
    ExpectBackupMessage();
    EXPECT_EQ(ReadBytes(backup), original);
    // Only the line ends differ from the original: LF became CRLF and the last line gained one.
    // The empty line in the middle is kept.
    EXPECT_EQ(ReadBytes(data), Crlf({Line("Gobelin"), Line("Orque"), "", Line("Troll")}));
    EXPECT_EQ(database.size(), 4u);
}

TEST_F(Cycle, OkTakesTheEditedListOverAndWritesIt)
{
    Edit(ModalResult::OK, [](TFormConfigMonstres& e) {
        e.SelectItem(1);
        e.Edit7->setText("Q");
        // Stores the Q typed for Orque before the new monster is appended at position 4, after the
        // four existing lines.
        e.NouveauClick();
        e.Edit0->setText("Ogre");
        e.BitBtnOkClick();
    });
    dialogs->answerMessage(ModalResult::OK);
    RunDatabaseEditor(form, database);
    ASSERT_EQ(database.size(), 5u);
    EXPECT_EQ(GetField(database[1], 7), "Q");
    // The name index follows the new list.
    EXPECT_EQ(database.MonsterIndex("Ogre"), 4);
    EXPECT_EQ(ReadBytes(data), Crlf(database.lines()));
    // The new monster began as a name alone; storing it on OK filled it up to 22 fields.
    EXPECT_EQ(FieldCount(database[4]), 22);
}

TEST_F(Cycle, AbandonChangesNothing)
{
    for (ModalResult result : {ModalResult::Abort, ModalResult::Cancel}) {
        Edit(result, [](TFormConfigMonstres& e) {
            e.SelectItem(0);
            e.Edit0->setText("Autre");
            // Leaving the first monster stores "Autre" in the editor's list, so the discarded copy
            // holds a changed record as well as a deletion.
            e.SelectItem(1);
            e.BitBtnSupprimerClick();
        });
        dialogs->answerMessage(ModalResult::Yes); // the deletion's question
        RunDatabaseEditor(form, database);
        EXPECT_EQ(database.lines(), (platform::Lines{Line("Gobelin"), Line("Orque"), "", Line("Troll")}));
        EXPECT_EQ(ReadBytes(data), original);
        EXPECT_FALSE(platform::FileExists(backup));
    }
}

TEST_F(Cycle, EachShowingStartsFromTheDatabase)
{
    Edit(ModalResult::Abort, [](TFormConfigMonstres& e) { e.NouveauClick(); });
    RunDatabaseEditor(form, database);
    Edit(ModalResult::Abort, [](TFormConfigMonstres& e) {
        EXPECT_EQ(e.Items().size(), 4u);
        // The monster shown last time is gone, and nothing can be typed for none.
        EXPECT_EQ(e.ShownPosition(), -1);
        for (QLineEdit* edit : e.FieldEdits) EXPECT_FALSE(edit->isEnabled());
    });
    RunDatabaseEditor(form, database);
}

TEST_F(Cycle, AMissingFileIsWrittenWithoutBackup)
{
    platform::RemoveFile(data);
    // No script, so the editor closes with OK untouched. No message is answered either, since none
    // is expected without a file to back up.
    Edit(ModalResult::OK);
    RunDatabaseEditor(form, database);
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_EQ(ReadBytes(data), Crlf(database.lines()));
    EXPECT_FALSE(platform::FileExists(backup));
}

TEST_F(Cycle, AWriteFailureReachesTheCallerAndLeavesTheDataFile)
{
    Edit(ModalResult::OK, [](TFormConfigMonstres& e) {
        e.NouveauClick();
        e.Edit0->setText("Ogre");
        e.BitBtnOkClick();
    });
    {
        // The limit is smaller than the list to be written, so the write fails part way. The inner
        // block ends it before the files are checked.
        FileSizeLimit limit(16);
        try {
            RunDatabaseEditor(form, database);
            // Without this line a run that throws nothing would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const platform::EFCreateError& e) {
            EXPECT_EQ(e.message(), platform::Ansi("Ne peut créer le fichier ") + data);
        }
    }
    // The database is already the edited one; the file was not touched and nothing backed up.
    EXPECT_EQ(database.MonsterIndex("Ogre"), 4);
    EXPECT_EQ(ReadBytes(data), original);
    EXPECT_FALSE(platform::FileExists(backup));
}
