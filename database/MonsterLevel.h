#pragma once
// The levels of a monster for the chooser's filter, read from its hit dice. No Qt.
#include <string_view>

// The levels a monster's hit dice stand for, low to high; one level for most monsters.
struct LevelRange {
    int low = 0;
    int high = 0;
    bool operator==(const LevelRange&) const = default;
};

// A whole number ("3", "  3"), or the whole number before a "+" or "-" modifier ("3+2", "1-1",
// "1+1à4pv"): that level. A range of dice "NàM", spaces allowed around the "à" ("8à16",
// "8 à 16", "16à8"): the levels from N to M. Level 0 for anything else: "1/2", hit points
// ("2pv", "3à5pv", "1(2pv)"), "3 ", empty.
LevelRange MonsterLevels(std::string_view hitDice);

// Whether a monster of those levels is listed by the bounds low to high, both included: some
// of its levels are within them. Bounds the wrong way round list nothing.
bool MeetsBounds(LevelRange levels, int low, int high);
