#pragma once
// The main window's two printing commands. Each runs to its end under the error guard.
#include "platform/LineFile.h"
#include "printing/UnitDlgImprimante.h"
#include "printing/UnitPreview.h"

#include <cstddef>
#include <functional>
#include <string>

class QLabel;

// "Feuille de monstres": the print job's title.
extern const char* const PrintDocumentTitle;

// The totals text of the zone whose line is at that index of the sheet (Windows-1252).
using ZoneTotalsSource = std::function<std::string(std::size_t zoneLine)>;

// What the print commands print: the zones' totals and the sheet's title (SheetTitle), which
// heads every page and names the print job.
struct PrintedSheet {
    ZoneTotalsSource zoneTotals;
    std::string title;
    // The "Récapitulatif", made when the print dialog asks for it.
    std::function<std::vector<SummaryLine>()> summary;
};

// The preview, laid out as the print dialog was last left ("Une zone par page"); when it closes
// with "Imprimer", the print command.
void ShowPrintPreview(const platform::Lines& sheet, TFormPreview& preview, TFormDlgImprimante& dialog,
    const StatusPanel& status, const std::function<void()>& repaintSheet = {}, const PrintedSheet& printed = {});

// The print dialog, then the chosen pages on the chosen printer. A range that holds no page of
// the sheet is refused with its reason before anything is asked or begun. The status panel shows
// the preparation with one dot per page, then the page being printed; at the end it says what was
// printed (PrintedSentence), and is emptied when nothing was. repaintSheet redraws the cards once
// the dialog has closed. A PDF file gets an outline of the zones printed, each at the page of its
// heading; when the file's form defeats that, the pages are printed all the same and the status
// says that the outline is missing, and why.
void PrintSheet(const platform::Lines& sheet, TFormDlgImprimante& dialog, const StatusPanel& status,
    const std::function<void()>& repaintSheet = {}, const PrintedSheet& printed = {});

// Writes the sheet into the PDF file target on the PDF file printer's paper (the pages the preview
// shows for that printer), with the outline of its zones, and returns the number of pages; no
// dialog. The current printer and copies are left as they were. Throws the French reason when the
// file cannot be written, which is then left as it was (or not made). outlineMissing, when given,
// is told why the outline could not be added ("" when it was, or when there are no zones).
int ExportSheetPdf(const platform::Lines& sheet, const std::string& target, const PrintOptions& options,
    platform::Progress* progress = nullptr, std::string* outlineMissing = nullptr);

// Fichier → "Exporter en PDF...": the file dialog, then ExportSheetPdf with what the print dialog
// was last left with; the status panel says what was written.
void ExportPdf(const platform::Lines& sheet, const TFormDlgImprimante& dialog, const StatusPanel& status,
    const PrintedSheet& printed = {});

// "12 pages imprimées dans crypte.pdf" (the file's name without its folder) when pdfFile is
// given, else "12 pages imprimées sur <printer>"; "en 2 exemplaires" after the pages for copies.
std::string PrintedSentence(int pages, int copies, const std::string& printerName, const std::string& pdfFile);

// A status panel over a label of the status bar, repainted at each change.
StatusPanel LabelStatusPanel(QLabel& label);
