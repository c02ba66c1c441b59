// The encounter draw over a fuzzed Quelor.Dat and a small monster database: one draw from a
// terrain, the count draw and the timed draw. Each appends only records the database holds (the
// timed ones with an encounter time of the days and periods asked, in order), reports the other
// names, or stops with the program's own error; the monsters appended before an error stay.
// Input: Quelor.Dat, a line "@@", the database, a line "@@", five lines (region, terrain, count,
// first day, last day), a line "@@", then bytes that feed the dice. Counts above a few
// encounters and spans above a few days are brought down to keep each input quick; those past
// the draw's own limits are kept, for their error.
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "common/Numbers.h"
#include "encounters/EncounterDraw.h"
#include "encounters/EncounterTables.h"
#include "fuzzing/FuzzSupport.h"
#include "platform/Cp1252.h"
#include "platform/DialogService.h"

namespace {

constexpr int MaxCount = 6; // encounters of a count draw
constexpr int MaxDays = 3; // days of a timed draw
// Questions to the number generator per draw: a die of many dice behind a chain of table
// references can legitimately ask millions.
constexpr long long DiceBudget = 200000;

// The only boxes a draw shows are the unknown monster's and the missing table's; they are
// recorded, and anything else breaks the rules.
class Messages : public platform::DialogService {
public:
    Messages()
        : previous_(platform::SetDialogs(this))
    {
    }
    ~Messages() override { platform::SetDialogs(previous_); }
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;

    std::vector<std::string> shown;

