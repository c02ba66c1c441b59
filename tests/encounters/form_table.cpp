// The draw dialog and the draw command: the tree, the kind of draw, the selection read back,
// and a draw run from the dialog on fed dice, errors included.
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "encounters/EncounterCommands.h"
#include "encounters/EncounterTables.h"
#include "encounters/UnitTable.h"
#include "platform/Cp1252.h"
#include "platform/Text.h"
#include "tests/encounters/TableText.h"
#include "tests/support/FedRandom.h"
#include "tests/support/Records.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using platform::Ansi;
using platform::Form;
using platform::ModalResult;
using platform::MsgKind;
using platform::ToQ;
using testing_support::Die;
using testing_support::FedDice;
using testing_support::NamedRecord;
using testing_support::ScriptedDialogs;
using namespace table_text;

namespace {

// Checks the draw dialog and RunEncounterDraw without a user or chance: scripted handlers fill in
// the form, and fed dice fix what is drawn. A test queues its answers and builds its FedDice
// first, then runs the draw, which shows the form, rolls on the chosen terrain and adds records to
// the sheet. Form, tables, database and sheet belong to the fixture, so a second draw in one test
// starts from what the first left. Dice are fed counting from zero, hence the helper below: D(6,
// 2) is a d6 showing 2, held as {6, 1}.
Die D(int d, int v) { return {d, v - 1}; }

// The tree as text: "Region[Terrain,Terrain]" per top-level node.
std::vector<std::string> Tree(const QTreeWidget& tree)
{
    std::vector<std::string> nodes;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* region = tree.topLevelItem(i);
        std::string text = region->text(0).toStdString() + "[";
        // The comma goes before each child but the first, so a region without terrains gives
        // "Éboulis[]". Children of a terrain would not be listed.
        for (int k = 0; k < region->childCount(); ++k) text += (k ? "," : "") + region->child(k)->text(0).toStdString();
        nodes.push_back(text + "]");
    }
    return nodes;
}

class DrawDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests take tables[0] to be the Plaine line, with the terrains Herbes and Marais.
        // Lines they push back come after it and leave that index valid.
        tables = platform::ReadLines(std::string(QUELOR_FIXTURES) + "/Plaine.Dat");
        // The order matters: tests compare sheet lines with database[3], Loup, and database[5],
        // Crocodile. Dahu and Rat geant, drawn further down, have no record here.
        database.assign({NamedRecord("Orque"), NamedRecord("Gobelin"), NamedRecord("Hobgobelin"), NamedRecord("Loup"),
            NamedRecord("Sangsue"), NamedRecord("Crocodile")});
    }

    // Selects the node of that region (and terrain) in the form's tree.
    static void Select(TFormTable& f, const std::string& region, const std::string& terrain = {})
    {
        // A region that matches but lacks the terrain does not end the search: the loop goes on to
        // the next node of that name. When nothing matches, the current item stays as it was and
        // ADD_FAILURE marks the test failed without stopping the handler that called.
        for (int i = 0; i < f.TreeView->topLevelItemCount(); ++i) {
            QTreeWidgetItem* node = f.TreeView->topLevelItem(i);
            if (node->text(0) != ToQ(region)) continue;
            if (terrain.empty()) {
                f.TreeView->setCurrentItem(node);
                return;
            }
            for (int k = 0; k < node->childCount(); ++k)
                if (node->child(k)->text(0) == ToQ(terrain)) {
                    f.TreeView->setCurrentItem(node->child(k));
                    return;
                }
        }
        ADD_FAILURE() << "no node " << region << "@" << terrain;
    }

    bool Run() { return RunEncounterDraw(form, tables, database, sheet); }

    ScriptedDialogs dialogs;
    TFormTable form;
    platform::Lines tables;
    TMonsterDatabase database;
    platform::Lines sheet;
};

} // namespace

