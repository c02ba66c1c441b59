// "&Trésor" and "&Je veux de la Magie !" in the dialog: boxes written, messages shown, and for a
// failed draw the place it names.
#include "common/DataFiles.h"
#include "platform/Cp1252.h"
#include "platform/LineFile.h"
#include "platform/Text.h"
#include "preparation/Treasure.h"
#include "preparation/UnitMonstre.h"
#include "tests/support/FedRandom.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::Ansi;
using platform::ModalResult;
using platform::MsgKind;
using platform::ToQ;
using testing_support::LowestRoll;
using testing_support::ScopedRandom;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Clicks the dialog's treasure and magic buttons over small Tresor.Dat and Magie.Dat files in a
// temporary directory, then checks the edit boxes and the scripted message boxes. The fixture
// covers ordinary clicks; the table of failures first calls the draw directly, then clicks over
// the same files, so that the draw's error and the text shown can be compared. Both point the
// process's program directory at the temporary files and put the old one back afterwards. E
// separates the entries of a Tresor.Dat line; as a string of its own, its hex escape cannot
// swallow the digit that follows, as "\x1b100%" would.
const std::string E = "\x1b";

// Every particular box starts with the marker "ancien", so a test can tell a box left alone
// (marker), one cleared (empty) and one filled (new value). The form is the last member, hence
// destroyed before the dialogs and the directory.
class TreasureButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = ProgramDirectory();
        SetProgramDirectory(dir_.path());
        // A: 5 copper only; N: magic that never comes out.
        std::string none;
        // Six entries: code A puts its copper before them, code N adds a seventh "0%" after them,
        // so both lines have seven.
        for (int i = 0; i < 6; ++i) none += E + "0%";
        // The range 5-5 at 100% gives 5 whatever the roll, so these tests need no fixed random
        // numbers.
        WriteBytes(dir_.file("Tresor.Dat"), "A" + E + "100% 5-5" + none + "\r\nN" + none + E + "0%\r\n");
        std::filesystem::copy_file(std::string(QUELOR_SOURCE_DIR) + "/data/Magie.Dat", dir_.file("Magie.Dat"));
        form_ = std::make_unique<TFormMonstre>();
        for (QLineEdit* e : form_->ParticularEdits) e->setText(QStringLiteral("ancien"));
    }
    void TearDown() override { SetProgramDirectory(previous_); }

    TempDir dir_;
    std::string previous_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TFormMonstre> form_;
};

} // namespace

TEST_F(TreasureButtons, TreasureFillsTheSevenBoxes)
{
    // Two draws of A at 5 copper each: 2 x 5 = 10 in EditPC.
    form_->EditTresor->setText(QStringLiteral("Ax2"));
    form_->BitBtnTresorClick();
    EXPECT_EQ(form_->EditPC->text(), QStringLiteral("10"));
    // Kinds that gave nothing are emptied, not left with the marker of the previous result.
    for (QLineEdit* e : {form_->EditPA, form_->EditPO, form_->EditPP, form_->EditPierresPrecieuses,
             form_->EditObjetsDArt, form_->EditObjetsMagiques})
        EXPECT_EQ(e->text(), QString()) << e->objectName().toStdString();
    // EditNombre is among the particular boxes but is not a treasure box, so the click must leave
    // it alone.
    EXPECT_EQ(form_->EditNombre->text(), QStringLiteral("ancien"));
    EXPECT_TRUE(dialogs_->messages().empty());
}

TEST_F(TreasureButtons, AnUnknownCodeIsReportedAndTheBoxesStay)
{
    // A alone would succeed; the unknown Z must reject the whole field, with no copper written for
    // A.
    form_->EditTresor->setText(QStringLiteral("A+Z"));
    // The answer is queued before the click, because the box opens during the click.
    dialogs_->answerMessage(ModalResult::OK);
    form_->BitBtnTresorClick();
    // An ASSERT, since the next line indexes the first message.
    ASSERT_EQ(dialogs_->messages().size(), 1u);
    const auto box = dialogs_->messages()[0];
    EXPECT_EQ(box.kind, MsgKind::Information);
    EXPECT_EQ(box.buttons, platform::mbOK | platform::mbHelp);
    EXPECT_EQ(box.helpContext, "IDH_Preparer");
    EXPECT_EQ(box.text, Ansi("lettre code trésor non reconnue : A+Z"));
    for (QLineEdit* e : form_->ParticularEdits) EXPECT_EQ(e->text(), QStringLiteral("ancien"));
}

