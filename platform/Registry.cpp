/*
 * Keeps a tree of keys and text values in one text file: ParseRegistry turns its bytes into a
 * RegistryContent, FormatRegistry turns that back into bytes, and the Registry members work on the
 * structure in between. The tree is stored flat, one entry per key under its full name, so parents
 * and sub-keys are found by comparing case-folded prefixes. Members reach the store through toRead
 * or toChange, which give either the batch's copy in memory or a fresh parse held in the caller's
 * scratch; a change then ends with changed(), which saves at once or only marks the batch. Values
 * are read and written on the key left open by openKey, remembered by name and looked up again at
 * each use.
 */
#include "platform/Registry.h"

#include "platform/Cp1252.h"
#include "platform/LineFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// ---- Names ----

char FoldCase(char c)
{
    // Unsigned, because a plain char may be signed and the bytes from 0x80 up would then fail the
    // comparisons below.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
    // Windows-1252 capitals: À..Þ but ×, and Š Œ Ž Ÿ.
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 32);
    // These three have their small letters 16 above, not 32: 0x8A gives 0x9A.
    if (b == 0x8A || b == 0x8C || b == 0x8E) return static_cast<char>(b + 16);
    if (b == 0x9F) return static_cast<char>(0xFF);
    return c;
}

std::string Folded(const std::string& text)
{
    std::string out = text;
    for (char& c : out) c = FoldCase(c);
    return out;
}

// Folding maps one byte to one byte, so names of different lengths can't match and are rejected
// before two copies are made.
bool SameName(const std::string& a, const std::string& b) { return a.size() == b.size() && Folded(a) == Folded(b); }

// "a\b\c" as given (one leading "\" allowed) -> its parts; nullopt when a part is empty or holds a
// line break, so that no name can reach another key than the one it reads as.
std::optional<std::vector<std::string>> KeyParts(const std::string& key)
{
    std::string rest = key;
    if (!rest.empty() && rest.front() == '\\') rest.erase(0, 1);
    std::vector<std::string> parts;
    // An empty text or a lone "\" gives no parts, which the callers take as the root itself.
    if (rest.empty()) return parts;
    std::size_t start = 0;
    for (;;) {
        // "a\b" gives a, then b; in "a\\b" or "a\" one of the parts comes out empty and the whole
        // name is refused.
        std::size_t end = rest.find('\\', start);
        std::string part = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty()) return std::nullopt;
        for (char c : part)
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
        parts.push_back(std::move(part));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

// Joins the root and the first count parts, so that openKey can name each parent in turn; count
// must not exceed parts.size(), and 0 gives the root alone.
std::string FullName(RegistryRoot root, const std::vector<std::string>& parts, std::size_t count)
{
    std::string name = RootName(root);
    for (std::size_t i = 0; i < count; ++i) name += "\\" + parts[i];
    return name;
}

// ---- The file ----

using Key = RegistryKeyContent;

// The pointer leads into store.keys, so adding or erasing a key may leave it dangling.
Key* Find(RegistryContent& store, const std::string& name)
{
    for (Key& key : store.keys)
        if (SameName(key.name, name)) return &key;
    return nullptr;
}

// A folder of the base directory rules: the variable when it names an absolute path, else the
// folder under the home; relative values are to be ignored, as the rules say.
std::string BaseFolder(const char* variable, const char* underHome)
{
    const char* given = std::getenv(variable);
    if (given && given[0] == '/') return given;
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) return {};
    return std::string(home) + underHome;
}

std::string NativeStoreFile()
{
    const std::string data = UserDataHome();
    // Emptiness is passed on as "no place"; the fixed tail alone would name a file at the top of
    // the file system.
    return data.empty() ? std::string() : data + "/quelor/registre.ini";
}

std::string ShownStore(const std::string& native) { return Ansi("le registre ") + ShownPath(native); }

