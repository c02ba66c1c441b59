/*
 * Rolls random encounters from text tables and turns them into monster lines. CountDraw and
 * TimedDraw decide how many encounters there are and call Meet for each; Meet gets a name from
 * DrawEncounterFrom, looks it up in the database, and either appends its line or notes the problem
 * in the DrawReport. DrawEncounterFrom rolls the terrain's die, finds the matching entry and
 * follows references to other tables until it has a name. The report is shared by the whole draw
 * and is put into words afterwards by the text functions. CheckDrawInputs tests the dialog's
 * inputs against the same limits before a draw starts.
 */
#include "encounters/EncounterDraw.h"

#include "common/Errors.h"
#include "common/FieldStrings.h"
#include "common/Numbers.h"
#include "common/RandomSource.h"
#include "common/Dice.h"
#include "encounters/EncounterTables.h"
#include "platform/Cp1252.h"
#include "platform/DialogService.h"

#include <array>

namespace {

// The part of text from `from` up to the separator (or the end); `from` moves past it.
std::string_view NextPiece(std::string_view text, std::size_t& from, char separator)
{
    const std::size_t start = from;
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
        // One past the end means no piece is left, while from == text.size() still means one empty
        // last piece. With ';', "a;b" moves from through 2 to 4 (size 3); "a;" moves it to 2,
        // which is its size, and then to 3. Callers therefore loop while from <= size.
        from = text.size() + 1;
        // substr throws when its start lies past the end, so a call made after the last piece is
        // held to the size and gives an empty view.
        return text.substr(std::min(start, text.size()));
    }
    from = end + 1;
    return text.substr(start, end - start);
}

// A region line drawn from: the list index error when the region has none.
const std::string& RegionLine(const platform::Lines& tables, std::string_view region)
{
    // The result refers into tables, so the list must not change while the line is in use.
    const int line = RegionIndex(tables, region);
    if (line < 0) throw EListError(line);
    return tables[static_cast<std::size_t>(line)];
}

// The terrain field of a region line; a terrain it lacks reads as an empty text.
std::string_view TerrainField(std::string_view regionLine, std::string_view terrain)
{
    return FieldView(regionLine, TerrainIndex(regionLine, terrain));
}

// RollDice gives its total as text; a result that is no whole number fails in StrToInt and ends
// the draw.
int RollTotal(std::string_view dice) { return StrToInt(RollDice(dice)); }

// The first entry whose key matches the total. Entries are walked once; past the last one the
// key read is empty and fails to convert.
std::string_view MatchEntry(std::string_view table, int total)
{
    std::size_t from = 0;
    for (;;) {
        const std::string_view entry
            = from <= table.size() ? NextPiece(table, from, EntrySeparator) : std::string_view{};
        // The first match wins, so where two keys cover the same total the earlier entry is taken.
        // This return and the conversion error are the two ways out of the loop; an empty entry in
        // the middle of a table ends the search with that error too.
        if (RollMatchesKey(total, FieldView(entry, 0, KeySeparator))) return entry;
    }
}

// The reference and the row that hold it, for the message and the draw's report.
std::string MissingTableLines(const MissingTable& m)
{
    const std::string encounters = m.times > 1
        ? platform::GroupedNumber(static_cast<std::size_t>(m.times)) + platform::Ansi(" rencontres non ajoutées")
        : platform::Ansi("rencontre non ajoutée");
    return "La table " + platform::Quoted(m.terrain) + platform::Ansi(" renvoie à « ") + platform::Quoted(m.reference)
        + platform::Ansi(" », qui n'existe pas.\nLigne ") + platform::Quoted(m.key) + " de la table "
        + platform::Quoted(m.terrain) + platform::Ansi(" (région ") + platform::Quoted(m.region) + ") : " + encounters
        + ".";
}

} // namespace

