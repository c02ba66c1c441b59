#pragma once
// The sheet as printed, for the window's print commands and for the command line
//   Quelor --pdf SORTIE.pdf [--mise-en-page liste|colonnes|fiches] [--sans-cases] FEUILLE.mst
// which writes the PDF without a window or a display, on the PDF file printer's paper (the pages
// the preview shows for that printer), the hit-point boxes
// left out with --sans-cases. It says what it wrote on standard output, or why it could
// not on standard error; exit code 0 when the file is written, 1 when it is not (no file, or the
// older one as it was), 2 for a command line it does not read.
#include "printing/PrintCommands.h"
#include "sheet/SheetDocument.h"

#include <optional>
#include <string>

// The zones' totals as their headers show them on screen, and the title of the sheet whose file
// is sheetFile (the system's name; empty for a sheet without a file).
PrintedSheet PrintedSheetOf(const SheetDocument& document, const std::string& sheetFile);

// Any command line that does not start with --pdf: nullopt.
std::optional<int> AnswerPdfSwitch(int argc, char** argv);
