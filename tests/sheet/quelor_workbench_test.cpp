// What the window adds to the sheet commands: the history (undo, redo, the flag that follows it),
// duplicating and moving cards, the one-key save, recent files and the last folder, the totals
// panel, and the recovery copy of an unsaved sheet, offered after a real kill.
#include "common/FieldStrings.h"
#include "database/UnitChoixMonstre.h"
#include "encounters/UnitTable.h"
#include "platform/Cp1252.h"
#include "platform/LineFile.h"
#include "platform/Text.h"
#include "preparation/UnitMonstre.h"
#include "sheet/Cards.h"
#include "sheet/Recovery.h"
#include "sheet/Totals.h"
#include "sheet/UnitQuelor.h"
#include "tests/sheet/WindowFixture.h"
#include "tests/support/FedRandom.h"
#include "tests/support/Records.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QDropEvent>
#include <QHelpEvent>
#include <QUrl>
#include <QWindow>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

using platform::Form;
using platform::ModalResult;
using platform::MsgKind;
using testing_support::OneMonsterRecord;
using testing_support::ReadBytes;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

class Workbench : public testing_support::WindowTest {
protected:
    void Draw(int count)
    {
        dialogs->answerForm([count](Form& f) {
            auto& t = dynamic_cast<TFormTable&>(f);
            t.TreeView->setCurrentItem(t.TreeView->topLevelItem(0)->child(0));
            t.EditNb->setText(QString::number(count));
            return ModalResult::OK;
        });
        testing_support::ScopedRandom lowest(testing_support::LowestRoll); // every die shows 1: Orque
        form->Quelor1Click();
    }

    // Confirmed with that number of monsters, each of 8 hit points: a ready card.
    void Edit(int i, int number)
    {
        dialogs->answerForm([number](Form& f) {
            auto& m = dynamic_cast<TFormMonstre&>(f);
            m.EditNombre->setText(QString::number(number));
            QStringList pv;
            for (int n = 0; n < number; ++n) pv << QStringLiteral("8");
            m.EditPV->setText(pv.join(QStringLiteral("  ")));
            return ModalResult::OK;
        });
        form->EditSheetMonster(i);
    }

    // Right click on card i, then the popup item.
    void OnCard(int i, void (TFormQuelor::*item)())
    {
        const TitleBox l = form->Document().Box(static_cast<std::size_t>(i));
        form->PaintBoxMonstresMouseDown(Qt::RightButton, (l.left + l.right) / 2, (l.top + l.bottom) / 2);
        ((*form).*item)();
    }
};

using CardNames = std::vector<std::string>;

} // namespace

TEST_F(Workbench, EveryKindOfChangeUndoesAndRedoesAndTheFlagFollowsTheSavedState)
{
    EXPECT_FALSE(Action("Annuler2")->isEnabled());
    Choose("Gobelin");
    Choose("Troll");
    Draw(2);
    Edit(0, 3);
    OnCard(1, &TFormQuelor::Dupliquer1Click);
    OnCard(0, &TFormQuelor::Descendre1Click);
    dialogs->answerMessage(ModalResult::Yes);
    OnCard(4, &TFormQuelor::Supprimer1Click);
    const std::string edited = form->Sheet()[1];
    EXPECT_EQ(GetField(edited, field::Ready), "O");

    // Each step back, the sheet as it was before that change, and the flag set.
    const CardNames steps[] = {
        {"Troll", "Gobelin", "Troll", "Orque", "Orque"}, // before the delete
        {"Gobelin", "Troll", "Troll", "Orque", "Orque"}, // before the move
        {"Gobelin", "Troll", "Orque", "Orque"}, // before the duplicate
        {"Gobelin", "Troll", "Orque", "Orque"}, // before the edit
        {"Gobelin", "Troll"}, // before the draw (one change for both monsters)
        {"Gobelin"},
        {},
    };
    for (const CardNames& names : steps) {
        ASSERT_TRUE(Action("Annuler2")->isEnabled());
        form->Annuler2Click();
        EXPECT_EQ(SheetNames(), names);
        EXPECT_EQ(form->Modified(), !names.empty()) << names.size(); // back to the empty sheet it started with
    }
    EXPECT_FALSE(Action("Annuler2")->isEnabled());

    for (int i = 0; i < 7; ++i) form->Retablir1Click();
    EXPECT_EQ(SheetNames(), (CardNames{"Troll", "Gobelin", "Troll", "Orque"}));
    EXPECT_EQ(form->Sheet()[1], edited); // the edit redone with every field
    EXPECT_TRUE(form->Modified());
    EXPECT_FALSE(Action("Retablir1")->isEnabled());
    EXPECT_EQ(form->Document().Box(3).left, 10); // laid out after each step
}

