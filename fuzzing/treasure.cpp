// The treasure and magic item draws over fuzzed Tresor.Dat and Magie.Dat: they answer, fail with
// their message, or raise the program's own errors, and never run without end.
// Input: Tresor.Dat, a line "@@", Magie.Dat, a line "@@", the treasure field, a line "@@", then
// bytes that feed the dice.
#include "common/Dice.h"
#include "fuzzing/FuzzSupport.h"
#include "platform/Cp1252.h"
#include "preparation/Magic.h"
#include "preparation/Treasure.h"

namespace {

// A failure names where it lies: the unknown code's text, a line of Tresor.Dat, Magie.Dat or the
// treasure field; never a bare conversion or list error.
bool NamesItsPlace(const std::string& message, std::string_view field)
{
    return message == TreasureFailureMessage(field) || message.starts_with("Tresor.Dat, ligne ")
        || message.starts_with("Magie.Dat") || message.starts_with(platform::Ansi("Trésor « "));
}

void CheckDraw(const platform::Lines& treasure, const platform::Lines& magic, std::string_view field)
{
    TreasureBoxes current;
    for (int i = 0; i < TreasureKindCount; ++i) current[static_cast<std::size_t>(i)] = "avant";
    const TreasureDraw draw = DrawTreasure(treasure, magic, field, current);
    FUZZ_CHECK(draw.written >= 0 && draw.written <= TreasureKindCount);
    FUZZ_CHECK(draw.failed == (draw.written < TreasureKindCount));
    FUZZ_CHECK(draw.failed ? NamesItsPlace(draw.message, field) : draw.message.empty());
    for (int i = 0; i < TreasureKindCount; ++i) {
        const std::string& box = draw.boxes[static_cast<std::size_t>(i)];
        if (i >= draw.written)
            FUZZ_CHECK(box == "avant");
        else if (i + 1 != MagicKind && !box.empty())
            FUZZ_CHECK(IsInteger(box)); // an amount
    }
}

void CheckSearch(const platform::Lines& treasure, const platform::Lines& magic, std::string_view field)
{
    const MagicSearch search = DrawMagicUntilFound(treasure, magic, field, "avant");
    FUZZ_CHECK(search.attempts >= 0 && search.attempts <= MagicAttempts);
    switch (search.outcome) {
    case MagicOutcome::Found:
        FUZZ_CHECK(!search.items.empty() && search.message.empty());
        break;
    case MagicOutcome::NotFound:
        FUZZ_CHECK(search.items.empty() && search.attempts == MagicAttempts && !search.message.empty());
        break;
    case MagicOutcome::Failed:
        FUZZ_CHECK(NamesItsPlace(search.message, field));
        if (search.attempts == 0) FUZZ_CHECK(search.items == "avant");
        break;
    }
}

void CheckEntry(const platform::Lines& treasure, const platform::Lines& magic, std::string_view field, int kind)
{
    // One code: the field up to its first "+" or "x".
    const std::string_view code = field.substr(0, field.find_first_of("+x"));
    try {
        const std::string entry = DrawTreasureEntry(treasure, magic, code, kind);
        if (kind != MagicKind && !entry.empty()) FUZZ_CHECK(IsInteger(entry));
    } catch (const platform::Exception&) {
    }
    try {
        DrawFromTable(magic, code);
    } catch (const platform::Exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parts = fuzz::SplitParts(fuzz::AsText(data, size), "\n@@\n", 4);
    const platform::Lines treasure = platform::SplitLines(parts[0]);
    const platform::Lines magic = platform::SplitLines(parts[1]);
    const std::string_view field = parts[2];
    const std::string_view feed = parts[3];
    const int kind
        = 1 + static_cast<int>(feed.empty() ? 0 : static_cast<unsigned char>(feed.back()) % TreasureKindCount);

    {
        fuzz::FedRandom fed(feed);
        CheckDraw(treasure, magic, field);
    }
    {
        fuzz::FedRandom fed(feed);
        CheckSearch(treasure, magic, field);
    }
    {
        fuzz::FedRandom fed(feed);
        CheckEntry(treasure, magic, field, kind);
    }
    return 0;
}
