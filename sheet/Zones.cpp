/*
 * Builds and reads the sheet lines that carry its structure (zone headers, the party line, notes)
 * and turns zone, note and party edits into SheetChange values, leaving the sheet itself
 * untouched. The sheet is a flat list of lines: a zone runs from its header to the next header or
 * the end, so its extent is worked out from the ZoneLines positions. Those positions must be
 * ascending and belong to the same sheet that is passed with them. No state is kept between calls;
 * LineAfter then tells where a line went once a change is applied.
 */
#include "sheet/Zones.h"

#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "common/NightLine.h"
#include "common/Numbers.h"
#include "common/RecordView.h"
#include "platform/Cp1252.h"

#include <algorithm>

using platform::Ansi;

namespace {

// Empty fields are kept, so a field's index stays its number: n separators give n + 1 fields, and
// an empty line gives one empty field. Joined puts the same line back together.
std::vector<std::string> Fields(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(FieldSeparator, start);
        fields.emplace_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

std::string Joined(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += FieldSeparator;
        line += fields[i];
    }
    return line;
}

// How the history names a line: "la zone Crypte", or the card's name.
std::string Named(std::string_view line)
{
    const RecordView view(line);
    if (view.IsZone()) return "la zone " + std::string(view.Name());
    if (view.IsParty()) return "le groupe";
    return view.Name().empty() ? std::string("(sans nom)") : std::string(view.Name());
}

// The position in the zones list, not in the sheet; NoLine when zoneLine is not a header. The
// binary search relies on the ascending order.
std::size_t ZoneIndex(const ZoneLines& zones, std::size_t zoneLine)
{
    const auto found = std::lower_bound(zones.begin(), zones.end(), zoneLine);
    return found != zones.end() && *found == zoneLine ? static_cast<std::size_t>(found - zones.begin()) : NoLine;
}

// Lines from up to but not including to; the caller ensures from <= to <= sheet.size().
platform::Lines Slice(const platform::Lines& sheet, std::size_t from, std::size_t to)
{
    return platform::Lines(
        sheet.begin() + static_cast<std::ptrdiff_t>(from), sheet.begin() + static_cast<std::ptrdiff_t>(to));
}

std::string Characters(int count) { return std::to_string(count) + (count > 1 ? " personnages" : " personnage"); }

} // namespace

// The name comes first, then as many separators as field::Kind, which puts the kind in its own
// field with the ones between left empty. Without a note the line ends at the kind, with no
// trailing separator. The name must not contain the separator.
std::string ZoneLine(std::string_view name, std::string_view storedNote)
{
    std::string line(name);
    line.append(field::Kind, FieldSeparator);
    line += field::LineKindZone;
    if (!storedNote.empty()) line.append(1, FieldSeparator).append(storedNote);
    return line;
}

// The count is written twice: in the name as text to show, and alone in the number field, which is
// the one PartySize reads back.
std::string PartyLine(int characters)
{
    std::vector<std::string> fields(field::Kind + 1);
    fields[field::Name] = "Groupe : " + Characters(characters);
    fields[field::Number] = std::to_string(characters);
    fields[field::Kind] = std::string(field::LineKindParty);
    return Joined(fields);
}

std::string WithNote(std::string_view line, std::string_view storedNote)
{
    std::vector<std::string> fields = Fields(line);
    // A short line is widened only when there is a note to store; clearing the note of a line that
    // has no such field needs no widening. The loop below drops empty fields at the end, but never
    // goes under the first field::Kind fields.
    if (!storedNote.empty() && fields.size() < static_cast<std::size_t>(field::Count)) fields.resize(field::Count);
    if (fields.size() > static_cast<std::size_t>(field::Note)) fields[field::Note] = std::string(storedNote);
    while (fields.size() > static_cast<std::size_t>(field::Kind) && fields.back().empty()) fields.pop_back();
    return Joined(fields);
}

// Only the first line can be the party. 0 stands for no party, and also for a number that is
// unreadable or outside 1 to MaxPartySize.
int PartySize(const platform::Lines& sheet)
{
    if (sheet.empty()) return 0;
    const RecordView first(sheet.front());
    int count = 0;
    if (!first.IsParty() || !TryStrToInt(first.Number(), count) || count < 1 || count > MaxPartySize) return 0;
    return count;
}

// Goes by the line's kind alone, so a party line whose number PartySize refuses still keeps its
// place at the top.
std::size_t FirstPlace(const platform::Lines& sheet)
{
    return !sheet.empty() && RecordView(sheet.front()).IsParty() ? 1 : 0;
}