// The base class is built before the members, so the message copies the four texts before they are
// moved from. Moving them earlier would leave blanks in the message.
EMissingTable::EMissingTable(std::string region_, std::string terrain_, std::string key_, std::string reference_)
    : platform::Exception(
        MissingTableLines({region_, terrain_, key_, reference_, 1}) + " Corrigez le renvoi dans Configuration, Tables.")
    , region(std::move(region_))
    , terrain(std::move(terrain_))
    , key(std::move(key_))
    , reference(std::move(reference_))
{
}

// The region and terrain named are those the draw started from, not the table reached when the
// limit was passed.
ETableLoop::ETableLoop(std::string_view region, std::string_view terrain)
    : platform::Exception(platform::Ansi("Le tirage dans la table ") + platform::Quoted(region) + "@"
        + platform::Quoted(terrain) + platform::Ansi(" a suivi plus de ") + std::to_string(MaxTableReferences)
        + platform::Ansi(" renvois de table sans aboutir à un monstre : vérifiez les renvois "
                         "(#région@terrain) de ces tables"))
{
}

std::string MatchTableEntry(std::string_view table, int total)
{
    return GetField(MatchEntry(table, total), 1, KeySeparator);
}

std::string MatchInlineItem(std::string_view inlineTable, int value)
{
    // The text reads "$dice$name[key]$name[key]". For "$d2$Orc[1]$Loup[2]" the pieces are an empty
    // one, "d2", "Orc[1]" and "Loup[2]"; a value of 2 passes over "Orc[1]" and returns "Loup".
    std::size_t from = 0;
    NextPiece(inlineTable, from, '$'); // before the first "$"
    if (from <= inlineTable.size()) NextPiece(inlineTable, from, '$'); // the dice
    for (;;) {
        const std::string_view item
            = from <= inlineTable.size() ? NextPiece(inlineTable, from, '$') : std::string_view{};
        const std::size_t open = item.find('[');
        // The key stays empty for an item without "[", and for the empty item read past the end;
        // the match then fails to convert, which ends the loop. Without a closing "]" the key runs
        // to the end of the item.
        std::string_view key;
        if (open != std::string_view::npos) {
            const std::size_t close = item.find(']', open + 1);
            key = item.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
        }
        if (RollMatchesKey(value, key)) return std::string(item.substr(0, open));
    }
}

std::vector<std::string> EntryMonsterNames(std::string_view encounterText)
{
    // A reference names no monster itself, so it gives an empty list; the table it points to is
    // not followed here. Plain text is one name as it stands.
    if (encounterText.empty() || encounterText[0] == '#') return {};
    if (encounterText[0] != '$') return {std::string(encounterText)};
    // As MatchInlineItem reads them: the items after the dice, each name before its "[key]".
    std::vector<std::string> names;
    std::size_t from = 0;
    NextPiece(encounterText, from, '$');
    if (from <= encounterText.size()) NextPiece(encounterText, from, '$');
    while (from <= encounterText.size()) {
        const std::string_view item = NextPiece(encounterText, from, '$');
        const std::size_t open = item.find('[');
        // An item with no "[" or with nothing before it has no name to give and is skipped. A name
        // listed twice is returned twice.
        if (open != std::string_view::npos && open > 0) names.emplace_back(item.substr(0, open));
    }
    return names;
}

TableReference ReadTableReference(std::string_view text)
{
    // Field 1 is what follows the first "#": "#Nord@Marais" gives the region "Nord" and the
    // terrain "Marais".
    const std::string_view reference = FieldView(text, 1, '#');
    return {GetField(reference, 0, '@'), GetField(reference, 1, '@')};
}

std::string DrawEncounter(const platform::Lines& tables, std::string_view region, std::string_view terrain)
{
    return DrawEncounterFrom(tables, region, terrain).name;
}

