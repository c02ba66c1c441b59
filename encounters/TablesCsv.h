#pragma once
// The encounter tables as a CSV file and back. One row per entry of a terrain's table:
//   Région ; Terrain ; Type de dé ; Clé ; Rencontre
// and, for each terrain, one row of its hours, whose "Clé" is "Heures", whose "Type de dé" is
// the hour die and whose six last columns ("7 à 10 h" … "3 à 6 h") hold the thresholds. A
// region without terrains is a row of its name alone. Reading a file changes nothing; the
// import is computed on a copy of the tables, with its report, before the caller takes it.
#include "common/Csv.h"
#include "common/MonsterRecord.h"
#include "encounters/EncounterTables.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tables_csv {

// "Heures": the "Clé" of a terrain's row of hours.
extern const char* const HoursKey;

// "Région", "Terrain", "Type de dé", "Clé", "Rencontre", "7 à 10 h" … "3 à 6 h" (Windows-1252).
std::vector<std::string> CsvHeader();
// The whole file: UTF-8 with its mark, ";" between fields.
std::string ExportCsv(const platform::Lines& tables);

using Refusal = csv::Refusal;

// A terrain as the file gives it; without a name, a region named by a row of its own.
struct CsvTerrain {
    std::size_t line = 0; // its first row
    std::string region, name, dieType;
    std::vector<TableRow> rows;
    bool hasHours = false;
    std::array<std::string, HourCellCount> hours{};
};

struct CsvTables {
    std::size_t rowsRead = 0;
    std::vector<CsvTerrain> terrains; // in the order of their first rows
    std::vector<Refusal> refused;
    std::vector<std::string> unknownColumns;
    std::vector<std::string> missingColumns;
    std::string fatal;
};
CsvTables ReadCsv(std::string_view bytes);

struct ImportResult {
    platform::Lines lines;
    std::size_t added = 0; // terrains, the renamed ones included
    std::size_t renamed = 0;
    std::size_t replaced = 0;
    std::size_t unchanged = 0; // replaced by what they held already
    std::size_t ignored = 0;
    std::size_t regionsAdded = 0;
    std::size_t sameName = 0; // terrains of the file that their region holds already
    std::vector<std::string> sameNames; // "Région@Terrain", all, in the order of the choices
    // The monsters of the terrains taken that the database lacks, each once, in file order.
    std::vector<std::string> unknownMonsters;
    std::string refusedWhole;
};
// A terrain replaced keeps its place in its region, and its hours when the file gives none; new
// terrains come after the others of their region, new regions after the others.
// With the database, the monsters it lacks are named.
// choices[k] is for the k-th terrain of the file that its region holds already.
ImportResult Import(const platform::Lines& tables, const CsvTables& file, const csv::SameNameChoices& choices,
    const MonsterDatabase* monsters = nullptr);

// "40 lignes lues : 3 terrains ajoutés, 2 remplacés (même nom), 1 refusée", then the details.
std::string ImportReport(const CsvTables& file, const ImportResult& result);

} // namespace tables_csv