    platform::ModalResult message(const platform::MessageRequest& request) override
    {
        FUZZ_CHECK(request.buttons == platform::mbOK && request.kind == platform::MsgKind::Plain);
        shown.push_back(request.text);
        return platform::ModalResult::OK;
    }
    bool openFile(platform::FileDialogRequest&) override { Unexpected(); }
    bool saveFile(platform::FileDialogRequest&) override { Unexpected(); }
    bool inputQuery(const std::string&, const std::string&, std::string&) override { Unexpected(); }
    void help(const std::string&, const std::string&) override { Unexpected(); }
    platform::ModalResult showModal(platform::Form&) override { Unexpected(); }

private:
    [[noreturn]] static void Unexpected() { fuzz::Fail(__FILE__, __LINE__, "a draw shows only messages"); }
    platform::DialogService* previous_;
};

// How a draw ended: normally, with one of the program's errors, or out of dice.
enum class End { Done, Error, OutOfDice };

template <class Draw>
End Run(Draw&& draw)
{
    try {
        draw();
        return End::Done;
    } catch (const platform::Exception& e) {
        FUZZ_CHECK(!e.message().empty());
        return End::Error;
    } catch (const fuzz::OutOfDice&) {
        return End::OutOfDice;
    }
}

// Every box names a monster the database does not hold, or a table reference that names no
// table.
void CheckBoxes(const TMonsterDatabase& database, const std::vector<std::string>& shown)
{
    const std::string before = "Monstre ", after = " Inconnu !", missing = "La table ";
    for (const std::string& text : shown) {
        if (text.compare(0, missing.size(), missing) == 0) {
            FUZZ_CHECK(text.find(platform::Ansi(" renvoie à « #")) != std::string::npos);
            continue;
        }
        FUZZ_CHECK(text.size() >= before.size() + after.size());
        FUZZ_CHECK(text.compare(0, before.size(), before) == 0);
        FUZZ_CHECK(text.compare(text.size() - after.size(), after.size(), after) == 0);
        const std::string name = text.substr(before.size(), text.size() - before.size() - after.size());
        FUZZ_CHECK(database.MonsterIndex(name) < 0);
    }
}

// "Jour D à H h" as EncounterTime writes it.
bool ReadTime(const std::string& time, int& day, int& hour)
{
    static const std::string at = platform::Ansi(" à ");
    if (time.compare(0, 5, "Jour ") != 0 || time.size() < 2 || time.compare(time.size() - 2, 2, " h") != 0)
        return false;
    const std::size_t gap = time.find(at, 5);
    if (gap == std::string::npos || gap + at.size() > time.size() - 2) return false;
    return TryStrToInt(std::string_view(time).substr(5, gap - 5), day)
        && TryStrToInt(std::string_view(time).substr(gap + at.size(), time.size() - 2 - gap - at.size()), hour)
        && EncounterTime(day, hour) == time;
}

// The four-hour period (1 to 6) an hour falls in: 7 to 10 h is the first, 3 to 6 h the last.
int PeriodOf(int hour) { return (hour + 24 - 7) % 24 / 4 + 1; }

void CheckCountDraw(const platform::Lines& tables, const TMonsterDatabase& database, const std::string& region,
    const std::string& terrain, const std::string& countText, std::string_view feed)
{
    Messages messages;
    platform::Lines sheet{"avant"};
    End end;
    {
        fuzz::FedRandom fed(feed, DiceBudget);
        end = Run([&] { CountDraw(tables, database, region, terrain, countText, {sheet}); });
    }
    FUZZ_CHECK(!sheet.empty() && sheet[0] == "avant");
    const int appended = static_cast<int>(sheet.size()) - 1;
    for (std::size_t i = 1; i < sheet.size(); ++i) {
        const int k = database.MonsterIndex(GetField(sheet[i], field::Name));
        FUZZ_CHECK(k >= 0 && sheet[i] == database[static_cast<std::size_t>(k)]);
    }
    CheckBoxes(database, messages.shown);

    int count = 0;
    const bool converts = TryStrToInt(countText, count);
    if (end == End::Done) FUZZ_CHECK(converts);
    if (!converts || count <= 0) {
        FUZZ_CHECK(appended == 0 && messages.shown.empty());
        return;
    }
    const int met = appended + static_cast<int>(messages.shown.size());
    FUZZ_CHECK(end == End::Done ? met == count : met <= count);
}

void CheckTimedDraw(const platform::Lines& tables, const TMonsterDatabase& database, const std::string& region,
    const std::string& terrain, const std::string& firstText, const std::string& lastText, std::string_view feed)
{
    Messages messages;
    platform::Lines sheet{"avant"};
    End end;
    {
        fuzz::FedRandom fed(feed, DiceBudget);
        end = Run([&] { TimedDraw(tables, tables, database, region, terrain, firstText, lastText, {sheet}); });
    }
    FUZZ_CHECK(!sheet.empty() && sheet[0] == "avant");
    const int appended = static_cast<int>(sheet.size()) - 1;
    CheckBoxes(database, messages.shown);

    int first = 0, last = 0;
    const bool converts = TryStrToInt(firstText, first) && TryStrToInt(lastText, last);
    if (end == End::Done) FUZZ_CHECK(converts);
    if (!converts || last < first) {
        FUZZ_CHECK(appended == 0 && messages.shown.empty());
        return;
    }
    const long long days = static_cast<long long>(last) - first + 1;
    FUZZ_CHECK(appended + static_cast<long long>(messages.shown.size()) <= days * PeriodCount);

    // Days and periods only go forward, one encounter at most in each.
    long long previous = static_cast<long long>(first) * PeriodCount; // (day, period) as one number
    for (std::size_t i = 1; i < sheet.size(); ++i) {
        const int k = database.MonsterIndex(GetField(sheet[i], field::Name));
        FUZZ_CHECK(k >= 0);
        const std::string time = GetField(sheet[i], field::EncounterTime);
        int day = 0, hour = 0;
        FUZZ_CHECK(ReadTime(time, day, hour));
        FUZZ_CHECK(day >= first && day <= last && hour >= 0 && hour < 24);
        const long long at = static_cast<long long>(day) * PeriodCount + PeriodOf(hour);
        FUZZ_CHECK(at > previous);
        previous = at;
        FUZZ_CHECK(sheet[i] == SetField(database[static_cast<std::size_t>(k)], field::EncounterTime, time));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parts = fuzz::SplitParts(fuzz::AsText(data, size), "\n@@\n", 4);
    const platform::Lines tables = platform::SplitLines(parts[0]);
    const TMonsterDatabase database(platform::SplitLines(parts[1]));
    platform::Lines choice = platform::SplitLines(parts[2]);
    choice.resize(5);
    const std::string& region = choice[0];
    const std::string& terrain = choice[1];
    std::string countText = choice[2];
    const std::string& firstText = choice[3];
    std::string lastText = choice[4];
    const std::string_view feed = parts[3];

    int count = 0;
    if (TryStrToInt(countText, count) && count > MaxCount && count <= MaxEncounterCount)
        countText = IntToStr(count % (MaxCount + 1));
    int first = 0, last = 0;
    if (TryStrToInt(firstText, first) && TryStrToInt(lastText, last) && last >= first) {
        const long long span = static_cast<long long>(last) - first;
        if (span >= MaxDays && span < MaxDrawDays) lastText = IntToStr(first + span % MaxDays);
    }

    {
        Messages messages;
        fuzz::FedRandom fed(feed, DiceBudget);
        Run([&] { DrawEncounter(tables, region, terrain); });
        FUZZ_CHECK(messages.shown.empty());
    }
    CheckCountDraw(tables, database, region, terrain, countText, feed);
    CheckTimedDraw(tables, database, region, terrain, firstText, lastText, feed);
    return 0;
}
