// Layout and painting of the cards on the fixed-metrics canvas. Layout must grow linearly with
// the sheet; painting one screenful must not depend on the sheet's length.
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "platform/Cp1252.h"
#include "platform/FixedMetricsCanvas.h"
#include "sheet/Cards.h"
#include "sheet/SheetDocument.h"
#include "sheet/Zones.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// A sheet as the program makes it: prepared monsters with treasure, some drawn by time, some
// never prepared.
platform::Lines MakeSheet(int count)
{
    const std::vector<std::string> standard = {"Souterrains", "Rare", "Solitaire", "Nuit", "Carnivore", "Animal", "C",
        "Neutre", "2d4", "7", "6", "2", "19", "1", "1d8", "Aucune", "Aucune", "Nulle", "M", "9", "65"};
    platform::Lines sheet;
    sheet.reserve(count);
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
    return sheet;
}

void BM_LayoutCards(benchmark::State& state)
{
    platform::Lines sheet = MakeSheet(static_cast<int>(state.range(0)));
    platform::FixedMetricsCanvas canvas(96);
    for (auto _ : state) {
        CardArea area = LayoutCards(canvas, sheet);
        benchmark::DoNotOptimize(area);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutCards)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One screenful (1000 pixels) in the middle of the sheet.
void BM_PaintScreenful(benchmark::State& state)
{
    platform::Lines sheet = MakeSheet(static_cast<int>(state.range(0)));
    platform::FixedMetricsCanvas layout(96);
    const CardArea area = LayoutCards(layout, sheet);
    const std::vector<int> tops = CardTops(layout, sheet);
    const int top = area.height / 2;
    platform::FixedMetricsCanvas canvas(96, {0, top, 1200, top + 1000});
    for (auto _ : state) {
        canvas.ops.clear();
        PaintCards(canvas, sheet, tops, area.height);
        benchmark::DoNotOptimize(canvas.ops.data());
    }
    state.counters["ops"] = static_cast<double>(canvas.ops.size());
}
BENCHMARK(BM_PaintScreenful)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One change of the sheet and the layout pass after it: a card in the middle moved, as the window
// does it. It must cost what it changes, not the sheet's length.
void BM_ChangeAndLayout(benchmark::State& state)
{
    SheetDocument document;
    document.Reset(MakeSheet(static_cast<int>(state.range(0))));
    platform::FixedMetricsCanvas canvas(96);
    document.LayOut(canvas);
    const std::size_t middle = document.Size() / 2;
    bool up = true;
    for (auto _ : state) {
        SheetChange change;
        MoveChange(document.Lines(), middle, up, change, "x");
        document.Apply(std::move(change));
        CardArea area = document.LayOut(canvas);
        benchmark::DoNotOptimize(area);
        up = !up;
    }
}
BENCHMARK(BM_ChangeAndLayout)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A card of the middle deleted, then the deletion undone, each with its layout pass: the cards
// after it change places.
void BM_EraseAndLayout(benchmark::State& state)
{
    SheetDocument document;
    document.Reset(MakeSheet(static_cast<int>(state.range(0))));
    platform::FixedMetricsCanvas canvas(96);
    document.LayOut(canvas);
    const std::size_t middle = document.Size() / 2;
    bool erase = true;
    for (auto _ : state) {
        if (erase)
            document.Apply(EraseChange(document.Lines(), middle, "x"));
        else
            document.Undo();
        CardArea area = document.LayOut(canvas);
        benchmark::DoNotOptimize(area);
        erase = !erase;
    }
}
BENCHMARK(BM_EraseAndLayout)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The card under the pointer, over the whole height of the sheet.
void BM_HitTest(benchmark::State& state)
{
    SheetDocument document;
    document.Reset(MakeSheet(static_cast<int>(state.range(0))));
    platform::FixedMetricsCanvas canvas(96);
    const CardArea area = document.LayOut(canvas);
    int y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(document.CardAt(15, y));
        y = (y + 7919) % area.height;
    }
}
BENCHMARK(BM_HitTest)->Arg(1000)->Arg(100000)->Unit(benchmark::kNanosecond);

// Opening a sheet (the document made of its lines, then its first layout pass): 100 000 cards
// alone (0), and the same cards in that many zones, a header with a note of two lines for every
// other zone.
void BM_OpenAndLayOut(benchmark::State& state)
{
    const platform::Lines cards = MakeSheet(100000);
    const auto zones = static_cast<std::size_t>(state.range(0));
    platform::Lines sheet;
    sheet.reserve(cards.size() + zones);
    for (std::size_t k = 0; k < cards.size(); ++k) {
        if (zones > 0 && k % (cards.size() / zones) == 0) {
            const std::size_t zone = k / (cards.size() / zones);
            sheet.push_back(ZoneLine("Salle " + std::to_string(zone), zone % 2 ? "Froide\x1eHumide" : ""));
        }
        sheet.push_back(cards[k]);
    }
    platform::FixedMetricsCanvas canvas(96);
    for (auto _ : state) {
        SheetDocument document;
        document.Reset(sheet);
        CardArea area = document.LayOut(canvas);
        benchmark::DoNotOptimize(area);
    }
}
BENCHMARK(BM_OpenAndLayOut)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);

// A zone put at the top of a sheet without zones, then taken away, each with its layout pass:
// every card joins it, but none looks different.
void BM_ZoneOverEveryCard(benchmark::State& state)
{
    SheetDocument document;
    document.Reset(MakeSheet(static_cast<int>(state.range(0))));
    platform::FixedMetricsCanvas canvas(96);
    document.LayOut(canvas);
    bool add = true;
    for (auto _ : state) {
        if (add)
            document.Apply(NewZoneChange(document.Lines(), 0, "Crypte"));
        else
            document.Undo();
        CardArea area = document.LayOut(canvas);
        benchmark::DoNotOptimize(area);
        add = !add;
    }
}
BENCHMARK(BM_ZoneOverEveryCard)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
