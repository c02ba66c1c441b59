// Pagination of the sheet on the recording surface (real fonts at 300 pixels per inch), which
// must grow linearly with the sheet, and the cost of one page: recorded for the printer, and
// recorded then stretched onto the preview.
#include "common/FieldStrings.h"
#include "platform/Cp1252.h"
#include "platform/FixedMetricsCanvas.h"
#include "platform/PageMetafile.h"
#include "platform/Printers.h"
#include "printing/PageLayout.h"
#include "printing/PrintCommands.h"
#include "bench/QtBenchMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// The printable A4 page of the PDF printer, in pixels at 300 per inch.
const PageSize Page{2245, 3274};

// A sheet as the program makes it: prepared monsters with treasure, some drawn by time, some
// never prepared.
platform::Lines MakeSheet(int count)
{
    const std::vector<std::string> standard = {"Tout / Collines et souterrains", "Commune", "Tribu", "Nuit", "Omnivore",
        "Faible (6)", "C", "Loyal mauvais", "4d6", "6", "6", "1-1", "20", "1", "1d6 ou par arme", "Aucune", "Aucune",
        "Nulle", "P (1,10 m)", "Instable (6)", "15"};
    platform::Lines sheet;
    sheet.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        std::string line = "Gobelin " + std::to_string(k);
        for (const auto& value : standard) line += FieldSeparator + value;
        if (k % 4 != 3) {
            const std::vector<std::string> prepared = {"10", "0", "72", "19", "O", "6", "4  2  5  1  6  3", "120", "",
                "35", "", "2", "1", k % 2 ? platform::Ansi("Potion de soins, Épée +1") : ""};
            for (const auto& value : prepared) line += FieldSeparator + value;
            if (k % 3 == 0) line += FieldSeparator + platform::Ansi("Jour 2 à 15 h");
        }
        sheet.push_back(std::move(line));
    }
    return sheet;
}

platform::PageMetafile Picture()
{
    platform::PageMetafile picture;
    picture.setWidth(Page.width);
    picture.setHeight(Page.height);
    return picture;
}

void BM_Paginate(benchmark::State& state)
{
    const platform::Lines sheet = MakeSheet(static_cast<int>(state.range(0)));
    platform::PageMetafile picture = Picture();
    std::size_t pages = 0;
    for (auto _ : state) {
        platform::PageMetafileCanvas canvas(picture);
        pages = Paginate(canvas, sheet, Page).size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Paginate)->Arg(100)->Arg(1000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// The same arithmetic without a font engine: what the layout itself costs.
void BM_PaginateFixedMetrics(benchmark::State& state)
{
    const platform::Lines sheet = MakeSheet(static_cast<int>(state.range(0)));
    platform::FixedMetricsCanvas canvas(300);
    for (auto _ : state) {
        auto pages = Paginate(canvas, sheet, Page);
        benchmark::DoNotOptimize(pages.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PaginateFixedMetrics)->Arg(100)->Arg(1000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

// One full page recorded, as for the printer: the second page of a long sheet.
void BM_RecordPage(benchmark::State& state)
{
    const platform::Lines sheet = MakeSheet(1000);
    platform::PageMetafile picture = Picture();
    platform::Lines pages;
    {
        platform::PageMetafileCanvas canvas(picture);
        pages = Paginate(canvas, sheet, Page);
    }
    int first = 0, last = 0;
    ReadPageEntry(pages.at(1), first, last);
    for (auto _ : state) {
        platform::PageMetafileCanvas canvas(picture);
        benchmark::DoNotOptimize(LayoutPage(canvas, sheet, Page, first, last));
    }
    state.counters["monsters"] = last - first + 1;
    state.counters["operations"] = static_cast<double>(picture.ops().size());
}
BENCHMARK(BM_RecordPage)->Unit(benchmark::kMicrosecond);

// A repaint of the preview: the page recorded again and stretched to its real size on screen.
void BM_PreviewRepaint(benchmark::State& state)
{
    const platform::Lines sheet = MakeSheet(20);
    platform::PageMetafile picture = Picture();
    QImage screen(Page.width * 96 / 300, Page.height * 96 / 300, QImage::Format_RGB32);
    for (auto _ : state) {
        {
            platform::PageMetafileCanvas canvas(picture);
            LayoutPage(canvas, sheet, Page, 0, 5);
        }
        QPainter painter(&screen);
        picture.stretchDraw(painter, screen.rect());
    }
}
BENCHMARK(BM_PreviewRepaint)->Unit(benchmark::kMillisecond);

// The PDF of 1 000 cards as "Quelor --pdf" writes it: real fonts, the program's painter, the PDF
// writer, the title and page numbers, the hit-point boxes; to compare with the same pagination on
// fixed metrics (BM_PaginateFixedMetrics/1000).
void BM_PdfExport(benchmark::State& state)
{
    const platform::Lines sheet = MakeSheet(static_cast<int>(state.range(0)));
    PrintOptions options;
    options.title = "Feuille de monstres";
    options.hitPointBoxes = true;
    const std::string target
        = (QDir::tempPath() + QStringLiteral("/quelor-bench-%1.pdf").arg(QCoreApplication::applicationPid()))
              .toStdString();
    platform::Printer().setInstalledSource([] { return platform::InstalledPrinters{}; });
    int pages = 0;
    for (auto _ : state) pages = ExportSheetPdf(sheet, target, options);
    state.counters["pages"] = pages;
    QFile::remove(QString::fromStdString(target));
}
BENCHMARK(BM_PdfExport)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::RunWithQt(argc, argv); }
