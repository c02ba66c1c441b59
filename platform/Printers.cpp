#include "platform/Printers.h"

#include "platform/Cp1252.h"
#include "platform/DialogService.h"
#include "platform/Errors.h"
#include "platform/LineFile.h"
#include "platform/PageMetafile.h"
#include "platform/Progress.h"
#include "platform/Text.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QFile>

#include <algorithm>

namespace platform {

namespace {

struct Paper {
    QPageSize::PageSizeId id;
    const char* name; // UTF-8, in the set-up dialog
    const char* shortName; // UTF-8, beside the printer's name
};

// The sizes the set-up dialog offers, besides the device's own when it is none of them.
const Paper Papers[] = {
    {QPageSize::A4, "A4 (210 × 297 mm)", "A4"},
    {QPageSize::A3, "A3 (297 × 420 mm)", "A3"},
    {QPageSize::A5, "A5 (148 × 210 mm)", "A5"},
    {QPageSize::Letter, "Lettre US (8,5 × 11 pouces)", "Lettre US"},
    {QPageSize::Legal, "Légal US (8,5 × 14 pouces)", "Légal US"},
};

std::string ShortPaperName(const QPageSize& size)
{
    for (const Paper& paper : Papers)
        if (paper.id == size.id()) return Utf8ToCp1252(paper.shortName);
    return FromQ(size.name());
}

// The PDF file printer's paper and its unprintable border, like a printer's.
constexpr QPageSize::PageSizeId PdfPaper = QPageSize::A4;
constexpr double PdfMarginMillimetres = 10.0;

// The engine stopped writing the PDF and gives no reason: the file system it was written on may
// tell one (full, read-only). Asked while the temporary file still holds its room.
EFCreateError PdfNotWritten(const std::string& target, const std::string& temporary)
{
    return EFCreateError(ShownPath(target), FileSystemFault(temporary));
}

} // namespace

// The QPrinter of the current printer, made again when the current printer changes.
struct PrinterService::Device {
    // The name the device was built for; device() compares it with the current one to decide on
    // reuse.
    std::string name;
    bool pdf = false;
    QPrinter printer{QPrinter::HighResolution};
};

// Members are destroyed in reverse order, the staged file before the painter, so the painter is
// ended explicitly before a job is released.
struct PrinterService::Job {
    std::unique_ptr<QPainter> painter;
    std::string target; // PDF: the file chosen
    std::unique_ptr<StagedFile> staged; // PDF: the engine fills it, put in place at the end
    bool repeat = false; // copies by repeating the pages
    // One list per page, each with the pictures drawn on that page in order.
    std::vector<std::vector<PageMetafile>> pages; // kept for the repeats
};

PrinterService::PrinterService() = default;
PrinterService::~PrinterService()
{
    if (printing_) abort();
}

const std::string& PrinterService::PdfPrinterName()
{
    static const std::string name = "Fichier PDF";
    return name;
}

void PrinterService::setInstalledSource(std::function<InstalledPrinters()> source)
{
    installedSource_ = std::move(source);
    // The same name may mean another printer in the new source, and device() compares names only.
    device_.reset();
}

InstalledPrinters PrinterService::installed()
{
    if (installedSource_) return installedSource_();
    InstalledPrinters result;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) result.names.push_back(FromQ(name));
    result.defaultName = FromQ(QPrinterInfo::defaultPrinterName());
    return result;
}

std::vector<std::string> PrinterService::printers()
{
    std::vector<std::string> names = installed().names;
    // Being last, the PDF entry has the number of installed printers as its index, and the list is
    // not empty even without a system printer.
    names.push_back(PdfPrinterName());
    return names;
}

int PrinterService::printerIndex()
{
    // The chosen printer comes first, then the system default, then the PDF entry. With two
    // installed printers the PDF entry is 2. A chosen printer that has disappeared stays in
    // chosen_, so it is selected again once it is back in the list.
    const InstalledPrinters system = installed();
    const int count = static_cast<int>(system.names.size());
    auto find = [&](const std::string& name) {
        const auto it = std::find(system.names.begin(), system.names.end(), name);
        return it == system.names.end() ? -1 : static_cast<int>(it - system.names.begin());
    };
    if (!chosen_.empty()) {
        if (chosen_ == PdfPrinterName()) return count;
        const int at = find(chosen_);
        if (at >= 0) return at;
    }
    const int byDefault = system.defaultName.empty() ? -1 : find(system.defaultName);
    return byDefault >= 0 ? byDefault : count;
}

void PrinterService::setPrinterIndex(int index)
{
    const std::vector<std::string> names = printers();
    // An index out of range clears the choice, which brings back the default. The device needs no
    // reset here: device() notices the new name.
    chosen_
        = index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)] : std::string();
}

