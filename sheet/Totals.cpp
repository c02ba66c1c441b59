/*
 * Adds up the monsters, experience, coins and uncounted cards of a sheet, and words the results in
 * French. CardOf turns one line into a CardTotals, and both ways of summing rest on it:
 * ComputeTotals walks the whole sheet once, while RunningTotals keeps a share for each line and,
 * on an edit, takes out the old shares and puts in the new. Its sums are wider than an Amount so
 * that a removal can undo an addition exactly. Splice must be called with the sheet already
 * changed and in step with its own lines, since cards and zones are found by line number. The text
 * functions read only finished totals.
 */
#include "sheet/Totals.h"

#include "common/MonsterRecord.h"
#include "common/Numbers.h"
#include "common/RecordView.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr std::uint64_t MaxAmount = std::numeric_limits<std::uint64_t>::max();
// Number casts an amount to std::size_t for printing; with a narrower type the high digits would
// be lost without a sign.
static_assert(sizeof(std::size_t) >= sizeof(std::uint64_t), "GroupedNumber must hold every total");

// The test divides instead of multiplying, so it cannot overflow itself. A factor of 0 gives an
// exact 0 even from a saturated amount.
Amount Times(Amount a, std::uint64_t factor)
{
    if (factor != 0 && a.value > MaxAmount / factor) return Amount{MaxAmount, true};
    return Amount{a.value * factor, a.saturated && factor != 0};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Strips spaces alone: a tab stays in the text and makes ReadAmount refuse it. The result is a
// view into the caller's text.
std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Digits, or groups of digits apart by one space, the first of one to three digits and each
// other of three ("11 000"), as the data writes thousands. Spaces around are ignored.
std::optional<Amount> ReadAmount(std::string_view text)
{
    text = Trimmed(text);
    if (text.empty()) return std::nullopt;
    const bool grouped = text.find(' ') != std::string_view::npos;
    Amount amount;
    std::size_t groupLength = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ') {
            // The index equals groupLength only at the first space, so the first group may have
            // one to three digits and later ones need three. In "1 00 000" the second space comes
            // at index 4 with groupLength 2, and the text is refused; two spaces in a row fail on
            // a length of 0.
            if (groupLength == 0 || groupLength > 3 || (i > groupLength && groupLength != 3)) return std::nullopt;
            groupLength = 0;
            continue;
        }
        if (!IsDigit(c)) return std::nullopt;
        ++groupLength;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests for overflow before the multiplication. A saturated amount stays at the largest
        // value, yet the loop goes on, so that a bad character further along still refuses the
        // text.
        if (amount.saturated || amount.value > (MaxAmount - digit) / 10)
            amount = Amount{MaxAmount, true};
        else
            amount.value = amount.value * 10 + digit;
    }
    // The last group has no space after it, so its length is checked here. Digits without any
    // space may be of any length.
    if (grouped && groupLength != 3) return std::nullopt;
    return amount;
}

// An XP field: N, or N "+" M "/pv" (spaces free around each part, "pv" in any case).
struct Experience {
    Amount perMonster;
    std::optional<Amount> perHitPoint;
};

// Splits at the first "+", then peels "pv" and "/" off the end of the right part. "10 + 2 /PV"
// leaves "2 ", which ReadAmount trims, giving 10 per monster and 2 per hit point. A second "+"
// ends up in the right part and is refused there as not a digit.
std::optional<Experience> ReadExperience(std::string_view text)
{
    const std::size_t plus = text.find('+');
    if (plus == std::string_view::npos) {
        const auto n = ReadAmount(text);
        if (!n) return std::nullopt;
        return Experience{*n, std::nullopt};
    }
    std::string_view rest = Trimmed(text.substr(plus + 1));
    // Keeps rest.size() - 2 below from wrapping round when little or nothing follows the "+".
    if (rest.size() < 2) return std::nullopt;
    const std::string_view unit = rest.substr(rest.size() - 2);
    if ((unit[0] != 'p' && unit[0] != 'P') || (unit[1] != 'v' && unit[1] != 'V')) return std::nullopt;
    rest = Trimmed(rest.substr(0, rest.size() - 2));
    if (rest.empty() || rest.back() != '/') return std::nullopt;
    const auto n = ReadAmount(text.substr(0, plus));
    const auto m = ReadAmount(rest.substr(0, rest.size() - 1));
    if (!n || !m) return std::nullopt;
    return Experience{*n, *m};
}

