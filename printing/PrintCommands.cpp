/*
 * Runs the printing, the PDF export and the preview of a sheet. The three entry points read their
 * settings from the print dialog through OptionsOf, cut the sheet into pages for the chosen
 * printer, draw page after page into one reused picture and hand it to the shared printer service.
 * When the job ends, a PDF gets its outline through a callback given to endDoc. Small guard
 * objects abort an unfinished job, put the printer's settings back and set the final status text,
 * so the order in which they are declared matters.
 */
#include "printing/PrintCommands.h"

#include "common/Numbers.h"
#include "platform/Cp1252.h"
#include "platform/DialogService.h"
#include "platform/ErrorGuard.h"
#include "platform/Errors.h"
#include "platform/PageMetafile.h"
#include "platform/Printers.h"
#include "platform/Text.h"
#include "printing/PageLayout.h"
#include "printing/PdfOutline.h"

#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <memory>

// Stands in for the sheet's title when it has none: in the page header, as the job's title and in
// the file name proposed for an export.
const char* const PrintDocumentTitle = "Feuille de monstres";

namespace {

// Abandons the job when the run ends on an error.
class JobGuard {
public:
    // Does nothing when no job is under way, so the normal end of a run passes through it without
    // effect. It must be created after beginDoc has started the job.
    ~JobGuard()
    {
        if (platform::Printer().printing()) platform::Printer().abort();
    }
};

// However the run ends, its progress leaves the panel; what was printed stays there.
class StatusAtEnd {
public:
    // Keeps a reference, so the panel must outlive this object.
    explicit StatusAtEnd(const StatusPanel& status)
        : status_(status)
    {
    }
    // text is still empty when a run stops early, which clears the panel.
    ~StatusAtEnd() { status_.set(text); }
    StatusAtEnd(const StatusAtEnd&) = delete;
    StatusAtEnd& operator=(const StatusAtEnd&) = delete;
    std::string text;

private:
    const StatusPanel& status_;
};

// Turns an exception, such as memory running out on a large file, into a reason like the others,
// so that it does not pass through endDoc and cost the user the print.
std::string AddOutline(const std::string& path, const std::vector<OutlineItem>& outline)
{
    try {
        return AddPdfOutline(path, outline);
    } catch (const std::exception&) {
        return platform::Ansi("mémoire insuffisante");
    }
}

// Why the pages asked for (as typed, 1-based) hold none of the sheet's; empty when some remain.
std::string EmptyRangeReason(int first, int last, int count)
{
    // With 5 pages, 4 to 2 gets the first message, 7 to 9 the second and -3 to 0 the third. A
    // range that passes the three tests shares at least one page with a sheet that has any.
    const std::string nothing = platform::Ansi("Rien n'a été imprimé : ");
    if (first > last)
        return nothing + platform::Ansi("la première page demandée (") + IntToStr(first)
            + platform::Ansi(") vient après la dernière (") + IntToStr(last) + ").";
    if (first > count)
        return nothing + "la page " + IntToStr(first) + " n'existe pas, la feuille n'a "
            + (count == 1 ? std::string("qu'une page.") : "que " + IntToStr(count) + " pages.");
    if (last < 1)
        return nothing + platform::Ansi("la dernière page demandée (") + IntToStr(last) + ") vient avant la page 1.";
    return {};
}

PrintOptions OptionsOf(const TFormDlgImprimante& dialog, const PrintedSheet& printed)
{
    // The values follow the declaration order of PrintOptions, so a field inserted there shifts
    // them here. The title is not empty, hence DrawPageFrame gives the pages a header and a foot.
    PrintOptions options{dialog.ZonePerPage(), printed.zoneTotals,
        printed.title.empty() ? PrintDocumentTitle : printed.title, dialog.HitPointBoxes(), dialog.Treasure(),
        dialog.Notes(), {}};
    // The summary is built on demand: printed.summary may be unset, and is called only when the
    // dialog asks for it.
    if (dialog.Summary() && printed.summary) options.summary = printed.summary();
    options.arrangement = dialog.Arrangement();
    options.inkSaving = dialog.InkSaving();
    return options;
}

void RunPrint(const platform::Lines& sheet, TFormDlgImprimante& dialog, const StatusPanel& status,
    const std::function<void()>& repaintSheet, const PrintedSheet& printed)
{
    if (dialog.ShowModal() != platform::ModalResult::OK) return;
    if (repaintSheet) repaintSheet();
    // Created once the dialog is accepted, so cancelling the dialog leaves the panel as it was.
    StatusAtEnd done(status);
    const PrintOptions options = OptionsOf(dialog, printed);

    platform::PrinterService& printer = platform::Printer();
    const std::vector<std::string> names = printer.printers();
    const auto chosen = std::find(names.begin(), names.end(), dialog.ChosenPrinter());
    // A printer that is no longer in the list gives the index -1.
    printer.setPrinterIndex(chosen == names.end() ? -1 : static_cast<int>(chosen - names.begin()));
    printer.setCopies(dialog.NbCopies());
    printer.setTitle(options.title);
    status.set(platform::Ansi("Préparation de l'impression"));

    // Cut for the printer chosen, as the preview cuts it for the printer the dialog offers.
    platform::PageMetafile picture;
    // Declared outside the block because the pages outlive the hourglass and the progress, which
    // end with it.
    PrinterPages cut;
    {
        HourGlass wait;
        const auto progress = platform::Dialogs().progress(platform::Ansi("Préparation de l'impression"));
        cut = PaginateForPrinter(
            sheet, picture, [&] { status.append("."); }, progress.get(), options);
    }
    const platform::Lines& pages = cut.entries;
    const PageSize page{picture.width(), picture.height()};

    // Bounds outside the sheet's pages are brought back to them; a range that keeps none is
    // refused before a file is asked for or a job begins.
    const int count = static_cast<int>(pages.size());
    int first = 1, last = count;
    if (!dialog.AllPages()) {
        const int from = dialog.FirstPage(), to = dialog.LastPage();
        if (const std::string reason = EmptyRangeReason(from, to, count); !reason.empty()) {
            platform::MessageDlg(reason, platform::MsgKind::Warning, platform::mbOK);
            return;
        }
        // On a sheet of 5 pages, a request for 0 to 9 becomes 1 to 5.
        first = std::max(from, 1);
        last = std::min(to, count);
    }

    const bool pdf = printer.isPdfPrinter();
    // The return comes before JobGuard exists, so there is no job to abandon; the status is
    // cleared by done.
    if (!printer.beginDoc()) return;
    JobGuard guard;
    std::string noOutline; // why the PDF file has no outline
    {
        HourGlass wait;
        const auto progress = platform::Dialogs().progress(
            pdf ? platform::Ansi("Impression dans le fichier PDF") : "Impression sur " + cut.page.printer);
        // Copies the device does not make are the pages again, drawn at the job's end.
        const std::size_t copies = printer.deviceCopies() ? 1 : static_cast<std::size_t>(std::max(printer.copies(), 1));
        // For pages 3 to 5 in two copies made here, the total is 6 and this loop accounts for the
        // first three steps; endDoc receives the same progress for the rest.
        const std::size_t total = static_cast<std::size_t>(last - first + 1) * copies;
        for (int n = first; n <= last; ++n) {
            // A job stopped here or in the copies is abandoned (JobGuard): a PDF file stays as it was.
            platform::Advance(progress.get(), static_cast<std::size_t>(n - first), total);
            status.set("Impression Page " + IntToStr(n));
            {
                // The inner block ends the canvas before the picture is given to the printer.
                platform::PageMetafileCanvas canvas(picture);
                LayoutListedPage(canvas, sheet, page, pages, static_cast<std::size_t>(n - 1), options);
            }
            printer.draw(picture);
            // Called between pages and not after the last, which would add an empty one.
            if (n < last) printer.newPage();
        }
        // The outline goes into the file before it replaces anything; a file it cannot be added to
        // is printed all the same.
        const std::vector<OutlineItem> outline = pdf
            ? ZoneOutline(sheet, pages, static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - 1))
            : std::vector<OutlineItem>();
        // The callback writes to noOutline, which is read after the job. For a real printer the
        // outline is empty, and AddOutline then returns an empty reason without opening a file.
        printer.endDoc(progress.get(), [&](const std::string& path) { noOutline = AddOutline(path, outline); });
    }
    done.text = PrintedSentence(last - first + 1, dialog.NbCopies(), pdf ? std::string() : cut.page.printer,
        pdf ? printer.pdfFileName() : std::string());
    if (!noOutline.empty()) done.text += " (sans signets : " + noOutline + ")";
}

