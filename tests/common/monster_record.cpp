/*
 * Checks the text line that holds one monster, from its separate fields up to a whole database of
 * such lines. Helpers build lines with JoinFields and SetField, and the tests read them back by
 * index, through a RecordView or through MonsterDatabase. A line holds only as many fields as were
 * set, so widths matter as much as contents, and reading a field past the end gives an empty text.
 * The database tests compare its name index with the lines it holds after loading, reassigning,
 * copying and moving.
 */
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "common/RecordView.h"
#include "platform/Cp1252.h"
#include "platform/LineFile.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Records.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

using platform::Ansi;
using testing_support::JoinFields;

namespace {

// Twenty-two values fill fields 0 to 21, from the name to the XP, so the line ends just before
// field::CardLeft. The width checks below depend on that count.
std::string Toad()
{
    return JoinFields({"Crapaud des cavernes", "Souterrains", "Rare", "Solitaire", "Nuit", "Carnivore", "Animal", "C",
        "Neutre", "2d4", "7", "6", "2", "19", "1", "1d8", "Aucune", "Aucune", "Nulle", "M", "9", "65"});
}

// Gives a line of two fields. The second one serves as a tag that tells apart lines sharing a
// name.
std::string Named(const std::string& name, const std::string& climate)
{
    return SetField(SetField("", field::Name, name), field::FirstStandard, climate);
}

} // namespace

TEST(MonsterRecord, StandardLabels)
{
    const auto& labels = StandardFieldLabels();
    ASSERT_EQ(labels.size(), std::size_t(field::DatabaseFieldCount));
    EXPECT_EQ(labels[field::Name], "Nom");
    // The raw byte E9 is é in Windows-1252, so this pins the stored encoding without going through
    // Ansi.
    EXPECT_EQ(labels[2], "Fr\xE9quence");
    EXPECT_EQ(labels[field::Treasure], Ansi("Trésor"));
    EXPECT_EQ(labels[field::NumberAppearing], Ansi("Nombre présent"));
    EXPECT_EQ(labels[field::HitDice], Ansi("Dés de vie"));
    EXPECT_EQ(labels[18], Ansi("Résistance magique"));
    EXPECT_EQ(labels[field::LastStandard], "XP");
}

// Field numbers start at 0, so setting field n on a shorter line makes it n + 1 fields wide.
// Fields already there keep their bytes.
TEST(MonsterRecord, WidthsOfTheLinesThatOccur)
{
    const std::string line = Toad();
    EXPECT_EQ(FieldCount(line), 22);
    EXPECT_EQ(GetField(line, field::Name), "Crapaud des cavernes");
    EXPECT_EQ(GetField(line, field::LastStandard), "65");
    for (int i = field::CardLeft; i <= field::EncounterTime; ++i) EXPECT_EQ(GetField(line, i), "") << i;

    // Layout adds exactly the title box.
    std::string laidOut = line;
    // Fields 22 to 25 each follow directly on the previous last field, so nothing is padded and
    // the width goes from 22 to 26.
    laidOut = SetField(laidOut, field::CardLeft, "10");
    laidOut = SetField(laidOut, field::CardTop, "0");
    laidOut = SetField(laidOut, field::CardRight, "150");
    laidOut = SetField(laidOut, field::CardBottom, "16");
    EXPECT_EQ(FieldCount(laidOut), 26);

    // The encounter time pads 22 to 35 with empty fields.
    std::string timed = SetField(line, field::EncounterTime, Ansi("Jour 1 à 15 h"));
    // The encounter time is field 36, hence 37 fields: 22 from the toad, 14 empty ones and the
    // time itself.
    EXPECT_EQ(FieldCount(timed), 37);
    for (int i = field::CardLeft; i <= field::MagicItems; ++i) EXPECT_EQ(GetField(timed, i), "") << i;
    EXPECT_EQ(GetField(timed, field::EncounterTime), "Jour 1 \xE0 15 h");
    // Padding goes after the existing text, so the database part of the line stays a byte-for-byte
    // prefix.
    EXPECT_EQ(timed.substr(0, line.size()), line);

    // Prepared: fields 26 to 35.
    std::string prepared = SetField(laidOut, field::Ready, "O");
    prepared = SetField(prepared, field::Number, "3");
    prepared = SetField(prepared, field::HitPoints, "9  12  7");
    // Setting an empty value still widens the line: field 35 is last, which makes 36 fields
    // although 29 to 35 hold nothing.
    prepared = SetField(prepared, field::MagicItems, "");
    EXPECT_EQ(FieldCount(prepared), 36);
    EXPECT_EQ(GetField(prepared, field::HitPoints), "9  12  7");
}

