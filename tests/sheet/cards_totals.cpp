// Totals of a sheet: monsters, experience points and coins, per sheet and per monster name, and
// the texts of the status bar and its tooltip.
#include "sheet/Totals.h"

#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "platform/Cp1252.h"
#include "platform/LineFile.h"
#include "sheet/Cards.h"
#include "sheet/SheetChange.h"
#include "sheet/PrintSummary.h"
#include "sheet/SheetDocument.h"
#include "tests/support/Records.h"

#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

using platform::Ansi;
using testing_support::SparseLine;

namespace {

// Text, because a coin box can hold anything the user types. The order is copper, silver, gold,
// platinum, and the empty defaults let a test name only the first ones: {"", "12"} is 12 silver.
struct Coins {
    std::string pc{}, pa{}, po{}, pp{};
};

// A card as the preparation leaves it: ready flag, count, hit points and coin boxes.
std::string Card(const std::string& name, const std::string& xp, const std::string& count,
    const std::string& hitPoints = "", const Coins& coins = {}, const std::string& ready = "O")
{
    // The XP is read from the field named LastStandard. The line stops at 36 fields, just short of
    // the encounter time at index 36.
    return SparseLine({{field::Name, name}, {field::LastStandard, xp}, {field::Ready, ready}, {field::Number, count},
                          {field::HitPoints, hitPoints}, {field::Copper, coins.pc}, {field::Silver, coins.pa},
                          {field::Gold, coins.po}, {field::Platinum, coins.pp}},
        36);
}

// A card chosen but never prepared: the database fields and the title box.
std::string Unprepared(const std::string& name, const std::string& xp)
{
    // With 26 fields the line ends before index 26, so the ready flag is missing altogether rather
    // than empty.
    return SparseLine({{field::Name, name}, {field::LastStandard, xp}, {field::CardLeft, "10"}}, 26);
}

// The second member tells whether the sum was cut off at the largest value. Comparing whole
// amounts therefore also fails on a right number with a wrong flag.
Amount Exactly(std::uint64_t value) { return Amount{value, false}; }
const Amount Saturated{UINT64_MAX, true};

struct XpCase {
    std::string xp;
    // No value means that the XP text can't be read; this differs from 0, which is a valid XP.
    std::optional<std::uint64_t> total = std::nullopt; // for three monsters of 4, 5 and 6 hit points
};

void PrintTo(const XpCase& c, std::ostream* os) { *os << '"' << c.xp << '"'; }

class XpField : public ::testing::TestWithParam<XpCase> { };

TEST_P(XpField, ReadsAsNumberThousandsOrPerHitPoint)
{
    const XpCase& c = GetParam();
    // The hit points add up to 15, so a fixed part counts three times and a part per hit point 15
    // times: "35 + 3/pv" gives 3 * 35 + 3 * 15 = 150.
    const SheetTotals totals = ComputeTotals({Card("Orque", c.xp, "3", "4  5  6")});
    EXPECT_EQ(totals.sheet.monsters, Exactly(3)); // the count reads whatever the XP holds
    if (c.total) {
        EXPECT_EQ(totals.sheet.xp, Exactly(*c.total));
        EXPECT_EQ(totals.sheet.xpCards, 1u);
        EXPECT_EQ(totals.sheet.uncounted, 0u);
    } else {
        EXPECT_EQ(totals.sheet.xp, Exactly(0));
        EXPECT_EQ(totals.sheet.xpCards, 0u);
        // The card is reported as uncounted although its monsters were added: an unreadable XP
        // costs the card its XP only.
        EXPECT_EQ(totals.sheet.uncounted, 1u);
    }
}

// Single spaces may group digits by threes: "1 400" reads, but a double space, "1 40", "1400 000"
// and the \xa0 space do not. Around the plus and the slash spaces are optional, and pv may be in
// capitals. Signs, units and a missing part on either side make the XP unreadable. The \xa0
// literal is split so that its escape doesn't take in the zeros.
INSTANTIATE_TEST_SUITE_P(Shapes, XpField,
    ::testing::Values(XpCase{"15", 45}, XpCase{"0", 0}, XpCase{"007", 21}, XpCase{" 65  ", 195},
        XpCase{"11 000", 33000}, XpCase{"1 400", 4200}, XpCase{"12000", 36000}, XpCase{"1 000 000", 3000000},
        XpCase{"35 + 3/pv", 150}, XpCase{"35+3/pv", 150}, XpCase{"35 +3 / PV", 150}, XpCase{"35 + 0/pv", 105},
        XpCase{"1 400 + 14/pv", 4410}, XpCase{""}, XpCase{" "}, XpCase{Ansi("spécial")}, XpCase{"11  000"},
        XpCase{"1 40"}, XpCase{"1400 000"}, XpCase{"1 0000"}, XpCase{"11.000"},
        XpCase{"11\xa0"
               "000"},
        XpCase{"-15"}, XpCase{"+15"}, XpCase{"$10"}, XpCase{"15 PX"}, XpCase{"35 + 3"}, XpCase{"35 + /pv"},
        XpCase{"+ 3/pv"}, XpCase{"3/pv"}, XpCase{"35 + 3/pv x"}, XpCase{"35 + 2 + 3/pv"}, XpCase{"35 + 3pv"}));

struct ReadyCase {
    std::string line;
    // The card is given as a finished line, so that it can also be cut short before the ready flag
    // or be empty.
    std::optional<std::uint64_t> monsters = std::nullopt; // none: the card is not counted
};

class CardReadiness : public ::testing::TestWithParam<ReadyCase> { };

TEST_P(CardReadiness, OnlyAReadyCardWithAWholeCountIsCounted)
{
    const ReadyCase& c = GetParam();
    const SheetTotals totals = ComputeTotals({c.line});
    EXPECT_EQ(totals.sheet.cards, 1u);
    if (c.monsters) {
        EXPECT_EQ(totals.sheet.monsters, Exactly(*c.monsters));
        // Each ready card of this list is worth 10 XP per monster, so the XP follows from the
        // count.
        EXPECT_EQ(totals.sheet.xp, Exactly(*c.monsters * 10));
        EXPECT_EQ(totals.sheet.countedCards, 1u);
        EXPECT_EQ(totals.sheet.uncounted, 0u);
    } else {
        EXPECT_EQ(totals.sheet.monsters, Exactly(0));
        EXPECT_EQ(totals.sheet.xp, Exactly(0));
        EXPECT_EQ(totals.sheet.coin(Coin::Gold), Exactly(0)); // its boxes are not the prepared ones
        EXPECT_EQ(totals.sheet.countedCards, 0u);
        EXPECT_EQ(totals.sheet.uncounted, 1u);
    }
}

// A count of 0 is whole, so that card is counted. Blanks around a count are allowed but, unlike in
// an XP, thousands are not grouped: "1 000" is refused, as is a number too large. Several refused
// cards carry 50 gold to show that it stays out of the sums.
INSTANTIATE_TEST_SUITE_P(Flags, CardReadiness,
    ::testing::Values(ReadyCase{Card("Orque", "10", "3"), 3}, ReadyCase{Card("Orque", "10", "0"), 0},
        ReadyCase{Card("Orque", "10", " 3"), 3}, ReadyCase{Card("Orque", "10", "-2", "", {"", "", "50"})},
        ReadyCase{Card("Orque", "10", "2d6", "", {"", "", "50"})}, ReadyCase{Card("Orque", "10", "")},
        ReadyCase{Card("Orque", "10", "1 000")}, ReadyCase{Card("Orque", "10", "99999999999")},
        ReadyCase{Card(" ", " ", " ", " ", {" ", " ", " ", " "}, "N")},
        ReadyCase{Card("Orque", "10", "3", "", {"", "", "50"}, "N")},
        ReadyCase{Card("Orque", "10", "3", "", {"", "", "50"}, "o")},
        ReadyCase{Card("Orque", "10", "3", "", {"", "", "50"}, "")}, ReadyCase{Unprepared("Orque", "10")},
        ReadyCase{SparseLine({{field::Name, "Orque"}, {field::LastStandard, "10"}})}, ReadyCase{""}));

struct HitPointCase {
    std::string count, hitPoints;
    // No value means that the card must be reported as uncounted. An expected 0 is a real total,
    // as for a count of 0 with no hit points.
    std::optional<std::uint64_t> xp = std::nullopt; // XP "10 + 2/pv"
};

class PerHitPoint : public ::testing::TestWithParam<HitPointCase> { };

TEST_P(PerHitPoint, NeedsOneWholeHitPointValuePerMonster)
{
    const HitPointCase& c = GetParam();
    const SheetTotals totals = ComputeTotals({Card("Ogre", "10 + 2/pv", c.count, c.hitPoints)});
    EXPECT_EQ(totals.sheet.uncounted, c.xp ? 0u : 1u);
    EXPECT_EQ(totals.sheet.xp, Exactly(c.xp.value_or(0)));
}

// For two monsters with 25 and 31 hit points the total is 2 * 10 + 2 * 56 = 132, whatever the
// blanks between and around the values. One value too few or too many makes the XP unreadable, as
// does one that is no whole number, because the sum would then not match the monsters.
INSTANTIATE_TEST_SUITE_P(Lists, PerHitPoint,
    ::testing::Values(HitPointCase{"2", "25  31", 20 + 2 * 56}, HitPointCase{"2", "25 31", 132},
        HitPointCase{"2", " 25  31 ", 132}, HitPointCase{"1", "41", 10 + 82}, HitPointCase{"0", "", 0},
        HitPointCase{"2", "25"}, HitPointCase{"2", "25  31  7"}, HitPointCase{"2", ""}, HitPointCase{"2", "25  x"},
        HitPointCase{"2", "25  -3"}, HitPointCase{"1", " "}));

TEST(CoinTotals, AddPlainNumbersOfEachKindAndSkipText)
{
    // The readable boxes use plain digits, grouped thousands and outer blanks; the others hold
    // words, a double space or a decimal comma and must add nothing.
    const platform::Lines sheet = {
        Card("Gobelin", "15", "6", "", {"120", "", "35", ""}),
        Card("Ogre", "270", "2", "", {"", "1 450", " 80 ", "beaucoup"}),
        Card("Dragon", "17 000", "1", "", {"5000", "12 000", "3 500", "400"}),
        Card("Troll", "1 400", "1", "", {Ansi("une poignée"), "1  000", "1,5", "7"}),
    };
    const SheetTotals totals = ComputeTotals(sheet);
    // Coins are added once per card and not per monster: copper is 120 + 5000 = 5120 although the
    // first card has 6 goblins. Gold is 35 + 80 + 3500 = 3615, with "1,5" left out.
    EXPECT_EQ(totals.sheet.coin(Coin::Copper), Exactly(5120));
    EXPECT_EQ(totals.sheet.coin(Coin::Silver), Exactly(13450));
    EXPECT_EQ(totals.sheet.coin(Coin::Gold), Exactly(3615));
    EXPECT_EQ(totals.sheet.coin(Coin::Platinum), Exactly(407));
    EXPECT_EQ(totals.sheet.uncounted, 0u); // text in a coin box leaves the card counted
    EXPECT_EQ(totals.sheet.monsters, Exactly(10));
}

TEST(CardGroups, OneGroupPerNameByteForByteInOrderOfFirstCard)
{
    // Names that differ only in case or by a trailing space form groups of their own. The last
    // line has an encounter time, which is shown in the title but is no part of the name, so it
    // joins the first group.
    const platform::Lines sheet = {
        Card("Gobelin", "15", "6", "", {"120"}),
        Card("Orque", "15", "4"),
        Card("Gobelin", "15", "2", "", {"", "12"}),
        Card("gobelin", "15", "1"),
        Card("Gobelin ", "15", "1"),
        Unprepared("Orque", "15"),
        Card("", "5", "1"),
        SparseLine({{field::Name, "Gobelin"}, {field::EncounterTime, Ansi("Jour 1 à 15 h")}}, 37),
    };
    const SheetTotals totals = ComputeTotals(sheet);
    std::vector<std::string> names;
    for (const CardGroup& group : totals.groups) names.push_back(group.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Gobelin", "Orque", "gobelin", "Gobelin ", ""}));

    // Two prepared cards give 6 + 2 = 8 monsters and 8 * 15 = 120 XP. The third card adds to the
    // number of cards and of uncounted ones only.
    const CardTotals& gobelins = totals.groups[0].totals;
    EXPECT_EQ(gobelins.cards, 3u);
    EXPECT_EQ(gobelins.monsters, Exactly(8));
    EXPECT_EQ(gobelins.xp, Exactly(120));
    EXPECT_EQ(gobelins.coin(Coin::Copper), Exactly(120));
    EXPECT_EQ(gobelins.coin(Coin::Silver), Exactly(12));
    EXPECT_EQ(gobelins.uncounted, 1u); // the one met by time, not prepared
    const CardTotals& orques = totals.groups[1].totals;
    EXPECT_EQ(orques.cards, 2u);
    EXPECT_EQ(orques.monsters, Exactly(4));
    EXPECT_EQ(orques.uncounted, 1u);

    EXPECT_EQ(totals.sheet.cards, sheet.size());
    // 6 + 4 + 2 + 1 + 1 + 1 = 15 over all groups; the two cards that are not prepared add none.
    EXPECT_EQ(totals.sheet.monsters, Exactly(15));
    EXPECT_EQ(totals.sheet.uncounted, 2u);
}

TEST(TotalsOverflow, SumsStopAtTheLargestValueInsteadOfWrapping)
{
    // The largest 64-bit value, 2^64 - 1, with its thousands grouped as the texts write it.
    const std::string largest = "18 446 744 073 709 551 615";
    // Each step alone: a number too long, a product, a sum of cards, a sum of hit points.
    const std::vector<platform::Lines> sheets = {
        {Card("Dragon", "99 999 999 999 999 999 999", "1")},
        {Card("Dragon", "100 000 000 000 000", "2000000000")},
        platform::Lines(20, Card("Dragon", "1 000 000 000 000 000 000", "1")),
        {Card("Dragon", "0 + 9 223 372 036 854 775 808/pv", "2", "1  1")},
        {Card("Dragon", "0 + 1/pv", "2", "18446744073709551615  1")},
    };
    // The sheets pass the limit by various ways: 20 cards of 10^18 make 2 * 10^19, above about 1.8
    // * 10^19, and 2^63 per hit point for 2 hit points makes exactly 2^64, one too many. Each must
    // end with the flag set in both the sheet and its group.
    for (const platform::Lines& sheet : sheets) {
        const SheetTotals totals = ComputeTotals(sheet);
        EXPECT_EQ(totals.sheet.xp, Saturated) << sheet.front();
        EXPECT_EQ(totals.groups.front().totals.xp, Saturated);
        const std::string text = TotalsStatusText(totals);
        EXPECT_NE(text.find(Ansi(" · plus de ") + largest + " PX"), std::string::npos) << text;
    }
}

TEST(TotalsOverflow, AFullSheetOfHugeNumbersNeverShowsANegativeTotal)
{
    const std::string huge = "9 999 999 999 999";
    // The worst case a sheet can hold: as many cards as allowed, each with the largest 32-bit
    // signed count and 13-digit numbers throughout.
    const platform::Lines sheet(MaxSheetCards, Card("Dragon", huge, "2147483647", "", {huge, huge, huge, huge}));
    const SheetTotals totals = ComputeTotals(sheet);
    // Only the XP passes the limit, since it multiplies two large numbers. Monsters and coins are
    // plain sums that still fit, so they must stay exact and not be flagged.
    EXPECT_EQ(totals.sheet.monsters, Exactly(2147483647ULL * MaxSheetCards));
    EXPECT_EQ(totals.sheet.xp, Saturated);
    for (std::size_t k = 0; k < CoinKinds; ++k)
        EXPECT_EQ(totals.sheet.coins[k], Exactly(9999999999999ULL * MaxSheetCards));
    const std::string text = TotalsStatusText(totals);
    // A sum that wrapped into a signed number would show up as a minus sign.
    EXPECT_EQ(text.find('-'), std::string::npos) << text;
    EXPECT_NE(text.find("plus de 18 446 744 073 709 551 615 PX"), std::string::npos) << text;
}

TEST(TotalsOverflow, SaturatedCoinsShowAsMoreThanTheLargest)
{
    const std::string largest = "18 446 744 073 709 551 615";
    // One card alone would still be exact, as its gold is the largest value itself; the second one
    // takes the sum past it. Monsters and XP stay small, so only the gold gets "plus de".
    const SheetTotals totals = ComputeTotals(platform::Lines(2, Card("Dragon", "1", "1", "", {"", "", largest})));
    EXPECT_EQ(totals.sheet.coin(Coin::Gold), Saturated);
    EXPECT_EQ(TotalsStatusText(totals), Ansi("2 monstres · 2 PX · plus de ") + largest + " PO");
}

// The text of what names the case, and status and detail are the two texts expected for the same
// sheet.
struct TextCase {
    const char* what;
    platform::Lines sheet;
    std::string status, detail;
};

class TotalsTexts : public ::testing::TestWithParam<TextCase> { };

TEST_P(TotalsTexts, StatusLineAndOneTooltipLinePerGroup)
{
    const TextCase& c = GetParam();
    const SheetTotals totals = ComputeTotals(c.sheet);
    EXPECT_EQ(TotalsStatusText(totals), c.status);
    EXPECT_EQ(TotalsDetailText(totals), c.detail);
}

// The status line shows the XP even when none was read, while a group's line leaves it out:
// compare "0 PX" for the second Ogre case with "Ogre × 2 : 1 non compté". In the case before it,
// the card with a count of 0 has a readable XP, so "0 PX" does appear. A group with no counted
// card has no "× n" either. In the last case 120 + 2 800 + 530 gives the 3 450 XP.
INSTANTIATE_TEST_SUITE_P(Sheets, TotalsTexts,
    ::testing::Values(TextCase{"empty", {}, "Feuille vide", ""},
        TextCase{"one monster", {Card("Orque", "15", "1")}, Ansi("1 monstre · 15 PX"), Ansi("Orque × 1 : 15 PX")},
        TextCase{"nothing counted", {Unprepared("Orque", "15"), Card("Loup-garou", "420", " ", " ", {}, "N")},
            Ansi("0 monstre · 0 PX · 2 non comptés"), Ansi("Orque : 1 non compté\nLoup-garou : 1 non compté")},
        TextCase{"an unreadable XP beside a readable one",
            {Card("Ogre", Ansi("spécial"), "2", "", {"", "7"}), Card("Ogre", "270", "0")},
            Ansi("2 monstres · 0 PX · 7 PA · 1 non compté"), Ansi("Ogre × 2 : 0 PX, 7 PA, 1 non compté")},
        TextCase{"an unreadable XP alone", {Card("Ogre", Ansi("spécial"), "2")},
            Ansi("2 monstres · 0 PX · 1 non compté"), Ansi("Ogre × 2 : 1 non compté")},
        TextCase{"every coin, the most valuable first",
            {Card("Dragon rouge", "17 000", "1", "98", {"5000", "12000", "3500", "400"})},
            Ansi("1 monstre · 17 000 PX · 400 PP/PE, 3 500 PO, 12 000 PA, 5 000 PC"),
            Ansi("Dragon rouge × 1 : 17 000 PX, 400 PP/PE, 3 500 PO, 12 000 PA, 5 000 PC")},
        TextCase{"groups",
            {Card("Gobelin", "15", "6", "", {"", "12"}), Card("Ogre", "1 400", "2", "", {"", "28", "120"}),
                Card("Gobelin", "15", "2"), Unprepared("Orque", "15"), Unprepared("Orque", "15"),
                Unprepared("Troll", "15"), Card("", "265", "2")},
            Ansi("12 monstres · 3 450 PX · 120 PO, 40 PA · 3 non comptés"),
            Ansi("Gobelin × 8 : 120 PX, 12 PA\nOgre × 2 : 2 800 PX, 120 PO, 28 PA\nOrque : 2 non comptés\n"
                 "Troll : 1 non compté\n(sans nom) × 2 : 530 PX")}),
    [](const auto& info) {
        std::string name;
        // GoogleTest refuses blanks in test names, so other characters become underscores. The
        // cast is needed because isalnum is undefined for a negative char.
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(TotalsTexts, TheTooltipStopsAfterItsGroupsAndTellsHowManyMore)
{
    // No name left out, one and many: no extra line, a singular text, and a plural one with its
    // thousands grouped.
    for (std::size_t more : {std::size_t{0}, std::size_t{1}, std::size_t{1234}}) {
        platform::Lines sheet;
        // Each card has a name of its own, so the number of cards is the number of groups.
        for (std::size_t i = 0; i < MaxDetailGroups + more; ++i)
            sheet.push_back(Card("M" + std::to_string(i), "1", "1"));
        const std::string detail = TotalsDetailText(ComputeTotals(sheet));
        std::vector<std::string> lines;
        // Splits at line breaks and keeps what follows the last one, so a stray break at the end
        // of the tooltip would count as one more, empty line.
        for (std::size_t start = 0;;) {
            const std::size_t end = detail.find('\n', start);
            lines.push_back(detail.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        ASSERT_EQ(lines.size(), MaxDetailGroups + (more > 0 ? 1 : 0)) << more;
        EXPECT_EQ(lines.front(), Ansi("M0 × 1 : 1 PX"));
        EXPECT_EQ(lines[MaxDetailGroups - 1], Ansi("M") + std::to_string(MaxDetailGroups - 1) + Ansi(" × 1 : 1 PX"));
        if (more == 1) {
            EXPECT_EQ(lines.back(), Ansi("… et 1 autre nom de monstre"));
        } else if (more == 1234) {
            EXPECT_EQ(lines.back(), Ansi("… et 1 234 autres noms de monstres"));
        }
    }
}

// The totals a document keeps as it changes read as the totals computed afresh from its lines.
void ExpectAsComputedAfresh(const SheetDocument& document, const std::string& after)
{
    // The reference is computed from the lines alone, without any memory of the changes that led
    // to them.
    const SheetTotals afresh = ComputeTotals(document.Lines());
    const RunningTotals& kept = document.Totals();
    EXPECT_EQ(kept.StatusText(), TotalsStatusText(afresh)) << after;
    EXPECT_EQ(kept.DetailText(), TotalsDetailText(afresh)) << after;
    // The detail text stops after a number of groups, so a wrong group beyond it would go unseen
    // there; the number of groups is compared as well.
    EXPECT_EQ(kept.Groups(), afresh.groups.size()) << after;
    const CardTotals sheet = kept.Sheet();
    EXPECT_EQ(sheet.monsters, afresh.sheet.monsters) << after;
    EXPECT_EQ(sheet.xp, afresh.sheet.xp) << after;
    EXPECT_EQ(sheet.coins, afresh.sheet.coins) << after;
    EXPECT_EQ(sheet.cards, afresh.sheet.cards) << after;
    EXPECT_EQ(sheet.countedCards, afresh.sheet.countedCards) << after;
    EXPECT_EQ(sheet.xpCards, afresh.sheet.xpCards) << after;
    EXPECT_EQ(sheet.uncounted, afresh.sheet.uncounted) << after;
}

using Step = std::function<void(SheetDocument&)>;

// The step runs after this function has returned, so the lines are captured by value. The change
// is built only then, from the document as it stands at that point of the sequence.
Step Add(platform::Lines lines)
{
    return [lines](SheetDocument& d) { d.Apply(AppendChange(d.Lines(), lines, "ajout")); };
}
Step Erase(std::size_t i)
{
    return [i](SheetDocument& d) { d.Apply(EraseChange(d.Lines(), i, "suppression")); };
}
Step Duplicate(std::size_t i)
{
    return [i](SheetDocument& d) { d.Apply(DuplicateChange(d.Lines(), i, "copie")); };
}
Step Move(std::size_t i, bool up)
{
    return [i, up](SheetDocument& d) {
        SheetChange change;
        // MoveChange fills the change and tells whether the move is possible. A failed ASSERT
        // leaves this lambda only, so the sequence would go on without the move being applied.
        ASSERT_TRUE(MoveChange(d.Lines(), i, up, change, "déplacement"));
        d.Apply(std::move(change));
    };
}
// Card i prepared again (or edited) into this line.
Step Prepare(std::size_t i, std::string line)
{
    return [i, line](SheetDocument& d) { d.Apply(ReplaceChange(d.Lines(), i, line, "préparation")); };
}
Step Undo()
{
    // A null result fails the step: a sequence that undoes more than it did is a mistake in the
    // test and must not pass as a step without effect.
    return [](SheetDocument& d) { ASSERT_NE(d.Undo(), nullptr); };
}
Step Redo()
{
    return [](SheetDocument& d) { ASSERT_NE(d.Redo(), nullptr); };
}
Step Open(platform::Lines lines)
{
    // Replaces the whole sheet instead of applying a change, so totals kept from the previous
    // lines must not leak into the new ones.
    return [lines](SheetDocument& d) { d.Reset(lines); };
}

platform::Lines ManyNames(int count)
{
    platform::Lines lines;
    // Different names give one group each, and 3 gold per card makes a lost or doubled card
    // visible in the coins too.
    for (int k = 0; k < count; ++k) lines.push_back(Card("Monstre " + std::to_string(k), "10", "1", "", {"", "", "3"}));
    return lines;
}

struct Sequence {
    const char* name;
    platform::Lines opened;
    std::vector<Step> steps;
};

TEST(RunningTotals, FollowEverySequenceOfChangesAsIfComputedAfresh)
{
    const std::string orcs = Card("Orque", "15", "3", "", {"10", "", "5"});
    const std::string goblin = Card("Gobelin", "7", "2");
    const std::string ogre = Card("Ogre", "10 + 2/pv", "2", "4  6");
    // Has the name of the orcs above but isn't ready, so a group can hold counted and uncounted
    // cards and a card can pass from one state to the other.
    const std::string unready = Card("Orque", "15", "4", "", {}, "N");
    const std::string unnamed = Card("", "5", "1");
    // One such card is exact, but two make 2 * 10^19 and pass the limit. Deleting one must bring
    // the exact 10^19 back, which can't be had by subtracting from a sum already cut off.
    const std::string huge = Card("Titan", "10 000 000 000 000 000 000", "1");
    const std::string beyond = Card("Titan", "18446744073709551615", "2"); // saturated by itself
    // Indexes refer to the sheet as the earlier steps left it. After orcs, goblin, ogre, orcs,
    // moving card 0 down puts the goblin first, so the groups change order although no total does.
    // In the last sequence the orcs go card by card until their group disappears, and three undos
    // must bring it back in its old place.
    const std::vector<Sequence> sequences = {
        {"added, then undone and redone", {}, {Add({orcs, goblin}), Add({ogre}), Undo(), Undo(), Redo(), Redo()}},
        {"deleted from the middle and the ends", {orcs, goblin, ogre, unready, unnamed},
            {Erase(2), Erase(0), Erase(2), Undo(), Undo(), Erase(1), Undo()}},
        {"moved, which changes the order of the groups", {orcs, goblin, ogre, orcs},
            {Move(0, false), Move(1, false), Move(3, true), Undo(), Move(1, true)}},
        {"prepared and edited", {unready, Unprepared("Gobelin", "7"), unnamed},
            {Prepare(0, orcs), Prepare(1, goblin), Prepare(2, Card("Ogre", "abc", "1")), Undo(), Prepare(1, unnamed)}},
        {"duplicated and undone after", {orcs, ogre}, {Duplicate(0), Duplicate(2), Undo(), Erase(0), Undo(), Redo()}},
        {"a sum past the largest value, then back under it", {huge},
            {Add({huge}), Add({beyond}), Erase(2), Erase(0), Undo(), Undo(), Prepare(0, goblin)}},
        {"opened over a sheet with a history", {orcs, goblin},
            {Add({ogre}), Open({ogre, unnamed, huge}), Erase(0), Open({}), Add({unready})}},
        {"more names than the detail shows", ManyNames(45),
            {Move(0, false), Erase(3), Add(ManyNames(2)), Move(44, true), Undo(), Erase(0), Erase(0), Erase(0),
                Erase(0), Erase(0), Undo()}},
        {"every card of a group goes, and it comes back", {orcs, goblin, orcs},
            {Erase(0), Erase(1), Erase(0), Undo(), Undo(), Undo()}},
    };
    for (const Sequence& sequence : sequences) {
        // Each sequence has a document of its own, so no undo can reach into the history of the
        // one before.
        SheetDocument document;
        document.Reset(sequence.opened);
        ExpectAsComputedAfresh(document, std::string(sequence.name) + ", opened");
        for (std::size_t k = 0; k < sequence.steps.size(); ++k) {
            sequence.steps[k](document);
            // Checked after every step and not only at the end, because an undo could hide an
            // error made by the step it takes back. The step number in the message tells where the
            // totals went astray.
            ExpectAsComputedAfresh(document, std::string(sequence.name) + ", step " + std::to_string(k + 1));
        }
    }
}

TEST(ShippedData, TheExampleSheetAddsUp)
{
    // The path is built from the source folder given at compile time, so the test doesn't depend
    // on the folder it is run from.
    const SheetTotals totals
        = ComputeTotals(platform::ReadDataLines(std::string(QUELOR_SOURCE_DIR) + "/data/Exemple.mst"));
    EXPECT_EQ(TotalsStatusText(totals),
        Ansi("13 monstres · 19 225 PX · 400 PP/PE, 3 890 PO, 12 450 PA, 5 120 PC · 3 non comptés"));
    EXPECT_EQ(totals.groups.size(), 8u);
}

TEST(ShippedData, EveryXpOfTheDatabaseReads)
{
    const platform::Lines database = platform::ReadDataLines(std::string(QUELOR_SOURCE_DIR) + "/data/Monstres.Dat");
    // An empty file would let the loop below pass without checking a single record.
    ASSERT_FALSE(database.empty());
    for (const std::string& record : database) {
        const std::string xp = GetField(record, field::LastStandard);
        // The card has one monster and no hit points, so an XP that counts per hit point would be
        // reported as uncounted: the test holds the database to XP values that are plain numbers.
        const SheetTotals totals = ComputeTotals({Card(GetField(record, field::Name), xp, "1")});
        EXPECT_EQ(totals.sheet.uncounted, 0u) << xp;
        EXPECT_GT(totals.sheet.xp.value, 0u) << xp;
    }
}

} // namespace

// The printed summary: each zone (the cards above the first apart) then the whole sheet, with the
// totals its header shows, the party's share, gems and art objects, and the magic items by name.
TEST(PrintSummary, EachZoneThenTheWholeSheetWithItsTreasure)
{
    // Built field by field, because Card has no parameters for gems, art objects and magic items.
    const std::string goule = SparseLine({{field::Name, "Goule"}, {field::LastStandard, "65"}, {field::Ready, "O"},
                                             {field::Number, "4"}, {field::Gold, "120"}, {field::Gems, "3"},
                                             {field::Art, "1"}, {field::MagicItems, "Potion de soins ; Anneau"}},
        36);
    // Card 1 stands above the first zone, card 3 in Crypte, and Tour has none; the indexes in the
    // expected texts refer to these places. The party line gives the 4 characters passed to the
    // totals texts.
    const platform::Lines sheet = {
        SparseLine({{0, "Groupe : 4 personnages"}, {field::Number, "4"}, {field::Kind, "Groupe"}}, field::Kind + 1),
        Card("Rat", "7", "2"),
        SparseLine({{0, "Crypte"}, {field::Kind, "Zone"}}, field::Kind + 1),
        goule,
        SparseLine({{0, "Tour"}, {field::Kind, "Zone"}}, field::Kind + 1),
    };
    std::vector<std::string> texts;
    // The mark folds the heading flag into the text, so one comparison covers the wording, the
    // order and which lines are headings.
    for (const SummaryLine& line : SheetSummary(sheet)) texts.push_back((line.heading ? "# " : "") + line.text);
    // The gems line appears only where there is something to list, while the magic items line is
    // there for each part, with "aucun" when empty. Each zone's totals are those of its cards
    // alone, computed here from one line, and the whole sheet uses SheetTotalsText instead of
    // ZoneTotalsText.
    const std::vector<std::string> expected
        = {"# Hors zone", ZoneTotalsText(ComputeTotals({sheet[1]}).sheet, 4), "Objets magiques : aucun", "# Crypte",
            ZoneTotalsText(ComputeTotals({sheet[3]}).sheet, 4), Ansi("Gemmes : 3 · Objets d'art : 1"),
            "Objets magiques : Potion de soins ; Anneau", "# Tour", Ansi("Aucun monstre"), "Objets magiques : aucun",
            "# Toute la feuille", SheetTotalsText(ComputeTotals(sheet).sheet, 4), Ansi("Gemmes : 3 · Objets d'art : 1"),
            "Objets magiques : Potion de soins ; Anneau"};
    EXPECT_EQ(texts, expected);
    // The expected totals come from the same function as the summary, so both could lose the
    // party's share and still agree. This looks for it directly in Crypte's totals, the second
    // line of that zone.
    EXPECT_NE(texts[4].find("PX par personnage"), std::string::npos) << texts[4];
    // Without zones, the whole sheet alone.
    EXPECT_EQ(SheetSummary({sheet[1]}).front().text, "Toute la feuille");
}
