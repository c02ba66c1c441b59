/*
 * Appends a flat list of bookmarks to the bytes of a finished PDF. PdfOutlineUpdate finds the
 * newest cross-reference table from the file's end, follows the /Prev chain back, walks the page
 * tree to turn page indexes into object references, then writes new objects, a table section and a
 * trailer as one string. Parser reads through string_views into those bytes, so the buffer must
 * outlive the values parsed from it. What does not fit calls Fail, whose exception becomes the
 * update's failure text. AddPdfOutline puts the file reading and the append around this.
 */
#include "printing/PdfOutline.h"

#include "platform/Cp1252.h"
#include "platform/LineFile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// Beyond these the file is not one the print engine wrote.
constexpr std::size_t MaxDepth = 32; // nesting of arrays and dictionaries, and of the page tree
// ReadDocument reads at most this many sections and fails when the chain goes on past them.
constexpr std::size_t MaxSections = 64; // cross-reference sections chained by /Prev
// Bounds the object numbers read from a table as well as those given to the outline, so sums made
// with them stay far from overflowing.
constexpr long long MaxObjectNumber = 8'388'607;

// Thrown by Fail and caught in PdfOutlineUpdate. It does not derive from std::exception, so a
// handler for that type lets it through.
struct Failure {
    std::string reason;
};

[[noreturn]] void Fail(const char* utf8) { throw Failure{platform::Ansi(utf8)}; }