TEST_F(Workbench, UndoingBackToTheSavedSheetClearsTheFlagAndOpeningForgetsTheHistory)
{
    Choose("Orque");
    dialogs->answerSave(dir.file("a.mst"));
    form->Sauver1Click();
    EXPECT_FALSE(form->Modified());
    Choose("Gobelin");
    EXPECT_TRUE(form->Modified());
    form->Annuler2Click();
    EXPECT_FALSE(form->Modified()); // the sheet is the file again
    form->Annuler2Click();
    EXPECT_TRUE(form->Modified()); // older than the file
    form->Retablir1Click();
    EXPECT_FALSE(form->Modified());

    dialogs->answerOpen(dir.file("a.mst"));
    form->Ouvrir1Click();
    EXPECT_FALSE(form->Document().CanUndo());
    form->Annuler2Click(); // nothing to undo: the opened sheet stays
    EXPECT_EQ(SheetNames(), CardNames{"Orque"});

    Choose("Troll");
    dialogs->answerMessage(ModalResult::No);
    form->Nouveau1Click();
    EXPECT_FALSE(form->Document().CanUndo());
    EXPECT_FALSE(form->Modified());
    EXPECT_TRUE(dialogs->unexpected().empty());
}

TEST_F(Workbench, AnEditThatChangesNothingLeavesNoHistory)
{
    Choose("Orque");
    Edit(0, 1);
    const int after = static_cast<int>(form->Document().HistorySize());
    Edit(0, 1);
    EXPECT_EQ(static_cast<int>(form->Document().HistorySize()), after);
    dialogs->answerForm([](Form&) { return ModalResult::Cancel; });
    form->EditSheetMonster(0);
    EXPECT_EQ(static_cast<int>(form->Document().HistorySize()), after);
}

