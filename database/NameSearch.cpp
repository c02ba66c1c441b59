/*
 * Finds the names that contain a piece of text by scanning one string in which all the folded
 * names lie end to end. Each append records where its name starts, and Find uses those starts to
 * turn a match's offset back into a position. The key must be folded like the names, which
 * NameSearchKey does.
 */
#include "database/NameSearch.h"

#include "common/FrenchOrder.h"

#include <numeric>

std::string NameSearchKey(std::string_view typed)
{
    // The no-break space types like a space and folds as one.
    constexpr std::string_view blanks = " \t\xA0";
    const std::size_t first = typed.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = typed.find_last_not_of(blanks);
    return FrenchSearchKey(typed.substr(first, last - first + 1));
}

void FoldedNames::clear()
{
    folded_.clear();
    starts_.clear();
}

void FoldedNames::reserve(std::size_t names, std::size_t bytes)
{
    starts_.reserve(names);
    folded_.reserve(bytes + names);
}

void FoldedNames::AppendSortKey(std::string_view sortKey)
{
    starts_.push_back(folded_.size());
    folded_.append(sortKey.substr(0, sortKey.find('\0')));
    folded_.push_back('\0');
}

void FoldedNames::AppendName(std::string_view name) { AppendSortKey(FrenchSortKey(name)); }

std::vector<int> FoldedNames::Find(std::string_view searchKey) const
{
    std::vector<int> found;
    const std::size_t count = starts_.size();
    if (searchKey.empty()) {
        found.resize(count);
        std::iota(found.begin(), found.end(), 0);
        return found;
    }
    const std::string_view all(folded_);
    std::size_t name = 0;
    for (std::size_t at = all.find(searchKey); at != std::string_view::npos;) {
        // The name holding the match: names are in order, so the walk is once over them all.
        while (name + 1 < count && starts_[name + 1] <= at) ++name;
        found.push_back(static_cast<int>(name));
        if (++name == count) break;
        // The scan resumes at the next name's start, so a name holding the key twice is listed
        // once: "an" in "banana" gives one position, not two.
        at = all.find(searchKey, starts_[name]);
    }
    return found;
}
