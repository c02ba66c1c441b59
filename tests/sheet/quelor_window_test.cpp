// The main window: start-up reports, the document commands and the save question, the modified
// flag, the command line, bad files.
#include "common/FieldStrings.h"
#include "common/DataFiles.h"
#include "platform/Cp1252.h"
#include "platform/Cursors.h"
#include "platform/LineFile.h"
#include "platform/WindowState.h"
#include "sheet/UnitQuelor.h"
#include "tests/sheet/WindowFixture.h"
#include "tests/support/Records.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QToolBar>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tuple>

using platform::Ansi;
using platform::ModalResult;
using platform::MsgKind;
using testing_support::InitialRecord;
using testing_support::ReadBytes;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// The escape byte parts the fields of a card's line. Tests that build a line by hand put it
// between the name and the field after it.
const std::string E = "\x1b";

// Each group of tests runs on the window's own program folder.
using StartUp = testing_support::WindowTest;
using Menus = testing_support::WindowTest;
using CommandLine = testing_support::WindowTest;
using Sheets = testing_support::WindowTest;
using Saving = testing_support::WindowTest;
using Closing = testing_support::WindowTest;
using Cards = testing_support::WindowTest;

} // namespace

// Each missing file gives its own box and none of them stops the start. The order of the names
// below is the order in which the window must look for the files.
TEST_F(StartUp, MissingFilesAreReportedInOrderThenTheWindowRuns)
{
    for (const char* name : {"Quelor.Dat", "Monstres.Dat", "Main.cur"}) std::filesystem::remove(dir.file(name));
    // One answer is queued for each box that is expected, and before Reopen, because the boxes
    // come up while the window is being built.
    dialogs->answerMessage(ModalResult::OK).answerMessage(ModalResult::OK).answerMessage(ModalResult::OK);
    Reopen();

    const auto shown = dialogs->messages();
    ASSERT_EQ(shown.size(), 3u);
    const char* names[] = {"Quelor.Dat", "Monstres.Dat", "Main.cur"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shown[i].kind, MsgKind::Error);
        EXPECT_EQ(shown[i].title, "Erreur");
        EXPECT_EQ(shown[i].buttons, platform::mbOK);
        EXPECT_EQ(shown[i].text, "Impossible de trouver le fichier " + dir.path() + "/" + names[i]);
    }
    // A file that was not found leaves its list empty, so the window still works with no monsters
    // and no tables.
    EXPECT_EQ(form->MonsterDatabase.size(), 0u);
    EXPECT_TRUE(form->EncounterTables.empty());
    EXPECT_EQ(ProgramDirectory(), dir.path());
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Feuille de Monstres"));
}

// This looks at the window as the fixture opened it, with no Reopen and no answer queued.
TEST_F(StartUp, ShippedFilesLoadWithoutAnyBox)
{
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_EQ(form->MonsterDatabase.size(), 3u);
    EXPECT_EQ(form->MonsterDatabase.MonsterIndex("Gobelin"), 1);
    EXPECT_EQ(form->EncounterTables.size(), 1u);
    EXPECT_FALSE(form->Modified());
}

// A pipe under the settings' name held the start up before any window showed.
TEST_F(StartUp, SettingsThatAreNoFileAreLeftAloneAndSaidInTheStatusBar)
{
    const QString settings = platform::SettingsPath();
    // The settings folder may not exist yet on a fresh scratch folder, and the pipe below needs
    // it.
    QDir().mkpath(QFileInfo(settings).absolutePath());
    std::filesystem::remove(settings.toStdString());
    // The pipe offers text shaped like real settings, so the window has to refuse it for its kind
    // and not for its content.
    testing_support::FeedingPipe pipe(settings.toStdString(), "[General]\nfenetre=@ByteArray(x)\n");
    Reopen();
    EXPECT_FALSE(form->RestoreWindowState()); // as the start does
    form->show();
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_EQ(form->StatusText(1),
        QString::fromUtf8("Réglages ni lus ni enregistrés : ") + settings + QString::fromUtf8(" n'est pas un fichier"));
    // The window is closed and destroyed here, while the pipe is still in place. Left to the
    // fixture, the form would outlive the local pipe, and a write made at its end would no longer
    // meet it.
    form->close();
    form.reset();
}

// Installed under a prefix that the system's data dirs do not name (they are the scratch folder of
// the run here, as on a machine that was never told of it), from the program's own folder.
TEST_F(StartUp, AnInstallationUnderAnyPrefixFindsItsDataFromTheProgramsFolder)
{
    TempDir prefix;
    const std::string bin = prefix.file(QUELOR_INSTALL_BINDIR);
    const std::string data = prefix.file(QUELOR_INSTALL_DATADIR "/quelor");
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(data);
    // The files are copied, not moved, so each one is also still in the fixture's folder. The path
    // checked at the end therefore tells which of the two folders was chosen.
    for (const char* name : {"Quelor.Dat", "Monstres.Dat", "Main.cur", "Tresor.Dat", "Magie.Dat"})
        std::filesystem::copy_file(dir.file(name), data + "/" + name);
    // Without this reset the new window would be built before the old one is destroyed, since the
    // assignment releases the old form last.
    form.reset();
    // The first argument is the program's own path, from which the data folder is worked out. No
    // program file is created under that name: its folder is what counts.
    form = std::make_unique<TFormQuelor>(bin + "/Quelor", QStringList{});
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_EQ(form->MonsterDatabase.size(), 3u);
    EXPECT_EQ(form->EncounterTables.size(), 1u);
    EXPECT_EQ(DataFilePath("Tresor.Dat"), data + "/Tresor.Dat");
}