TEST_F(Workbench, MovesAreOfferedWhereThereIsRoomAndTheKeysMoveTheCardUnderThePointer)
{
    Choose("Orque");
    Choose("Gobelin");
    Choose("Troll");
    OnCard(0, &TFormQuelor::Monter1Click); // first card: nothing
    EXPECT_FALSE(Action("Monter1")->isEnabled());
    EXPECT_TRUE(Action("Descendre1")->isEnabled());
    OnCard(2, &TFormQuelor::Descendre1Click);
    EXPECT_FALSE(Action("Descendre1")->isEnabled());
    EXPECT_EQ(SheetNames(), (CardNames{"Orque", "Gobelin", "Troll"}));

    // The pointer over the last card; Ctrl+Up twice takes that card to the top.
    const TitleBox l = form->Document().Box(static_cast<std::size_t>(2));
    form->PaintBoxMonstresMouseMove(l.left + 2, l.top + 2);
    form->show();
    QApplication::setActiveWindow(form.get()); // window shortcuts need an active window
    QTest::keyClick(form.get(), Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(form.get(), Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(form.get(), Qt::Key_Up, Qt::ControlModifier); // at the top already
    EXPECT_EQ(SheetNames(), (CardNames{"Troll", "Orque", "Gobelin"}));
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(SheetNames(), (CardNames{"Orque", "Troll", "Gobelin"}));
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(SheetNames(), (CardNames{"Troll", "Orque", "Gobelin"}));
}

TEST_F(Workbench, SaveInOneKeyWritesTheSheetsOwnFileAndAsksOnlyTheFirstTime)
{
    Choose("Orque");
    dialogs->answerSave(dir.file("un.mst"));
    form->Enregistrer1Click(); // never saved: asks where
    EXPECT_EQ(form->CurrentFile(), dir.file("un.mst"));
    Choose("Gobelin");
    form->Enregistrer1Click(); // no dialog
    EXPECT_FALSE(form->Modified());
    EXPECT_EQ(platform::ReadDataLines(dir.file("un.mst")).size(), 2u);
    EXPECT_EQ(dialogs->pending(), 0u);
    EXPECT_TRUE(dialogs->unexpected().empty());
    auto* save = Action("Enregistrer1");
    EXPECT_EQ(save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(save->text(), QStringLiteral("&Enregistrer"));
}

// The title the window system shows (Qt reads "[*]" in a title as its own mark).
QString ShownTitle(TFormQuelor& form)
{
    form.winId();
    return form.windowHandle()->title();
}

TEST_F(Workbench, TheTitleNamesTheSheetsFileAndAStarWhileTheSheetDiffersFromIt)
{
    const QString program = QString::fromUtf8("Feuille de Monstres");
    auto of = [&](const char* file) { return QString::fromUtf8(file) + QString::fromUtf8(" \u2013 ") + program; };
    const QString star = QStringLiteral("*");
    EXPECT_EQ(ShownTitle(*form), program);
    Choose("Orque");
    EXPECT_EQ(ShownTitle(*form), star + program); // unnamed and modified
    dialogs->answerSave(dir.file("crypte.mst"));
    form->Sauver1Click();
    EXPECT_EQ(ShownTitle(*form), of("crypte.mst"));
    Choose("Gobelin");
    EXPECT_EQ(ShownTitle(*form), star + of("crypte.mst"));
    form->Annuler2Click(); // back to the sheet as saved
    EXPECT_EQ(ShownTitle(*form), of("crypte.mst"));
    form->Retablir1Click();
    form->Enregistrer1Click();
    EXPECT_EQ(ShownTitle(*form), of("crypte.mst"));
    form->Nouveau1Click();
    EXPECT_EQ(ShownTitle(*form), program);
    dialogs->answerOpen(dir.file("crypte.mst"));
    form->Ouvrir1Click();
    EXPECT_EQ(ShownTitle(*form), of("crypte.mst"));
    dialogs->answerSave(dir.file("a[*]b.mst")); // Qt's mark, in a name, is a name
    form->Sauver1Click();
    EXPECT_EQ(ShownTitle(*form), of("a[*]b.mst"));

    // A copy recovered from a program gone is unsaved work on its file.
    const std::string folder = platform::DirectoryOf(form->Recovery().OwnPath());
    std::filesystem::create_directories(folder);
    WriteBytes(folder + "/feuille-999999999.rec",
        "QUELOR-RECUPERATION 1\r\n" + dir.file("perdue.mst") + "\r\n" + OneMonsterRecord("Troll") + "\r\n");
    dialogs->answerMessage(ModalResult::Yes);
    ASSERT_TRUE(form->OfferRecovery());
    EXPECT_EQ(ShownTitle(*form), star + of("perdue.mst"));
    dialogs->answerMessage(ModalResult::No);
    form->Nouveau1Click();
    EXPECT_EQ(ShownTitle(*form), program);
    EXPECT_TRUE(dialogs->unexpected().empty());
}

// "Feuille sauvée : crypte.mst" stayed after New, a delete, another file opened.
TEST_F(Workbench, WhatTheStatusSaysOfAnActionLastsUntilTheSheetChanges)
{
    const QString saved = QString::fromUtf8("Feuille sauvée : crypte.mst");
    auto save = [&] {
        dialogs->answerSave(dir.file("crypte.mst"));
        form->Sauver1Click();
        ASSERT_EQ(form->StatusText(1), saved);
    };
    Choose("Orque");
    Choose("Gobelin");
    save();
    dialogs->answerMessage(ModalResult::Yes);
    OnCard(1, &TFormQuelor::Supprimer1Click);
    EXPECT_EQ(form->StatusText(1), QString()) << "after a delete";
    save();
    Choose("Troll");
    EXPECT_EQ(form->StatusText(1), QString()) << "after a monster chosen";
    save();
    form->Nouveau1Click();
    EXPECT_EQ(form->StatusText(1), QString()) << "after New";
    save();
    dialogs->answerOpen(dir.file("crypte.mst"));
    form->Ouvrir1Click();
    EXPECT_EQ(form->StatusText(1), QString()) << "after Open";

    // The sentence of a change comes after it, and goes when it is undone.
    Draw(21);
    EXPECT_EQ(form->StatusText(1), QString::fromUtf8("21 rencontres ajoutées"));
    form->Annuler2Click();
    EXPECT_EQ(form->StatusText(1), QString()) << "after the draw undone";
    EXPECT_TRUE(dialogs->unexpected().empty());
}

// "&Oui" before a dropped or recent file opened went through the save dialog and its overwrite
// question although the sheet had its file.
TEST_F(Workbench, TheSaveQuestionWritesASheetToItsOwnFileAsEnregistrerDoes)
{
    WriteBytes(dir.file("autre.mst"), OneMonsterRecord("Troll") + "\r\n");

    struct Case {
        const char* label;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"récent", [&] { form->OpenRecentFile(dir.file("autre.mst")); }},
        {"lâché",
            [&] {
                QMimeData files;
                files.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.file("autre.mst")))});
                QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(form.get(), &enter);
                ASSERT_TRUE(enter.isAccepted());
                QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(form.get(), &drop);
                QCoreApplication::sendPostedEvents(form.get()); // opened once the drop is over
            }},
        {"nouveau", [&] { form->Nouveau1Click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteBytes(dir.file("crypte.mst"), OneMonsterRecord("Orque") + "\r\n");
        dialogs->answerOpen(dir.file("crypte.mst"));
        form->Ouvrir1Click();
        Choose("Gobelin");
        dialogs->answerMessage(ModalResult::Yes); // and nothing more: no dialog, no overwrite question
        c.open();
        EXPECT_EQ(platform::ReadDataLines(dir.file("crypte.mst")).size(), 2u);
        EXPECT_EQ(dialogs->pending(), 0u);
        EXPECT_NE(form->CurrentFile(), dir.file("crypte.mst"));
    }
    // A sheet that never had a file asks where, as before.
    Choose("Gobelin");
    dialogs->answerMessage(ModalResult::Yes).answerSave(dir.file("neuve.mst"));
    form->Nouveau1Click();
    EXPECT_EQ(dialogs->shown().back().what, "save");
    EXPECT_TRUE(platform::FileExists(dir.file("neuve.mst")));
    EXPECT_TRUE(dialogs->unexpected().empty());
    // Saving under another name is the desktop's key too.
    EXPECT_EQ(Action("Sauver1")->shortcuts(),
        (QList<QKeySequence>{QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}));
}

