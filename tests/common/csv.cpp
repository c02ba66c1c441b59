// The CSV reader and writer: separators, quoting, line breaks inside quotes, encodings and the
// byte-order mark, the header matched by name, and a large file read in one pass.
#include "common/Csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The three vectors run in parallel: index i in each is about the same row.
struct Read {
    Rows rows;
    std::vector<std::size_t> lines;
    std::vector<std::string> problems;
    csv::Encoding encoding = csv::Encoding::Utf8;
    char separator = 0;
    bool bom = false;
};

Read ReadAll(const std::string& bytes)
{
    csv::Reader reader(bytes);
    Read read;
    // The encoding, the separator and the mark are already known before the first call to Next.
    read.encoding = reader.encoding();
    read.separator = reader.separator();
    read.bom = reader.byteOrderMark();
    csv::Row row;
    while (reader.Next(row)) {
        // Next fills the same Row again on the following turn, so the fields have to be copied out
        // here.
        read.rows.push_back(row.fields);
        read.lines.push_back(row.line);
        // A row with a problem is still delivered; the text is empty when there is none.
        read.problems.push_back(row.problem);
    }
    return read;
}

} // namespace

TEST(CsvReader, SeparatorsQuotingAndLineBreaks)
{
    struct Case {
        const char* what;
        std::string bytes;
        char separator;
        Rows rows;
        // The line of the file on which each row starts, counted from 1.
        std::vector<std::size_t> lines;
    };
    const Case cases[] = {
        {"semicolons", "Nom;Climat\r\nOrque;Tempéré\r\n", ';', {{"Nom", "Climat"}, {"Orque", "Temp\xE9r\xE9"}}, {1, 2}},
        {"commas, LF", "Nom,Climat\nOrque,Tout\n", ',', {{"Nom", "Climat"}, {"Orque", "Tout"}}, {1, 2}},
        {"tabs, no end", "Nom\tClimat\nOrque\tTout", '\t', {{"Nom", "Climat"}, {"Orque", "Tout"}}, {1, 2}},
        {"lone CR", "a;b\rc;d\r", ';', {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"tie goes to ;", "a;b,c\n", ';', {{"a", "b,c"}}, {1}},
        {"separators in quotes do not count", "\"a,b,c\";d\n", ';', {{"a,b,c", "d"}}, {1}},
        {"quoted separator and quote", "\"x;y\";\"il dit \"\"non\"\"\"\n", ';', {{"x;y", "il dit \"non\""}}, {1}},
        {"line breaks inside quotes", "\"un\r\ndeux\ntrois\rquatre\";b\nc;d\n", ';',
            {{"un\ndeux\ntrois\nquatre", "b"}, {"c", "d"}}, {1, 5}},
        {"empty fields", ";;\n;\"\";x\n", ';', {{"", "", ""}, {"", "", "x"}}, {1, 2}},
        {"separator at the very end", "a;", ';', {{"a", ""}}, {1}},
        {"text after a closing quote kept", "\"ab\"c;d\n", ';', {{"abc", "d"}}, {1}},
        {"a first line that names the separator", "sep=,\r\nNom;PX,15\r\n", ',', {{"Nom;PX", "15"}}, {2}},
        {"\"sep=\" followed by more is a row", "sep=;x\n", ';', {{"sep=", "x"}}, {1}},
        {"\"sep=\" naming no separator is a row", "sep=\"\na;b\n", ';', {{"sep=\""}, {"a", "b"}}, {1, 2}},
        {"blank line is a row of one empty field", "a\n\nb\n", ';', {{"a"}, {""}, {"b"}}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Windows-1252 where the case has accents; the reader tells.
        const Read read = ReadAll(c.bytes);
        EXPECT_EQ(read.separator, c.separator);
        EXPECT_EQ(read.rows, c.rows);
        EXPECT_EQ(read.lines, c.lines);
    }
}

TEST(CsvReader, EncodingsAndTheByteOrderMark)
{
    struct Case {
        const char* what;
        std::string bytes;
        csv::Encoding encoding;
        bool bom;
        std::string field; // the second field of the row, Windows-1252
        std::string problem; // of the row
    };
    // The UTF-16 texts need their length spelled out, as a string built from the pointer alone
    // would stop at the first zero byte: 2 for the mark and 8 units of 2 make 18. They are
    // reported as Utf8. The pair D83D DC09 is 0x10000 + (0x3D << 10) + 0x09 = U+1F409, one
    // character and so one "?". After a UTF-8 mark, bad bytes no longer turn the file into
    // Windows-1252: each becomes "?" and the row has a problem.
    const Case cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBFNom;D\xC3\xA9g\xC3\xA2ts\xE2\x82\xAC\n", csv::Encoding::Utf8, true,
            "D\xE9g\xE2ts\x80", ""},
        {"UTF-8 without it", "Nom;\xC5\x92il\n", csv::Encoding::Utf8, false, "\x8Cil", ""},
        {"ASCII", "Nom;Oeil\n", csv::Encoding::Utf8, false, "Oeil", ""},
        {"Windows-1252", "Nom;D\xE9g\xE2ts \x80\n", csv::Encoding::Cp1252, false, "D\xE9g\xE2ts \x80", ""},
        // One byte that is not UTF-8 makes the whole file Windows-1252, even after UTF-8-looking bytes.
        {"Windows-1252 that starts like UTF-8", "Nom;\xC3\xA9\nx;\xE9\n", csv::Encoding::Cp1252, false, "\xC3\xA9", ""},
        {"a character the code page lacks",
            "Nom;\xE2\x88\x92"
            "1\n",
            csv::Encoding::Utf8, false, "?1",
            "le caract\xE8re U+2212 (signe moins) ne peut pas \xEAtre enregistr\xE9 (colonne 2)"},
        {"an emoji, by its code", "\xEF\xBB\xBFNom;a\xF0\x9F\x90\x89\n", csv::Encoding::Utf8, true, "a?",
            "le caract\xE8re U+1F409 ne peut pas \xEAtre enregistr\xE9 (colonne 2)"},
        // A spreadsheet's "Unicode text": UTF-16 either way round, tabs between fields.
        {"UTF-16 little-endian", std::string("\xFF\xFEN\0o\0m\0\t\0\xE9\0t\0\xE9\0\n\0", 18), csv::Encoding::Utf8, true,
            "\xE9t\xE9", ""},
        {"UTF-16 big-endian, a pair of surrogates", std::string("\xFE\xFF\0N\0o\0m\0\t\xD8\x3D\xDC\x09\0\n", 16),
            csv::Encoding::Utf8, true, "?", "le caract\xE8re U+1F409 ne peut pas \xEAtre enregistr\xE9 (colonne 2)"},
        {"bad bytes after the mark", "\xEF\xBB\xBFNom;\xE9t\xE9\n", csv::Encoding::Utf8, true, "?t?",
            "des octets ne sont pas de l'UTF-8 (colonne 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = ReadAll(c.bytes);
        EXPECT_EQ(read.encoding, c.encoding);
        EXPECT_EQ(read.bom, c.bom);
        // These two assertions stop the case before the indexing below could run past the end.
        ASSERT_FALSE(read.rows.empty());
        ASSERT_EQ(read.rows[0].size(), 2u);
        EXPECT_EQ(read.rows[0][0], "Nom");
        EXPECT_EQ(read.rows[0][1], c.field);
        EXPECT_EQ(read.problems[0], c.problem);
    }
}

TEST(CsvReader, AQuoteNeverClosedIsTheLastRowsProblem)
{
    // The open quote swallows the rest of the file, separators and final line break included, into
    // one field. The row before it is not affected.
    const Read read = ReadAll("a;b\n\"c;d\ne;f\n");
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.problems[0], "");
    EXPECT_EQ(read.rows[1], (std::vector<std::string>{"c;d\ne;f\n"}));
    EXPECT_EQ(read.problems[1], "un guillemet ouvert n'est jamais ferm\xE9");
}

