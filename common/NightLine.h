#pragma once
// The line that tells a night's encounters apart from the morning's. A timed draw's day runs from
// 7 h to 6 h the next morning, so "Jour 2 à 2 h" is the night after day 2: the card that opens
// such a night gets "Nuit du 2 au 3" above it, on screen and on paper. Derived, never stored.
#include <optional>
#include <string>
#include <string_view>

// The day and the hour of an encounter time of field 36 ("Jour 2 à 9 h", Windows-1252); none
// when the text is not one.
struct EncounterMoment {
    long long day = 0;
    int hour = 0;
};
std::optional<EncounterMoment> ReadEncounterTime(std::string_view time);

// Whether an hour is one of the night's (0 to 6 h), which belong to the day before them.
bool IsNightHour(int hour);

// The line above `line` (a whole sheet line) given the sheet line just before it (empty for the
// first): "Nuit du d au d+1" when `line` is a card of a night hour of day d and the line before
// is not a night card of the same day; none otherwise.
std::optional<std::string> NightLineBefore(std::string_view previousLine, std::string_view line);
