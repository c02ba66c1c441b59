#pragma once
// Monster records and sheet lines built by hand from their fields, so that a fixture does not
// rest on the field functions under test.
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"

#include <map>
#include <string>
#include <vector>

namespace testing_support {

// The fields joined by the separator.
inline std::string JoinFields(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += FieldSeparator;
        line += fields[i];
    }
    return line;
}

// A line of count fields, the given ones set and the others empty.
inline std::string SparseLine(const std::map<int, std::string>& fields, int count = field::DatabaseFieldCount)
{
    std::vector<std::string> all(count > 0 ? count : 0);
    for (const auto& [index, value] : fields)
        if (index >= 0 && index < count) all[index] = value;
    return JoinFields(all);
}

// A database record told apart field by field: the name, then "<name><tag><i>" for field i.
inline std::vector<std::string> NamedFields(const std::string& name, const std::string& tag = "")
{
    std::vector<std::string> fields{name};
    for (int i = 1; i < field::DatabaseFieldCount; ++i) fields.push_back(name + tag + std::to_string(i));
    return fields;
}

inline std::string NamedRecord(const std::string& name, const std::string& tag = "")
{
    return JoinFields(NamedFields(name, tag));
}

// Fields 22 to 25: the title box that laying out the sheet writes again.
inline bool InTitleBox(int f) { return f >= field::CardLeft && f <= field::CardBottom; }

// A record of count fields: the name, then "<initial><i>" for field i.
inline std::string InitialRecord(const std::string& name, int count = field::DatabaseFieldCount)
{
    std::vector<std::string> fields{name};
    for (int i = 1; i < count; ++i) fields.push_back(name.substr(0, 1) + std::to_string(i));
    return JoinFields(fields);
}

} // namespace testing_support
