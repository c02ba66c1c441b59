// The table editor: the sorted tree, loading and storing terrains as the selection moves, the
// die type sizing the table, new regions and terrains, renaming, deleting, and the edit cycle
// that backs up and rewrites Quelor.Dat.
#include "common/FieldStrings.h"
#include "common/UnitUtiles.h"
#include "encounters/EncounterCommands.h"
#include "encounters/EncounterTables.h"
#include "encounters/RegionTree.h"
#include "encounters/StringGrid.h"
#include "encounters/UnitConfigTables.h"
#include "encounters/UnitInput.h"
#include "platform/Cp1252.h"
#include "platform/Text.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

using platform::Ansi;
using platform::Form;
using platform::ModalResult;
using platform::MsgKind;
using platform::ToQ;
using testing_support::ReadBytes;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

const std::string E(1, FieldSeparator);
const std::string S(1, TerrainPartSeparator);
const std::string K(1, KeySeparator);
const std::string N(1, EntrySeparator);
const std::string H(1, HourSeparator);

std::string Utf8(const std::string& text) { return platform::Cp1252ToUtf8(text); }

// The tree as "Region[Terrain,Terrain]" per top-level node (UTF-8).
std::vector<std::string> Tree(const QTreeWidget& tree)
{
    std::vector<std::string> nodes;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* region = tree.topLevelItem(i);
        std::string text = region->text(0).toStdString() + "[";
        for (int k = 0; k < region->childCount(); ++k) text += (k ? "," : "") + region->child(k)->text(0).toStdString();
        nodes.push_back(text + "]");
    }
    return nodes;
}

class Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        plaine = platform::ReadLines(std::string(QUELOR_FIXTURES) + "/Plaine.Dat")[0];
        montagnes = "Montagnes" + E + "Sommets" + S + "1d2  " + S + "1" + K + "Yeti" + N + "2" + K + "Aigle" + S + "1d6" +
                    std::string(6, HourSeparator) + E + "Cols" + S + "1d20 ";
        form.Tables = {plaine, montagnes};
        form.FormActivate();
    }

    QTreeWidgetItem* Node(const std::string& region, const std::string& terrain = {})
    {
        QTreeWidgetItem* node = form.FindNode(region, terrain);
        EXPECT_NE(node, nullptr) << region << "@" << terrain;
        return node;
    }

    void Select(const std::string& region, const std::string& terrain = {}) { form.Select(Node(region, terrain)); }

    TStringGrid& Table() { return *form.StringGridTable; }
    TStringGrid& Hours() { return *form.StringGridHoraires; }

    // The terrain field as the list holds it.
    std::string Field(const std::string& region, const std::string& terrain)
    {
        const int line = RegionIndex(form.Tables, region);
        return line < 0 ? std::string() : GetField(form.Tables[line], TerrainIndex(form.Tables[line], terrain));
    }

    ScriptedDialogs dialogs;
    TFormConfigTables form;
    std::string plaine, montagnes;
};

} // namespace