TEST_F(DrawDialog, ControlsAtStart)
{
    EXPECT_EQ(form.objectName(), "FormTable");
    EXPECT_EQ(form.windowTitle(), "Table de rencontres...");
    EXPECT_EQ(form.RadioGroupChoix->title(), "Type de tirage");
    EXPECT_EQ(form.RadioGroupChoix->Item(0)->text(), "Nombre de rencontres");
    EXPECT_EQ(form.RadioGroupChoix->Item(1)->text(), "Horaires de rencontres");
    EXPECT_EQ(form.RadioGroupChoix->ItemIndex(), 0);
    EXPECT_EQ(form.LabelNb->text(), "Nombre de rencontres");
    EXPECT_EQ(form.LabelDebut->text(), QString::fromUtf8("Début"));
    EXPECT_EQ(form.LabelFin->text(), "Fin");
    for (QLineEdit* e : {form.EditNb, form.EditDebut, form.EditFin}) EXPECT_TRUE(e->text().isEmpty());
    EXPECT_TRUE(form.EditNb->isEnabled());
    EXPECT_TRUE(form.LabelNb->isEnabled());
    // The element type is spelled out because the list mixes edits and labels, and a braced list
    // of different pointer types deduces none.
    for (QWidget* w : std::initializer_list<QWidget*>{form.EditDebut, form.EditFin, form.LabelDebut, form.LabelFin})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(form.BitBtnOk->isDefault());
    EXPECT_EQ(form.BitBtnAbandon->text(), "Abandon");
    // findChild goes by the Qt object name, so this checks that the member and the child of that
    // name are the same widget.
    EXPECT_EQ(form.TreeView, form.findChild<QTreeWidget*>("TreeView"));
    EXPECT_EQ(form.EditNb, form.findChild<QLineEdit*>("EditNb"));

    form.BitBtnAideClick();
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].what, "help");
    EXPECT_EQ(dialogs->shown()[0].helpContext, "IDH_Quelor");
}

TEST_F(DrawDialog, RadioGroupSwitchesTheEdits)
{
    // The choice is changed here by a click and below by code. Both ways must carry the enabled
    // state between the count and the two days.
    form.RadioGroupChoix->Item(1)->click();
    EXPECT_FALSE(form.EditNb->isEnabled());
    EXPECT_FALSE(form.LabelNb->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{form.EditDebut, form.EditFin, form.LabelDebut, form.LabelFin})
        EXPECT_TRUE(w->isEnabled());
    form.RadioGroupChoix->SetItemIndex(0);
    EXPECT_TRUE(form.EditNb->isEnabled());
    EXPECT_FALSE(form.EditFin->isEnabled());
}

TEST_F(DrawDialog, TreeInFrenchOrderAndRebuiltAtEachShowing)
{
    form.Tables = {"Zone" + E + "Nord" + S + "1d6" + E + "Est", tables[0], Ansi("Éboulis"), "Trou" + E + E + "Cache",
        "Ville" + E + "Rues" + E + Ansi("Égouts")}; // an empty field hides no terrain
    form.FormActivate();
    EXPECT_EQ(Tree(*form.TreeView),
        (std::vector<std::string>{
            "Éboulis[]", "Plaine[Herbes,Marais]", "Trou[Cache]", "Ville[Égouts,Rues]", "Zone[Est,Nord]"}));
    // The list keeps its order: only the tree is sorted.
    EXPECT_EQ(GetField(form.Tables[0], 0), "Zone");
    for (int i = 0; i < form.TreeView->topLevelItemCount(); ++i)
        EXPECT_TRUE(form.TreeView->topLevelItem(i)->isExpanded());
    EXPECT_TRUE(form.TreeView->selectedItems().isEmpty());
    EXPECT_EQ(form.SelectedRegion(), "");
    EXPECT_EQ(form.SelectedTerrain(), "");

    Select(form, "Plaine", "Marais");
    EXPECT_EQ(form.SelectedRegion(), "Plaine");
    EXPECT_EQ(form.SelectedTerrain(), "Marais");
    Select(form, Ansi("Éboulis"));
    EXPECT_EQ(form.SelectedRegion(), Ansi("Éboulis"));
    EXPECT_EQ(form.SelectedTerrain(), "");
    // A click beside the nodes keeps the selection.
    Select(form, "Zone", "Est");
    form.TreeView->clearSelection();
    EXPECT_EQ(form.SelectedRegion(), "Zone");
    EXPECT_EQ(form.SelectedTerrain(), "Est");

    form.Tables = {tables[0]};
    form.FormActivate();
    EXPECT_EQ(Tree(*form.TreeView), (std::vector<std::string>{"Plaine[Herbes,Marais]"}));
    EXPECT_TRUE(form.TreeView->selectedItems().isEmpty());
    EXPECT_TRUE(dialogs->shown().empty());
}