// The hit points of a card: whole numbers apart by spaces (the draw puts two); their sum when
// there is exactly one for each monster.
std::optional<Amount> HitPointSum(std::string_view text, int count)
{
    // A space parts two monsters here, not thousands: "11 000" reads as two values, 11 and 0. With
    // a count of 0, an empty field is valid and sums to 0.
    Amount sum;
    int values = 0;
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i == text.size()) break;
        const std::size_t end = std::min(text.find(' ', i), text.size());
        const auto value = ReadAmount(text.substr(i, end - i));
        if (!value) return std::nullopt;
        sum.add(*value);
        ++values;
        i = end;
    }
    if (values != count) return std::nullopt;
    return sum;
}

// Fills the totals of a single card, so cards is 1 and every other count is 0 or 1. A card can be
// in both countedCards and uncounted: its monsters and coins are known but its experience is not.
CardTotals CardOf(const RecordView& fields)
{
    CardTotals card;
    card.cards = 1;
    int count = 0;
    // Without a usable number nothing else on the card is read: monsters, experience and coins
    // stay at zero and the card is only reported as uncounted.
    if (!fields.IsReady() || !TryStrToInt(fields.Number(), count) || count < 0) {
        card.uncounted = 1;
        return card;
    }
    card.countedCards = 1;
    card.monsters.value = static_cast<std::uint64_t>(count);
    // The position in this array is the index into card.coins, and CoinTexts reads the amounts
    // back by Coin, so the two orders must agree.
    const std::array<std::string_view, CoinKinds> coins{
        fields.Copper(), fields.Silver(), fields.Gold(), fields.Platinum()};
    // Coins are taken as the card gives them, not multiplied by the number of monsters. A field
    // that cannot be read leaves zero and does not make the card uncounted.
    for (std::size_t k = 0; k < CoinKinds; ++k)
        if (const auto amount = ReadAmount(coins[k])) card.coins[k] = *amount;

    const auto experience = ReadExperience(fields.Xp());
    std::optional<Amount> xp;
    if (experience) {
        // For "15 + 2/pv", three monsters and hit points "4 6 5", this gives 45 and the hit points
        // add 2 times 15, so 75 in all.
        xp = Times(experience->perMonster, static_cast<std::uint64_t>(count));
        if (experience->perHitPoint) {
            const auto hitPoints = HitPointSum(fields.HitPoints(), count);
            if (hitPoints) {
                xp->add(Times(*experience->perHitPoint, hitPoints->value));
                // Times sees only the value of the sum, so the mark that it was capped has to be
                // carried over by hand. At 0 per hit point the product is exactly 0 whatever the
                // sum, and stays unmarked.
                if (hitPoints->saturated && experience->perHitPoint->value != 0) xp->saturated = true;
            } else {
                // Hit points that do not match the number of monsters void the whole experience,
                // the part per monster too, rather than show a total that is too low.
                xp.reset();
            }
        }
    }
    if (xp) {
        card.xp = *xp;
        card.xpCards = 1;
    } else {
        card.uncounted = 1;
    }
    return card;
}

void Add(CardTotals& to, const CardTotals& card)
{
    to.monsters.add(card.monsters);
    to.xp.add(card.xp);
    for (std::size_t k = 0; k < CoinKinds; ++k) to.coins[k].add(card.coins[k]);
    to.cards += card.cards;
    to.countedCards += card.countedCards;
    to.xpCards += card.xpCards;
    to.uncounted += card.uncounted;
}

std::string Number(const Amount& amount)
{
    const std::string digits = platform::GroupedNumber(static_cast<std::size_t>(amount.value));
    return amount.saturated ? "plus de " + digits : digits;
}

