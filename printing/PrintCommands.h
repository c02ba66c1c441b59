#pragma once
// The main window's two printing commands. Each runs to its end under the error guard.
#include "platform/LineFile.h"
#include "printing/UnitDlgImprimante.h"
#include "printing/UnitPreview.h"

#include <functional>

class QLabel;

// "Feuille de monstres": the print job's title.
extern const char* const PrintDocumentTitle;

// The preview; when it closes with "Imprimer", the print command.
void ShowPrintPreview(const platform::Lines& sheet, TFormPreview& preview, TFormDlgImprimante& dialog,
                      const StatusPanel& status, const std::function<void()>& repaintSheet = {});

// The print dialog, then the chosen pages on the chosen printer. The status panel shows the
// preparation with one dot per page, then the page being printed, and is emptied at the end.
// repaintSheet redraws the cards once the dialog has closed.
void PrintSheet(const platform::Lines& sheet, TFormDlgImprimante& dialog, const StatusPanel& status,
                const std::function<void()>& repaintSheet = {});

// A status panel over a label of the status bar, repainted at each change.
StatusPanel LabelStatusPanel(QLabel& label);