TEST(MonsterDatabase, MonsterIndexFindsTheLastExactName)
{
    MonsterDatabase db(
        {Named("Orc", "Collines"), Named("Gobelin", "Forêt"), "", Named("Orc", "Montagnes"), Named("Orc ", "Marais")});
    EXPECT_EQ(db.size(), 5u);
    EXPECT_EQ(db.MonsterIndex("Orc"), 3);
    EXPECT_EQ(GetField(db[db.MonsterIndex("Orc")], 1), "Montagnes");
    EXPECT_EQ(db.MonsterIndex("Gobelin"), 1);
    EXPECT_EQ(db.MonsterIndex("orc"), -1) << "case counts";
    EXPECT_EQ(db.MonsterIndex("ORC"), -1);
    EXPECT_EQ(db.MonsterIndex("Or"), -1) << "no prefix match";
    EXPECT_EQ(db.MonsterIndex("Orc "), 4);
    EXPECT_EQ(db.MonsterIndex(""), 2) << "an empty line is a monster with an empty name";
    EXPECT_EQ(db.MonsterIndex("Dragon"), -1);

    // assign replaces the lines and the index together; a stale entry would return a position that
    // no longer belongs to that name.
    db.assign({Named("Dragon", "Partout")});
    EXPECT_EQ(db.MonsterIndex("Dragon"), 0);
    EXPECT_EQ(db.MonsterIndex("Orc"), -1) << "the old index is gone";
    // The empty name gets no special answer: it is found only while some line has an empty name.
    EXPECT_EQ(db.MonsterIndex(""), -1);

    db.clear();
    EXPECT_EQ(db.size(), 0u);
    EXPECT_EQ(db.MonsterIndex("Dragon"), -1);
}

TEST(MonsterDatabase, FileRoundTripKeepsEmptyLinesAndOrder)
{
    testing_support::TempDir dir;
    const std::string path = dir.file("Monstres.Dat");
    // The bare CR LF in the middle is a record of its own. Dropping it would move "Orc" from index
    // 2 to 1 and change the bytes written back.
    const std::string bytes = Toad() + "\r\n\r\n" + Named("Orc", "Collines") + "\r\n";
    testing_support::WriteBytes(path, bytes);
    MonsterDatabase db(platform::ReadLines(path));
    ASSERT_EQ(db.size(), 3u);
    EXPECT_EQ(db[1], "");
    EXPECT_EQ(db.MonsterIndex("Crapaud des cavernes"), 0);
    platform::WriteLines(path, db.lines());
    EXPECT_EQ(testing_support::ReadBytes(path), bytes);

    // A file of no bytes gives no lines at all, not one empty line.
    testing_support::WriteBytes(path, "");
    db.assign(platform::ReadLines(path));
    EXPECT_EQ(db.size(), 0u);
}

// The index against a plain scan, with names of every length, shared hashes and copies.
TEST(MonsterDatabase, IndexAgreesWithAScanOnALargeDatabase)
{
    // A constant seed repeats the same names from run to run, so a failing id can be reproduced.
    std::mt19937 gen(3);
    platform::Lines lines;
    for (int i = 0; i < 20000; ++i) {
        // Only 6001 ids are possible for 20000 lines, so many names must repeat and the
        // last-one-wins rule is exercised.
        int id = std::uniform_int_distribution<int>(0, 6000)(gen);
        // The id sets the length too: 30 gives seven E9 bytes (30 % 23) and then "30", nine bytes
        // in all. The digits at the end keep names of different ids distinct.
        std::string name = std::string(static_cast<std::size_t>(id % 23), '\xE9') + std::to_string(id);
        lines.push_back(Named(name, std::to_string(i)));
    }
    lines.push_back("");
    std::map<std::string, int> last;
    // Later lines overwrite earlier ones in the map, which leaves the last position of each name,
    // as MonsterIndex must return.
    for (std::size_t i = 0; i < lines.size(); ++i) last[GetField(lines[i], field::Name)] = static_cast<int>(i);
    auto scan = [&](const std::string& name) {
        auto it = last.find(name);
        return it == last.end() ? -1 : it->second;
    };
    MonsterDatabase db(lines);
    const MonsterDatabase copy = db;
    // Reassigning the source after the copy shows whether the copy still leans on the source's
    // lines or index.
    db.assign({Named("seul", "x")});
    // Ids above 6000 were never generated, so the end of the loop asks for names that must give
    // -1.
    for (int id = 0; id <= 6100; id += 7) {
        std::string name = std::string(static_cast<std::size_t>(id % 23), '\xE9') + std::to_string(id);
        ASSERT_EQ(copy.MonsterIndex(name), scan(name)) << id;
    }
    EXPECT_EQ(copy.MonsterIndex(""), 20000);
    EXPECT_EQ(db.MonsterIndex("seul"), 0);
}