TEST_F(Workbench, RecentFilesListTheLastSheetsAndTheDialogsStartInTheLastFolder)
{
    form->EffacerRecentsClick();
    std::filesystem::create_directory(dir.file("autre"));
    for (int i = 0; i < 10; ++i) {
        Choose("Orque");
        dialogs->answerSave(dir.file("f" + std::to_string(i) + ".mst"));
        form->Sauver1Click();
    }
    QStringList files = form->RecentFiles();
    ASSERT_EQ(files.size(), 8);
    EXPECT_EQ(files.front(), QString::fromStdString(dir.file("f9.mst")));
    EXPECT_EQ(files.back(), QString::fromStdString(dir.file("f2.mst")));
    EXPECT_EQ(form->findChild<QAction*>(QStringLiteral("FichierRecent1"))->text(), QStringLiteral("&1 f9.mst"));

    // Opening one puts it first; one gone is said and leaves the list.
    form->OpenRecentFile(dir.file("f4.mst"));
    EXPECT_EQ(form->CurrentFile(), dir.file("f4.mst"));
    EXPECT_EQ(form->RecentFiles().front(), QString::fromStdString(dir.file("f4.mst")));
    std::filesystem::remove(dir.file("f5.mst"));
    dialogs->answerMessage(ModalResult::OK);
    form->OpenRecentFile(dir.file("f5.mst"));
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_NE(dialogs->messages()[0].text.find("n'existe plus"), std::string::npos);
    EXPECT_FALSE(form->RecentFiles().contains(QString::fromStdString(dir.file("f5.mst"))));
    EXPECT_EQ(form->CurrentFile(), dir.file("f4.mst")); // the sheet stays

    dialogs->answerOpen(std::nullopt);
    form->Ouvrir1Click();
    EXPECT_EQ(dialogs->shown().back().file.initialDir, dir.path());

    // Persisted: a new window reads the same list.
    TFormQuelor again(dir.file("Quelor"), {});
    EXPECT_EQ(again.RecentFiles(), form->RecentFiles());
    again.EffacerRecentsClick();
    EXPECT_TRUE(form->RecentFiles().isEmpty());
}