// French keeps the singular for 0 and 1.
bool Plural(const Amount& amount) { return amount.saturated || amount.value > 1; }

std::string MonstersText(const Amount& monsters)
{
    return Number(monsters) + (Plural(monsters) ? " monstres" : " monstre");
}

std::string UncountedText(std::size_t cards)
{
    return platform::GroupedNumber(cards) + platform::Ansi(cards > 1 ? " non comptés" : " non compté");
}

// The coins present, the most valuable first: "120 PO, 40 PA".
std::vector<std::string> CoinTexts(const CardTotals& totals)
{
    struct Kind {
        Coin coin;
        const char* suffix;
    };
    static constexpr Kind order[]
        = {{Coin::Platinum, " PP/PE"}, {Coin::Gold, " PO"}, {Coin::Silver, " PA"}, {Coin::Copper, " PC"}};
    std::vector<std::string> texts;
    for (const Kind& kind : order) {
        const Amount& amount = totals.coin(kind.coin);
        // Kinds at zero are left out, so the list may be empty and callers must cope with that.
        if (amount.value != 0) texts.push_back(Number(amount) + kind.suffix);
    }
    return texts;
}

std::string Joined(const std::vector<std::string>& parts, const std::string& between)
{
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += between;
        text += part;
    }
    return text;
}

// The detail of the groups shown, of count groups in all.
std::string DetailOf(const std::vector<CardGroup>& shown, std::size_t count)
{
    std::string text;
    for (const CardGroup& group : shown) {
        const CardTotals& t = group.totals;
        std::string line = group.name.empty() ? "(sans nom)" : group.name;
        // The number is left off when no card of the name could be counted, as the zero in the
        // totals would then read as a real count.
        if (t.countedCards > 0) line += platform::Ansi(" × ") + Number(t.monsters);
        std::vector<std::string> parts;
        if (t.xpCards > 0) parts.push_back(Number(t.xp) + " PX");
        for (std::string& coins : CoinTexts(t)) parts.push_back(std::move(coins));
        if (t.uncounted > 0) parts.push_back(UncountedText(t.uncounted));
        if (!parts.empty()) line += " : " + Joined(parts, ", ");
        if (!text.empty()) text += '\n';
        text += line;
    }
    if (const std::size_t more = count - shown.size(); more > 0)
        text += platform::Ansi("\n… et ") + platform::GroupedNumber(more)
            + (more > 1 ? " autres noms de monstres" : " autre nom de monstre");
    return text;
}

} // namespace

// The mark is sticky: once either side is saturated the sum stays so. The comparison subtracts
// first, because value + other.value could wrap round.
void Amount::add(Amount other)
{
    saturated = saturated || other.saturated;
    if (other.value > MaxAmount - value) {
        value = MaxAmount;
        saturated = true;
    } else {
        value += other.value;
    }
}

SheetTotals ComputeTotals(const platform::Lines& sheet)
{
    SheetTotals totals;
    // Views into the sheet's lines: the index lives no longer than the call.
    std::unordered_map<std::string_view, std::size_t> groupOfName;
    groupOfName.reserve(sheet.size());
    for (const std::string& line : sheet) {
        const RecordView fields(line);
        if (!fields.IsCard()) continue; // a zone's head or the party counts as nothing
        // The index is the group's place in totals.groups, so groups come out in the order their
        // names first appear in the sheet.
        const auto [found, added] = groupOfName.try_emplace(fields.Name(), totals.groups.size());
        if (added) totals.groups.push_back(CardGroup{std::string(fields.Name()), {}});
        const CardTotals card = CardOf(fields);
        Add(totals.groups[found->second].totals, card);
        Add(totals.sheet, card);
    }
    return totals;
}