DrawnName DrawEncounterFrom(const platform::Lines& tables, std::string_view region, std::string_view terrain)
{
    // These copies name the table being rolled in and change with each reference followed, while
    // the parameters keep the starting point for ETableLoop.
    std::string currentRegion(region), currentTerrain(terrain);
    std::string_view field = TerrainField(RegionLine(tables, currentRegion), currentTerrain);
    for (int references = 0;; ++references) {
        // Pass 0 is the table asked for, so MaxTableReferences references may be followed and one
        // more throws. Without this limit, two tables that refer to each other could keep the draw
        // going forever.
        if (references > MaxTableReferences) throw ETableLoop(region, terrain);
        const int total = RollTotal(RemoveSpaces(FieldView(field, terrain_part::DieType, TerrainPartSeparator)));
        const std::string_view entry = MatchEntry(FieldView(field, terrain_part::Table, TerrainPartSeparator), total);
        std::string text = GetField(entry, 1, KeySeparator);
        if (!text.empty() && text[0] == '#') {
            TableReference next = ReadTableReference(text);
            // A table renamed or deleted since the reference was written.
            const int line = RegionIndex(tables, next.region);
            const int at = line < 0 ? -1 : TerrainIndex(tables[static_cast<std::size_t>(line)], next.terrain);
            // The exception names the table that holds the reference and the key of its row, so it
            // must be thrown before the current names are replaced below.
            if (at < 0) throw EMissingTable(currentRegion, currentTerrain, GetField(entry, 0, KeySeparator), text);
            field = FieldView(tables[static_cast<std::size_t>(line)], at);
            currentRegion = std::move(next.region);
            currentTerrain = std::move(next.terrain);
            continue;
        }
        // An inline list rolls its own dice, separate from the terrain's die. The item found is
        // final: it is returned as a name even if it starts with "#" or "$".
        if (!text.empty() && text[0] == '$') text = MatchInlineItem(text, RollTotal(FieldView(text, 1, '$')));
        // The region and terrain returned are those of the table that gave the name, which after a
        // reference differ from the ones asked for.
        return {std::move(text), std::move(currentRegion), std::move(currentTerrain)};
    }
}

std::string EncounterTime(int day, int hour)
{
    // Day 3 and hour 14 give "Jour 3 à 14 h".
    return "Jour " + std::to_string(day) + platform::Ansi(" à ") + std::to_string(hour) + " h";
}

void DrawReport::NoteUnknown(const DrawnName& drawn)
{
    // The field separator is in no name: the key cannot mix two pairs up.
    const std::string key = drawn.name + FieldSeparator + drawn.region + FieldSeparator + drawn.terrain;
    // The index stored for a new key is the present size, which is the place push_back fills next.
    // A known key keeps its index, so the list stays in the order of first meeting. A new element
    // starts at 0 because the line after counts both cases.
    const auto [at, added] = unknownIndex_.try_emplace(key, unknown.size());
    if (added) unknown.push_back({drawn.name, drawn.region, drawn.terrain, 0});
    ++unknown[at->second].times;
}

void DrawReport::NoteMissing(const EMissingTable& m)
{
    // The row's key is part of this, so two rows of one table with the same broken reference are
    // reported apart, each with its own count.
    const std::string key
        = m.region + FieldSeparator + m.terrain + FieldSeparator + m.key + FieldSeparator + m.reference;
    const auto [at, added] = missingIndex_.try_emplace(key, missing.size());
    if (added) missing.push_back({m.region, m.terrain, m.key, m.reference, 0});
    ++missing[at->second].times;
}