// Puts the printer back as it was chosen, however the export ends.
class PrinterChoiceKept {
public:
    // Reads the settings at construction, so it has to be created before the first change to them.
    PrinterChoiceKept()
        : index_(platform::Printer().printerIndex())
        , copies_(platform::Printer().copies())
        , title_(platform::Printer().title())
    {
    }
    ~PrinterChoiceKept()
    {
        platform::Printer().setPrinterIndex(index_);
        platform::Printer().setCopies(copies_);
        platform::Printer().setTitle(title_);
    }
    PrinterChoiceKept(const PrinterChoiceKept&) = delete;
    PrinterChoiceKept& operator=(const PrinterChoiceKept&) = delete;

private:
    int index_;
    int copies_;
    std::string title_;
};

} // namespace

int ExportSheetPdf(const platform::Lines& sheet, const std::string& target, const PrintOptions& options,
    platform::Progress* progress, std::string* outlineMissing)
{
    platform::PrinterService& printer = platform::Printer();
    // Checked before the guards below exist, so a job already running is neither given other
    // settings nor aborted by this call.
    if (printer.printing()) throw platform::Exception(platform::Ansi("Une impression est déjà en cours"));
    // Declared before JobGuard and so destroyed after it: an unfinished job is aborted first, then
    // the settings are put back.
    PrinterChoiceKept kept;
    // Takes the last printer of the list; the export relies on that one being the one that writes
    // PDF files. The choice must precede the pagination, which measures for it.
    printer.setPrinterIndex(static_cast<int>(printer.printers().size()) - 1);
    printer.setCopies(1);
    printer.setTitle(options.title);
    platform::PageMetafile picture;
    const PrinterPages cut = PaginateForPrinter(sheet, picture, {}, progress, options);
    const PageSize page{picture.width(), picture.height()};
    printer.beginDoc(target);
    JobGuard guard;
    for (std::size_t n = 0; n < cut.entries.size(); ++n) {
        {
            platform::PageMetafileCanvas canvas(picture);
            LayoutListedPage(canvas, sheet, page, cut.entries, n, options);
        }
        printer.draw(picture);
        if (n + 1 < cut.entries.size()) printer.newPage();
    }
    // Relies on at least one page entry, as size() - 1 would wrap round on an empty list.
    const std::vector<OutlineItem> outline = ZoneOutline(sheet, cut.entries, 0, cut.entries.size() - 1);
    std::string missing;
    printer.endDoc(progress, [&](const std::string& path) { missing = AddOutline(path, outline); });
    // outlineMissing may be null when the caller does not care. A missing outline is not an error:
    // the page count is returned all the same.
    if (outlineMissing) *outlineMissing = missing;
    return static_cast<int>(cut.entries.size());
}