TEST_F(StartUp, ACursorFileThatIsNoCursorGivesTheCodeInAPlainBox)
{
    // The file is present but its content is not a cursor, so this is a different box from the one
    // for a missing file: another kind, another title, and no path in the text.
    WriteBytes(dir.file("Main.cur"), "pas un curseur");
    dialogs->answerMessage(ModalResult::OK);
    Reopen();
    ASSERT_EQ(dialogs->messages().size(), 1u);
    const auto box = dialogs->messages()[0];
    EXPECT_EQ(box.kind, MsgKind::Plain);
    EXPECT_EQ(box.title, "Quelor 98");
    EXPECT_EQ(box.text, "Erreur en chargeant le curseur en forme de main... (13)");
}

TEST_F(Menus, CaptionsShortcutsAndToolBarHints)
{
    struct Item {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        // Left empty for a command with a single shortcut. The count checked below is then 1
        // instead of 2.
        QKeySequence second = {};
    };
    const Item items[] = {
        {"Nouveau1", "&Nouveau", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"Ouvrir1", "&Ouvrir", QKeySequence(Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"Sauver1", "&Sauver", QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"Imprimer1", "&Imprimer", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"Quitter1", "&Quitter", QKeySequence(Qt::ALT | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"Choisir1", "&Choisir", QKeySequence(Qt::Key_F5)},
        {"Quelor1", "&Quelor", QKeySequence(Qt::Key_F4)},
        {"Aide2", "&Aide", QKeySequence(Qt::Key_F1)},
    };
    for (const Item& item : items) {
        auto* action = form->findChild<QAction*>(item.name);
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), QString::fromUtf8(item.caption)) << item.name;
        // The menu shows the first; the desktop's usual key comes second.
        EXPECT_EQ(action->shortcut(), item.shortcut) << item.name;
        // The order matters: shortcut() gives the first entry of this list, which is the key
        // written beside the caption in the menu.
        const QList<QKeySequence> all = action->shortcuts();
        EXPECT_EQ(all.size(), item.second.isEmpty() ? 1 : 2) << item.name;
        // The size is tested again because a failed EXPECT lets the test go on, and all[1] on a
        // shorter list would read past its end.
        if (!item.second.isEmpty() && all.size() == 2) {
            EXPECT_EQ(all[1], item.second) << item.name;
        }
    }
    const std::pair<const char*, const char*> hints[] = {
        {"SpeedButtonNouveau", "Nouveau Fichier"},
        {"SpeedButtonOuvrir", "Ouvrir un fichier"},
        {"SpeedButtonSauver", "Sauver le fichier"},
        {"SpeedButton1", "Quitter le programme"},
        {"SpeedButtonImprimer", "Imprimer"},
        {"SpeedButtonApercu", "Aperçu avant impression"},
        {"SpeedButtonChoisir", "Choisir un monstre dans la liste"},
        {"SpeedButtonQuelor", "Tirer des rencontres aléatoires"},
    };
    form->show(); // lays the tool bar out
    // The value -1 says that no button has been seen yet, so the margin before the first button is
    // not counted as a gap.
    int lastRight = -1;
    int gaps = 0;
    for (const auto& [name, hint] : hints) {
        auto* button = form->findChild<QToolButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(hint));
        EXPECT_EQ(button->size(), QSize(32, 32));
        EXPECT_TRUE(button->autoRaise());
        // The hints are listed from left to right, so a button that starts before the right edge
        // of the last one is out of order or overlaps it.
        EXPECT_GE(button->x(), lastRight) << name;
        // Buttons of one group touch. With a button at x 0 and 32 wide, the next one at 32 belongs
        // to the same group, while one at 40 would start a new group and add a gap.
        if (lastRight >= 0 && button->x() > lastRight) ++gaps;
        lastRight = button->x() + button->width();
    }
    EXPECT_EQ(gaps, 3); // four groups
}

