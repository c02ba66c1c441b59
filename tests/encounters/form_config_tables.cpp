// The table editor: the sorted tree, loading and storing terrains as the selection moves, the
// die type sizing the table, new regions and terrains, renaming, deleting, and the edit cycle
// that backs up and rewrites Quelor.Dat.
#include "common/FieldStrings.h"
#include "common/DataFiles.h"
#include "encounters/EncounterCommands.h"
#include "encounters/EncounterTables.h"
#include "encounters/RegionTree.h"
#include "encounters/StringGrid.h"
#include "encounters/UnitConfigTables.h"
#include "encounters/UnitInput.h"
#include "platform/Cp1252.h"
#include "platform/Text.h"
#include "tests/encounters/TableText.h"
#include "tests/support/TestSupport.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest/QTest>
#include <cstdio>
#include <filesystem>
#include <functional>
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
using namespace table_text;

namespace {

// The tree as "Region[Terrain,Terrain]" per top-level node (UTF-8).
std::vector<std::string> Tree(const QTreeWidget& tree)
{
    // Nodes are read in display order, so comparing the result checks sorting as well as labels. A
    // region without terrains gives "Zone[]". Two nodes with one name both appear, since nothing
    // is looked up by name here. It shows the tree alone: the list behind it has to be checked
    // separately.
    std::vector<std::string> nodes;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* region = tree.topLevelItem(i);
        std::string text = region->text(0).toStdString() + "[";
        for (int k = 0; k < region->childCount(); ++k) text += (k ? "," : "") + region->child(k)->text(0).toStdString();
        nodes.push_back(text + "]");
    }
    return nodes;
}

// Drives one form by calling its handlers and grids directly. Dialog answers are queued before the
// action that opens the dialogs, and what was shown is read back afterwards. GoogleTest builds a
// new fixture for each test, so edits never carry over. `dialogs` is declared before `form`, so it
// is constructed first and destroyed last.
class Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        plaine = platform::ReadLines(std::string(QUELOR_FIXTURES) + "/Plaine.Dat")[0];
        // Sommets is complete: two entries for 1d2, and "1d6" followed by six separators, which
        // makes seven hour cells. Cols stops after its die type, so tests can also load a terrain
        // that has neither a table nor hours.
        montagnes = "Montagnes" + E + "Sommets" + S + "1d2  " + S + "1" + K + "Yeti" + N + "2" + K + "Aigle" + S + "1d6"
            + std::string(6, HourSeparator) + E + "Cols" + S + "1d20 ";
        // The list has to be filled before the form is activated, because activation builds the
        // tree from it. Assigning Tables later leaves the tree as it was until the next
        // FormActivate.
        form.Tables = {plaine, montagnes};
        form.FormActivate();
    }

    QTreeWidgetItem* Node(const std::string& region, const std::string& terrain = {})
    {
        // Looks the node up by its labels at each call, so tests need not hold a pointer across a
        // rename or a rebuild. EXPECT_NE records a failure without ending the test, and the null
        // pointer is then returned to the caller. Where two regions share a name, tests take nodes
        // by position instead.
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
        // Reads the list and not the grids, so a cell just changed does not show here until the
        // form has stored the terrain. With two lines of one name RegionIndex gives the later one;
        // a region without a line gives an empty string.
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
    EXPECT_EQ(items,
        (QStringList{QString::fromUtf8("Nouvelle &Région"), "Nouveau &Terrain", "Re&nommer...", "-", "&Supprimer", "-",
            "&Annuler"}));
    EXPECT_EQ(fresh.Annuler1->shortcut(), QKeySequence(QKeySequence::Undo));
    EXPECT_TRUE(fresh.actions().contains(fresh.Annuler1)); // Ctrl+Z in the whole dialog

    fresh.BitBtnHelpClick();
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].helpContext, "IDH_ConfigQuelor");
}