TEST_F(Editor, ControlsAtCreation)
{
    TFormConfigTables fresh;
    EXPECT_EQ(fresh.objectName(), "FormConfigTables");
    EXPECT_EQ(fresh.windowTitle(), "Tables de rencontres");
    EXPECT_EQ(fresh.LabelTree->text(), QString::fromUtf8("Région et Terrain"));
    EXPECT_EQ(fresh.LabelTable->text(), "Table");
    EXPECT_EQ(fresh.LabelTypeDe->text(), QString::fromUtf8("Type de dé"));
    EXPECT_EQ(fresh.LabelHoraires->text(), "Horaires des tirages");
    EXPECT_EQ(fresh.DieTypeText(), " d   ");
    EXPECT_EQ(fresh.BitBtnOk->text(), "OK");
    EXPECT_TRUE(fresh.BitBtnOk->isDefault());
    EXPECT_EQ(fresh.BitBtnAbandon->text(), "Abandon");

    TStringGrid& table = *fresh.StringGridTable;
    EXPECT_EQ(table.columnCount(), 2);
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.ColWidth(0), 30);
    EXPECT_EQ(table.ColWidth(1), table.width() - 30 - 5);
    EXPECT_EQ(Utf8(table.Cell(0, 0)), "Dé");
    EXPECT_EQ(table.Cell(1, 0), "Rencontre");

    TStringGrid& hours = *fresh.StringGridHoraires;
    EXPECT_EQ(hours.columnCount(), 7);
    EXPECT_EQ(hours.RowCount(), 2);
    const char* titles[] = {"Type de dé", "7 à 10 h", "11 à 14 h", "15 à 18 h", "19 à 22 h", "23 à 2 h", "3 à 6 h"};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(Utf8(hours.Cell(c, 0)), titles[c]);
        // 64 pixels, or wider when a title would not fit.
        EXPECT_GE(hours.ColWidth(c), 64);
        EXPECT_EQ(hours.ColWidth(c), hours.ColWidth(0));
        EXPECT_LT(QFontMetrics(hours.horizontalHeader()->font()).horizontalAdvance(QString::fromUtf8(titles[c])),
                  hours.ColWidth(c) - 8);
    }

    QStringList items;
    for (QAction* a : fresh.PopupMenu->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{QString::fromUtf8("Nouvelle &Région"), "Nouveau &Terrain", "-", "&Supprimer", "-", "&Annuler"}));

    fresh.BitBtnHelpClick();
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].helpContext, "IDH_ConfigQuelor");
}