void ExportPdf(const platform::Lines& sheet, const TFormDlgImprimante& dialog, const StatusPanel& status,
    const PrintedSheet& printed)
{
    platform::Guarded([&] {
        // The dialog is not shown here; the export takes the settings it holds at this moment.
        const PrintOptions options = OptionsOf(dialog, printed);
        platform::FileDialogRequest request;
        request.title = "Exporter en PDF";
        request.filters = {{"Fichier PDF (*.pdf)", "*.pdf"}, {"Tous fichiers (*.*)", "*.*"}};
        request.defaultExt = "pdf";
        request.overwritePrompt = true;
        request.fileName = options.title + ".pdf";
        if (!platform::Dialogs().saveFile(request)) return;
        // Created after the file was chosen, so giving up in the file dialog does not touch the
        // panel. The texts set below reach the panel when this scope ends.
        StatusAtEnd done(status);
        std::string missing;
        try {
            HourGlass wait;
            const auto progress = platform::Dialogs().progress(platform::Ansi("Exportation en PDF"));
            const int pages = ExportSheetPdf(sheet, request.fileName, options, progress.get(), &missing);
            done.text = PrintedSentence(pages, 1, {}, request.fileName);
        } catch (const platform::ECancelled&) {
            done.text = platform::Ansi("Exportation annulée");
            return;
        }
        if (!missing.empty()) done.text += " (sans signets : " + missing + ")";
    });
}