TEST_F(Editor, TreeIsInFrenchOrderWithNothingSelected)
{
    form.Tables = {"plaine" + E + "b" + E + "B" + E + Ansi("é") + E + "a", "Zone", Ansi("Éboulis"), plaine,
        "Plaine du Nord", "Ville" + E + "Rues" + E + Ansi("Égouts")};
    form.FormActivate();
    EXPECT_EQ(Tree(*form.TreeView),
        (std::vector<std::string>{"Éboulis[]", "plaine[a,b,B,é]", "Plaine[Herbes,Marais]", "Plaine du Nord[]",
            "Ville[Égouts,Rues]", "Zone[]"}));
    EXPECT_EQ(form.Selected(), nullptr);
    EXPECT_TRUE(form.TreeView->selectedItems().isEmpty());
    EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(Editor, SelectingATerrainLoadsIt)
{
    Select("Plaine", "Herbes");
    EXPECT_EQ(form.DieTypeText(), "1d6  ");
    // Row 0 of the grid is the title row, so a die type with n totals gives n + 1 rows: 7 for 1d6,
    // 5 for 1d4, 21 for 1d20. Entry i of the stored table is therefore shown in row i + 1.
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

    // Left without a change, the terrain keeps every byte (its table has four entries of six).
    Select("Plaine", "Marais");
    // Herbes was shown in six rows but has four entries. Rebuilding it on leaving would add two
    // empty entries and change the line, so equality shows that a terrain nobody edited is not
    // rewritten.
    EXPECT_EQ(form.Tables[0], plaine);
    EXPECT_EQ(form.DieTypeText(), "1d4  ");
    EXPECT_EQ(Table().RowCount(), 5);
    EXPECT_EQ(Table().Cell(1, 2), "Crocodile");
    for (int c = 0; c < 7; ++c) EXPECT_EQ(Hours().Cell(c, 1), "") << c;

    // A terrain that is its name alone.
    Select("Montagnes", "Cols");
    EXPECT_EQ(form.DieTypeText(), "1d20 ");
    // In this fixture Cols has a die type but no table, so the twenty blank rows come from the die
    // type alone.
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
    // Grid row 4 is entry 3 of the stored table, because the title row is not stored. The hour
    // columns need no such shift: column 4 is cell 4.
    EXPECT_EQ(EntryText(TableEntry(TerrainPart(herbes, terrain_part::Table), 3)), "Troll");
    EXPECT_EQ(HourCell(TerrainPart(herbes, terrain_part::Hours), 4), "3");
    // Nothing else of the lines changed.
    EXPECT_EQ(form.Tables[1], montagnes);
    EXPECT_EQ(GetField(form.Tables[0], 2), GetField(plaine, 2));
    // The region name, Herbes and Marais: the edited terrain replaced its own field and was not
    // appended as a second Herbes.
    EXPECT_EQ(FieldCount(form.Tables[0]), 3);
}

TEST_F(Editor, LeavingATerrainStoresItWhateverComesNext)
{
    // `next` names the way of leaving in failure messages, and `go` performs it. Each case starts
    // from the same unsaved edits, so the checks after go() are the same whichever way the terrain
    // was left.
    struct Case {
        const char* next;
        std::function<void()> go;
    };
    const Case cases[] = {
        {"its region", [this] { Select("Plaine"); }},
        {"another region", [this] { Select("Montagnes"); }},
        {"a new region",
            [this] {
                // The answer is queued first because the handler opens its input box, and needs
                // the reply, before it returns.
                dialogs->answerInput(Ansi("Vallée"));
                form.NouvelleRgion1Click();
            }},
        {"its region by a right click, then a new terrain",
            [this] {
                form.resize(800, 600);
                // The click is aimed at the middle of the node's rectangle, so the form has to
                // find the node from coordinates as it would for a real mouse. The menu this opens
                // is hidden again before the next step.
                const QRect r = form.TreeView->visualItemRect(Node("Plaine"));
                form.TreeViewMouseUp(Qt::RightButton, r.center().x(), r.center().y());
                form.PopupMenu->hide();
                dialogs->answerForm([](Form& f) {
                    dynamic_cast<TFormInput&>(f).EditEntree->setText("Tourbe");
                    return ModalResult::OK;
                });
                form.NouveauTerrain1Click();
            }},
        {"OK", [this] { form.BitBtnOkClick(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        // The list is reset for each case. It would otherwise still hold the Troll stored by the
        // previous one, and the checks below would pass even if this way of leaving stored
        // nothing.
        form.Tables = {plaine, montagnes};
        form.FormActivate();
        Select("Plaine", "Herbes");
        Table().SetCell(1, 4, "Troll");
        Hours().SetCell(4, 1, "3");
        c.go();
        const std::string herbes = Field("Plaine", "Herbes");
        EXPECT_EQ(EntryText(TableEntry(TerrainPart(herbes, terrain_part::Table), 3)), "Troll");
        EXPECT_EQ(HourCell(TerrainPart(herbes, terrain_part::Hours), 4), "3");
        EXPECT_EQ(form.Tables[1], montagnes);
    }

    // On a region the terrain controls are empty and take no typing.
    Select("Montagnes");
    EXPECT_EQ(form.DieTypeText(), " d   ");
    // An empty table is still the title row plus one blank row, never the title row alone. A new
    // terrain and a freshly opened form look the same.
    EXPECT_EQ(Table().RowCount(), 2);
    EXPECT_EQ(Table().Cell(1, 1), "");
    for (int c = 0; c < 7; ++c) EXPECT_EQ(Hours().Cell(c, 1), "") << c;
    EXPECT_FALSE(form.MaskEditTypeDe->isEnabled());
    EXPECT_FALSE(Table().isEnabled());
    EXPECT_FALSE(Hours().isEnabled());
}

TEST_F(Editor, OkStoresTheSelectedTerrain)
{
    Select("Montagnes", "Sommets");
    Table().SetCell(1, 2, "Griffon");
    // The new die type comes before the cells of row 3: Sommets opens with 1d2 and two rows, and
    // it is 1d3 that creates the third. The stored text is padded to the five places of the box,
    // "1d3  ".
    form.MaskEditTypeDe->setText("1d3");
    Table().SetCell(0, 3, "3");
    Table().SetCell(1, 3, "Ours");
    form.BitBtnOkClick();
    EXPECT_EQ(Field("Montagnes", "Sommets"),
        "Sommets" + S + "1d3  " + S + "1" + K + "Yeti" + N + "2" + K + "Griffon" + N + "3" + K + "Ours" + S + "1d6"
            + std::string(6, HourSeparator));
    EXPECT_EQ(form.Tables[0], plaine);
}

TEST_F(Editor, DieTypeSizesTheTable)
{
    Select("Montagnes", "Cols");
    TStringGrid& grid = Table();
    const int w = grid.width();
    form.MaskEditTypeDe->setText("1d20");
    EXPECT_EQ(form.DieTypeText(), "1d20 ");
    // The rows are the possible totals plus the title row. XdY runs from X to X times Y: 2d6 gives
    // 2 to 12, so 11 totals and 12 rows, and 1d100 gives 101 rows.
    EXPECT_EQ(grid.RowCount(), 21);
    // The second column takes what the first one leaves. A table too long for the grid gives up 22
    // pixels instead of 5, and the difference comes back as soon as a shorter die type makes the
    // table fit again, as 1d6 does next.
    EXPECT_EQ(grid.ColWidth(1), w - 30 - 22); // room for the scroll bar
    form.MaskEditTypeDe->setText("1d6");
    EXPECT_EQ(grid.RowCount(), 7);
    EXPECT_EQ(grid.ColWidth(1), w - 30 - 5);
    form.MaskEditTypeDe->setText("2d6");
    EXPECT_EQ(grid.RowCount(), 12);
    form.MaskEditTypeDe->setText("1d100");
    EXPECT_EQ(grid.RowCount(), 101);
    EXPECT_EQ(grid.ColWidth(1), w - 30 - 22);

    // Not a die type (yet): one row and the wide column. The row keeps its entry.
    grid.SetCell(0, 1, "1");
    grid.SetCell(1, 1, "Orque");
    form.MaskEditTypeDe->setText("1d");
    EXPECT_EQ(form.DieTypeText(), "1d   ");
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cell(0, 1), "1");
    EXPECT_EQ(grid.Cell(1, 1), "Orque");
    EXPECT_EQ(grid.ColWidth(1), w - 30 - 5);
    // Zero dice have no totals, so 0d6 counts as no die type although it fills the mask, and the
    // table falls back to one row.
    form.MaskEditTypeDe->setText("0d6");
    EXPECT_EQ(grid.RowCount(), 2);
    // The mask takes digits only where digits go.
    form.MaskEditTypeDe->setText("xd6");
    EXPECT_NE(form.DieTypeText().substr(0, 1), "x");
}

TEST_F(Editor, NewRegion)
{
    // A refused name is asked for again; cancelled or emptied then, nothing is made.
    dialogs->answerInput("Plaine@Nord").answerMessage(ModalResult::OK).answerInput(std::nullopt);
    dialogs->answerInput(std::string("Plaine")).answerMessage(ModalResult::OK).answerInput(std::string());
    dialogs->answerInput(std::nullopt).answerInput(std::string()); // cancelled, empty: nothing
    // Four calls use up the queue: a forbidden name, its message and a cancel; an existing name,
    // its message and an empty reply; then a plain cancel and a plain empty reply. That makes 3 +
    // 3 + 1 + 1 = 8 dialogs, which fixes the positions checked below.
    for (int i = 0; i < 4; ++i) form.NouvelleRgion1Click();
    EXPECT_EQ(dialogs->pending(), 0u);
    const auto shown = dialogs->shown();
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[0].what, "input");
    EXPECT_EQ(Utf8(shown[0].title), "Nouvelle région");
    EXPECT_EQ(Utf8(shown[0].text), "Entrez le nom de la nouvelle région");
    EXPECT_EQ(Utf8(shown[1].text), "Vous ne devez pas utiliser les caractères [, ], $, # et @ dans le nom");
    EXPECT_EQ(shown[1].kind, MsgKind::Plain);
    EXPECT_EQ(shown[2].what, "input");
    EXPECT_EQ(Utf8(shown[4].text), "La région Plaine existe déjà !");
    EXPECT_EQ(shown[5].what, "input");
    EXPECT_EQ(form.Tables, (platform::Lines{plaine, montagnes}));
    EXPECT_EQ(form.Selected(), nullptr);

    dialogs->clear();
    dialogs->answerInput(Ansi("Vallée"));
    form.NouvelleRgion1Click();
    ASSERT_EQ(form.Tables.size(), 3u);
    // A new region is a line holding just its name, with no separator after it. It goes to the end
    // of the list, and the sorting happens in the tree alone.
    EXPECT_EQ(form.Tables[2], Ansi("Vallée"));
    ASSERT_NE(form.Selected(), nullptr);
    EXPECT_EQ(Utf8(NodeName(form.Selected())), "Vallée");
    EXPECT_EQ(Tree(*form.TreeView),
        (std::vector<std::string>{"Montagnes[Cols,Sommets]", "Plaine[Herbes,Marais]", "Vallée[]"}));
}

TEST_F(Editor, NewTerrain)
{
    // Nothing selected: nothing asked.
    form.NouveauTerrain1Click();
    EXPECT_TRUE(dialogs->shown().empty());

    // `shown`: what the box holds when it opens.
    auto answer = [this](const std::string& name, bool cancel = false, const std::string& shown = "") {
        // Captures by copy, because the function runs later, when the form opens. By then the
        // arguments of answer(), often temporary strings, no longer exist.
        dialogs->answerForm([=](Form& f) {
            auto& input = dynamic_cast<TFormInput&>(f);
            EXPECT_EQ(input.windowTitle(), "Nouveau Terrain");
            EXPECT_EQ(Utf8(platform::FromQ(input.LabelTexte->text())),
                "Entrez le nom du nouveau terrain pour la région Plaine");
            EXPECT_EQ(platform::FromQ(input.EditEntree->text()), shown);
            input.EditEntree->setText(ToQ(name));
            // Cancelling leaves the typed name in the box, so the caller has to go by the result
            // and not by the text being empty.
            if (cancel) input.ButtonAnnulerClick();
            return cancel ? ModalResult::Abort : ModalResult::OK;
        });
    };
    Select("Plaine", "Herbes");
    Table().SetCell(1, 4, "Troll");
    // Refused, then asked again with the name as typed, then cancelled.
    answer("Marais");
    // The queue has to follow the order of the dialogs: the input form, the refusal message, then
    // the form again. One answer too many would show in the pending() check after the three
    // clicks.
    dialogs->answerMessage(ModalResult::OK);
    answer("Marais", true, "Marais");
    form.NouveauTerrain1Click();
    answer("a#b");
    dialogs->answerMessage(ModalResult::OK);
    answer("a#b", true, "a#b");
    form.NouveauTerrain1Click();
    answer("Tourbe", true);
    form.NouveauTerrain1Click();
    EXPECT_EQ(dialogs->pending(), 0u);
    const auto refused = dialogs->messages();
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(Utf8(refused[0].text), "Le terrain Marais existe déjà pour la région Plaine");
    EXPECT_EQ(Utf8(refused[1].text), "Vous ne devez pas utiliser les caractères [, ], $, # et @ dans le nom");
    // Herbes still has an unsaved Troll in its grid. Refused and cancelled names leave the
    // selection where it is, so nothing has been stored and the line is still the original.
    EXPECT_EQ(form.Tables[0], plaine);

    // A name that another region has is accepted; the terrain selected before is stored.
    answer("Cols");
    // Names have to be unique within their region only, so the Cols of Montagnes does not matter.
    // Success selects the new node, and moving the selection is what stores the edit pending in
    // Herbes.
    form.NouveauTerrain1Click();
    EXPECT_EQ(Utf8(NodeName(form.Selected())), "Cols");
    EXPECT_EQ(NodeName(form.Selected()->parent()), "Plaine");
    EXPECT_EQ(EntryText(TableEntry(TerrainPart(Field("Plaine", "Herbes"), terrain_part::Table), 3)), "Troll");
    // Until it is stored the new terrain is its bare name, appended as the last field. The tree
    // shows it first among its region's terrains, so a node's position says nothing about its
    // field index.
    EXPECT_EQ(GetField(form.Tables[0], 3), "Cols");
    EXPECT_EQ(form.DieTypeText(), " d   ");
    EXPECT_EQ(Table().RowCount(), 2);
    EXPECT_EQ(Table().Cell(1, 1), "");
    for (int c = 0; c < 7; ++c) EXPECT_EQ(Hours().Cell(c, 1), "");
    EXPECT_EQ(
        Tree(*form.TreeView), (std::vector<std::string>{"Montagnes[Cols,Sommets]", "Plaine[Cols,Herbes,Marais]"}));

    // OK at once stores it with the empty die type, one empty entry and seven empty cells.
    form.BitBtnOkClick();
    EXPECT_EQ(Field("Plaine", "Cols"), "Cols" + S + " d   " + S + K + S + std::string(6, HourSeparator));
    EXPECT_EQ(form.Tables[1], montagnes);
}

// A refused name used to end the question: what was typed had to be typed again.
TEST_F(Editor, ARefusedTerrainNameIsAskedAgainAsTyped)
{
    // `typed` is refused with `message`. When the box opens again `marked` is the text selected in
    // it, and `fix` corrects the name using that selection. `made` is the name that must result.
    struct Case {
        const char* what;
        std::string typed;
        const char* message; // UTF-8
        const char* marked; // selected when asked again
        std::function<void(QLineEdit&)> fix;
        std::string made;
    };
    const Case cases[] = {
        {"a forbidden character", "Tou#rbe", "Vous ne devez pas utiliser les caractères [, ], $, # et @ dans le nom",
            "#", [](QLineEdit& e) { e.del(); }, "Tourbe"},
        {"a name the region has", "Marais", "Le terrain Marais existe déjà pour la région Plaine", "Marais",
            [](QLineEdit& e) {
                // The whole name is selected at this point and inserting would replace it. Moving
                // to the end without selecting drops the selection, so " Sud" is appended and
                // gives "Marais Sud".
                e.end(false);
                e.insert(" Sud");
            },
            "Marais Sud"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.Tables = {plaine, montagnes};
        form.FormActivate();
        dialogs->clear();
        Select("Plaine");
        // Capturing by reference works here because the function runs inside NouveauTerrain1Click
        // below, while `c` is still in scope. It clicks the real OK button and returns the result
        // the form set for itself, so the button is tested too.
        dialogs->answerForm([&](Form& f) {
            auto& input = dynamic_cast<TFormInput&>(f);
            input.EditEntree->setText(ToQ(c.typed));
            input.ButtonOk->click();
            return input.modalResult();
        });
        dialogs->answerMessage(ModalResult::OK);
        dialogs->answerForm([&](Form& f) {
            auto& input = dynamic_cast<TFormInput&>(f);
            EXPECT_EQ(platform::FromQ(input.EditEntree->text()), c.typed);
            // For a forbidden character just that character is selected, so a single delete turns
            // "Tou#rbe" into "Tourbe". For a name already taken the whole of it is selected.
            EXPECT_EQ(input.EditEntree->selectedText(), c.marked);
            c.fix(*input.EditEntree);
            input.ButtonOk->click();
            return input.modalResult();
        });
        form.NouveauTerrain1Click();
        EXPECT_EQ(dialogs->pending(), 0u);
        const auto shown = dialogs->messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(Utf8(shown[0].text), c.message);
        ASSERT_NE(form.Selected(), nullptr);
        EXPECT_EQ(NodeName(form.Selected()), c.made);
        // Field 3 follows the region name, Herbes and Marais: the new terrain was appended after
        // them.
        EXPECT_EQ(TerrainIndex(form.Tables, "Plaine", c.made), 3);
    }

    // Closed by the title bar on a refused name: told, not asked again, nothing made.
    dialogs->clear();
    dialogs->answerForm([](Form& f) {
        dynamic_cast<TFormInput&>(f).EditEntree->setText("a@b");
        return ModalResult::Cancel;
    });
    dialogs->answerMessage(ModalResult::OK);
    form.NouveauTerrain1Click();
    EXPECT_EQ(dialogs->pending(), 0u);
    // The region name, Herbes, Marais, and the "Marais Sud" made by the last case of the loop,
    // whose list is still in use. A fifth field would mean that the refused "a@b" had been
    // created.
    EXPECT_EQ(FieldCount(form.Tables[0]), 4);
}

// Nothing told the user that a name typed into a table would never reach the sheet.
TEST_F(Editor, StoringATableWarnsOfTheMonstersTheDatabaseLacks)
{
    // Contains the monsters of both fixture regions, so any name reported below was put there by
    // the test itself. The form is given its address only, so the object has to live for as long
    // as the form may check names against it.
    const TMonsterDatabase database(
        platform::Lines{"Orque", "Gobelin", "Hobgobelin", "Loup", "Sangsue", "Crocodile", "Yeti", "Aigle"});
    form.Monsters = &database;
    const std::string several
        = "Ces monstres de la table Plaine@Herbes ne sont pas dans la base des monstres : un tirage "
          "qui les rencontre ne les ajoutera pas à la feuille.";
    Select("Plaine", "Herbes");
    // One cell can name several monsters. Of these three Orque is known, so Rat geant and Troll
    // are reported. Troll appears again in row 6 but is listed once, and the reference to another
    // table in row 3 is not taken for a monster.
    Table().SetCell(1, 2, "$1d3$Rat geant[1]$Orque[2]$Troll[3]");
    Table().SetCell(1, 6, "Troll");
    dialogs->answerMessage(ModalResult::OK);
    Select("Montagnes", "Sommets"); // stores Herbes
    auto shown = dialogs->messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, MsgKind::Warning);
    EXPECT_EQ(Utf8(shown[0].title), "Avertissement");
    EXPECT_EQ(Utf8(shown[0].text), several + "\nRat geant\nTroll");
    // The warning does not hold back the store: the unknown name is in the list, at entry 5 for
    // row 6.
    EXPECT_EQ(EntryText(TableEntry(TerrainPart(Field("Plaine", "Herbes"), terrain_part::Table), 5)), "Troll"); // kept

    // Known names, and names already told of in this showing, are not told again.
    Table().SetCell(1, 1, "Aigle");
    Select("Plaine", "Herbes");
    Table().SetCell(1, 4, "Dahu");
    dialogs->answerMessage(ModalResult::OK);
    form.BitBtnOkClick();
    shown = dialogs->messages();
    // messages() keeps growing, so this is the first warning plus one more. Aigle is in the
    // database and Sommets was stored silently. Herbes still contains Rat geant and Troll, but
    // Dahu alone is new, hence the singular wording.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(Utf8(shown[1].text),
        "Le monstre Dahu de la table Plaine@Herbes n'est pas dans la base des monstres : un "
        "tirage qui le rencontre ne l'ajoutera pas à la feuille.");

    // Next showing: a table only looked at says nothing; edited, it names all its unknown monsters.
    dialogs->clear();
    // Activation starts a new showing and forgets which names were already reported. The check is
    // tied to storing, so selecting Herbes and leaving it unchanged stays silent.
    form.FormActivate();
    Select("Plaine", "Herbes");
    Select("Plaine", "Marais");
    EXPECT_TRUE(dialogs->messages().empty());
    Select("Plaine", "Herbes");
    // Changing an hour cell is enough to have the whole terrain stored and its table checked
    // again. The names come in the order of their first appearance: row 2 gives Rat geant and
    // Troll, row 4 gives Dahu, and the Troll of row 6 is a repeat.
    Hours().SetCell(3, 1, "4");
    dialogs->answerMessage(ModalResult::OK);
    Select("Plaine", "Marais");
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(Utf8(dialogs->messages()[0].text), several + "\nRat geant\nTroll\nDahu");

    // Without a database nothing is checked.
    form.Monsters = nullptr;
    dialogs->clear();
    Table().SetCell(1, 1, "Chimère");
    Select("Plaine", "Herbes");
    EXPECT_TRUE(dialogs->messages().empty());
}

TEST_F(Editor, RenamingInPlace)
{
    // Refused: the label goes back, the list is unchanged.
    std::string s = "Plaine@Nord";
    dialogs->answerMessage(ModalResult::OK);
    // `s` works both ways: it carries the typed label in and, when that is refused, the old name
    // back out. The node's own text has to be put back as well, which the next two checks cover
    // separately.
    form.TreeViewEdited(Node("Plaine"), s);
    EXPECT_EQ(s, "Plaine");
    EXPECT_EQ(Node("Plaine")->text(0), "Plaine");
    EXPECT_EQ(
        Utf8(dialogs->messages().at(0).text), "Vous ne devez pas utiliser les caractères [, ], $, # et @ dans le nom");
    EXPECT_EQ(form.Tables[0], plaine);

    // A terrain: its name in its field, nothing else.
    s = "Prairie";
    form.TreeViewEdited(Node("Plaine", "Herbes"), s);
    // The expected line is built from the original by replacing part 0 of field 1, so a change to
    // the die type, the table, the hours or the other terrain would show. The tree is sorted
    // again, which moves Prairie behind Marais.
    EXPECT_EQ(form.Tables[0], SetField(plaine, 1, SetField(GetField(plaine, 1), 0, "Prairie", TerrainPartSeparator)));
    EXPECT_EQ(Tree(*form.TreeView), (std::vector<std::string>{"Montagnes[Cols,Sommets]", "Plaine[Marais,Prairie]"}));

    // The name of another region, or of another terrain of the region, is refused: the
    // lookups would only find the later one and the earlier would be out of reach.
    s = "Plaine";
    dialogs->answerMessage(ModalResult::OK);
    form.TreeViewEdited(Node("Montagnes"), s);
    EXPECT_EQ(s, "Montagnes");
    EXPECT_EQ(Utf8(dialogs->messages().back().text), "La région Plaine existe déjà !");
    s = "Marais";
    dialogs->answerMessage(ModalResult::OK);
    form.TreeViewEdited(Node("Plaine", "Prairie"), s);
    EXPECT_EQ(s, "Prairie");
    EXPECT_EQ(Utf8(dialogs->messages().back().text), "Le terrain Marais existe déjà pour la région Plaine");
    EXPECT_EQ(form.Tables[1], montagnes);
    // A terrain may take the name of a terrain of another region.
    s = "Cols";
    form.TreeViewEdited(Node("Plaine", "Prairie"), s);
    // Still field 1: a rename changes the name where it stands, whatever place the sorted tree
    // gives the node.
    EXPECT_EQ(TerrainIndex(form.Tables[0], "Cols"), 1);

    // An empty name would hide the terrains after it: refused.
    s = "";
    dialogs->answerMessage(ModalResult::OK);
    form.TreeViewEdited(Node("Plaine", "Marais"), s);
    EXPECT_EQ(s, "Marais");
    EXPECT_EQ(FieldCount(form.Tables[0]), 3);
}

// Renaming "Plaine/Marais" left "#Plaine@Marais" in the other tables, and the next draw in
// them stopped.
TEST_F(Editor, RenamingCarriesTheReferencesOfEveryTableAndAnnulerUndoesIt)
{
    const std::string nord = "Nord" + E + Ansi("Tourbières") + S + "1d2  " + S + "1" + K + "#Plaine@Marais" + N + "2"
        + K + "Orque" + S + "1d6";
    const platform::Lines original = {plaine, montagnes, nord};
    form.Tables = original;
    form.FormActivate();
    auto undoLabel = [this] {
        emit form.PopupMenu->aboutToShow();
        return form.Annuler1->text().toStdString();
    };
    EXPECT_EQ(undoLabel(), "&Annuler");
    form.Annuler1->trigger(); // nothing to undo: nothing done
    EXPECT_EQ(form.Tables, original);

    // Through the menu's input box, which says that the references follow.
    Select("Plaine", "Marais");
    dialogs->answerForm([](Form& f) {
        auto& input = dynamic_cast<TFormInput&>(f);
        EXPECT_EQ(input.windowTitle(), "Renommer le terrain");
        EXPECT_EQ(Utf8(platform::FromQ(input.LabelTexte->text())),
            "Nouveau nom du terrain Marais de la région Plaine (les renvois #Plaine@Marais de toutes les tables "
            "suivront le nouveau nom)");
        EXPECT_EQ(input.EditEntree->text(), "Marais");
        EXPECT_EQ(input.EditEntree->selectedText(), "Marais");
        input.EditEntree->setText("Tourbe");
        input.ButtonOk->click();
        return input.modalResult();
    });
    form.Renommer1Click();
    EXPECT_EQ(dialogs->pending(), 0u);
    EXPECT_EQ(Tree(*form.TreeView),
        (std::vector<std::string>{"Montagnes[Cols,Sommets]", "Nord[Tourbières]", "Plaine[Herbes,Tourbe]"}));
    EXPECT_EQ(NodeName(form.Selected()), "Tourbe");
    EXPECT_EQ(EntryText(TableEntry(TerrainPart(Field("Plaine", "Herbes"), terrain_part::Table), 2)), "#Plaine@Tourbe");
    EXPECT_EQ(EntryText(TableEntry(TerrainPart(Field("Nord", Ansi("Tourbières")), terrain_part::Table), 0)),
        "#Plaine@Tourbe");
    EXPECT_EQ(undoLabel(), "&Annuler le renommage du terrain Marais en Tourbe");

    // In place, a region; the terrain shown follows.
    Select("Plaine", "Herbes");
    EXPECT_EQ(Table().Cell(1, 3), "#Plaine@Tourbe");
    std::string s = "Plaine & Co";
    form.TreeViewEdited(Node("Plaine"), s);
    EXPECT_EQ(Table().Cell(1, 3), "#Plaine & Co@Tourbe");
    EXPECT_EQ(EntryText(TableEntry(TerrainPart(Field("Nord", Ansi("Tourbières")), terrain_part::Table), 0)),
        "#Plaine & Co@Tourbe");
    EXPECT_EQ(undoLabel(), "&Annuler le renommage de la région Plaine en Plaine && Co");

    // Annuler, the last first: the names, the references, the terrain shown.
    form.Annuler1->trigger();
    EXPECT_EQ(Table().Cell(1, 3), "#Plaine@Tourbe");
    EXPECT_EQ(NodeName(form.Selected()->parent()), "Plaine");
    form.Annuler1->trigger();
    EXPECT_EQ(Table().Cell(1, 3), "#Plaine@Marais");
    EXPECT_EQ(Tree(*form.TreeView),
        (std::vector<std::string>{"Montagnes[Cols,Sommets]", "Nord[Tourbières]", "Plaine[Herbes,Marais]"}));
    EXPECT_EQ(NodeName(form.Selected()), "Herbes");
    EXPECT_EQ(undoLabel(), "&Annuler");
    form.BitBtnOkClick();
    EXPECT_EQ(form.Tables, original); // every byte
    EXPECT_TRUE(dialogs->messages().empty());
}

// The menu's rename asks again for a refused name; an answer left empty renames nothing.
TEST_F(Editor, RenamingThroughTheMenu)
{
    form.Renommer1Click(); // nothing selected: nothing asked
    EXPECT_TRUE(dialogs->shown().empty());

    Select("Montagnes");
    dialogs->answerForm([](Form& f) {
        auto& input = dynamic_cast<TFormInput&>(f);
        EXPECT_EQ(Utf8(platform::FromQ(input.windowTitle())), "Renommer la région");
        EXPECT_EQ(Utf8(platform::FromQ(input.LabelTexte->text())),
            "Nouveau nom de la région Montagnes (les renvois #Montagnes@… de toutes les tables suivront le nouveau "
            "nom)");
        input.EditEntree->setText("Plaine");
        input.ButtonOk->click();
        return input.modalResult();
    });
    dialogs->answerMessage(ModalResult::OK);
    dialogs->answerForm([](Form& f) {
        auto& input = dynamic_cast<TFormInput&>(f);
        EXPECT_EQ(input.EditEntree->text(), "Plaine"); // as typed
        input.EditEntree->setText("Alpes");
        input.ButtonOk->click();
        return input.modalResult();
    });
    form.Renommer1Click();
    EXPECT_EQ(dialogs->pending(), 0u);
    EXPECT_EQ(Utf8(dialogs->messages().at(0).text), "La région Plaine existe déjà !");
    EXPECT_EQ(GetField(form.Tables[1], 0), "Alpes");
    EXPECT_EQ(NodeName(form.Selected()), "Alpes");

    dialogs->answerForm([](Form& f) {
        dynamic_cast<TFormInput&>(f).ButtonAnnulerClick();
        return ModalResult::Abort;
    });
    form.Renommer1Click();
    EXPECT_EQ(GetField(form.Tables[1], 0), "Alpes");
}

// Tab, Shift+Tab and their Ctrl forms went from cell to cell inside the grids, round and round:
// the die type and the buttons could not be reached from the keyboard.
TEST_F(Editor, TabLeavesTheGridsAndReachesEveryControl)
{
    form.show();
    QApplication::setActiveWindow(&form);
    Select("Plaine", "Herbes"); // the terrain's controls take the focus
    // The control holding the focus, a cell editor counted as its grid.
    auto focused = [this]() -> QWidget* {
        QWidget* w = QApplication::focusWidget();
        while (w && w != Table().parentWidget() && w->parentWidget() != &form && w != &Table() && w != &Hours())
            w = w->parentWidget();
        return w;
    };
    auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    };

    // The whole round, each way, from the tree.
    QWidget* const round[] = {form.TreeView, form.MaskEditTypeDe, &Table(), &Hours(), form.BitBtnOk, form.BitBtnAbandon,
        form.BitBtnHelp, form.ButtonImporter, form.ButtonExporter};
    const int n = static_cast<int>(std::size(round));
    form.TreeView->setFocus();
    for (int i = 1; i <= n; ++i) {
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), round[i % n]) << "Tab " << i;
    }
    for (int i = n - 1; i >= 0; --i) {
        press(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), round[i]) << "Shift+Tab " << i;
    }

    // Out of each grid, from the grid or from its open cell editor, by every form of the key.
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool forward;
    };
    const Case cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, true},
        {"Shift+Tab", Qt::Key_Tab, Qt::ShiftModifier, false},
        {"Backtab", Qt::Key_Backtab, Qt::ShiftModifier, false},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, true},
        {"Ctrl+Shift+Tab", Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, false},
        {"Ctrl+Backtab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, false},
    };
    for (const Case& c : cases)
        for (TStringGrid* grid : {&Table(), &Hours()})
            for (bool editing : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + (grid == &Table() ? " table" : " horaires")
                    + (editing ? ", cellule ouverte" : ""));
                grid->setFocus();
                grid->setCurrentCell(0, 1);
                grid->setCurrentCell(0, 0); // the current cell changes: its editor opens
                ASSERT_EQ(QApplication::focusWidget()->parentWidget(), grid->viewport());
                if (!editing) press(Qt::Key_Escape); // the editor closes, the grid keeps the focus
                ASSERT_EQ(QApplication::focusWidget() == grid, !editing);
                press(c.key, c.modifiers);
                QWidget* const expected[2][2] = {{form.MaskEditTypeDe, &Hours()}, {&Table(), form.BitBtnOk}};
                EXPECT_EQ(focused(), expected[grid == &Hours()][c.forward]);
                EXPECT_EQ(grid->indexWidget(grid->currentIndex()), nullptr); // its editor closed
                EXPECT_NE(form.modalResult(), ModalResult::Abort);
            }

    // Inside, Enter and the arrows move; what was typed is kept.
    Table().setFocus();
    Table().setCurrentCell(0, 1);
    Table().setCurrentCell(0, 0);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1-2"));
    press(Qt::Key_Return);
    EXPECT_EQ(Table().currentRow(), 0);
    EXPECT_EQ(Table().currentColumn(), 1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Troll"));
    press(Qt::Key_Enter);
    EXPECT_EQ(Table().currentRow(), 1);
    EXPECT_EQ(Table().currentColumn(), 0);
    press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Table().currentRow(), 0);
    EXPECT_EQ(Table().currentColumn(), 1);
    press(Qt::Key_Down);
    EXPECT_EQ(Table().currentRow(), 1);
    EXPECT_EQ(focused(), &Table());
    EXPECT_EQ(Table().Cell(0, 1), "1-2");
    EXPECT_EQ(Table().Cell(1, 1), "Troll");
    // The last cell of the hour row stays where it is.
    Hours().setFocus();
    Hours().setCurrentCell(0, HourCellCount - 1);
    press(Qt::Key_Return);
    EXPECT_EQ(Hours().currentColumn(), HourCellCount - 1);
    EXPECT_EQ(focused(), &Hours());
    EXPECT_NE(form.modalResult(), ModalResult::OK); // Enter in a grid is no OK

    form.BitBtnOkClick();
    const std::string table = TerrainPart(Field("Plaine", "Herbes"), terrain_part::Table);
    EXPECT_EQ(TableEntry(table, 0), "1-2" + K + "Troll");
    form.hide();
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
    EXPECT_EQ(Utf8(asked.text), "Souhaitez-vous vraiment effacer le terrain Herbes de la région Plaine ?");
    EXPECT_EQ(asked.kind, MsgKind::Confirmation);
    EXPECT_EQ(asked.buttons, platform::mbYesNoCancel);

    // Leaves an unsaved edit on the terrain about to be deleted. If moving the selection stored it
    // afterwards, StoreTerrain would no longer find the name and would append Herbes again,
    // undoing the deletion.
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
    // Queued before the selection moves, and still there for the region's question, because
    // changing the selection here asks nothing.
    dialogs->answerMessage(ModalResult::Yes);
    Select("Montagnes");
    form.Supprimer1Click();
    EXPECT_EQ(Utf8(dialogs->messages().back().text), "Souhaitez-vous vraiment effacer la région Montagnes ?");
    // The region's whole line is gone, its terrains with it. No empty line stays behind, which
    // matters because an empty line would count as a region with an empty name.
    EXPECT_EQ(form.Tables, (platform::Lines{"Plaine" + E + GetField(plaine, 2)}));
    EXPECT_EQ(Tree(*form.TreeView), (std::vector<std::string>{"Plaine[Marais]"}));
}

