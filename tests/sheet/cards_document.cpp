// The sheet document: its lines change only through its history, and whether it differs from its
// file follows that history, through undoing and redoing and a reset.
#include "sheet/SheetDocument.h"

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
