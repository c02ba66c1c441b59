/*
 * Converts texts to 32-bit integers and does arithmetic that throws where the result would not
 * fit. StrToInt is TryStrToInt with the failure turned into an exception that carries the text.
 */
#include "common/Numbers.h"

#include "common/Errors.h"

#include <charconv>
#include <climits>

// ---- Integer conversion ----------------------------------------------------------------------

bool TryStrToInt(std::string_view text, int& value)
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return false;
    text.remove_prefix(start);

    // A "$" and a sign exclude each other: "$FF" is 255, "-$FF" is refused.
    int base = 10;
    bool negative = false;
    if (text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Read unsigned, so that from_chars takes no sign of its own ("+-5", "$-5").
    std::uint32_t magnitude = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, magnitude, base);
    // Refuses an empty number such as "+", one beyond 32 bits, and anything left after the digits,
    // even a space: "5 " fails. The caller's value is written only on success.
    if (error != std::errc() || stop != end) return false;
    // The limit of a negative number is one more.
    const std::uint32_t limit = negative ? std::uint32_t{INT_MAX} + 1 : std::uint32_t{INT_MAX};
    if (magnitude > limit) return false;
    // Negated as long long, since 2147483648, the magnitude of INT_MIN, has no int form.
    value = negative ? static_cast<int>(-static_cast<long long>(magnitude)) : static_cast<int>(magnitude);
    return true;
}

int StrToInt(std::string_view text)
{
    int value = 0;
    if (!TryStrToInt(text, value)) throw EConvertError(std::string(text));
    return value;
}

std::string IntToStr(long long value) { return std::to_string(value); }

// ---- Guarded arithmetic ----------------------------------------------------------------------

int CheckedAdd(int a, int b)
{
    int r;
    // The builtin reports whether the exact sum fits in r, so no signed overflow takes place.
    if (__builtin_add_overflow(a, b, &r)) throw EIntOverflow();
    return r;
}

int CheckedSub(int a, int b)
{
    int r;
    if (__builtin_sub_overflow(a, b, &r)) throw EIntOverflow();
    return r;
}

int CheckedMul(int a, int b)
{
    int r;
    if (__builtin_mul_overflow(a, b, &r)) throw EIntOverflow();
    return r;
}

int CheckedNeg(int a)
{
    // INT_MIN is the one int whose opposite is out of range.
    if (a == INT_MIN) throw EIntOverflow();
    return -a;
}

std::string RemoveSpaces(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text)
        if (c != ' ') result += c;
    return result;
}

bool IsInsideRect(int x, int y, int left, int top, int right, int bottom)
{
    // The edges are outside: with left 0 and right 10, x passes from 1 to 9.
    return left < x && x < right && top < y && y < bottom;
}
