// The database editor's CSV import and export: the report before anything changes, the choice for
// names already there, the import as changes of the dialog, and files that cannot be taken.
#include "common/BestiaryCsv.h"
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "database/UnitConfigMonstres.h"
#include "platform/Cp1252.h"
#include "platform/Text.h"
#include "platform/UnitImport.h"
#include "tests/support/Records.h"
#include "tests/support/TestSupport.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using platform::Ansi;
using platform::FromQ;
using platform::ModalResult;
using platform::MsgKind;
using testing_support::NamedRecord;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;

namespace {

// The tests drive the real import and export buttons. The file dialog, the import form and the
// messages are answered from a queue filled beforehand, in the order in which they will appear,
// and the import's script works on the TFormImport it is handed while the click is still running.
class Exchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three named records at positions 0 to 2; FormActivate then opens the editor with none of
        // them shown.
        form.SetItems({NamedRecord("Gobelin"), NamedRecord("Orque"), NamedRecord("Troll")});
        form.FormActivate();
    }

    // Reads the editor's own list in its order, not the rows on screen, so it can also be called
    // from inside an import script to see that nothing has moved yet.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const std::string& line : form.Items()) names.push_back(GetField(line, field::Name));
        return names;
    }

    // Reads the memo afresh at each call, so calls before and after a click on a choice give the
    // two different reports. The result is in the program's encoding, as the Ansi texts it is
    // compared with.
    std::string Report(const TFormImport& import) const { return FromQ(import.MemoRapport->toPlainText()); }

    ScriptedDialogs dialogs;
    TempDir dir;
    TFormConfigMonstres form;
};

// A spreadsheet's file: a new monster, one the database holds, and a row without a name.
const std::string SpreadsheetFile = "Nom;Climat;PX\r\nKobold;Tempéré;7\r\nOrque;Montagnes;15\r\n;Désert;1\r\n";

} // namespace

TEST_F(Exchange, ExportWritesTheListWithTheShownEditsAndSaysSo)
{
    form.SelectItem(1);
    // Only typed, not stored: the export has to store the shown monster itself before it writes,
    // or Marais would be missing from the file.
    form.FieldEdits[field::Climate]->setText(QStringLiteral("Marais"));
    const std::string path = dir.file("base.csv");
    // The order matters: the export asks for the file name first and reports afterwards.
    dialogs->answerSave(path).answerMessage(ModalResult::OK);
    form.ButtonExporter->click();
    const auto shown = dialogs->shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].file.title, "Exporter la base de monstres");
    EXPECT_TRUE(shown[0].file.overwritePrompt);
    EXPECT_EQ(shown[1].kind, MsgKind::Information);
    EXPECT_EQ(shown[1].text, Ansi("3 monstres exportés dans « ") + path + Ansi(" »."));
    const std::string bytes = testing_support::ReadBytes(path);
    EXPECT_EQ(bytes, bestiary::ExportCsv(form.Items()));
    EXPECT_EQ(GetField(form.Items()[1], field::Climate), "Marais");
    // The leading CRLF ties the match to the start of a row, so the name and the climate are
    // proved to be the first two columns.
    EXPECT_NE(bytes.find("\r\nOrque;Marais;"), std::string::npos);
}