TEST_F(TreasureButtons, MagicThatNeverComesOutApologises)
{
    form_->EditTresor->setText(QStringLiteral("N"));
    dialogs_->answerMessage(ModalResult::OK);
    form_->BitBtnMagieClick();
    ASSERT_EQ(dialogs_->messages().size(), 1u);
    EXPECT_EQ(dialogs_->messages()[0].kind, MsgKind::Plain);
    EXPECT_EQ(
        dialogs_->messages()[0].text, Ansi("Désolé, mais même après 100 tirages je ne trouve pas d'objets magiques !"));
    // The magic box is cleared even though nothing was found, while the copper box, which this
    // button does not fill, keeps its marker.
    EXPECT_EQ(form_->EditObjetsMagiques->text(), QString());
    EXPECT_EQ(form_->EditPC->text(), QStringLiteral("ancien"));
}

// ---- Failures: the message each button shows, and the draw's own error -----------------------

namespace {

// A code line of Tresor.Dat: the seven entries, "0%" for those not given.
std::string Code(const std::string& code, std::vector<std::string> entries)
{
    // Pads on the right up to seven: {"100% 5-5"} becomes that entry followed by six "0%".
    entries.resize(7, "0%");
    std::string line = code;
    for (const std::string& entry : entries) line += E + entry;
    return line;
}
// Magic is the seventh entry, which matches kind 7 in the failures below.
std::string MagicCode(const std::string& code, const std::string& magic)
{
    return Code(code, {"0%", "0%", "0%", "0%", "0%", "0%", magic});
}

std::string File(const platform::Lines& lines)
{
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

const platform::Lines Treasures = {
    Code("A", {"100% 5-5"}),
    Code("B", {"100% 5"}),
    MagicCode("C", "100% 1 1-x"),
    MagicCode("M", "100% 1 1-100"),
};
// A well-formed Magie.Dat, for the cases whose fault lies in the field or in Tresor.Dat.
const platform::Lines Potions = {"1-100 Potions", "Potions", "Table des potions", "1-20 Potion de soins"};

enum class Button { Treasure, Magic };

struct Failure {
    const char* what;
    platform::Lines magic;
    // Typed into EditTresor and also passed as it is to the direct draw.
    const char* field;
    // The buttons whose click meets the failure; the bad copper amount of B lists the treasure
    // button only.
    std::vector<Button> buttons;
    int kind; // the kind that fails, for the draw's own error
    // Differs from the text shown only for the unknown letter: the draw names "Z", the box quotes
    // the whole field "A+Z".
    const char* error; // the draw's error
    const char* shown; // the message box of both buttons
};

// With every roll at 1, M always enters the table listed at 1-100. In the loop case, A sends 1-20
// to B and B sends it back to A, hence "A > B > A"; in the sub-table case the roll of 1-2 gives 1,
// but only sub-table 2 exists.
const Failure Failures[] = {
    {"unknown letter", Potions, "A+Z", {Button::Treasure, Button::Magic}, 1, "lettre code trésor non reconnue : Z",
        "lettre code trésor non reconnue : A+Z"},
    {"malformed Tresor.Dat amount", Potions, "B", {Button::Treasure}, 1,
        "Tresor.Dat, ligne 2 (code « B »), Cuivre : « - » absent du montant « 5 »",
        "Tresor.Dat, ligne 2 (code « B »), Cuivre : « - » absent du montant « 5 »"},
    {"malformed Tresor.Dat magic entry", Potions, "C", {Button::Treasure, Button::Magic}, 7,
        "Tresor.Dat, ligne 3 (code « C »), Objets magiques : 'x' n'est pas une valeur entière correcte "
        "dans la plage de tirage « 1-x »",
        "Tresor.Dat, ligne 3 (code « C »), Objets magiques : 'x' n'est pas une valeur entière correcte "
        "dans la plage de tirage « 1-x »"},
    {"malformed Magie.Dat line", {"1-100 Potions", "Potions", "Table des potions", "1-x Potion de soins"}, "M",
        {Button::Treasure, Button::Magic}, 7,
        "Magie.Dat, table « Potions » : aucune entrée pour le dé 1 "
        "(la ligne 4, « 1-x Potion de soins », n'est pas une ligne de tirage)",
        "Magie.Dat, table « Potions » : aucune entrée pour le dé 1 "
        "(la ligne 4, « 1-x Potion de soins », n'est pas une ligne de tirage)"},
    {"missing table", {"1-100 Potions", "Potions", "Table des potions", "1-20 /Potions rares"}, "M",
        {Button::Treasure, Button::Magic}, 7,
        "Magie.Dat, ligne 4 (table « Potions ») : la table « Potions rares » n'existe pas",
        "Magie.Dat, ligne 4 (table « Potions ») : la table « Potions rares » n'existe pas"},
    {"missing sub-table", {"1-100 Anneaux", "Anneaux", "sous-table 1-2", "2 Sous-table B", "1-20 Anneau", "***"}, "M",
        {Button::Treasure, Button::Magic}, 7,
        "Magie.Dat, table « Anneaux » : aucune sous-table pour le tirage 1 avant la fin du fichier",
        "Magie.Dat, table « Anneaux » : aucune sous-table pour le tirage 1 avant la fin du fichier"},
    {"reference loop", {"1-100 A", "A", "t", "1-20 /B", "B", "t", "1-20 /A"}, "M", {Button::Treasure, Button::Magic}, 7,
        "Magie.Dat : renvois sans fin entre les tables : A > B > A",
        "Magie.Dat : renvois sans fin entre les tables : A > B > A"},
};

} // namespace

TEST(TreasureFailures, EachButtonShowsWhereTheDrawFailed)
{
    // Every roll at its lowest: chances are always there, ranges give their low bound.
    ScopedRandom rolls(LowestRoll);
    for (const Failure& c : Failures) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteBytes(dir.file("Tresor.Dat"), File(Treasures));
        WriteBytes(dir.file("Magie.Dat"), File(c.magic));

        // The draw's own error, over the files as the dialog reads them.
        const platform::Lines treasures = platform::ReadLines(dir.file("Tresor.Dat"));
        const platform::Lines magic = platform::ReadLines(dir.file("Magie.Dat"));
        try {
            DrawTreasureKind(treasures, magic, c.field, c.kind);
            // Reached only when the draw throws nothing; without it, a draw that succeeded would
            // pass unnoticed.
            ADD_FAILURE() << "the draw answered";
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.message(), Ansi(c.error));
        }

