/*
 * Turns CSV bytes into rows of Windows-1252 text and back, and holds the steps and French messages
 * that imports and exports share. For an import, AskImportFile loads the bytes, a Reader settles
 * encoding and separator in its constructor, and repeated calls of Next give rows whose problem
 * says why one cannot be stored as it is; MatchColumns can then tie the header row to the known
 * columns. For an export, a Writer gathers fields in memory until EndRow closes the row. Messages
 * are built in Windows-1252, so accented literals either pass through platform::Ansi or are
 * spelled with hex escapes.
 */
#include "common/Csv.h"

#include "common/FrenchOrder.h"
#include "platform/Cp1252.h"
#include "platform/DialogService.h"
#include "platform/LineFile.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace csv {

namespace {

// ASCII bytes are stepped over without decoding, and one invalid sequence settles the answer.
// Empty or pure ASCII text counts as UTF-8, which changes nothing since ASCII is the same in
// Windows-1252.
bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const platform::Utf8Sequence sequence = platform::DecodeUtf8(text, i);
        if (!sequence.valid) return false;
        i += sequence.length;
    }
    return true;
}

// The French name of the characters a spreadsheet puts in most often that Windows-1252 lacks.
const char* CharacterName(char32_t c)
{
    // nullptr makes NamedCharacter give the code alone. The names are UTF-8 literals, so they need
    // platform::Ansi before they join a message.
    switch (c) {
    case 0x202F:
        return "espace fine insécable";
    case 0x2009:
        return "espace fine";
    case 0x2212:
        return "signe moins";
    case 0x2010:
    case 0x2011:
        return "trait d'union";
    case 0x2190:
        return "flèche vers la gauche";
    case 0x2192:
        return "flèche vers la droite";
    case 0x2264:
        return "inférieur ou égal";
    case 0x2265:
        return "supérieur ou égal";
    case 0x2260:
        return "différent de";
    case 0x2153:
        return "un tiers";
    case 0x2154:
        return "deux tiers";
    case 0x2713:
    case 0x2714:
        return "coche";
    case 0x2605:
        return "étoile";
    default:
        return nullptr;
    }
}

// "le caractère U+2212 (signe moins)": a character named without itself, which the message
// (Windows-1252) could not show.
std::string NamedCharacter(char32_t c)
{
    char code[16];
    // At least four hexadecimal digits: U+2212, but U+1F600 when the code is longer. Even eight
    // digits with "U+" and the terminator take 11 of the 16 bytes.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string text = platform::Ansi("le caractère ") + code;
    if (const char* name = CharacterName(c)) text += " (" + platform::Ansi(name) + ")";
    return text;
}

// A field of a UTF-8 file as Windows-1252 into out; the first character it cannot store is
// named in problem (when problem is still empty).
void FromUtf8(std::string_view text, std::string& out, std::string& problem, std::size_t column)
{
    out.clear();
    // Enough for the whole result: each character, or each invalid byte, gives exactly one byte.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        const platform::Utf8Sequence sequence = platform::DecodeUtf8(text, i);
        const char stored = sequence.valid ? platform::UnicodeToCp1252(sequence.codePoint) : '?';
        // UnicodeToCp1252 gives '?' for what it lacks; a real '?' is ASCII and never gets here.
        if (stored == '?' && problem.empty()) {
            problem = sequence.valid
                ? NamedCharacter(sequence.codePoint) + platform::Ansi(" ne peut pas être enregistré")
                : platform::Ansi("des octets ne sont pas de l'UTF-8");
            // Columns count from 0 in the code and from 1 in the message: a bad character in the
            // first field says "colonne 1".
            problem += platform::Ansi(" (colonne ") + std::to_string(column + 1) + ")";
        }
        out += stored;
        // An invalid byte is passed alone, so decoding resumes at the very next byte and a good
        // character after it is kept.
        i += sequence.valid ? sequence.length : 1;
    }
}