// Right-clicking the menu bar offered Qt's menu of the bars: one item without text, which hid the
// tool bar with no way back.
TEST_F(Menus, TheToolBarCannotBeHidden)
{
    form->show();
    auto* bar = form->findChild<QToolBar*>("PanelTop");
    ASSERT_NE(bar, nullptr);
    // The casts give the list's entries one common type, which the loop over a braced list needs.
    // A button is tried as well as the two bars, because a context menu event that a child ignores
    // passes on to its parent.
    for (QWidget* where : {static_cast<QWidget*>(form->menuBar()), static_cast<QWidget*>(bar),
             form->findChild<QWidget*>("SpeedButtonChoisir")}) {
        SCOPED_TRACE(where->objectName().toStdString());
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), where->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(where, &click);
        // A menu opened by the event would be the active popup at this point. It is closed again
        // below so that it is not still found in the next round.
        QWidget* menu = QApplication::activePopupWidget();
        EXPECT_EQ(menu, nullptr);
        if (menu) menu->close();
    }
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->isMovable());
    EXPECT_FALSE(bar->isFloatable());
}

// ---------------------------------------------------------------------------------------------
TEST_F(CommandLine, ArgumentsAreJoinedIntoOneFileNameAndOpenedAtFirstActivationOnly)
{
    // The space in the name is the point of the test: a shell splits such a name in two when it is
    // not quoted.
    const std::string sheet = dir.file("ma feuille.mst");
    WriteBytes(sheet, InitialRecord("Gobelin") + "\r\n" + InitialRecord("Orque", 37) + "\r\n");
    // The first list is the unquoted name, ".../ma" and "feuille.mst", which must be joined with
    // one space. The second is the same name passed whole. Both have to lead to the same file.
    for (QStringList args : {QStringList{QString::fromStdString(dir.path() + "/ma"), "feuille.mst"},
             QStringList{QString::fromStdString(sheet)}}) {
        Reopen(args);
        EXPECT_EQ(form->CommandLineFile(), sheet);
        // Building the window just notes the name. The file is read by the first FormActivate, so
        // the sheet is still empty here.
        EXPECT_TRUE(form->Sheet().empty());
        form->FormActivate();
        ASSERT_EQ(form->Sheet().size(), 2u);
        EXPECT_EQ(form->SaveDialog.fileName, sheet);
        EXPECT_EQ(form->Document().Box(0).left, 10); // laid out on opening
        EXPECT_FALSE(form->Modified());
        // The sheet is emptied by hand so that a second opening would show: the two cards would be
        // back after the next activation.
        form->Document().Reset({});
        form->FormActivate(); // later activations open nothing
        EXPECT_TRUE(form->Sheet().empty());
    }
}

TEST_F(CommandLine, AFileThatDoesNotExistGivesTheOpenErrorAndAnEmptySheet)
{
    dialogs->answerMessage(ModalResult::OK);
    Reopen({QString::fromStdString(dir.file("absent.mst"))});
    form->FormActivate();
    ASSERT_EQ(dialogs->messages().size(), 1u);
    const auto box = dialogs->messages()[0];
    EXPECT_EQ(box.kind, MsgKind::Error);
    EXPECT_EQ(box.title, "Quelor 98");
    EXPECT_EQ(box.text, "Ne peut ouvrir le fichier " + dir.file("absent.mst") + ".");
    EXPECT_TRUE(form->Sheet().empty());
    // The name of a file that did not open is not taken over, so a later save does not propose it.
    EXPECT_EQ(form->SaveDialog.fileName, "");
}

// ---------------------------------------------------------------------------------------------
TEST_F(Sheets, OpenedAndSavedKeepsEveryByteButTheTitleBoxes)
{
    // Accents, short and long lines, an empty line, LF and CR line ends, stale boxes.
    const std::string accents = Ansi("Élémentaire de feu") + E + Ansi("Plan élémentaire");
    // This card carries a left edge of 999 from an earlier layout, which saving must replace,
    // beside fields that saving must leave alone, such as the irregular spaces in its hit points.
    std::string prepared = InitialRecord("Ogre", 36);
    prepared = SetField(prepared, field::CardLeft, "999");
    prepared = SetField(prepared, field::Ready, "O");
    prepared = SetField(prepared, field::HitPoints, "9  12  7");
    const std::string timed = SetField(InitialRecord("Loup"), field::EncounterTime, Ansi("Jour 1 à 15 h"));
    // Five lines with mixed ends: the accents end in LF, the prepared card in a lone CR, then come
    // an empty line and the timed card, both ending in CR LF, and the last card has no line end at
    // all.
    const std::string content = accents + "\n" + prepared + "\r" + "\r\n" + timed + "\r\n" + InitialRecord("Rat", 40);
    WriteBytes(dir.file("in.mst"), content);

    dialogs->answerOpen(dir.file("in.mst")).answerSave(dir.file("out.mst"));
    form->Ouvrir1Click();
    ASSERT_EQ(form->Sheet().size(), 5u);
    EXPECT_EQ(dialogs->shown()[0].file.title, Ansi("Ouverture d'un fichier Monstres"));
    EXPECT_EQ(dialogs->shown()[0].file.defaultExt, "mst");
    EXPECT_TRUE(dialogs->shown()[0].file.createPrompt);
    form->Sauver1Click();
    EXPECT_EQ(dialogs->shown()[1].file.title, "Sauvegarde d'un fichier Monstres");
    EXPECT_EQ(dialogs->shown()[1].file.fileName, dir.file("in.mst")); // proposes the opened file
    EXPECT_TRUE(dialogs->shown()[1].file.overwritePrompt);

    const std::string saved = ReadBytes(dir.file("out.mst"));
    const auto in = platform::SplitLines(content);
    const auto out = platform::SplitLines(saved);
    ASSERT_EQ(out.size(), in.size());
    // The last line had no end when it was read, and gets one when it is written. With the count
    // below, this shows that each of the five lines now ends in CR LF.
    ASSERT_EQ(saved.substr(saved.size() - 2), "\r\n");
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 5);
    for (size_t i = 0; i < in.size(); ++i) {
        // Saving writes the title box fields into each line, so a line too short to hold them
        // grows to field CardBottom. The first line has two fields and is lengthened, while a line
        // that is already longer keeps its own count.
        const int n = std::max(FieldCount(in[i]), field::CardBottom + 1);
        EXPECT_EQ(FieldCount(out[i]), n) << i;
        // The fields added to short lines are compared too. They must read the same as a field
        // that the opened line did not have.
        for (int f = 0; f < n; ++f)
            if (!testing_support::InTitleBox(f)) {
                EXPECT_EQ(GetField(out[i], f), GetField(in[i], f)) << i << ":" << f;
            }
    }
    // The stale 999 has become 10, the left edge that the layout gives on opening.
    EXPECT_EQ(GetField(out[1], field::CardLeft), "10");
    EXPECT_FALSE(form->Modified());
}