bool IsWhite(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

// strchr also matches the closing zero of its string, so a zero byte is ruled out separately;
// IsWhite counts it as white.
bool IsDelimiter(char c) { return std::strchr("()<>[]{}/%", c) != nullptr && c != '\0'; }

bool IsRegular(char c) { return !IsWhite(c) && !IsDelimiter(c); }

struct Value;
// Value holds a vector of Entry and Entry holds a Value, so Entry has to be named before Value is
// defined.
struct Entry;

// One parsed object. Strings, booleans and null keep the kind Other and no content: what matters
// of them is their extent, which end closes, so that they can be copied as they stand.
struct Value {
    enum class Kind { Other, Number, Name, Ref, Array, Dict };
    Kind kind = Kind::Other;
    std::string_view text; // a number's or a name's (without its slash)
    long long number = 0; // an integer's value, a reference's object number
    long long generation = 0; // a reference's
    bool integer = false;
    std::vector<Value> items;
    std::vector<Entry> entries;
    std::size_t end = 0; // where it ends in the file
};

struct Entry {
    std::string_view key;
    Value value;
    // Together with value.end this delimits the entry's bytes, slash included, for CopiedEntries.
    std::size_t begin = 0; // where its key begins
};

// Gives the first match when a key comes twice, null when it is absent. The pointer goes into
// dict, so dict must outlive it.
const Value* Find(const Value& dict, std::string_view key)
{
    for (const Entry& entry : dict.entries)
        if (entry.key == key) return &entry.value;
    return nullptr;
}

// Reads PDF values from the bytes, never past their end.
class Parser {
public:
    explicit Parser(std::string_view pdf)
        : s_(pdf)
    {
    }

    // Callers set it to jump to an offset; the reading methods start there and leave it after what
    // they took.
    std::size_t pos = 0;

    void skipWhite()
    {
        while (pos < s_.size()) {
            if (IsWhite(s_[pos])) {
                ++pos;
            } else if (s_[pos] == '%') {
                while (pos < s_.size() && s_[pos] != '\n' && s_[pos] != '\r') ++pos;
            } else {
                break;
            }
        }
    }

    // The keyword at pos (followed by a delimiter, white or the end), taken when it is there.
    bool keyword(std::string_view word)
    {
        // Even when the word is absent, pos has moved past white space and comments. That does no
        // harm to the next read, which skips them anyway.
        skipWhite();
        if (s_.substr(pos, word.size()) != word) return false;
        const std::size_t after = pos + word.size();
        // Keeps the start of a longer word from matching: "null" is not taken for the keyword "n".
        if (after < s_.size() && IsRegular(s_[after])) return false;
        pos = after;
        return true;
    }

    // When it gives nothing, pos stays at the start of the token, so the caller can try to read
    // something else there.
    std::optional<long long> unsignedInteger()
    {
        skipWhite();
        long long value = 0;
        const char* first = s_.data() + pos;
        const char* last = s_.data() + s_.size();
        const auto [ptr, ec] = std::from_chars(first, last, value);
        // from_chars accepts a minus sign, and "-0" would pass a test on the value, hence the look
        // at the first character.
        if (ec != std::errc() || ptr == first || *first == '-') return std::nullopt;
        if (ptr < last && IsRegular(*ptr)) return std::nullopt; // a real number, or a word

        pos += static_cast<std::size_t>(ptr - first);
        return value;
    }

    // Recursive descent chosen by the first character; arrays and dictionaries call back with
    // depth + 1. A reference is returned as such and not followed, which is the work of Object.
    Value value(std::size_t depth = 0)
    {
        if (depth > MaxDepth) Fail("objets imbriqués trop profondément");
        skipWhite();
        if (pos >= s_.size()) Fail("fin du fichier au milieu d'un objet");
        Value v;
        const char c = s_[pos];
        if (c == '/') {
            const std::size_t start = ++pos;
            while (pos < s_.size() && IsRegular(s_[pos])) ++pos;
            v.kind = Value::Kind::Name;
            v.text = s_.substr(start, pos - start);
        } else if (c == '<' && pos + 1 < s_.size() && s_[pos + 1] == '<') {
            // This case has to be tested before the single '<', which opens a hexadecimal string.
            pos += 2;
            v.kind = Value::Kind::Dict;
            for (;;) {
                skipWhite();
                if (s_.substr(pos, 2) == ">>") {
                    pos += 2;
                    break;
                }
                // Also ends the loop at the end of the file, where no key is left to read.
                if (pos >= s_.size() || s_[pos] != '/') Fail("dictionnaire mal formé");
                Entry entry;
                entry.begin = pos;
                // The slash was checked just above, so this call reads a name.
                const Value key = value(depth + 1);
                entry.key = key.text;
                entry.value = value(depth + 1);
                v.entries.push_back(std::move(entry));
            }
        } else if (c == '<') {
            const std::size_t close = s_.find('>', pos);
            if (close == std::string_view::npos) Fail("chaîne mal formée");
            pos = close + 1;
        } else if (c == '(') {
            skipLiteralString();
        } else if (c == '[') {
            ++pos;
            v.kind = Value::Kind::Array;
            for (;;) {
                skipWhite();
                if (pos < s_.size() && s_[pos] == ']') {
                    ++pos;
                    break;
                }
                // At the end of the file this call fails, which ends the loop for an array left
                // open.
                v.items.push_back(value(depth + 1));
            }
        } else if (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')) {
            number(v);
        } else if (IsRegular(c)) {
            while (pos < s_.size() && IsRegular(s_[pos])) ++pos; // true, false, null
        } else {
            Fail("caractère inattendu");
        }
        v.end = pos;
        return v;
    }

private:
    void skipLiteralString()
    {
        // Parentheses may stand unescaped inside a string when they are balanced, so they are
        // counted: in "(a(b)c)" the count goes 1, 2, 1, 0 and the last one closes the string.
        int open = 0;
        while (pos < s_.size()) {
            const char c = s_[pos++];
            if (c == '\\') {
                // Jumps over the escaped character, so that an escaped parenthesis does not change
                // the count.
                ++pos;
            } else if (c == '(') {
                ++open;
            } else if (c == ')' && --open == 0) {
                return;
            }
        }
        Fail("chaîne mal formée");
    }

    // A number, or a reference "n g R" when two unsigned integers and R follow each other.
    void number(Value& v)
    {
        const std::size_t start = pos;
        // Steps over the sign, digit or point that value() has already recognised.
        ++pos;
        while (pos < s_.size() && (s_[pos] == '.' || (s_[pos] >= '0' && s_[pos] <= '9'))) ++pos;
        v.kind = Value::Kind::Number;
        v.text = s_.substr(start, pos - start);
        long long n = 0;
        const auto [ptr, ec] = std::from_chars(v.text.data(), v.text.data() + v.text.size(), n);
        // For "12.5" from_chars stops at the point, so the number is not an integer; its text
        // stays available for MediaTop to read as a real.
        v.integer = ec == std::errc() && ptr == v.text.data() + v.text.size();
        v.number = n;
        if (!v.integer || n < 0) return;
        const std::size_t after = pos;
        // "10 0 R" becomes a reference to object 10, generation 0. In "[0 0 612 792]" the second 0
        // is read as a possible generation, but no R follows, so pos is put back after the first
        // 0.
        if (const auto generation = unsignedInteger(); generation && keyword("R")) {
            v.kind = Value::Kind::Ref;
            v.generation = *generation;
            return;
        }
        pos = after;
    }

    std::string_view s_;
};

struct XrefEntry {
    std::size_t offset = 0;
    long long generation = 0;
    bool used = false;
};

// What ReadDocument gathers. xref merges the sections, and startxref is the offset of the newest
// one, which the appended trailer names as its /Prev.
struct Document {
    std::string_view pdf;
    std::unordered_map<long long, XrefEntry> xref;
    Value trailer; // the newest
    std::size_t startxref = 0;
};

std::size_t StartXref(std::string_view pdf)
{
    const std::size_t tail = pdf.size() > 1024 ? pdf.size() - 1024 : 0;
    // An incremental update adds a startxref of its own, so the last one leads to the newest
    // table. It is accepted within the last 1024 bytes.
    const std::size_t at = pdf.rfind("startxref");
    if (at == std::string_view::npos || at < tail) Fail("fin de fichier introuvable");
    Parser p(pdf);
    p.pos = at + 9;
    const auto offset = p.unsignedInteger();
    if (!offset || static_cast<unsigned long long>(*offset) >= pdf.size()) Fail("table des objets introuvable");
    return static_cast<std::size_t>(*offset);
}

// One cross-reference section and its trailer; entries already known (from a newer section) stay.
Value ReadSection(Document& doc, std::size_t offset)
{
    Parser p(doc.pdf);
    p.pos = offset;
    if (!p.keyword("xref")) Fail("table des objets compressée ou absente");
    while (!p.keyword("trailer")) {
        const auto first = p.unsignedInteger();
        const auto count = p.unsignedInteger();
        if (!first || !count) Fail("table des objets mal formée");
        // Each entry takes 20 bytes: a count beyond what is left of the file is a lie.
        if (*first > MaxObjectNumber || *count > MaxObjectNumber - *first
            || static_cast<unsigned long long>(*count) > (doc.pdf.size() - p.pos) / 18)
            Fail("table des objets mal formée");
        // A subsection headed "0 6" describes the objects 0 to 5.
        for (long long n = *first; n < *first + *count; ++n) {
            const auto at = p.unsignedInteger();
            const auto generation = p.unsignedInteger();
            const bool used = p.keyword("n");
            if (!at || !generation || (!used && !p.keyword("f"))) Fail("table des objets mal formée");
            XrefEntry entry{static_cast<std::size_t>(*at), *generation, used};
            // emplace leaves a known number alone. As ReadDocument goes from the newest section to
            // the older ones, the newest entry of an object wins, even when it marks the object as
            // free.
            doc.xref.emplace(n, entry);
        }
    }
    Value trailer = p.value();
    if (trailer.kind != Value::Kind::Dict) Fail("fin de fichier mal formée");
    return trailer;
}

Document ReadDocument(std::string_view pdf)
{
    if (pdf.substr(0, 5) != "%PDF-") Fail("ce n'est pas un fichier PDF");
    Document doc;
    doc.pdf = pdf;
    doc.startxref = StartXref(pdf);
    std::unordered_set<std::size_t> seen;
    std::size_t offset = doc.startxref;
    for (std::size_t section = 0;; ++section) {
        // An offset met a second time means that the chain loops.
        if (section == MaxSections || !seen.insert(offset).second) Fail("table des objets mal chaînée");
        Value trailer = ReadSection(doc, offset);
        if (Find(trailer, "Encrypt")) Fail("fichier chiffré");
        if (Find(trailer, "XRefStm")) Fail("table des objets compressée");
        const Value* prev = Find(trailer, "Prev");
        const bool more = prev != nullptr;
        if (more) {
            if (!prev->integer || prev->number < 0 || static_cast<unsigned long long>(prev->number) >= pdf.size())
                Fail("table des objets mal chaînée");
            offset = static_cast<std::size_t>(prev->number);
        }
        // Comes after the last use of prev, which points into the trailer moved here. Older
        // trailers are checked, followed through their /Prev and dropped.
        if (section == 0) doc.trailer = std::move(trailer);
        if (!more) break;
    }
    return doc;
}

// The object a reference names, read at its place in the table.
Value Object(const Document& doc, const Value& ref)
{
    if (ref.kind != Value::Kind::Ref) Fail("référence attendue");
    const auto found = doc.xref.find(ref.number);
    if (found == doc.xref.end() || !found->second.used || found->second.offset >= doc.pdf.size())
        Fail("objet absent de la table");
    Parser p(doc.pdf);
    p.pos = found->second.offset;
    const auto number = p.unsignedInteger();
    const auto generation = p.unsignedInteger();
    // number is an optional: when nothing could be read it differs from any number, so that case
    // fails here too. The comparison catches an offset that leads to another object.
    if (number != ref.number || !generation || !p.keyword("obj")) Fail("objet mal placé");
    return p.value();
}

struct PageRef {
    long long number = 0;
    long long generation = 0;
    std::optional<double> top; // of its media box, in points
};

// The corners may come in either order, so the higher y is taken: [0 0 612 792] and [0 792 612 0]
// both give 792. Without an array of four numbers there is no result, and CollectPages falls back
// on the inherited top.
std::optional<double> MediaTop(const Value* box)
{
    if (!box || box->kind != Value::Kind::Array || box->items.size() != 4) return std::nullopt;
    const Value& y1 = box->items[1];
    const Value& y2 = box->items[3];
    if (y1.kind != Value::Kind::Number || y2.kind != Value::Kind::Number) return std::nullopt;
    double a = 0, b = 0;
    const auto ra = std::from_chars(y1.text.data(), y1.text.data() + y1.text.size(), a);
    const auto rb = std::from_chars(y2.text.data(), y2.text.data() + y2.text.size(), b);
    if (ra.ec != std::errc() || rb.ec != std::errc()) return std::nullopt;
    return std::max(a, b);
}

// The pages in order: the page tree walked depth first, each node once.
void CollectPages(const Document& doc, const Value& ref, std::optional<double> inheritedTop, std::size_t depth,
    std::unordered_set<long long>& seen, std::vector<PageRef>& pages)
{
    if (depth > MaxDepth) Fail("arbre des pages trop profond");
    // seen serves the whole walk: a node reached twice, through a loop or a repeated kid, is
    // refused, so the recursion ends.
    if (ref.kind != Value::Kind::Ref || !seen.insert(ref.number).second) Fail("arbre des pages mal formé");
    const Value node = Object(doc, ref);
    const Value* type = node.kind == Value::Kind::Dict ? Find(node, "Type") : nullptr;
    if (!type || type->kind != Value::Kind::Name) Fail("arbre des pages mal formé");
    std::optional<double> top = MediaTop(Find(node, "MediaBox"));
    // A node without a usable box takes the top of its nearest ancestor that has one, and hands it
    // on to its kids.
    if (!top) top = inheritedTop;
    if (type->text == "Page") {
        pages.push_back({ref.number, ref.generation, top});
        return;
    }
    const Value* kids = Find(node, "Kids");
    if (type->text != "Pages" || !kids || kids->kind != Value::Kind::Array) Fail("arbre des pages mal formé");
    // The kids are taken in the order of the array, which makes an index in pages the 0-based page
    // number that OutlineItem uses.
    for (const Value& kid : kids->items) CollectPages(doc, kid, top, depth + 1, seen, pages);
}

std::string Ref(long long number, long long generation = 0)
{
    return std::to_string(number) + ' ' + std::to_string(generation) + " R";
}

// Gives exactly 20 bytes, as the table format requires: ten digits, a space, five digits, a space,
// the n, a space and the line feed. The space before the line feed is part of that length.
std::string XrefLine(std::size_t offset, long long generation)
{
    char line[32];
    std::snprintf(line, sizeof line, "%010zu %05lld n \n", offset, generation);
    return line;
}

// A dictionary's entries as the file has them, but those named in dropped.
std::string CopiedEntries(std::string_view pdf, const Value& dict, std::initializer_list<std::string_view> dropped)
{
    std::string text;
    for (const Entry& entry : dict.entries) {
        bool drop = false;
        for (std::string_view name : dropped) drop = drop || entry.key == name;
        // Copying from the key's slash to the value's end carries over strings, nested
        // dictionaries and references without having to understand them.
        if (!drop) text.append(pdf.substr(entry.begin, entry.value.end - entry.begin)).append("\n");
    }
    return text;
}

} // namespace