namespace {

void Append(DrawTarget& target, std::string line)
{
    // The first test guarantees that the subtraction cannot go below zero, and comparing this way
    // avoids a sum that could overflow. With maxLines 100 and onSheet 97, three lines fit and the
    // fourth throws. Lines already in drawn before the draw count as well.
    if (target.onSheet >= target.maxLines || target.drawn.size() >= target.maxLines - target.onSheet)
        throw EDrawTooLarge("La feuille est pleine : elle tient au plus " + platform::GroupedNumber(target.maxLines)
            + platform::Ansi(" monstres. Le tirage s'arrête là."));
    target.drawn.push_back(std::move(line));
    if (target.report) ++target.report->added;
}

// One encounter: the monster's line appended (built from its record), or its name reported; a
// reference to a missing table is reported and the encounter passed over.
template <class MakeLine>
void Meet(DrawTarget& target, const TMonsterDatabase& database, const platform::Lines& tables,
    const std::string& region, const std::string& terrain, MakeLine&& makeLine)
{
    // Counted before the roll, so met includes encounters that end as an unknown name or a missing
    // table, whereas added counts just the lines appended.
    if (target.report) ++target.report->met;
    DrawnName drawn;
    // Only a missing table is passed over. A reference loop, a key or die that does not convert,
    // or a full sheet goes up to the caller and ends the draw.
    try {
        drawn = DrawEncounterFrom(tables, region, terrain);
    } catch (const EMissingTable& missing) {
        if (target.report)
            target.report->NoteMissing(missing);
        else
            platform::ShowMessage(missing.message());
        return;
    }
    const int k = database.MonsterIndex(drawn.name);
    if (k >= 0) {
        // makeLine runs just for a monster the database has, so anything it rolls is rolled for
        // those alone.
        Append(target, makeLine(database[static_cast<std::size_t>(k)]));
    } else if (target.report) {
        target.report->NoteUnknown(drawn);
    } else {
        platform::ShowMessage("Monstre " + platform::Quoted(drawn.name) + " Inconnu !");
    }
}

void NothingMet(DrawTarget& target, std::string message)
{
    // Without a report the message is dropped.
    if (target.report) target.report->nothingMet = std::move(message);
}

std::string DaySpan(long long first, long long last)
{
    return "du jour " + std::to_string(first) + " au jour " + std::to_string(last);
}

// A die that rolls: a dice expression or a whole number.
bool Rolls(std::string_view dice) { return IsDiceExpression(dice) || IsInteger(dice); }

// The die of a terrain that does not roll, as a message; empty when it rolls.
std::string DieProblem(
    std::string_view die, const std::string& what, const std::string& region, const std::string& terrain)
{
    if (Rolls(die)) return {};
    const std::string where
        = " du terrain " + platform::Quoted(terrain) + platform::Ansi(" de la région ") + platform::Quoted(region);
    const std::string shown = RemoveSpaces(die);
    // A lone "d" is a die with no number of sides, so it is reported as missing, like an empty
    // one, and not quoted as a bad value.
    if (shown.empty() || shown == "d")
        return platform::Ansi("Il manque le ") + what + where
            + platform::Ansi(" : donnez-le dans Configuration, Tables.");
    return "Le " + what + platform::Ansi(" « ") + platform::Quoted(die) + platform::Ansi(" »") + where
        + platform::Ansi(" ne se tire pas : corrigez-le dans Configuration, Tables.");
}

} // namespace

std::string DrawStatusText(const DrawReport& report)
{
    if (report.added == 0) return platform::Ansi("Aucune rencontre ajoutée");
    if (report.added == 1) return platform::Ansi("1 rencontre ajoutée");
    return platform::GroupedNumber(report.added) + platform::Ansi(" rencontres ajoutées");
}

std::string UnknownMonstersText(const DrawReport& report)
{
    if (report.unknown.empty()) return {};
    // A table full of misspelt names must not give a box taller than the screen.
    constexpr std::size_t MaxShown = 20;
    // This counts distinct pairs of name and table: one name met five times in one table keeps the
    // singular and gets "5 fois".
    const bool one = report.unknown.size() == 1;
    std::string text = one ? platform::Ansi("Monstre inconnu de la base des monstres, non ajouté à la feuille :")
                           : platform::Ansi("Monstres inconnus de la base des monstres, non ajoutés à la feuille :");
    for (std::size_t i = 0; i < report.unknown.size() && i < MaxShown; ++i) {
        const UnknownMonster& u = report.unknown[i];
        text += "\n" + (u.name.empty() ? std::string("(nom vide)") : platform::Quoted(u.name)) + " (table "
            + platform::Quoted(u.region) + "@" + platform::Quoted(u.terrain);
        if (u.times > 1) text += ", " + std::to_string(u.times) + " fois";
        text += ")";
    }
    // With 23 entries, 20 are listed and the last line says that 3 more exist.
    if (report.unknown.size() > MaxShown)
        text += "\n... et " + platform::GroupedNumber(report.unknown.size() - MaxShown) + " autres";
    return text;
}

