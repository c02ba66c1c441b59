#include "common/MonsterRecord.h"
#include "common/NightLine.h"
#include "tests/support/Records.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using testing_support::SparseLine;

namespace {

std::string CardAt(const std::string& time)
{
    return SparseLine({{field::Name, "Loup"}, {field::EncounterTime, time}}, field::EncounterTime + 1);
}

std::string Zone(const std::string& name)
{
    return SparseLine({{field::Name, name}, {field::Kind, "Zone"}}, field::Kind + 1);
}

} // namespace

TEST(NightLine, ReadsTheDrawsTimesOnly)
{
    struct Case {
        std::string time;
        std::optional<long long> day;
        int hour;
    };
    const Case cases[] = {
        {"Jour 2 \xE0 9 h", 2, 9},
        {"Jour 12 \xE0 0 h", 12, 0},
        {"Jour 0 \xE0 23 h", 0, 23},
        {"Jour 2 \xE0 24 h", std::nullopt, 0},
        {"Jour 2 a 9 h", std::nullopt, 0},
        {"Jour -1 \xE0 2 h", -1, 2},
        {"Jour - \xE0 2 h", std::nullopt, 0},
        {"Jour 2 \xE0  h", std::nullopt, 0},
        {"Jour 2 \xE0 9h", std::nullopt, 0},
        {"", std::nullopt, 0},
        {"Nuit", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto moment = ReadEncounterTime(c.time);
        ASSERT_EQ(moment.has_value(), c.day.has_value()) << c.time;
        if (!moment) continue;
        EXPECT_EQ(moment->day, *c.day) << c.time;
        EXPECT_EQ(moment->hour, c.hour) << c.time;
    }
}

TEST(NightLine, OpensEachNightOnce)
{
    struct Case {
        std::string previous, line;
        std::optional<std::string> night;
    };
    const Case cases[] = {
        // The first night card of day 2, after the evening, after nothing, after a zone's header.
        {CardAt("Jour 2 \xE0 22 h"), CardAt("Jour 2 \xE0 2 h"), "Nuit du 2 au 3"},
        {"", CardAt("Jour 2 \xE0 6 h"), "Nuit du 2 au 3"},
        {Zone("Jour 2"), CardAt("Jour 2 \xE0 0 h"), "Nuit du 2 au 3"},
        // The next cards of the same night get none; another night's do.
        {CardAt("Jour 2 \xE0 2 h"), CardAt("Jour 2 \xE0 5 h"), std::nullopt},
        {CardAt("Jour 1 \xE0 2 h"), CardAt("Jour 2 \xE0 5 h"), "Nuit du 2 au 3"},
        // Day hours, cards without a time, and lines that are not cards get none.
        {"", CardAt("Jour 2 \xE0 7 h"), std::nullopt},
        {"", CardAt(""), std::nullopt},
        {"",
            SparseLine({{field::Name, "Jour 2"}, {field::EncounterTime, "Jour 2 \xE0 2 h"}, {field::Kind, "Zone"}},
                field::Kind + 1),
            std::nullopt},
        // A zone line holding a night time (written by hand) does not count as the night's card.
        {SparseLine({{field::EncounterTime, "Jour 2 \xE0 2 h"}, {field::Kind, "Zone"}}, field::Kind + 1),
            CardAt("Jour 2 \xE0 3 h"), "Nuit du 2 au 3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NightLineBefore(c.previous, c.line), c.night) << c.previous << " / " << c.line;
}
