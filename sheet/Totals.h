#pragma once
// What a sheet adds up to: its monsters, their experience points and their coins, for the whole
// sheet and for each monster name, with the texts that show them (Windows-1252).
//
// A card counts once it is ready ("O") with a count that reads as a whole number of 0 or more.
// Its XP field reads as "N" or "N + M/pv" (N per monster, M per hit point); numbers may group
// their thousands with one space ("11 000"). Coin boxes holding anything but such a number add
// nothing, and do not make the card uncounted.
#include "platform/LineFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// A total that stops at the largest value rather than wrapping.
struct Amount {
    std::uint64_t value = 0;
    bool saturated = false;

    void add(Amount other);
    friend bool operator==(const Amount&, const Amount&) = default;
};

// The coins a card holds, fields 29 to 32 in order.
enum class Coin { Copper, Silver, Gold, Platinum };
constexpr std::size_t CoinKinds = 4;

struct CardTotals {
    Amount monsters;
    Amount xp;
    std::array<Amount, CoinKinds> coins;
    std::size_t cards = 0;
    std::size_t countedCards = 0; // ready, with a count that reads
    std::size_t xpCards = 0; // whose XP went into xp
    std::size_t uncounted = 0; // not ready, or a count or XP that does not read

    const Amount& coin(Coin kind) const { return coins[static_cast<std::size_t>(kind)]; }
};

// The cards of one monster name (byte for byte).
struct CardGroup {
    std::string name;
    CardTotals totals;
};

struct SheetTotals {
    CardTotals sheet;
    std::vector<CardGroup> groups; // in the order of their first card
};

SheetTotals ComputeTotals(const platform::Lines& sheet);

// One line: "12 monstres · 3 450 PX · 120 PO, 40 PA · 3 non comptés"; "Feuille vide" for a sheet
// without cards.
std::string TotalsStatusText(const SheetTotals& totals);
// The same for a zone's cards or the sheet's, with "N PX par personnage" (the XP shared by the
// party's characters, rounded down) when party > 0 and some XP was counted; "Aucun monstre" for a zone without cards,
// "Feuille vide" for a sheet without cards.
std::string ZoneTotalsText(const CardTotals& totals, int party);
std::string SheetTotalsText(const CardTotals& totals, int party);
// One line per group, "Gobelin × 6 : 90 PX, 120 PC", lines separated by "\n"; empty for a sheet
// without cards. Beyond MaxDetailGroups groups, a last line tells how many more there are.
constexpr std::size_t MaxDetailGroups = 40;
std::string TotalsDetailText(const SheetTotals& totals);

// The totals kept as the sheet changes, at the cost of what a change replaces: each card's share,
// and sums from which a share can be taken away again. They read as ComputeTotals would.
class RunningTotals {
public:
    void Reset(const platform::Lines& sheet);
    // Cards [at, at + removed) were replaced: the sheet now holds inserted cards from at.
    void Splice(const platform::Lines& sheet, std::size_t at, std::size_t removed, std::size_t inserted);

    CardTotals Sheet() const { return sheet_.Totals(); }
    // The sheet's zone lines, in order, and what the cards each one heads add up to (nothing for
    // a line that is not a zone's).
    const std::vector<std::size_t>& ZoneLines() const { return zoneLines_; }
    CardTotals Zone(std::size_t zoneLine) const;
    std::size_t Groups() const { return liveGroups_; }
    std::string StatusText() const;
    // Walks the cards only until it has the groups shown.
    std::string DetailText() const;

private:
    // A saturating Amount as a sum that can also lose a part: exact on 128 bits.
    struct WideAmount {
        std::uint64_t low = 0, high = 0;
        std::size_t saturated = 0; // parts that were saturated themselves
        void add(const Amount& part);
        void remove(const Amount& part);
        Amount value() const;
    };
    struct Sum {
        WideAmount monsters, xp;
        std::array<WideAmount, CoinKinds> coins;
        std::size_t cards = 0, countedCards = 0, xpCards = 0, uncounted = 0;
        void add(const CardTotals& card);
        void add(const Sum& other);
        void remove(const CardTotals& card);
        CardTotals Totals() const;
    };
    static constexpr std::size_t NoGroup = static_cast<std::size_t>(-1); // a line that is no card
    static constexpr std::size_t NoZone = static_cast<std::size_t>(-1);
    // Plain bytes, so that a change in the middle shifts them as one block.
    struct Share {
        std::size_t group; // into groups_
        CardTotals card;
    };
    struct Group {
        std::string name;
        Sum sum; // of no card once every card of the name is gone; the name keeps its place
    };
    void Take(const Share& share);
    void Drop(const Share& share);
    // The zones follow a splice in two halves: the lines removed leave their zones (before the
    // shares change; gives where the zones after the run start in zoneLines_), then the lines
    // inserted join theirs.
    std::size_t ZonesOut(std::size_t at, std::size_t removed, std::size_t inserted);
    void ZonesIn(const platform::Lines& sheet, std::size_t at, std::size_t inserted, std::size_t zoneAt);

    std::vector<Share> cards_;
    Sum sheet_;
    std::vector<Group> groups_;
    std::unordered_map<std::string, std::size_t> groupOfName_;
    std::size_t liveGroups_ = 0; // groups of one card or more
    std::vector<std::size_t> zoneLines_; // in order
    std::vector<Sum> zoneSums_; // the cards each zone heads, one per zone line
};
