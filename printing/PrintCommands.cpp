#include "printing/PrintCommands.h"

#include "common/UnitUtiles.h"
#include "platform/Cp1252.h"
#include "platform/ErrorGuard.h"
#include "platform/PageMetafile.h"
#include "platform/Printers.h"
#include "platform/Text.h"
#include "printing/PageLayout.h"

#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <memory>

const char* const PrintDocumentTitle = "Feuille de monstres";

namespace {

// Abandons the job when the run ends on an error.
class JobGuard {
public:
    ~JobGuard()
    {
        if (platform::Printer().printing())
            platform::Printer().abort();
    }
};

void RunPrint(const platform::Lines& sheet, TFormDlgImprimante& dialog, const StatusPanel& status,
              const std::function<void()>& repaintSheet)
{
    if (dialog.ShowModal() != platform::ModalResult::OK)
        return;
    if (repaintSheet)
        repaintSheet();

    platform::PrinterService& printer = platform::Printer();
    const std::vector<std::string> names = printer.printers();
    const auto chosen = std::find(names.begin(), names.end(), dialog.ChosenPrinter());
    printer.setPrinterIndex(chosen == names.end() ? -1 : static_cast<int>(chosen - names.begin()));
    printer.setCopies(dialog.NbCopies());
    printer.setTitle(PrintDocumentTitle);
    status.set(platform::Ansi("Préparation de l'impression"));

    // Laid out for the printer chosen, whatever the preview last showed.
    platform::PageMetafile picture;
    picture.setWidth(printer.pageWidth());
    picture.setHeight(printer.pageHeight());
    const PageSize page{picture.width(), picture.height()};
    platform::Lines pages;
    {
        HourGlass wait;
        platform::PageMetafileCanvas canvas(picture);
        pages = Paginate(canvas, sheet, page, [&] { status.append("."); });
    }

    // Bounds outside the sheet's pages are brought back to them; a first page after the last
    // prints none.
    const int count = static_cast<int>(pages.size());
    int first = 1, last = count;
    if (!dialog.AllPages()) {
        first = std::max(dialog.FirstPage(), 1);
        last = std::min(dialog.LastPage(), count);
    }

    if (!printer.beginDoc()) {
        status.set("");
        return;
    }
    JobGuard guard;
    {
        HourGlass wait;
        for (int n = first; n <= last; ++n) {
            status.set("Impression Page " + IntToStr(n));
            int firstMonster = 0, lastMonster = -1;
            ReadPageEntry(pages[static_cast<std::size_t>(n - 1)], firstMonster, lastMonster);
            {
                platform::PageMetafileCanvas canvas(picture);
                LayoutPage(canvas, sheet, page, firstMonster, lastMonster);
            }
            printer.draw(picture);
            if (n < last)
                printer.newPage();
        }
        printer.endDoc();
    }
    status.set("");
}

} // namespace

void ShowPrintPreview(const platform::Lines& sheet, TFormPreview& preview, TFormDlgImprimante& dialog,
                      const StatusPanel& status, const std::function<void()>& repaintSheet)
{
    bool print = false;
    platform::Guarded([&] {
        preview.Sheet = sheet;
        preview.Status = status;
        print = preview.ShowModal() == platform::ModalResult::OK;
    });
    if (print)
        PrintSheet(sheet, dialog, status, repaintSheet);
}

void PrintSheet(const platform::Lines& sheet, TFormDlgImprimante& dialog, const StatusPanel& status,
                const std::function<void()>& repaintSheet)
{
    platform::Guarded([&] { RunPrint(sheet, dialog, status, repaintSheet); });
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
        const bool appended = next.startsWith(guarded->text());
        guarded->setText(next);
        if (appended && *full) return;
        *full = (guarded->alignment() & Qt::AlignLeft) && !guarded->wordWrap() &&
                guarded->fontMetrics().horizontalAdvance(next) > guarded->contentsRect().width();
        guarded->repaint();
    };
    return panel;
}