// A region named by a damaged line of megabytes made the tree spend gigabytes on its label.
TEST_F(DrawDialog, ALongNameIsShownCutAndKeptWhole)
{
    const std::string region = "R" + std::string(100'000, 'y'), terrain = "T" + std::string(100'000, 'z');
    form.Tables = {region + E + terrain + S + "1d6"};
    form.FormActivate();
    QTreeWidgetItem* node = form.TreeView->topLevelItem(0);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->childCount(), 1);
    EXPECT_EQ(node->text(0), QString::fromStdString("R" + std::string(79, 'y') + "\u2026"));
    EXPECT_EQ(node->child(0)->text(0), QString::fromStdString("T" + std::string(79, 'z') + "\u2026"));
    EXPECT_EQ(node->data(0, Qt::EditRole).toString().size(), 100'001); // renamed in place from the whole name
    form.TreeView->setCurrentItem(node->child(0));
    EXPECT_EQ(form.SelectedRegion(), region);
    EXPECT_EQ(form.SelectedTerrain(), terrain);
}

TEST_F(DrawDialog, TwoLinesOfOneNameShowTheLaterTerrainsTwice)
{
    form.Tables = {"Plaine" + E + "Herbes", "Plaine" + E + "Marais" + E + "Bocage"};
    form.FormActivate();
    EXPECT_EQ(Tree(*form.TreeView), (std::vector<std::string>{"Plaine[Bocage,Marais]", "Plaine[Bocage,Marais]"}));
}

TEST_F(DrawDialog, CountDrawFromTheDialog)
{
    dialogs->answerForm([this](Form& f) {
        auto& t = dynamic_cast<TFormTable&>(f);
        EXPECT_EQ(t.Tables, tables); // a copy of the window's tables
        Select(t, "Plaine", "Herbes");
        t.EditNb->setText("3");
        return ModalResult::OK;
    });
    FedDice dice({D(6, 2), D(6, 4), D(4, 3), D(6, 5), D(4, 4)});
    EXPECT_TRUE(Run());
    ASSERT_EQ(sheet.size(), 3u);
    EXPECT_EQ(GetField(sheet[0], 0), "Orque");
    EXPECT_EQ(GetField(sheet[1], 0), "Gobelin");
    EXPECT_EQ(sheet[2], database[5]);

    // The count and the kind of draw are kept for the next showing; Abandon draws nothing.
    dialogs->answerForm([](Form& f) {
        auto& t = dynamic_cast<TFormTable&>(f);
        EXPECT_EQ(t.EditNb->text(), "3");
        EXPECT_TRUE(t.TreeView->selectedItems().isEmpty());
        return ModalResult::Abort;
    });
    EXPECT_FALSE(Run());
    EXPECT_EQ(sheet.size(), 3u);
}

TEST_F(DrawDialog, TimedDrawFromTheDialog)
{
    dialogs->answerForm([](Form& f) {
        auto& t = dynamic_cast<TFormTable&>(f);
        Select(t, "Plaine", "Herbes");
        t.RadioGroupChoix->SetItemIndex(1);
        t.EditNb->setText("x"); // not read by a timed draw
        t.EditDebut->setText("2");
        // Both ends of the period are drawn, so from 2 to 2 is one day and not an empty period.
        t.EditFin->setText("2");
        return ModalResult::OK;
    });
    // A day takes six d6 rolls, like the twelve fed for two days in ADrawThatMeetsNothingSaysSo.
    // Here the 1 meets something and is followed by the two dice of that encounter; the five
    // closing 6s meet nothing. {4, 3} is written raw and equals D(4, 4).
    FedDice dice({D(6, 1), D(6, 6), {4, 3}, D(6, 6), D(6, 6), D(6, 6), D(6, 6), D(6, 6)});
    EXPECT_TRUE(Run());
    ASSERT_EQ(sheet.size(), 1u);
    EXPECT_EQ(GetField(sheet[0], 0), "Loup");
    EXPECT_EQ(GetField(sheet[0], field::EncounterTime), Ansi("Jour 2 à 10 h"));
}

