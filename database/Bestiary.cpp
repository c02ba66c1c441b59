/*
 * Turns the database's lines into what a sortable, filterable monster list needs: sort keys, level
 * ranges, row orders and filter tables. Read() does the name and level work at once, since other
 * orders settle ties by place in order of name; the remaining columns and filter tables are built
 * on first use and stay until Read() takes different lines. Shown() joins the two sides: it takes
 * an order from Order(), gathers the tables its active filters need and keeps the lines that pass.
 * Orders and results hold line indexes, not texts, and mean something only against the lines last
 * read. Read() must therefore come first, and references returned earlier do not keep their
 * contents across it.
 */
#include "database/Bestiary.h"

#include "common/FrenchOrder.h"
#include "common/RandomSource.h"
#include "common/RecordView.h"

#include <algorithm>
#include <unordered_map>

namespace {

constexpr char A_GRAVE = '\xE0'; // "à" in Windows-1252

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The result is a view into the argument, so it lives no longer than that text. The byte A0 is the
// no-break space of Windows-1252.
std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t\xA0";
    const std::size_t first = text.find_first_not_of(blanks);
    // A text of blanks only stops here; the subtraction below needs a character that is not blank.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The first eight bytes of a key as a number: most comparisons end there.
std::uint64_t Head(const std::string& key)
{
    std::uint64_t head = 0;
    // The first byte lands highest, so comparing two heads as numbers gives the order of their
    // bytes: "AB" becomes 0x4142000000000000. Short keys are padded with zeros. The unsigned cast
    // keeps accented bytes above the ASCII ones, as std::string::compare does; a signed char would
    // spread its sign over the whole number.
    for (std::size_t k = 0; k < 8; ++k) head = head << 8 | (k < key.size() ? static_cast<unsigned char>(key[k]) : 0u);
    return head;
}

// The lines in order of their keys, equal keys in the order of rank (or of the lines).
std::vector<int> SortByKeys(const std::vector<std::string>& keys, const std::vector<int>* rank)
{
    // The head sits beside the index so that most comparisons never touch the strings.
    struct Entry {
        std::uint64_t head;
        int index;
    };
    std::vector<Entry> entries(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) entries[i] = {Head(keys[i]), static_cast<int>(i)};
    // std::sort does not keep equal elements in place, so each comparison needs a last word: the
    // rank, or the line's own index.
    auto tie = [rank](int i) { return rank ? (*rank)[static_cast<std::size_t>(i)] : i; };
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.head != b.head) return a.head < b.head;
        // Equal heads do not mean equal keys: the keys may differ after the eighth byte, so the
        // whole strings decide.
        const int c = keys[static_cast<std::size_t>(a.index)].compare(keys[static_cast<std::size_t>(b.index)]);
        return c != 0 ? c < 0 : tie(a.index) < tie(b.index);
    });
    std::vector<int> order(keys.size());
    for (std::size_t i = 0; i < entries.size(); ++i) order[i] = entries[i].index;
    return order;
}

// The lines in order of a number each (lines without one last), equal numbers in order of rank.
template <class Number>
std::vector<int> SortByNumbers(const std::vector<Number>& numbers, const std::vector<int>& rank)
{
    std::vector<int> order(numbers.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // No two lines share a rank, so the result is the same on every run even though std::sort is
    // not stable.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const Number& x = numbers[static_cast<std::size_t>(a)];
        const Number& y = numbers[static_cast<std::size_t>(b)];
        if (x != y) return x < y;
        return rank[static_cast<std::size_t>(a)] < rank[static_cast<std::size_t>(b)];
    });
    return order;
}

// A number, or none, as a key that puts none after every number.
struct NumberKey {
    // A default key is "no number" with value 0. Two such keys are equal, which leaves their order
    // to the rank.
    bool none = true;
    long long value = 0;
    bool operator==(const NumberKey&) const = default;
    // When just one side has a number, that side is the smaller; values are compared only when
    // both sides agree on having one.
    bool operator<(const NumberKey& o) const { return none != o.none ? !none : value < o.value; }
};

NumberKey KeyOf(std::optional<long long> n) { return n ? NumberKey{false, *n} : NumberKey{}; }

// Ordered by the low level, then the high one: 3 to 5 comes before 3 to 8, and both before 4 to 4.
struct LevelKey {
    LevelRange levels;
    bool operator==(const LevelKey&) const = default;
    bool operator<(const LevelKey& o) const
    {
        return levels.low != o.levels.low ? levels.low < o.levels.low : levels.high < o.levels.high;
    }
};

} // namespace