        const std::string previous = ProgramDirectory();
        SetProgramDirectory(dir.path());
        for (const Button button : c.buttons) {
            // New dialogs and a new form for each button, so the count of one message and the
            // "ancien" markers owe nothing to the previous click.
            ScriptedDialogs dialogs;
            TFormMonstre form;
            for (QLineEdit* e : form.ParticularEdits) e->setText(QStringLiteral("ancien"));
            form.EditTresor->setText(ToQ(c.field));
            dialogs->answerMessage(ModalResult::OK);
            if (button == Button::Treasure)
                form.BitBtnTresorClick();
            else
                form.BitBtnMagieClick();

            const char* which = button == Button::Treasure ? "&Trésor" : "Magie";
            ASSERT_EQ(dialogs->messages().size(), 1u) << which;
            const auto box = dialogs->messages()[0];
            EXPECT_EQ(box.kind, MsgKind::Information) << which;
            EXPECT_EQ(box.buttons, platform::mbOK | platform::mbHelp) << which;
            EXPECT_EQ(box.helpContext, "IDH_Preparer") << which;
            EXPECT_EQ(box.text, Ansi(c.shown)) << which;
            // The box of the kind that failed keeps its text.
            const int kind = button == Button::Treasure ? c.kind : MagicKind;
            // Two other boxes come before the treasure ones and kinds count from 1: copper, kind
            // 1, is at index 2 and magic, kind 7, at index 8. The magic button is checked on the
            // magic box even when the case names another kind, as "A+Z" does.
            EXPECT_EQ(form.ParticularEdits[static_cast<std::size_t>(2 + kind - 1)]->text(), QStringLiteral("ancien"))
                << which;
        }
        // Restored while this case's temporary directory is still in scope, before the next case
        // saves the current one again.
        SetProgramDirectory(previous);
    }
}
