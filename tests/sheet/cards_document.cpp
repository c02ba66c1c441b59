// The sheet document: its lines change only through its history, and whether it differs from its
// file follows that history, through undoing and redoing and a reset.
#include "sheet/SheetDocument.h"

#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "platform/FixedMetricsCanvas.h"
#include "tests/support/Records.h"

#include <gtest/gtest.h>

namespace {

SheetDocument Opened(platform::Lines lines)
{
    SheetDocument document;
    document.Reset(std::move(lines));
    return document;
}

} // namespace

TEST(SheetDocument, UndoAndRedoWalkTheHistoryAndTheFlagFollowsIt)
{
    SheetDocument document = Opened({"A"});
    EXPECT_FALSE(document.Modified());
    EXPECT_FALSE(document.CanUndo());
    EXPECT_EQ(document.Undo(), nullptr);
    EXPECT_EQ(document.Redo(), nullptr);

    document.Apply(AppendChange(document.Lines(), {"B"}, "ajout de B"));
    document.Apply(EraseChange(document.Lines(), 0, "suppression de A"));
    EXPECT_EQ(document.Lines(), platform::Lines{"B"});
    EXPECT_TRUE(document.Modified());
    EXPECT_EQ(document.UndoText(), "suppression de A");
    EXPECT_EQ(document.RedoText(), "");

    const SheetChange* undone = document.Undo();
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(undone->what, "suppression de A");
    EXPECT_EQ(document.Lines(), (platform::Lines{"A", "B"}));
    EXPECT_EQ(document.RedoText(), "suppression de A");
    ASSERT_NE(document.Undo(), nullptr);
    EXPECT_EQ(document.Lines(), platform::Lines{"A"});
    EXPECT_FALSE(document.Modified()); // back to the file
    EXPECT_FALSE(document.CanUndo());

    ASSERT_NE(document.Redo(), nullptr);
    EXPECT_TRUE(document.Modified());
    document.MarkClean(); // saved here
    EXPECT_FALSE(document.Modified());
    document.Undo();
    EXPECT_TRUE(document.Modified()); // older than the file
    document.Redo();
    EXPECT_FALSE(document.Modified());
    EXPECT_EQ(document.HistorySize(), 2u);
}

TEST(SheetDocument, AChangeAfterUndoingDropsWhatWasUndoneAndTheFileCannotBeReachedAgain)
{
    SheetDocument document = Opened({"A"});
    document.Apply(AppendChange(document.Lines(), {"B"}, "ajout de B"));
    document.MarkClean();
    document.Undo();
    document.Apply(AppendChange(document.Lines(), {"C"}, "ajout de C"));
    EXPECT_EQ(document.Lines(), (platform::Lines{"A", "C"}));
    EXPECT_FALSE(document.CanRedo());
    EXPECT_EQ(document.HistorySize(), 1u);
    EXPECT_TRUE(document.Modified());
    document.Undo();
    EXPECT_TRUE(document.Modified()); // the saved sheet held B, which is gone from the history
}

TEST(SheetDocument, AResetDropsTheHistoryAndARecoveredCopyStaysToBeSaved)
{
    for (const bool clean : {true, false}) {
        SCOPED_TRACE(clean ? "opened" : "recovered");
        SheetDocument document = Opened({"A"});
        document.Apply(AppendChange(document.Lines(), {"B"}, "ajout de B"));
        document.Reset({"X", "Y"}, clean);
        EXPECT_EQ(document.Lines(), (platform::Lines{"X", "Y"}));
        EXPECT_FALSE(document.CanUndo());
        EXPECT_FALSE(document.CanRedo());
        EXPECT_EQ(document.Modified(), !clean);
        document.Apply(EraseChange(document.Lines(), 1, "suppression de Y"));
        document.Undo();
        EXPECT_EQ(document.Modified(), !clean);
        document.MarkClean();
        EXPECT_FALSE(document.Modified());
    }
}

