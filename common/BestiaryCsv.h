#pragma once
// The monster database as a CSV file and back: one row per monster under a header of the
// editor's labels. Reading a file changes nothing: it says what it holds, and the import is
// computed on a copy of the database, with a report in French, before the caller takes it.
#include "common/Csv.h"
#include "platform/LineFile.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bestiary {

// The header written: "Nom", "Climat", … "PX" (Windows-1252).
std::vector<std::string> CsvHeader();
// The whole file: UTF-8 with its mark, ";" between fields.
std::string ExportCsv(const platform::Lines& database);

using Refusal = csv::Refusal;

struct CsvMonster {
    std::size_t line = 0;
    std::string record; // fields 0 to 21
};

// What a CSV file holds, as the import takes it.
struct CsvMonsters {
    std::size_t rowsRead = 0; // the rows under the header, blank ones aside
    std::vector<CsvMonster> monsters;
    std::vector<Refusal> refused;
    std::vector<std::string> unknownColumns; // as the header names them
    std::vector<std::string> missingColumns; // the labels of the fields the file lacks
    std::vector<bool> present; // for each field 0 to 21: the file has its column
    // Why nothing of the file can be imported (no header, no "Nom" column); empty otherwise.
    std::string fatal;
};
CsvMonsters ReadCsv(std::string_view bytes);

// For a monster whose name the database holds already.
using SameName = csv::SameName;
using SameNameChoices = csv::SameNameChoices;

struct ImportResult {
    platform::Lines lines; // the database after the import
    std::size_t added = 0; // the renamed ones included
    std::size_t renamed = 0; // kept beside the one of the same name, as "Nom (2)"
    std::size_t replaced = 0;
    std::size_t unchanged = 0; // replaced by what they held already
    std::size_t ignored = 0;
    std::size_t sameName = 0; // monsters of the file whose name the database holds
    std::vector<std::string> sameNames; // all of them, in the file's order: the order of the choices
    // Why the import cannot be taken (the database would be past what its file may hold).
    std::string refusedWhole;
};
// Replaced monsters keep their place, and the value of each field whose column the file lacks;
// new ones come after the others, in the file's order. choices[k] is for the k-th monster of the
// file whose name the database holds.
ImportResult Import(const platform::Lines& database, const CsvMonsters& file, const SameNameChoices& choices);

// "212 lignes lues : 190 monstres ajoutés, 18 remplacés (même nom), 4 refusés", then the columns
// left out or missing and each refused line with its reason (Windows-1252, lines apart by "\n").
std::string ImportReport(const CsvMonsters& file, const ImportResult& result);

} // namespace bestiary
