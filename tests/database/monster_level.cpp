// The levels the chooser's filter gives a monster, from its hit dice, and the bounds that list it.
#include "database/MonsterLevel.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

TEST(MonsterLevel, FromTheHitDice)
{
    struct Case {
        const char* hitDice; // Windows-1252: "\xe0" is "à"
        int low;
        int high;
    };
    const Case cases[] = {
        {"3", 3, 3},
        {"  3", 3, 3},
        {"12", 12, 12},
        {"0", 0, 0},
        {"-1", -1, -1},
        // Hit dice with a modifier: the dice alone.
        {"3+1", 3, 3},
        {"4+4", 4, 4},
        {"7+3", 7, 7},
        {"15+2", 15, 15},
        {"1-1", 1, 1},
        {"  3+2", 3, 3},
        {"1+1\xe0"
         "4pv",
            1, 1},
        {"1+2\xe0"
         "5pv",
            1, 1},
        // A range of dice: every level from the first to the last.
        {"3\xe0"
         "8",
            3, 8},
        {"8\xe0"
         "16",
            8, 16},
        {"1\xe0"
         "3",
            1, 3},
        {"5\xe0"
         "12",
            5, 12},
        {"8 \xe0 16", 8, 16},
        {"8\xe0 16", 8, 16},
        {"8 \xe0"
         "16",
            8, 16},
        {"  2\xe0"
         "4",
            2, 4},
        {"4\xe0"
         "4",
            4, 4},
        {"0\xe0"
         "2",
            0, 2},
        {"16\xe0"
         "8",
            8, 16},
        // Hit points, not dice.
        {"2pv", 0, 0},
        {"3\xe0"
         "5pv",
            0, 0},
        {"1\xe0"
         "6pv",
            0, 0},
        {"1(2pv)", 0, 0},
        {"1(3pv)", 0, 0},
        // No whole number of dice, or a range cut short.
        {"", 0, 0},
        {"1/2", 0, 0},
        {"3 ", 0, 0},
        {"3 +1", 0, 0},
        {"3+", 0, 0},
        {"3+x", 0, 0},
        {"+", 0, 0},
        {"d8", 0, 0},
        {"3\xe0", 0, 0},
        {"3\xe0 ", 0, 0},
        {"\xe0"
         "8",
            0, 0},
        {"3\xe0"
         "8 ",
            0, 0},
        {"3\xe0"
         "8\xe0"
         "9",
            0, 0},
        {"3\xe0-8", 0, 0},
        {"-3\xe0"
         "8",
            0, 0},
        {"3 a 8", 0, 0},
        {"3\xc3\xa0"
         "8",
            0, 0}, // "à" in UTF-8 is not the data's
        // Too large for a number.
        {"99999999999+1", 0, 0},
        {"3\xe0"
         "99999999999",
            0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MonsterLevels(c.hitDice), (LevelRange{c.low, c.high})) << '"' << c.hitDice << '"';
}

TEST(MonsterLevel, ListedWhenItsLevelsMeetTheBounds)
{
    struct Case {
        LevelRange levels;
        int low;
        int high;
        bool listed;
    };
    const Case cases[] = {
        // One level: within the bounds, both included.
        {{3, 3}, 3, 3, true},
        {{3, 3}, 0, 99, true},
        {{3, 3}, 4, 99, false},
        {{3, 3}, 0, 2, false},
        {{0, 0}, 0, 0, true},
        // A range: listed when any of its levels is within the bounds.
        {{3, 8}, 3, 3, true},
        {{3, 8}, 8, 8, true},
        {{3, 8}, 5, 6, true}, // the bounds inside the range
        {{3, 8}, 0, 99, true}, // the range inside the bounds
        {{3, 8}, 1, 4, true}, // overlapping below
        {{3, 8}, 7, 10, true}, // overlapping above
        {{3, 8}, 0, 2, false},
        {{3, 8}, 9, 99, false},
        {{8, 16}, 0, 0, false},
        // Bounds the wrong way round, even around the range.
        {{3, 3}, 5, 2, false},
        {{3, 8}, 5, 2, false},
        {{3, 8}, 8, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeetsBounds(c.levels, c.low, c.high), c.listed)
            << c.levels.low << "-" << c.levels.high << " in " << c.low << ".." << c.high;
}

namespace {

// The texts in italics of a piece of the help page: its examples of hit dice.
std::vector<std::string> Examples(const std::string& text)
{
    std::vector<std::string> examples;
    for (std::size_t at = text.find("<i>"); at != std::string::npos; at = text.find("<i>", at)) {
        const std::size_t end = text.find("</i>", at);
        if (end == std::string::npos) break;
        examples.push_back(text.substr(at + 3, end - at - 3));
        at = end;
    }
    return examples;
}

} // namespace

// The help page, as shipped, gives its examples the levels the filter gives them.
TEST(MonsterLevel, TheHelpPageTellsTheLevelsOfItsExamples)
{
    std::ifstream file(std::string(QUELOR_SOURCE_DIR) + "/data/Quelor.hlp", std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t start = page.find("<b>Filtre de niveau</b>");
    ASSERT_NE(start, std::string::npos);
    std::string item = page.substr(start, page.find("</li>", start) - start);
    std::erase(item, '\r');
    std::replace(item.begin(), item.end(), '\n', ' ');
    int told = 0, ranges = 0;
    // Each sentence: "<i>4+1</i> compte pour le niveau 4", "<i>1-1</i> pour le niveau 1", a list
    // of examples then "comptent pour le niveau 0"; the ranges "valent pour chacun de ces niveaux".
    for (std::size_t from = 0; from < item.size();) {
        std::size_t stop = item.find(". ", from);
        if (stop == std::string::npos) stop = item.size();
        const std::string sentence = item.substr(from, stop - from);
        from = stop + 2;
        if (sentence.find("chacun de ces niveaux") != std::string::npos) {
            for (const std::string& dice : Examples(sentence)) {
                EXPECT_LT(MonsterLevels(dice).low, MonsterLevels(dice).high) << dice;
                ++ranges;
            }
            continue;
        }
        const std::string said = "pour le niveau ";
        std::size_t piece = 0;
        for (std::size_t at = sentence.find(said); at != std::string::npos; at = sentence.find(said, at)) {
            const int level = std::atoi(sentence.c_str() + at + said.size());
            for (const std::string& dice : Examples(sentence.substr(piece, at - piece))) {
                EXPECT_EQ(MonsterLevels(dice), (LevelRange{level, level})) << dice;
                ++told;
            }
            at += said.size();
            piece = at;
        }
    }
    EXPECT_GT(told, 0);
    EXPECT_GT(ranges, 0);
}