TEST_F(Workbench, TheTotalsPanelFollowsTheSheet)
{
    auto* panel = form->findChild<QLabel*>(QStringLiteral("StatusPanel2"));
    ASSERT_NE(panel, nullptr);
    const QString empty = panel->text();
    Choose("Orque");
    Edit(0, 3);
    EXPECT_NE(panel->text(), empty);
    EXPECT_TRUE(panel->text().contains(QStringLiteral("3 monstres"))) << panel->text().toStdString();
    // The detail is written when its tooltip is asked for.
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), panel->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(panel, &help);
    EXPECT_EQ(panel->toolTip(), platform::ToQ(TotalsDetailText(ComputeTotals(form->Sheet()))));
    EXPECT_FALSE(panel->toolTip().isEmpty());
    form->Annuler2Click();
    form->Annuler2Click();
    EXPECT_EQ(panel->text(), empty);
}

TEST_F(Workbench, TheRecoveryCopyFollowsTheUnsavedSheetAndGoesWhenItIsSaved)
{
    const std::string copy = form->Recovery().OwnPath();
    Choose("Orque");
    form->WriteRecoveryNow();
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(std::filesystem::status(copy).permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_NE(ReadBytes(copy).find("Orque"), std::string::npos);
    form->Annuler2Click(); // back to the empty sheet: nothing to recover
    form->WriteRecoveryNow();
    EXPECT_FALSE(std::filesystem::exists(copy));

    Choose("Orque");
    form->WriteRecoveryNow();
    dialogs->answerSave(dir.file("s.mst"));
    form->Sauver1Click();
    EXPECT_FALSE(std::filesystem::exists(copy));
    // Copies of this running program are never offered.
    Choose("Gobelin");
    form->WriteRecoveryNow();
    EXPECT_TRUE(form->Recovery().Orphans().empty());
    EXPECT_FALSE(form->OfferRecovery());
}

// The child changes its sheet, waits for the copy the timer writes, and is killed; the next
// window offers that copy. (The child runs this test alone, up to its end.)
TEST_F(Workbench, AfterAKillTheNextStartOffersTheUnsavedSheet)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Choose("Troll");
            Choose("Gobelin");
            const std::string copy = form->Recovery().OwnPath();
            // The copy comes from the timer, within two seconds of the change; without it the child
            // ends unkilled, which fails the expectation.
            if (!QTest::qWaitFor([&] { return std::filesystem::exists(copy); }, 2000)) std::_Exit(1);
            std::raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");

    // The child's state folder is this program's: its copy is the only one left by a program gone.
    auto orphans = form->Recovery().Orphans();
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].belongsTo, "");
    EXPECT_EQ(orphans[0].fault, "");
    EXPECT_EQ(SheetRecovery::ReadSheet(orphans[0]).size(), 2u);

    dialogs->answerMessage(ModalResult::Yes);
    ASSERT_TRUE(form->OfferRecovery());
    const auto question = dialogs->messages().back();
    EXPECT_EQ(question.kind, MsgKind::Confirmation);
    EXPECT_EQ(question.buttons, platform::mbYes | platform::mbNo);
    const std::string text = platform::Cp1252ToUtf8(question.text);
    EXPECT_EQ(text.rfind("Une feuille non sauvée a été retrouvée (nouvelle feuille, modifiée le ", 0), 0u) << text;
    EXPECT_NE(text.find("). La récupérer ?"), std::string::npos);
    EXPECT_EQ(SheetNames(), (CardNames{"Troll", "Gobelin"}));
    EXPECT_TRUE(form->Modified());
    EXPECT_EQ(form->Document().Box(1).left, 10); // laid out
    EXPECT_TRUE(form->Recovery().Orphans().empty()); // taken: it is this window's sheet now
    dialogs->answerMessage(ModalResult::No);
    form->Nouveau1Click();
}

TEST_F(Workbench, ACopyRefusedAfterAKillIsDeletedAndTheSheetKept)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            dialogs->answerSave(dir.file("partie.mst"));
            Choose("Orque");
            form->Enregistrer1Click();
            Choose("Troll");
            form->WriteRecoveryNow();
            std::raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");
    Choose("Gobelin");
    auto orphans = form->Recovery().Orphans();
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(platform::FileNameOf(orphans[0].belongsTo), "partie.mst"); // the file it belongs to

    dialogs->answerMessage(ModalResult::No);
    EXPECT_FALSE(form->OfferRecovery());
    EXPECT_NE(dialogs->messages().back().text.find("(partie.mst, "), std::string::npos);
    EXPECT_EQ(SheetNames(), CardNames{"Gobelin"});
    EXPECT_TRUE(form->Recovery().Orphans().empty());
}