TEST_F(Editor, ATreeNodeTheListLacksIsReported)
{
    Select("Montagnes", "Sommets");
    form.Tables = {plaine}; // the tree still shows Montagnes
    // Two answers: Yes to the question, then OK to the report that the region was not found. The
    // deletion is looked up in the list and not in the tree, so a mismatch ends in a message and
    // the list stays as it was.
    dialogs->answerMessage(ModalResult::Yes).answerMessage(ModalResult::OK);
    form.Supprimer1Click();
    EXPECT_EQ(Utf8(dialogs->messages().back().text), "BUG : Montagnes non reconnue pour suppression");
    EXPECT_EQ(form.Tables, (platform::Lines{plaine}));

    form.Tables = {"Plaine"};
    dialogs->answerMessage(ModalResult::OK);
    form.LoadTerrain("Plaine", "Herbes");
    EXPECT_EQ(dialogs->messages().back().text, "BUG : Terrain Herbes non reconnu");
}

// A million regions were every one opened, for seconds that nothing could stop, in a tree no one
// reads whole. A tree of more than ReadableTreeNodes nodes opens with its regions closed; the
// editor works on it as on a small one, a node renamed or added going to its place with the
// selection kept.
TEST_F(Editor, ATreeTooLongToReadOpensWithItsRegionsClosed)
{
    auto openRegions = [this] {
        int open = 0;
        for (int i = 0; i < form.TreeView->topLevelItemCount(); ++i)
            open += form.TreeView->topLevelItem(i)->isExpanded();
        return open;
    };
    EXPECT_EQ(openRegions(), 2); // the small tree of every test

    auto region = [](int i) {
        char name[16];
        std::snprintf(name, sizeof name, "R%04d", i);
        return std::string(name);
    };
    const int regions = ReadableTreeNodes / 4 + 1; // four nodes each
    platform::Lines many;
    std::vector<std::string> expected;
    for (int i = regions - 1; i >= 0; --i) many.push_back(region(i) + E + "T3" + E + "T1" + E + "T2");
    for (int i = 0; i < regions; ++i) expected.push_back(region(i) + "[T1,T2,T3]");
    form.Tables = many;
    form.FormActivate();
    EXPECT_EQ(Tree(*form.TreeView), expected);
    EXPECT_EQ(openRegions(), 0);

    // A region renamed goes to its place, its terrain still selected and the region open.
    Node("R0005")->setExpanded(true);
    Select("R0005", "T2");
    QTreeWidgetItem* const t2 = form.Selected();
    std::string s = "S";
    form.TreeViewEdited(Node("R0005"), s);
    auto checkSelected = [this](QTreeWidgetItem* node) {
        EXPECT_EQ(form.Selected(), node);
        EXPECT_EQ(form.TreeView->currentItem(), node);
        EXPECT_EQ(form.TreeView->selectedItems(), QList<QTreeWidgetItem*>{node});
    };
    QTreeWidgetItem* const last = form.TreeView->topLevelItem(regions - 1);
    EXPECT_EQ(NodeName(last), "S");
    EXPECT_EQ(t2->parent(), last);
    EXPECT_TRUE(last->isExpanded());
    checkSelected(t2);
    EXPECT_EQ(openRegions(), 1);

    // Annuler builds the tree again: the selection's region is opened, and only it.
    form.Annuler1->trigger();
    EXPECT_EQ(Tree(*form.TreeView), expected);
    ASSERT_NE(form.Selected(), nullptr);
    EXPECT_EQ(NodeName(form.Selected()), "T2");
    EXPECT_EQ(NodeName(form.Selected()->parent()), "R0005");
    checkSelected(form.Selected());
    EXPECT_TRUE(form.Selected()->parent()->isExpanded());
    EXPECT_EQ(openRegions(), 1);

    // A terrain and a region added go to their places.
    dialogs->answerForm([](Form& f) {
        auto& input = dynamic_cast<TFormInput&>(f);
        input.EditEntree->setText("T0");
        return ModalResult::OK;
    });
    form.NouveauTerrain1Click();
    ASSERT_NE(form.Selected(), nullptr);
    EXPECT_EQ(NodeName(form.Selected()), "T0");
    EXPECT_EQ(form.Selected()->parent()->indexOfChild(form.Selected()), 0);
    checkSelected(form.Selected());
    dialogs->answerInput(std::string("Q"));
    form.NouvelleRgion1Click();
    EXPECT_EQ(form.TreeView->topLevelItem(0), form.Selected());
    EXPECT_EQ(NodeName(form.Selected()), "Q");
    checkSelected(form.Selected());
    EXPECT_EQ(form.TreeView->topLevelItemCount(), regions + 1);
    EXPECT_TRUE(dialogs->messages().empty());
}