// Keeps a text on one line and reversible by Unquoted: a raw line break would make ParseRegistry
// cut the value in two. For example a"b is written "a\"b".
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

// Reads a quoted text at pos; pos is left after the closing quote.
std::optional<std::string> Unquoted(std::string_view line, std::size_t& pos)
{
    if (pos >= line.size() || line[pos] != '"') return std::nullopt;
    std::string out;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        // A backslash that ends the line has nothing to escape and is taken as it is; the text
        // then has no closing quote and is refused.
        if (c == '\\' && pos + 1 < line.size()) {
            char e = line[++pos];
            out += e == 'r' ? '\r' : e == 'n' ? '\n' : e;
        } else {
            out += c;
        }
    }
    return std::nullopt;
}

// Shared by the parser, which drops this line, and the formatter, which writes it, so that
// rewriting does not pile up headings.
std::string StoreComment() { return "; " + Ansi("Registre des programmes installés"); }

// A value line, whole: a quoted name or "@", "=", a quoted value and nothing after it.
std::optional<std::pair<std::string, std::string>> ValueLine(std::string_view line)
{
    std::size_t pos = 0;
    std::optional<std::string> name;
    if (line.substr(0, 2) == "@=") {
        name = std::string();
        // Left on the "=", where Unquoted also leaves pos after a quoted name. A name written as
        // "" reads as the default value too.
        pos = 1;
    } else {
        name = Unquoted(line, pos);
    }
    if (!name || pos >= line.size() || line[pos] != '=') return std::nullopt;
    ++pos;
    std::optional<std::string> value = Unquoted(line, pos);
    // Text after the closing quote, even a space, makes the line unreadable, so it is kept whole
    // instead of losing its tail at the next save.
    if (!value || pos != line.size()) return std::nullopt;
    return std::make_pair(std::move(*name), std::move(*value));
}

// Far above what the installer writes; keeps a stray file from costing the memory of its lines.
constexpr std::size_t MaxStoreBytes = std::size_t{4} << 20;

// The file as it is and parsed; a missing file is an empty registry, one that cannot be read as a
// regular file gives nothing, so that no change is written over what it may hold.
std::optional<std::pair<Registry::Snapshot, RegistryContent>> ReadStore()
{
    const std::string path = NativeStoreFile();
    if (path.empty()) return std::nullopt;
    FileBytes file = ReadRegularFile(path, MaxStoreBytes);
    if (file.result == FileRead::Missing) return std::make_pair(Registry::Snapshot{}, RegistryContent{});
    if (file.result != FileRead::Read) return std::nullopt;
    RegistryContent content = ParseRegistry(file.bytes);
    // The bytes may be moved only now: the parse before it worked on a view of them, and its
    // result holds its own copies.
    return std::make_pair(Registry::Snapshot{true, std::move(file.bytes)}, std::move(content));
}

std::optional<RegistryContent> LoadStore()
{
    auto read = ReadStore();
    if (!read) return std::nullopt;
    return std::move(read->second);
}

// Takes text already formatted, because commit() needs the same text first to compare it with the
// old file.
bool SaveFormatted(const std::string& content)
{
    const std::string path = NativeStoreFile();
    // A store that could not be read back would lose every key.
    return !path.empty() && content.size() <= MaxStoreBytes && SaveUserFile(path, content);
}

bool SaveStore(const RegistryContent& store) { return SaveFormatted(FormatRegistry(store)); }

std::string DamageText(const std::string& native, const RegistryContent& content)
{
    if (content.unreadable.empty()) return {};
    return ShownStore(native) + Ansi(" est endommagé : ") + UnreadableLinesText(content.unreadable);
}

// toRead returns a reference to this when the store can't be read, so it has to outlive the calls.
const RegistryContent NoKey;

} // namespace