namespace {

std::string CardsText(const CardTotals& cards, int party)
{
    std::vector<std::string> parts{MonstersText(cards.monsters), Number(cards.xp) + " PX"};
    if (const std::string coins = Joined(CoinTexts(cards), ", "); !coins.empty()) parts.push_back(coins);
    if (cards.uncounted > 0) parts.push_back(UncountedText(cards.uncounted));
    // The test on party also guards the division, and a party of 0 is how TotalsStatusText asks
    // for no share. The share is rounded down: 1000 PX among 3 gives 333. It is left out when no
    // card's experience is known.
    if (party > 0 && cards.xpCards > 0)
        parts.push_back(Number(Amount{cards.xp.value / static_cast<std::uint64_t>(party), cards.xp.saturated})
            + " PX par personnage");
    return Joined(parts, platform::Ansi(" · "));
}

} // namespace

std::string TotalsStatusText(const SheetTotals& totals) { return SheetTotalsText(totals.sheet, 0); }

std::string ZoneTotalsText(const CardTotals& totals, int party)
{
    return totals.cards == 0 ? std::string("Aucun monstre") : CardsText(totals, party);
}

std::string SheetTotalsText(const CardTotals& totals, int party)
{
    return totals.cards == 0 ? std::string("Feuille vide") : CardsText(totals, party);
}

std::string TotalsDetailText(const SheetTotals& totals)
{
    const std::size_t shown = std::min(totals.groups.size(), MaxDetailGroups);
    const std::vector<CardGroup> first(
        totals.groups.begin(), totals.groups.begin() + static_cast<std::ptrdiff_t>(shown));
    return DetailOf(first, totals.groups.size());
}

// Low and high form one larger number. A sum that wrapped is smaller than what was added: the
// largest low plus 1 gives 0, below 1, so one is carried into high. Saturated parts are counted,
// not just flagged, so that the mark goes away when the last of them is removed.
void RunningTotals::WideAmount::add(const Amount& part)
{
    low += part.value;
    if (low < part.value) ++high;
    if (part.saturated) ++saturated;
}

void RunningTotals::WideAmount::remove(const Amount& part)
{
    // The borrow must be settled before low changes. Only parts added earlier may be removed,
    // otherwise high wraps round below zero.
    if (low < part.value) --high;
    low -= part.value;
    if (part.saturated) --saturated;
}

Amount RunningTotals::WideAmount::value() const
{
    // Adding in any order saturates exactly when the sum passes the largest value.
    if (high != 0) return Amount{MaxAmount, true};
    return Amount{low, saturated > 0};
}

void RunningTotals::Sum::add(const CardTotals& card)
{
    monsters.add(card.monsters);
    xp.add(card.xp);
    for (std::size_t k = 0; k < CoinKinds; ++k) coins[k].add(card.coins[k]);
    cards += card.cards;
    countedCards += card.countedCards;
    xpCards += card.xpCards;
    uncounted += card.uncounted;
}

void RunningTotals::Sum::add(const Sum& other)
{
    const auto merge = [](WideAmount& to, const WideAmount& from) {
        to.low += from.low;
        // Adds both high parts and the carry out of low; to.low must already hold the sum for the
        // comparison to show the carry.
        to.high += from.high + (to.low < from.low ? 1 : 0);
        to.saturated += from.saturated;
    };
    merge(monsters, other.monsters);
    merge(xp, other.xp);
    for (std::size_t k = 0; k < CoinKinds; ++k) merge(coins[k], other.coins[k]);
    cards += other.cards;
    countedCards += other.countedCards;
    xpCards += other.xpCards;
    uncounted += other.uncounted;
}

void RunningTotals::Sum::remove(const CardTotals& card)
{
    monsters.remove(card.monsters);
    xp.remove(card.xp);
    for (std::size_t k = 0; k < CoinKinds; ++k) coins[k].remove(card.coins[k]);
    cards -= card.cards;
    countedCards -= card.countedCards;
    xpCards -= card.xpCards;
    uncounted -= card.uncounted;
}

CardTotals RunningTotals::Sum::Totals() const
{
    CardTotals totals;
    totals.monsters = monsters.value();
    totals.xp = xp.value();
    for (std::size_t k = 0; k < CoinKinds; ++k) totals.coins[k] = coins[k].value();
    totals.cards = cards;
    totals.countedCards = countedCards;
    totals.xpCards = xpCards;
    totals.uncounted = uncounted;
    return totals;
}

