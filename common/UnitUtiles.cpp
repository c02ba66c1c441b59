/*
 * Converts numbers to and from text, does overflow-checked 32-bit arithmetic, rolls dice given as
 * text, and chooses the folders data files are read from and written to. Number parsing goes
 * through TryStrToInt, and StrToInt turns its failure into an exception. Dice and range rolls draw
 * through Random, so a source set with SetRandomSource controls them as well. The generator, that
 * source and the folder settings are statics inside accessor functions, created on first use. The
 * folders are empty until their setters run, so those calls belong before the first data file
 * lookup.
 */
#include "common/UnitUtiles.h"

#include "common/Errors.h"
#include "common/FieldStrings.h"
#include "platform/Cp1252.h"
#include "platform/LineFile.h"

#include <charconv>
#include <chrono>
#include <climits>
#include <random>
#include <unistd.h>

// ---- Integer conversion ----------------------------------------------------------------------

bool TryStrToInt(std::string_view text, int& value)
{
    // Only leading spaces are skipped: " 12" converts, but "12 " fails because from_chars stops
    // before the end. This also guarantees a character for front() below.
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return false;
    text.remove_prefix(start);

    int base = 10;
    bool negative = false;
    // The "$" and the sign exclude each other: "$FF" gives 255, while "-$FF" fails on the "$" left
    // after the sign.
    if (text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Read unsigned, so that from_chars takes no sign of its own ("+-5", "$-5").
    std::uint32_t magnitude = 0;
    const char* end = text.data() + text.size();
    // A lone "-" or "$" leaves an empty text here, which from_chars reports as an error.
    const auto [stop, error] = std::from_chars(text.data(), end, magnitude, base);
    if (error != std::errc() || stop != end) return false;
    // The limit of a negative number is one more.
    const std::uint32_t limit = negative ? std::uint32_t{INT_MAX} + 1 : std::uint32_t{INT_MAX};
    if (magnitude > limit) return false;
    // Negated as a long long because 2147483648 does not fit in an int; "-2147483648" thus gives
    // INT_MIN. On any failure above, the caller's value is left untouched.
    value = negative ? static_cast<int>(-static_cast<long long>(magnitude)) : static_cast<int>(magnitude);
    return true;
}

int StrToInt(std::string_view text)
{
    int value = 0;
    if (!TryStrToInt(text, value)) throw EConvertError(std::string(text));
    return value;
}

std::string IntToStr(long long value) { return std::to_string(value); }

// ---- Guarded arithmetic ----------------------------------------------------------------------

int CheckedAdd(int a, int b)
{
    int r;
    // The builtin returns true when the exact sum does not fit; r then holds the wrapped value,
    // which must not be used.
    if (__builtin_add_overflow(a, b, &r)) throw EIntOverflow();
    return r;
}

int CheckedSub(int a, int b)
{
    int r;
    if (__builtin_sub_overflow(a, b, &r)) throw EIntOverflow();
    return r;
}

int CheckedMul(int a, int b)
{
    int r;
    if (__builtin_mul_overflow(a, b, &r)) throw EIntOverflow();
    return r;
}

int CheckedNeg(int a)
{
    // INT_MIN is the one value whose negation does not fit in 32 bits.
    if (a == INT_MIN) throw EIntOverflow();
    return -a;
}

// ---- Number generator ------------------------------------------------------------------------

namespace {

std::mt19937& Generator()
{
    // Built on the first call, so it exists when the initializer of g_seeded reseeds it through
    // Randomize, before main starts.
    static std::mt19937 generator(
        static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

std::function<int(int)>& RandomSource()
{
    static std::function<int(int)> source;
    return source;
}

// Seeded when the program starts.
const bool g_seeded = (Randomize(), true);

} // namespace

int Random(int n)
{
    // The source is asked before n is checked, so it also receives n of 0 or less, and its answer
    // is returned without a range check.
    if (auto& source = RandomSource()) return source(n);
    // Also protects the distribution below, which requires its low bound not to exceed its high
    // one: n = 0 would ask for 0 to -1.
    if (n <= 1) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(Generator());
}

void Randomize()
{
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seq{static_cast<unsigned>(now), static_cast<unsigned>(static_cast<unsigned long long>(now) >> 32)};
    Generator().seed(seq);
}

void SetRandomSource(std::function<int(int)> source) { RandomSource() = std::move(source); }

// ---- Dice expressions ------------------------------------------------------------------------

namespace {

// Views into the caller's text, valid only while that text lives. "3d6-2" splits into count "3",
// sides "6", modifier "2" and subtract set.
struct DiceParts {
    std::string_view count;
    std::string_view sides;
    std::string_view modifier;
    bool subtract = false;
};

// False when the text holds no "d".
bool SplitDice(std::string_view text, DiceParts& parts)
{
    auto d = text.find('d');
    if (d == std::string_view::npos) return false;
    parts.count = text.substr(0, d);
    std::string_view rest = text.substr(d + 1);
    // "+" is looked for before "-", so "2d6-1+3" yields the sides "6-1", which do not convert.
    auto plus = rest.find('+');
    if (plus != std::string_view::npos) {
        parts.sides = rest.substr(0, plus);
        parts.modifier = rest.substr(plus + 1);
        parts.subtract = false;
        return true;
    }
    auto minus = rest.find('-');
    if (minus != std::string_view::npos) {
        parts.sides = rest.substr(0, minus);
        parts.modifier = rest.substr(minus + 1);
        parts.subtract = true;
        return true;
    }
    parts.sides = rest;
    parts.modifier = "0";
    parts.subtract = false;
    return true;
}

} // namespace

std::string RollDice(std::string_view expression)
{
    DiceParts parts;
    // A text without "d" comes back unchanged, whether or not it is a number.
    if (!SplitDice(expression, parts)) return std::string(expression);

    int total = StrToInt(parts.modifier);
    if (parts.subtract) total = CheckedNeg(total);
    const int count = StrToInt(parts.count);
    // With a count of zero or less, the sides are never converted and the modifier is the result:
    // "0d6+3" gives "3".
    if (count > 0) {
        // Every die converts the same sides part: converted once.
        const int sides = StrToInt(parts.sides);
        // Every die adds at least 1: a total that must leave 32 bits is reported before any draw.
        if (static_cast<long long>(total) + count > INT_MAX) throw EIntOverflow();
        // Tested after the overflow check, so "2147483647d6+1" throws EIntOverflow and
        // "2000000000d6" gives this message.
        if (count > MaxDiceCount)
            throw platform::Exception(
                platform::Ansi("Trop de dés à lancer : ") + IntToStr(MaxDiceCount) + platform::Ansi(" au plus"));
        // Random returns 0 for such sides, so the loop can be skipped. A set source must still be
        // asked once per die, hence the second condition.
        if (sides <= 1 && !RandomSource()) {
            // Such a die always adds 1.
            total = CheckedAdd(total, count);
        } else {
            // Random counts from 0, so each die adds one more than its draw: "2d6+3" with draws 4
            // and 0 gives 3 + 5 + 1 = 9.
            for (int i = 0; i < count; ++i) total = CheckedAdd(total, CheckedAdd(Random(sides), 1));
        }
    }
    return std::to_string(total);
}

bool IsDiceExpression(std::string_view text)
{
    DiceParts parts;
    if (!SplitDice(text, parts)) return false;
    int value;
    // Only the form is tested: "d6" fails on its empty count, while "99999d6" passes although
    // RollDice refuses that many dice.
    return TryStrToInt(parts.count, value) && TryStrToInt(parts.sides, value) && TryStrToInt(parts.modifier, value);
}

bool IsInteger(std::string_view text)
{
    int value;
    return TryStrToInt(text, value);
}

std::string RollBetween(std::string_view low, std::string_view high)
{
    const int hi = StrToInt(high);
    const int lo = StrToInt(low);
    // Bounds out of order draw nothing and give the low bound.
    const long long width = static_cast<long long>(hi) - lo + 1;
    if (width <= 0) return std::to_string(lo);
    // Random takes an int, so a wider span cannot be drawn. For 3 to 8 the width is 6, and a draw
    // of 0 to 5 is added to 3.
    if (width > INT_MAX) throw EIntOverflow();
    return std::to_string(CheckedAdd(lo, Random(static_cast<int>(width))));
}

bool RollMatchesKey(int value, std::string_view key)
{
    // Both bounds count as matches: "01-05" accepts 1 to 5. Any hyphen makes the key a range, so
    // "-5" has an empty low bound and StrToInt throws.
    if (key.find('-') != std::string_view::npos) {
        const int low = StrToInt(FieldView(key, 0, '-'));
        const int high = StrToInt(FieldView(key, 1, '-'));
        return low <= value && value <= high;
    }
    return value == StrToInt(key);
}

namespace {

// The die type's count and sides, spaces removed; false when either is not a whole number.
bool DieTypeParts(std::string_view dieType, int& count, int& sides, bool wantSides)
{
    // Without a "d" the count is empty and fails to convert. A modifier is not split off, so the
    // sides of "2d6+1" fail too.
    auto d = dieType.find('d');
    std::string countPart = RemoveSpaces(d == std::string_view::npos ? std::string_view{} : dieType.substr(0, d));
    if (!TryStrToInt(countPart, count)) return false;
    if (!wantSides) return true;
    std::string sidesPart = RemoveSpaces(d == std::string_view::npos ? std::string_view{} : dieType.substr(d + 1));
    return TryStrToInt(sidesPart, sides);
}

} // namespace

int DiceMinimum(std::string_view dieType)
{
    int count = 0, sides = 0;
    if (!DieTypeParts(dieType, count, sides, false)) return -1;
    // Each die shows at least 1, so the count is the smallest total; the sides are not checked
    // here.
    return count;
}

int DiceMaximum(std::string_view dieType)
{
    int count = 0, sides = 0;
    if (!DieTypeParts(dieType, count, sides, true)) return -1;
    int product;
    // A product beyond 32 bits reports -1, just like an unreadable type.
    if (__builtin_mul_overflow(count, sides, &product)) return -1;
    return product;
}

bool IsValidDieType(std::string_view dieType)
{
    if (DiceMaximum(dieType) < 1) return false;
    // Needed besides the maximum: "-2d-3" has a product of 6, and only its negative count rejects
    // it.
    return DiceMinimum(dieType) > 0;
}

std::string RemoveSpaces(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text)
        if (c != ' ') result += c;
    return result;
}

bool IsInsideRect(int x, int y, int left, int top, int right, int bottom)
{
    // Points on the border are outside: between left 10 and right 12 only x = 11 counts.
    return left < x && x < right && top < y && y < bottom;
}

// ---- Program directory -----------------------------------------------------------------------

namespace {
std::string& ProgramDirectoryStore()
{
    static std::string directory;
    return directory;
}

struct DataFolderStore {
    std::string user;
    std::vector<std::string> system;
};
DataFolderStore& DataFolders()
{
    static DataFolderStore folders;
    return folders;
}

// Creating a file in a folder takes both write and search permission. An empty name counts as not
// writable.
bool FolderWritable(const std::string& folder) { return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0; }
} // namespace

const std::string& ProgramDirectory() { return ProgramDirectoryStore(); }

void SetDataFolders(const std::string& userFolder, const std::vector<std::string>& systemFolders)
{
    DataFolders() = {userFolder, systemFolders};
}

std::string DataFilePath(const std::string& name)
{
    const DataFolderStore& folders = DataFolders();
    std::vector<std::string> order;
    const bool portable = FolderWritable(ProgramDirectory());
    // The user's folder goes on one side of the program directory or the other, never both; the
    // system folders always come last, in the order given.
    if (!portable && !folders.user.empty()) order.push_back(folders.user);
    order.push_back(ProgramDirectory());
    if (portable && !folders.user.empty()) order.push_back(folders.user);
    order.insert(order.end(), folders.system.begin(), folders.system.end());
    for (const std::string& folder : order) {
        const std::string path = platform::JoinPath(folder, name);
        if (platform::FileExists(path)) return path;
    }
    return platform::JoinPath(ProgramDirectory(), name);
}

std::string DataFileTarget(const std::string& path)
{
    // Never into the system's folders, even for a user who could write there: they belong to the
    // package.
    const std::string& user = DataFolders().user;
    const std::string folder = platform::DirectoryOf(path);
    // Folders are compared as text. The path is kept without a user folder, when it already lies
    // there, or in a writable program directory; anything else is redirected.
    if (user.empty() || folder == user || (folder == ProgramDirectory() && FolderWritable(folder))) return path;
    platform::MakeFolders(user);
    return platform::JoinPath(user, platform::FileNameOf(path));
}

void SetProgramDirectory(const std::string& directory)
{
    // Every trailing separator is dropped, but a lone root separator stays, since removing it
    // would leave an empty path.
    std::string d = directory;
    while (d.size() > 1 && d.back() == platform::PathSeparator) d.pop_back();
    ProgramDirectoryStore() = d;
}