TEST_F(Editor, TreeIsSortedByCharacterCodesWithNothingSelected)
{
    form.Tables = {"plaine" + E + "b" + E + "B" + E + Ansi("é") + E + "a", "Zone", Ansi("Éboulis"), plaine, "Plaine du Nord"};
    form.FormActivate();
    EXPECT_EQ(Tree(*form.TreeView),
              (std::vector<std::string>{"Plaine[Herbes,Marais]", "Plaine du Nord[]", "Zone[]", "plaine[B,a,b,é]", "Éboulis[]"}));
    EXPECT_EQ(form.Selected(), nullptr);
    EXPECT_TRUE(form.TreeView->selectedItems().isEmpty());
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(Editor, SelectingATerrainLoadsIt)
{
    Select("Plaine", "Herbes");
    EXPECT_EQ(form.DieTypeText(), "1d6  ");
    ASSERT_EQ(Table().RowCount(), 7);
    EXPECT_EQ(Table().Cell(0, 1), "1-3");
    EXPECT_EQ(Table().Cell(1, 1), "Orque");
    EXPECT_EQ(Table().Cell(1, 2), "$1d4$Gobelin[1-3]$Hobgobelin[4]");
    EXPECT_EQ(Table().Cell(1, 3), "#Plaine@Marais");
    EXPECT_EQ(Table().Cell(0, 4), "6");
    EXPECT_EQ(Table().Cell(1, 4), "Loup");
    EXPECT_EQ(Table().Cell(1, 5), "");
    const char* hours[] = {"1d6", "2", "2", "1", "", "", "1"};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(Hours().Cell(c, 1), hours[c]) << c;

    // Stored at once without a change, the terrain is written as the editor holds it: one
    // entry per row, the empty rows included.
    Select("Plaine", "Marais");
    const std::string herbes = Field("Plaine", "Herbes");
    EXPECT_EQ(TerrainPart(herbes, terrain_part::Table), TerrainPart(GetField(plaine, 1), terrain_part::Table) + N + K + N + K);
    EXPECT_EQ(TerrainPart(herbes, terrain_part::Hours), TerrainPart(GetField(plaine, 1), terrain_part::Hours));
    EXPECT_EQ(form.DieTypeText(), "1d4  ");
    EXPECT_EQ(Table().RowCount(), 5);
    EXPECT_EQ(Table().Cell(1, 2), "Crocodile");
    for (int c = 0; c < 7; ++c) EXPECT_EQ(Hours().Cell(c, 1), "") << c;

    // A terrain that is its name alone.
    Select("Montagnes", "Cols");
    EXPECT_EQ(form.DieTypeText(), "1d20 ");
    EXPECT_EQ(Table().RowCount(), 21);
    for (int r = 1; r < 21; ++r) EXPECT_EQ(Table().Cell(1, r), "");
}

TEST_F(Editor, GoingStraightToAnotherTerrainStoresTheEdits)
{
    Select("Plaine", "Herbes");
    Table().SetCell(1, 4, "Troll");
    Hours().SetCell(4, 1, "3");
    Select("Montagnes", "Sommets");
    const std::string herbes = Field("Plaine", "Herbes");
    EXPECT_EQ(EntryText(TableEntry(TerrainPart(herbes, terrain_part::Table), 3)), "Troll");
    EXPECT_EQ(HourCell(TerrainPart(herbes, terrain_part::Hours), 4), "3");
    // Nothing else of the lines changed.
    EXPECT_EQ(form.Tables[1], montagnes);
    EXPECT_EQ(GetField(form.Tables[0], 2), GetField(plaine, 2));
    EXPECT_EQ(FieldCount(form.Tables[0]), 3);
}

TEST_F(Editor, GoingThroughARegionLosesTheEdits)
{
    Select("Plaine", "Herbes");
    Table().SetCell(1, 4, "Troll");
    Hours().SetCell(4, 1, "3");
    Select("Plaine");
    EXPECT_EQ(form.DieTypeText(), " d   ");
    EXPECT_EQ(Table().RowCount(), 2);
    EXPECT_EQ(Table().Cell(0, 1), "");
    EXPECT_EQ(Table().Cell(1, 1), "");
    EXPECT_EQ(Hours().Cell(4, 1), "3"); // the hour grid is left as it was
    Select("Plaine", "Marais");
    EXPECT_EQ(form.Tables[0], plaine);

    // OK with a region selected stores nothing.
    Select("Montagnes", "Sommets");
    Table().SetCell(1, 1, "Troll");
    Select("Montagnes");
    form.BitBtnOkClick();
    EXPECT_EQ(form.modalResult(), ModalResult::OK);
    EXPECT_EQ(form.Tables[1], montagnes);
}

TEST_F(Editor, OkStoresTheSelectedTerrain)
{
    Select("Montagnes", "Sommets");
    Table().SetCell(1, 2, "Griffon");
    form.MaskEditTypeDe->setText("1d3");
    Table().SetCell(0, 3, "3");
    Table().SetCell(1, 3, "Ours");
    form.BitBtnOkClick();
    EXPECT_EQ(Field("Montagnes", "Sommets"), "Sommets" + S + "1d3  " + S + "1" + K + "Yeti" + N + "2" + K + "Griffon" + N +
                                                 "3" + K + "Ours" + S + "1d6" + std::string(6, HourSeparator));
    EXPECT_EQ(form.Tables[0], plaine);
}

TEST_F(Editor, DieTypeSizesTheTable)
{
    TStringGrid& grid = Table();
    const int w = grid.width();
    form.MaskEditTypeDe->setText("1d20");
    EXPECT_EQ(form.DieTypeText(), "1d20 ");
    EXPECT_EQ(grid.RowCount(), 21);
    EXPECT_EQ(grid.ColWidth(1), w - 30 - 22); // room for the scroll bar
    form.MaskEditTypeDe->setText("1d6");
    EXPECT_EQ(grid.RowCount(), 7);
    EXPECT_EQ(grid.ColWidth(1), w - 30 - 5);
    form.MaskEditTypeDe->setText("2d6");
    EXPECT_EQ(grid.RowCount(), 12);
    form.MaskEditTypeDe->setText("1d100");
    EXPECT_EQ(grid.RowCount(), 101);
    EXPECT_EQ(grid.ColWidth(1), w - 30 - 22);

    // Not a die type (yet): one emptied row and the wide column.
    grid.SetCell(0, 1, "1");
    grid.SetCell(1, 1, "Orque");
    form.MaskEditTypeDe->setText("1d");
    EXPECT_EQ(form.DieTypeText(), "1d   ");
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cell(0, 1), "");
    EXPECT_EQ(grid.Cell(1, 1), "");
    EXPECT_EQ(grid.ColWidth(1), w - 30 - 5);
    form.MaskEditTypeDe->setText("0d6");
    EXPECT_EQ(grid.RowCount(), 2);
    // The mask takes digits only where digits go.
    form.MaskEditTypeDe->setText("xd6");
    EXPECT_NE(form.DieTypeText().substr(0, 1), "x");
}

