#pragma once
// The level of a monster for the chooser's filter, read from its hit dice. No Qt.
#include <string_view>

// A whole number ("3", "  3"), or the whole number before a "+" or "-" modifier ("3+2", "1-1",
// "1+1à4pv"); 0 for anything else ("1/2", "2pv", "3à8", "3 ", empty).
int MonsterLevel(std::string_view hitDice);