// A PDF opened as a sheet became hundreds of "monsters", and was saved back as such.
TEST_F(Sheets, FilesThatAreNoSheetAreRefusedAndTheSheetIsKept)
{
    std::filesystem::create_directory(dir.file("dossier.mst"));
    std::string garbage;
    // The bytes look random but are the same on each run. As 7919 is odd, every 256 steps go
    // through each byte value once, starting 0, 239, 222, so control bytes and NULs are certain to
    // occur.
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) & 0xFF);
    WriteBytes(dir.file("garbage.mst"), garbage);
    WriteBytes(dir.file("texte.mst"), "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n");
    // The length 7 is given because the text holds a NUL: without it the string would stop after
    // "Gob" and the case would test nothing.
    WriteBytes(dir.file("nul.mst"), std::string("Gob\0lin", 7) + E + std::string(30, '\0') + "\r\n");
    // A single name of 1,048,576 characters is still a sheet. Length alone is no ground for
    // refusal, so this file has to open.
    WriteBytes(dir.file("long.mst"), std::string(1 << 20, 'x') + E + "y");
    WriteBytes(dir.file("vide.mst"), "");

    const platform::Lines kept = {InitialRecord("Orque")};
    struct Case {
        const char* name;
        std::string message; // "" when the file opens
    };
    const Case cases[] = {
        {"dossier.mst", "Ne peut ouvrir le fichier " + dir.file("dossier.mst") + "."},
        {"garbage.mst", "Le fichier " + dir.file("garbage.mst") + " n'est pas une feuille de monstres."},
        {"texte.mst", "Le fichier " + dir.file("texte.mst") + " n'est pas une feuille de monstres."},
        {"nul.mst", "Le fichier " + dir.file("nul.mst") + " n'est pas une feuille de monstres."}, {"long.mst", ""},
        {"vide.mst", ""}, // an empty sheet saved is an empty sheet opened
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset without its second argument leaves the modified flag clear. Ouvrir1Click then goes
        // straight to the file dialog, and no answer to the save question has to be queued.
        form->Document().Reset(kept);
        // A name that none of the cases uses, so the checks below can tell whether the command
        // replaced it.
        form->SaveDialog.fileName = dir.file("avant.mst");
        dialogs->answerOpen(dir.file(c.name));
        if (!c.message.empty()) dialogs->answerMessage(ModalResult::OK);
        form->Ouvrir1Click();
        if (c.message.empty()) {
            EXPECT_EQ(form->SaveDialog.fileName, dir.file(c.name));
            EXPECT_NE(form->Sheet(), kept);
            // Opening is not enough for the very long name: drawing the cards and moving the
            // pointer over them must cope with it as well. The empty sheet goes through the same
            // two calls.
            QImage image(400, 300, QImage::Format_RGB32);
            QPainter painter(&image);
            form->PaintBoxMonstresPaint(painter, QRect(0, 0, 400, 300));
            form->PaintBoxMonstresMouseMove(20, 5);
        } else {
            EXPECT_EQ(dialogs->messages().back().text, c.message);
            EXPECT_EQ(form->Sheet(), kept);
            EXPECT_EQ(form->SaveDialog.fileName, dir.file("avant.mst"));
        }
    }
}

TEST_F(Sheets, SavingSaysWhichFileTheSheetWentTo)
{
    form->Document().Reset({InitialRecord("Gobelin")});
    dialogs->answerSave(dir.file("crypte.mst"));
    form->Sauver1Click();
    // The panel shows the bare file name, without the folder that was given to the dialog.
    EXPECT_EQ(form->StatusText(1), QString::fromUtf8("Feuille sauvée : crypte.mst"));
}