// "Aé" gives <FEFF004100E9>.
std::string PdfTextString(std::string_view cp1252)
{
    static const char* const digits = "0123456789ABCDEF";
    std::string text = "<FEFF";
    auto unit = [&](unsigned value) {
        for (int shift = 12; shift >= 0; shift -= 4) text += digits[(value >> shift) & 0xF];
    };
    // Every character of the code page is in the basic plane: one unit each.
    for (char c : cp1252) unit(static_cast<unsigned>(platform::Cp1252ToUnicode(static_cast<unsigned char>(c))));
    return text + ">";
}

// No items give an empty update and no failure. Otherwise the file and the items are checked
// before anything is written to appended. Exceptions other than Failure go on to the caller.
OutlineUpdate PdfOutlineUpdate(std::string_view pdf, const std::vector<OutlineItem>& items)
{
    OutlineUpdate update;
    if (items.empty()) return update;
    try {
        const Document doc = ReadDocument(pdf);
        const Value* root = Find(doc.trailer, "Root");
        const Value* size = Find(doc.trailer, "Size");
        if (!root || root->kind != Value::Kind::Ref) Fail("catalogue introuvable");
        if (!size || !size->integer || size->number < 1 || size->number > MaxObjectNumber - 1
            || static_cast<std::size_t>(size->number) + items.size() > static_cast<std::size_t>(MaxObjectNumber))
            Fail("taille de la table mal formée");
        const Value catalog = Object(doc, *root);
        if (catalog.kind != Value::Kind::Dict) Fail("catalogue mal formé");
        const Value* pagesRoot = Find(catalog, "Pages");
        if (!pagesRoot) Fail("catalogue sans pages");
        std::vector<PageRef> pages;
        std::unordered_set<long long> seen;
        CollectPages(doc, *pagesRoot, std::nullopt, 0, seen, pages);
        for (const OutlineItem& item : items)
            if (item.page < 0 || static_cast<std::size_t>(item.page) >= pages.size())
                Fail("signet vers une page absente");

        // The new objects follow the last one, whatever /Size says; the catalog keeps its number.
        long long outlines = size->number;
        // With /Size 12 and no object above 11, the outline's root becomes object 12 and two items
        // become 13 and 14.
        for (const auto& [number, entry] : doc.xref) outlines = std::max(outlines, number + 1);
        if (static_cast<std::size_t>(outlines) + items.size() > static_cast<std::size_t>(MaxObjectNumber))
            Fail("taille de la table mal formée");
        const auto itemNumber = [&](std::size_t i) { return outlines + 1 + static_cast<long long>(i); };
        std::string& out = update.appended;
        // The first appended object must not run on from the old last line. The added line feed is
        // part of out, so the offsets below count it.
        if (pdf.back() != '\n' && pdf.back() != '\r') out += '\n';
        std::vector<std::size_t> offsets;
        auto object = [&](long long number, long long generation, const std::string& body) {
            // Taken before the text is added: the object starts after the file's bytes and all
            // that is already in out.
            offsets.push_back(pdf.size() + out.size());
            out += std::to_string(number) + ' ' + std::to_string(generation) + " obj\n" + body + "\nendobj\n";
        };
        // Under its old number and generation the new catalog supersedes the old one, and the
        // trailer's /Root needs no change. The former /Outlines and /PageMode are left out so that
        // neither key comes twice.
        object(root->number, root->generation,
            "<<\n" + CopiedEntries(pdf, catalog, {"Outlines", "PageMode"}) + "/Outlines " + Ref(outlines)
                + "\n/PageMode /UseOutlines\n>>");
        const std::size_t n = items.size();
        object(outlines, 0,
            "<< /Type /Outlines /First " + Ref(itemNumber(0)) + " /Last " + Ref(itemNumber(n - 1)) + " /Count "
                + std::to_string(n) + " >>");
        for (std::size_t i = 0; i < n; ++i) {
            const PageRef& page = pages[static_cast<std::size_t>(items[i].page)];
            std::string body = "<< /Title " + PdfTextString(items[i].title) + " /Parent " + Ref(outlines);
            // The items are linked both ways as siblings; the first has no /Prev and the last no
            // /Next.
            if (i > 0) body += " /Prev " + Ref(itemNumber(i - 1));
            if (i + 1 < n) body += " /Next " + Ref(itemNumber(i + 1));
            // The top of the page, the zoom kept.
            const std::string top = page.top ? std::to_string(*page.top) : std::string("null");
            body += " /Dest [" + Ref(page.number, page.generation) + " /XYZ null " + top + " null] >>";
            object(itemNumber(i), 0, body);
        }

        const std::size_t xref = pdf.size() + out.size();
        // One subsection for the catalog alone, then one for the outline's root and its items,
        // whose numbers follow each other. offsets has the order of the object() calls, so the
        // catalog is at 0.
        out += "xref\n" + std::to_string(root->number) + " 1\n" + XrefLine(offsets[0], root->generation);
        out += std::to_string(outlines) + ' ' + std::to_string(n + 1) + '\n';
        for (std::size_t i = 1; i < offsets.size(); ++i) out += XrefLine(offsets[i], 0);
        // /Root and the other entries are carried over. /Size is one more than the highest number
        // used: 15 when the outline's root is 12 and there are two items. /Prev leads to the table
        // that was the newest.
        out += "trailer\n<<\n" + CopiedEntries(pdf, doc.trailer, {"Size", "Prev"}) + "/Size "
            + std::to_string(outlines + 1 + static_cast<long long>(n)) + "\n/Prev " + std::to_string(doc.startxref)
            + "\n>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    } catch (const Failure& failure) {
        // Drops what was already built, so that a failure comes with nothing to append.
        update.appended.clear();
        update.failure = failure.reason;
    }
    return update;
}