std::string PrinterService::printerName()
{
    const std::vector<std::string> names = printers();
    return names[static_cast<std::size_t>(printerIndex())];
}

bool PrinterService::isPdfPrinter() { return printerName() == PdfPrinterName(); }

PrinterService::Device& PrinterService::device()
{
    const std::string name = printerName();
    // Paper and orientation are applied only when a device is built, so a change to either must
    // reset device_ to take effect.
    if (device_ && device_->name == name) return *device_;
    auto made = std::make_unique<Device>();
    made->name = name;
    made->pdf = name == PdfPrinterName();
    QPrinter& printer = made->printer;
    if (made->pdf) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(PdfPaper));
        printer.setPageMargins(
            QMarginsF(PdfMarginMillimetres, PdfMarginMillimetres, PdfMarginMillimetres, PdfMarginMillimetres),
            QPageLayout::Millimeter);
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(ToQ(name));
        // A name Qt does not know leaves the QPrinter as it was constructed.
        if (!info.isNull()) printer.setPrinterName(info.printerName());
    }
    // Without full page, the origin and the size are those of the area inside the margins, so a
    // picture drawn at (0, 0) starts at the margin's corner.
    printer.setFullPage(false);
    printer.setResolution(Resolution);
    // Negative values of paper_ and landscape_ mean no choice was made: the printer keeps its own
    // setting.
    if (paper_ >= 0) printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(paper_)));
    if (landscape_ >= 0) printer.setPageOrientation(landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait);
    device_ = std::move(made);
    return *device_;
}

PrinterPage PrinterService::page()
{
    Device& current = device();
    const QPageLayout layout = current.printer.pageLayout();
    PrinterPage page;
    page.printer = current.name;
    page.paper = ShortPaperName(layout.pageSize());
    page.landscape = layout.orientation() == QPageLayout::Landscape;
    page.width = current.printer.width();
    page.height = current.printer.height();
    page.pixelsPerInch = current.printer.logicalDpiX();
    page.twoSided = current.printer.duplex() != QPrinter::DuplexNone;
    page.colour = current.printer.colorMode() == QPrinter::Color;
    return page;
}

bool PrinterService::setup()
{
    if (!isPdfPrinter()) {
        Device& current = device();
        if (!Dialogs().printerProperties(current.name, current.printer)) return false;
        // Its options stay on its device while it is current: the program's paper and orientation
        // are the PDF file printer's. Another printer picked there becomes the current one, with
        // the options set on it.
        const std::string picked = FromQ(current.printer.printerName());
        const std::vector<std::string> names = installed().names;
        if (!picked.empty() && picked != current.name && std::find(names.begin(), names.end(), picked) != names.end()) {
            chosen_ = picked;
            current.name = picked;
        }
        return true;
    }
    PrinterSetupRequest request;
    request.printers = printers();
    request.printer = printerIndex();
    QPrinter& printer = device().printer;
    const QPageSize current = printer.pageLayout().pageSize();
    std::vector<QPageSize::PageSizeId> ids;
    for (const Paper& paper : Papers) {
        ids.push_back(paper.id);
        request.papers.push_back(Utf8ToCp1252(paper.name));
    }
    auto at = std::find(ids.begin(), ids.end(), current.id());
    if (at == ids.end()) {
        ids.push_back(current.id());
        request.papers.push_back(FromQ(current.name()));
        at = ids.end() - 1;
    }
    request.paper = static_cast<int>(at - ids.begin());
    request.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;

    if (!Dialogs().printerSetup(request)) return false;
    setPrinterIndex(request.printer);
    if (request.paper >= 0 && request.paper < static_cast<int>(ids.size()))
        paper_ = ids[static_cast<std::size_t>(request.paper)];
    landscape_ = request.landscape ? 1 : 0;
    device_.reset(); // made again with the choice
    return true;
}

bool PrinterService::beginDoc() { return begin(nullptr); }

void PrinterService::beginDoc(const std::string& pdfTarget) { begin(&pdfTarget); }