TEST_F(Editor, NewRegion)
{
    dialogs->answerInput("Plaine@Nord").answerMessage(ModalResult::OK);
    dialogs->answerInput(std::string("Plaine")).answerMessage(ModalResult::OK);
    dialogs->answerInput(std::nullopt).answerInput(std::string()); // cancelled, empty: nothing
    for (int i = 0; i < 4; ++i) form.NouvelleRgion1Click();
    const auto shown = dialogs->shown();
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0].what, "input");
    EXPECT_EQ(Utf8(shown[0].title), "Nouvelle région");
    EXPECT_EQ(Utf8(shown[0].text), "Entrez le nom de la nouvelle région");
    EXPECT_EQ(Utf8(shown[1].text), "Vous ne devez pas utiliser les caractères [, ], $, # et @ dans le nom");
    EXPECT_EQ(shown[1].kind, MsgKind::Plain);
    EXPECT_EQ(Utf8(shown[3].text), "La région Plaine existe déjà !");
    EXPECT_EQ(form.Tables, (platform::Lines{plaine, montagnes}));
    EXPECT_EQ(form.Selected(), nullptr);

    dialogs->clear();
    dialogs->answerInput(Ansi("Vallée"));
    form.NouvelleRgion1Click();
    ASSERT_EQ(form.Tables.size(), 3u);
    EXPECT_EQ(form.Tables[2], Ansi("Vallée"));
    ASSERT_NE(form.Selected(), nullptr);
    EXPECT_EQ(Utf8(NodeName(form.Selected())), "Vallée");
    EXPECT_EQ(Tree(*form.TreeView), (std::vector<std::string>{"Montagnes[Cols,Sommets]", "Plaine[Herbes,Marais]", "Vallée[]"}));
}

TEST_F(Editor, NewTerrain)
{
    // Nothing selected: nothing asked.
    form.NouveauTerrain1Click();
    EXPECT_TRUE(dialogs->shown().empty());

    auto answer = [this](const std::string& name, bool cancel = false) {
        dialogs->answerForm([=](Form& f) {
            auto& input = dynamic_cast<TFormInput&>(f);
            EXPECT_EQ(input.windowTitle(), "Nouveau Terrain");
            EXPECT_EQ(Utf8(platform::FromQ(input.LabelTexte->text())), "Entrez le nom du nouveau terrain pour la région Plaine");
            EXPECT_EQ(input.EditEntree->text(), "");
            input.EditEntree->setText(ToQ(name));
            if (cancel) input.ButtonAnnulerClick();
            return cancel ? ModalResult::Abort : ModalResult::OK;
        });
    };
    Select("Plaine", "Herbes");
    Table().SetCell(1, 4, "Troll");
    answer("Marais");
    dialogs->answerMessage(ModalResult::OK);
    form.NouveauTerrain1Click();
    answer("a#b");
    dialogs->answerMessage(ModalResult::OK);
    form.NouveauTerrain1Click();
    answer("Tourbe", true);
    form.NouveauTerrain1Click();
    const auto refused = dialogs->messages();
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(Utf8(refused[0].text), "Le terrain Marais existe déjà pour la région Plaine");
    EXPECT_EQ(Utf8(refused[1].text), "Vous ne devez pas utiliser les caractères [, ], $, # et @ dans le nom");
    EXPECT_EQ(form.Tables[0], plaine);

    // A name that another region has is accepted; the terrain selected before is stored.
    answer("Cols");
    form.NouveauTerrain1Click();
    EXPECT_EQ(Utf8(NodeName(form.Selected())), "Cols");
    EXPECT_EQ(NodeName(form.Selected()->parent()), "Plaine");
    EXPECT_EQ(EntryText(TableEntry(TerrainPart(Field("Plaine", "Herbes"), terrain_part::Table), 3)), "Troll");
    EXPECT_EQ(GetField(form.Tables[0], 3), "Cols");
    EXPECT_EQ(form.DieTypeText(), " d   ");
    EXPECT_EQ(Table().RowCount(), 2);
    EXPECT_EQ(Table().Cell(1, 1), "");
    for (int c = 0; c < 7; ++c) EXPECT_EQ(Hours().Cell(c, 1), "");
    EXPECT_EQ(Tree(*form.TreeView), (std::vector<std::string>{"Montagnes[Cols,Sommets]", "Plaine[Cols,Herbes,Marais]"}));

    // OK at once stores it with the empty die type, one empty entry and seven empty cells.
    form.BitBtnOkClick();
    EXPECT_EQ(Field("Plaine", "Cols"), "Cols" + S + " d   " + S + K + S + std::string(6, HourSeparator));
    EXPECT_EQ(form.Tables[1], montagnes);
}

