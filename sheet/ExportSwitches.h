#pragma once
// The exports of the command line, answered without a window or a display:
//   Quelor --export-base FICHIER.csv     the monster database
//   Quelor --export-tables FICHIER.csv   the encounter tables
//   Quelor --export-sheet FICHIER.(csv|md|json) FEUILLE.mst   a sheet, its format by the extension
// They read the data files where the program reads them, write the file, say what they wrote on
// standard output (UTF-8) or why they could not on standard error, and give the exit code.
#include <optional>

// Any other command line: nullopt.
std::optional<int> AnswerExportSwitch(int argc, char** argv);