TEST_F(Exchange, ImportShowsItsReportAndTheChoiceThenEntersTheList)
{
    const std::string path = dir.file("tableur.csv");
    testing_support::WriteBytes(path, SpreadsheetFile);
    // Runs inside the click on ButtonImporter below. The result returned is the one the form's own
    // button set, so the test also covers what that button does.
    dialogs->answerOpen(path).answerForm([this](platform::Form& f) {
        auto& import = dynamic_cast<TFormImport&>(f);
        EXPECT_EQ(FromQ(import.windowTitle()), "Importer des monstres : tableur.csv");
        EXPECT_FALSE(import.GroupBoxMemeNom->isHidden());
        // Replacing is the choice in force before anything is clicked, and the first report counts
        // Orque accordingly.
        EXPECT_TRUE(import.RadioButtonRemplacer->isChecked());
        // The text up to the first line break is the summary. Kobold is new, Orque is already
        // there and the third row has no name: 1 + 1 + 1 for 3 rows read.
        EXPECT_EQ(Report(import).substr(0, Report(import).find('\n')),
            Ansi("3 lignes lues : 1 monstre ajouté, 1 remplacé (même nom), 1 refusé"));
        EXPECT_NE(Report(import).find(Ansi("\nligne 4 : le nom est vide")), std::string::npos);
        // Nothing changes before OK.
        EXPECT_EQ(Names(), (std::vector<std::string>{"Gobelin", "Orque", "Troll"}));
        import.RadioButtonGarderLesDeux->click();
        // Keeping both turns the replaced Orque into an added one under another name: 2 added, 1
        // of them renamed, and 0 replaced. The refused row is not affected by the choice.
        EXPECT_EQ(Report(import).substr(0, Report(import).find('\n')),
            Ansi("3 lignes lues : 2 monstres ajoutés (dont 1 renommé), 0 remplacé (même nom), 1 refusé"));
        EXPECT_TRUE(import.BitBtnOk->isEnabled());
        import.BitBtnOk->click();
        return import.modalResult();
    });
    form.ButtonImporter->click();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Gobelin", "Orque", "Troll", "Kobold", "Orque (2)"}));
    EXPECT_EQ(GetField(form.Items()[4], field::Climate), "Montagnes");
    // The Orque that was there keeps its own climate; the imported one went to the renamed record
    // at the end.
    EXPECT_EQ(GetField(form.Items()[1], field::Climate), "Orque1");
    // The dialog's own changes: Abandon still leaves the database as it was, OK takes them.
    EXPECT_EQ(form.ShownPosition(), -1);
}

TEST_F(Exchange, EachNameAlreadyThereIsListedWithItsOwnChoice)
{
    const std::string path = dir.file("memes.csv");
    // Two names clash, Troll and Orque, with the new Ogre between them, so the table's rows cannot
    // simply match the file's rows.
    testing_support::WriteBytes(path, "Nom;Climat\nTroll;Marais\nOgre;Collines\nOrque;Montagnes\n");
    dialogs->answerOpen(path).answerForm([this](platform::Form& f) {
        auto& import = dynamic_cast<TFormImport&>(f);
        EXPECT_EQ(import.Noms->rowCount(), 2);
        // EXPECT does not stop the script, and ASSERT cannot be used in a lambda that returns a
        // value, so this return keeps the indexes below from reaching missing rows.
        if (import.Noms->rowCount() != 2) return ModalResult::Cancel;
        const auto name = [&](int row) { return FromQ(import.Noms->index(row, 0).data().toString()); };
        EXPECT_EQ(name(0), "Troll");
        EXPECT_EQ(name(1), "Orque");
        import.Noms->setData(import.Noms->index(0, platform::SameNameModel::ChoiceColumn),
            static_cast<int>(platform::SameName::KeepBoth), Qt::EditRole);
        import.Noms->setData(import.Noms->index(1, platform::SameNameModel::ChoiceColumn),
            static_cast<int>(platform::SameName::Ignore), Qt::EditRole);
        // Troll is kept twice and Ogre is new, which makes 2 added with 1 renamed; Orque is the
        // one ignored. The ignored part appears in the summary only when there is something to
        // count.
        EXPECT_EQ(Report(import).substr(0, Report(import).find('\n')),
            Ansi("3 lignes lues : 2 monstres ajoutés (dont 1 renommé), 0 remplacé (même nom), 1 ignoré (même nom), "
                 "0 refusé"));
        import.BitBtnOk->click();
        return import.modalResult();
    });
    form.ButtonImporter->click();
    // Additions follow the file's order: Troll (2) comes before Ogre.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Gobelin", "Orque", "Troll", "Troll (2)", "Ogre"}));
    EXPECT_EQ(form.Items()[1], NamedRecord("Orque"));
}