void ShowPrintPreview(const platform::Lines& sheet, TFormPreview& preview, TFormDlgImprimante& dialog,
    const StatusPanel& status, const std::function<void()>& repaintSheet, const PrintedSheet& printed)
{
    bool print = false;
    platform::Guarded([&] {
        preview.Sheet = sheet;
        preview.Options = OptionsOf(dialog, printed);
        preview.Status = status;
        // Assigned last, so print stays false when the preview ends on an error.
        print = preview.ShowModal() == platform::ModalResult::OK && !preview.Cancelled;
    });
    // Printing starts after the preview's Guarded call has ended, as PrintSheet brings its own.
    if (print) PrintSheet(sheet, dialog, status, repaintSheet, printed);
}

void PrintSheet(const platform::Lines& sheet, TFormDlgImprimante& dialog, const StatusPanel& status,
    const std::function<void()>& repaintSheet, const PrintedSheet& printed)
{
    platform::Guarded([&] {
        // Cancelling is caught inside Guarded so that it does not count as an error. By then the
        // StatusAtEnd of RunPrint has cleared the panel, so this text is the one that stays.
        try {
            RunPrint(sheet, dialog, status, repaintSheet, printed);
        } catch (const platform::ECancelled&) {
            status.set(platform::Ansi("Impression annulée"));
        }
    });
}

std::string PrintedSentence(int pages, int copies, const std::string& printerName, const std::string& pdfFile)
{
    // Three pages in two copies on a printer named Bureau give "3 pages imprimées en 2 exemplaires
    // sur Bureau"; pages counts one copy. A PDF path, when given, takes the place of the printer,
    // and just its file name is shown.
    std::string text = IntToStr(pages) + platform::Ansi(pages == 1 ? " page imprimée" : " pages imprimées");
    if (copies > 1) text += " en " + IntToStr(copies) + " exemplaires";
    if (pdfFile.empty()) return text + " sur " + printerName;
    return text + " dans " + platform::ShownPath(platform::FileNameOf(pdfFile));
}

StatusPanel LabelStatusPanel(QLabel& label)
{
    // The label may go before the panel does.
    QPointer<QLabel> guarded(&label);
    StatusPanel panel;
    panel.text = [guarded] { return guarded ? platform::FromQ(guarded->text()) : std::string(); };
    // Once a left-aligned text runs past the label's right edge, what is appended to it does not
    // show: it is painted with the next event rather than at once, or each of the pagination's
    // dots would lay out the whole, ever longer line again.
    auto full = std::make_shared<bool>(false);
    panel.setText = [guarded, full](const std::string& text) {
        if (!guarded) return;
        const QString next = platform::ToQ(text);
        // Compared before setText, while the label still holds the old text.
        const bool appended = next.startsWith(guarded->text());
        guarded->setText(next);
        // full still describes the text before this one. A text that does not continue the old one
        // is painted at once and measured anew.
        if (appended && *full) return;
        *full = (guarded->alignment() & Qt::AlignLeft) && !guarded->wordWrap()
            && guarded->fontMetrics().horizontalAdvance(next) > guarded->contentsRect().width();
        guarded->repaint();
    };
    return panel;
}
