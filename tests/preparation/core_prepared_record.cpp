#include "common/FieldStrings.h"
#include "common/RecordView.h"
#include "platform/Cp1252.h"
#include "preparation/PreparedRecord.h"
#include "tests/support/Records.h"

#include <gtest/gtest.h>

using testing_support::JoinFields;

namespace {

// A sheet line of every field, field n holding "fn", with the ready flag given.
std::string SheetLine(const std::string& ready)
{
    std::vector<std::string> fields;
    for (int n = 0; n < field::Count; ++n) fields.push_back("f" + std::to_string(n));
    fields[field::Ready] = ready;
    return JoinFields(fields);
}

PreparationBoxes Typed(const std::string& number, const std::string& hitPoints)
{
    PreparationBoxes boxes;
    for (std::size_t n = 0; n < boxes.standard.size(); ++n) boxes.standard[n] = "s" + std::to_string(n + 1);
    for (std::size_t n = 0; n < boxes.prepared.size(); ++n) boxes.prepared[n] = "p" + std::to_string(n + 27);
    boxes.prepared[0] = number;
    boxes.prepared[field::HitPoints - field::FirstPrepared] = hitPoints;
    return boxes;
}

} // namespace

TEST(PreparedRecord, BoxesShowWhatIsTheMonsters)
{
    const PreparationBoxes ready = BoxesOf(SheetLine("O"));
    EXPECT_EQ(ready.standard.front(), "f1");
    EXPECT_EQ(ready.standard.back(), "f21");
    EXPECT_EQ(ready.prepared.front(), "f27");
    EXPECT_EQ(ready.prepared.back(), "f35");
    // Never prepared, or prepared without a whole count: the prepared boxes start empty.
    for (const char* flag : {"", "N"}) {
        const PreparationBoxes boxes = BoxesOf(SheetLine(flag));
        EXPECT_EQ(boxes.standard[11], "f12");
        for (const std::string& box : boxes.prepared) EXPECT_EQ(box, "") << flag;
    }
}

TEST(PreparedRecord, ConfirmedBoxesMakeTheRecord)
{
    const std::string line = SheetLine("");
    std::string why = "stale";
    const std::string ready = RecordFromBoxes(line, Typed("2", "5  7"), &why);
    EXPECT_EQ(why, "");
    const RecordView r(ready);
    EXPECT_EQ(r.Ready(), "O");
    EXPECT_EQ(r.Number(), "2");
    EXPECT_EQ(r.HitPoints(), "5  7");
    EXPECT_EQ(r.Copper(), "p29");
    EXPECT_EQ(r.MagicItems(), "p35");
    EXPECT_EQ(r.Climate(), "s1");
    EXPECT_EQ(r.Xp(), "s21");
    // What the dialog does not show is kept: the name, the title box, the time, the note.
    for (int n : {field::Name, field::CardLeft, field::CardBottom, field::EncounterTime, field::Kind, field::Note})
        EXPECT_EQ(r[n], "f" + std::to_string(n)) << n;
    EXPECT_EQ(FieldCount(ready), field::Count);

    // A count that is not whole: not ready, and nothing drawn is kept.
    const std::string notReady = RecordFromBoxes(line, Typed("1d4", "5"), &why);
    EXPECT_NE(why, "");
    const RecordView n(notReady);
    EXPECT_EQ(n.Ready(), "N");
    for (const std::string_view value : n.Prepared()) EXPECT_EQ(value, " ");
    EXPECT_EQ(n.Xp(), "s21");

    // A database line of 22 fields grows to the prepared ones, no further.
    const std::string short_ = JoinFields(std::vector<std::string>(field::DatabaseFieldCount, "x"));
    EXPECT_EQ(FieldCount(RecordFromBoxes(short_, Typed("1", "4"))), field::LastPrepared + 1);
}