// A copy answers from its own lines and a move keeps answering, after the original is gone.
// Short names, held inside the string itself, are what an index of views into the lines loses.
TEST(MonsterDatabase, CopiesAndMovesAnswerFromTheirOwnLines)
{
    const platform::Lines lines = {Named("Orc", "a"), Named("Rat", "b"), Named("Orc", "c")};
    // Held on the heap so that reset() can destroy the source before the copies are questioned.
    auto database = std::make_unique<MonsterDatabase>(lines);

    MonsterDatabase copied(*database);
    MonsterDatabase assigned({Named("Loup", "x")});
    assigned = *database;
    // Through this reference the next statement assigns the database to itself, which must not
    // lose its lines or index.
    const MonsterDatabase& same = assigned;
    assigned = same;
    MonsterDatabase moved(std::move(*database));
    MonsterDatabase moveAssigned({Named("Loup", "x")});
    moveAssigned = std::move(moved);
    // Must come before the checks: an index still pointing into the source would otherwise go on
    // answering correctly.
    database.reset();

    for (const MonsterDatabase* db : {&copied, &assigned, &moveAssigned}) {
        ASSERT_EQ(db->lines(), lines);
        EXPECT_EQ(db->MonsterIndex("Orc"), 2);
        EXPECT_EQ(db->MonsterIndex("Rat"), 1);
        // Two of these databases held "Loup" before being assigned to, so finding it would mean
        // the old index survived.
        EXPECT_EQ(db->MonsterIndex("Loup"), -1);
    }
}

TEST(RecordView, AWalkUpToAFieldReadsThoseAndNoMore)
{
    std::vector<std::string> fields;
    for (int n = 0; n < field::Count; ++n) fields.push_back("f" + std::to_string(n));
    const std::string line = JoinFields(fields);
    // The limit is inclusive: with field::HitDice, field 12 reads "f12" and field 13 reads empty
    // although the line has it. -1 reads nothing, and a limit past the last field reads them all.
    for (const int last : {-1, 0, field::HitDice, field::Xp, field::Count - 1, field::Count + 5}) {
        const RecordView v(line, last);
        for (int n = 0; n < field::Count; ++n)
            EXPECT_EQ(v[n], n <= last ? "f" + std::to_string(n) : std::string()) << last << " " << n;
    }
    // A short line: what it has.
    const std::string two = JoinFields({"a", "b"});
    const RecordView shortLine(two, field::HitDice);
    EXPECT_EQ(shortLine.Name(), "a");
    EXPECT_EQ(shortLine.Climate(), "b");
    EXPECT_EQ(shortLine.HitDice(), "");
}

