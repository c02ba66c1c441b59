#pragma once
// Field strings: fields separated by one separator character, no quoting. Positions count from 1,
// field indices from 0. Pure functions: the text given is never changed.
#include <string>
#include <string_view>

constexpr char FieldSeparator = '\x1b';

int FindSeparator(char separator, std::string_view text, int count);

std::string GetField(std::string_view text, int index, char separator = FieldSeparator);
int FieldCount(std::string_view text, char separator = FieldSeparator);
std::string SetField(std::string_view text, int index, std::string_view value, char separator = FieldSeparator);
std::string DeleteField(std::string_view text, int index, char separator = FieldSeparator);

// GetField without a copy; the view points into text.
std::string_view FieldView(std::string_view text, int index, char separator = FieldSeparator);