bool PrinterService::begin(const std::string* pdfTarget)
{
    if (printing_) throw Exception(Ansi("Une impression est déjà en cours"));
    Device& current = device();
    auto job = std::make_unique<Job>();
    if (current.pdf && pdfTarget) {
        job->target = *pdfTarget;
    } else if (current.pdf) {
        FileDialogRequest request;
        request.title = "Impression dans un fichier PDF";
        request.filters = {{"Fichier PDF (*.pdf)", "*.pdf"}, {"Tous fichiers (*.*)", "*.*"}};
        request.defaultExt = "pdf";
        request.overwritePrompt = true;
        request.fileName = !pdfProposed_.empty() ? pdfProposed_ : (title_.empty() ? "Impression" : title_) + ".pdf";
        if (!Dialogs().saveFile(request)) return false;
        job->target = request.fileName;
        pdfProposed_ = request.fileName;
    }
    if (current.pdf) {
        // Refused where a sheet would be; written beside the target and put in place at the end,
        // so a failed job leaves an older file as it was.
        job->staged = std::make_unique<StagedFile>(NativeTarget{job->target, {}});
        current.printer.setOutputFileName(PathToQ(job->staged->temporaryPath()));
    }
    current.printer.setDocName(ToQ(title_));
    current.printer.setCreator(ToQ(ApplicationTitle()));
    const int copies = std::max(copies_, 1);
    deviceCopies_ = !current.pdf && current.printer.supportsMultipleCopies();
    current.printer.setCopyCount(deviceCopies_ ? copies : 1);
    job->repeat = !deviceCopies_ && copies > 1;
    job->pages.emplace_back();
    job_ = std::move(job);
    printing_ = true;
    return true;
}

void PrinterService::startPainting()
{
    if (!printing_) throw Exception(Ansi("Aucune impression n'est en cours"));
    if (job_->painter) return;
    Device& current = *device_;
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&current.printer)) failJob();
    job_->painter = std::move(painter);
}

void PrinterService::draw(const PageMetafile& page)
{
    startPainting();
    page.draw(*job_->painter, 0, 0);
    // Pictures are copied only when endDoc will have to play them again.
    if (job_->repeat) job_->pages.back().push_back(page);
}

void PrinterService::newPage()
{
    startPainting();
    if (!device_->printer.newPage()) failJob();
    job_->pages.emplace_back();
}

namespace {

bool EndsAsPdf(const std::string& nativePath)
{
    QFile file(PathToQ(nativePath));
    if (!file.open(QIODevice::ReadOnly) || file.size() < 64) return false;
    // The mark is looked for in the last 64 bytes, as a line end may follow it: a file of 1000
    // bytes is read from 936. Shorter files were refused above.
    file.seek(file.size() - 64);
    return file.read(64).contains("%%EOF");
}

} // namespace

void PrinterService::endDoc(Progress* progress, const std::function<void(const std::string&)>& finishPdf)
{
    if (!printing_) return;
    Device& current = *device_;
    if (job_->painter) {
        if (job_->repeat) {
            const std::vector<std::vector<PageMetafile>> pages = std::move(job_->pages);
            const std::size_t total = pages.size() * static_cast<std::size_t>(copies_);
            std::size_t done = pages.size();
            for (int copy = 1; copy < copies_; ++copy)
                for (const auto& pictures : pages) {
                    Advance(progress, done++, total);
                    current.printer.newPage();
                    for (const PageMetafile& picture : pictures) picture.draw(*job_->painter, 0, 0);
                }
        }
        job_->painter->end();
        if (current.pdf) {
            const std::unique_ptr<StagedFile> staged = std::move(job_->staged);
            const std::string target = job_->target;
            job_.reset();
            printing_ = false;
            forgetPdfDevice();
            // The engine says nothing when a write fails (a full disk): a PDF that does not end
            // with its end mark is cut short, and must not replace anything.
            if (!EndsAsPdf(staged->temporaryPath())) throw PdfNotWritten(target, staged->temporaryPath());
            if (finishPdf) finishPdf(staged->temporaryPath());
            staged->commit(); // EFCreateError; the temporary file goes with it
            pdfFileName_ = target;
            return;
        }
    }
    dropJob();
}

void PrinterService::abort()
{
    if (!printing_) return;
    // The printer is told to abort while the painter is still active; dropJob then ends the
    // painter and discards the staged file, leaving the chosen PDF target untouched.
    if (job_->painter && device_) device_->printer.abort();
    dropJob();
}

void PrinterService::failJob()
{
    // For the PDF printer, it is the file that could not be written.
    if (device_->pdf) {
        const EFCreateError error = PdfNotWritten(job_->target, job_->staged->temporaryPath());
        dropJob();
        throw error;
    }
    const Exception error(Ansi("Impossible d'imprimer sur l'imprimante ") + device_->name);
    dropJob();
    throw error;
}

void PrinterService::dropJob()
{
    if (job_) {
        if (job_->painter && job_->painter->isActive()) job_->painter->end();
    }
    job_.reset();
    printing_ = false;
    forgetPdfDevice();
}

// Once a PDF job has ended, its device is made again when next needed. Clearing its file name
// instead would turn it into the system's default printer, whose page (margins, paper) the next
// preview and pagination would then take for the PDF file's.
void PrinterService::forgetPdfDevice()
{
    if (device_ && device_->pdf) device_.reset();
}

PrinterService& Printer()
{
    // Never destroyed: its printer must not outlive the application object at exit.
    static PrinterService* service = new PrinterService;
    return *service;
}

} // namespace platform
