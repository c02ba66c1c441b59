// The database editor and the About box from the main window.
#include "about/UnitAPropos.h"
#include "database/UnitConfigMonstres.h"
#include "platform/Cp1252.h"
#include "sheet/UnitQuelor.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using platform::Ansi;
using platform::Form;
using platform::ModalResult;
using testing_support::ReadBytes;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;

namespace {

// Runs the main window's database editor and About box with scripted answers in place of a user.
// Each test lays the five shipped data files in its own temporary folder and builds the window on
// that folder. An answer has to be queued before the click that opens its dialog; the messages
// recorded and the files left behind are checked afterwards.
void LayFolder(const TempDir& dir)
{
    for (const char* name : {"Monstres.Dat", "Quelor.Dat", "Main.cur", "Tresor.Dat", "Magie.Dat"})
        std::filesystem::copy_file(std::string(QUELOR_SOURCE_DIR) + "/data/" + name, dir.file(name));
}

} // namespace

TEST(Configuration, DatabaseEditorConfirmedBacksUpThenRewritesTheDatabase)
{
    TempDir dir;
    LayFolder(dir);
    const std::string before = ReadBytes(dir.file("Monstres.Dat"));
    ScriptedDialogs dialogs;
    TFormQuelor form(dir.file("Quelor"), {});
    // Lowered first, so that the later check on Modified speaks of the editor and not of the
    // window's opening.
    form.Document().MarkClean();
    dialogs->answerForm([](Form& f) {
        EXPECT_NE(dynamic_cast<TFormConfigMonstres*>(&f), nullptr);
        return ModalResult::OK;
    });
    dialogs->answerMessage(ModalResult::OK); // the backup notice
    form.ConfigMonstresClick();

    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].text,
        "Sauvegarde du fichier " + dir.file("Monstres.Dat") + " en " + dir.file("Monstres.BAK"));
    EXPECT_EQ(ReadBytes(dir.file("Monstres.BAK")), before);
    // The script confirms without touching a monster, so the rewritten database must equal the old
    // one byte for byte.
    EXPECT_EQ(ReadBytes(dir.file("Monstres.Dat")), before);
    EXPECT_FALSE(form.Modified());

    // Abandon: nothing backed up or written.
    std::filesystem::remove(dir.file("Monstres.BAK"));
    // The first backup was removed just above, so a Monstres.BAK found after this click could only
    // come from the abandoned editor.
    dialogs->answerForm([](Form&) { return ModalResult::Abort; });
    form.ConfigMonstresClick();
    EXPECT_FALSE(std::filesystem::exists(dir.file("Monstres.BAK")));
}

// The test program carries no version block: the box says so, then shows all the same.
TEST(Configuration, AboutShowsModallyEvenWithoutVersionInformation)
{
    TempDir dir;
    LayFolder(dir);
    ScriptedDialogs dialogs;
    TFormQuelor form(dir.file("Quelor"), {});
    dialogs->answerForm([](Form& f) {
        EXPECT_NE(dynamic_cast<TFormAPropos*>(&f), nullptr);
        return ModalResult::OK;
    });
    dialogs->answerMessage(ModalResult::OK); // shown as the box opens
    form.Apropos1Click();
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].text, "Information Version non disponible.");
}
