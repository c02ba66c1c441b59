// Loading the monster database and rolling dice, each against a baseline in the same run:
// - loading (ReadLines + MonsterDatabase::assign) against reading the file's bytes whole;
// - RollDice against a hand-written minimal parse and roll of the same texts with Random().
#include "common/BestiaryCsv.h"
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "common/RandomSource.h"
#include "common/Dice.h"
#include "platform/Errors.h"
#include "platform/LineFile.h"
#include "preparation/Magic.h"
#include "bench/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMonsters = 100000;

// A file in the temporary folder, removed at the end of the run.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& content, const std::string& name = "fichier.Dat")
    {
        path_ = folder_.file(name);
        platform::WriteWholeFile(path_, content);
        bytes_ = content.size();
    }
    const std::string& path() const { return path_; }
    std::size_t bytes() const { return bytes_; }

private:
    bench::ScratchFolder folder_;
    std::string path_;
    std::size_t bytes_ = 0;
};

// A Monstres.Dat of 100,000 lines, 22 fields each, the same on every run.
std::string DatabaseContent()
{
    std::mt19937 gen(1234);
    auto pick = [&](const std::vector<std::string>& pool) -> const std::string& {
        return pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(gen)];
    };
    auto number = [&](int lo, int hi) { return std::to_string(std::uniform_int_distribution<int>(lo, hi)(gen)); };
    const std::vector<std::string> kinds = {"Crapaud", "Gobelin", "Orque", "Dragon", "Loup",
        "Araign\xE9"
        "e",
        "Squelette", "Troll", "Ogre", "Basilic", "Golem", "Spectre"};
    const std::vector<std::string> adjectives = {"des cavernes",
        "g\xE9"
        "ant",
        "noir", "des marais", "rouge", "ancien", "des glaces", "de feu", "mineur", "sup\xE9rieur"};
    const std::vector<std::string> climates = {"Souterrains",
        "For\xEAts temp\xE9r\xE9"
        "es",
        "Montagnes", "Marais tropicaux", "Partout", "D\xE9serts", "Collines"};
    const std::vector<std::string> frequencies = {"Rare", "Commun", "Peu commun", "Tr\xE8s rare"};
    const std::vector<std::string> organisations = {"Solitaire", "Tribu", "Meute", "Clan", "Groupe"};
    const std::vector<std::string> cycles = {"Nuit", "Jour", "Quelconque", "Cr\xE9puscule"};
    const std::vector<std::string> diets = {"Carnivore", "Omnivore", "Herbivore",
        "Sp\xE9"
        "cial"};
    const std::vector<std::string> intelligences = {"Animal", "Faible (5-7)", "Moyenne (8-10)", "Nulle (0)"};
    const std::vector<std::string> treasures = {"C",
        "N\xE9"
        "ant",
        "A, B", "Q (x5)", "D, Q"};
    const std::vector<std::string> alignments = {"Neutre", "Chaotique mauvais", "Loyal bon", "Neutre mauvais"};
    const std::vector<std::string> specials = {"Aucune", "Souffle", "Poison", "Paralysie", "Regard p\xE9trifiant"};
    const std::vector<std::string> sizes = {"P", "M", "G", "E", "T"};

    std::string content;
    content.reserve(kMonsters * 200);
    for (int i = 0; i < kMonsters; ++i) {
        std::string line;
        line = pick(kinds) + " " + pick(adjectives) + " " + std::to_string(i % 97000); // a few names twice
        const std::string fields[] = {
            pick(climates),
            pick(frequencies),
            pick(organisations),
            pick(cycles),
            pick(diets),
            pick(intelligences),
            pick(treasures),
            pick(alignments),
            number(1, 4) + "d" + number(4, 10),
            number(-2, 10),
            number(3, 24),
            number(1, 20),
            number(1, 20),
            number(1, 3),
            number(1, 3) + "d" + number(4, 12),
            pick(specials),
            pick(specials),
            number(0, 90) + "%",
            pick(sizes),
            number(2, 20),
            number(5, 9000),
        };
        for (const auto& f : fields) {
            line += FieldSeparator;
            line += f;
        }
        content += line;
        content += "\r\n";
    }
    return content;
}

