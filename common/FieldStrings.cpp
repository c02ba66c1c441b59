#include "common/FieldStrings.h"

#include <cstring>

namespace {

// 0-based offset of the n-th separator (n >= 1), or npos.
std::size_t NthSeparator(std::string_view text, char separator, int n, std::size_t from = 0)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* p = begin + from;
    for (int seen = 0;;) {
        if (p >= end) return std::string_view::npos;
        auto* hit = static_cast<const char*>(std::memchr(p, separator, static_cast<std::size_t>(end - p)));
        if (!hit) return std::string_view::npos;
        if (++seen == n) return static_cast<std::size_t>(hit - begin);
        p = hit + 1;
    }
}

// Bounds [start, end) of field index (>= 0), or false when the text has no such field.
bool FieldBounds(std::string_view text, int index, char separator, std::size_t& start, std::size_t& end)
{
    if (index < 0) return false;
    if (text.empty()) {
        start = end = 0;
        return index == 0;
    }
    if (index == 0) {
        start = 0;
    } else {
        std::size_t sep = NthSeparator(text, separator, index);
        if (sep == std::string_view::npos) return false;
        start = sep + 1;
    }
    std::size_t next = NthSeparator(text, separator, 1, start);
    end = next == std::string_view::npos ? text.size() : next;
    return true;
}

} // namespace

int FindSeparator(char separator, std::string_view text, int count)
{
    if (count <= 0) return 0;
    std::size_t pos = NthSeparator(text, separator, count);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos) + 1;
}

std::string_view FieldView(std::string_view text, int index, char separator)
{
    std::size_t start = 0, end = 0;
    if (!FieldBounds(text, index, separator, start, end)) return {};
    return text.substr(start, end - start);
}

std::string GetField(std::string_view text, int index, char separator)
{
    return std::string(FieldView(text, index, separator));
}

int FieldCount(std::string_view text, char separator)
{
    int count = 1;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        auto* hit = static_cast<const char*>(std::memchr(p, separator, static_cast<std::size_t>(end - p)));
        if (!hit) break;
        ++count;
        p = hit + 1;
    }
    return count;
}

std::string SetField(std::string_view text, int index, std::string_view value, char separator)
{
    // No caller writes a negative index; the text is then returned as it is.
    if (index < 0) return std::string(text);
    std::size_t start = 0, end = 0;
    std::string result;
    if (FieldBounds(text, index, separator, start, end)) {
        result.reserve(text.size() - (end - start) + value.size());
        result.append(text.substr(0, start));
        result.append(value);
        result.append(text.substr(end));
        return result;
    }
    // Beyond the last field: empty fields up to the one written.
    int missing = index - FieldCount(text, separator) + 1;
    result.reserve(text.size() + static_cast<std::size_t>(missing) + value.size());
    result.append(text);
    result.append(static_cast<std::size_t>(missing), separator);
    result.append(value);
    return result;
}

std::string DeleteField(std::string_view text, int index, char separator)
{
    // A negative index, or one at or beyond the field count, leaves the text as it is.
    if (index < 0) return std::string(text);
    std::size_t headEnd = 0; // the head keeps the separator before field index
    if (index > 0) {
        std::size_t p = NthSeparator(text, separator, index);
        if (p == std::string_view::npos) return std::string(text);
        headEnd = p + 1;
    }
    std::size_t q = NthSeparator(text, separator, 1, headEnd);
    if (q == std::string_view::npos) {
        // The last field goes with the separator before it.
        return std::string(text.substr(0, headEnd == 0 ? 0 : headEnd - 1));
    }
    std::string result;
    result.reserve(text.size() - (q + 1 - headEnd));
    result.append(text.substr(0, headEnd));
    result.append(text.substr(q + 1));
    return result;
}
