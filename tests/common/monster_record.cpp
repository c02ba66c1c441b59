/*
 * Checks the field layout of a monster's line and the name lookup of MonsterDatabase. A line
 * starts with 22 standard fields and grows as later ones are set: title box, preparation,
 * encounter time. The database keeps its lines in file order and answers MonsterIndex with the
 * last line whose first field is exactly the name, or -1. Replacing, clearing, copying or moving
 * the lines must keep that lookup in step with them.
 */
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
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

// A full standard line: 22 values, index 0 (the name) to 21 (the XP).
std::string Toad()
{
    return JoinFields({"Crapaud des cavernes", "Souterrains", "Rare", "Solitaire", "Nuit", "Carnivore", "Animal", "C",
        "Neutre", "2d4", "7", "6", "2", "19", "1", "1d8", "Aucune", "Aucune", "Nulle", "M", "9", "65"});
}

// A two-field line, enough for the lookup, which goes by the name; the climate tells apart
// monsters that share one.
std::string Named(const std::string& name, const std::string& climate)
{
    return SetField(SetField("", field::Name, name), field::FirstStandard, climate);
}

} // namespace

TEST(MonsterRecord, StandardLabels)
{
    const auto& labels = StandardFieldLabels();
    // Stops here on a wrong size, since the lines below index the table.
    ASSERT_EQ(labels.size(), std::size_t(field::DatabaseFieldCount));
    EXPECT_EQ(labels[field::Name], "Nom");
    // Spelled as a byte to show that labels are held in Windows-1252, one byte per accented
    // letter.
    EXPECT_EQ(labels[2], "Fr\xE9quence");
    EXPECT_EQ(labels[field::Treasure], Ansi("Trésor"));
    EXPECT_EQ(labels[field::NumberAppearing], Ansi("Nombre présent"));
    EXPECT_EQ(labels[field::HitDice], Ansi("Dés de vie"));
    EXPECT_EQ(labels[18], Ansi("Résistance magique"));
    EXPECT_EQ(labels[field::LastStandard], "XP");
}

TEST(MonsterRecord, WidthsOfTheLinesThatOccur)
{
    const std::string line = Toad();
    EXPECT_EQ(FieldCount(line), 22);
    EXPECT_EQ(GetField(line, field::Name), "Crapaud des cavernes");
    EXPECT_EQ(GetField(line, field::LastStandard), "65");
    // Fields past the end read as empty, so a short line needs no padding before it is read.
    for (int i = field::CardLeft; i <= field::EncounterTime; ++i) EXPECT_EQ(GetField(line, i), "") << i;

    // Layout adds exactly the title box.
    std::string laidOut = line;
    laidOut = SetField(laidOut, field::CardLeft, "10");
    laidOut = SetField(laidOut, field::CardTop, "0");
    laidOut = SetField(laidOut, field::CardRight, "150");
    laidOut = SetField(laidOut, field::CardBottom, "16");
    // The box takes fields 22 to 25, hence 26 in all.
    EXPECT_EQ(FieldCount(laidOut), 26);

    // The encounter time pads 22 to 35 with empty fields.
    std::string timed = SetField(line, field::EncounterTime, Ansi("Jour 1 à 15 h"));
    // The encounter time is field 36, so the line now has 37 fields, 14 of them empty padding.
    EXPECT_EQ(FieldCount(timed), 37);
    for (int i = field::CardLeft; i <= field::MagicItems; ++i) EXPECT_EQ(GetField(timed, i), "") << i;
    EXPECT_EQ(GetField(timed, field::EncounterTime), "Jour 1 \xE0 15 h");
    // Padding is only appended: the standard part stays byte for byte the same.
    EXPECT_EQ(timed.substr(0, line.size()), line);

    // Prepared: fields 26 to 35.
    std::string prepared = SetField(laidOut, field::Ready, "O");
    prepared = SetField(prepared, field::Number, "3");
    prepared = SetField(prepared, field::HitPoints, "9  12  7");
    // An empty value still creates field 35, which brings the count to 36.
    prepared = SetField(prepared, field::MagicItems, "");
    EXPECT_EQ(FieldCount(prepared), 36);
    EXPECT_EQ(GetField(prepared, field::HitPoints), "9  12  7");
}