const ScratchFile& Database()
{
    static const ScratchFile file(DatabaseContent(), "Monstres.Dat");
    return file;
}

// (a) what the program does at start-up with the database. The program never frees it, so
// the teardown is left out of the timing, here and in the baseline alike.
void BM_ReadLinesAndAssign(benchmark::State& state)
{
    const auto& file = Database();
    for (auto _ : state) {
        auto* db = new MonsterDatabase;
        db->assign(platform::ReadLines(file.path()));
        benchmark::DoNotOptimize(db->MonsterIndex("Dragon rouge 42"));
        state.PauseTiming();
        delete db;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes()));
}
BENCHMARK(BM_ReadLinesAndAssign)->Unit(benchmark::kMillisecond);

// (a) again with the teardown of the database timed, for comparison.
void BM_ReadLinesAndAssignWithTeardown(benchmark::State& state)
{
    const auto& file = Database();
    for (auto _ : state) {
        MonsterDatabase db;
        db.assign(platform::ReadLines(file.path()));
        benchmark::DoNotOptimize(db.MonsterIndex("Dragon rouge 42"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes()));
}
BENCHMARK(BM_ReadLinesAndAssignWithTeardown)->Unit(benchmark::kMillisecond);

// (b) baseline: the same bytes read whole into one string.
void BM_ReadBytesBaseline(benchmark::State& state)
{
    const auto& file = Database();
    for (auto _ : state) {
        auto* bytes = new std::string;
        int fd = ::open(file.path().c_str(), O_RDONLY);
        struct stat st { };
        ::fstat(fd, &st);
        bytes->resize(static_cast<std::size_t>(st.st_size));
        std::size_t used = 0;
        while (used < bytes->size()) {
            ssize_t n = ::read(fd, bytes->data() + used, bytes->size() - used);
            if (n <= 0) break;
            used += static_cast<std::size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(bytes->data());
        state.PauseTiming();
        delete bytes;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes()));
}
BENCHMARK(BM_ReadBytesBaseline)->Unit(benchmark::kMillisecond);

// A few hundred different dice texts, as the preparation dialog meets them.
const std::vector<std::string>& DiceTexts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> v;
        std::mt19937 gen(99);
        for (int i = 0; i < 300; ++i) {
            int count = std::uniform_int_distribution<int>(1, 12)(gen);
            int sides = std::uniform_int_distribution<int>(2, 20)(gen);
            int modifier = std::uniform_int_distribution<int>(0, 9)(gen);
            std::string t = std::to_string(count) + "d" + std::to_string(sides);
            switch (i % 3) {
            case 0:
                t += '+';
                t += std::to_string(modifier);
                break;
            case 1:
                t += '-';
                t += std::to_string(modifier);
                break;
            default:
                break;
            }
            v.push_back(t);
        }
        return v;
    }();
    return texts;
}

// (d) the least a roll can do: digits only, no checks, same generator.
int HandRoll(const std::string& text)
{
    const char* p = text.c_str();
    int count = 0, sides = 0, modifier = 0;
    while (*p >= '0' && *p <= '9') count = count * 10 + (*p++ - '0');
    ++p; // 'd'
    while (*p >= '0' && *p <= '9') sides = sides * 10 + (*p++ - '0');
    int sign = 0;
    if (*p == '+') sign = 1;
    if (*p == '-') sign = -1;
    if (sign) {
        ++p;
        while (*p >= '0' && *p <= '9') modifier = modifier * 10 + (*p++ - '0');
    }
    int total = sign * modifier;
    for (int i = 0; i < count; ++i) total += Random(sides) + 1;
    return total;
}

// (c) RollDice on one text and on fresh texts.
void BM_RollDice_4d8p1(benchmark::State& state)
{
    const std::string text = "4d8+1";
    for (auto _ : state) benchmark::DoNotOptimize(RollDice(text));
}
BENCHMARK(BM_RollDice_4d8p1);

void BM_HandRoll_4d8p1(benchmark::State& state)
{
    const std::string text = "4d8+1";
    for (auto _ : state) benchmark::DoNotOptimize(HandRoll(text));
}
BENCHMARK(BM_HandRoll_4d8p1);