std::string MissingTablesText(const DrawReport& report)
{
    if (report.missing.empty()) return {};
    constexpr std::size_t MaxShown = 20; // a box no taller than the screen
    std::string text;
    for (std::size_t i = 0; i < report.missing.size() && i < MaxShown; ++i)
        text += (i ? "\n" : "") + MissingTableLines(report.missing[i]);
    if (report.missing.size() > MaxShown)
        text += "\n... et " + platform::GroupedNumber(report.missing.size() - MaxShown) + " autres";
    // The advice is added once, after all the rows, because MissingTableLines leaves it out.
    text += report.missing.size() == 1 ? "\nCorrigez le renvoi dans Configuration, Tables."
                                       : "\nCorrigez ces renvois dans Configuration, Tables.";
    return text;
}

DrawInputCheck CheckDrawInputs(const platform::Lines& tables, const std::string& region, const std::string& terrain,
    bool timed, std::string_view countText, std::string_view firstText, std::string_view lastText)
{
    using Input = DrawInputCheck::Input;
    // The checks stop at the first problem and return the input it belongs to with its message;
    // the empty result at the end of each branch means the draw may start.
    const int line = RegionIndex(tables, region);
    const int field = line < 0 || terrain.empty() ? -1 : TerrainIndex(tables[static_cast<std::size_t>(line)], terrain);
    if (field < 0) return {Input::Terrain, "Choisissez un terrain"};
    const std::string_view terrainField = FieldView(tables[static_cast<std::size_t>(line)], field);

    if (!timed) {
        int count = 0;
        if (!TryStrToInt(countText, count))
            return {Input::Count, platform::Ansi("Le nombre de rencontres doit être un entier")};
        if (count < 1) return {Input::Count, platform::Ansi("Le nombre de rencontres doit être au moins 1")};
        if (count > MaxEncounterCount)
            return {Input::Count,
                platform::Ansi("Le nombre de rencontres doit être au plus ")
                    + platform::GroupedNumber(MaxEncounterCount)};
        // The draw removes the spaces of the die type.
        const std::string die = RemoveSpaces(FieldView(terrainField, terrain_part::DieType, TerrainPartSeparator));
        if (std::string problem = DieProblem(die, platform::Ansi("type de dé"), region, terrain); !problem.empty())
            return {Input::Terrain, std::move(problem)};
        return {};
    }

    int first = 0, last = 0;
    if (!TryStrToInt(firstText, first)) return {Input::First, platform::Ansi("Le jour de début doit être un entier")};
    if (!TryStrToInt(lastText, last)) return {Input::Last, platform::Ansi("Le jour de fin doit être un entier")};
    if (last < first)
        return {Input::Last,
            "Aucune rencontre " + DaySpan(first, last) + platform::Ansi(" : le jour de fin précède le jour de début")};
    // Widened before subtracting, since two int days can lie further apart than an int holds. Both
    // ends count: days 3 to 5 are 3 days.
    if (static_cast<long long>(last) - first + 1 > MaxDrawDays)
        return {Input::Last,
            platform::Ansi("La période de tirage doit tenir en au plus ") + platform::GroupedNumber(MaxDrawDays)
                + " jours"};
    // The hour die is rolled as written.
    const std::string hourDie = HourCell(TerrainPart(terrainField, terrain_part::Hours), 0);
    if (std::string problem = DieProblem(hourDie, platform::Ansi("dé des horaires"), region, terrain); !problem.empty())
        return {Input::Terrain, std::move(problem)};
    return {};
}