// A long draw froze the window for minutes, with no way to stop it. It runs under a progress
// box; "Annuler" there leaves the sheet and its flag as they were, and says nothing of the
// monsters met before.
TEST_F(DrawDialog, ACancelledDrawLeavesTheSheetAsItWas)
{
    struct Case {
        bool timed;
        std::vector<Die> dice; // up to the cancel
    };
    const Case cases[] = {
        {false, {D(6, 1), D(6, 3), D(6, 6)}}, // Orque twice, an unknown Loup, then the cancel
        {true, {D(6, 1), D(6, 1), {4, 0}, D(6, 6), D(6, 6), D(6, 6), D(6, 6), D(6, 6)}}, // one day drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timed ? "timed" : "count");
        database.assign({NamedRecord("Orque")});
        sheet = {"avant"};
        dialogs->answerForm([&](Form& f) {
            auto& t = dynamic_cast<TFormTable&>(f);
            Select(t, "Plaine", "Herbes");
            t.RadioGroupChoix->SetItemIndex(c.timed ? 1 : 0);
            t.EditNb->setText("1000000");
            t.EditDebut->setText("1");
            t.EditFin->setText("100000");
            return ModalResult::OK;
        });
        dialogs->cancelProgress("Tirage des rencontres", c.timed ? 1 : 3);
        FedDice dice(c.dice);
        std::string status = "avant";
        EXPECT_TRUE(RunEncounterDraw(form, tables, database, sheet, 0, 100, &status));
        EXPECT_EQ(sheet, platform::Lines{"avant"});
        EXPECT_EQ(status, Ansi("Tirage annulé"));
        EXPECT_TRUE(dialogs->messages().empty());
    }
}

// The dialog built its tree with no progress box: a million regions froze the window before it
// showed. Its opening runs under one; "Annuler" there closes the dialog, even when it is
// confirmed in the meantime, and nothing is drawn.
TEST_F(DrawDialog, AnOpeningCancelledClosesTheDialogAndDrawsNothing)
{
    const std::string opening = "Ouverture des tables de rencontres";
    dialogs->cancelProgress(opening, 1);
    dialogs->answerForm([](Form& f) {
        auto& t = dynamic_cast<TFormTable&>(f);
        EXPECT_TRUE(t.OpeningCancelled());
        EXPECT_EQ(t.TreeView->topLevelItemCount(), 0);
        t.EditNb->setText("3");
        return ModalResult::OK;
    });
    sheet = {"avant"};
    std::string status = "avant";
    EXPECT_FALSE(RunEncounterDraw(form, tables, database, sheet, 0, 100, &status));
    EXPECT_EQ(sheet, platform::Lines{"avant"});
    EXPECT_EQ(status, "");
    EXPECT_EQ(dialogs->progresses(), std::vector<std::string>{opening}); // no draw begun
    EXPECT_TRUE(dialogs->messages().empty());

    // On the screen, the dialog goes as soon as the showing is over.
    form.show();
    dialogs->cancelProgress(opening, 1);
    form.FormActivate();
    EXPECT_TRUE(form.isVisible());
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.modalResult(), ModalResult::Cancel);

    // The next opening is whole again.
    form.FormActivate();
    EXPECT_FALSE(form.OpeningCancelled());
    EXPECT_EQ(Tree(*form.TreeView), (std::vector<std::string>{"Plaine[Herbes,Marais]"}));
}