namespace {

std::string Card(const std::string& name, const std::string& time = {})
{
    std::string line = testing_support::InitialRecord(name);
    return time.empty() ? line : SetField(line, field::EncounterTime, time);
}

// The document laid out after the change, against a whole layout pass of the same lines: the
// same title boxes, the same area, the same hits, the same bytes saved.
void ExpectLaidOutAsAWhole(SheetDocument& document)
{
    platform::FixedMetricsCanvas canvas{96};
    const CardArea area = document.LayOut(canvas);
    platform::Lines whole = document.Lines();
    platform::FixedMetricsCanvas fresh{96};
    const CardArea wholeArea = LayoutCards(fresh, whole);
    EXPECT_EQ(area.height, wholeArea.height);
    EXPECT_EQ(area.horizontalRange, wholeArea.horizontalRange);
    EXPECT_EQ(document.SavedLines(), whole);
    for (std::size_t k = 0; k < whole.size(); ++k) {
        const TitleBox box = document.Box(k);
        for (const auto& [x, y] : {std::pair{box.left + 1, box.top + 1}, std::pair{box.right - 1, box.bottom - 1},
                 std::pair{box.left, box.top + 1}, std::pair{box.right + 5, box.top + 2},
                 std::pair{box.left + 1, box.bottom + 3}})
            EXPECT_EQ(document.CardAt(x, y), CardAtPoint(whole, x, y)) << k << " at " << x << "," << y;
    }
}

} // namespace

TEST(SheetDocument, EachChangeLaysOutAsAWholePassWouldAndSavesTheTitleBoxes)
{
    SheetDocument document;
    document.Reset({Card("Orque"), Card("Crapaud des cavernes", "Jour 1 à 7 h"), Card("")});
    ExpectLaidOutAsAWhole(document);
    EXPECT_EQ(document.CardAt(50, 8), 0);

    SheetChange up;
    ASSERT_TRUE(MoveChange(document.Lines(), 2, true, up, "x"));
    const SheetChange changes[] = {AppendChange(document.Lines(), {Card("Gobelin"), Card("Troll")}, "x"),
        EraseChange(document.Lines(), 0, "x"), DuplicateChange(document.Lines(), 1, "x"),
        ReplaceChange(document.Lines(), 1, Card("Un nom bien plus long que les autres"), "x"), up};
    // Each computed from the start, applied alone, then undone and redone.
    for (const SheetChange& change : changes) {
        SCOPED_TRACE(change.at);
        SheetDocument one;
        one.Reset(document.Lines());
        platform::FixedMetricsCanvas canvas{96};
        one.LayOut(canvas);
        one.Apply(change);
        EXPECT_EQ(one.CardAt(50, 8), -1); // not laid out since the change: no hit
        ExpectLaidOutAsAWhole(one);
        one.Undo();
        ExpectLaidOutAsAWhole(one);
        one.Redo();
        ExpectLaidOutAsAWhole(one);
    }

    // Several changes between two layout passes, each where the one before left the sheet.
    SheetDocument many;
    many.Reset(document.Lines());
    platform::FixedMetricsCanvas canvas{96};
    many.LayOut(canvas);
    many.Apply(EraseChange(many.Lines(), 2, "x"));
    many.Apply(AppendChange(many.Lines(), {Card("Gobelin"), Card("Un nom bien plus long que les autres")}, "x"));
    many.Apply(EraseChange(many.Lines(), 0, "x"));
    many.Undo();
    many.Apply(DuplicateChange(many.Lines(), 1, "x"));
    many.Apply(ReplaceChange(many.Lines(), 4, Card("Orque"), "x"));
    ExpectLaidOutAsAWhole(many);
    many.Undo();
    many.Undo();
    many.Undo();
    ExpectLaidOutAsAWhole(many);
}

// What the window paints from the document is where its hit test finds the cards: each title is
// drawn at its card's top, and a click just inside that title finds that card, after a change too.
TEST(SheetDocument, ThePaintingFromItsTopsAndItsHitTestAgree)
{
    SheetDocument document = Opened({testing_support::InitialRecord("Orque"), testing_support::InitialRecord("Gobelin"),
        testing_support::InitialRecord("Troll"), testing_support::InitialRecord("Kobold")});
    platform::FixedMetricsCanvas layout(96);
    document.LayOut(layout);
    document.Apply(EraseChange(document.Lines(), 1, "suppression de Gobelin"));
    const CardArea area = document.LayOut(layout);
    platform::FixedMetricsCanvas canvas(96, {0, 0, 1000, 100000});
    PaintCards(canvas, document.Lines(), document.CardTops(), area.height);
    std::vector<std::pair<std::string, int>> titles;
    for (const auto& op : canvas.ops)
        if (op.kind == platform::FixedMetricsCanvas::Op::Text && op.fontName == "Arial") {
            titles.emplace_back(op.text, op.y);
            EXPECT_EQ(document.CardAt(op.x + 1, op.y + 1), static_cast<int>(titles.size()) - 1) << op.text;
        }
    const std::vector<std::pair<std::string, int>> expected
        = {{"Orque", document.CardTop(0)}, {"Troll", document.CardTop(1)}, {"Kobold", document.CardTop(2)}};
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(area.height, document.CardTop(2) + document.CardHeight(2));
}
