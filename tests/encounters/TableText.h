#pragma once
// The separators of the encounter tables as one-character texts, to write region lines in
// tests, and the Windows-1252 bytes of a message as UTF-8, to compare it with a literal.
#include "common/FieldStrings.h"
#include "encounters/EncounterTables.h"
#include "platform/Cp1252.h"

#include <string>

namespace table_text {

inline const std::string E(1, FieldSeparator);
inline const std::string S(1, TerrainPartSeparator);
inline const std::string K(1, KeySeparator);
inline const std::string N(1, EntrySeparator);
inline const std::string H(1, HourSeparator);

inline std::string Utf8(const std::string& text) { return platform::Cp1252ToUtf8(text); }

} // namespace table_text
