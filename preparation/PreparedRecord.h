#pragma once
// The preparation dialog's boxes and the record they come from and go back to: the standard
// data (fields 1 to 21) and what was prepared (fields 27 to 35).
#include "common/MonsterRecord.h"

#include <array>
#include <string>
#include <string_view>

struct PreparationBoxes {
    std::array<std::string, field::StandardCount> standard;
    std::array<std::string, field::PreparedCount> prepared;
};

// The boxes of a record. Its prepared fields only when it is ready: a card never prepared, or
// prepared without a whole count, holds nothing that is the monster's there.
PreparationBoxes BoxesOf(std::string_view line);

// The record as confirmed boxes leave it. Ready ("O") with the prepared boxes when the count is
// whole with one hit-point value for each monster; otherwise "N" and a single space in each
// prepared field, and notReady (when given) receives why. The name and every other field stay.
std::string RecordFromBoxes(std::string_view line, const PreparationBoxes& boxes, std::string* notReady = nullptr);