TEST(RecordView, EveryNameReadsItsField)
{
    // Field n holds "fn": each name must read its own field, once, with nothing shifted.
    std::vector<std::string> fields;
    for (int n = 0; n < field::Count; ++n) fields.push_back("f" + std::to_string(n));
    const std::string line = JoinFields(fields);
    const RecordView v(line);
    const std::vector<std::pair<std::string_view, int>> named = {{v.Name(), field::Name}, {v.Climate(), 1},
        {v.Frequency(), 2}, {v.Organisation(), 3}, {v.ActiveCycle(), 4}, {v.Diet(), 5}, {v.Intelligence(), 6},
        {v.Treasure(), 7}, {v.Alignment(), 8}, {v.NumberAppearing(), 9}, {v.ArmourClass(), 10}, {v.Movement(), 11},
        {v.HitDice(), 12}, {v.Thac0(), 13}, {v.Attacks(), 14}, {v.Damage(), 15}, {v.SpecialAttacks(), 16},
        {v.SpecialDefences(), 17}, {v.MagicResistance(), 18}, {v.Size(), 19}, {v.Morale(), 20}, {v.Xp(), 21},
        {v.CardLeft(), 22}, {v.CardTop(), 23}, {v.CardRight(), 24}, {v.CardBottom(), 25}, {v.Ready(), 26},
        {v.Number(), 27}, {v.HitPoints(), 28}, {v.Copper(), 29}, {v.Silver(), 30}, {v.Gold(), 31}, {v.Platinum(), 32},
        {v.Gems(), 33}, {v.Art(), 34}, {v.MagicItems(), 35}, {v.EncounterTime(), 36}, {v.Kind(), 37}, {v.Note(), 38}};
    // Makes a newly added field fail here until its accessor joins the list.
    ASSERT_EQ(named.size(), std::size_t(field::Count));
    for (const auto& [value, n] : named) {
        EXPECT_EQ(value, "f" + std::to_string(n));
        EXPECT_EQ(v[n], GetField(line, n));
    }
    // The standard range leaves out the name, field 0. The prepared range likewise starts after
    // the ready flag, field 26, and stops before the encounter time, field 36.
    const auto standard = v.Standard();
    EXPECT_EQ(standard.front(), "f1");
    EXPECT_EQ(standard.back(), "f21");
    const auto prepared = v.Prepared();
    EXPECT_EQ(prepared.front(), "f27");
    EXPECT_EQ(prepared.back(), "f35");
    // One past the end and -1 are both valid questions with an empty answer.
    EXPECT_EQ(v[field::Count], "");
    EXPECT_EQ(v[-1], "");
}

TEST(RecordView, ShortLinesAndKinds)
{
    const RecordView empty("");
    for (int n = 0; n < field::Count; ++n) EXPECT_EQ(empty[n], "") << n;
    // An empty kind means a card, so lines too short to have that field are cards too.
    EXPECT_TRUE(empty.IsCard());

    const std::string database = Toad(); // 22 fields: nothing of the sheet
    const RecordView toad(database);
    EXPECT_EQ(toad.Xp(), "65");
    EXPECT_EQ(toad.CardLeft(), "");
    EXPECT_FALSE(toad.IsReady());
    EXPECT_TRUE(toad.IsCard());

    const std::string zone = SetField(SetField("Crypte", field::Kind, field::LineKindZone), field::Note, "x");
    EXPECT_TRUE(RecordView(zone).IsZone());
    EXPECT_FALSE(RecordView(zone).IsCard());
    EXPECT_EQ(RecordView(zone).Note(), "x");
    EXPECT_TRUE(RecordView(SetField("Groupe", field::Kind, field::LineKindParty)).IsParty());
    // A kind this version does not know is shown as the card it always was.
    EXPECT_TRUE(RecordView(SetField("Gobelin", field::Kind, "Autre")).IsCard());
    // A ready flag is "O" exactly.
    EXPECT_FALSE(RecordView(SetField("Gobelin", field::Ready, "o")).IsReady());
}

TEST(RecordView, NotesKeepTheirLinesAndCutNoField)
{
    // LF, CR LF and a lone CR each become one 1E byte in the stored text. The literals break after
    // \x1e because a following b or c would be read as another hex digit.
    const struct {
        std::string typed, stored, shown;
    } cases[] = {
        {"garde la porte nord", "garde la porte nord", "garde la porte nord"},
        {"a\nb",
            "a\x1e"
            "b",
            "a\nb"},
        {"a\r\nb\rc",
            "a\x1e"
            "b\x1e"
            "c",
            "a\nb\nc"},
        {"a\n\nb",
            "a\x1e\x1e"
            "b",
            "a\n\nb"}, // an empty line between two stays
        {"fuit\x1b"
         "\t50 %",
            "fuit  50 %", "fuit  50 %"}, // a separator would cut the field
        {"a\n \n\n", "a", "a"}, // blank lines at the end show nothing
        {" \n ", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StoredNote(c.typed), c.stored) << c.typed;
        EXPECT_EQ(NoteText(StoredNote(c.typed)), c.shown) << c.typed;
        // Showing a stored note and storing it again must change nothing, otherwise each edit
        // would alter the text.
        EXPECT_EQ(StoredNote(NoteText(c.stored)), c.stored) << c.typed;
        // The note is field 38, so exactly 39 fields are expected, even for an empty note; a
        // separator left inside the text would raise the count.
        EXPECT_EQ(FieldCount(SetField("Gobelin", field::Note, StoredNote(c.typed))), field::Note + 1);
    }
}
