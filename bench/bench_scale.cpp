// The main window on a long sheet, 10,000 monsters against 1,000 in the same run (x_1000: the
// time over the 1,000-monster time; at most 12 for linear work, about 1 for what must not depend
// on the sheet's length):
// - opening a sheet file: reading it, the layout pass with the screen's fonts, sizing the area;
// - saving it;
// - one screen of cards repainted after scrolling to the bottom;
// - the print preview opened on it (the pagination, with its dots in the status bar);
// - one card moved through the window and the screen repainted, 100,000 monsters against 1,000.
#include "common/FieldStrings.h"
#include "platform/Cp1252.h"
#include "platform/LineFile.h"
#include "platform/Printers.h"
#include "tests/support/ScriptedDialogService.h"
#include "printing/UnitPreview.h"
#include "sheet/UnitQuelor.h"
#include "bench/BenchSupport.h"

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Answers every prompt of the window: the scripts are queued before each command, and a prompt
// that none expected stops the benchmark.
platform::ScriptedDialogService g_dialogs;

// The program folder: the files the window reads at start, and the sheet files.
class ProgramFolder {
public:
    ProgramFolder()
    {
        platform::WriteWholeFile(file("Monstres.Dat"), "Gobelin\r\n");
        platform::WriteWholeFile(file("Quelor.Dat"), "Plaine\r\n");
        platform::WriteWholeFile(file("Tresor.Dat"), "A\r\n");
        platform::WriteWholeFile(file("Magie.Dat"), "Principale\r\n");
        std::filesystem::copy_file(std::string(QUELOR_SOURCE_DIR) + "/data/Main.cur", file("Main.cur"));
    }
    std::string file(const std::string& name) const { return folder_.file(name); }

private:
    bench::ScratchFolder folder_;
};

const ProgramFolder& Folder()
{
    static ProgramFolder folder;
    return folder;
}

// A sheet as the program makes it: prepared monsters with treasure, some drawn by time, some
// never prepared. Written once per size.
const std::string& SheetFile(int count)
{
    static std::map<int, std::string> files;
    auto it = files.find(count);
    if (it != files.end()) return it->second;
    const std::vector<std::string> standard = {"Souterrains", "Rare", "Solitaire", "Nuit", "Carnivore", "Animal", "C",
        "Neutre", "2d4", "7", "6", "2", "19", "1", "1d8", "Aucune", "Aucune", "Nulle", "M", "9", "65"};
    platform::Lines sheet;
    sheet.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        std::string line = "Crapaud des cavernes " + std::to_string(k);
        for (const auto& value : standard) line += FieldSeparator + value;
        if (k % 4 != 3) {
            const std::vector<std::string> prepared = {"", "", "", "", k % 5 == 0 ? "N" : "O", "3", "9  12  7", "120",
                "", "45", "", "2", "1", k % 2 ? platform::Ansi("Potion de soins, Épée +1") : ""};
            for (const auto& value : prepared) line += FieldSeparator + value;
            if (k % 3 == 0) line += FieldSeparator + platform::Ansi("Jour 2 à 15 h");
        }
        sheet.push_back(std::move(line));
    }
    const std::string path = Folder().file("feuille" + std::to_string(count) + ".mst");
    platform::WriteLines(path, sheet);
    return files.emplace(count, path).first->second;
}

std::unique_ptr<TFormQuelor> MakeWindow()
{
    return std::make_unique<TFormQuelor>(Folder().file("Quelor"), QStringList{});
}

void Open(TFormQuelor& form, int count)
{
    g_dialogs.answerOpen(SheetFile(count));
    form.Ouvrir1Click();
    if (form.Sheet().size() != static_cast<std::size_t>(count)) std::abort();
}

// The window shown with a sheet of count monsters open.
std::unique_ptr<TFormQuelor> ShownWithSheet(int count)
{
    auto form = MakeWindow();
    form->show();
    QApplication::processEvents();
    Open(*form, count);
    return form;
}