namespace {

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Every copy was read whole before the question (50 MB of line feeds took 3 GB), one too large was
// passed over at every start, and one refused after the question was kept and read again at every
// start, called "not a sheet" even when it held too many cards. Each is now said once, for what
// it is, and set aside under a name no start reads.
TEST_F(Workbench, ACopyThatCannotBeRestoredIsSaidOnceAndSetAside)
{
    const std::string folder = platform::DirectoryOf(form->Recovery().OwnPath());
    ASSERT_TRUE(platform::MakeFolders(folder));
    const std::string header = "QUELOR-RECUPERATION 1\r\n\r\n";
    std::string manyCards = header;
    for (std::size_t i = 0; i <= MaxSheetCards; ++i) manyCards += OneMonsterRecord("Orque") + "\r\n";
    struct Case {
        const char* what;
        std::string content;
        std::size_t size; // made that large, with holes, when given
        bool asked;
        std::string said; // after the path, as UTF-8
    };
    const Case cases[] = {
        {"line feeds", std::string(1 << 20, '\n'), 0, false, " ne commence pas comme une copie de secours de Quelor"},
        {"too large", header + OneMonsterRecord("Orque") + "\r\n", platform::MaxDataFileBytes + 100, false,
            " est trop grande (plus de 64 Mo)"},
        {"too many cards", manyCards, 0, true, " tient plus de 100 000 monstres, plus qu'une feuille n'en peut tenir"},
        {"not a sheet", header + "rien\r\nni là\r\n", 0, true, " n'est pas une feuille de monstres"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string pid = std::to_string(testing_support::GonePid());
        const std::string copy = folder + "/feuille-" + pid + ".rec";
        WriteBytes(copy, c.content);
        if (c.size) {
            ASSERT_EQ(::truncate(copy.c_str(), static_cast<off_t>(c.size)), 0);
        }
        const auto bytes = std::filesystem::file_size(copy);
        if (c.asked) dialogs->answerMessage(ModalResult::Yes);
        dialogs->answerMessage(ModalResult::OK);
        EXPECT_FALSE(form->OfferRecovery());
        ASSERT_FALSE(dialogs->messages().empty());
        const auto said = dialogs->messages().back();
        EXPECT_EQ(said.kind, MsgKind::Warning);
        EXPECT_EQ(platform::Cp1252ToUtf8(said.text),
            "La copie de secours " + copy + c.said + " ; elle est mise de côté sous le nom feuille-" + pid
                + ".ecartee.");
        EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"feuille-" + pid + ".ecartee"});
        EXPECT_EQ(std::filesystem::file_size(folder + "/feuille-" + pid + ".ecartee"), bytes);
        EXPECT_TRUE(form->Sheet().empty());
        // Said once: the next start has nothing to say or to offer.
        EXPECT_FALSE(form->OfferRecovery());
        std::filesystem::remove(folder + "/feuille-" + pid + ".ecartee");
    }
}

// Killed while writing its copy, each run left its temporary file for ever (15 files of 253 MB
// after 30 kills): the next run writes its copy under its own number, so the writer's rule for
// one target never met them.
TEST_F(Workbench, TheTemporaryFilesOfKilledCopyWritesGoAtTheNextStart)
{
    const std::string folder = platform::DirectoryOf(form->Recovery().OwnPath());
    const platform::Lines sheet(2000, OneMonsterRecord("Orque"));
    for (int run = 0; run < 3; ++run) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            testing_support::KilledBeyondFileSize(10000);
            try {
                SheetRecovery(folder).Write("", sheet);
            } catch (...) {
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the write was not killed";
    }
    const std::vector<std::string> left = FolderEntries(folder);
    ASSERT_EQ(left.size(), 3u);
    for (const std::string& name : left) EXPECT_NE(name.find(".rec.~quelor-"), std::string::npos) << name;

    EXPECT_TRUE(form->Recovery().Orphans().empty()); // no copy was made
    EXPECT_TRUE(FolderEntries(folder).empty());
}
