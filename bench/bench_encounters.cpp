// The encounter draws, each as a ratio measured in the same run:
// - a count draw of 100,000 encounters against a 1,000-monster and a 100,000-monster database:
//   the name lookup must not grow with the database (x_1000_monsters, ideally 1);
// - a timed draw over 1,000 and 10,000 days: linear in the days (x_per_day_1000, ideally 1);
// - the terrain names of a region line of 1,000 and 10,000 terrains: linear in the terrains.
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "encounters/EncounterDraw.h"
#include "encounters/EncounterTables.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace {

constexpr int kEncounters = 100000;

// Database and Tables both take their names from here, so a name the tables hold exists in the
// database of the same size.
std::string Name(int i) { return "Monstre " + std::to_string(i); }

// A database of that many monsters, 22 fields each.
const TMonsterDatabase& Database(int monsters)
{
    // Each size is built once, outside the timed loops, and std::map does not move its elements,
    // so a returned reference survives later insertions.
    static std::map<int, TMonsterDatabase> databases;
    auto it = databases.find(monsters);
    if (it == databases.end()) {
        platform::Lines lines;
        lines.reserve(static_cast<std::size_t>(monsters));
        for (int i = 0; i < monsters; ++i) {
            std::string line = Name(i);
            // The parentheses make a std::string first: adding the separator character straight to
            // the literal would offset a pointer. Field 1 of monster 14 is "valeur 8" (7 + 1).
            for (int f = 1; f < field::DatabaseFieldCount; ++f)
                line += FieldSeparator + ("valeur " + std::to_string(f * 7 + i % 13));
            lines.push_back(std::move(line));
        }
        it = databases.emplace(monsters, TMonsterDatabase(std::move(lines))).first;
    }
    return it->second;
}

// A region of two terrains: "Plaine" with a 1d100 table of monsters spread over the whole
// database, a few inline tables and a reference to "Marais"; every period may give an encounter.
platform::Lines Tables(int monsters)
{
    const std::string S(1, TerrainPartSeparator), K(1, KeySeparator), N(1, EntrySeparator), H(1, HourSeparator);
    std::string table;
    for (int total = 1; total <= 100; ++total) {
        // 7919 shares no factor with 1,000 or 100,000, so the 100 totals give 100 different
        // indexes: total 1 gives 919 in the small database and 7919 in the large one.
        const int a = static_cast<int>((static_cast<long long>(total) * 7919) % monsters);
        std::string text = Name(a);
        if (total % 10 == 0) text = "$1d4$" + Name(a) + "[1-3]$" + Name((a + 1) % monsters) + "[4]";
        // Must follow the line above, which also matches 50: nine inline tables remain, and this
        // row becomes the reference.
        if (total == 50) text = "#Plaine@Marais";
        table += (total > 1 ? N : "") + std::to_string(total) + K + text;
    }
    const std::string hours = "1d6" + H + "6" + H + "6" + H + "3" + H + "2" + H + "1" + H + "1";
    // The whole region is one line. "Marais" has no hours part, and its two rows name the first
    // and last monsters of the database.
    return {"Plaine" + std::string(1, FieldSeparator) + "Herbes" + S + "1d100" + S + table + S + hours
        + std::string(1, FieldSeparator) + "Marais" + S + "1d2  " + S + "1" + K + Name(0) + N + "2" + K
        + Name(monsters - 1)};
}

// Zero means no baseline yet: if the 1,000-monster run is filtered out, the ratio is not reported.
double g_smallDatabaseSeconds = 0;
double g_thousandDaysSeconds = 0;

void BM_CountDraw(benchmark::State& state)
{
    const int monsters = static_cast<int>(state.range(0));
    const TMonsterDatabase& database = Database(monsters);
    const platform::Lines tables = Tables(monsters);
    platform::Lines sheet;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sheet.clear();
        sheet.shrink_to_fit();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        CountDraw(tables, database, "Plaine", "Herbes", std::to_string(kEncounters), {sheet});
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(sheet.data());
    }
    if (sheet.size() != static_cast<std::size_t>(kEncounters)) state.SkipWithError("not every encounter appended");
    const double seconds = total / static_cast<double>(state.iterations());
    if (monsters == 1000) g_smallDatabaseSeconds = seconds;
    if (g_smallDatabaseSeconds > 0) state.counters["x_1000_monsters"] = seconds / g_smallDatabaseSeconds;
    state.SetItemsProcessed(state.iterations() * kEncounters);
}
BENCHMARK(BM_CountDraw)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TimedDraw(benchmark::State& state)
{
    const int days = static_cast<int>(state.range(0));
    const TMonsterDatabase& database = Database(1000);
    const platform::Lines tables = Tables(1000);
    platform::Lines sheet;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sheet.clear();
        sheet.shrink_to_fit();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        TimedDraw(tables, tables, database, "Plaine", "Herbes", "1", std::to_string(days), {sheet});
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(sheet.data());
    }
    const double perDay = total / static_cast<double>(state.iterations()) / days;
    if (days == 1000) g_thousandDaysSeconds = perDay;
    if (g_thousandDaysSeconds > 0) state.counters["x_per_day_1000"] = perDay / g_thousandDaysSeconds;
    state.counters["encounters"] = static_cast<double>(sheet.size());
    state.SetItemsProcessed(state.iterations() * days);
}
BENCHMARK(BM_TimedDraw)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// What the draw dialog and the table editor list under a region, for a line of that many
// terrains of a byte or two each, as a damaged Quelor.Dat may hold.
void BM_TerrainNames(benchmark::State& state)
{
    std::string line = "Plaine";
    for (int i = 0; i < state.range(0); ++i) {
        line += FieldSeparator;
        line += static_cast<char>('a' + i % 26);
        if (i % 3 == 0) line += TerrainPartSeparator;
    }
    for (auto _ : state) benchmark::DoNotOptimize(TerrainNames(line));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TerrainNames)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