bool BestiaryFilter::Empty() const
{
    // Search and climate are judged by their folded keys, as in Shown(): typed text that folds to
    // nothing filters nothing.
    if (!NameSearchKey(search).empty() || levelFiltered || !NameSearchKey(climate).empty() || treasure != 0 || xpLow
        || xpHigh)
        return false;
    return std::all_of(choices.begin(), choices.end(), [](const auto& ticked) { return ticked.empty(); });
}

std::string ChoiceValue(std::string_view text)
{
    // A text that opens with a parenthesis gives an empty value, which ChoicesOf() counts as no
    // value.
    const std::size_t open = text.find('(');
    return std::string(Trimmed(open == std::string_view::npos ? text : text.substr(0, open)));
}

std::string TreasureLetters(std::string_view text)
{
    std::string letters;
    std::size_t start = 0;
    // The last token ends at the text's size, which puts start one past it and ends the loop. For
    // "D+Q" start goes 0, 2, 4; an empty text gives one empty token, skipped below.
    while (start <= text.size()) {
        const std::size_t plus = std::min(text.find('+', start), text.size());
        const std::string_view token = Trimmed(text.substr(start, plus - start));
        start = plus + 1;
        if (token.empty() || !IsUpper(token[0])) continue;
        // "G", "Gx2", "G (en tanière)": a letter; "Néant" is a word.
        const bool alone = token.size() == 1 || token[1] == ' ' || token[1] == '('
            || ((token[1] == 'x' || token[1] == 'X') && token.size() > 2 && IsDigit(token[2]));
        // Letters come out in the order they are first met, not alphabetically: "Q+D+Q" gives
        // "QD".
        if (alone && letters.find(token[0]) == std::string::npos) letters += token[0];
    }
    return letters;
}

std::optional<long long> LeadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative || (i < text.size() && text[i] == '+')) ++i;
    // A digit must follow the sign directly, so "- 1" has no number.
    if (i >= text.size() || !IsDigit(text[i])) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            // Checked before the multiplication, this keeps value near 10^15 at most, well inside
            // a long long; the digits after that point are ignored.
            if (value > 100'000'000'000'000LL) break; // far beyond any XP
            value = value * 10 + (text[i] - '0');
        } else if (!(text[i] == ' ' && i + 1 < text.size() && IsDigit(text[i + 1]))) {
            // In "1 400" the space has a digit after it, so neither branch acts and the 4
            // continues the number. In "0 ou 8" the space is followed by a letter and the result
            // is 0.
            break; // a space inside a number ("1 400") goes on, any other character ends it
        }
    }
    return negative ? -value : value;
}

std::string LevelText(LevelRange levels)
{
    // A single level is written alone; a range is joined by the Windows-1252 "à", one byte, not
    // UTF-8.
    if (levels.low == levels.high) return std::to_string(levels.low);
    return std::to_string(levels.low) + ' ' + A_GRAVE + ' ' + std::to_string(levels.high);
}

std::string CountText(std::size_t shown, std::size_t total)
{
    // French puts 0 and 1 in the singular.
    return std::to_string(shown) + (shown > 1 ? " monstres sur " : " monstre sur ") + std::to_string(total);
}

int RandomRow(int count, int current)
{
    if (count <= 0) return -1;
    if (count == 1) return 0;
    // A current row outside the list, such as -1, excludes nothing: every row can be drawn.
    if (current < 0 || current >= count) return Random(count);
    // Another one: the draw among the others, the current one skipped.
    const int drawn = Random(count - 1);
    // With 5 rows and row 2 current, the draw is 0 to 3: 0 and 1 stand, 2 becomes 3 and 3 becomes
    // 4. Each other row is equally likely and row 2 cannot come out.
    return drawn >= current ? drawn + 1 : drawn;
}