// One pass over the lines, where current and keptAt hold the state. They are indexes, not
// pointers, because content.keys grows and may move its entries.
RegistryContent ParseRegistry(std::string_view bytes)
{
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    RegistryContent content;
    // Looked up by folded name, so that a file of many keys or values reads in linear time.
    std::unordered_map<std::string, std::size_t> keyAt;
    // Runs parallel to content.keys: entry i maps the folded value names of key i to their
    // positions, so both must grow together.
    std::vector<std::unordered_map<std::string, std::size_t>> valueAt;
    const std::string comment = StoreComment();
    std::size_t current = none; // where values go; none before the first key or after a broken header
    std::size_t keptAt = none; // where kept lines go: the last key met, or the leading lines
    auto keep = [&](std::string_view line) {
        (keptAt == none ? content.leading : content.keys[keptAt].kept).emplace_back(line);
    };
    // Cut as SplitLines does, without holding every line at once.
    std::size_t number = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
        const std::string_view line = bytes.substr(pos, end - pos);
        // Steps over "\r\n" as one break: in "a\r\nb" the break is at 1 and the next line starts
        // at 3. A last line without a break sets pos past the end, which stops the loop.
        pos = end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
        ++number;
        // Blank lines count in the numbering but are not kept. Past this point the line has at
        // least one character, so front() and back() are valid.
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        if (line.front() == ';') {
            if (line != comment) keep(line);
            continue;
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // Only the outer brackets are cut, so a name that itself contains "]" comes back
            // whole.
            std::string name(line.substr(1, line.size() - 2));
            // emplace leaves an existing entry alone: a second header of the same name leads back
            // to the first key, whose spelling stays.
            const auto [at, added] = keyAt.emplace(Folded(name), content.keys.size());
            if (added) {
                content.keys.push_back(Key{std::move(name), {}, {}});
                valueAt.emplace_back();
            }
            current = keptAt = at->second;
            continue;
        }
        std::optional<std::pair<std::string, std::string>> value;
        if (current != none && line.front() != '[') value = ValueLine(line);
        if (!value) {
            // keptAt is left as it was, so the broken header and the value lines after it are
            // kept, in order, under the last good key.
            if (line.front() == '[') current = none; // its values are not the previous key's
            keep(line);
            content.unreadable.push_back(number);
            continue;
        }
        auto& values = content.keys[current].values;
        // A repeated name replaces the value in place: "A"="1" followed by "a"="2" leaves one
        // entry, spelled A, with the value 2.
        const auto [at, added] = valueAt[current].emplace(Folded(value->first), values.size());
        if (added)
            values.push_back(std::move(*value));
        else
            values[at->second].second = std::move(value->second);
    }
    return content;
}

std::string FormatRegistry(const RegistryContent& content)
{
    std::string out = StoreComment() + "\r\n";
    for (const std::string& line : content.leading) out += line + "\r\n";
    for (const Key& key : content.keys) {
        out += "[" + key.name + "]\r\n";
        for (const auto& [name, value] : key.values)
            out += (name.empty() ? std::string("@") : Quoted(name)) + "=" + Quoted(value) + "\r\n";
        // The kept lines must follow the values. One of them may be a broken header, and the next
        // parse would treat values written after it as unreadable.
        for (const std::string& line : key.kept) out += line + "\r\n";
    }
    return out;
}

std::string UnreadableLinesText(const std::vector<std::size_t>& lines)
{
    if (lines.empty()) return {};
    if (lines.size() == 1)
        return "la ligne " + std::to_string(lines.front()) + Ansi(" ne peut être lue, elle est gardée telle quelle");
    constexpr std::size_t shown = 10;
    std::string list;
    const std::size_t named = std::min(lines.size(), shown);
    for (std::size_t i = 0; i < named; ++i) {
        // "et" comes before the last number only when the list is complete: 3, 5, 8 gives "3, 5 et
        // 8", while twelve lines give ten numbers joined by commas and then "et 2 autres".
        if (i > 0) list += i + 1 == named && lines.size() <= shown ? " et " : ", ";
        list += std::to_string(lines[i]);
    }
    if (lines.size() > shown) list += " et " + GroupedNumber(lines.size() - shown) + " autres";
    return "les lignes " + list + Ansi(" ne peuvent être lues, elles sont gardées telles quelles");
}