// Files of any size were read whole: a sheet of a million cards took minutes, a database of
// bare line feeds gigabytes.
TEST_F(Sheets, FilesBeyondTheLimitsAreRefusedWithTheirLimitAndChangeNothing)
{
    std::string many;
    // The loop runs up to and including the limit, so the file is one line too long. The literal
    // is split after the escape because a hex escape takes every hex digit that follows, and the 1
    // would become part of it.
    for (std::size_t i = 0; i <= MaxSheetCards; ++i)
        many += "Gobelin\x1b"
                "1\r\n";
    WriteBytes(dir.file("enorme.mst"), many);
    form->Document().Reset({InitialRecord("Orque")}, false);
    // The sheet is marked as modified, so three answers are needed: No to the save question, the
    // file to open, and OK for the refusal.
    dialogs->answerMessage(ModalResult::No).answerOpen(dir.file("enorme.mst")).answerMessage(ModalResult::OK);
    form->Ouvrir1Click();
    EXPECT_EQ(dialogs->messages().back().text,
        "Le fichier " + dir.file("enorme.mst") + " est trop grand (plus de 100 000 lignes).");
    EXPECT_EQ(form->Sheet(), platform::Lines{InitialRecord("Orque")});
    // Answering No does not clear the flag by itself. The old sheet stays until a new one has been
    // read, so after the refusal it still counts as unsaved.
    EXPECT_TRUE(form->Modified());

    // A full sheet takes no more monsters from the chooser.
    form->Document().Reset(platform::Lines(MaxSheetCards, InitialRecord("Orque")));
    dialogs->answerMessage(ModalResult::OK);
    // The sheet holds exactly the limit, so one more card would be too many. The command answers
    // with a message and adds nothing.
    form->SpeedButtonChoisirClick();
    EXPECT_EQ(dialogs->messages().back().text, "La feuille est pleine : elle tient au plus 100 000 monstres.");
    EXPECT_EQ(form->Sheet().size(), MaxSheetCards);

    // At start-up: the file is named with its limit, and the program goes on without it.
    std::string lines;
    for (std::size_t i = 0; i <= platform::MaxDataFileLines; ++i) lines += "a\r\n";
    WriteBytes(dir.file("Monstres.Dat"), lines);
    // These 1,048,576 line feeds are more than the million lines allowed, yet the file is
    // accepted, because a run of blank lines counts as one. Just the monster file gives a box.
    WriteBytes(dir.file("Quelor.Dat"), std::string(1 << 20, '\n'));
    // A script of its own for the second window, so that its boxes are counted apart from those
    // already shown to the first.
    ScriptedDialogs start;
    start->answerMessage(ModalResult::OK);
    auto second = AnotherWindow();
    ASSERT_EQ(start->messages().size(), 1u);
    EXPECT_EQ(start->messages()[0].text,
        "Le fichier " + dir.file("Monstres.Dat") + " est trop grand (plus de 1 000 000 lignes).");
    EXPECT_EQ(second->MonsterDatabase.size(), 0u);
    EXPECT_EQ(second->EncounterTables, platform::Lines{""}); // a run of blank lines is one
}

// ---------------------------------------------------------------------------------------------
// The save question asked by New, Open and closing, for each answer.
struct QuestionCase {
    // Becomes the end of the test's name, where GoogleTest accepts only ASCII letters, digits and
    // underscores.
    const char* label;
    ModalResult answer;
    // Matters just for the answer Yes: whether the save dialog that follows is confirmed or
    // cancelled.
    bool saveConfirmed;
    // Whether the command that asked is carried out. This is not the same as written: No goes on
    // without writing anything.
    bool goesOn;
    bool written;
};

// The TEST_F tests further down share this class but must not call GetParam, which has a value
// only inside the TEST_P tests.
class SaveQuestion : public testing_support::WindowTest, public ::testing::WithParamInterface<QuestionCase> { };

TEST_P(SaveQuestion, NewFollowsTheAnswer)
{
    const QuestionCase c = GetParam();
    form->Document().Reset({InitialRecord("Gobelin")}, false);
    dialogs->answerMessage(c.answer);
    // The save dialog comes up after Yes alone, as the sheet has no file name yet. An empty
    // optional stands for a dialog that was cancelled.
    if (c.answer == ModalResult::Yes)
        dialogs->answerSave(c.saveConfirmed ? std::optional(dir.file("q.mst")) : std::nullopt);
    form->Nouveau1Click();

    const auto box = dialogs->messages().at(0);
    EXPECT_EQ(box.kind, MsgKind::Warning);
    EXPECT_EQ(box.title, "Avertissement");
    EXPECT_EQ(box.text, Ansi("Le fichier a été modifié, désirez-vous le sauver ?"));
    EXPECT_EQ(box.buttons, platform::mbYes | platform::mbNo | platform::mbCancel);
    EXPECT_EQ(form->Sheet().empty(), c.goesOn);
    // New leaves an empty, unmodified sheet when it goes on, and the old sheet with its flag still
    // set when it does not.
    EXPECT_EQ(form->Modified(), !c.goesOn);
    EXPECT_EQ(platform::FileExists(dir.file("q.mst")), c.written);
}