TEST_F(Editor, RenamingInPlace)
{
    // Refused: the label goes back, the list is unchanged.
    std::string s = "Plaine@Nord";
    dialogs->answerMessage(ModalResult::OK);
    form.TreeViewEdited(Node("Plaine"), s);
    EXPECT_EQ(s, "Plaine");
    EXPECT_EQ(Node("Plaine")->text(0), "Plaine");
    EXPECT_EQ(Utf8(dialogs->messages().at(0).text), "Vous ne devez pas utiliser les caractères [, ], $, # et @ dans le nom");
    EXPECT_EQ(form.Tables[0], plaine);

    // A terrain: its name in its field, nothing else.
    s = "Prairie";
    form.TreeViewEdited(Node("Plaine", "Herbes"), s);
    EXPECT_EQ(form.Tables[0], SetField(plaine, 1, SetField(GetField(plaine, 1), 0, "Prairie", TerrainPartSeparator)));
    EXPECT_EQ(Tree(*form.TreeView), (std::vector<std::string>{"Montagnes[Cols,Sommets]", "Plaine[Marais,Prairie]"}));

    // A region may take the name of another: lookups then find the later line.
    s = "Plaine";
    form.TreeViewEdited(Node("Montagnes"), s);
    EXPECT_EQ(GetField(form.Tables[1], 0), "Plaine");
    EXPECT_EQ(RegionIndex(form.Tables, "Plaine"), 1);

    // An empty name would hide the terrains after it: refused.
    s = "";
    dialogs->answerMessage(ModalResult::OK);
    form.TreeViewEdited(Node("Plaine", "Marais"), s);
    EXPECT_EQ(s, "Marais");
    EXPECT_EQ(FieldCount(form.Tables[0]), 3);
}

TEST_F(Editor, DeletingARegionOrATerrain)
{
    // Nothing selected: nothing asked.
    form.Supprimer1Click();
    EXPECT_TRUE(dialogs->shown().empty());

    Select("Plaine", "Herbes");
    dialogs->answerMessage(ModalResult::No);
    form.Supprimer1Click();
    EXPECT_EQ(form.Tables[0], plaine);
    const auto asked = dialogs->messages().at(0);
    EXPECT_EQ(Utf8(asked.text), "Souhaitez-vous vraiment effacer la terrain Herbes de la région Plaine ?");
    EXPECT_EQ(asked.kind, MsgKind::Confirmation);
    EXPECT_EQ(asked.buttons, platform::mbYesNoCancel);

    Table().SetCell(1, 1, "Troll");
    dialogs->answerMessage(ModalResult::Yes);
    form.Supprimer1Click();
    EXPECT_EQ(form.Tables[0], "Plaine" + E + GetField(plaine, 2)); // Marais, byte for byte
    EXPECT_EQ(form.Tables[1], montagnes);
    EXPECT_EQ(form.FindNode("Plaine", "Herbes"), nullptr);
    // The selection moved on; the deleted terrain was not stored again.
    EXPECT_NE(form.Selected(), nullptr);
    EXPECT_EQ(TerrainIndex(form.Tables[0], "Herbes"), -1);

    Select("Montagnes", "Cols");
    dialogs->answerMessage(ModalResult::Yes);
    Select("Montagnes");
    form.Supprimer1Click();
    EXPECT_EQ(Utf8(dialogs->messages().back().text), "Souhaitez-vous vraiment effacer la région Montagnes ?");
    EXPECT_EQ(form.Tables, (platform::Lines{"Plaine" + E + GetField(plaine, 2)}));
    EXPECT_EQ(Tree(*form.TreeView), (std::vector<std::string>{"Plaine[Marais]"}));
}

