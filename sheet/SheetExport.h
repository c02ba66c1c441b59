#pragma once
// The sheet for other tools, read through RecordView (zones, notes and the party included):
//   CSV       one row per card: "Zone", "Titre", "Nombre", "Points de vie", "Trésor",
//             "Objets magiques", "Note", "PX" (UTF-8 with its mark, ";")
//   Markdown  the sheet's name as the title, the party, then the cards of no zone, then each
//             zone as a heading with its note and one block per card
//   JSON      see the README ("format": "quelor-feuille", "version": 1)
// The texts of the sheet are Windows-1252; every export is UTF-8. The Markdown has the night
// lines the paper has ("Nuit du 1 au 2" above the card that opens a night); the CSV and the JSON,
// for tools, give each card's time instead.
#include "platform/LineFile.h"

#include <optional>
#include <string>

enum class SheetFormat { Csv, Markdown, Json };

// By the file's extension, case aside: .csv, .md (or .markdown), .json; none for any other.
std::optional<SheetFormat> SheetFormatOf(const std::string& path);

// title: how the sheet is named (its file name, Windows-1252).
std::string ExportSheet(const platform::Lines& sheet, SheetFormat format, const std::string& title);