std::string AddPdfOutline(const std::string& path, const std::vector<OutlineItem>& items)
{
    if (items.empty()) return {};
    const platform::FileBytes file = platform::ReadRegularFile(path, MaxOutlinedPdfBytes);
    if (file.result == platform::FileRead::TooLarge) return platform::Ansi("fichier trop grand");
    if (file.result != platform::FileRead::Read) return platform::Ansi("fichier illisible");
    const OutlineUpdate update = PdfOutlineUpdate(file.bytes, items);
    // Up to here the work was done on the bytes in memory and the file has not been written to.
    if (!update.failure.empty()) return update.failure;

    // Appended in one write; cut back to its old end when that fails, so nothing half-written stays.
    const std::string cannot = platform::Ansi("écriture impossible dans le fichier");
    std::FILE* out = std::fopen(path.c_str(), "ab");
    if (!out) return cannot;
    const bool written = std::fwrite(update.appended.data(), 1, update.appended.size(), out) == update.appended.size();
    // Buffered bytes may reach the file only at the close, so its result counts as much as that of
    // fwrite. The file is closed after a failed write too.
    const bool closed = std::fclose(out) == 0;
    if (written && closed) return {};
    // When even that fails, the old end mark still comes before the cut part.
    [[maybe_unused]] const int cut = ::truncate(path.c_str(), static_cast<off_t>(file.bytes.size()));
    return cannot;
}