namespace {
const std::string Utf8Mark = "\xEF\xBB\xBF";
}

std::string EncodePathText(const std::string& utf8)
{
    const std::string ansi = Utf8ToCp1252(utf8);
    // A character without a byte in the code page does not survive the round trip, so the texts
    // differ. The second test catches a path whose Windows-1252 form happens to start with the
    // bytes of the mark, which DecodePathText would wrongly take for UTF-8.
    if (Cp1252ToUtf8(ansi) == utf8 && ansi.rfind(Utf8Mark, 0) != 0) return ansi;
    return Utf8Mark + utf8;
}

std::string DecodePathText(const std::string& text)
{
    if (text.rfind(Utf8Mark, 0) == 0) return text.substr(Utf8Mark.size());
    return Cp1252ToUtf8(text);
}

// These names begin the section headers in the file, so changing one would hide the keys already
// stored under it.
const char* RootName(RegistryRoot root)
{
    return root == RegistryRoot::ClassesRoot ? "HKEY_CLASSES_ROOT" : "HKEY_LOCAL_MACHINE";
}

const RegistryKeyContent* FindKey(const RegistryContent& content, const std::string& fullName)
{
    // The cast only lets both kinds of caller share Find, which changes nothing; the result is
    // const again.
    return Find(const_cast<RegistryContent&>(content), fullName);
}

// Returns a copy, so the value outlives the scratch store that readString parsed it from.
std::optional<std::string> FindValue(const RegistryKeyContent& key, const std::string& name)
{
    for (const auto& [n, value] : key.values)
        if (SameName(n, name)) return value;
    return std::nullopt;
}

bool SameRegistryName(const std::string& a, const std::string& b) { return SameName(a, b); }

std::string UserDataHome() { return BaseFolder("XDG_DATA_HOME", "/.local/share"); }

std::string UserConfigHome() { return BaseFolder("XDG_CONFIG_HOME", "/.config"); }

std::string Registry::StorePath() { return ShownPath(NativeStoreFile()); }

std::string Registry::StoreFault()
{
    const std::string path = NativeStoreFile();
    if (path.empty()) return {};
    // Reads the file again to learn its state. A missing file falls to the default and is no
    // fault, since the first change creates it.
    switch (ReadRegularFile(path, MaxStoreBytes).result) {
    case FileRead::TooLarge:
        return ShownStore(path) + " fait " + SizeLimitText(MaxStoreBytes);
    case FileRead::NotRegular:
        return ShownStore(path) + Ansi(" n'est pas un fichier ordinaire");
    case FileRead::Unreadable:
        return ShownStore(path) + Ansi(" ne peut être lu");
    default:
        return {};
    }
}

std::string Registry::StoreDamage()
{
    const std::optional<RegistryContent> content = LoadStore();
    // A store that can't be read gives an empty text here; StoreFault is the one that reports it.
    return content ? DamageText(NativeStoreFile(), *content) : std::string();
}