void CountDraw(const platform::Lines& tables, const TMonsterDatabase& database, const std::string& region,
    const std::string& terrain, std::string_view countText, DrawTarget target)
{
    const int count = StrToInt(countText);
    // Tested before the first roll, so a count that is too large adds nothing at all.
    if (count > MaxEncounterCount)
        throw EDrawTooLarge(platform::Ansi("Nombre de rencontres trop grand : ") + std::to_string(count) + " (au plus "
            + std::to_string(MaxEncounterCount) + ")");
    for (int i = 0; i < count; ++i) {
        platform::Advance(target.progress, static_cast<std::size_t>(i), static_cast<std::size_t>(count));
        Meet(target, database, tables, region, terrain, [](const std::string& record) { return record; });
    }
    // Zero or a negative count runs no turn of the loop above and is explained here instead of
    // being an error.
    if (count <= 0)
        NothingMet(
            target, platform::Ansi("Aucune rencontre : le nombre de rencontres demandé est ") + std::to_string(count));
}

void TimedDraw(const platform::Lines& tables, const platform::Lines& hourTables, const TMonsterDatabase& database,
    const std::string& region, const std::string& terrain, std::string_view firstText, std::string_view lastText,
    DrawTarget target)
{
    // The hours come from hourTables and the encounters from tables. RunEncounterDraw passes the
    // dialog's own copy as hourTables, so hours changed there apply to this draw.
    const std::string_view field = TerrainField(RegionLine(hourTables, region), terrain);
    const std::string hourRow = TerrainPart(field, terrain_part::Hours);
    const int first = StrToInt(firstText);
    const int last = StrToInt(lastText);
    if (last < first) {
        NothingMet(target, "Aucune rencontre " + DaySpan(first, last));
        return;
    }
    const long long days = static_cast<long long>(last) - first + 1;
    if (days > MaxDrawDays)
        throw EDrawTooLarge(platform::Ansi("Période de tirage trop longue : ") + std::to_string(days)
            + " jours (au plus " + std::to_string(MaxDrawDays) + ")");

    const std::string hourDie = HourCell(hourRow, 0); // as written: spaces are not removed
    // A threshold that is not a whole number is one no roll of the hour die reaches.
    std::array<long long, PeriodCount + 1> thresholds{};
    for (int p = 1; p <= PeriodCount; ++p) {
        int value = 0;
        // One below the lowest roll can never be reached: a die with minimum 1 gets 0, and each
        // roll is above it.
        thresholds[static_cast<std::size_t>(p)]
            = TryStrToInt(HourCell(hourRow, p), value) ? value : static_cast<long long>(DiceMinimum(hourDie)) - 1;
    }

    bool met = false;
    // The day is a long long so that stepping past a last day equal to the largest int does not
    // overflow.
    for (long long day = first; day <= last; ++day) {
        platform::Advance(target.progress, static_cast<std::size_t>(day - first), static_cast<std::size_t>(days));
        for (int p = 1; p <= PeriodCount; ++p) {
            // An encounter happens when the roll is at or below the threshold: with 2, rolls of 1
            // and 2 meet something and 3 does not.
            if (RollTotal(hourDie) > thresholds[static_cast<std::size_t>(p)]) continue;
            // Set before the monster is known, so a draw whose encounters all failed on names or
            // tables is not also said to have met nothing.
            met = true;
            Meet(target, database, tables, region, terrain, [&](const std::string& record) {
                // Each period spans four hours, starting at 7 for period 1. Random(4) gives 0 to
                // 3, so p = 1 gives 7 to 10, and p = 5 gives 23 to 26, which the remainder turns
                // into 23, 0, 1 or 2.
                const int hour = (Random(4) + 4 * p + 3) % 24;
                return SetField(record, field::EncounterTime, EncounterTime(static_cast<int>(day), hour));
            });
        }
    }
    if (!met) NothingMet(target, "Aucune rencontre " + DaySpan(first, last));
}
