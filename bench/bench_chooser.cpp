// The monster chooser on a database of 100,000 monsters: opening (every line into the list, in
// French order of names), filtering by level and by a tick, sorting by a column, the search box
// and keyboard search, each also given as a ratio to std::sort-ing the same lines in the same run
// ("x_std_sort"); the filter change and the sort are read against std::sort of the names alone.
#include "common/FieldStrings.h"
#include "common/FrenchOrder.h"
#include "database/UnitChoixMonstre.h"
#include "platform/Cp1252.h"
#include "platform/Text.h"

#include <QApplication>
#include <QTreeWidget>
#include <QCollator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include "encounters/RegionTree.h"
#include "encounters/UnitConfigTables.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int MonsterCount = 100000;

// Invented names with capitals, accents and ligatures, some of them repeated.
const platform::Lines& Database()
{
    static const platform::Lines lines = [] {
        const char* starts[] = {"Gob", "Orq", "Él", "él", "Dra", "Œ", "Zè", "bas", "Âr", "Tro", "Lou", "Ça", "Mo",
            "Spe", "Gar", "Ver", "Nâ", "Hy", "Ske", "Kob"};
        const char* middles[] = {"", "e", "é", "ou", "a", "ï", "ran", "mor", "li", "gu", "ê", "ph", "ste", "rr"};
        const char* ends[] = {"lin", "ue", "fe", "ant", "il", "on", "ille", "re", "x", "ine", "ot", "ule"};
        const char* suffixes[] = {"", "", "", " géant", " des cavernes", " chef", " mort-vivant"};
        const char* hitDice[] = {"1", "2", "3", "  3", "4+1", "5", "1/2", "2à4", "8", "12", "3 ", "", "6-1", "8 à 16"};
        std::mt19937 random(1234);
        auto pick = [&](auto& array) { return array[random() % (sizeof(array) / sizeof(array[0]))]; };
        platform::Lines out;
        out.reserve(MonsterCount);
        for (int i = 0; i < MonsterCount; ++i) {
            std::string line = platform::Ansi(std::string(pick(starts)) + pick(middles) + pick(ends) + pick(suffixes));
            for (int n = 1; n <= 21; ++n) {
                line += FieldSeparator;
                line += n == 12 ? platform::Ansi(pick(hitDice)) : "valeur " + std::to_string(n * 7 + i % 13);
            }
            out.push_back(std::move(line));
        }
        return out;
    }();
    return lines;
}

// The baseline of the ratios: std::sort of the lines (their copy not counted). BM_StdSortLines,
// which runs first, sets it; a benchmark run alone measures it itself.
double g_baselineSeconds = 0;

double BaselineSeconds()
{
    if (g_baselineSeconds == 0) {
        double total = 0;
        platform::Lines copy;
        for (int i = 0; i < 10; ++i) {
            copy = Database();
            const auto start = std::chrono::steady_clock::now();
            std::sort(copy.begin(), copy.end());
            benchmark::DoNotOptimize(copy.data());
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        g_baselineSeconds = total / 10;
    }
    return g_baselineSeconds;
}

// Runs the work once per iteration, after an untimed set-up, and reports its mean time against
// the baseline.
template <class Work, class SetUp>
void Measure(benchmark::State& state, Work work, SetUp setUp)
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
    state.counters["x_std_sort"] = total / static_cast<double>(state.iterations()) / BaselineSeconds();
}

template <class Work>
void Measure(benchmark::State& state, Work work)
{
    Measure(state, work, [] {});
}

// The database with its first monster renamed: what the chooser read before no longer holds.
const platform::Lines& ChangedDatabase()
{
    static const platform::Lines lines = [] {
        platform::Lines changed = Database();
        changed[0] = SetField(changed[0], 0, "Autre");
        return changed;
    }();
    return lines;
}

void BM_StdSortLines(benchmark::State& state)
{
    platform::Lines copy;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        copy = Database();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    g_baselineSeconds = total / static_cast<double>(state.iterations());
    state.counters["x_std_sort"] = 1.0;
}
BENCHMARK(BM_StdSortLines)->Unit(benchmark::kMillisecond);

// Opening on a database other than the last one: every line read, keyed and sorted.
void BM_ChooserOpen(benchmark::State& state)
{
    TFormChoixMonstre form;
    bool changed = false;
    Measure(
        state, [&] { form.FormActivate(); },
        [&] {
            changed = !changed;
            form.AllMonsters = changed ? ChangedDatabase() : Database();
        });
    if (form.ShownCount() != MonsterCount) state.SkipWithError("not every monster shown");
}
BENCHMARK(BM_ChooserOpen)->Unit(benchmark::kMillisecond);

