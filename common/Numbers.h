#pragma once
// Numbers as the data writes them: integer conversion of decimal texts, guarded arithmetic, and
// the small helpers the forms use with them.
#include <string>
#include <string_view>

// Integer conversion: leading spaces, optional sign, decimal digits and nothing after ("$" and
// hexadecimal digits also), signed 32 bits. Throws EConvertError.
int StrToInt(std::string_view text);
bool TryStrToInt(std::string_view text, int& value);
std::string IntToStr(long long value);

// Signed 32-bit arithmetic that throws EIntOverflow instead of wrapping.
int CheckedAdd(int a, int b);
int CheckedSub(int a, int b);
int CheckedMul(int a, int b);
int CheckedNeg(int a);

std::string RemoveSpaces(std::string_view text);
bool IsInsideRect(int x, int y, int left, int top, int right, int bottom);
