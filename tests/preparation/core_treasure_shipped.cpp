// The shipped Tresor.Dat and Magie.Dat, against each other and against Monstres.Dat: every code a
// monster names exists, every entry draws, every path through the magic tables from every roll a
// treasure can ask for ends on an item, and thousands of seeded draws never fail.
#include "common/FieldStrings.h"
#include "common/Numbers.h"
#include "common/RandomSource.h"
#include "platform/Cp1252.h"
#include "platform/LineFile.h"
#include "preparation/Magic.h"
#include "preparation/Treasure.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

using platform::Lines;

namespace {

const std::string Data = std::string(QUELOR_SOURCE_DIR) + "/data/";

const Lines& Treasures()
{
    static const Lines lines = platform::ReadLines(Data + "Tresor.Dat");
    return lines;
}
const Lines& MagicTables()
{
    static const Lines lines = platform::ReadLines(Data + "Magie.Dat");
    return lines;
}

// The distinct treasure fields of the monster database, "Néant" left out.
std::set<std::string> MonsterTreasureFields()
{
    std::set<std::string> fields;
    for (const std::string& line : platform::ReadLines(Data + "Monstres.Dat")) {
        const std::string field = GetField(line, 7);
        if (field != platform::Ansi("Néant")) fields.insert(field);
    }
    return fields;
}

bool HasCode(const std::string& code)
{
    for (const std::string& line : Treasures())
        if (GetField(line, 0) == code) return true;
    return false;
}

// The main-table rolls of every magic entry of Tresor.Dat ("P% C R1-R2 + C R1-R2").
std::set<int> MagicRolls()
{
    std::set<int> rolls;
    for (const std::string& line : Treasures()) {
        const std::string entry = GetField(line, MagicKind);
        const std::size_t percent = entry.find("% ");
        if (percent == std::string::npos) continue;
        std::string rest = entry.substr(percent + 2);
        for (;;) {
            const std::size_t plus = rest.find(" + ");
            const std::string group = rest.substr(0, plus);
            const std::string range = group.substr(group.find(' ') + 1);
            const int r1 = StrToInt(GetField(range, 0, '-'));
            const int r2 = StrToInt(GetField(range, 1, '-'));
            for (int r = r1; r <= r2; ++r) rolls.insert(r);
            if (plus == std::string::npos) break;
            rest = rest.substr(plus + 3);
        }
    }
    return rolls;
}

// Runs a draw once for every sequence of answers it can ask for: each Random(n) is a branch
// with n ways, walked depth first.
class EveryPath {
public:
    EveryPath()
    {
        SetRandomSource([this](int n) {
            if (at_ == path_.size()) path_.push_back({n, 0});
            return path_[at_++].value;
        });
    }
    ~EveryPath() { SetRandomSource({}); }

    // Calls draw on every path; false as soon as one throws (failure holds its message and
    // rolls) or when there are more than limit paths.
    template <class Draw>
    bool Walk(Draw draw, long limit, long& paths, std::string& failure)
    {
        path_.clear();
        paths = 0;
        do {
            at_ = 0;
            try {
                draw();
            } catch (const std::exception& e) {
                failure = e.what() + std::string(" after the rolls") + Rolls();
                return false;
            }
            if (++paths > limit) {
                failure = "more than " + std::to_string(limit) + " paths";
                return false;
            }
        } while (Next());
        return true;
    }

private:
    struct Branch {
        int n;
        int value;
    };

    bool Next()
    {
        path_.resize(at_);
        while (!path_.empty() && path_.back().value + 1 >= path_.back().n) path_.pop_back();
        if (path_.empty()) return false;
        ++path_.back().value;
        return true;
    }

    std::string Rolls() const
    {
        std::string text;
        for (std::size_t i = 0; i < at_ && i < path_.size(); ++i)
            text += " " + std::to_string(path_[i].value + 1) + "/" + std::to_string(path_[i].n);
        return text;
    }

    std::vector<Branch> path_;
    std::size_t at_ = 0;
};

// A fixed seed: the same thousands of draws on every run.
class Seeded {
public:
    Seeded()
    {
        SetRandomSource([this](int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(engine_); });
    }
    ~Seeded() { SetRandomSource({}); }

private:
    std::mt19937 engine_{1998};
};

TEST(ShippedTables, HoldEveryCodeTheMonstersName)
{
    ASSERT_FALSE(Treasures().empty());
    for (char letter = 'A'; letter <= 'Z'; ++letter) EXPECT_TRUE(HasCode(std::string(1, letter))) << letter;
    for (const std::string& field : MonsterTreasureFields()) {
        std::string rest = field;
        while (!rest.empty()) {
            const std::size_t plus = rest.find('+');
            const std::string item = rest.substr(0, plus);
            rest = plus == std::string::npos ? "" : rest.substr(plus + 1);
            EXPECT_TRUE(HasCode(item.substr(0, item.find('x')))) << field;
        }
    }
}

TEST(ShippedTables, EveryEntryDrawsAtItsLowestAndHighest)
{
    // Lowest: every chance roll 1 (the kind is there unless it is "0%"), every amount and count
    // its low bound. Highest: every roll its high bound but the chance roll, still 1.
    for (const bool highest : {false, true}) {
        SetRandomSource([highest](int n) { return highest && n != 100 ? n - 1 : 0; });
        for (const std::string& line : Treasures()) {
            for (int kind = 1; kind <= TreasureKindCount; ++kind) {
                EXPECT_NO_THROW(DrawTreasureEntry(Treasures(), MagicTables(), GetField(line, 0), kind))
                    << GetField(line, 0) << " kind " << kind << (highest ? " highest" : " lowest");
            }
        }
    }
    SetRandomSource({});
}

TEST(ShippedTables, EveryPathOfEveryMagicRollEndsOnAnItem)
{
    const std::set<int> rolls = MagicRolls();
    ASSERT_FALSE(rolls.empty());
    EveryPath every;
    long total = 0;
    for (const int r : rolls) {
        long paths = 0;
        std::string failure;
        const std::string roll = std::to_string(r);
        const bool ended = every.Walk(
            [&] {
                if (DrawMagicItem(MagicTables(), roll, roll).empty()) throw std::runtime_error("an empty item");
            },
            100000, paths, failure);
        EXPECT_TRUE(ended) << "main-table roll " << r << ": " << failure;
        total += paths;
    }
    EXPECT_GT(total, 100 * 20);
}

TEST(ShippedTables, ThousandsOfSeededDrawsNeverFail)
{
    Seeded seeded;
    std::vector<std::string> fields;
    for (char letter = 'A'; letter <= 'Z'; ++letter) fields.emplace_back(1, letter);
    for (const std::string& field : MonsterTreasureFields()) fields.push_back(field);

    const TreasureBoxes empty{};
    int items = 0;
    for (const std::string& field : fields) {
        for (int i = 0; i < 100; ++i) {
            const TreasureDraw draw = DrawTreasure(Treasures(), MagicTables(), field, empty);
            ASSERT_FALSE(draw.failed) << field;
            for (int kind = 1; kind < MagicKind; ++kind) {
                const std::string& amount = draw.boxes[kind - 1];
                EXPECT_TRUE(amount.empty() || StrToInt(amount) > 0) << field << " kind " << kind << ": " << amount;
            }
            if (!draw.boxes[MagicKind - 1].empty()) ++items;
        }
        const MagicSearch search = DrawMagicUntilFound(Treasures(), MagicTables(), field, "");
        EXPECT_NE(search.outcome, MagicOutcome::Failed) << field;
    }
    EXPECT_GT(items, 0);
}

} // namespace
