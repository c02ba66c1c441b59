/*
 * Reads the encounter time of a sheet line and decides whether a night heading goes above it.
 * NightOf reduces a line to the day its night follows, or to nothing when it is no card, has no
 * readable time or falls outside the night hours. NightLineBefore compares that result for two
 * neighbouring lines, so a run of cards of one night gets a single heading.
 */
#include "common/NightLine.h"

#include "common/RecordView.h"

namespace {

// Takes digits alone, without sign or spaces. Twelve digits at most keep the sum far from the
// limit of long long.
bool ReadWhole(std::string_view text, long long& value)
{
    if (text.empty() || text.size() > 12) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// The night a card opens or belongs to: the day before its night hour.
std::optional<long long> NightOf(std::string_view line)
{
    const RecordView view(line);
    if (!view.IsCard()) return std::nullopt;
    const auto moment = ReadEncounterTime(view.EncounterTime());
    if (!moment || !IsNightHour(moment->hour)) return std::nullopt;
    return moment->day;
}

} // namespace

std::optional<EncounterMoment> ReadEncounterTime(std::string_view time)
{
    // "Jour " day " à " hour " h": 'à' is one Windows-1252 byte.
    constexpr std::string_view day = "Jour ", at = " \xE0 ", hours = " h";
    if (time.substr(0, day.size()) != day) return std::nullopt;
    time.remove_prefix(day.size());
    const std::size_t split = time.find(at);
    // The size test keeps " à " and " h" from sharing a space: "Jour 2 à h" is refused here, where
    // the length of the hour text below would otherwise wrap around.
    if (split == std::string_view::npos || time.size() < split + at.size() + hours.size()) return std::nullopt;
    if (time.substr(time.size() - hours.size()) != hours) return std::nullopt;
    EncounterMoment moment;
    long long hour = 0;
    // The draw's days may start below zero.
    std::string_view dayText = time.substr(0, split);
    // "Jour -1 à 3 h" gives day -1; a lone "-" leaves no digits and is refused by ReadWhole.
    const bool negative = !dayText.empty() && dayText.front() == '-';
    if (negative) dayText.remove_prefix(1);
    if (!ReadWhole(dayText, moment.day)) return std::nullopt;
    if (negative) moment.day = -moment.day;
    const std::string_view hourText = time.substr(split + at.size(), time.size() - split - at.size() - hours.size());
    if (!ReadWhole(hourText, hour) || hour > 23) return std::nullopt;
    moment.hour = static_cast<int>(hour);
    return moment;
}

bool IsNightHour(int hour) { return hour >= 0 && hour <= 6; }

std::optional<std::string> NightLineBefore(std::string_view previousLine, std::string_view line)
{
    const auto night = NightOf(line);
    if (!night) return std::nullopt;
    // After "Jour 2 à 23 h", a card at "Jour 2 à 2 h" gets "Nuit du 2 au 3"; after "Jour 2 à 1 h"
    // it gets nothing. A previous line without a night never equals one that has it.
    if (NightOf(previousLine) == night) return std::nullopt;
    return "Nuit du " + std::to_string(*night) + " au " + std::to_string(*night + 1);
}