// ---------------------------------------------------------------------------------------------
bool Bestiary::Read(const std::vector<std::string>& lines)
{
    // read_ tells an empty database already read from none read yet: lines_ starts empty, so
    // without the flag a first empty database would count as unchanged.
    if (read_ && lines == lines_) return false;
    lines_ = lines;
    read_ = true;
    const std::size_t n = lines_.size();
    keys_.resize(n);
    levels_.resize(n);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const RecordView record(lines_[i], field::HitDice); // the fields after it are not read here
        FrenchSortKey(record.Name(), keys_[i]);
        levels_[i] = MonsterLevels(record.HitDice());
        bytes += record.Name().size();
    }
    // An empty order is the sign that Order() must build it, so every order of the former database
    // has to go.
    for (auto& order : orders_) order.clear();
    // Equal names keep their database order.
    std::vector<int>& byName = orders_[static_cast<std::size_t>(BestiaryColumn::Name)];
    byName = SortByKeys(keys_, nullptr);
    rank_.resize(n);
    // rank_ is the inverse of byName: for byName {2, 0, 1} it is {1, 2, 0}. The other columns use
    // it to settle ties.
    for (std::size_t i = 0; i < n; ++i) rank_[static_cast<std::size_t>(byName[i])] = static_cast<int>(i);
    // The names folded for the search box, taken from their keys.
    folded_.clear();
    folded_.reserve(n, bytes * 2);
    // Appended in order of name, so that position k in folded_ is the line byName[k];
    // SearchMatches() relies on this to turn positions back into lines.
    for (int i : byName) folded_.AppendSortKey(keys_[static_cast<std::size_t>(i)]);
    // The tables below are recognised as filled by their size or content. Left alone, a new
    // database with as many lines would be served the old one's matches, climates, treasures and
    // XP.
    searched_.clear();
    matches_.clear();
    found_.clear();
    climates_.clear();
    treasures_.clear();
    xps_.clear();
    for (Choices& c : choices_) c = {};
    return true;
}

const std::vector<int>& Bestiary::Order(BestiaryColumn column)
{
    std::vector<int>& order = orders_[static_cast<std::size_t>(column)];
    // Order by name always returns here, since Read() has filled it. An empty database also stops
    // here, because its orders stay empty for good.
    if (!order.empty() || lines_.empty()) return order;
    const std::size_t n = lines_.size();
    // Texts repeat (a few frequencies, climates, treasures for many monsters): each one is keyed
    // once, the texts sorted, and the lines dealt out to them in order of name.
    auto byText = [&](int last, auto fieldOf) {
        // The keys are views into lines_, not into the temporary RecordView, so they stay valid
        // for the whole call.
        std::unordered_map<std::string_view, int> ids;
        std::vector<std::string_view> texts;
        std::vector<int> idOf(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::string_view text = fieldOf(RecordView(lines_[i], last));
            // A new text takes the next free id, which is also its index in texts; a known one
            // keeps the id it has.
            const auto [at, fresh] = ids.try_emplace(text, static_cast<int>(texts.size()));
            if (fresh) texts.push_back(text);
            idOf[i] = at->second;
        }
        std::vector<std::string> keys(texts.size());
        for (std::size_t t = 0; t < texts.size(); ++t) FrenchSortKey(texts[t], keys[t]);
        const std::vector<int> textOrder = SortByKeys(keys, nullptr);
        std::vector<int> place(texts.size()); // where each text's lines start
        std::vector<int> count(texts.size(), 0);
        for (int id : idOf) ++count[static_cast<std::size_t>(id)];
        int next = 0;
        for (int t : textOrder) {
            // With 3 lines of "Commun" and 2 of "Rare", the first text starts at 0 and the second
            // at 3.
            place[static_cast<std::size_t>(t)] = next;
            next += count[static_cast<std::size_t>(t)];
        }
        std::vector<int> sorted(n);
        // Walking the lines by name and advancing each text's place after every line leaves equal
        // texts in order of name, with no second sort.
        for (int i : orders_[static_cast<std::size_t>(BestiaryColumn::Name)])
            sorted[static_cast<std::size_t>(place[static_cast<std::size_t>(idOf[static_cast<std::size_t>(i)])]++)] = i;
        return sorted;
    };
    switch (column) {
    case BestiaryColumn::Name:
        break; // read with the database
    case BestiaryColumn::Level: {
        std::vector<LevelKey> keys(n);
        for (std::size_t i = 0; i < n; ++i) keys[i] = {levels_[i]};
        order = SortByNumbers(keys, rank_);
        break;
    }
    case BestiaryColumn::ArmourClass: {
        // Lines whose armour class does not start with a number keep the default key and come last
        // in ascending order.
        std::vector<NumberKey> keys(n);
        for (std::size_t i = 0; i < n; ++i)
            keys[i] = KeyOf(LeadingNumber(RecordView(lines_[i], field::ArmourClass).ArmourClass()));
        order = SortByNumbers(keys, rank_);
        break;
    }
    case BestiaryColumn::Xp: {
        std::vector<NumberKey> keys(n);
        // The same table serves the XP filter, so sorting by XP and filtering on it parse the
        // lines once.
        const auto& xps = Xps();
        for (std::size_t i = 0; i < n; ++i) keys[i] = KeyOf(xps[i]);
        order = SortByNumbers(keys, rank_);
        break;
    }
    case BestiaryColumn::Frequency:
        order = byText(field::Frequency, [](const RecordView& r) { return r.Frequency(); });
        break;
    case BestiaryColumn::Climate:
        order = byText(field::Climate, [](const RecordView& r) { return r.Climate(); });
        break;
    case BestiaryColumn::Treasure:
        order = byText(field::Treasure, [](const RecordView& r) { return r.Treasure(); });
        break;
    }
    return order;
}

