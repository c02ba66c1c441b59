// The text measures kept per font and text (platform/TextMeasures), on a sheet whose titles are
// all different, the worst case for them:
// - the layout pass of the cards on the screen's fonts and the pagination on the recording
//   surface, each with every font and text measured afresh (the baseline), with the measures
//   emptied before each pass (a sheet seen for the first time) and as the pass before left them;
// - the most memory the measures hold while 100,000 cards are laid out (counter "mega_octets").
#include "common/FieldStrings.h"
#include "platform/Cp1252.h"
#include "platform/PageMetafile.h"
#include "platform/PainterCanvas.h"
#include "platform/TextMeasures.h"
#include "printing/PageLayout.h"
#include "sheet/Cards.h"
#include "bench/QtBenchMain.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

using platform::TextMeasureCache;
using platform::TextMeasures;

// Monsters of a few kinds, each numbered, with hit points, counts and treasure that vary from
// one to the next, as a long evening of draws leaves them.
platform::Lines MakeSheet(int count)
{
    const std::vector<std::string> kinds = {"Orque", "Gobelin", platform::Ansi("Élémentaire de terre"),
        "Crapaud des cavernes", "Ours-hibou", "Goule", "Troll", "Loup"};
    const std::vector<std::string> magic = {"", platform::Ansi("Potion de soins"),
        platform::Ansi("Épée +1; Anneau de protection"), "Baguette de foudre; Parchemin de protection"};
    platform::Lines sheet;
    sheet.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const std::size_t kind = static_cast<std::size_t>(k * 7 % 8);
        std::string line = kinds[kind] + " " + std::to_string(k + 1);
        for (const std::string& value : {std::string("Tout / Collines et souterrains"), std::string("Commune"),
                 std::string("Tribu"), std::string("Nuit"), std::string("Omnivore"), std::string("Faible (6)"),
                 std::string("C"), std::string("Loyal mauvais"), std::string("4d6"), std::to_string(k % 10),
                 std::string("6"), std::to_string(k % 5 + 1), std::to_string(20 - k % 8), std::string("1"),
                 std::string("1d6 ou par arme"), std::string("Aucune"), std::string("Aucune"), std::string("Nulle"),
                 std::string("P (1,10 m)"), std::string("Instable (6)"), std::to_string(10 + 5 * (k % 40)),
                 std::string(), std::string(), std::string(), std::string()})
            line += FieldSeparator + value;
        if (k % 4 != 3) {
            for (const std::string& value : {std::string(k % 5 ? "O" : "N"), std::to_string(k % 12 + 1),
                     std::to_string(k % 31 + 1) + "  " + std::to_string(k % 17 + 2) + "  " + std::to_string(k % 9 + 1),
                     std::to_string(k % 300), std::string(), std::to_string(k % 70), std::string(),
                     std::to_string(k % 4), std::string(), magic[static_cast<std::size_t>(k) % magic.size()]})
                line += FieldSeparator + value;
            if (k % 3 == 0) line += FieldSeparator + platform::Ansi("Jour ") + std::to_string(k / 100 + 1) + " - 15 h";
        }
        sheet.push_back(std::move(line));
    }
    return sheet;
}

// The printable A4 page of the PDF printer, in pixels at 300 per inch.
const PageSize Page{2245, 3274};

enum class Measures { Afresh, Emptied, Kept };

// Each pass of the work: the budget for the mode set before, the cache emptied untimed.
template <class Work>
void Passes(benchmark::State& state, Measures mode, Work work)
{
    TextMeasures().setBudget(mode == Measures::Afresh ? 0 : TextMeasureCache::DefaultBudget);
    work(); // fonts loaded; for Kept, the pass before
    for (auto _ : state) {
        if (mode == Measures::Emptied) {
            state.PauseTiming();
            TextMeasures().clear();
            state.ResumeTiming();
        }
        work();
    }
    TextMeasures().setBudget(TextMeasureCache::DefaultBudget);
}

void LayoutPass(benchmark::State& state, Measures mode)
{
    platform::Lines sheet = MakeSheet(static_cast<int>(state.range(0)));
    Passes(state, mode, [&] {
        platform::MeasuringCanvas canvas;
        benchmark::DoNotOptimize(LayoutCards(canvas, sheet));
    });
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ScreenLayoutAfresh(benchmark::State& state) { LayoutPass(state, Measures::Afresh); }
void BM_ScreenLayoutEmptied(benchmark::State& state) { LayoutPass(state, Measures::Emptied); }
void BM_ScreenLayoutKept(benchmark::State& state) { LayoutPass(state, Measures::Kept); }
BENCHMARK(BM_ScreenLayoutAfresh)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenLayoutEmptied)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenLayoutKept)->Arg(1000)->Unit(benchmark::kMillisecond);

void PaginationPass(benchmark::State& state, Measures mode)
{
    const platform::Lines sheet = MakeSheet(static_cast<int>(state.range(0)));
    platform::PageMetafile picture;
    picture.setWidth(Page.width);
    picture.setHeight(Page.height);
    std::size_t pages = 0;
    Passes(state, mode, [&] {
        platform::PageMetafileCanvas canvas(picture);
        pages = Paginate(canvas, sheet, Page).size();
        benchmark::DoNotOptimize(pages);
    });
    state.counters["pages"] = static_cast<double>(pages);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PaginationAfresh(benchmark::State& state) { PaginationPass(state, Measures::Afresh); }
void BM_PaginationEmptied(benchmark::State& state) { PaginationPass(state, Measures::Emptied); }
void BM_PaginationKept(benchmark::State& state) { PaginationPass(state, Measures::Kept); }
BENCHMARK(BM_PaginationAfresh)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaginationEmptied)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaginationKept)->Arg(1000)->Unit(benchmark::kMillisecond);

// The most heap the measures hold while the longest sheet is laid out, 1,000 cards at a time
// so that it is seen just before the measures forget their texts: the heap in use after each
// part less the heap in use before the first, the measures emptied. The parts were laid out
// once before, measured afresh: their lines hold their title boxes and Qt's fonts are loaded.
std::size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_MeasuresMemory(benchmark::State& state)
{
    std::vector<platform::Lines> parts;
    const platform::Lines sheet = MakeSheet(static_cast<int>(MaxSheetCards));
    for (std::size_t k = 0; k < sheet.size(); k += 1000)
        parts.emplace_back(sheet.begin() + static_cast<long>(k), sheet.begin() + static_cast<long>(k + 1000));
    auto layOut = [](platform::Lines& part) {
        platform::MeasuringCanvas canvas;
        benchmark::DoNotOptimize(LayoutCards(canvas, part));
    };
    TextMeasures().setBudget(0);
    for (auto& part : parts) layOut(part);
    TextMeasures().setBudget(TextMeasureCache::DefaultBudget);
    double most = 0;
    std::size_t texts = 0;
    for (auto _ : state) {
        TextMeasures().clear();
        const double before = static_cast<double>(HeapInUse());
        for (auto& part : parts) {
            layOut(part);
            most = std::max(most, static_cast<double>(HeapInUse()) - before);
            texts = std::max(texts, TextMeasures().texts());
        }
    }
    state.counters["mega_octets"] = most / 1e6;
    state.counters["textes"] = static_cast<double>(texts);
}
BENCHMARK(BM_MeasuresMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) { return bench::RunWithQt(argc, argv); }