TEST(MonsterDatabase, MonsterIndexFindsTheLastExactName)
{
    // Orc stands at 0 and 3, and the name at 4 ends in a space, which makes it a different name.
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

    db.assign({Named("Dragon", "Partout")});
    EXPECT_EQ(db.MonsterIndex("Dragon"), 0);
    EXPECT_EQ(db.MonsterIndex("Orc"), -1) << "the old index is gone";
    // The empty name gets no special treatment: without an empty line it isn't found.
    EXPECT_EQ(db.MonsterIndex(""), -1);

    db.clear();
    EXPECT_EQ(db.size(), 0u);
    EXPECT_EQ(db.MonsterIndex("Dragon"), -1);
}

TEST(MonsterDatabase, FileRoundTripKeepsEmptyLinesAndOrder)
{
    testing_support::TempDir dir;
    const std::string path = dir.file("Monstres.Dat");
    // Three lines, the middle one empty; the last CR LF ends a line and doesn't start a fourth.
    const std::string bytes = Toad() + "\r\n\r\n" + Named("Orc", "Collines") + "\r\n";
    testing_support::WriteBytes(path, bytes);
    MonsterDatabase db(platform::ReadLines(path));
    ASSERT_EQ(db.size(), 3u);
    EXPECT_EQ(db[1], "");
    EXPECT_EQ(db.MonsterIndex("Crapaud des cavernes"), 0);
    platform::WriteLines(path, db.lines());
    EXPECT_EQ(testing_support::ReadBytes(path), bytes);

    // A file of zero bytes gives no lines at all, not one empty line.
    testing_support::WriteBytes(path, "");
    db.assign(platform::ReadLines(path));
    EXPECT_EQ(db.size(), 0u);
}

// The index against a plain scan, with names of every length, shared hashes and copies.
TEST(MonsterDatabase, IndexAgreesWithAScanOnALargeDatabase)
{
    std::mt19937 gen(3);
    platform::Lines lines;
    for (int i = 0; i < 20000; ++i) {
        // 20000 draws from 6001 numbers: names are bound to repeat, which puts the rule of the
        // last one to the test.
        int id = std::uniform_int_distribution<int>(0, 6000)(gen);
        // For example 25 gives two \xE9 bytes, then "25". The digits at the end keep the names of
        // different numbers apart, and lengths run from 1 to 26 characters.
        std::string name = std::string(static_cast<std::size_t>(id % 23), '\xE9') + std::to_string(id);
        lines.push_back(Named(name, std::to_string(i)));
    }
    lines.push_back("");
    std::map<std::string, int> last;
    // A later line overwrites the entry of an earlier one, so the map ends up holding the last
    // position of a name.
    for (std::size_t i = 0; i < lines.size(); ++i) last[GetField(lines[i], field::Name)] = static_cast<int>(i);
    auto scan = [&](const std::string& name) {
        auto it = last.find(name);
        return it == last.end() ? -1 : it->second;
    };
    MonsterDatabase db(lines);
    const MonsterDatabase copy = db;
    // Replaces the source after the copy was taken: a copy still leaning on the source's lines or
    // index would now answer wrongly.
    db.assign({Named("seul", "x")});
    // Runs past 6000, the highest number drawn, so names that can't be there are looked up too and
    // must give -1.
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
    auto database = std::make_unique<MonsterDatabase>(lines);

    MonsterDatabase copied(*database);
    // Starts with a monster of its own, so the -1 for Loup below shows that assignment drops the
    // old index.
    MonsterDatabase assigned({Named("Loup", "x")});
    assigned = *database;
    const MonsterDatabase& same = assigned;
    // Self-assignment: freeing the old lines before copying would lose them.
    assigned = same;
    MonsterDatabase moved(std::move(*database));
    MonsterDatabase moveAssigned({Named("Loup", "x")});
    moveAssigned = std::move(moved);
    // Destroys the original before the first lookup, so an answer that still depended on it would
    // fail here.
    database.reset();

    // The moved-from objects are left out, since nothing is expected of their content.
    for (const MonsterDatabase* db : {&copied, &assigned, &moveAssigned}) {
        ASSERT_EQ(db->lines(), lines);
        EXPECT_EQ(db->MonsterIndex("Orc"), 2);
        EXPECT_EQ(db->MonsterIndex("Rat"), 1);
        EXPECT_EQ(db->MonsterIndex("Loup"), -1);
    }
}