// UTF-16 after its mark (little-endian when it is FF FE) as UTF-8; a lone surrogate is U+FFFD,
// which the row that holds it then names.
std::string Utf16ToUtf8(std::string_view bytes, bool little)
{
    std::string out;
    // An estimate of 1.5 bytes for each UTF-16 unit (100 bytes reserve 75); the string grows when
    // the text needs more.
    out.reserve(bytes.size() / 2 * 3 / 2);
    auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(little ? a | (b << 8) : (a << 8) | b);
    };
    // Starts at 2 to pass the byte-order mark. The bound keeps unit() from reading beyond the end
    // when the number of bytes is odd.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            // The extra step of 2 passes the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        platform::AppendUtf8(out, c);
    }
    return out;
}

// 0xA0 is the no-break space of Windows-1252, so this suits decoded fields and not raw UTF-8,
// where "à" is C3 A0.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\xA0'; }

} // namespace

bool Row::Blank() const
{
    // A row without fields is blank too, as is one whose fields hold only spaces, tabs or no-break
    // spaces.
    return std::all_of(
        fields.begin(), fields.end(), [](const std::string& f) { return std::all_of(f.begin(), f.end(), IsSpace); });
}

Reader::Reader(std::string_view bytes, char separator)
    : bytes_(bytes)
{
    // The mark settles the encoding without a look at the rest, so invalid bytes further on show
    // up as a row's problem. at_ starts past the mark, which would otherwise stick to the first
    // header name.
    if (bytes_.substr(0, 3) == "\xEF\xBB\xBF") {
        bom_ = true;
        at_ = 3;
    } else if (bytes_.substr(0, 2) == "\xFF\xFE" || bytes_.substr(0, 2) == "\xFE\xFF") {
        bom_ = true;
        // Utf16ToUtf8 leaves the mark out, so at_ stays 0. encoding_ stays Utf8 because Next now
        // reads the UTF-8 copy.
        utf16_ = Utf16ToUtf8(bytes_, bytes_[0] == '\xFF');
        bytes_ = utf16_;
    } else if (!IsUtf8(bytes_)) {
        encoding_ = Encoding::Cp1252;
    }
    if (separator != '\0') {
        separator_ = separator;
        return;
    }
    // "sep=;" alone on the first line: how some spreadsheets name their separator.
    if (const std::string_view first = bytes_.substr(at_, 6); first.size() >= 5 && first.substr(0, 4) == "sep="
        && std::string_view(";,\t").find(first[4]) != std::string_view::npos
        && (first.size() == 5 || first[5] == '\r' || first[5] == '\n')) {
        separator_ = first[4];
        // Passes the five characters of "sep=;" and its line end, be it CR, LF or both. line_
        // becomes 2 so that rows keep their true place in the file.
        at_ += 5;
        if (at_ < bytes_.size() && bytes_[at_] == '\r') ++at_;
        if (at_ < bytes_.size() && bytes_[at_] == '\n') ++at_;
        line_ = 2;
        return;
    }
    // The separator of the first row, quotes aside.
    std::size_t semicolons = 0, tabs = 0, commas = 0;
    // A doubled quote flips this twice and leaves it as it was, so separators and line breaks
    // inside a quoted header stay out of the count.
    bool quoted = false;
    for (std::size_t i = at_; i < bytes_.size(); ++i) {
        const char c = bytes_[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == '\r' || c == '\n') break;
            semicolons += c == ';';
            tabs += c == '\t';
            commas += c == ',';
        }
    }
    // The semicolon is the default, so the others must strictly beat it; a tab wins an equal count
    // with the comma. "a,b,c;d" has two commas against one semicolon and gives the comma.
    if (tabs > semicolons && tabs >= commas)
        separator_ = '\t';
    else if (commas > semicolons && commas > tabs)
        separator_ = ',';
}