TEST_F(Editor, ATreeNodeTheListLacksIsReported)
{
    Select("Montagnes", "Sommets");
    form.Tables = {plaine}; // the tree still shows Montagnes
    dialogs->answerMessage(ModalResult::Yes).answerMessage(ModalResult::OK);
    form.Supprimer1Click();
    EXPECT_EQ(Utf8(dialogs->messages().back().text), "BUG : Montagnes non reconnue pour suppression");
    EXPECT_EQ(form.Tables, (platform::Lines{plaine}));

    form.Tables = {"Plaine"};
    dialogs->answerMessage(ModalResult::OK);
    form.LoadTerrain("Plaine", "Herbes");
    EXPECT_EQ(dialogs->messages().back().text, "BUG : Terrain Herbes non reconnu");
}

TEST_F(Editor, RightClickSelectsTheNodeAndOpensTheMenu)
{
    form.resize(800, 600);
    form.TreeView->expandAll();
    const QRect r = form.TreeView->visualItemRect(Node("Plaine", "Marais"));
    ASSERT_TRUE(r.isValid());
    form.TreeViewMouseUp(Qt::RightButton, r.center().x(), r.center().y());
    EXPECT_EQ(form.Selected(), Node("Plaine", "Marais"));
    EXPECT_EQ(form.DieTypeText(), "1d4  ");
    EXPECT_TRUE(form.PopupMenu->isVisible());
    form.PopupMenu->hide();
}

TEST_F(Editor, EscapePressesAbandon)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form, &escape);
    EXPECT_EQ(form.modalResult(), ModalResult::Abort);
}

// ---------------------------------------------------------------------------------------------
class EditCycle : public Editor {
protected:
    void SetUp() override
    {
        Editor::SetUp();
        previous_ = ProgramDirectory();
        SetProgramDirectory(dir.path());
        original = plaine + "\r\n" + montagnes + "\r\n";
        WriteBytes(dir.file("Quelor.Dat"), original);
        tables = {plaine, montagnes};
    }
    void TearDown() override { SetProgramDirectory(previous_); }

    TempDir dir;
    std::string original;
    platform::Lines tables;

private:
    std::string previous_;
};

TEST_F(EditCycle, OkBacksUpAndRewritesTheFile)
{
    dialogs->answerForm([this](Form& f) {
        auto& editor = dynamic_cast<TFormConfigTables&>(f);
        EXPECT_EQ(editor.Tables, tables);
        EXPECT_EQ(editor.Selected(), nullptr);
        Select("Montagnes", "Sommets");
        Table().SetCell(1, 1, "Troll");
        editor.BitBtnOkClick();
        return editor.modalResult();
    });
    dialogs->answerMessage(ModalResult::OK);
    RunTableEditor(form, tables);

    const auto shown = dialogs->messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Sauvegarde du fichier " + dir.file("Quelor.Dat") + " en " + dir.file("Quelor.BAK"));
    EXPECT_EQ(ReadBytes(dir.file("Quelor.BAK")), original);
    EXPECT_EQ(tables, form.Tables);
    EXPECT_EQ(EntryText(TableEntry(TerrainPart(GetField(tables[1], 1), terrain_part::Table), 0)), "Troll");
    EXPECT_EQ(ReadBytes(dir.file("Quelor.Dat")), tables[0] + "\r\n" + tables[1] + "\r\n");
    EXPECT_EQ(tables[0], plaine); // the region never edited, byte for byte
}

