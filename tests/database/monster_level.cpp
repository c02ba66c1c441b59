// The level the chooser's filter gives a monster, from its hit dice.
#include "database/MonsterLevel.h"

#include <gtest/gtest.h>

TEST(MonsterLevel, FromTheHitDice)
{
    struct Case {
        const char* hitDice;
        int level;
    };
    const Case cases[] = {
        {"3", 3},
        {"  3", 3},
        {"12", 12},
        {"0", 0},
        {"-1", -1},
        // Hit dice with a modifier: the dice alone.
        {"3+1", 3},
        {"4+4", 4},
        {"7+3", 7},
        {"15+2", 15},
        {"1-1", 1},
        {"  3+2", 3},
        {"1+1\xe0"
         "4pv",
            1},
        // No whole number of hit dice.
        {"", 0},
        {"1/2", 0},
        {"2pv", 0},
        {"1(2pv)", 0},
        {"3\xe0"
         "8",
            0},
        {"3 ", 0},
        {"3 +1", 0},
        {"3+", 0},
        {"3+x", 0},
        {"+", 0},
        {"d8", 0},
        // Too large for a number.
        {"99999999999+1", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MonsterLevel(c.hitDice), c.level) << '"' << c.hitDice << '"';
}