void RunningTotals::Take(const Share& share)
{
    if (share.group == NoGroup) return;
    sheet_.add(share.card);
    Sum& group = groups_[share.group].sum;
    // Tested before the add, while Drop tests after the remove: both catch the moment a group
    // passes between no cards and one. An emptied group keeps its place in groups_, because shares
    // and groupOfName_ hold indexes into it, and it comes back to life if its name returns.
    if (group.cards == 0) ++liveGroups_;
    group.add(share.card);
}

void RunningTotals::Drop(const Share& share)
{
    if (share.group == NoGroup) return;
    sheet_.remove(share.card);
    Sum& group = groups_[share.group].sum;
    group.remove(share.card);
    if (group.cards == 0) --liveGroups_;
}

void RunningTotals::Reset(const platform::Lines& sheet)
{
    cards_.clear();
    sheet_ = Sum{};
    groups_.clear();
    groupOfName_.clear();
    liveGroups_ = 0;
    zoneLines_.clear();
    zoneSums_.clear();
    // With everything cleared, the whole sheet goes in as one run inserted into nothing.
    Splice(sheet, 0, 0, sheet.size());
}

// Replaces the shares of removed lines, starting at line at, by those of inserted lines. The sheet
// is already the new one while cards_ is still the old, so at + removed must lie within cards_.
void RunningTotals::Splice(const platform::Lines& sheet, std::size_t at, std::size_t removed, std::size_t inserted)
{
    static_assert(std::is_trivially_copyable_v<Share>, "a card's share moves as plain bytes");
    // Comes first because it reads the old cards_ and the old zone lines; ZonesIn comes last
    // because it reads the new ones.
    const std::size_t zoneAt = ZonesOut(at, removed, inserted);
    const auto first = cards_.begin() + static_cast<std::ptrdiff_t>(at);
    for (auto card = first; card != first + static_cast<std::ptrdiff_t>(removed); ++card) Drop(*card);
    std::vector<Share> shares;
    shares.reserve(inserted);
    for (std::size_t k = at; k < at + inserted; ++k) {
        const RecordView fields(sheet[k]);
        if (!fields.IsCard()) {
            // Lines that are not cards get an empty share, which keeps the index in cards_ equal
            // to the line number.
            shares.push_back(Share{NoGroup, CardTotals{}});
            continue;
        }
        const auto [found, added] = groupOfName_.try_emplace(std::string(fields.Name()), groups_.size());
        if (added) groups_.push_back(Group{found->first, {}});
        shares.push_back(Share{found->second, CardOf(fields)});
        Take(shares.back());
    }
    // Shares are overwritten as far as both runs reach and only the difference moves the tail: 3
    // lines replaced by 1 means one overwritten and two erased.
    const std::size_t kept = std::min(removed, inserted);
    std::copy_n(shares.begin(), kept, first);
    const auto rest = first + static_cast<std::ptrdiff_t>(kept);
    if (removed > inserted)
        cards_.erase(rest, rest + static_cast<std::ptrdiff_t>(removed - inserted));
    else
        cards_.insert(rest, shares.begin() + static_cast<std::ptrdiff_t>(kept), shares.end());
    ZonesIn(sheet, at, inserted, zoneAt);
}

