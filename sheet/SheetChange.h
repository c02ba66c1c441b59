#pragma once
// One change of the sheet as the history keeps it: a run of lines replaced by another. Every
// command that touches the sheet (adding, drawing, editing, deleting, duplicating, moving) is one
// of these, so undoing and redoing need no knowledge of the command.
#include "platform/LineFile.h"

#include <cstddef>
#include <string>

#include <vector>

// A run of lines replaced by another.
struct SheetSplice {
    std::size_t at = 0;
    platform::Lines removed;
    platform::Lines inserted;
};

struct SheetChange {
    std::size_t at = 0; // where the run starts
    platform::Lines removed; // the lines there before
    platform::Lines inserted; // the lines there after
    std::string what; // "ajout de Gobelin": what the history menu items say
    // Further runs, made in order after the first (and undone in the opposite order): one step
    // that moves a line far costs the lines it moves, not those in between.
    std::vector<SheetSplice> then = {};
};

// One run: the lines `from` at `at` become `to` (the sheet must hold `from` there).
void ReplaceRun(platform::Lines& sheet, std::size_t at, const platform::Lines& from, const platform::Lines& to);

// removed -> inserted, and back, every run. The sheet must hold what the change expects there.
void ApplyChange(platform::Lines& sheet, const SheetChange& change);
void RevertChange(platform::Lines& sheet, const SheetChange& change);

// The changes of the commands, computed from the sheet as it is, not yet applied.
SheetChange AppendChange(const platform::Lines& sheet, platform::Lines added, const std::string& what);
SheetChange ReplaceChange(const platform::Lines& sheet, std::size_t i, std::string line, const std::string& what);
SheetChange EraseChange(const platform::Lines& sheet, std::size_t i, const std::string& what);
// A copy of card i just after it.
SheetChange DuplicateChange(const platform::Lines& sheet, std::size_t i, const std::string& what);
// Card i swapped with the one before (up) or after; false when there is none.
bool MoveChange(const platform::Lines& sheet, std::size_t i, bool up, SheetChange& change, const std::string& what);
