// The table editor's CSV import and export: the shown terrain's edits go out, the report comes
// before anything changes, the import enters the tree as changes of the editor.
#include "common/FieldStrings.h"
#include "encounters/EncounterTables.h"
#include "encounters/StringGrid.h"
#include "encounters/TablesCsv.h"
#include "encounters/UnitConfigTables.h"
#include "platform/Cp1252.h"
#include "platform/Text.h"
#include "platform/UnitImport.h"
#include "tests/encounters/TableText.h"
#include "tests/support/TestSupport.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using platform::Ansi;
using platform::FromQ;
using platform::ModalResult;
using platform::MsgKind;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;
using namespace table_text;

namespace {

// A 1d2 terrain with two entries, Orque on 1 and Loup on 2. It is both the starting data and the
// value the import test expects to find unchanged, so an edit here moves both sides together.
const std::string Herbes = "Herbes" + S + "1d2" + S + "1" + K + "Orque" + N + "2" + K + "Loup" + S + "1d6" + H + "1" + H
    + "1" + H + "1" + H + "1" + H + "1" + H + "1";

class TablesExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Region Plaine with its one terrain, in place before FormActivate so that the form starts
        // with data.
        form.Tables = {"Plaine" + E + Herbes};
        form.FormActivate();
    }

    ScriptedDialogs dialogs;
    TempDir dir;
    // Declared last, so destroyed first: the scripted dialogs and the folder outlive the form.
    TFormConfigTables form;
};

} // namespace

TEST_F(TablesExchange, ExportWritesTheTablesWithTheShownEdits)
{
    form.Select(form.FindNode("Plaine", "Herbes"));
    // Replaces Orque on key 1 through the grid alone; form.Tables is not touched here.
    form.StringGridTable->SetCell(1, 1, "Ours");
    const std::string path = dir.file("tables.csv");
    // Answers are queued before the click, in the order the dialogs appear, because the click runs
    // them all before it returns.
    dialogs->answerSave(path).answerMessage(ModalResult::OK);
    form.ButtonExporter->click();
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].kind, MsgKind::Information);
    EXPECT_EQ(dialogs->messages()[0].text, Ansi("1 terrain exporté dans « ") + path + Ansi(" »."));
    const std::string bytes = testing_support::ReadBytes(path);
    // Together with the search for Ours below, this shows that exporting also brought the grid's
    // edit into form.Tables.
    EXPECT_EQ(bytes, tables_csv::ExportCsv(form.Tables));
    EXPECT_NE(bytes.find("\r\nPlaine;Herbes;1d2  ;1;Ours;"), std::string::npos) << bytes; // the box pads the die type
}

TEST_F(TablesExchange, ImportShowsItsReportThenEntersTheTree)
{
    const std::string path = dir.file("tableur.csv");
    // Three data rows make two terrains: both Herbes rows form one, which already exists, and
    // Sable is new. Hence 3 lines, 1 added and 1 replaced in the report.
    testing_support::WriteBytes(path,
        Ansi("Région;Terrain;Type de dé;Clé;Rencontre\n"
             "Plaine;Herbes;1d2;1;Gobelin\n"
             "Plaine;Herbes;1d2;2;Kobold\n"
             "Désert;Sable;1d4;1-4;Scorpion\n"));
    // Runs while the import window is open, inside the click on ButtonImporter, so it can check
    // form.Tables before anything is accepted.
    dialogs->answerOpen(path).answerForm([this](platform::Form& f) {
        auto& import = dynamic_cast<TFormImport&>(f);
        const std::string report = FromQ(import.MemoRapport->toPlainText());
        EXPECT_EQ(report.substr(0, report.find('\n')),
            Ansi("3 lignes lues : 1 terrain ajouté, 1 remplacé (même nom), 0 ligne refusée"));
        // isHidden reports explicit hiding, so it does not depend on the window being on screen.
        EXPECT_FALSE(import.GroupBoxMemeNom->isHidden());
        EXPECT_EQ(import.Noms->rowCount(), 1);
        EXPECT_EQ(FromQ(import.Noms->index(0, 0).data().toString()), "Plaine@Herbes");
        EXPECT_EQ(form.Tables.size(), 1u); // nothing yet
        import.RadioButtonGarderLesDeux->click();
        import.BitBtnOk->click();
        return import.modalResult();
    });
    form.ButtonImporter->click();
    ASSERT_EQ(form.Tables.size(), 2u);
    // Keeping both leaves the old terrain first under its own name; the imported one takes the
    // suffix.
    EXPECT_EQ(TerrainNames(form.Tables[0]), (std::vector<std::string>{"Herbes", "Herbes (2)"}));
    EXPECT_EQ(FieldView(form.Tables[0], 1), Herbes);
    EXPECT_NE(form.FindNode("Plaine", "Herbes (2)"), nullptr);
    EXPECT_NE(form.FindNode(Ansi("Désert"), "Sable"), nullptr);
    EXPECT_EQ(form.Selected(), nullptr);
}

TEST_F(TablesExchange, ImportCancelledOrUnreadableChangesNothing)
{
    // A copy, so later changes to form.Tables cannot alter the reference.
    const std::vector<std::string> before = form.Tables;
    const std::string path = dir.file("t.csv");
    testing_support::WriteBytes(path, "R\xE9gion;Terrain;Cl\xE9;Rencontre\nPlaine;Bois;1;Ours\n");
    dialogs->answerOpen(path).answerForm([](platform::Form& f) {
        auto& import = dynamic_cast<TFormImport&>(f);
        EXPECT_TRUE(import.GroupBoxMemeNom->isHidden()); // no name already there
        import.ButtonAnnuler->click();
        return import.modalResult();
    });
    form.ButtonImporter->click();
    EXPECT_EQ(form.Tables, before);

    // This file is never written, so a message is scripted instead of the import window.
    dialogs->answerOpen(dir.file("absent.csv")).answerMessage(ModalResult::OK);
    form.ButtonImporter->click();
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].kind, MsgKind::Error);
    EXPECT_EQ(dialogs->messages()[0].text,
        Ansi("Le fichier « ") + dir.file("absent.csv")
            + Ansi(" » ne peut pas être lu : il n'existe pas.\nRien n'a été importé."));
    EXPECT_EQ(form.Tables, before);
}