std::string Registry::WriteProblem(std::size_t growth)
{
    const std::string native = NativeStoreFile();
    if (native.empty()) return {};
    // Asked first, because a store that can't be read is not to be replaced.
    if (std::string fault = StoreFault(); !fault.empty()) return fault;
    const std::string shown = ShownStore(native);
    const std::string folder = DirectoryOf(native);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The error code of the creation is not consulted; what counts is whether the folder is there
    // now. It stays even if a later test fails.
    if (!DirectoryExists(folder)) return Ansi("le dossier ") + ShownPath(folder) + Ansi(" ne peut être créé");
    struct stat st { };
    const bool exists = ::stat(native.c_str(), &st) == 0;
    // A replacement gives this name a new file and would leave the other links on the old content.
    if (exists && st.st_nlink > 1) return shown + Ansi(" a plusieurs liens physiques et ne peut être remplacé");
    // True only when owner, group and others all lack the write bit.
    if (exists && (st.st_mode & 0222) == 0) return shown + Ansi(" est protégé en écriture");
    const std::size_t size = exists ? static_cast<std::size_t>(st.st_size) : 0;
    if (size + growth > MaxStoreBytes) return shown + " ferait " + SizeLimitText(MaxStoreBytes);
    // The change itself, as large as it will be, beside the store and then dropped: the writer's
    // own checks and the room on the disk.
    try {
        StagedFile trial(NativeTarget{native, ShownPath(native)});
        const std::string block(65536, ' ');
        bool written = true;
        // Writes the full size in blocks: 150000 bytes go out as 65536, 65536 and 18928.
        for (std::size_t left = size + growth; written && left > 0;) {
            const std::size_t n = std::min(left, block.size());
            written = trial.write(std::string_view(block.data(), n));
            left -= n;
        }
        // A failed write skips the flush, so errno still tells of the first failure when it is
        // tested next.
        if (!written || !trial.flush())
            return errno == ENOSPC || errno == EDQUOT
                ? Ansi("le disque du registre ") + ShownPath(native) + " est plein"
                : shown + Ansi(" ne peut être écrit");
    } catch (const EFCreateError&) {
        return shown + Ansi(" ne peut être écrit");
    }
    return {};
}

void Registry::RemoveEmptyStore()
{
    // Looks at the file itself, not at a batch's copy. A file with only our heading counts as
    // empty, as the parser drops that line; a comment of someone else's is in leading and saves
    // the file.
    const auto read = ReadStore();
    if (!read || !read->first.existed || !read->second.keys.empty() || !read->second.leading.empty()
        || !read->second.unreadable.empty())
        return;
    ::unlink(NativeStoreFile().c_str());
}