std::size_t ZoneOf(const ZoneLines& zones, std::size_t i)
{
    const auto after = std::upper_bound(zones.begin(), zones.end(), i);
    return after == zones.begin() ? NoLine : *(after - 1);
}

// One past the zone's last line. With headers at 2 and 5 in a sheet of 8 lines, zone 2 ends at 5
// and zone 5 at 8.
std::size_t ZoneEnd(const ZoneLines& zones, std::size_t sheetSize, std::size_t zoneLine)
{
    const auto after = std::upper_bound(zones.begin(), zones.end(), zoneLine);
    return after == zones.end() ? sheetSize : *after;
}

// With headers at 2 and 5 in a sheet of 8 lines: current 0 gives 2, which stays outside the zones;
// 3 gives 5; 6 gives 8.
std::size_t InsertionPoint(const ZoneLines& zones, std::size_t sheetSize, std::size_t current)
{
    if (current == NoLine || current >= sheetSize) return sheetSize;
    const std::size_t zone = ZoneOf(zones, current);
    if (zone == NoLine) return zones.empty() ? sheetSize : zones.front();
    return ZoneEnd(zones, sheetSize, zone);
}

SheetChange NewZoneChange(const platform::Lines& sheet, std::size_t at, std::string_view name)
{
    // Nothing goes above the party line. The lines that follow the new header, up to the next one,
    // become part of the new zone.
    at = std::clamp(at, FirstPlace(sheet), sheet.size());
    return {at, {}, {ZoneLine(name)}, "ajout de la zone " + std::string(name)};
}

SheetChange RenameZoneChange(const platform::Lines& sheet, std::size_t zoneLine, std::string_view name)
{
    const std::string& line = sheet.at(zoneLine);
    return ReplaceChange(sheet, zoneLine, SetField(line, field::Name, name), "renommage de " + Named(line));
}

SheetChange NoteChange(const platform::Lines& sheet, std::size_t i, std::string_view text)
{
    const std::string& line = sheet.at(i);
    return ReplaceChange(sheet, i, WithNote(line, StoredNote(text)), "note de " + Named(line));
}

// Only the header goes: its cards stay on the sheet and join the zone above, or no zone when it
// was the first.
SheetChange DeleteZoneChange(const platform::Lines& sheet, std::size_t zoneLine)
{
    return EraseChange(sheet, zoneLine, "suppression de " + Named(sheet.at(zoneLine)));
}

// False, with change left as it was, when zoneLine is not a header or the zone is already at that
// end.
bool MoveZoneChange(
    const platform::Lines& sheet, const ZoneLines& zones, std::size_t zoneLine, bool up, SheetChange& change)
{
    const std::size_t index = ZoneIndex(zones, zoneLine);
    if (index == NoLine || (up && index == 0) || (!up && index + 1 >= zones.size())) return false;
    // The two zones, first and second in the sheet's order, swap.
    const std::size_t first = zones[up ? index - 1 : index], second = zones[up ? index : index + 1];
    const std::size_t end = ZoneEnd(zones, sheet.size(), second);
    platform::Lines swapped = Slice(sheet, second, end);
    const platform::Lines firstZone = Slice(sheet, first, second);
    swapped.insert(swapped.end(), firstZone.begin(), firstZone.end());
    change = {first, Slice(sheet, first, end), std::move(swapped), Ansi("déplacement de ") + Named(sheet[zoneLine])};
    return true;
}

bool MoveToZoneChange(
    const platform::Lines& sheet, const ZoneLines& zones, std::size_t i, std::size_t zoneLine, SheetChange& change)
{
    if (i >= sheet.size() || !RecordView(sheet[i]).IsCard() || ZoneIndex(zones, zoneLine) == NoLine
        || ZoneOf(zones, i) == zoneLine)
        return false;
    const std::size_t end = ZoneEnd(zones, sheet.size(), zoneLine);
    // Taken out first: a place after it moves up by one.
    const std::size_t to = end > i ? end - 1 : end;
    change = {i, {sheet[i]}, {}, Ansi("déplacement de ") + Named(sheet[i]) + " vers " + Named(sheet[zoneLine])};
    // This second position counts in the sheet as the removal left it. With headers at 0 and 3 in
    // a sheet of 6 lines, card 1 sent to zone 3 is inserted at 5, the end of the 5 lines
    // remaining.
    change.then.push_back(SheetSplice{to, {}, {sheet[i]}});
    return true;
}

