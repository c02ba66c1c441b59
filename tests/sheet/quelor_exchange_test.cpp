// Exchange from the main window: a CSV imported in Configuration > Monstres and saved with the
// usual backup, and Fichier > Exporter la feuille in each format.
#include "common/BestiaryCsv.h"
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "database/UnitConfigMonstres.h"
#include "platform/Cp1252.h"
#include "platform/LineFile.h"
#include "platform/Text.h"
#include "platform/UnitImport.h"
#include "sheet/SheetExport.h"
#include "sheet/UnitQuelor.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>

using platform::Ansi;
using platform::Form;
using platform::ModalResult;
using testing_support::ReadBytes;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Takes monsters out of the program and back in through files. The first test exports the database
// to CSV, edits the text as a spreadsheet would and imports it through the editor, then compares
// the rewritten database with the lines read at the start. The second opens a sheet and exports it
// from the menu in three formats, then under an unknown extension. Both work on copies of the
// shipped data in a temporary folder, with the dialogs answered by scripts queued beforehand.
void LayFolder(const TempDir& dir)
{
    for (const char* name : {"Monstres.Dat", "Quelor.Dat", "Main.cur", "Tresor.Dat", "Magie.Dat", "Exemple.mst"})
        std::filesystem::copy_file(std::string(QUELOR_SOURCE_DIR) + "/data/" + name, dir.file(name));
}

} // namespace

// The bestiary exported, a column changed and a row added as a spreadsheet would, imported back:
// the report's figures, then Monstres.Dat rewritten after its backup.
TEST(Exchange, BestiaryEditedInASpreadsheetComesBackThroughTheEditor)
{
    TempDir dir;
    LayFolder(dir);
    const std::string before = ReadBytes(dir.file("Monstres.Dat"));
    const platform::Lines database = platform::ReadDataLines(dir.file("Monstres.Dat"));
    ScriptedDialogs dialogs;
    TFormQuelor form(dir.file("Quelor"), {});

    std::string csv = bestiary::ExportCsv(database);
    // The line end before and the semicolons pin the whole start of the row, so a longer name
    // beginning with Orque does not match. The accented letter is written as its two UTF-8 bytes,
    // the encoding of the exported text.
    const std::string orque = "\r\nOrque;Tout / Collines et for\xC3\xAAts;";
    // Stops here if the row is not found: replace would throw on npos.
    ASSERT_NE(csv.find(orque), std::string::npos);
    csv.replace(csv.find(orque), orque.size(), "\r\nOrque;Partout;");
    csv += "Orque des neiges;Arctique;;;;;;;;;;;2;;;;;;;;;35\r\n";
    const std::string path = dir.file("modifie.csv");
    WriteBytes(path, csv);

    dialogs->answerForm([&](Form& f) {
        auto& editor = dynamic_cast<TFormConfigMonstres&>(f);
        // Queued from inside the editor's script because the import is opened while the editor is
        // still showing; the file name is asked first, then the report appears.
        dialogs->answerOpen(path).answerForm([&](Form& g) {
            auto& import = dynamic_cast<TFormImport&>(g);
            const std::string report = platform::FromQ(import.MemoRapport->toPlainText());
            // With N monsters in the database the file has N + 1 rows: one is new, the N others
            // replace their namesakes, and none is refused. Of those N, the report counts N - 1 as
            // identical, Orque being the one edited.
            EXPECT_EQ(report.substr(0, report.find('\n')),
                std::to_string(database.size() + 1) + Ansi(" lignes lues : 1 monstre ajouté, ")
                    + std::to_string(database.size()) + Ansi(" remplacés (même nom), 0 refusé"));
            EXPECT_NE(report.find("\n" + std::to_string(database.size() - 1)
                          + Ansi(" monstres remplacés sont identiques à ceux de la base.")),
                std::string::npos);
            import.BitBtnOk->click();
            return import.modalResult();
        });
        editor.ButtonImporter->click();
        // The import already shows in the editor's list here, before OK writes the file.
        EXPECT_EQ(editor.Items().size(), database.size() + 1);
        editor.BitBtnOk->click();
        dialogs->answerMessage(ModalResult::OK); // the backup notice, once the editor is closed
        return editor.modalResult();
    });
    form.ConfigMonstresClick();

    EXPECT_EQ(ReadBytes(dir.file("Monstres.BAK")), before);
    const platform::Lines after = platform::ReadDataLines(dir.file("Monstres.Dat"));
    // Must hold before the loop, which indexes both lists with the same i.
    ASSERT_EQ(after.size(), database.size() + 1);
    // Compared by position, so the import must keep the order as well as the text of the monsters
    // it did not change.
    for (std::size_t i = 0; i < database.size(); ++i)
        if (GetField(database[i], field::Name) != "Orque") {
            EXPECT_EQ(after[i], database[i]) << i;
        }
    EXPECT_EQ(GetField(after[static_cast<std::size_t>(form.MonsterDatabase.MonsterIndex("Orque"))], field::Climate),
        "Partout");
    EXPECT_EQ(GetField(after.back(), field::Name), "Orque des neiges");
    EXPECT_EQ(GetField(after.back(), field::Xp), "35");
}

TEST(Exchange, ExportTheSheetInEachFormat)
{
    TempDir dir;
    LayFolder(dir);
    ScriptedDialogs dialogs;
    TFormQuelor form(dir.file("Quelor"), {QString::fromStdString(dir.file("Exemple.mst"))});
    // The sheet named in the arguments has to be loaded once this has run; the exports below would
    // prove little on an empty one.
    form.FormActivate();
    ASSERT_FALSE(form.Sheet().empty());
    QAction* item = form.findChild<QAction*>(QStringLiteral("ExporterLaFeuille1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QString::fromUtf8("Exporter la &feuille..."));
    for (const char* name : {"exemple.csv", "exemple.md", "exemple.json"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name);
        dialogs->answerSave(path);
        item->trigger();
        // The expected text comes from ExportSheet itself, so this checks that the menu passes the
        // right sheet, format and title, not how each format is written.
        EXPECT_EQ(ReadBytes(path), ExportSheet(form.Sheet(), *SheetFormatOf(path), "Exemple.mst"));
    }
    // Proposed: the sheet's name, in its folder.
    EXPECT_EQ(dialogs->shown()[0].file.title, "Exporter la feuille");
    // The first save dialog is the one examined: Exemple.mst is proposed as Exemple.csv.
    EXPECT_EQ(dialogs->shown()[0].file.fileName, "Exemple.csv");
    EXPECT_EQ(dialogs->shown()[0].file.initialDir, dir.path());
    // A name of no known format: said, nothing written.
    dialogs->answerSave(dir.file("exemple.txt")).answerMessage(ModalResult::OK);
    item->trigger();
    EXPECT_FALSE(std::filesystem::exists(dir.file("exemple.txt")));
    EXPECT_EQ(dialogs->messages().back().text,
        Ansi("Le nom du fichier doit finir par .csv, .md ou .json : « ") + dir.file("exemple.txt") + Ansi(" »."));
}