// Opening again on the same database, as "Choisir" does each time.
void BM_ChooserReopen(benchmark::State& state)
{
    TFormChoixMonstre form;
    form.AllMonsters = Database();
    form.FormActivate();
    Measure(state, [&] { form.FormActivate(); });
}
BENCHMARK(BM_ChooserReopen)->Unit(benchmark::kMillisecond);

// A first opening on screen: the list also lays out and paints its visible rows.
void BM_ChooserOpenShown(benchmark::State& state)
{
    TFormChoixMonstre form;
    form.show();
    QApplication::processEvents();
    bool changed = false;
    Measure(
        state,
        [&] {
            form.FormActivate();
            form.ListBoxMonstres->viewport()->repaint();
            QApplication::processEvents();
        },
        [&] {
            changed = !changed;
            form.AllMonsters = changed ? ChangedDatabase() : Database();
        });
}
BENCHMARK(BM_ChooserOpenShown)->Unit(benchmark::kMillisecond);

void BM_ChooserFilter(benchmark::State& state)
{
    TFormChoixMonstre form;
    form.AllMonsters = Database();
    form.FormActivate();
    form.MaskEditMin->setText("3");
    form.MaskEditMax->setText("8");
    Measure(state, [&] { form.BitBtnFiltrerClick(); });
    state.counters["shown"] = form.ShownCount();
}
BENCHMARK(BM_ChooserFilter)->Unit(benchmark::kMillisecond);

// The other baseline: std::sort of the monsters' names alone (their copy not counted).
void BM_StdSortNames(benchmark::State& state)
{
    std::vector<std::string> names;
    names.reserve(Database().size());
    std::vector<std::string> copy;
    double total = 0;
    for (const std::string& line : Database()) names.push_back(GetField(line, 0));
    for (auto _ : state) {
        state.PauseTiming();
        copy = names;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["s"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StdSortNames)->Unit(benchmark::kMillisecond);

// A filter change on the chooser: a frequency ticked, then unticked, each its own change (the
// values of the field read at the first tick, before the timing).
void BM_ChooserFilterChange(benchmark::State& state)
{
    TFormChoixMonstre form;
    form.AllMonsters = Database();
    form.BitBtnEffacerFiltresClick();
    form.FormActivate();
    const std::string value = "valeur 15";
    form.SetChoice(ChoiceField::Frequency, value, true);
    form.SetChoice(ChoiceField::Frequency, value, false);
    bool ticked = false;
    for (auto _ : state) {
        ticked = !ticked;
        form.SetChoice(ChoiceField::Frequency, value, ticked);
    }
    state.counters["shown"] = form.ShownCount();
}
BENCHMARK(BM_ChooserFilterChange)->Unit(benchmark::kMillisecond);

// A click on a column's header, the first of this database: its keys read and sorted, the list
// shown in that order. Climat (French order of texts) and PX (numbers).
void ChooserSort(benchmark::State& state, BestiaryColumn column)
{
    TFormChoixMonstre form;
    bool changed = false;
    for (auto _ : state) {
        state.PauseTiming();
        changed = !changed;
        form.AllMonsters = changed ? ChangedDatabase() : Database();
        form.SortBy(BestiaryColumn::Name, false);
        form.FormActivate();
        state.ResumeTiming();
        form.SortBy(column, false);
    }
    if (form.ShownCount() != MonsterCount) state.SkipWithError("not every monster shown");
}
void BM_ChooserSortClimate(benchmark::State& state) { ChooserSort(state, BestiaryColumn::Climate); }
BENCHMARK(BM_ChooserSortClimate)->Unit(benchmark::kMillisecond);
void BM_ChooserSortXp(benchmark::State& state) { ChooserSort(state, BestiaryColumn::Xp); }
BENCHMARK(BM_ChooserSortXp)->Unit(benchmark::kMillisecond);

// The same column clicked again: the other way round, its order kept.
void BM_ChooserSortAgain(benchmark::State& state)
{
    TFormChoixMonstre form;
    form.AllMonsters = Database();
    form.FormActivate();
    form.SortBy(BestiaryColumn::Climate, false);
    bool descending = false;
    for (auto _ : state) {
        descending = !descending;
        form.SortBy(BestiaryColumn::Climate, descending);
    }
}
BENCHMARK(BM_ChooserSortAgain)->Unit(benchmark::kMillisecond);

void BM_ChooserKeyboardSearch(benchmark::State& state)
{
    TFormChoixMonstre form;
    form.AllMonsters = Database();
    form.FormActivate();
    int i = 0;
    const QString letters[] = {QStringLiteral("t"), QStringLiteral("g"), QStringLiteral("e"), QStringLiteral("z")};
    Measure(state, [&] {
        // A fresh search each time: each call starts a new word after the typing pause.
        form.ListBoxMonstres->keyboardSearch(letters[i++ % 4]);
        QApplication::processEvents();
    });
}
BENCHMARK(BM_ChooserKeyboardSearch)->Unit(benchmark::kMicrosecond);

// A key typed into the search box of the chooser on screen, after an untimed set-up that puts
// the box's text: the list filtered (or filled) and its visible rows painted.
void TypeIntoSearchBox(benchmark::State& state, const QString& before, int key, const QString& text)
{
    TFormChoixMonstre form;
    form.AllMonsters = Database();
    form.show();
    form.FormActivate();
    QApplication::processEvents();
    Measure(
        state,
        [&] {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(form.EditRecherche, &press);
            form.ListBoxMonstres->viewport()->repaint();
            QApplication::processEvents();
        },
        [&] {
            form.EditRecherche->setText(before);
            QApplication::processEvents();
        });
    state.counters["shown"] = form.ShownCount();
}

// The last letter of "gob": the names that hold it, out of 100 000.
void BM_ChooserSearch(benchmark::State& state)
{
    TypeIntoSearchBox(state, QStringLiteral("go"), Qt::Key_B, QStringLiteral("b"));
    if (state.counters["shown"] == 0 || state.counters["shown"] == MonsterCount) state.SkipWithError("no filter");
}
BENCHMARK(BM_ChooserSearch)->Unit(benchmark::kMillisecond);

// What the search is compared with: the box emptied by a key, the whole list shown again.
void BM_ChooserSearchCleared(benchmark::State& state)
{
    TypeIntoSearchBox(state, QStringLiteral("g"), Qt::Key_Backspace, {});
    if (state.counters["shown"] != MonsterCount) state.SkipWithError("not every monster shown");
}
BENCHMARK(BM_ChooserSearchCleared)->Unit(benchmark::kMillisecond);

// The other way to order the names: the system's French collation, one key per name.
void BM_QCollatorKeysAndSort(benchmark::State& state)
{
    QCollator collator(QLocale(QLocale::French, QLocale::France));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    Measure(state, [&] {
        const platform::Lines lines = Database();
        std::vector<QCollatorSortKey> keys;
        keys.reserve(lines.size());
        for (const std::string& line : lines) keys.push_back(collator.sortKey(platform::ToQ(FieldView(line, 0))));
        std::vector<int> order(lines.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]);
            return c != 0 ? c < 0 : a < b;
        });
        benchmark::DoNotOptimize(order.data());
    });
}
BENCHMARK(BM_QCollatorKeysAndSort)->Unit(benchmark::kMillisecond);