TEST_F(Exchange, ImportCancelledOrIgnoringEverythingChangesNothing)
{
    form.SelectItem(0);
    form.FieldEdits[field::Climate]->setText(QStringLiteral("Tout"));
    const std::string path = dir.file("memes.csv");
    // Tabs instead of semicolons, and column names in lower case: both are accepted. Both rows
    // clash with names in the list, so ignoring them leaves nothing to import.
    testing_support::WriteBytes(path, "nom\tclimat\nOrque\tMontagnes\nTroll\tMarais\n");
    dialogs->answerOpen(path).answerForm([this](platform::Form& f) {
        auto& import = dynamic_cast<TFormImport&>(f);
        import.RadioButtonIgnorer->click();
        EXPECT_EQ(Report(import).substr(0, Report(import).find('\n')),
            Ansi("2 lignes lues : 0 monstre ajouté, 0 remplacé (même nom), 2 ignorés (même nom), 0 refusé"));
        EXPECT_FALSE(import.BitBtnOk->isEnabled()); // nothing to take
        import.RadioButtonRemplacer->click();
        // Going back to replacing makes the import possible again, so the cancel that follows
        // gives up real changes and not an empty import.
        EXPECT_TRUE(import.BitBtnOk->isEnabled());
        import.ButtonAnnuler->click();
        return import.modalResult();
    });
    form.ButtonImporter->click();
    EXPECT_EQ(form.Items()[1], NamedRecord("Orque"));
    EXPECT_EQ(form.Items()[2], NamedRecord("Troll"));
    // What was typed before the import was stored, and is still shown.
    EXPECT_EQ(GetField(form.Items()[0], field::Climate), "Tout");
    EXPECT_EQ(FromQ(form.FieldEdits[field::Climate]->text()), "Tout");
}

TEST_F(Exchange, FilesThatCannotBeImportedSayWhyAndChangeNothing)
{
    // A copy, so that the comparison after each case is with the list as it was and not with
    // itself.
    const platform::Lines before = form.Items();
    struct Case {
        const char* what;
        std::string name;
        const char* bytes; // nullptr: no such file
        std::string message;
    };
    // The accents are written as bytes of the Windows code page. A hex escape takes every hex
    // digit that follows, which is why the word ending in "es" is split into two literals: the e
    // would otherwise join the escape.
    const Case cases[] = {
        {"missing", "absent.csv", nullptr, "ne peut pas \xEAtre lu : il n'existe pas.\nRien n'a \xE9t\xE9 import\xE9."},
        {"no name column", "sans-nom.csv", "Monstre;PX\nOrque;15\n",
            " ne peut pas \xEAtre import\xE9.\nLe fichier n'a pas de colonne \xAB Nom \xBB : rien ne peut \xEAtre "
            "import\xE9."
            "\nColonnes trouv\xE9"
            "es : \xAB Monstre \xBB."},
        {"empty", "vide.csv", "", " ne peut pas \xEAtre import\xE9.\nLe fichier est vide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file(c.name);
        if (c.bytes) testing_support::WriteBytes(path, c.bytes);
        // Drops the answers and messages of the previous case, so the count of one message below
        // is this case's alone.
        dialogs->clear();
        dialogs->answerOpen(path).answerMessage(ModalResult::OK);
        form.ButtonImporter->click();
        const auto messages = dialogs->messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, MsgKind::Error);
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the file's full path in quotes.
        EXPECT_EQ(messages[0].text.rfind(Ansi("Le fichier « ") + path + Ansi(" »"), 0), 0u) << messages[0].text;
        EXPECT_NE(messages[0].text.find(c.message), std::string::npos) << messages[0].text;
        EXPECT_EQ(form.Items(), before);
    }
}