TEST_P(SaveQuestion, ClosingFollowsTheAnswer)
{
    const QuestionCase c = GetParam();
    form->show();
    form->Document().Reset({InitialRecord("Gobelin")}, false);
    dialogs->answerMessage(c.answer);
    if (c.answer == ModalResult::Yes)
        dialogs->answerSave(c.saveConfirmed ? std::optional(dir.file("q.mst")) : std::nullopt);
    // After No the window closes but the flag stays set, unlike with New. That is why the flag is
    // compared with written below and not with goesOn.
    form->Quitter1Click();
    EXPECT_EQ(form->isVisible(), !c.goesOn);
    EXPECT_EQ(platform::FileExists(dir.file("q.mst")), c.written);
    EXPECT_EQ(form->Modified(), !c.written); // once written, the sheet matches its file
}

// Cancel and a box closed without an answer must have the same effect. In OuiAnnule the user says
// Yes and then cancels the save dialog: that stops the command too, or the sheet would be lost
// unsaved.
INSTANTIATE_TEST_SUITE_P(Answers, SaveQuestion,
    ::testing::Values(QuestionCase{"Annuler", ModalResult::Cancel, false, false, false},
        QuestionCase{"Ferme", ModalResult::None, false, false, false},
        QuestionCase{"Non", ModalResult::No, false, true, false},
        QuestionCase{"OuiAnnule", ModalResult::Yes, false, false, false},
        QuestionCase{"OuiSauve", ModalResult::Yes, true, true, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SaveQuestion, NothingIsAskedWhileTheFlagIsClear)
{
    form->show();
    form->Document().Reset({InitialRecord("Gobelin")});
    form->Nouveau1Click();
    EXPECT_TRUE(form->Sheet().empty());
    // The open dialog is cancelled, which must not bring up a question either. The sheet is
    // already empty and unmodified after New.
    dialogs->answerOpen(std::nullopt);
    form->Ouvrir1Click();
    form->Quitter1Click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(dialogs->messages().empty());
}

TEST_F(SaveQuestion, SavedByTheQuestionThenOpenCancelledTheSheetMatchesItsFile)
{
    form->Document().Reset({InitialRecord("Gobelin")}, false);
    // The answers follow the order of the dialogs: the question, the save dialog, then the open
    // dialog, which is cancelled. The save has already happened by then and is not undone.
    dialogs->answerMessage(ModalResult::Yes).answerSave(dir.file("q.mst")).answerOpen(std::nullopt);
    form->Ouvrir1Click();
    EXPECT_FALSE(form->Modified());
    EXPECT_EQ(form->Sheet().size(), 1u);
    EXPECT_EQ(ReadBytes(dir.file("q.mst")), InitialRecord("Gobelin") + "\r\n");
}

// A file that cannot be read must not empty the sheet: the next save question would write that
// empty sheet over the last file.
TEST_F(SaveQuestion, AFailedOpenKeepsTheSheetItsFlagAndTheProposedName)
{
    std::filesystem::create_directory(dir.file("dossier.mst"));
    const platform::Lines sheet = {InitialRecord("Gobelin"), InitialRecord("Orque")};
    // Two ways to fail: a name that does not exist, and a folder that exists but cannot be read as
    // a file.
    for (const char* bad : {"absent.mst", "dossier.mst"}) {
        SCOPED_TRACE(bad);
        // Each round needs a new window. With the name left by the round before, the question
        // would save without a dialog and the queued answers would no longer fit.
        Reopen();
        form->Document().Reset(sheet);
        form->LayoutCards();
        // The same lines are put back with the flag set. They were laid out first, so they already
        // carry their title boxes, and the flag is what makes Ouvrir1Click ask.
        form->Document().Reset(form->Sheet(), false);
        const std::string kept = dir.file("a.mst");
        const std::string unreadable = dir.file(bad);
        dialogs->answerMessage(ModalResult::Yes).answerSave(kept).answerOpen(unreadable).answerMessage(ModalResult::OK);
        form->Ouvrir1Click();
        EXPECT_EQ(dialogs->messages().back().text, "Ne peut ouvrir le fichier " + unreadable + ".");
        EXPECT_EQ(form->Sheet().size(), 2u);
        EXPECT_FALSE(form->Modified()); // just saved by the question
        // The name comes from the save made by the question. The unreadable file must not replace
        // it, or the next save would go there.
        EXPECT_EQ(form->SaveDialog.fileName, kept);

        // Unsaved changes, then another failed open: still the same sheet, still to be saved
        // (into its file, which the question writes without a dialog).
        form->Document().Apply(EraseChange(form->Sheet(), form->Sheet().size() - 1, "suppression"));
        dialogs->answerMessage(ModalResult::No).answerOpen(unreadable).answerMessage(ModalResult::OK);
        form->Ouvrir1Click();
        EXPECT_EQ(form->Sheet().size(), 1u);
        EXPECT_TRUE(form->Modified());
        dialogs->answerMessage(ModalResult::Yes);
        form->Nouveau1Click();
        // The file has gone from two lines to one, so the sheet that survived the failed open is
        // the one that was written.
        EXPECT_EQ(platform::ReadLines(kept).size(), 1u);
        EXPECT_EQ(GetField(platform::ReadLines(kept)[0], 0), "Gobelin");
    }
}

TEST_F(Saving, AFileThatCannotBeWrittenStopsTheCommand)
{
    // The folder "absent" does not exist, so the file cannot be created in it.
    const std::string target = dir.file("absent/feuille.mst");
    form->show();
    form->Document().Reset({InitialRecord("Gobelin")}, false);

    dialogs->answerSave(target).answerMessage(ModalResult::OK);
    form->Sauver1Click();
    // A failed save must leave the flag set, or the next command would drop the sheet without
    // asking.
    EXPECT_TRUE(form->Modified());
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].text, Ansi("Ne peut créer le fichier ") + target + ".");
    EXPECT_EQ(dialogs->messages()[0].title, "Quelor 98");

    // From the question: New keeps the sheet, closing keeps the window.
    dialogs->answerMessage(ModalResult::Yes).answerSave(target).answerMessage(ModalResult::OK);
    // Yes was answered but the save failed, so New must stop as if the question had been
    // cancelled.
    form->Nouveau1Click();
    EXPECT_EQ(form->Sheet().size(), 1u);
    dialogs->answerMessage(ModalResult::Yes).answerSave(target).answerMessage(ModalResult::OK);
    form->Quitter1Click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->Modified());
}