bool Reader::Next(Row& row)
{
    // The line end of the last row starts no new one: after "a\r\n" at_ stands at the end, and the
    // second call returns false.
    if (at_ >= bytes_.size()) return false;
    // Noted before any reading, since line_ moves on inside quoted fields that hold line breaks.
    row.line = line_;
    row.problem.clear();
    std::size_t count = 0;
    const std::size_t end = bytes_.size();
    auto finishField = [&] {
        // Strings left from the previous row are overwritten in place; count tells which are live,
        // and the resize at the end drops the surplus.
        if (count == row.fields.size()) row.fields.emplace_back();
        std::string& target = row.fields[count];
        if (encoding_ == Encoding::Utf8)
            FromUtf8(field_, target, row.problem, count);
        else
            target.assign(field_);
        ++count;
        field_.clear();
    };
    // At the start of a field.
    for (;;) {
        field_.clear();
        if (at_ < end && bytes_[at_] == '"') {
            ++at_;
            bool closed = false;
            while (at_ < end) {
                // The separator is not searched for here: inside quotes it is plain text.
                const std::size_t stop = bytes_.find_first_of("\"\r\n", at_);
                if (stop == std::string_view::npos) {
                    field_.append(bytes_.substr(at_));
                    at_ = end;
                    break;
                }
                field_.append(bytes_.substr(at_, stop - at_));
                at_ = stop + 1;
                const char c = bytes_[stop];
                if (c == '"') {
                    // Two quotes in a row stand for one: "a""b" reads as a"b. A quote followed by
                    // anything else closes the field's quoted part.
                    if (at_ < end && bytes_[at_] == '"') {
                        field_ += '"';
                        ++at_;
                    } else {
                        closed = true;
                        break;
                    }
                } else {
                    // A line break inside the quotes belongs to the field, whatever its form.
                    if (c == '\r' && at_ < end && bytes_[at_] == '\n') ++at_;
                    field_ += '\n';
                    ++line_;
                }
            }
            // An unclosed quote has drawn the rest of the file into this field, so this is the
            // last row. Set before finishField, this reason wins over a bad character in the same
            // field, while a problem from an earlier field stays.
            if (!closed && row.problem.empty()) row.problem = platform::Ansi("un guillemet ouvert n'est jamais fermé");
        }
        // Unquoted text, or what follows a closing quote, up to the separator or the line's end.
        const char stops[] = {separator_, '\r', '\n', '\0'};
        // The length 3 keeps the final '\0' out of the search. Text after a closing quote is kept:
        // "ab"cd gives abcd.
        const std::size_t stop = bytes_.find_first_of(std::string_view(stops, 3), at_);
        const std::size_t until = stop == std::string_view::npos ? end : stop;
        field_.append(bytes_.substr(at_, until - at_));
        at_ = until;
        finishField();
        if (at_ >= end) break;
        const char c = bytes_[at_++];
        if (c == separator_) {
            if (at_ >= end) { // a separator at the very end: one more, empty, field
                field_.clear();
                finishField();
                break;
            }
            continue;
        }
        // CR LF is one line end, and a lone CR or LF is one as well, so line_ grows by one in each
        // case.
        if (c == '\r' && at_ < end && bytes_[at_] == '\n') ++at_;
        ++line_;
        break;
    }
    row.fields.resize(count);
    return true;
}

Writer::Writer(char separator)
    : separator_(separator)
    , out_("\xEF\xBB\xBF")
{
}

void Writer::Field(std::string_view text)
{
    // The flag decides, not the text written so far, so an empty first field still counts: "" then
    // "b" gives ;b.
    if (rowStarted_) out_ += separator_;
    rowStarted_ = true;
    const char specials[] = {separator_, '"', '\r', '\n'};
    const bool quote = text.find_first_of(std::string_view(specials, 4)) != std::string_view::npos;
    const std::string utf8 = platform::Cp1252ToUtf8(text);
    if (!quote) {
        out_ += utf8;
        return;
    }
    out_ += '"';
    // Going byte by byte is right in UTF-8, where no byte of a longer character is below 0x80 and
    // so none can look like a quote.
    for (char c : utf8) {
        if (c == '"') out_ += '"';
        out_ += c;
    }
    out_ += '"';
}

