#pragma once
// French alphabetical order of Windows-1252 texts, as sort keys compared byte by byte: letters
// first by their base letter (case and accents ignored, "é" with "e", "œ" as "oe"), then
// unaccented before accented, then lower case before upper case. Spaces and punctuation come
// before digits, digits before letters. No Qt and no locale: the same order everywhere.
#include <string>
#include <string_view>

// The full key: two texts compare as their keys do (std::string's <).
std::string FrenchSortKey(std::string_view text);
void FrenchSortKey(std::string_view text, std::string& key); // into a reused buffer

// The first level alone: a text's search key is a prefix of the full key of every text that
// starts with it, accents and case aside ("ele" for "Élémentaire").
std::string FrenchSearchKey(std::string_view text);