TEST_F(DrawDialog, AnErrorIsShownAndTheMonstersBeforeItStay)
{
    tables.push_back("Test" + E + "T" + S + "1d2  " + S + "1" + K + "Orque" + "\x04" + "2" + K + "$1dx$Loup[1]");
    dialogs->answerForm([](Form& f) {
        auto& t = dynamic_cast<TFormTable&>(f);
        Select(t, "Test", "T");
        t.EditNb->setText("5");
        return ModalResult::OK;
    });
    dialogs->answerMessage(ModalResult::OK);
    FedDice dice({D(2, 1), D(2, 2)});
    EXPECT_TRUE(Run()); // the caller lays out and repaints
    ASSERT_EQ(sheet.size(), 1u);
    const auto shown = dialogs->messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MsgKind::Error);
    EXPECT_EQ(shown[0].title, "Quelor 98");
    EXPECT_EQ(shown[0].text, "'x' n'est pas une valeur enti\xE8re correcte.");

    // Nothing selected, a region alone, OK returned past the button's checks: the draw itself
    // stops with the list index error, the conversion error.
    for (const char* region : {"", "Plaine"}) {
        dialogs->answerForm([region](Form& f) {
            auto& t = dynamic_cast<TFormTable&>(f);
            t.RadioGroupChoix->SetItemIndex(0);
            if (*region) Select(t, region);
            return ModalResult::OK;
        });
        dialogs->answerMessage(ModalResult::OK);
        EXPECT_TRUE(Run());
        EXPECT_EQ(sheet.size(), 1u);
    }
    const auto all = dialogs->messages();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].text, "Index de liste hors limites (-1)");
    EXPECT_EQ(platform::Cp1252ToUtf8(all[2].text), "'' n'est pas une valeur entière correcte.");
}

TEST_F(DrawDialog, EscapePressesAbandon)
{
    // sendEvent delivers the key before it returns, so the modal result can be read on the next
    // line without showing the form or running an event loop.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form, &escape);
    EXPECT_EQ(form.modalResult(), ModalResult::Abort);
}