void BM_RollDice_Fresh(benchmark::State& state)
{
    const auto& texts = DiceTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RollDice(texts[i]));
        if (++i == texts.size()) i = 0;
    }
}
BENCHMARK(BM_RollDice_Fresh);

void BM_HandRoll_Fresh(benchmark::State& state)
{
    const auto& texts = DiceTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandRoll(texts[i]));
        if (++i == texts.size()) i = 0;
    }
}
BENCHMARK(BM_HandRoll_Fresh);

// Memory kept per byte of the file read, as the program keeps it: the heap in use after the
// load less the heap in use before, over the file's size (counter "octets_par_octet").
std::size_t HeapInUse() { return mallinfo2().uordblks; }

template <typename Load>
void MeasureMemory(benchmark::State& state, const std::string& path, std::size_t bytes, Load load)
{
    double perByte = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        auto kept = load(path);
        perByte = static_cast<double>(HeapInUse() - before) / static_cast<double>(bytes);
        benchmark::DoNotOptimize(kept);
    }
    state.counters["octets_par_octet"] = perByte;
}

// The database as the program loads it at start-up: lines and the index of names.
void BM_MemoryDatabase(benchmark::State& state)
{
    MeasureMemory(state, Database().path(), Database().bytes(), [](const std::string& path) {
        auto db = std::make_unique<MonsterDatabase>();
        db->assign(platform::ReadDataLines(path));
        return db;
    });
}
BENCHMARK(BM_MemoryDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

// 50 MB of bare line feeds: once 32 bytes of memory a byte.
void BM_MemoryBareLineFeeds(benchmark::State& state)
{
    static const ScratchFile file(std::string(50'000'000, '\n'));
    MeasureMemory(state, file.path(), file.bytes(),
        [](const std::string& path) { return std::make_unique<platform::Lines>(platform::ReadDataLines(path)); });
}
BENCHMARK(BM_MemoryBareLineFeeds)->Unit(benchmark::kMillisecond)->Iterations(3);

// The shortest lines a data file may hold, as many as it may hold.
void BM_MemoryShortLines(benchmark::State& state)
{
    std::string content;
    for (std::size_t i = 0; i < platform::MaxDataFileLines; ++i) content += "a\r\n";
    static const ScratchFile file(content);
    MeasureMemory(state, file.path(), file.bytes(),
        [](const std::string& path) { return std::make_unique<platform::Lines>(platform::ReadDataLines(path)); });
}
BENCHMARK(BM_MemoryShortLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// The generated database as a CSV file of about that many megabytes, every name its own.
std::string BestiaryCsvOf(std::size_t megabytes)
{
    const platform::Lines base = platform::ReadDataLines(Database().path());
    platform::Lines lines;
    std::size_t bytes = 0;
    for (std::size_t n = 0; bytes < (megabytes << 20); ++n) {
        const std::string& line = base[n % base.size()];
        lines.push_back(SetField(line, field::Name, GetField(line, field::Name) + " " + std::to_string(n)));
        bytes += lines.back().size() + 24; // the separators and line end of the CSV, about
    }
    return bestiary::ExportCsv(lines);
}

const std::string& BestiaryCsvFile(std::size_t megabytes)
{
    static std::map<std::size_t, std::string> files;
    auto [at, fresh] = files.try_emplace(megabytes);
    if (fresh) at->second = BestiaryCsvOf(megabytes);
    return at->second;
}

// A CSV import from reading to the database it makes, 25 MB against 50 MB (both far past the
// caches, so that the ratio is the work's): no work grows faster than the file.
void BM_ImportBestiaryCsv(benchmark::State& state)
{
    const std::string& bytes = BestiaryCsvFile(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const bestiary::CsvMonsters file = bestiary::ReadCsv(bytes);
        const bestiary::ImportResult result = bestiary::Import({}, file, bestiary::SameName::Replace);
        benchmark::DoNotOptimize(result.lines.data());
    }
}
BENCHMARK(BM_ImportBestiaryCsv)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

// One choice changed in the import's report, every name of the file already in the database:
// the report is made again from the choices, on a copy of the database. 200 000 names against
// 100 000 (both past the caches): the work of a change grows with the names, about.
void BM_ImportChoiceChange(benchmark::State& state)
{
    struct Made {
        platform::Lines database;
        bestiary::CsvMonsters file;
        bestiary::SameNameChoices choices;
    };
    static std::map<std::size_t, Made> made;
    const auto names = static_cast<std::size_t>(state.range(0));
    auto [at, fresh] = made.try_emplace(names);
    Made& m = at->second;
    if (fresh) {
        const platform::Lines base = platform::ReadDataLines(Database().path());
        for (std::size_t n = 0; n < names; ++n) {
            const std::string& line = base[n % base.size()];
            m.database.push_back(SetField(line, field::Name, GetField(line, field::Name) + " " + std::to_string(n)));
        }
        m.file = bestiary::ReadCsv(bestiary::ExportCsv(m.database));
        for (std::size_t n = 0; n < names; ++n) m.choices.each.push_back(static_cast<bestiary::SameName>(n % 3));
    }
    std::size_t n = 0;
    for (auto _ : state) {
        m.choices.each[n++ % names] = bestiary::SameName::KeepBoth; // as a click in the list
        const bestiary::ImportResult result = bestiary::Import(m.database, m.file, m.choices);
        const std::string report = bestiary::ImportReport(m.file, result);
        benchmark::DoNotOptimize(report.data());
    }
}
BENCHMARK(BM_ImportChoiceChange)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

// What the editor holds while the report of a 50 MB CSV file is shown: the monsters read and the
// database they would make.
void BM_MemoryBestiaryCsv(benchmark::State& state)
{
    static const ScratchFile file(BestiaryCsvFile(50), "base.csv");
    MeasureMemory(state, file.path(), file.bytes(), [](const std::string& path) {
        std::string bytes;
        csv::ReadFile(path, bytes);
        auto read = std::make_unique<bestiary::CsvMonsters>(bestiary::ReadCsv(bytes));
        auto result
            = std::make_unique<bestiary::ImportResult>(bestiary::Import({}, *read, bestiary::SameName::Replace));
        return std::make_pair(std::move(read), std::move(result));
    });
}
BENCHMARK(BM_MemoryBestiaryCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

// The most memory a load holds at once, per byte of the file: the load runs in a child process
// whose peak resident size starts again from its size at that moment (counter "octets_par_octet").
long StatusKilobytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word;)
        if (word == key) {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
    return 0;
}

template <typename Load>
void MeasurePeakMemory(benchmark::State& state, const std::string& path, std::size_t bytes, Load load)
{
    double perByte = 0;
    for (auto _ : state) {
        int channel[2];
        if (::pipe(channel) != 0) std::abort();
        const pid_t child = ::fork();
        if (child == 0) {
            std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
            const long before = StatusKilobytes("VmRSS:");
            {
                auto kept = load(path);
                benchmark::DoNotOptimize(kept);
            }
            const double figure
                = static_cast<double>(StatusKilobytes("VmHWM:") - before) * 1024.0 / static_cast<double>(bytes);
            ::_exit(::write(channel[1], &figure, sizeof figure) == sizeof figure ? 0 : 1);
        }
        ::close(channel[1]);
        if (::read(channel[0], &perByte, sizeof perByte) != sizeof perByte) state.SkipWithError("no figure");
        ::close(channel[0]);
        ::waitpid(child, nullptr, 0);
    }
    state.counters["octets_par_octet"] = perByte;
}

// One damaged line of 60 MB in Magie.Dat: read, drawn from, and quoted in the failure's message.
// It once took gigabytes, for the message box that showed the whole line.
void BM_MemoryGiantLine(benchmark::State& state)
{
    static const ScratchFile file(
        "1-100 Armes\r\nArmes\r\nTable des armes\r\n" + std::string(60'000'000, 'x') + "\r\n", "Magie.Dat");
    MeasurePeakMemory(state, file.path(), file.bytes(), [](const std::string& path) {
        const platform::Lines tables = platform::ReadDataLines(path);
        std::string message;
        try {
            DrawMagicItemFor(tables, 1);
        } catch (const platform::Exception& e) {
            message = e.message();
        }
        return message;
    });
}
BENCHMARK(BM_MemoryGiantLine)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
