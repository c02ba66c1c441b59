#pragma once
// The main window's two printing commands. Each runs to its end under the error guard.
#include "platform/LineFile.h"
#include "printing/UnitDlgImprimante.h"
#include "printing/UnitPreview.h"

#include <functional>
#include <string>

class QLabel;

// "Feuille de monstres": the print job's title.
extern const char* const PrintDocumentTitle;

// The preview; when it closes with "Imprimer", the print command.
void ShowPrintPreview(const platform::Lines& sheet, TFormPreview& preview, TFormDlgImprimante& dialog,
    const StatusPanel& status, const std::function<void()>& repaintSheet = {});

// The print dialog, then the chosen pages on the chosen printer. A range that holds no page of
// the sheet is refused with its reason before anything is asked or begun. The status panel shows
// the preparation with one dot per page, then the page being printed; at the end it says what was
// printed (PrintedSentence), and is emptied when nothing was. repaintSheet redraws the cards once
// the dialog has closed.
void PrintSheet(const platform::Lines& sheet, TFormDlgImprimante& dialog, const StatusPanel& status,
    const std::function<void()>& repaintSheet = {});

// "12 pages imprimées dans crypte.pdf" (the file's name without its folder) when pdfFile is
// given, else "12 pages imprimées sur <printer>"; "en 2 exemplaires" after the pages for copies.
std::string PrintedSentence(int pages, int copies, const std::string& printerName, const std::string& pdfFile);

// A status panel over a label of the status bar, repainted at each change.
StatusPanel LabelStatusPanel(QLabel& label);