// The chooser's own keys with the same sort, for the comparison above.
void BM_FrenchKeysAndSort(benchmark::State& state)
{
    Measure(state, [&] {
        const platform::Lines lines = Database();
        std::vector<std::string> keys(lines.size());
        for (std::size_t k = 0; k < lines.size(); ++k) FrenchSortKey(FieldView(lines[k], 0), keys[k]);
        std::vector<int> order(lines.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]);
            return c != 0 ? c < 0 : a < b;
        });
        benchmark::DoNotOptimize(order.data());
    });
}
BENCHMARK(BM_FrenchKeysAndSort)->Unit(benchmark::kMillisecond);

// The region tree of the draw dialog and the table editor: it must grow with the regions, not
// with their square (a lookup per line once made 100 000 regions take 42 s).
void BM_RegionTree(benchmark::State& state)
{
    platform::Lines tables;
    for (int i = 0; i < state.range(0); ++i)
        tables.push_back("R\xE9gion " + std::to_string(i)
            + "\x1b"
              "Plaine\x1b"
              "For\xEAt\x1b"
              "Marais");
    QTreeWidget tree;
    for (auto _ : state) {
        BuildRegionTree(tree, tables);
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
}
BENCHMARK(BM_RegionTree)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The table editor's whole opening on the screen, its tree in French order included, up to its
// first layout: it must grow with the regions too (a million of them once spent seconds in the
// tree's own sort and in opening every region, with no way to stop).
void BM_TableEditorOpen(benchmark::State& state)
{
    platform::Lines tables;
    for (int i = 0; i < state.range(0); ++i)
        tables.push_back("R\xE9gion " + std::to_string((i * 7919) % state.range(0))
            + "\x1b"
              "Plaine\x1b"
              "For\xEAt\x1b"
              "Marais");
    TFormConfigTables editor;
    editor.show();
    for (auto _ : state) {
        editor.Tables = tables;
        editor.FormActivate();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(editor.TreeView->topLevelItemCount());
    }
}
BENCHMARK(BM_TableEditorOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The chooser remembers its filters: settings of the run's own, not the user's.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Database();
    ChangedDatabase();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
