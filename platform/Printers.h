#pragma once
// The printers: the installed ones in the system's order, then a PDF file printer of ours that
// asks where to write when a job begins. One current printer, its page in device pixels (300 per
// inch where the device allows), the print job, copies by the device or by repeating the pages.
// Names are Windows-1252 like every text.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class PageMetafile;
class Progress;

// The page a printer prints on, as the sheet is cut into pages for it.
struct PrinterPage {
    std::string printer; // its name
    std::string paper; // "A4", "Lettre US"...
    bool landscape = false;
    int width = 0; // the printable page, in device pixels
    int height = 0;
    int pixelsPerInch = 0; // horizontal
    bool twoSided = false; // as the printer's own options left it
    bool colour = true;
};

struct InstalledPrinters {
    std::vector<std::string> names; // in the system's order
    std::string defaultName; // empty when the system has no default
};

class PrinterService {
public:
    PrinterService();
    ~PrinterService();
    PrinterService(const PrinterService&) = delete;
    PrinterService& operator=(const PrinterService&) = delete;

    // "Fichier PDF": the last printer of the list.
    static const std::string& PdfPrinterName();
    static constexpr int Resolution = 300;

    // The installed printers, then the PDF file printer.
    std::vector<std::string> printers();
    // The current printer's position: the chosen one, or else the system's default (the PDF file
    // printer when the system has none).
    int printerIndex();
    // A position outside the list (-1) selects the default printer.
    void setPrinterIndex(int index);
    std::string printerName();
    bool isPdfPrinter();

    // The current printer's page: the one place where the preview and the print run learn it, so
    // that the preview shows the pages the printer gets. The same choice of printer, paper and
    // orientation always gives the same page, whatever was printed before.
    PrinterPage page();

    int copies() const { return copies_; }
    void setCopies(int copies) { copies_ = copies; }
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }

    // For an installed printer, its own options (the dialog service's printerProperties on its
    // device, kept for the job while it stays current); for the PDF file printer, the program's
    // set-up dialog, whose printer, paper and orientation become current on OK. True on OK.
    bool setup();

    // The job. beginDoc returns false when the user chose no file for the PDF printer, and
    // refuses one that a sheet could not replace either (EFCreateError). The PDF is put in place
    // as a sheet is (platform::StagedFile): it has the mode of the file it replaces, or a new
    // file's, and through a link it replaces the file the link points to. Nothing reaches the
    // device before the first page, so a job without pages prints nothing. Errors are thrown as
    // French messages, the job then being abandoned.
    bool beginDoc();
    // The same without the file dialog: the PDF file printer writes target.
    void beginDoc(const std::string& pdfTarget);
    // Draws the picture on the current page at (0, 0), one to one.
    void draw(const PageMetafile& page);
    void newPage();
    // Copies made by repeating the pages are drawn here; progress is told of each page of the
    // job, every copy counted and the first copy's pages done (ECancelled when it answers to
    // stop, the job left to abort). A PDF file, once whole, is given to finishPdf (its path, beside
    // the target) before it is put in place.
    void endDoc(Progress* progress = nullptr, const std::function<void(const std::string&)>& finishPdf = {});
    void abort();
    bool printing() const { return printing_; }
    // True during a job whose copies the device makes; otherwise endDoc repeats the pages.
    bool deviceCopies() const { return deviceCopies_; }
    // Where the last PDF job wrote.
    const std::string& pdfFileName() const { return pdfFileName_; }

    // Tests: the printers the system would list, while set.
    void setInstalledSource(std::function<InstalledPrinters()> source);

private:
    struct Device;
    InstalledPrinters installed();
    Device& device();
    void startPainting();
    // Drops the job and throws why it failed: for the PDF printer, the file that could not be
    // written (EFCreateError, with the cause the file system tells).
    [[noreturn]] void failJob();
    void dropJob();
    void forgetPdfDevice();
    bool begin(const std::string* pdfTarget);

    std::unique_ptr<Device> device_;
    std::function<InstalledPrinters()> installedSource_;
    std::string chosen_; // the chosen printer's name; empty: the default
    int copies_ = 1;
    std::string title_;
    bool printing_ = false;
    bool deviceCopies_ = false;
    std::string pdfFileName_;
    std::string pdfProposed_;
    struct Job;
    std::unique_ptr<Job> job_;
    int paper_ = -1; // chosen in the set-up dialog: a QPageSize id; -1: the device's own
    int landscape_ = -1; // -1: the device's own, 0 portrait, 1 landscape
};

// The program's printer object.
PrinterService& Printer();

} // namespace platform