TEST_F(Saving, AWriteProtectedSheetIsRefusedAndStaysAsItWas)
{
    const std::string target = dir.file("protege.mst");
    // The file has a card of its own, different from the one in the sheet, so that any write to it
    // would show.
    WriteBytes(target, InitialRecord("Orque") + "\r\n");
    std::filesystem::permissions(target,
        std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    form->Document().Reset({InitialRecord("Gobelin")}, false);
    dialogs->answerSave(target).answerMessage(ModalResult::OK);
    form->Sauver1Click();
    // The reason is added in brackets here, while a file in a folder that does not exist gets the
    // plain message ending in a full stop.
    EXPECT_EQ(dialogs->messages().at(0).text,
        Ansi("Ne peut créer le fichier ") + target + Ansi(" (fichier protégé en écriture)"));
    EXPECT_EQ(ReadBytes(target), InitialRecord("Orque") + "\r\n");
    EXPECT_TRUE(form->Modified());
}

// The window's place was written as it closed: the settings file, synced to the disk, kept the
// program running a second or two after its window had gone. It is kept once the window settles.
TEST_F(Closing, TheWindowsPlaceIsKeptBeforeSoThatClosingWritesNothing)
{
    form->show();
    form->setGeometry(120, 90, 700, 500);
    // Lets the move and resize events reach the window before its place is saved.
    QCoreApplication::processEvents();
    form->SaveWindowState(); // as the timer does, a second after the window last moved
    const QByteArray settings = platform::Settings().fileName().toLocal8Bit();
    // Tells whether the settings file was written again: rewriting it in place changes its time,
    // and putting a new file in its place changes its inode. The nanoseconds catch a write within
    // the same second.
    auto identity = [&] {
        // The word struct is needed here, since the function stat hides the type of the same name.
        struct stat file { };
        EXPECT_EQ(::stat(settings.constData(), &file), 0);
        return std::tuple(file.st_ino, file.st_mtim.tv_sec, file.st_mtim.tv_nsec);
    };
    const auto before = identity();
    form->Quitter1Click();
    ASSERT_FALSE(form->isVisible());
    EXPECT_EQ(identity(), before) << "the settings were written again at the end";
    // A file left untouched proves little if it holds nothing useful, so a second window must find
    // the place of the first in it.
    auto next = AnotherWindow();
    ASSERT_TRUE(next->RestoreWindowState());
    EXPECT_EQ(next->geometry(), form->geometry());
}

TEST_F(Saving, NewKeepsProposingTheLastName)
{
    form->Document().Reset({InitialRecord("Gobelin")});
    // Two save dialogs are expected and nothing else: the sheet is unmodified, so New asks no
    // question between them.
    dialogs->answerSave(dir.file("a.mst")).answerSave(std::nullopt);
    form->Sauver1Click();
    form->Nouveau1Click();
    form->Sauver1Click(); // cancelled: nothing written over a.mst
    // Entry 1 is the second save dialog. The name proposed in it shows that New emptied the sheet
    // but kept the name.
    EXPECT_EQ(dialogs->shown()[1].file.fileName, dir.file("a.mst"));
    EXPECT_EQ(ReadBytes(dir.file("a.mst")), InitialRecord("Gobelin") + "\r\n");
}

// ---------------------------------------------------------------------------------------------
TEST_F(Cards, PointerOverATitleShowsTheHandAndWhetherTheMonsterIsReady)
{
    form->Document().Reset({InitialRecord("Gobelin"), SetField(InitialRecord("Orque"), field::Ready, "O")});
    form->LayoutCards();
    // The point is taken from the box that the layout worked out, so the test does not depend on
    // the size of the font.
    auto centre = [&](int i) {
        const TitleBox l = form->Document().Box(static_cast<std::size_t>(i));
        return QPoint((l.left + l.right) / 2, (l.top + l.bottom) / 2);
    };
    form->PaintBoxMonstresMouseMove(centre(0).x(), centre(0).y());
    EXPECT_EQ(form->StatusText(0), QString::fromUtf8("Monstre non prêt"));
    EXPECT_EQ(form->PaintBox()->cursor().shape(), platform::ScreenCursor(platform::crHandPoint).shape());
    form->PaintBoxMonstresMouseMove(centre(1).x(), centre(1).y());
    EXPECT_EQ(form->StatusText(0), QString::fromUtf8("Monstre prêt"));
    // The titles start at a left edge of 10, so the point 2, 2 lies outside them. The panel and
    // the cursor must both go back.
    form->PaintBoxMonstresMouseMove(2, 2);
    EXPECT_EQ(form->StatusText(0), QString());
    EXPECT_EQ(form->PaintBox()->cursor().shape(), Qt::ArrowCursor);
    // Leaving the cards from a title clears the panel too.
    form->PaintBoxMonstresMouseMove(centre(1).x(), centre(1).y());
    // The event is sent by hand because no real pointer moves in the test. The pointer was over
    // the ready monster just before, so there is a text to clear.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(form->PaintBox(), &leave);
    EXPECT_EQ(form->StatusText(0), QString());

    auto* editer = form->findChild<QAction*>("Editer1");
    auto* supprimer = form->findChild<QAction*>("Supprimer1");
    // The right button picks the card that the menu will act on. On a title the two commands are
    // enabled and MenuCard gives its index. Beside the titles they are disabled and it gives -1,
    // so a card picked earlier is not kept.
    form->PaintBoxMonstresMouseDown(Qt::RightButton, centre(1).x(), centre(1).y());
    EXPECT_TRUE(editer->isEnabled());
    EXPECT_TRUE(supprimer->isEnabled());
    EXPECT_EQ(form->MenuCard(), 1);
    form->PaintBoxMonstresMouseDown(Qt::RightButton, 2, 2);
    EXPECT_FALSE(editer->isEnabled());
    EXPECT_FALSE(supprimer->isEnabled());
    EXPECT_EQ(form->MenuCard(), -1);
    EXPECT_FALSE(form->Modified());
}

// A tall sheet of narrow cards needs the vertical bar only.
TEST_F(Cards, AHorizontalBarOnlyForACardWiderThanTheVisibleArea)
{
    // The size is fixed because the cases depend on it: three cards must fit in the height and
    // five hundred must not.
    form->resize(800, 600);
    form->show();
    auto* scroll = form->findChild<QScrollArea*>("ScrollBoxMonstres");
    ASSERT_NE(scroll, nullptr);
    struct Case {
        const char* label;
        int cards;
        std::size_t nameLength;
        bool vertical, horizontal;
    };
    // The number of cards decides the vertical bar and the length of the name the horizontal one.
    // The second case is the delicate one: the vertical bar takes some of the width, and that must
    // not bring up the other bar.
    const Case cases[] = {
        {"court", 3, 8, false, false},
        {"haut et étroit", 500, 8, true, false},
        {"haut et large", 500, 400, true, true},
        {"court et large", 3, 400, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        form->Document().Reset(
            platform::Lines(static_cast<std::size_t>(c.cards), InitialRecord(std::string(c.nameLength, 'M'))));
        form->LayoutCards();
        // The scroll area is brought up to date through events, so its bars are read after these
        // have been handled.
        QCoreApplication::processEvents();
        // A maximum of 0 means there is nothing to scroll in that direction.
        EXPECT_EQ(scroll->verticalScrollBar()->maximum() > 0, c.vertical);
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum() > 0, c.horizontal);
    }
}

TEST_F(Cards, TheLayoutPassSizesTheCardAreaAndLeavesTheFlag)
{
    platform::Lines sheet;
    for (int i = 0; i < 500; ++i) sheet.push_back(InitialRecord("Monstre " + std::to_string(i)));
    form->Document().Reset(sheet);
    form->LayoutCards();
    // The top of the second card serves as the height of one, so the test holds for any font. If
    // it were 20, the area would have to be 500 times that, 10,000.
    const int lh = form->Document().Box(1).top;
    EXPECT_GT(lh, 0);
    EXPECT_EQ(form->Area().height, lh * 500);
    // The widget must take the height of the computed area, since the scroll area goes by the
    // widget's size.
    EXPECT_EQ(form->PaintBox()->height(), lh * 500);
    EXPECT_FALSE(form->Modified());
}