// OK used to close the dialog whatever it held: a region for a terrain or "trois" for a count
// ended in "'' n'est pas une valeur entière correcte." and the choices had to be made again.
TEST_F(DrawDialog, OkSaysWhatIsWrongAndStaysOpenWithTheChoicesMade)
{
    tables.push_back("Vide" + E + "Rien" + E + "Faux" + S + "1dx" + S + "1" + K + "Orque" + S + "un" + H + "6");
    struct Case {
        const char* region;
        const char* terrain;
        bool timed;
        const char* count; // or the first day
        const char* last;
        const char* message; // UTF-8
        QLineEdit* TFormTable::*marked; // the box whose text is selected, or none
    };
    const Case cases[] = {
        {"", "", false, "3", "", "Choisissez un terrain", nullptr},
        {"Plaine", "", false, "3", "", "Choisissez un terrain", nullptr},
        {"Plaine", "", true, "1", "2", "Choisissez un terrain", nullptr},
        {"Plaine", "Herbes", false, "trois", "", "Le nombre de rencontres doit être un entier", &TFormTable::EditNb},
        {"Plaine", "Herbes", false, "", "", "Le nombre de rencontres doit être un entier", &TFormTable::EditNb},
        {"Plaine", "Herbes", false, "0", "", "Le nombre de rencontres doit être au moins 1", &TFormTable::EditNb},
        {"Plaine", "Herbes", false, "1000001", "", "Le nombre de rencontres doit être au plus 1 000 000",
            &TFormTable::EditNb},
        {"Plaine", "Herbes", true, "un", "2", "Le jour de début doit être un entier", &TFormTable::EditDebut},
        {"Plaine", "Herbes", true, "1", "", "Le jour de fin doit être un entier", &TFormTable::EditFin},
        {"Plaine", "Herbes", true, "5", "2",
            "Aucune rencontre du jour 5 au jour 2 : le jour de fin précède le jour de début", &TFormTable::EditFin},
        {"Plaine", "Herbes", true, "1", "100001", "La période de tirage doit tenir en au plus 100 000 jours",
            &TFormTable::EditFin},
        {"Vide", "Rien", false, "3", "",
            "Il manque le type de dé du terrain Rien de la région Vide : donnez-le dans Configuration, Tables.",
            nullptr},
        {"Vide", "Rien", true, "1", "1",
            "Il manque le dé des horaires du terrain Rien de la région Vide : donnez-le dans Configuration, Tables.",
            nullptr},
        {"Vide", "Faux", false, "3", "",
            "Le type de dé « 1dx » du terrain Faux de la région Vide ne se tire pas : corrigez-le dans Configuration, "
            "Tables.",
            nullptr},
        {"Vide", "Faux", true, "1", "1",
            "Le dé des horaires « un » du terrain Faux de la région Vide ne se tire pas : corrigez-le dans "
            "Configuration, "
            "Tables.",
            nullptr},
    };
    dialogs->answerForm([&](Form& f) -> ModalResult {
        auto& t = dynamic_cast<TFormTable&>(f);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.message);
            if (*c.region) Select(t, c.region, c.terrain); // the first case: nothing selected yet
            t.RadioGroupChoix->SetItemIndex(c.timed ? 1 : 0);
            (c.timed ? t.EditDebut : t.EditNb)->setText(QString::fromUtf8(c.count));
            t.EditFin->setText(c.last);
            dialogs->answerMessage(ModalResult::OK);
            t.BitBtnOk->click();
            EXPECT_EQ(t.modalResult(), ModalResult::None); // still open
            const auto shown = dialogs->messages();
            EXPECT_FALSE(shown.empty());
            if (shown.empty()) continue;
            EXPECT_EQ(shown.back().kind, MsgKind::Plain);
            EXPECT_EQ(platform::Cp1252ToUtf8(shown.back().text), c.message);
            // Nothing chosen is lost.
            EXPECT_EQ(t.SelectedRegion(), c.region);
            EXPECT_EQ(t.SelectedTerrain(), c.terrain);
            EXPECT_EQ(t.RadioGroupChoix->ItemIndex(), c.timed ? 1 : 0);
            EXPECT_EQ((c.timed ? t.EditDebut : t.EditNb)->text(), QString::fromUtf8(c.count));
            if (c.marked) {
                EXPECT_EQ((t.*c.marked)->selectedText(), (t.*c.marked)->text());
            }
        }
        EXPECT_EQ(dialogs->messages().size(), std::size(cases));
        // Put right, OK closes the dialog and the draw runs.
        Select(t, "Plaine", "Herbes");
        t.RadioGroupChoix->SetItemIndex(0);
        t.EditNb->setText("3");
        t.BitBtnOk->click();
        return t.modalResult();
    });
    FedDice dice({D(6, 2), D(6, 4), D(4, 3), D(6, 5), D(4, 4)});
    std::string status;
    EXPECT_TRUE(RunEncounterDraw(form, tables, database, sheet, 0, 100, &status));
    EXPECT_EQ(sheet.size(), 3u);
    EXPECT_EQ(platform::Cp1252ToUtf8(status), "3 rencontres ajoutées");
}