TEST(CsvWriter, QuotesWhatNeedsItAndReadsBack)
{
    csv::Writer out;
    // Among these, only a separator, a quote or a line break calls for quotes; the spaces around
    // "a" are written bare and must come back.
    const std::vector<std::string> texts
        = {"Orque", "x;y", "il dit \"non\"", "un\ndeux", "", "D\xE9g\xE2ts \x80", " a "};
    out.Fields(texts);
    out.EndRow();
    out.Field("fin");
    out.EndRow();
    // The mark is written once, at the start. Rows end with \r\n, while the break inside the
    // quoted field stays a plain \n.
    EXPECT_EQ(out.bytes(),
        "\xEF\xBB\xBFOrque;\"x;y\";\"il dit \"\"non\"\"\";\"un\ndeux\";;D\xC3\xA9g\xC3\xA2ts \xE2\x82\xAC; a "
        "\r\nfin\r\n");
    const Read read = ReadAll(out.bytes());
    EXPECT_TRUE(read.bom);
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0], texts);
    EXPECT_EQ(read.lines[1], 3u); // the line break inside the quotes counts
    // Another separator quotes its own and leaves ";" alone.
    csv::Writer tabs('\t');
    tabs.Fields({"a\tb", "c;d"});
    // Without EndRow the bytes stop right after the last field.
    EXPECT_EQ(tabs.bytes(), "\xEF\xBB\xBF\"a\tb\"\tc;d");
}