// False when nothing would change, so the caller has no step to record. Zero or less removes the
// party. The count must not exceed MaxPartySize, or PartySize would read the new line as no party.
bool PartyChange(const platform::Lines& sheet, int characters, SheetChange& change)
{
    const bool has = FirstPlace(sheet) == 1;
    if (characters <= 0) {
        if (!has) return false;
        change = EraseChange(sheet, 0, "suppression du groupe");
        return true;
    }
    const std::string line = PartyLine(characters);
    if (has && sheet.front() == line) return false;
    const std::string what = "groupe de " + Characters(characters);
    change = has ? ReplaceChange(sheet, 0, line, what) : SheetChange{0, {}, {line}, what};
    return true;
}

// Follows line i through the splices in order, each counting from the result of the one before. A
// removed line gives NoLine even when the same text is inserted again, as for a moved card.
std::size_t LineAfter(const SheetChange& change, std::size_t i)
{
    const auto follow = [&](std::size_t at, std::size_t removed, std::size_t inserted) {
        if (i == NoLine || i < at) return;
        i = i >= at + removed ? i - removed + inserted : NoLine;
    };
    follow(change.at, change.removed.size(), change.inserted.size());
    for (const SheetSplice& splice : change.then) follow(splice.at, splice.removed.size(), splice.inserted.size());
    return i;
}

PartyInput ReadPartyInput(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    text = first == std::string_view::npos ? std::string_view()
                                           : text.substr(first, text.find_last_not_of(' ') - first + 1);
    PartyInput input;
    if (text.empty()) return input;
    int count = 0;
    const bool digits = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The digits test refuses signs and inner spaces; nine digits at most keep the number within
    // an int.
    if (!digits || text.size() > 9 || !TryStrToInt(text, count) || count > MaxPartySize) {
        input.error = Ansi("Nombre de personnages incorrect : « ") + std::string(text) + Ansi(" » (un nombre de 0 à ")
            + std::to_string(MaxPartySize) + Ansi(" ; 0 ou rien : pas de groupe)");
        return input;
    }
    input.characters = count;
    return input;
}

platform::Lines TripLog(const platform::Lines& drawn, long long first, long long last, bool finished)
{
    // A trip cut short gets no headers for days after the last meeting, but still has its first
    // day.
    if (!finished) {
        long long reached = first;
        for (const std::string& line : drawn)
            if (const auto moment = ReadEncounterTime(RecordView(line).EncounterTime()))
                if (moment->day <= last) reached = std::max(reached, moment->day);
        last = reached;
    }
    // Checked before the day count, which is unsigned and would wrap round.
    if (last < first) return drawn;
    const std::size_t days = static_cast<std::size_t>(last - first + 1);
    struct Timed {
        int order; // 7 h first, 6 h the next morning last
        std::size_t line;
    };
    std::vector<std::vector<Timed>> byDay(days);
    std::vector<std::size_t> others;
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        const auto moment = ReadEncounterTime(RecordView(drawn[k]).EncounterTime());
        if (!moment || moment->day < first || moment->day > last) {
            others.push_back(k);
            continue;
        }
        // Hour 23 gives 16 and hour 0 gives 17, so the hours after midnight sort behind the
        // evening.
        byDay[static_cast<std::size_t>(moment->day - first)].push_back(Timed{(moment->hour + 17) % 24, k});
    }
    platform::Lines log;
    log.reserve(drawn.size() + days);
    const std::string none = StoredNote("Aucune rencontre");
    for (std::size_t d = 0; d < days; ++d) {
        std::vector<Timed>& cards = byDay[d];
        // Only hours are compared; the stable sort keeps meetings of the same hour in the order
        // drawn.
        std::stable_sort(cards.begin(), cards.end(), [](const Timed& a, const Timed& b) { return a.order < b.order; });
        log.push_back(ZoneLine("Jour " + std::to_string(first + static_cast<long long>(d)), cards.empty() ? none : ""));
        for (const Timed& card : cards) log.push_back(drawn[card.line]);
    }
    // Lines without a readable time, or outside the days, are kept at the end, under the last
    // day's header.
    for (const std::size_t k : others) log.push_back(drawn[k]);
    return log;
}

std::string TotalsPanelText(const platform::Lines& sheet, const RunningTotals& totals, std::size_t current)
{
    const int party = PartySize(sheet);
    const std::string whole = SheetTotalsText(totals.Sheet(), party);
    const std::size_t zone = current == NoLine ? NoLine : ZoneOf(totals.ZoneLines(), current);
    // The zone's line comes from totals, not from this sheet, so it is checked against the size
    // before it is used as an index.
    if (zone == NoLine || zone >= sheet.size()) return whole;
    return std::string(RecordView(sheet[zone]).Name()) + " : " + ZoneTotalsText(totals.Zone(zone), party)
        + "  |  Feuille : " + whole;
}