// Each unknown name had its own box, in the middle of the draw.
TEST_F(DrawDialog, OneBoxNamesTheUnknownMonstersAndTheStatusBarIsTold)
{
    // 1 Dahu; 2 refers to U, which gives "Rat geant"; 3 Loup; 4 dice that do not roll.
    tables.push_back("Test" + E + "T" + S + "1d4" + S + "1" + K + "Dahu" + "\x04" + "2" + K + "#Test@U" + "\x04" + "3"
        + K + "Loup" + "\x04" + "4" + K + "$1dx$Loup[1]" + E + "U" + S + "1d1" + S + "1" + K + "Rat geant");
    auto draw = [this](const char* count) {
        dialogs->answerForm([count](Form& f) {
            auto& t = dynamic_cast<TFormTable&>(f);
            Select(t, "Test", "T");
            t.EditNb->setText(count);
            t.BitBtnOk->click();
            return t.modalResult();
        });
    };

    // Ended by an error: the error first, then the names met before it.
    draw("6");
    dialogs->answerMessage(ModalResult::OK).answerMessage(ModalResult::OK);
    FedDice dice({D(4, 1), D(4, 2), D(1, 1), D(4, 3), D(4, 1), D(4, 4)});
    std::string status;
    EXPECT_TRUE(RunEncounterDraw(form, tables, database, sheet, 0, 100, &status));
    EXPECT_EQ(sheet, (platform::Lines{database[3]}));
    auto shown = dialogs->messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "'x' n'est pas une valeur enti\xE8re correcte.");
    EXPECT_EQ(shown[1].kind, MsgKind::Plain);
    EXPECT_EQ(platform::Cp1252ToUtf8(shown[1].text),
        "Monstres inconnus de la base des monstres, non ajoutés à la feuille :\n"
        "Dahu (table Test@T, 2 fois)\nRat geant (table Test@U)");
    EXPECT_EQ(platform::Cp1252ToUtf8(status), "1 rencontre ajoutée, tirage interrompu");

    // Every name known: no box.
    dialogs->clear();
    draw("2");
    FedDice known({D(4, 3), D(4, 3)});
    EXPECT_TRUE(RunEncounterDraw(form, tables, database, sheet, 0, 100, &status));
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_EQ(platform::Cp1252ToUtf8(status), "2 rencontres ajoutées");

    // Abandon: no sentence.
    dialogs->answerForm([](Form&) { return ModalResult::Abort; });
    EXPECT_FALSE(RunEncounterDraw(form, tables, database, sheet, 0, 100, &status));
    EXPECT_EQ(status, "");
}

// A reference to a table renamed since stopped the draw with "'' n'est pas une valeur entière
// correcte", naming neither the table nor the reference.
TEST_F(DrawDialog, AReferenceToAMissingTableIsNamedAndTheDrawGoesOn)
{
    tables = {"Plaine" + E + Ansi("Tourbières") + S + "1d2  " + S + "1" + K + "Orque" + N + "2" + K + "#Plaine@Marais"
        + E + "Prairie" + S + "1d1" + S + "1" + K + "Loup"};
    dialogs->answerForm([](Form& f) {
        auto& t = dynamic_cast<TFormTable&>(f);
        Select(t, "Plaine", Ansi("Tourbières"));
        t.EditNb->setText("4");
        t.BitBtnOk->click();
        return t.modalResult();
    });
    dialogs->answerMessage(ModalResult::OK);
    FedDice dice({D(2, 1), D(2, 2), D(2, 2), D(2, 1)});
    std::string status;
    EXPECT_TRUE(RunEncounterDraw(form, tables, database, sheet, 0, 100, &status));
    EXPECT_EQ(sheet, (platform::Lines{database[0], database[0]}));
    const auto shown = dialogs->messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MsgKind::Plain);
    EXPECT_EQ(Utf8(shown[0].text),
        "La table Tourbières renvoie à « #Plaine@Marais », qui n'existe pas.\n"
        "Ligne 2 de la table Tourbières (région Plaine) : 2 rencontres non ajoutées.\n"
        "Corrigez le renvoi dans Configuration, Tables.");
    EXPECT_EQ(Utf8(status), "2 rencontres ajoutées");
}

// A timed draw over days without an encounter ended in silence.
TEST_F(DrawDialog, ADrawThatMeetsNothingSaysSo)
{
    dialogs->answerForm([](Form& f) {
        auto& t = dynamic_cast<TFormTable&>(f);
        Select(t, "Plaine", "Herbes");
        t.RadioGroupChoix->SetItemIndex(1);
        t.EditDebut->setText("1");
        t.EditFin->setText("2");
        t.BitBtnOk->click();
        return t.modalResult();
    });
    dialogs->answerMessage(ModalResult::OK);
    FedDice dice(std::vector<Die>(12, D(6, 6))); // above every threshold of Herbes
    std::string status;
    EXPECT_TRUE(RunEncounterDraw(form, tables, database, sheet, 0, 100, &status));
    EXPECT_TRUE(sheet.empty());
    const auto shown = dialogs->messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Aucune rencontre du jour 1 au jour 2");
    EXPECT_EQ(platform::Cp1252ToUtf8(status), "Aucune rencontre ajoutée");
}