// Expects a key already folded by NameSearchKey(), not the typed text. Only the last search is
// kept; matches_ and found_ are always refilled together, as Shown() reads both.
const std::vector<std::uint8_t>& Bestiary::SearchMatches(const std::string& key)
{
    if (!matches_.empty() && key == searched_) return matches_;
    searched_ = key;
    matches_.assign(lines_.size(), 0);
    found_.clear();
    const std::vector<int>& byName = orders_[static_cast<std::size_t>(BestiaryColumn::Name)];
    for (int position : folded_.Find(key)) {
        const int line = byName[static_cast<std::size_t>(position)];
        matches_[static_cast<std::size_t>(line)] = 1;
        found_.push_back(line);
    }
    return matches_;
}

const std::vector<std::string>& Bestiary::Climates()
{
    // The size serves as the "filled" mark, which works because Read() clears the table.
    if (climates_.size() != lines_.size()) {
        climates_.resize(lines_.size());
        for (std::size_t i = 0; i < lines_.size(); ++i)
            climates_[i] = FrenchSearchKey(RecordView(lines_[i], field::Climate).Climate());
    }
    return climates_;
}

const std::vector<std::uint32_t>& Bestiary::TreasureMasks()
{
    if (treasures_.size() != lines_.size()) {
        treasures_.resize(lines_.size());
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            // Bit 0 is A and bit 25 is Z: "D+Q" sets bits 3 and 16, or 0x10008. TreasureLetters()
            // returns only A to Z, so the shift stays inside the 32 bits.
            std::uint32_t mask = 0;
            for (char letter : TreasureLetters(RecordView(lines_[i], field::Treasure).Treasure()))
                mask |= 1u << (letter - 'A');
            treasures_[i] = mask;
        }
    }
    return treasures_;
}

const std::vector<std::optional<long long>>& Bestiary::Xps()
{
    if (xps_.size() != lines_.size()) {
        xps_.resize(lines_.size());
        for (std::size_t i = 0; i < lines_.size(); ++i) xps_[i] = LeadingNumber(RecordView(lines_[i]).Xp());
    }
    return xps_;
}

Bestiary::Choices& Bestiary::ChoicesOf(ChoiceField field)
{
    Choices& c = choices_[static_cast<std::size_t>(field)];
    // A flag rather than a size test: a field with no value in any line leaves values empty,
    // though it has been read.
    if (c.read) return c;
    c.read = true;
    const std::size_t n = lines_.size();
    std::vector<std::string> values(n);
    for (std::size_t i = 0; i < n; ++i) {
        const RecordView r(lines_[i]);
        switch (field) {
        case ChoiceField::Frequency:
            values[i] = ChoiceValue(r.Frequency());
            break;
        case ChoiceField::Organisation:
            values[i] = ChoiceValue(r.Organisation());
            break;
        case ChoiceField::Alignment:
            values[i] = ChoiceValue(r.Alignment());
            break;
        case ChoiceField::Size:
            values[i] = ChoiceValue(r.Size());
            break;
        case ChoiceField::Intelligence:
            values[i] = ChoiceValue(r.Intelligence());
            break;
        }
    }
    // Each value once, in French order: the lines in order of their value, the first of each kept.
    std::vector<std::string> keys(n);
    for (std::size_t i = 0; i < n; ++i) FrenchSortKey(values[i], keys[i]);
    const std::vector<int> order = SortByKeys(keys, nullptr);
    // -1 marks a line without a value; such a line fails as soon as something is ticked for the
    // field.
    c.of.assign(n, -1);
    const std::string* last = nullptr;
    for (int i : order) {
        const std::size_t line = static_cast<std::size_t>(i);
        if (values[line].empty()) continue;
        // Equal keys are neighbours in this order, so comparing with the last one kept is enough.
        // Keys are compared, not texts: spellings that share a key become one value, written as in
        // the first such line of the database.
        if (!last || keys[line] != *last) {
            c.values.push_back(values[line]);
            // Points into keys, which is not resized after this, so the pointer stays good through
            // the loop.
            last = &keys[line];
        }
        c.of[line] = static_cast<int>(c.values.size()) - 1;
    }
    return c;
}

