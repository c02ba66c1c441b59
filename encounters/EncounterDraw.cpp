#include "encounters/EncounterDraw.h"

#include "common/Errors.h"
#include "common/FieldStrings.h"
#include "common/UnitUtiles.h"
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
        from = text.size() + 1;
        return text.substr(std::min(start, text.size()));
    }
    from = end + 1;
    return text.substr(start, end - start);
}

// A region line drawn from: the list index error when the region has none.
const std::string& RegionLine(const platform::Lines& tables, std::string_view region)
{
    const int line = RegionIndex(tables, region);
    if (line < 0) throw EListError(line);
    return tables[static_cast<std::size_t>(line)];
}

// The terrain field of a region line; a terrain it lacks reads as an empty text.
std::string_view TerrainField(std::string_view regionLine, std::string_view terrain)
{
    return FieldView(regionLine, TerrainIndex(regionLine, terrain));
}

int RollTotal(std::string_view dice)
{
    return StrToInt(RollDice(dice));
}

} // namespace

ETableLoop::ETableLoop(std::string_view region, std::string_view terrain)
    : platform::Exception(platform::Ansi("Le tirage dans la table ") + std::string(region) + "@" + std::string(terrain)
                          + platform::Ansi(" a suivi plus de ") + std::to_string(MaxTableReferences)
                          + platform::Ansi(" renvois de table sans aboutir à un monstre : vérifiez les renvois "
                                           "(#région@terrain) de ces tables"))
{
}

std::string MatchTableEntry(std::string_view table, int total)
{
    // Entries are walked once; past the last one the key read is empty and fails to convert.
    std::size_t from = 0;
    for (;;) {
        const std::string_view entry = from <= table.size() ? NextPiece(table, from, EntrySeparator) : std::string_view{};
        if (RollMatchesKey(total, FieldView(entry, 0, KeySeparator))) return GetField(entry, 1, KeySeparator);
    }
}

std::string MatchInlineItem(std::string_view inlineTable, int value)
{
    std::size_t from = 0;
    NextPiece(inlineTable, from, '$'); // before the first "$"
    if (from <= inlineTable.size()) NextPiece(inlineTable, from, '$'); // the dice
    for (;;) {
        const std::string_view item = from <= inlineTable.size() ? NextPiece(inlineTable, from, '$') : std::string_view{};
        const std::size_t open = item.find('[');
        std::string_view key;
        if (open != std::string_view::npos) {
            const std::size_t close = item.find(']', open + 1);
            key = item.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
        }
        if (RollMatchesKey(value, key)) return std::string(item.substr(0, open));
    }
}

TableReference ReadTableReference(std::string_view text)
{
    const std::string_view reference = FieldView(text, 1, '#');
    return {GetField(reference, 0, '@'), GetField(reference, 1, '@')};
}

std::string DrawEncounter(const platform::Lines& tables, std::string_view region, std::string_view terrain)
{
    std::string currentRegion(region), currentTerrain(terrain);
    for (int references = 0;; ++references) {
        if (references > MaxTableReferences) throw ETableLoop(region, terrain);
        const std::string_view field = TerrainField(RegionLine(tables, currentRegion), currentTerrain);
        const int total = RollTotal(RemoveSpaces(FieldView(field, terrain_part::DieType, TerrainPartSeparator)));
        std::string text = MatchTableEntry(FieldView(field, terrain_part::Table, TerrainPartSeparator), total);
        if (!text.empty() && text[0] == '#') {
            TableReference next = ReadTableReference(text);
            currentRegion = std::move(next.region);
            currentTerrain = std::move(next.terrain);
            continue;
        }
        if (!text.empty() && text[0] == '$') return MatchInlineItem(text, RollTotal(FieldView(text, 1, '$')));
        return text;
    }
}

std::string EncounterTime(int day, int hour)
{
    return "Jour " + std::to_string(day) + platform::Ansi(" à ") + std::to_string(hour) + " h";
}

namespace {

void Append(DrawTarget& target, std::string line)
{
    if (target.sheet.size() >= target.maxLines)
        throw EDrawTooLarge("La feuille est pleine : elle tient au plus " + platform::GroupedNumber(target.maxLines)
                            + platform::Ansi(" monstres. Le tirage s'arrête là."));
    target.sheet.push_back(std::move(line));
    target.modified = true;
}

} // namespace

void CountDraw(const platform::Lines& tables, const TMonsterDatabase& database, const std::string& region,
               const std::string& terrain, std::string_view countText, DrawTarget target)
{
    const int count = StrToInt(countText);
    if (count > MaxEncounterCount)
        throw EDrawTooLarge(platform::Ansi("Nombre de rencontres trop grand : ") + std::to_string(count)
                            + " (au plus " + std::to_string(MaxEncounterCount) + ")");
    for (int i = 0; i < count; ++i) {
        const std::string name = DrawEncounter(tables, region, terrain);
        const int k = database.MonsterIndex(name);
        if (k < 0) {
            platform::ShowMessage("Monstre " + name + " Inconnu !");
            continue;
        }
        Append(target, database[static_cast<std::size_t>(k)]);
    }
}

void TimedDraw(const platform::Lines& tables, const platform::Lines& hourTables, const TMonsterDatabase& database,
               const std::string& region, const std::string& terrain, std::string_view firstText,
               std::string_view lastText, DrawTarget target)
{
    const std::string_view field = TerrainField(RegionLine(hourTables, region), terrain);
    const std::string hourRow = TerrainPart(field, terrain_part::Hours);
    const int first = StrToInt(firstText);
    const int last = StrToInt(lastText);
    if (last < first) return;
    const long long days = static_cast<long long>(last) - first + 1;
    if (days > MaxDrawDays)
        throw EDrawTooLarge(platform::Ansi("Période de tirage trop longue : ") + std::to_string(days)
                            + " jours (au plus " + std::to_string(MaxDrawDays) + ")");

    const std::string hourDie = HourCell(hourRow, 0); // as written: spaces are not removed
    // A threshold that is not a whole number is one no roll of the hour die reaches.
    std::array<long long, PeriodCount + 1> thresholds{};
    for (int p = 1; p <= PeriodCount; ++p) {
        int value = 0;
        thresholds[static_cast<std::size_t>(p)] =
            TryStrToInt(HourCell(hourRow, p), value) ? value : static_cast<long long>(DiceMinimum(hourDie)) - 1;
    }

    for (long long day = first; day <= last; ++day) {
        for (int p = 1; p <= PeriodCount; ++p) {
            if (RollTotal(hourDie) > thresholds[static_cast<std::size_t>(p)]) continue;
            const std::string name = DrawEncounter(tables, region, terrain);
            const int k = database.MonsterIndex(name);
            if (k < 0) {
                platform::ShowMessage("Monstre " + name + " Inconnu !");
                continue;
            }
            const int hour = (Random(4) + 4 * p + 3) % 24;
            Append(target, SetField(database[static_cast<std::size_t>(k)], field::EncounterTime,
                                    EncounterTime(static_cast<int>(day), hour)));
        }
    }
}