// Times the work once per iteration, after an untimed set-up, and gives its mean against the
// same benchmark's 1,000-monster run.
std::map<std::string, double> g_thousand;

template <class Work, class SetUp>
void Measure(benchmark::State& state, const std::string& name, Work work, SetUp setUp)
{
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setUp();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        work();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (!g_dialogs.unexpected().empty()) state.SkipWithError(g_dialogs.unexpected().front().c_str());
    const double mean = total / static_cast<double>(state.iterations());
    if (state.range(0) == 1000) g_thousand[name] = mean;
    if (g_thousand.count(name)) state.counters["x_1000"] = mean / g_thousand[name];
}

void BM_OpenSheet(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto form = MakeWindow();
    form->show();
    QApplication::processEvents();
    SheetFile(count);
    Measure(
        state, "open", [&] { Open(*form, count); }, [&] { form->Document().Reset({}); });
}
BENCHMARK(BM_OpenSheet)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SaveSheet(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto form = MakeWindow();
    Open(*form, count);
    const std::string target = Folder().file("copie.mst");
    Measure(
        state, "save", [&] { form->Sauver1Click(); }, [&] { g_dialogs.answerSave(target); });
}
BENCHMARK(BM_SaveSheet)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The card area scrolled to its end, then one full repaint of what the screen shows.
void BM_RepaintBottom(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto form = ShownWithSheet(count);
    auto* scroll = form->findChild<QScrollArea*>("ScrollBoxMonstres");
    QScrollBar* bar = scroll->verticalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    if (bar->value() == 0) state.SkipWithError("the card area does not scroll");
    // Rendered into an image of the screen's size: every visible card is painted each time.
    QWidget* viewport = scroll->viewport();
    QImage screen(viewport->size(), QImage::Format_RGB32);
    Measure(
        state, "repaint", [&] { viewport->render(&screen); }, [] {});
}
BENCHMARK(BM_RepaintBottom)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One card of the middle moved up through the window (its history, layout, totals, status), then
// the screen repainted: what a user waits for after Ctrl+Up.
void BM_WindowChange(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto form = ShownWithSheet(count);
    auto* scroll = form->findChild<QScrollArea*>("ScrollBoxMonstres");
    QWidget* viewport = scroll->viewport();
    QImage screen(viewport->size(), QImage::Format_RGB32);
    bool up = true;
    Measure(
        state, "change",
        [&] {
            // Up, then down again: the card goes back to its place.
            form->MoveCard(up ? count / 2 : count / 2 - 1, up);
            viewport->render(&screen);
        },
        [&] { up = !up; });
}
BENCHMARK(BM_WindowChange)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// "Aperçu avant impression...": the preview cuts the sheet into pages as it opens, and is closed
// with Annuler.
void BM_Preview(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    platform::Printer().setInstalledSource([] { return platform::InstalledPrinters{}; });
    platform::Printer().setPrinterIndex(-1);
    auto form = ShownWithSheet(count);
    Measure(
        state, "preview", [&] { form->Aperuavantimpression1Click(); },
        [&] { g_dialogs.answerForm([](platform::Form&) { return platform::ModalResult::Cancel; }); });
    state.counters["pages"] = static_cast<double>(form->FormPreview->PageCount());
    platform::Printer().setInstalledSource({});
}
BENCHMARK(BM_Preview)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The fonts loaded once, at screen and printer resolutions, before anything is timed.
void WarmUp()
{
    platform::Printer().setInstalledSource([] { return platform::InstalledPrinters{}; });
    platform::Printer().setPrinterIndex(-1);
    auto form = MakeWindow();
    Open(*form, 1000);
    g_dialogs.answerForm([](platform::Form&) { return platform::ModalResult::Cancel; });
    form->Aperuavantimpression1Click();
    platform::Printer().setInstalledSource({});
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    platform::DialogService* previous = platform::SetDialogs(&g_dialogs);
    SheetFile(1000);
    SheetFile(10000);
    WarmUp();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::SetDialogs(previous);
    return 0;
}
