// Field strings with any separator: every routine against the fields the text really holds.
// Input: separator, index, count, value length, value, then the text.
#include "common/FieldStrings.h"
#include "fuzzing/FuzzSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The fields as the separators cut them, found without the routines under test.
std::vector<std::string_view> Cut(std::string_view text, char separator)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == separator) {
            fields.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    fields.push_back(text.substr(start));
    return fields;
}

std::string Join(const std::vector<std::string_view>& fields, char separator)
{
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) text += separator;
        text.append(fields[i]);
    }
    return text;
}

void CheckReading(std::string_view text, char separator, int index, int count)
{
    const std::vector<std::string_view> fields = Cut(text, separator);
    const int n = static_cast<int>(fields.size());
    FUZZ_CHECK(FieldCount(text, separator) == n);
    if (separator == FieldSeparator) FUZZ_CHECK(FieldCount(text) == n);

    // The first fields and the last ones: every field of a long text would cost its square.
    for (int i = 0; i < n; i = (i == 63 && n > 128) ? n - 64 : i + 1) {
        FUZZ_CHECK(GetField(text, i, separator) == fields[static_cast<std::size_t>(i)]);
        FUZZ_CHECK(FieldView(text, i, separator) == fields[static_cast<std::size_t>(i)]);
    }
    FUZZ_CHECK(GetField(text, n, separator).empty());
    FUZZ_CHECK(GetField(text, -1, separator).empty());
    FUZZ_CHECK(
        GetField(text, index, separator) == (index >= 0 && index < n ? fields[static_cast<std::size_t>(index)] : ""));
    if (separator == FieldSeparator) FUZZ_CHECK(GetField(text, index) == GetField(text, index, separator));

    // The n-th separator: position from 1, 0 for no count, -1 beyond the last one.
    const int found = FindSeparator(separator, text, count);
    const int separators = n - 1;
    if (count <= 0) {
        FUZZ_CHECK(found == 0);
    } else if (count > separators) {
        FUZZ_CHECK(found == -1);
    } else {
        FUZZ_CHECK(found >= 1 && found <= static_cast<int>(text.size()));
        FUZZ_CHECK(text[static_cast<std::size_t>(found - 1)] == separator);
        FUZZ_CHECK(std::count(text.begin(), text.begin() + (found - 1), separator) == count - 1);
    }
}

void CheckWriting(std::string_view text, char separator, int index, std::string_view value)
{
    const std::vector<std::string_view> fields = Cut(text, separator);
    const int n = static_cast<int>(fields.size());

    const std::string set = SetField(text, index, value, separator);
    if (separator == FieldSeparator) FUZZ_CHECK(SetField(text, index, value) == set);
    if (index < 0) {
        FUZZ_CHECK(set == text);
    } else {
        std::vector<std::string_view> expected = fields;
        if (index >= n) expected.resize(static_cast<std::size_t>(index) + 1);
        expected[static_cast<std::size_t>(index)] = value;
        FUZZ_CHECK(set == Join(expected, separator));
        const int valueSeparators = static_cast<int>(std::count(value.begin(), value.end(), separator));
        FUZZ_CHECK(FieldCount(set, separator) == std::max(n, index + 1) + valueSeparators);
        if (valueSeparators == 0) FUZZ_CHECK(GetField(set, index, separator) == value);
    }

    const std::string deleted = DeleteField(text, index, separator);
    if (separator == FieldSeparator) FUZZ_CHECK(DeleteField(text, index) == deleted);
    if (index < 0 || index >= n) {
        FUZZ_CHECK(deleted == text);
    } else {
        std::vector<std::string_view> expected = fields;
        expected.erase(expected.begin() + index);
        FUZZ_CHECK(deleted == Join(expected, separator));
        FUZZ_CHECK(FieldCount(deleted, separator) == std::max(1, n - 1));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Bytes in(fuzz::AsText(data, size));
    const char separator = static_cast<char>(in.next());
    // Signed, so that negative indices and counts come up as often as those past the end.
    const int index = static_cast<std::int8_t>(in.next());
    const int count = static_cast<std::int8_t>(in.next());
    const std::string_view value = in.take(in.next());
    const std::string_view text = in.rest();

    CheckReading(text, separator, index, count);
    CheckWriting(text, separator, index, value);
    // The default separator always gets its turn too.
    if (separator != FieldSeparator) {
        CheckReading(text, FieldSeparator, index, count);
        CheckWriting(text, FieldSeparator, index, value);
    }
    return 0;
}