TEST_F(Editor, RightClickSelectsTheNodeAndOpensTheMenu)
{
    form.resize(800, 600);
    // A node inside a collapsed region has no visible rectangle, and there would be no point to
    // click on.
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
    // Escape gives Abort, the result that makes the caller throw the edits away, not the Cancel
    // that stands for a title bar close elsewhere in these tests.
    EXPECT_EQ(form.modalResult(), ModalResult::Abort);
}

// ---------------------------------------------------------------------------------------------
class EditCycle : public Editor {
protected:
    void SetUp() override
    {
        // Has to run first: it fills `plaine` and `montagnes`, from which the file and the
        // caller's list are made below.
        Editor::SetUp();
        // The program directory is a setting shared by the whole process. It is kept here and put
        // back in TearDown, or later tests would go on looking for Quelor.Dat in this test's
        // directory.
        previous_ = ProgramDirectory();
        SetProgramDirectory(dir.path());
        original = plaine + "\r\n" + montagnes + "\r\n";
        WriteBytes(dir.file("Quelor.Dat"), original);
        // The caller's own list, separate from form.Tables. Comparing the two shows when edits
        // reach the caller: after OK, and not after Abandon.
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
    // Runs while RunTableEditor is showing the form. That is the fixture's own form, so Select()
    // and Table() act on the one being edited. Returning its modal result lets OK take the same
    // path as a real click.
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
    // The backup has the bytes from before the edit, so it is made before the new tables overwrite
    // the file.
    EXPECT_EQ(ReadBytes(dir.file("Quelor.BAK")), original);
    EXPECT_EQ(tables, form.Tables);
    EXPECT_EQ(EntryText(TableEntry(TerrainPart(GetField(tables[1], 1), terrain_part::Table), 0)), "Troll");
    EXPECT_EQ(ReadBytes(dir.file("Quelor.Dat")), tables[0] + "\r\n" + tables[1] + "\r\n");
    EXPECT_EQ(tables[0], plaine); // the region never edited, byte for byte
}

// A million regions froze the window for seconds before the editor showed, and the tree's sort
// and the opening of every region could not be stopped. The whole opening runs under a progress
// box: the names read, put in order, then given to the tree. "Annuler" at any of these closes
// the editor, and nothing of it is stored, even when it is confirmed in the meantime.
TEST_F(EditCycle, AnOpeningCancelledWhileTheTreeIsBuiltStoresNothing)
{
    // Two lines: steps 0 and 1 read their names, 2 puts them in order, 4 and 8 make their nodes.
    for (const std::size_t step : {1u, 2u, 8u}) {
        SCOPED_TRACE(step);
        dialogs->cancelProgress("Ouverture des tables de rencontres", step);
        dialogs->answerForm([](Form& f) {
            auto& editor = dynamic_cast<TFormConfigTables&>(f);
            EXPECT_TRUE(editor.OpeningCancelled());
            EXPECT_EQ(editor.TreeView->topLevelItemCount(), 0);
            editor.BitBtnOkClick();
            return ModalResult::OK;
        });
        RunTableEditor(form, tables);
        EXPECT_EQ(tables, (platform::Lines{plaine, montagnes}));
        EXPECT_EQ(ReadBytes(dir.file("Quelor.Dat")), original);
        EXPECT_FALSE(std::filesystem::exists(dir.file("Quelor.BAK")));
    }

    // The next opening is whole again.
    dialogs->answerForm([](Form& f) {
        auto& editor = dynamic_cast<TFormConfigTables&>(f);
        EXPECT_FALSE(editor.OpeningCancelled());
        EXPECT_EQ(editor.TreeView->topLevelItemCount(), 2);
        return ModalResult::Cancel;
    });
    RunTableEditor(form, tables);
}

TEST_F(EditCycle, TheEditorChecksTheNamesAgainstTheDatabaseItIsGiven)
{
    const TMonsterDatabase database(platform::Lines{"Yeti"});
    dialogs->answerForm([&](Form& f) {
        auto& editor = dynamic_cast<TFormConfigTables&>(f);
        EXPECT_EQ(editor.Monsters, &database);
        Select("Montagnes", "Sommets");
        Table().SetCell(1, 1, "Troll");
        editor.BitBtnOkClick();
        return editor.modalResult();
    });
    dialogs->answerMessage(ModalResult::OK).answerMessage(ModalResult::OK); // the warning, the backup
    RunTableEditor(form, tables, database);
    EXPECT_EQ(form.Monsters, nullptr); // only while shown
    const auto shown = dialogs->messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, MsgKind::Warning);
    // Troll replaced Yeti, the one monster this database knows, so both remaining entries are
    // unknown. They are listed in row order, and Aigle is named although nobody touched it.
    EXPECT_EQ(Utf8(shown[0].text),
        "Ces monstres de la table Montagnes@Sommets ne sont pas dans la base des monstres : un "
        "tirage qui les rencontre ne les ajoutera pas à la feuille.\nTroll\nAigle");
    EXPECT_EQ(EntryText(TableEntry(TerrainPart(GetField(tables[1], 1), terrain_part::Table), 0)), "Troll");
}