TEST_F(EditCycle, AbandonDiscardsEverything)
{
    dialogs->answerForm([this](Form& f) {
        auto& editor = dynamic_cast<TFormConfigTables&>(f);
        Select("Montagnes", "Sommets");
        Table().SetCell(1, 1, "Troll");
        dialogs->answerInput(std::string("Vallée"));
        editor.NouvelleRgion1Click();
        return ModalResult::Abort;
    });
    RunTableEditor(form, tables);
    EXPECT_EQ(tables, (platform::Lines{plaine, montagnes}));
    EXPECT_EQ(ReadBytes(dir.file("Quelor.Dat")), original);
    EXPECT_FALSE(platform::FileExists(dir.file("Quelor.BAK")));
    EXPECT_TRUE(dialogs->messages().empty());
}

TEST_F(EditCycle, WithoutAFileTheEditorCreatesIt)
{
    platform::RemoveFile(dir.file("Quelor.Dat"));
    tables.clear();
    dialogs->answerForm([](Form& f) {
        auto& editor = dynamic_cast<TFormConfigTables&>(f);
        EXPECT_EQ(editor.TreeView->topLevelItemCount(), 0);
        return ModalResult::OK;
    });
    RunTableEditor(form, tables);
    EXPECT_TRUE(dialogs->messages().empty()); // nothing to back up
    EXPECT_EQ(ReadBytes(dir.file("Quelor.Dat")), "");
}

TEST_F(Editor, TypingTheDieTypeResizesTheTableAtEachKeystroke)
{
    form.show();
    form.MaskEditTypeDe->setFocus();
    form.MaskEditTypeDe->setText(QString());
    form.MaskEditTypeDe->setCursorPosition(0);
    struct Step {
        const char* key;
        const char* text;
        int rows;
    };
    const Step steps[] = {{"2", "2d   ", 2}, {"1", "2d1  ", 2}, {"2", "2d12 ", 24}};
    for (const Step& step : steps) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (step.key[0] - '0'), Qt::NoModifier, QString::fromLatin1(step.key));
        QApplication::sendEvent(form.MaskEditTypeDe, &press);
        EXPECT_EQ(form.DieTypeText(), step.text);
        EXPECT_EQ(Table().RowCount(), step.rows) << step.text;
    }
    form.hide();
}

TEST_F(Editor, RenamingThroughTheTreesLabelEditor)
{
    form.show();
    QTreeWidgetItem* node = Node("Plaine", "Marais");
    form.TreeView->editItem(node);
    auto* editor = form.TreeView->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QString::fromUtf8("Tourbière"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    for (int i = 0; i < 3; ++i) QApplication::processEvents(); // the editor closes, then the label is taken
    EXPECT_EQ(node->text(0), QString::fromUtf8("Tourbière"));
    EXPECT_EQ(TerrainIndex(form.Tables[0], Ansi("Tourbière")), 2);
    EXPECT_EQ(TerrainIndex(form.Tables[0], "Marais"), -1);
    form.hide();
}

TEST_F(Editor, AClickBesideTheNodesKeepsTheSelection)
{
    Select("Plaine", "Herbes");
    Table().SetCell(1, 4, "Troll");
    form.TreeView->clearSelection(); // what a click on the tree's empty part does
    EXPECT_EQ(form.Selected(), Node("Plaine", "Herbes"));
    ASSERT_EQ(form.TreeView->selectedItems().size(), 1);
    EXPECT_EQ(form.TreeView->selectedItems().front(), Node("Plaine", "Herbes"));
    EXPECT_EQ(Table().Cell(1, 4), "Troll"); // nothing reloaded
    form.BitBtnOkClick();
    EXPECT_EQ(EntryText(TableEntry(TerrainPart(Field("Plaine", "Herbes"), terrain_part::Table), 3)), "Troll");
}
