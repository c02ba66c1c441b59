// The CSV reader and the monster import on any bytes: nothing read can split a record or shift
// its fields, every row is counted once, and what the reader read the writer writes back to the
// same fields.
#include "common/BestiaryCsv.h"
#include "common/Csv.h"
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "fuzzing/FuzzSupport.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::AsText(data, size);

    // Rows read, then written with the same separator and read again: the same fields.
    csv::Reader reader(bytes);
    csv::Row row;
    std::vector<std::vector<std::string>> rows;
    std::size_t line = 0;
    while (reader.Next(row)) {
        FUZZ_CHECK(row.line > line);
        line = row.line;
        FUZZ_CHECK(!row.fields.empty());
        for (const std::string& f : row.fields) FUZZ_CHECK(f.find('\r') == std::string::npos);
        rows.push_back(row.fields);
    }
    csv::Writer writer(reader.separator());
    for (const auto& fields : rows) {
        writer.Fields(fields);
        writer.EndRow();
    }
    csv::Reader again(writer.bytes(), reader.separator());
    for (const auto& fields : rows) {
        FUZZ_CHECK(again.Next(row));
        FUZZ_CHECK(row.problem.empty());
        FUZZ_CHECK(row.fields == fields);
    }
    FUZZ_CHECK(!again.Next(row));

    // The import: every row under the header taken or refused, every record whole.
    const bestiary::CsvMonsters file = bestiary::ReadCsv(bytes);
    if (!file.fatal.empty()) return 0;
    FUZZ_CHECK(file.rowsRead == file.monsters.size() + file.refused.size());
    for (const bestiary::CsvMonster& monster : file.monsters) {
        FUZZ_CHECK(FieldCount(monster.record) == field::DatabaseFieldCount);
        for (char c : monster.record) FUZZ_CHECK(c == FieldSeparator || static_cast<unsigned char>(c) >= 0x20);
    }
    const platform::Lines database = {"Orque", "Gobelin"};
    for (auto choice : {bestiary::SameName::Replace, bestiary::SameName::KeepBoth, bestiary::SameName::Ignore}) {
        const bestiary::ImportResult result = bestiary::Import(database, file, choice);
        FUZZ_CHECK(result.added + result.replaced + result.ignored == file.monsters.size());
        FUZZ_CHECK(result.lines.size() == database.size() + result.added);
        (void)bestiary::ImportReport(file, result);
    }
    // A choice of its own for each name already there, taken from the bytes.
    bestiary::SameNameChoices mixed;
    for (std::size_t i = 0; i < size; ++i) mixed.each.push_back(static_cast<bestiary::SameName>(data[i] % 3));
    const bestiary::ImportResult result = bestiary::Import(database, file, mixed);
    FUZZ_CHECK(result.added + result.replaced + result.ignored == file.monsters.size());
    FUZZ_CHECK(result.lines.size() == database.size() + result.added);
    FUZZ_CHECK(result.sameNames.size() == result.sameName);
    std::size_t kept = 0, replaced = 0, ignored = 0;
    for (std::size_t k = 0; k < result.sameName; ++k) {
        const bestiary::SameName c = mixed[k];
        kept += c == bestiary::SameName::KeepBoth;
        replaced += c == bestiary::SameName::Replace;
        ignored += c == bestiary::SameName::Ignore;
    }
    FUZZ_CHECK(result.renamed == kept && result.replaced == replaced && result.ignored == ignored);
    return 0;
}