std::size_t RunningTotals::ZonesOut(std::size_t at, std::size_t removed, std::size_t inserted)
{
    const auto zoneIndex = [&](std::size_t line) {
        return static_cast<std::size_t>(
            std::lower_bound(zoneLines_.begin(), zoneLines_.end(), line) - zoneLines_.begin());
    };
    // Zones from gone up to goneEnd have their head line inside the removed run. zoneLines_ is
    // sorted, which both searches depend on.
    const std::size_t gone = zoneIndex(at), goneEnd = zoneIndex(at + removed);
    // The zone of the line before the run: the removed cards leave the zones that held them, and
    // the cards after the run that a removed zone headed join it.
    const std::size_t before = gone == 0 ? NoZone : gone - 1;
    std::size_t zone = before, nextZone = gone;
    for (std::size_t k = at; k < at + removed; ++k) {
        if (nextZone < goneEnd && zoneLines_[nextZone] == k) zone = nextZone++;
        if (zone != NoZone) zoneSums_[zone].remove(cards_[k].card);
    }
    // Having lost the removed cards, these sums hold only cards that lie after the run. With no
    // zone before, the cards belong to none and their sums are simply dropped.
    if (before != NoZone)
        for (std::size_t z = gone; z < goneEnd; ++z) zoneSums_[before].add(zoneSums_[z]);
    zoneLines_.erase(zoneLines_.begin() + static_cast<std::ptrdiff_t>(gone),
        zoneLines_.begin() + static_cast<std::ptrdiff_t>(goneEnd));
    zoneSums_.erase(zoneSums_.begin() + static_cast<std::ptrdiff_t>(gone),
        zoneSums_.begin() + static_cast<std::ptrdiff_t>(goneEnd));
    for (std::size_t z = gone; z < zoneLines_.size(); ++z) zoneLines_[z] = zoneLines_[z] - removed + inserted;
    return gone;
}

// Expects cards_ and the later zone lines in the new numbering already. Zones found in the run are
// inserted from zoneAt on, which keeps zoneLines_ sorted and level with zoneSums_.
void RunningTotals::ZonesIn(const platform::Lines& sheet, std::size_t at, std::size_t inserted, std::size_t zoneAt)
{
    std::size_t zone = zoneAt == 0 ? NoZone : zoneAt - 1, next = zoneAt;
    const std::size_t before = zone;
    for (std::size_t k = at; k < at + inserted; ++k) {
        if (RecordView(sheet[k]).IsZone()) {
            zoneLines_.insert(zoneLines_.begin() + static_cast<std::ptrdiff_t>(next), k);
            zoneSums_.insert(zoneSums_.begin() + static_cast<std::ptrdiff_t>(next), Sum{});
            zone = next++;
        } else if (zone != NoZone) {
            zoneSums_[zone].add(cards_[k].card);
        }
    }
    // No zone was inserted, so the cards after the run keep the zone they have.
    if (zone == before) return;
    // The cards after the run that the zone before it headed now follow the last zone inserted.
    const std::size_t end = next < zoneLines_.size() ? zoneLines_[next] : cards_.size();
    for (std::size_t k = at + inserted; k < end; ++k) {
        if (before != NoZone) zoneSums_[before].remove(cards_[k].card);
        zoneSums_[zone].add(cards_[k].card);
    }
}

// Needs the exact line of a zone's head; any other line gives empty totals, which ZoneTotalsText
// words as "Aucun monstre".
CardTotals RunningTotals::Zone(std::size_t zoneLine) const
{
    const auto found = std::lower_bound(zoneLines_.begin(), zoneLines_.end(), zoneLine);
    if (found == zoneLines_.end() || *found != zoneLine) return CardTotals{};
    return zoneSums_[static_cast<std::size_t>(found - zoneLines_.begin())].Totals();
}

std::string RunningTotals::StatusText() const
{
    SheetTotals totals;
    totals.sheet = Sheet();
    return TotalsStatusText(totals);
}

// Walks the cards, not groups_, because after edits groups_ keeps the order of creation and may
// hold emptied groups. The walk stops once enough distinct names are found, so it rarely needs the
// whole sheet when names vary early.
std::string RunningTotals::DetailText() const
{
    std::vector<CardGroup> shown;
    std::unordered_set<std::size_t> seen;
    const std::size_t wanted = std::min(MaxDetailGroups, liveGroups_);
    for (const Share& card : cards_) {
        if (shown.size() == wanted) break;
        if (card.group != NoGroup && seen.insert(card.group).second) {
            const Group& group = groups_[card.group];
            shown.push_back(CardGroup{group.name, group.sum.Totals()});
        }
    }
    return DetailOf(shown, liveGroups_);
}
