#pragma once
// What an import does with a name already there: takes the file's in its place, keeps both (the
// new one renamed "Nom (2)"), or leaves the one there alone. Asked by TFormImport, done by the
// importers of common/ and encounters/.
#include <cstddef>
#include <vector>

namespace platform {

enum class SameName { Replace, KeepBoth, Ignore };

// A choice for each name already there, in the order the import meets them (the file's order);
// a name past `each` takes `rest`, so one choice for all is SameNameChoices(choice).
struct SameNameChoices {
    SameNameChoices(SameName all = SameName::Replace)
        : rest(all)
    {
    }
    std::vector<SameName> each;
    SameName rest;
    SameName operator[](std::size_t i) const { return i < each.size() ? each[i] : rest; }
};

} // namespace platform