bool Registry::Restore(const Snapshot& snapshot)
{
    const std::string path = NativeStoreFile();
    if (path.empty()) return false;
    // Puts back the exact bytes rather than a reformatted store, so blank lines and the order of
    // lines return as well.
    if (snapshot.existed) return SaveUserFile(path, snapshot.bytes);
    // A file already gone is the state asked for, so ENOENT counts as success.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// The pointer leads into the batch or into scratch, so the caller must keep scratch alive while
// using it. A batch that could not read the file refuses changes; otherwise its empty store would
// replace what is there.
RegistryContent* Registry::toChange(std::optional<RegistryContent>& scratch)
{
    if (batch_) return batch_->readable() ? &batch_->store_ : nullptr;
    scratch = LoadStore();
    return scratch ? &*scratch : nullptr;
}

// Within a batch the store passed is the batch's own, already changed, so only the flag is set.
// True then means accepted, not written: commit() may still fail.
bool Registry::changed(const RegistryContent& store)
{
    if (!batch_) return SaveStore(store);
    batch_->changed_ = true;
    return true;
}

// Unlike toChange, a store that can't be read is no error here: the readers simply find no key.
const RegistryContent& Registry::toRead(std::optional<RegistryContent>& scratch) const
{
    if (batch_) return batch_->store_;
    scratch = LoadStore();
    return scratch ? *scratch : NoKey;
}

bool Registry::setRootKey(RegistryRoot root)
{
    // The open key's name begins with the old root, so it must not stay open under the new one.
    closeKey();
    root_ = root;
    return !NativeStoreFile().empty();
}

bool Registry::openKey(const std::string& key, bool canCreate)
{
    // Closed before anything can fail, so that a failed open leaves no earlier key open for
    // writeString to change by mistake.
    closeKey();
    const auto parts = KeyParts(key);
    if (!parts || NativeStoreFile().empty()) return false;
    const std::string name = FullName(root_, *parts, parts->size());
    if (parts->empty()) { // the root itself always exists
        current_ = name;
        return true;
    }
    std::optional<RegistryContent> scratch;
    RegistryContent* store = toChange(scratch);
    if (!store) return false;
    if (const Key* found = Find(*store, name)) {
        // Takes the spelling of the file, not the caller's, so messages show the key as it is
        // stored.
        current_ = found->name;
        return true;
    }
    if (!canCreate) return false;
    // Creates the missing levels from the top down: for Software\Foo it adds the entry for
    // Software if there is none, then the one for Software\Foo. The root gets no entry here.
    for (std::size_t count = 1; count <= parts->size(); ++count) {
        const std::string partial = FullName(root_, *parts, count);
        if (!Find(*store, partial)) store->keys.push_back(Key{partial, {}, {}});
    }
    if (!changed(*store)) return false;
    current_ = name;
    return true;
}

void Registry::closeKey() { current_.reset(); }

bool Registry::keyExists(const std::string& key) const
{
    const auto parts = KeyParts(key);
    std::optional<RegistryContent> scratch;
    return parts && FindKey(toRead(scratch), FullName(root_, *parts, parts->size())) != nullptr;
}

bool Registry::isEmptyKey(const std::string& key) const
{
    const auto parts = KeyParts(key);
    if (!parts || parts->empty()) return false;
    std::optional<RegistryContent> scratch;
    const RegistryContent& store = toRead(scratch);
    const std::string name = Folded(FullName(root_, *parts, parts->size()));
    const Key* found = nullptr;
    // One pass looks for both the key and anything below it. The byte after the prefix must be
    // "\", so that a\bc does not count as a sub-key of a\b.
    for (const Key& k : store.keys) {
        const std::string folded = Folded(k.name);
        if (folded == name)
            found = &k;
        else if (folded.size() > name.size() && folded.compare(0, name.size(), name) == 0
            && folded[name.size()] == '\\')
            return false;
    }
    return found && found->values.empty() && found->kept.empty();
}

bool Registry::deleteKey(const std::string& key)
{
    const auto parts = KeyParts(key);
    if (!parts || parts->empty()) return false; // never the root itself
    std::optional<RegistryContent> scratch;
    RegistryContent* store = toChange(scratch);
    if (!store) return false;
    const std::string name = Folded(FullName(root_, *parts, parts->size()));
    // The added "\" limits the match to real sub-keys: deleting a\b takes a\b\c but spares a\bc.
    auto within = [&](const std::string& keyName) {
        const std::string folded = Folded(keyName);
        return folded == name || folded.rfind(name + "\\", 0) == 0;
    };
    const std::size_t before = store->keys.size();
    store->keys.erase(
        std::remove_if(store->keys.begin(), store->keys.end(), [&](const Key& k) { return within(k.name); }),
        store->keys.end());
    if (store->keys.size() == before) return false;
    // Otherwise the next writeString would quietly make the deleted key again.
    if (current_ && within(*current_)) current_.reset();
    return changed(*store);
}

void Registry::writeString(const std::string& name, const std::string& value)
{
    if (!current_)
        throw ERegistryException(Ansi("Impossible d'écrire la valeur '") + name + Ansi("' : aucune clé n'est ouverte"));
    const std::string valueName = name.empty() ? Ansi("par défaut") : "'" + name + "'";
    // Built before any change, as both failures below, reading and saving, report it.
    const std::string failure
        = Ansi("Impossible d'écrire la valeur ") + valueName + Ansi(" de la clé ") + *current_ + " dans le registre";
    std::optional<RegistryContent> scratch;
    RegistryContent* store = toChange(scratch);
    if (!store) throw ERegistryException(failure);
    // The root can be opened without an entry of its own, so a first value written on it also
    // takes the branch that adds the key.
    Key* key = Find(*store, *current_);
    if (!key) {
        // Deleted by someone else since it was opened: made again, as the open asked.
        store->keys.push_back(Key{*current_, {}, {}});
        key = &store->keys.back();
    }
    // A name that differs only in case is the same value: its text is replaced, its spelling and
    // place stay.
    auto same
        = std::find_if(key->values.begin(), key->values.end(), [&](const auto& v) { return SameName(v.first, name); });
    if (same != key->values.end())
        same->second = value;
    else
        key->values.emplace_back(name, value);
    if (!changed(*store)) throw ERegistryException(failure);
}

std::optional<std::string> Registry::readString(const std::string& name) const
{
    if (!current_) return std::nullopt;
    std::optional<RegistryContent> scratch;
    const Key* key = FindKey(toRead(scratch), *current_);
    return key ? FindValue(*key, name) : std::nullopt;
}

// A value holding an empty text exists; only a missing one gives nothing.
bool Registry::valueExists(const std::string& name) const { return readString(name).has_value(); }

// The default value, when set, appears as an empty name.
std::vector<std::string> Registry::valueNames() const
{
    std::vector<std::string> names;
    if (!current_) return names;
    std::optional<RegistryContent> scratch;
    if (const Key* key = FindKey(toRead(scratch), *current_))
        for (const auto& value : key->values) names.push_back(value.first);
    return names;
}

std::vector<std::string> Registry::subKeyNames() const
{
    std::vector<std::string> names;
    if (!current_) return names;
    const std::string prefix = Folded(*current_) + "\\";
    std::optional<RegistryContent> scratch;
    for (const Key& key : toRead(scratch).keys) {
        const std::string folded = Folded(key.name);
        // Folding keeps the length, so prefix.size() is also the right offset in the unfolded
        // name. A further "\" after it marks a deeper level: below A, A\b is listed and A\b\c is
        // not.
        if (folded.rfind(prefix, 0) == 0 && key.name.find('\\', prefix.size()) == std::string::npos)
            names.push_back(key.name.substr(prefix.size()));
    }
    return names;
}

RegistryBatch::RegistryBatch(Registry& registry)
    : registry_(&registry)
{
    // When the read fails before_ stays empty, and that alone makes readable() false; a missing
    // file still sets it, with existed false.
    if (auto read = ReadStore()) {
        before_ = std::move(read->first);
        store_ = std::move(read->second);
    }
    registry.batch_ = this;
}

RegistryBatch::~RegistryBatch() { end(); }

void RegistryBatch::end()
{
    // Only detaches the registry if it still points at this batch. Clearing registry_ makes a
    // second call do nothing, as when the destructor runs after commit().
    if (registry_ && registry_->batch_ == this) registry_->batch_ = nullptr;
    registry_ = nullptr;
}

// Changes leave store_.unreadable alone, so the numbers still refer to the file as it was read.
std::string RegistryBatch::damage() const { return DamageText(NativeStoreFile(), store_); }

std::string RegistryBatch::commit()
{
    // Detached first, so the registry works on the file again whether or not the save succeeds.
    end();
    if (!changed_) return {};
    changed_ = false;
    const std::string content = FormatRegistry(store_);
    if (before_ && before_->existed && content == before_->bytes) return {}; // the same values again
    if (SaveFormatted(content)) return {};
    // Only the increase counts: from 1000 to 1300 bytes the growth is 300, and a smaller store
    // gives 0 instead of wrapping around below zero.
    const std::size_t was = before_ ? before_->bytes.size() : 0;
    std::string why = Registry::WriteProblem(content.size() > was ? content.size() - was : 0);
    // The trial may succeed where the save has just failed; a general reason is then given,
    // because an empty text would mean success.
    return why.empty() ? ShownStore(NativeStoreFile()) + Ansi(" ne peut être écrit") : why;
}

} // namespace platform