TEST(CsvHeader, MatchedByNameAccentsCaseAndSpacesAside)
{
    // Each inner list holds the names accepted for one column, and its index is the number that
    // columnOf and missing use.
    const std::vector<std::vector<std::string>> known = {{"Nom"}, {"Fr\xE9quence"}, {"D\xE9g\xE2ts"}, {"PX", "XP"}};
    struct Case {
        const char* what;
        std::vector<std::string> header;
        std::vector<int> columnOf;
        std::vector<std::string> unknown;
        std::vector<std::size_t> missing;
    };
    // columnOf has one entry for each title of the file: " degats " gives 2, and "xp" gives 3
    // through the second name of PX. The first "Nom" takes the column, so the later "nom" gets -1
    // and is listed among the unknown, spelled as in the file. An empty title also gets -1 but is
    // not listed.
    const Case cases[] = {
        {"in order", {"Nom", "Fr\xE9quence", "D\xE9g\xE2ts", "PX"}, {0, 1, 2, 3}, {}, {}},
        {"another order, accents and case aside", {" degats ", "xp", "NOM", "FREQUENCE"}, {2, 3, 0, 1}, {}, {}},
        {"unknown and repeated columns named", {"Nom", "Couleur", "nom", "PX", ""}, {0, -1, -1, 3}, {"Couleur", "nom"},
            {1, 2}},
        {"missing columns", {"Nom"}, {0, -1, -1, -1}, {}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const csv::Columns columns = csv::MatchColumns(c.header, known);
        EXPECT_EQ(columns.columnOf, c.columnOf);
        EXPECT_EQ(columns.unknown, c.unknown);
        EXPECT_EQ(columns.missing, c.missing);
    }
}

// 50 MB of rows, read in one pass: each row reuses the buffers of the one before, so what the
// read keeps is one row (the memory rule: a file costs memory in proportion to its size).
TEST(CsvReader, FiftyMegabytesInOnePass)
{
    const std::string row = "\"Orque, grand\";Temp\xC3\xA9r\xC3\xA9;\"dit \"\"grr\"\"\";1-8;;\r\n";
    std::string bytes = "\xEF\xBB\xBFNom;Climat;Cri;D\xC3\xA9g\xC3\xA2ts;;\r\n";
    // A row is 46 bytes, so 52,428,800 / 46 gives 1,139,756 rows, rounded down.
    const std::size_t rows = (std::size_t{50} << 20) / row.size();
    // Reserving the full size first spares the string its repeated growth and copying.
    bytes.reserve(bytes.size() + rows * row.size());
    for (std::size_t i = 0; i < rows; ++i) bytes += row;
    csv::Reader reader(bytes);
    csv::Row read;
    std::size_t count = 0;
    std::size_t capacity = 0;
    // This takes the header, so the count below is of data rows only.
    ASSERT_TRUE(reader.Next(read));
    while (reader.Next(read)) {
        ++count;
        if (count == 1) {
            ASSERT_EQ(
                read.fields, (std::vector<std::string>{"Orque, grand", "Temp\xE9r\xE9", "dit \"grr\"", "1-8", "", ""}));
            // Measured after the first data row and compared again at the end: the field vector
            // must not have grown in between.
            capacity = read.fields.capacity();
        }
        // An assertion rather than an expectation, so that a fault repeated in each row is
        // reported once and not a million times.
        ASSERT_TRUE(read.problem.empty());
    }
    EXPECT_EQ(count, rows);
    EXPECT_EQ(read.line, rows + 1);
    EXPECT_EQ(read.fields.capacity(), capacity);
}