void Writer::Fields(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) Field(text);
}

void Writer::EndRow()
{
    out_ += "\r\n";
    // Without this the next row would open with a separator.
    rowStarted_ = false;
}

std::string HeaderKey(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return FrenchSearchKey(text);
}

Columns MatchColumns(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& known)
{
    // Both sides go through HeaderKey, and emplace keeps the first entry, so a name shared by two
    // known columns belongs to the lower one. With known {Nom}, {Climat} and the header Nom, Prix,
    // nom, columnOf is {0, -1}, unknown holds Prix and nom, and missing holds 1.
    std::unordered_map<std::string, std::size_t> byKey;
    for (std::size_t k = 0; k < known.size(); ++k)
        for (const std::string& name : known[k]) byKey.emplace(HeaderKey(name), k);
    Columns columns;
    columns.columnOf.assign(known.size(), -1);
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string key = HeaderKey(header[i]);
        if (key.empty()) continue; // a spreadsheet's column past the end of the table
        const auto found = byKey.find(key);
        if (found != byKey.end() && columns.columnOf[found->second] < 0)
            columns.columnOf[found->second] = static_cast<int>(i);
        else
            columns.unknown.push_back(header[i]);
    }
    for (std::size_t k = 0; k < known.size(); ++k)
        if (columns.columnOf[k] < 0) columns.missing.push_back(k);
    return columns;
}

std::string ReadFile(const std::string& path, std::string& bytes)
{
    platform::FileBytes read = platform::ReadRegularFile(path, platform::MaxDataFileBytes);
    const char* why = nullptr;
    switch (read.result) {
    case platform::FileRead::Read:
        // The caller's bytes change only on success.
        bytes = std::move(read.bytes);
        return {};
    case platform::FileRead::Missing:
        why = "il n'existe pas.";
        break;
    case platform::FileRead::NotRegular:
        why = "ce n'est pas un fichier.";
        break;
    case platform::FileRead::Unreadable:
        why = "la lecture en est refusée.";
        break;
    case platform::FileRead::TooLarge:
        why = nullptr;
        break;
    }
    const std::string cause = why ? platform::Ansi(why)
                                  : "il est trop grand (" + platform::SizeLimitText(platform::MaxDataFileBytes) + ").";
    // The hex escapes are Windows-1252 bytes. The character after each must not be a hexadecimal
    // digit, or it would be read as part of the escape.
    return "Le fichier \xAB " + platform::ShownPath(path) + " \xBB ne peut pas \xEAtre lu : " + cause;
}

std::string BeyondDataFile(const std::vector<std::string>& lines, const std::string& fileName)
{
    std::size_t bytes = 0;
    for (const std::string& line : lines) bytes += line.size() + 2; // CR LF
    // Passing either limit is enough to refuse; being exactly at one is still accepted. Two lines
    // of 10 characters count as 24 bytes.
    if (lines.size() <= platform::MaxDataFileLines && bytes <= platform::MaxDataFileBytes) return {};
    return platform::Ansi("Après cet import, ") + fileName + platform::Ansi(" dépasserait ce qu'il peut contenir (")
        + platform::SizeLimitText(platform::MaxDataFileBytes) + ", "
        + platform::LineLimitText(platform::MaxDataFileLines) + platform::Ansi(") : rien n'a été importé.");
}