const std::vector<std::string>& Bestiary::Values(ChoiceField field) { return ChoicesOf(field).values; }

std::string Bestiary::Letters()
{
    std::uint32_t all = 0;
    // A letter is listed as soon as one monster has it; reading the bits from 0 up gives
    // alphabetical order.
    for (std::uint32_t mask : TreasureMasks()) all |= mask;
    std::string letters;
    for (int k = 0; k < 26; ++k)
        if (all & (1u << k)) letters += static_cast<char>('A' + k);
    return letters;
}

std::vector<int> Bestiary::Shown(const BestiaryFilter& filter, BestiaryColumn column, bool descending)
{
    const std::vector<int>& order = Order(column);
    const std::string searchKey = NameSearchKey(filter.search);
    // A null pointer here and below means the filter is off: its table is not built and passes()
    // skips its test. The pointers stay valid because each table is a separate member and none is
    // emptied during the call.
    const std::vector<std::uint8_t>* names = searchKey.empty() ? nullptr : &SearchMatches(searchKey);
    const std::string climateKey = NameSearchKey(filter.climate);
    const std::vector<std::string>* climates = climateKey.empty() ? nullptr : &Climates();
    const bool letter = IsUpper(filter.treasure);
    const std::uint32_t treasureBit = letter ? 1u << (filter.treasure - 'A') : 0;
    const std::vector<std::uint32_t>* treasures = letter ? &TreasureMasks() : nullptr;
    const bool xp = filter.xpLow || filter.xpHigh;
    const std::vector<std::optional<long long>>* xps = xp ? &Xps() : nullptr;
    // Per field ticked: which of its values pass.
    struct Ticks {
        const std::vector<int>* of;
        std::vector<std::uint8_t> pass;
    };
    std::vector<Ticks> ticks;
    for (int f = 0; f < ChoiceFieldCount; ++f) {
        const auto& ticked = filter.choices[static_cast<std::size_t>(f)];
        if (ticked.empty()) continue;
        const Choices& c = ChoicesOf(static_cast<ChoiceField>(f));
        // Ticked texts are turned once into a flag per value, so that each line costs a lookup
        // instead of string comparisons. With values "Commun" and "Rare" and only "Rare" ticked,
        // pass is {0, 1}.
        Ticks t{&c.of, std::vector<std::uint8_t>(c.values.size(), 0)};
        for (std::size_t v = 0; v < c.values.size(); ++v)
            t.pass[v] = std::find(ticked.begin(), ticked.end(), c.values[v]) != ticked.end();
        ticks.push_back(std::move(t));
    }
    // A line must satisfy every active filter, but within one field any of the ticked values will
    // do.
    auto passes = [&](int i) {
        const std::size_t line = static_cast<std::size_t>(i);
        if (names && !(*names)[line]) return false;
        if (filter.levelFiltered && !MeetsBounds(levels_[line], filter.levelLow, filter.levelHigh)) return false;
        if (climates && (*climates)[line].find(climateKey) == std::string::npos) return false;
        if (treasures && !((*treasures)[line] & treasureBit)) return false;
        if (xps) {
            const std::optional<long long>& value = (*xps)[line];
            // With either bound set, a monster without an XP number is refused. A bound left unset
            // is open on its side.
            if (!value || (filter.xpLow && *value < *filter.xpLow) || (filter.xpHigh && *value > *filter.xpHigh))
                return false;
        }
        for (const Ticks& t : ticks) {
            const int value = (*t.of)[line];
            // The test for -1 must come first, as the value is then used as an index.
            if (value < 0 || !t.pass[static_cast<std::size_t>(value)]) return false;
        }
        return true;
    };
    std::vector<int> shown;
    // Relies on the SearchMatches() call above having refreshed found_ for this search. Other
    // columns need their own order, so they take the full walk below.
    if (names && column == BestiaryColumn::Name) {
        // In order of name, the names found are the rows already: no walk over the others.
        shown.reserve(found_.size());
        if (descending) {
            for (auto it = found_.rbegin(); it != found_.rend(); ++it)
                if (passes(*it)) shown.push_back(*it);
        } else {
            for (int i : found_)
                if (passes(i)) shown.push_back(i);
        }
        return shown;
    }
    shown.reserve(order.size());
    // The whole order is walked backwards, ties included: equal values come in reverse order of
    // name, and lines without a number, last when ascending, come first.
    if (descending) {
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            if (passes(*it)) shown.push_back(*it);
    } else {
        for (int i : order)
            if (passes(i)) shown.push_back(i);
    }
    return shown;
}