TEST_F(EditCycle, AbandonDiscardsEverything)
{
    dialogs->answerForm([this](Form& f) {
        auto& editor = dynamic_cast<TFormConfigTables&>(f);
        Select("Montagnes", "Sommets");
        Table().SetCell(1, 1, "Troll");
        // Queued from inside the running answer, because this box opens on top of the editor.
        // Creating the region also moves the selection and so stores the Troll in the form's list:
        // both changes exist there and still must not reach the caller or the file.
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
    // OK with an empty list still writes the file, and no lines means no bytes. There was no
    // earlier file, so neither a backup nor its message is expected.
    EXPECT_EQ(ReadBytes(dir.file("Quelor.Dat")), "");
}

TEST_F(Editor, TypingTheDieTypeResizesTheTableAtEachKeystroke)
{
    form.show();
    Select("Montagnes", "Cols");
    form.MaskEditTypeDe->setFocus();
    form.MaskEditTypeDe->setText(QString());
    form.MaskEditTypeDe->setCursorPosition(0);
    struct Step {
        const char* key;
        const char* text;
        int rows;
    };
    // Each key is checked on its own. "2" alone is no die type and gives one row, with the "d"
    // supplied by the mask. 2d1 has the single total 2, so one row again. 2d12 runs from 2 to 24,
    // which is 23 rows and the title row.
    const Step steps[] = {{"2", "2d   ", 2}, {"1", "2d1  ", 2}, {"2", "2d12 ", 24}};
    for (const Step& step : steps) {
        QKeyEvent press(
            QEvent::KeyPress, Qt::Key_0 + (step.key[0] - '0'), Qt::NoModifier, QString::fromLatin1(step.key));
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
    // Qt creates the editor of an item as a child of the view's viewport, so it is searched for
    // there and exists only once editItem has been called.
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
    // The tree dropped its selection and the form put it back. What the form reports and what the
    // tree highlights have to agree, or later edits would belong to a terrain the user no longer
    // sees marked.
    EXPECT_EQ(form.Selected(), Node("Plaine", "Herbes"));
    ASSERT_EQ(form.TreeView->selectedItems().size(), 1);
    EXPECT_EQ(form.TreeView->selectedItems().front(), Node("Plaine", "Herbes"));
    EXPECT_EQ(Table().Cell(1, 4), "Troll"); // nothing reloaded
    form.BitBtnOkClick();
    EXPECT_EQ(EntryText(TableEntry(TerrainPart(Field("Plaine", "Herbes"), terrain_part::Table), 3)), "Troll");
}

// ---------------------------------------------------------------------------------------------
namespace {

// Ctrl+A, then the text key by key, as the user types it over the box's content.
void TypeOver(QLineEdit& box, const char* text)
{
    // Real key events, not setText, so the form also reacts to each text in between. Typing 1d100
    // passes through 1d1 and 1d10, and each of them resizes the table.
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&box, QString::fromLatin1(text));
}

std::string Entries(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::string table;
    for (std::size_t i = 0; i < entries.size(); ++i) table += (i ? N : "") + entries[i].first + K + entries[i].second;
    return table;
}

const std::vector<std::pair<std::string, std::string>> EightEntries = {{"1", "Orque"}, {"2", "Gobelin"}, {"3", "Loup"},
    {"4", "Ours"}, {"5", "Troll"}, {"6", "Ogre"}, {"7", "Aigle"}, {"8", "Dragon"}};

} // namespace

TEST_F(Editor, TypingADieTypeKeepsTheEntriesOutOfRange)
{
    const std::string hours = "1d6" + std::string(6, HourSeparator);
    // Eight entries for eight totals, one per row, so each row cut off by a smaller die type hides
    // exactly one entry and the test can tell which.
    const std::string landes = "Landes" + E + Ansi("Bruyères") + S + "1d8  " + S + Entries(EightEntries) + S + hours;
    form.Tables.push_back(landes);
    form.FormActivate();
    form.show();
    Select("Landes", Ansi("Bruyères"));
    QLineEdit& box = *form.MaskEditTypeDe;

    // Shown rows: the entries while they are in range, empty rows after them.
    auto expectRows = [&](int rows) {
        // Stops this helper if the count is wrong, as the loop below would read rows that do not
        // exist. An ASSERT inside a lambda leaves the lambda only, and the test itself goes on.
        ASSERT_EQ(Table().RowCount(), rows + 1);
        for (int r = 1; r <= rows; ++r) {
            const std::size_t i = static_cast<std::size_t>(r - 1);
            EXPECT_EQ(Table().Cell(0, r), i < EightEntries.size() ? EightEntries[i].first : "") << r;
            EXPECT_EQ(Table().Cell(1, r), i < EightEntries.size() ? EightEntries[i].second : "") << r;
        }
    };
    struct Step {
        const char* typed;
        const char* dieType;
        int rows;
    };
    // Shrinks and grows in turn: 1d1 hides seven entries and 1d8 has to bring them back; "1"
    // leaves an unfinished die type with one row; 1d100 adds 92 blank rows, which must be gone
    // again at the last 1d8.
    const Step steps[] = {{"1d8", "1d8  ", 8}, {"1d1", "1d1  ", 1}, {"1d8", "1d8  ", 8}, {"1", "1d   ", 1},
        {"1d100", "1d100", 100}, {"1d8", "1d8  ", 8}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        TypeOver(box, step.typed);
        EXPECT_EQ(form.DieTypeText(), step.dieType);
        expectRows(step.rows);
    }
    // Back on the die type it had, nothing was edited: the line keeps every byte.
    form.BitBtnOkClick();
    EXPECT_EQ(form.Tables[2], landes);

    // Through another terrain and back the entries are still kept; OK writes the range of the
    // die type it ends on.
    form.FormActivate();
    Select("Landes", Ansi("Bruyères"));
    TypeOver(box, "1d4");
    // Changes an entry that stays in range while 5 to 8 are hidden, so the later return to 1d8 has
    // to combine the edit with the entries kept aside.
    Table().SetCell(1, 2, "Griffon");
    Select("Plaine", "Herbes");
    Select("Landes", Ansi("Bruyères"));
    EXPECT_EQ(Table().RowCount(), 5);
    TypeOver(box, "1d8");
    EXPECT_EQ(Table().Cell(1, 2), "Griffon");
    EXPECT_EQ(Table().Cell(1, 8), "Dragon");
    TypeOver(box, "1d3");
    form.BitBtnOkClick();
    // Entries 4 to 8 were kept while the form was open, but the die type in force at OK is 1d3, so
    // three entries are written, the second with its edit.
    auto three = std::vector(EightEntries.begin(), EightEntries.begin() + 3);
    three[1].second = "Griffon";
    EXPECT_EQ(Field("Landes", Ansi("Bruyères")), Ansi("Bruyères") + S + "1d3  " + S + Entries(three) + S + hours);
    EXPECT_EQ(form.Tables[0], plaine);
    form.hide();
}

TEST_F(Editor, DieTypesTheBoxCannotShowAreKeptAsStored)
{
    form.Tables = platform::ReadLines(std::string(QUELOR_FIXTURES) + "/Collines.Dat");
    form.Tables.push_back(montagnes);
    const platform::Lines original = form.Tables;
    form.FormActivate();
    struct Case {
        std::string terrain, dieType;
        int rows;
        std::vector<std::string> keys; // the first rows
    };
    // The box has one place before the "d" and three after it, so none of these fits. 10d6 runs
    // from 10 to 60, which is 51 rows. 2d6+1 does not count as a die type for sizing the table and
    // gets a single row.
    const Case cases[] = {
        {Ansi("Crêtes"), "10d6", 51, {"6-20", "21-40", "41-60", ""}},
        {"Gouffre", "1d1000", 1000, {"1-999", "1000", ""}},
        {"Tertre", "2d6+1", 1, {"3-8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dieType);
        Select("Collines", c.terrain);
        EXPECT_EQ(form.DieTypeText(), c.dieType);
        EXPECT_EQ(platform::FromQ(form.MaskEditTypeDe->text()), c.dieType);
        EXPECT_TRUE(form.DieTypeFixed());
        EXPECT_TRUE(form.MaskEditTypeDe->isReadOnly());
        // Asks whether the label would be visible if the form were. The form is not shown in this
        // test, so isVisible() would be false either way.
        EXPECT_TRUE(form.LabelNoteTypeDe->isVisibleTo(&form));
        EXPECT_EQ(Utf8(platform::FromQ(form.LabelNoteTypeDe->text())),
            "Type de dé conservé tel quel : la case ne peut pas le modifier.");
        ASSERT_EQ(Table().RowCount(), c.rows + 1);
        for (std::size_t r = 0; r < c.keys.size(); ++r)
            EXPECT_EQ(Table().Cell(0, static_cast<int>(r) + 1), c.keys[r]) << r;
        // Looked at only: written back as it was.
        Select("Montagnes", "Sommets");
        EXPECT_EQ(form.Tables, original);
        // The lock belongs to the terrain and not to the form: the next terrain has a die type the
        // box can hold, so typing is allowed again and the note disappears.
        EXPECT_FALSE(form.MaskEditTypeDe->isReadOnly());
        EXPECT_FALSE(form.LabelNoteTypeDe->isVisibleTo(&form));
        EXPECT_EQ(form.DieTypeText(), "1d2  ");
    }

    // Edited: the die type stays as stored and the table gets its rows.
    Select("Collines", Ansi("Crêtes"));
    Table().SetCell(1, 4, "Ogre");
    Select("Collines", "Gouffre");
    std::string cretes = Field("Collines", Ansi("Crêtes"));
    EXPECT_EQ(TerrainPart(cretes, terrain_part::DieType), "10d6");
    // Once edited, the table is written with one entry per total of 10d6, blank rows included. A
    // terrain that was merely viewed keeps the number of entries it had.
    EXPECT_EQ(FieldCount(TerrainPart(cretes, terrain_part::Table), EntrySeparator), 51);
    EXPECT_EQ(EntryText(TableEntry(TerrainPart(cretes, terrain_part::Table), 3)), "Ogre");
    EXPECT_EQ(TerrainPart(cretes, terrain_part::Hours), TerrainPart(GetField(original[0], 1), terrain_part::Hours));
    form.BitBtnOkClick();
    EXPECT_EQ(Field("Collines", Ansi("Crêtes")), cretes);

    // A die type of more totals than the grid shows: its first rows, and a word about it.
    form.Tables = {"Abysses" + E + "Puits" + S + "1d100000" + S + Entries({{"1-99999", "Ver"}, {"100000", "Dragon"}})};
    form.FormActivate();
    Select("Abysses", "Puits");
    // 1d100000 has 100000 totals, and the grid stops at MaxTableRows plus the title row. The two
    // entries still land in the first two rows, because rows follow the entries' positions and not
    // the numbers in their keys.
    EXPECT_EQ(Table().RowCount(), TFormConfigTables::MaxTableRows + 1);
    EXPECT_EQ(Table().Cell(1, 2), "Dragon");
    EXPECT_EQ(Utf8(platform::FromQ(form.LabelNoteTypeDe->text())),
        "Type de dé conservé tel quel : la case ne peut pas le modifier. Seules les 10000 premières lignes de la "
        "table sont affichées ; les autres sont conservées.");
}

TEST_F(Editor, ReopenedNoTerrainIsShownAndNothingCanBeTyped)
{
    Select("Plaine", "Herbes");
    EXPECT_TRUE(form.MaskEditTypeDe->isEnabled());
    EXPECT_TRUE(Table().isEnabled());
    EXPECT_TRUE(Hours().isEnabled());
    Table().SetCell(1, 1, "Troll");
    form.BitBtnOkClick();

    // The same form object is shown a second time, so whatever the last terrain left in its
    // controls has to be cleared by the activation itself.
    form.FormActivate();
    EXPECT_EQ(form.Selected(), nullptr);
    EXPECT_EQ(form.DieTypeText(), " d   ");
    EXPECT_EQ(Table().RowCount(), 2);
    EXPECT_EQ(Table().Cell(0, 1), "");
    EXPECT_EQ(Table().Cell(1, 1), "");
    for (int c = 0; c < 7; ++c) EXPECT_EQ(Hours().Cell(c, 1), "") << c;
    for (QWidget* w : {static_cast<QWidget*>(form.MaskEditTypeDe), static_cast<QWidget*>(form.StringGridTable),
             static_cast<QWidget*>(form.StringGridHoraires)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // Keys sent to the disabled box change nothing.
    form.show();
    QTest::keyClicks(form.MaskEditTypeDe, QStringLiteral("1d6"));
    EXPECT_EQ(form.DieTypeText(), " d   ");
    form.hide();
}

TEST_F(Editor, EveryNamedTerrainIsReachable)
{
    // An empty field before Herbes and Marais; another region carries two lines of one name.
    form.Tables = {"Plaine" + E + E + plaine.substr(plaine.find(FieldSeparator) + 1),
        "Montagnes" + E + "Cols" + S + "1d2  " + S + "1" + K + "Yeti", montagnes};
    const platform::Lines original = form.Tables;
    form.FormActivate();
    // The empty field makes no node. The two Montagnes lines make one node each, but terrains are
    // looked up by region name and the later line wins, so both nodes show the terrains of that
    // line.
    EXPECT_EQ(Tree(*form.TreeView),
        (std::vector<std::string>{"Montagnes[Cols,Sommets]", "Montagnes[Cols,Sommets]", "Plaine[Herbes,Marais]"}));
    Select("Plaine", "Marais");
    EXPECT_EQ(form.DieTypeText(), "1d4  ");
    EXPECT_EQ(Table().Cell(1, 2), "Crocodile");

    // A new terrain of that region is found again, and stored once.
    dialogs->answerForm([](Form& f) {
        dynamic_cast<TFormInput&>(f).EditEntree->setText("Tourbe");
        return ModalResult::OK;
    });
    form.NouveauTerrain1Click();
    Table().SetCell(1, 1, "Sangsue");
    Select("Plaine", "Herbes");
    Select("Plaine", "Tourbe");
    EXPECT_EQ(Table().Cell(1, 1), "Sangsue");
    form.BitBtnOkClick();
    // The empty field is still in place and Tourbe was added once, although it was stored after
    // its edit and selected again. Its entry has a blank key because only the text cell was
    // filled.
    EXPECT_EQ(form.Tables[0],
        original[0] + E + "Tourbe" + S + " d   " + S + K + "Sangsue" + S + std::string(6, HourSeparator));

    // Renaming, creating and deleting under either node of the two lines keeps every node
    // tied to a terrain the list holds.
    QTreeWidgetItem* first = form.TreeView->topLevelItem(0);
    std::string s = "Pics";
    // The node belongs to the first of the two, yet the rename reaches the later line. Both nodes
    // must then show Pics, as either of them can be selected.
    form.TreeViewEdited(first->child(1), s); // Sommets, of the later line
    EXPECT_EQ(Tree(*form.TreeView),
        (std::vector<std::string>{"Montagnes[Cols,Pics]", "Montagnes[Cols,Pics]", "Plaine[Herbes,Marais,Tourbe]"}));
    // Loads each terrain under both nodes. One that the list does not hold would raise a "BUG"
    // message, which the count at the end of the test would reveal.
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 2; ++k) form.Select(form.TreeView->topLevelItem(i)->child(k));
    form.Select(form.TreeView->topLevelItem(0));
    dialogs->answerMessage(ModalResult::Yes);
    form.Supprimer1Click(); // the later line goes; the earlier one shows
    // The first line is compared with itself, so what this checks is that two lines are left and
    // that the second is the earlier Montagnes line. Its Cols, hidden until now by the later line,
    // can be reached again.
    EXPECT_EQ(form.Tables, (platform::Lines{form.Tables[0], original[1]}));
    EXPECT_EQ(Tree(*form.TreeView), (std::vector<std::string>{"Montagnes[Cols]", "Plaine[Herbes,Marais,Tourbe]"}));
    Select("Montagnes", "Cols");
    EXPECT_EQ(Table().Cell(1, 1), "Yeti");
    EXPECT_EQ(dialogs->messages().size(), 1u); // the question, and no "BUG"
}

TEST_F(Editor, KeyColumnFitsItsWidestKey)
{
    form.Tables.push_back("Landes" + E + "Large" + S + "1d20 " + S + Entries({{"1-10", "Orque"}, {"11-20", "Loup"}}));
    form.FormActivate();
    const QFontMetrics metrics(Table().font());
    const int w = Table().width();
    Select("Landes", "Large");
    // Measured with the grid's own font, so the test holds on a machine with other fonts. More
    // than 8 pixels beyond the text are expected, and whatever the key column gains is taken from
    // the second column.
    const int needed = metrics.horizontalAdvance(QStringLiteral("11-20"));
    EXPECT_GT(Table().ColWidth(0), needed + 8);
    EXPECT_EQ(Table().ColWidth(1), w - Table().ColWidth(0) - 22);

    // A wider key typed widens it; short keys give the narrow column back.
    Table().SetCell(0, 3, "100-200");
    EXPECT_GT(Table().ColWidth(0), metrics.horizontalAdvance(QStringLiteral("100-200")) + 8);
    Select("Montagnes", "Sommets");
    EXPECT_EQ(Table().ColWidth(0), 30);
    EXPECT_EQ(Table().ColWidth(1), w - 30 - 5);
}

TEST_F(Editor, ControlCharactersTypedBecomeSpaces)
{
    form.show();
    Select("Montagnes", "Sommets");

    // Pasted into the open cell editor of each grid (the line edit itself stops at a line
    // break), or set in a cell by other means.
    auto paste = [&](TStringGrid& grid, int column, int row, const QString& text, const std::string& clean) {
        // Qt counts the data rows from 0 without the title row, while Cell() counts the title as
        // row 0, hence the row - 1 here and below.
        grid.setCurrentCell(row - 1, column); // the cell editor opens at once
        auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        editor->insert(text); // what a paste does
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the delegate commits once the key is handled
        EXPECT_EQ(grid.Cell(column, row), clean);
        EXPECT_EQ(platform::FromQ(grid.item(row - 1, column)->text()), clean); // shown as stored
    };
    // The literal is cut after "\x1b" because a hex escape takes in every hex digit that follows,
    // and "b" and "c" are hex digits. Each control character becomes one space: one between a and
    // b, four between b and c.
    const QString separators = QString::fromLatin1("a\x1b"
                                                   "b\x01\x02\x03\x04"
                                                   "c");
    const std::string clean = "a b    c";
    paste(Table(), 1, 1, separators, clean);
    paste(Table(), 0, 2, separators, clean);
    paste(Hours(), 2, 1, separators, clean);
    // The die box closes the gap instead of keeping a space, so the text reads as 1d3. This has to
    // come before the next step: Sommets had 1d2, and row 3 exists only from here on.
    form.MaskEditTypeDe->selectAll();
    form.MaskEditTypeDe->insert(QString::fromLatin1("1d\x1b"
                                                    "3\n"));
    EXPECT_EQ(form.DieTypeText(), "1d3  ");
    Table().SetCell(1, 3,
        "a\nb\x1b"
        "c\r");
    EXPECT_EQ(Table().Cell(1, 3), "a b c ");
    EXPECT_EQ(platform::FromQ(Table().item(2, 1)->text()), "a b c ");
    Select("Montagnes", "Cols");

    // The line reads back with the same fields, entries and cells.
    const std::string sommets = Field("Montagnes", "Sommets");
    // Separators are control characters themselves, so one left in the typed text would split a
    // field, a part, an entry or a cell and raise one of these counts. They stay at the original
    // number of fields, four parts, three entries and seven cells.
    EXPECT_EQ(FieldCount(form.Tables[1]), FieldCount(montagnes));
    EXPECT_EQ(FieldCount(sommets, TerrainPartSeparator), 4);
    const std::string table = TerrainPart(sommets, terrain_part::Table);
    EXPECT_EQ(FieldCount(table, EntrySeparator), 3);
    EXPECT_EQ(EntryText(TableEntry(table, 0)), clean);
    EXPECT_EQ(EntryKey(TableEntry(table, 1)), clean);
    EXPECT_EQ(EntryText(TableEntry(table, 1)), "Aigle");
    EXPECT_EQ(EntryText(TableEntry(table, 2)), "a b c ");
    EXPECT_EQ(FieldCount(TerrainPart(sommets, terrain_part::Hours), HourSeparator), 7);
    EXPECT_EQ(HourCell(TerrainPart(sommets, terrain_part::Hours), 2), clean);

    // A label edited in the tree, and the name of a new terrain.
    QTreeWidgetItem* node = Node("Montagnes", "Cols");
    form.TreeView->editItem(node);
    auto* label = form.TreeView->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(label, nullptr);
    label->setText(QString::fromLatin1("Col\nNord\x1b"));
    QTest::keyClick(label, Qt::Key_Return);
    for (int i = 0; i < 3; ++i) QApplication::processEvents(); // the editor closes, then the label is taken
    // The line break and the control character each became a space, and the one at the end is
    // kept, so the name has to be looked up with its trailing space.
    EXPECT_EQ(TerrainIndex(form.Tables[1], "Col Nord "), 2);
    dialogs->answerForm([](Form& f) {
        dynamic_cast<TFormInput&>(f).EditEntree->setText(QString::fromLatin1("Lac\x1bGel\x02"));
        return ModalResult::OK;
    });
    form.NouveauTerrain1Click();
    EXPECT_EQ(TerrainIndex(form.Tables[1], "Lac Gel "), 3);
    // Montagnes, Sommets, "Col Nord " and "Lac Gel ": neither name brought an extra field with it.
    EXPECT_EQ(FieldCount(form.Tables[1]), 4);
    form.hide();
}

TEST_F(EditCycle, TablesOnlyLookedAtAreWrittenBackByteForByte)
{
    // The shipped tables, the fixtures (a table shorter than its die type, odd die types, an
    // empty field, entries beyond the die type, a fifth part, an empty entry).
    std::string bytes = ReadBytes(std::string(QUELOR_SOURCE_DIR) + "/data/Quelor.Dat");
    for (const char* fixture : {"/Plaine.Dat", "/Collines.Dat"})
        bytes += ReadBytes(std::string(QUELOR_FIXTURES) + fixture);
    WriteBytes(dir.file("Quelor.Dat"), bytes);
    // The caller's list is read from the combined file, so the test covers the whole round trip:
    // reading, loading into the form, storing and writing.
    tables = platform::ReadLines(dir.file("Quelor.Dat"));
    dialogs->answerForm([](Form& f) {
        auto& editor = dynamic_cast<TFormConfigTables&>(f);
        for (int i = 0; i < editor.TreeView->topLevelItemCount(); ++i) {
            QTreeWidgetItem* region = editor.TreeView->topLevelItem(i);
            // Visits each region and then each of its terrains, so each one is loaded and left
            // again. Any padding, trimming or cutting done on the way would show in the comparison
            // of the whole file.
            editor.Select(region);
            for (int k = 0; k < region->childCount(); ++k) editor.Select(region->child(k));
        }
        editor.BitBtnOkClick();
        return editor.modalResult();
    });
    dialogs->answerMessage(ModalResult::OK); // the backup
    RunTableEditor(form, tables);
    EXPECT_EQ(ReadBytes(dir.file("Quelor.Dat")), bytes);
}

// Two lines of one region name: renaming either node renames the later line. The terrain being
// edited came from that line and used to be written into the earlier one at OK.
TEST_F(Editor, TheEditedTerrainFollowsTheLineItsRegionRenameReaches)
{
    const std::string earlier = "Montagnes" + E + "Cols" + S + "1d2  " + S + "1" + K + "Yeti";
    form.Tables = {earlier, montagnes};
    form.FormActivate();
    // Taken by position, as both nodes are called Montagnes and both show the later line's
    // terrains. The edit that follows is still unsaved when the other node is renamed.
    form.Select(form.TreeView->topLevelItem(1)->child(0)); // Cols, of the later line
    Table().SetCell(1, 1, "Troll");
    std::string s = "Alpes";
    form.TreeViewEdited(form.TreeView->topLevelItem(0), s);
    // The later line is now Alpes, so the name Montagnes finds the earlier line again and its node
    // shows that line's single terrain.
    EXPECT_EQ(Tree(*form.TreeView), (std::vector<std::string>{"Alpes[Cols,Sommets]", "Montagnes[Cols]"}));
    // The unsaved edit has to move with the renamed line. Had the selection stayed under
    // Montagnes, OK would look the region up by that name and write the Troll into the earlier
    // line.
    EXPECT_EQ(form.Selected(), Node("Alpes", "Cols"));
    form.BitBtnOkClick();
    EXPECT_EQ(form.Tables[0], earlier);
    EXPECT_EQ(EntryText(TableEntry(TerrainPart(Field("Alpes", "Cols"), terrain_part::Table), 0)), "Troll");
}

// A reader told which cell it types in: the editor opened on a cell is named by its column's
// title and its row; the hour grid, one row, by its column alone.
TEST_F(Editor, EachCellEditorIsNamedByItsColumnAndRow)
{
    Select("Plaine", "Herbes");
    form.show();
    const auto editorName = [](TStringGrid& grid, int column, int row) {
        grid.setCurrentCell(row - 1, column);
        grid.setFocus();
        QWidget* editor = grid.indexWidget(grid.currentIndex()); // the editor open on the cell
        EXPECT_NE(editor, nullptr);
        if (!editor) return std::string();
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(editor);
        return iface ? iface->text(QAccessible::Name).toStdString() : std::string();
    };
    EXPECT_EQ(editorName(Table(), 1, 3), "Rencontre, ligne 3");
    EXPECT_EQ(editorName(Table(), 0, 1), "Dé, ligne 1");
    EXPECT_EQ(editorName(Hours(), 0, 1), "Type de dé");
    EXPECT_EQ(editorName(Hours(), 3, 1), ToQ(Hours().Cell(3, 0)).toStdString());
    EXPECT_FALSE(Hours().Cell(3, 0).empty());
    form.hide();
}