std::string ReportDetails(const std::vector<std::string>& unknown, const std::vector<std::string>& missing,
    const std::string& missingNote, const std::vector<Refusal>& refused)
{
    constexpr std::size_t Listed = 200; // a report stays readable; the count says the rest
    std::string text;
    // Each block opens with a blank line and is left out when its list is empty, so the result can
    // directly follow the import's figures.
    if (!unknown.empty())
        text += platform::Ansi("\n\nColonnes inconnues, laissées de côté : ") + QuotedList(unknown) + ".";
    if (!missing.empty())
        text += platform::Ansi("\n\nColonnes absentes du fichier : ") + QuotedList(missing) + " (" + missingNote + ").";
    if (!refused.empty()) {
        text += platform::Ansi("\n\nLignes refusées :");
        for (std::size_t i = 0; i < refused.size(); ++i) {
            // Entries 0 to 199 are already listed here; with 212 refusals the text ends with "… et
            // 12 autres".
            if (i == Listed) {
                text += platform::Ansi("\n… et ") + std::to_string(refused.size() - Listed) + " autres";
                break;
            }
            text += "\nligne " + std::to_string(refused[i].line) + " : " + refused[i].reason;
        }
    }
    return text;
}

std::string Counted(std::size_t n, const char* one, const char* many)
{
    // Zero takes the singular in French, so the plural starts at 2.
    return std::to_string(n) + " " + platform::Ansi(n > 1 ? many : one);
}

void CleanCell(std::string& text)
{
    // The length is unchanged. The cast matters where char is signed: é (0xE9) would be negative
    // and pass for a control character.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
}

namespace {

const std::vector<platform::FileFilter> CsvFilters
    = {{"Fichier CSV (*.csv)", "*.csv"}, {"Fichier texte (*.txt)", "*.txt"}, {"Tous les fichiers", "*"}};

} // namespace

bool AskImportFile(const std::string& title, std::string& path, std::string& bytes)
{
    platform::FileDialogRequest request;
    request.title = title;
    request.filters = CsvFilters;
    request.defaultExt = "csv";
    // Without a chosen file the function returns silently; a failed read shows its own message
    // below, so a caller need not add one.
    if (!platform::Dialogs().openFile(request)) return false;
    path = request.fileName;
    if (const std::string failure = ReadFile(path, bytes); !failure.empty()) {
        platform::MessageDlg(
            failure + platform::Ansi("\nRien n'a été importé."), platform::MsgKind::Error, platform::mbOK);
        return false;
    }
    return true;
}

bool AskExportFile(const std::string& title, const std::string& proposed, std::string& path)
{
    platform::FileDialogRequest request;
    request.title = title;
    request.filters = CsvFilters;
    request.defaultExt = "csv";
    request.fileName = proposed;
    request.overwritePrompt = true;
    if (!platform::Dialogs().saveFile(request)) return false;
    path = request.fileName;
    return true;
}

void SayExported(std::size_t count, const char* one, const char* many, const std::string& path)
{
    platform::MessageDlg(Counted(count, one, many) + " dans \xAB " + platform::ShownPath(path) + " \xBB.",
        platform::MsgKind::Information, platform::mbOK);
}

void SayNotImported(const std::string& path, const std::string& why)
{
    platform::MessageDlg(
        "Le fichier \xAB " + platform::ShownPath(path) + " \xBB ne peut pas \xEAtre import\xE9.\n" + why,
        platform::MsgKind::Error, platform::mbOK);
}

std::string QuotedList(const std::vector<std::string>& names, std::size_t total)
{
    // total may exceed names.size() when only some names were kept: 2 names of 5 give both and "et
    // 3 autres", 25 of 25 give 20 and "et 5 autres".
    const std::size_t listed = std::min(names.size(), ListedNames);
    std::string text = QuotedList(std::vector<std::string>(names.begin(), names.begin() + listed));
    if (total > listed) text += " et " + std::to_string(total - listed) + " autres";
    return text;
}

std::string QuotedList(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += ", ";
        text += "\xAB " + platform::Quoted(name) + " \xBB";
    }
    return text;
}

} // namespace csv
