#pragma once
// CSV files as spreadsheets write them (RFC 4180): fields separated by ";", "," or a tab,
// quoted when they hold the separator, a quote or a line break, quotes doubled inside. The
// texts of the program are Windows-1252; a file is UTF-8 (with or without its byte-order mark)
// or Windows-1252, told apart by its bytes. A reader walks the file once, one row at a time, so
// a large file costs its own bytes and one row.
#include "platform/ImportChoice.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace csv {

enum class Encoding { Utf8, Cp1252 };

// One row of the file: its fields as Windows-1252 text, line breaks inside quotes as "\n".
struct Row {
    std::size_t line = 0; // where the row starts in the file, from 1
    std::vector<std::string> fields;
    // Why the row cannot be taken as it is (Windows-1252, French): a character the data files
    // cannot store, a quote never closed. Empty when it can.
    std::string problem;
    // Every field empty: a spreadsheet's blank row.
    bool Blank() const;
};

class Reader {
public:
    // The bytes must outlive the reader. The encoding comes from the byte-order mark, else from
    // the bytes (UTF-8 when they all are, else Windows-1252); a file of UTF-16 (what a
    // spreadsheet's "Unicode text" is) is read as its UTF-8. The separator is the one of ";",
    // tab and "," that the first row holds most often outside quotes (";" on a tie).
    // A separator given (not '\0') is taken as it is; so is the one a first line "sep=;" names
    // (that line is no row).
    explicit Reader(std::string_view bytes, char separator = '\0');
    // It may view a copy of its own (utf16_): not to be copied.
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    Encoding encoding() const { return encoding_; }
    bool byteOrderMark() const { return bom_; }
    char separator() const { return separator_; }

    // The next row into row (its buffers reused); false at the end of the file.
    bool Next(Row& row);

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    Encoding encoding_ = Encoding::Utf8;
    bool bom_ = false;
    char separator_ = ';';
    std::string field_; // the field being read, in the file's encoding
    std::string utf16_; // a UTF-16 file as UTF-8, which bytes_ then views
};

// Writes rows of Windows-1252 texts as UTF-8 with its byte-order mark, CR LF after each row (what
// a French spreadsheet opens directly). A "\n" in a text is a line break inside its field.
class Writer {
public:
    explicit Writer(char separator = ';');

    void Field(std::string_view text);
    void Fields(const std::vector<std::string>& texts);
    void EndRow();
    const std::string& bytes() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    char separator_;
    bool rowStarted_ = false;
    std::string out_;
};

// A header's text as columns are matched: accents, case and the spaces around it aside.
std::string HeaderKey(std::string_view text);

// A file's header matched against the columns a reader knows, each with the names it accepts
// (the first is the one written). columnOf[k] is the file's column of known column k, -1 when
// the file lacks it; unknown names the file's columns nobody knows (and repeats of a known one).
struct Columns {
    std::vector<int> columnOf;
    std::vector<std::string> unknown;
    std::vector<std::size_t> missing; // known columns the file lacks
};
Columns MatchColumns(const std::vector<std::string>& header, const std::vector<std::vector<std::string>>& known);

using SameName = platform::SameName;
using SameNameChoices = platform::SameNameChoices;

// A CSV file read whole for an import, within the data files' limit (MaxDataFileBytes); empty
// when it was read, else why not: "Le fichier « x » ne peut pas être lu : il n'existe pas."
std::string ReadFile(const std::string& path, std::string& bytes);

// Whether a data file of those lines can be read back (platform::ReadDataLines' limits); else
// the sentence that says so: "Après cet import, Monstres.Dat dépasserait…".
std::string BeyondDataFile(const std::vector<std::string>& lines, const std::string& fileName);

// A row an import leaves out, and why (Windows-1252, French).
struct Refusal {
    std::size_t line = 0; // in the file, from 1
    std::string reason;
};
// What follows the figures of an import's report: the columns left out, the columns missing and
// what that means (missingNote), each refused line with its reason (the first 200).
std::string ReportDetails(const std::vector<std::string>& unknown, const std::vector<std::string>& missing,
    const std::string& missingNote, const std::vector<Refusal>& refused);

// "0 monstre ajouté", "212 lignes lues": the words are UTF-8 literals.
std::string Counted(std::size_t n, const char* one, const char* many);
// A cell as a field of a record: line breaks and the other control characters, which would cut
// the record or shift its fields, become spaces.
void CleanCell(std::string& text);

// The file dialogs of an import and an export, through the dialog service. AskImportFile reads
// the file chosen (ReadFile) and, when it cannot, says why; false when there is nothing to go on
// with. AskExportFile proposes the name and asks before an existing file is replaced.
bool AskImportFile(const std::string& title, std::string& path, std::string& bytes);
bool AskExportFile(const std::string& title, const std::string& proposed, std::string& path);
// "208 monstres exportés dans « x »." as an information box.
void SayExported(std::size_t count, const char* one, const char* many, const std::string& path);
// "Le fichier « x » ne peut pas être importé.\n<why>" as an error box.
void SayNotImported(const std::string& path, const std::string& why);

// "« Nom », « Climat »": names as a message lists them.
std::string QuotedList(const std::vector<std::string>& names);
// A report names this many of a kind, then says how many more there are.
constexpr std::size_t ListedNames = 20;
// "« Orque », « Troll » et 3 autres": the first ListedNames of `names`, of `total`.
std::string QuotedList(const std::vector<std::string>& names, std::size_t total);

} // namespace csv
