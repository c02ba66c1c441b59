// A monster database of 100,000 monsters: loaded at start, opened in the chooser in order of
// name, filtered by level, one monster taken onto the sheet.
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "common/FrenchOrder.h"
#include "database/MonsterLevel.h"
#include "database/UnitChoixMonstre.h"
#include "platform/Cp1252.h"
#include "platform/Text.h"
#include "sheet/UnitQuelor.h"
#include "tests/scale/ScaleSupport.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using platform::Ansi;
using platform::Form;
using platform::ModalResult;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;

namespace {

constexpr int Count = 100000;

// Hit dice of every kind with the level the filter gives them.
struct HitDice {
    const char* text;
    int level;
};
const HitDice Dice[] = {{"1", 1}, {"3", 3}, {"  3", 3}, {"3 ", 0}, {"4+1", 4}, {"12", 12}, {"1/2", 0}, {"", 0},
    {"8", 8}, {"99", 99}, {"0", 0}, {"5", 5}, {"-2", -2}};
constexpr int DiceCount = sizeof Dice / sizeof Dice[0];

// Monster i: invented names with accents and capitals, those of the last 3,000 lines taken again
// from the first ones; every 1000th line stops before its last fields.
std::string Monster(int i)
{
    static const std::vector<std::string> starts = [] {
        std::vector<std::string> v;
        for (const char* s : {"Gob", "Orq", "Él", "él", "Dra", "Œ", "Zè", "bas", "Âr", "Tro", "Ça"})
            v.push_back(Ansi(s));
        return v;
    }();
    static const char* const ends[] = {"lin", "ue", "fe", "ant", "il", "on", "ille", "re"};
    const int n = i % 97000;
    std::string line = starts[static_cast<std::size_t>(n % 11)];
    line.append(ends[(n / 11) % 8]).append(" ").append(std::to_string(n));
    const int fields = i % 1000 == 999 ? 15 : field::DatabaseFieldCount;
    for (int f = 1; f < fields; ++f) {
        line += FieldSeparator;
        if (f == field::HitDice)
            line += Dice[i % DiceCount].text;
        else
            line.append("v").append(std::to_string(f * 7 + i % 13));
    }
    return line;
}

// Monstres.Dat, made once.
const std::string& DatabaseFile()
{
    static const std::string file = [] {
        std::string content;
        content.reserve(static_cast<std::size_t>(Count) * 110);
        for (int i = 0; i < Count; ++i) content.append(Monster(i)).append("\r\n");
        return content;
    }();
    return file;
}

// The same lines in any order give the same sum.
std::size_t Fingerprint(const std::vector<std::string>& lines)
{
    std::size_t sum = 0;
    for (const std::string& line : lines) sum += std::hash<std::string>()(line);
    return sum;
}

int Level(int i) { return Dice[i % DiceCount].level; }

class LargeDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        scale::LayProgramFolder(dir, DatabaseFile());
        form = std::make_unique<TFormQuelor>(dir.file("Quelor"), QStringList{});
    }

    TempDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<TFormQuelor> form;
};

// The shown rows are in order of name and all within the levels.
void ExpectSortedWithin(const TFormChoixMonstre& chooser, int low, int high)
{
    std::string previous, key;
    for (int row = 0; row < chooser.ShownCount(); ++row) {
        const std::string& line = chooser.ShownLine(row);
        FrenchSortKey(FieldView(line, field::Name), key);
        ASSERT_LE(previous, key) << row;
        previous.swap(key);
        ASSERT_TRUE(MeetsBounds(MonsterLevels(FieldView(line, field::HitDice)), low, high)) << row;
    }
}

TEST_F(LargeDatabase, LoadsAtStartWithItsNameIndex)
{
    EXPECT_TRUE(dialogs->shown().empty());
    ASSERT_EQ(form->MonsterDatabase.size(), static_cast<std::size_t>(Count));
    EXPECT_EQ(form->MonsterDatabase[Count - 1], Monster(Count - 1));
    // Names 0 to 2,999 occur twice: the last line wins.
    EXPECT_EQ(form->MonsterDatabase.MonsterIndex(GetField(Monster(5), 0)), 97005);
    EXPECT_EQ(form->MonsterDatabase.MonsterIndex(GetField(Monster(50000), 0)), 50000);
    EXPECT_EQ(form->MonsterDatabase.MonsterIndex("Gobelin"), -1);
}

TEST_F(LargeDatabase, OpensInTheChooserInOrderThenFiltersAndGivesTheChosenRecord)
{
    const int chosen = 54315; // hit dice "3"
    const std::string chosenName = GetField(Monster(chosen), 0);
    int filtered = 0; // shown after the last filter
    dialogs->answerForm([&](Form& f) {
        auto& chooser = dynamic_cast<TFormChoixMonstre&>(f);
        EXPECT_EQ(chooser.ShownCount(), Count);
        EXPECT_EQ(chooser.SelectedRow(), -1);
        ExpectSortedWithin(chooser, -2, 99);
        // Every line once: the shown list is the database reordered.
        std::vector<std::string> shown;
        shown.reserve(Count);
        for (int row = 0; row < chooser.ShownCount(); ++row) shown.push_back(chooser.ShownLine(row));
        EXPECT_EQ(Fingerprint(shown), Fingerprint(chooser.AllMonsters));

        struct Bounds {
            const char* low;
            const char* high;
        };
        for (const Bounds b : {Bounds{"0", "0"}, Bounds{"5", "2"}, Bounds{"99", "99"}, Bounds{"3", "8"}}) {
            chooser.MaskEditMin->setText(b.low);
            chooser.MaskEditMax->setText(b.high);
            chooser.BitBtnFiltrerClick();
            const int low = std::stoi(b.low), high = std::stoi(b.high);
            int expected = 0;
            for (int i = 0; i < Count; ++i) expected += Level(i) >= low && Level(i) <= high;
            EXPECT_EQ(chooser.ShownCount(), expected) << b.low << "-" << b.high;
        }
        ExpectSortedWithin(chooser, 3, 8); // the last filter
        filtered = chooser.ShownCount();
        const std::string wanted = Monster(chosen);
        int row = 0;
        while (row < chooser.ShownCount() && chooser.ShownLine(row) != wanted) ++row;
        EXPECT_LT(row, chooser.ShownCount());
        chooser.SelectRow(row);
        chooser.Edit7->setText("Q (x5)");
        return ModalResult::OK;
    });
    form->SpeedButtonChoisirClick();
    ASSERT_EQ(form->Sheet().size(), 1u);
    EXPECT_EQ(GetField(form->Sheet()[0], field::Name), chosenName);
    EXPECT_EQ(GetField(form->Sheet()[0], field::Treasure), "Q (x5)");
    EXPECT_EQ(form->Document().Box(0).left, 10);
    EXPECT_TRUE(form->Modified());
    EXPECT_EQ(form->MonsterDatabase[chosen], Monster(chosen));

    // Opened again: the pool as it was left, the bounds too.
    dialogs->answerForm([&](Form& f) {
        auto& chooser = dynamic_cast<TFormChoixMonstre&>(f);
        EXPECT_EQ(chooser.ShownCount(), filtered);
        ExpectSortedWithin(chooser, 3, 8);
        EXPECT_EQ(chooser.MaskEditMin->text(), "3");
        return ModalResult::Abort;
    });
    form->SpeedButtonChoisirClick();
    EXPECT_EQ(form->Sheet().size(), 1u);
}

} // namespace
