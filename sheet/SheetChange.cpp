/*
 * Edits a sheet by swapping one run of lines for another, and builds the records that describe
 * such swaps. The builders read the sheet as it stands and leave it unchanged, so a record fits
 * that state of it. ApplyChange and RevertChange both work through ReplaceRun, which holds the
 * range check.
 */
#include "sheet/SheetChange.h"

#include <algorithm>
#include <stdexcept>

void ReplaceRun(platform::Lines& sheet, std::size_t at, const platform::Lines& from, const platform::Lines& to)
{
    // `at` is tested first so that the subtraction cannot wrap: with 5 lines, at 4 and two lines
    // in `from`, 2 > 1 throws.
    if (at > sheet.size() || from.size() > sheet.size() - at) throw std::logic_error("sheet change outside the sheet");
    auto first = sheet.begin() + static_cast<std::ptrdiff_t>(at);
    // Same length (an edit, a move): assigned in place, no shifting of the lines after.
    if (from.size() == to.size()) {
        std::copy(to.begin(), to.end(), first);
        return;
    }
    // erase makes the old iterator invalid; the one it returns is where the new lines go.
    first = sheet.erase(first, first + static_cast<std::ptrdiff_t>(from.size()));
    sheet.insert(first, to.begin(), to.end());
}

void ApplyChange(platform::Lines& sheet, const SheetChange& change)
{
    ReplaceRun(sheet, change.at, change.removed, change.inserted);
    for (const SheetSplice& splice : change.then) ReplaceRun(sheet, splice.at, splice.removed, splice.inserted);
}

void RevertChange(platform::Lines& sheet, const SheetChange& change)
{
    // Each run's position counts the lines as the runs before it left them, so the last one made
    // is undone first.
    for (auto splice = change.then.rbegin(); splice != change.then.rend(); ++splice)
        ReplaceRun(sheet, splice->at, splice->inserted, splice->removed);
    ReplaceRun(sheet, change.at, change.inserted, change.removed);
}

SheetChange AppendChange(const platform::Lines& sheet, platform::Lines added, const std::string& what)
{
    return {sheet.size(), {}, std::move(added), what};
}

SheetChange ReplaceChange(const platform::Lines& sheet, std::size_t i, std::string line, const std::string& what)
{
    return {i, {sheet.at(i)}, {std::move(line)}, what};
}

SheetChange EraseChange(const platform::Lines& sheet, std::size_t i, const std::string& what)
{
    return {i, {sheet.at(i)}, {}, what};
}

SheetChange DuplicateChange(const platform::Lines& sheet, std::size_t i, const std::string& what)
{
    return {i + 1, {}, {sheet.at(i)}, what};
}

bool MoveChange(const platform::Lines& sheet, std::size_t i, bool up, SheetChange& change, const std::string& what)
{
    if (i >= sheet.size() || (up && i == 0) || (!up && i + 1 >= sheet.size())) return false;
    // Card 3 moved up and card 2 moved down are the same swap, starting at 2.
    const std::size_t first = up ? i - 1 : i;
    change = {first, {sheet[first], sheet[first + 1]}, {sheet[first + 1], sheet[first]}, what};
    return true;
}
