// The sheet changes the history keeps: each applied then reverted gives the sheet back, byte for
// byte, and the moves stop at the ends.
#include "sheet/SheetChange.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Checks sheet changes as values that can be replayed. The builder functions read a sheet and
// describe an edit, while ApplyChange and RevertChange carry it out on a sheet passed by
// reference. A change fits the sheet it was built from, or, for a revert, the sheet that applying
// it produced.
const platform::Lines Start = {"A", "B", "C"};

} // namespace

TEST(SheetChange, EachKindAppliesAndRevertsExactly)
{
    struct Case {
        const char* what;
        SheetChange change;
        platform::Lines after;
    };
    // A move can be impossible, so MoveChange returns a bool and fills an out parameter; both
    // moves are therefore built before the table.
    SheetChange up, down;
    ASSERT_TRUE(MoveChange(Start, 1, true, up, "up"));
    ASSERT_TRUE(MoveChange(Start, 1, false, down, "down"));
    const Case cases[] = {
        {"append one", AppendChange(Start, {"D"}, "x"), {"A", "B", "C", "D"}},
        {"append several", AppendChange(Start, {"D", "E"}, "x"), {"A", "B", "C", "D", "E"}},
        {"replace", ReplaceChange(Start, 1, "b", "x"), {"A", "b", "C"}},
        {"erase first", EraseChange(Start, 0, "x"), {"B", "C"}},
        {"erase last", EraseChange(Start, 2, "x"), {"A", "B"}},
        {"duplicate last", DuplicateChange(Start, 2, "x"), {"A", "B", "C", "C"}},
        {"duplicate middle", DuplicateChange(Start, 1, "x"), {"A", "B", "B", "C"}},
        {"move up", up, {"B", "A", "C"}},
        {"move down", down, {"A", "C", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Lines sheet = Start;
        ApplyChange(sheet, c.change);
        EXPECT_EQ(sheet, c.after);
        RevertChange(sheet, c.change);
        EXPECT_EQ(sheet, Start);
        ApplyChange(sheet, c.change); // redone after an undo
        EXPECT_EQ(sheet, c.after);
    }
}

TEST(SheetChange, MovesStopAtTheEndsAndOutsideTheSheet)
{
    SheetChange change;
    // The marker shows that a refused move leaves the caller's change as it was.
    change.what = "untouched";
    EXPECT_FALSE(MoveChange(Start, 0, true, change, "x"));
    EXPECT_FALSE(MoveChange(Start, 2, false, change, "x"));
    EXPECT_FALSE(MoveChange(Start, 3, true, change, "x"));
    EXPECT_FALSE(MoveChange({}, 0, false, change, "x"));
    EXPECT_EQ(change.what, "untouched");
    EXPECT_TRUE(MoveChange(Start, 2, true, change, "x"));
    EXPECT_EQ(change.at, 1u);
}

TEST(SheetChange, AChangeThatDoesNotFitTheSheetIsRefusedAndTouchesNothing)
{
    // Reverting an append on a sheet that lost its lines, or changing past the end.
    platform::Lines sheet = {"A"};
    // The append added two lines after index 2, which a one-line sheet cannot give back.
    EXPECT_THROW(RevertChange(sheet, AppendChange(Start, {"D", "E"}, "x")), std::logic_error);
    // Position 2 leaves a gap after a one-line sheet.
    EXPECT_THROW(ApplyChange(sheet, SheetChange{2, {}, {"Z"}, "x"}), std::logic_error);
    EXPECT_EQ(sheet, platform::Lines{"A"});
    EXPECT_THROW(ReplaceChange(sheet, 1, "Z", "x"), std::out_of_range);
}
