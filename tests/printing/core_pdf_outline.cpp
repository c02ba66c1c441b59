// The outline added to a PDF file: the update's objects and table on files made by hand, and the
// files it must leave alone, each broken in one way.
#include "printing/PdfOutline.h"

#include "platform/Cp1252.h"
#include "tests/printing/MiniPdf.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <string>

using platform::Ansi;
using testing_support::MiniPdf;
using testing_support::ThreePagesOutOfOrder;

namespace {

// Object number -> offset, from the cross-reference table of an update.
std::map<long long, std::size_t> XrefOf(const std::string& appended, std::size_t base)
{
    // Keyed by object number, so the caller can look entries up whatever subsection of the table
    // they came from.
    std::map<long long, std::size_t> offsets;
    // The leading newline in the pattern keeps "startxref\n" from matching, and the +1 then steps
    // over it to the x of "xref".
    const std::size_t table = appended.rfind("\nxref\n") + 1;
    const std::size_t end = appended.find("trailer", table);
    // The 5 skips "xref\n", which leaves only subsection headers and entries, up to the trailer.
    std::string section = appended.substr(table + 5, end - table - 5);
    const std::regex head(R"(^(\d+) (\d+)\n)");
    std::smatch match;
    while (std::regex_search(section, match, head)) {
        // Number and count are read before `section` is reassigned, because `match` holds
        // iterators into that string and they become invalid with the assignment.
        long long number = std::stoll(match[1]);
        const int count = std::stoi(match[2]);
        section = match.suffix();
        for (int i = 0; i < count; ++i, ++number) {
            // An entry is exactly 20 bytes: ten digits of offset, then these ten with generation
            // 0, the in-use mark n and a two-byte line end. The fixed width is what lets the loop
            // cut 20 bytes at a time.
            EXPECT_EQ(section.substr(10, 10), " 00000 n \n");
            offsets[number] = std::stoull(section.substr(0, 10));
            section = section.substr(20);
        }
    }
    // Bytes left over mean that a header's count disagrees with the entries below it.
    EXPECT_TRUE(section.empty()) << section;
    // Offsets count from the start of the whole file, so an object written by the update cannot
    // lie before `base`, the size of the original.
    for (auto& [number, offset] : offsets) EXPECT_GE(offset, base);
    return offsets;
}

TEST(PdfOutline, AppendsCatalogOutlineAndTableThatPointAtEachObject)
{
    // The pages are out of object order: page indexes 0, 1 and 2 are objects 4, 6 and 3. A
    // destination built from object order instead of the page tree would show up here.
    const std::string pdf = ThreePagesOutOfOrder().bytes();
    const OutlineUpdate update
        = PdfOutlineUpdate(pdf, {{Ansi("Crypte à l'ouest"), 0}, {"Salle 2", 1}, {"Salle 3", 2}, {"Fin", 2}});
    ASSERT_EQ(update.failure, "");
    const std::string& out = update.appended;
    const std::string whole = pdf + out;

    // The catalog keeps its number and entries; the outline's objects follow the last one (6).
    const auto offsets = XrefOf(out, pdf.size());
    // One rewritten catalog, one outline root and four items make 6 entries: object 1 and objects
    // 7 to 11.
    ASSERT_EQ(offsets.size(), 6u);
    const std::map<long long, std::string> starts = {{1,
                                                         "1 0 obj\n<<\n/Type /Catalog\n/Pages 2 0 R\n/Outlines 7 0 R\n"
                                                         "/PageMode /UseOutlines\n>>"},
        {7, "7 0 obj\n<< /Type /Outlines /First 8 0 R /Last 11 0 R /Count 4 >>"},
        {8,
            "8 0 obj\n<< /Title " + PdfTextString(Ansi("Crypte à l'ouest"))
                + " /Parent 7 0 R /Next 9 0 R /Dest [4 0 R /XYZ null 842.000000 null] >>"},
        {9,
            "9 0 obj\n<< /Title " + PdfTextString("Salle 2")
                + " /Parent 7 0 R /Prev 8 0 R /Next 10 0 R /Dest [6 0 R /XYZ null 400.000000 null] >>"},
        {10,
            "10 0 obj\n<< /Title " + PdfTextString("Salle 3")
                + " /Parent 7 0 R /Prev 9 0 R /Next 11 0 R /Dest [3 0 R /XYZ null 842.000000 null] >>"},
        {11,
            "11 0 obj\n<< /Title " + PdfTextString("Fin")
                + " /Parent 7 0 R /Prev 10 0 R /Dest [3 0 R /XYZ null 842.000000 null] >>"}};
    // Only the beginning of each object is compared, read from the joined file at the offset the
    // table gives, so a wrong offset fails just as wrong content does.
    for (const auto& [number, start] : starts) {
        // Stops the test before `offsets.at` would throw for a number the table lacks.
        ASSERT_TRUE(offsets.count(number)) << number;
        EXPECT_EQ(whole.substr(offsets.at(number), start.size()), start) << number;
    }

    // The trailer chains to the old table, and startxref names the new one.
    const std::size_t oldTable = pdf.rfind("xref\n0 ");
    // /Size is the highest object number plus one, here 11 + 1 = 12.
    EXPECT_NE(out.find("/Root 1 0 R\n/Size 12\n/Prev " + std::to_string(oldTable) + "\n>>"), std::string::npos) << out;
    // The position found in `out` is relative to the update, so the original's size is added to
    // get an offset in the file.
    const std::size_t newTable = pdf.size() + out.rfind("\nxref\n") + 1;
    EXPECT_TRUE(out.ends_with("startxref\n" + std::to_string(newTable) + "\n%%EOF\n")) << out;
}

TEST(PdfOutline, ASecondUpdateReadsTheChainAndReplacesTheOutline)
{
    const std::string pdf = ThreePagesOutOfOrder().bytes();
    // The first update takes object 7 for the outline and 8 for its single item, on top of the
    // original six.
    const std::string once = pdf + PdfOutlineUpdate(pdf, {{"Un", 0}}).appended;
    const OutlineUpdate again = PdfOutlineUpdate(once, {{"Deux", 2}});
    ASSERT_EQ(again.failure, "");
    // One /Outlines in the new catalog, numbered after the first update's objects.
    EXPECT_NE(again.appended.find("/Pages 2 0 R\n/Outlines 9 0 R\n/PageMode /UseOutlines\n>>"), std::string::npos)
        << again.appended;
    // Page index 2 is object 3, which can only be found by following the chain back to the
    // original table.
    EXPECT_NE(again.appended.find("/Dest [3 0 R"), std::string::npos);
    // The second outline and its item are 9 and 10, hence a size of 11.
    EXPECT_NE(again.appended.find("/Size 11\n"), std::string::npos);
}

// A /Size below the objects of the table must not make the outline take their numbers.
TEST(PdfOutline, NewObjectsFollowTheLastObjectOfTheTable)
{
    std::string pdf = ThreePagesOutOfOrder().bytes();
    // Both texts are 8 bytes long, so nothing moves in the file. If the text were not found,
    // `replace` would throw and the test would fail instead of passing on an unaltered file.
    pdf.replace(pdf.find("/Size 7 "), 8, "/Size 4 ");
    const OutlineUpdate update = PdfOutlineUpdate(pdf, {{"Un", 0}});
    ASSERT_EQ(update.failure, "");
    EXPECT_NE(update.appended.find("7 0 obj\n<< /Type /Outlines"), std::string::npos) << update.appended;
    // The outline is 7 and its item 8, so the new size is 9, whatever the old trailer claimed.
    EXPECT_NE(update.appended.find("/Size 9\n"), std::string::npos);
}

TEST(PdfOutline, TitlesAreUtf16WithTheirMark)
{
    EXPECT_EQ(PdfTextString(""), "<FEFF>");
    // é, € (0x80 of the code page), a parenthesis and a backslash need no escape in hexadecimal.
    EXPECT_EQ(PdfTextString(Ansi("é€(\\")), "<FEFF00E920AC0028005C>");
}

TEST(PdfOutline, NoItemsNoUpdate)
{
    // These bytes would be refused as a PDF if there were an item to add, so an empty failure
    // shows that the item list is checked first.
    const OutlineUpdate update = PdfOutlineUpdate("not even a file", {});
    EXPECT_EQ(update.appended, "");
    EXPECT_EQ(update.failure, "");
}

// One broken input and the message expected for it; `page` is the zero-based target of the single
// bookmark and matters only where the file itself is good.
struct Refusal {
    const char* name;
    std::string bytes;
    std::string reason; // UTF-8
    int page = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `Refusal`. It prints the case name in place of the raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// Changes the first occurrence only, in its own copy. A text that is not found comes back
// unchanged, and the case using it then fails because the good file is accepted.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::vector<Refusal> Refusals()
{
    const std::string good = ThreePagesOutOfOrder().bytes();
    // Offset of the good file's table as decimal text, the form in which startxref and /Prev hold
    // it.
    const std::string table = std::to_string(good.rfind("xref\n0 "));
    MiniPdf encrypted = ThreePagesOutOfOrder();
    encrypted.trailerExtra += " /Encrypt 3 0 R";
    // Objects 2 and 3 name each other as kids, so a walk that did not notice a repeated node would
    // never end.
    MiniPdf cycle;
    cycle.objects
        = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] >>", "<< /Type /Pages /Kids [2 0 R] >>"};
    MiniPdf leaf; // a node that is neither a page nor a tree
    leaf.objects = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] >>", "<< /Count 1 >>"};
    MiniPdf deep;
    // The 200 brackets are balanced, so depth alone is at fault. Object 2 does not exist here, so
    // the expected message also requires the catalog to be parsed before its pages are looked up.
    deep.objects = {"<< /Type /Catalog /Pages 2 0 R /Deep " + std::string(200, '[') + std::string(200, ']') + " >>"};
    MiniPdf missing = ThreePagesOutOfOrder();
    // Assigned, not appended as in the other cases, so this is the only /Root, and it names an
    // object beyond the last one, 6.
    missing.trailerExtra = "/Root 9 0 R";
    MiniPdf looping = ThreePagesOutOfOrder();
    // /Prev gives the offset of the very table this trailer belongs to, a chain of one link that
    // returns to itself.
    looping.trailerExtra += " /Prev " + table;
    // The header line is 9 bytes long, so startxref 9 lands on "1 0 obj", where a classic table
    // would have the word xref.
    const std::string xrefStream = "%PDF-1.5\n1 0 obj\n<< /Type /XRef /Size 2 /W [1 2 1] >>\nstream\n\nendstream\n"
                                   "endobj\nstartxref\n9\n%%EOF\n";
    // Each row expects its own message, so it must break one thing and pass the checks made before
    // it. ObjectNotWhereTheTableSays, for instance, keeps every offset and alters only the number
    // in the object's header. The last two rows use the good file, whose valid page indexes are 0
    // to 2, and step just outside at 3 and -1.
    return {
        {"NotAPdf", "Bonjour", "ce n'est pas un fichier PDF"},
        {"Empty", "", "ce n'est pas un fichier PDF"},
        {"CutShort", good.substr(0, good.size() / 2), "fin de fichier introuvable"},
        {"StartXrefBeyondTheFile", Replaced(good, "startxref\n" + table, "startxref\n99999999"),
            "table des objets introuvable"},
        {"StartXrefNegative", Replaced(good, "startxref\n" + table, "startxref\n-5"), "table des objets introuvable"},
        {"CompressedTable", xrefStream, "table des objets compressée ou absente"},
        {"Encrypted", encrypted.bytes(), "fichier chiffré"},
        {"CountBeyondTheFile", Replaced(good, "xref\n0 7", "xref\n0 7000000"), "table des objets mal formée"},
        {"EntryWithoutKind", Replaced(good, "00000 n \n", "00000 x \n"), "table des objets mal formée"},
        {"ObjectNotWhereTheTableSays", Replaced(good, "2 0 obj", "9 0 obj"), "objet mal placé"},
        {"RootMissing", missing.bytes(), "objet absent de la table"},
        {"PageTreeCycle", cycle.bytes(), "arbre des pages mal formé"},
        {"NodeWithoutType", leaf.bytes(), "arbre des pages mal formé"},
        {"NestedTooDeep", deep.bytes(), "objets imbriqués trop profondément"},
        {"PrevLoopsBack", looping.bytes(), "table des objets mal chaînée"},
        {"KeyMissing", Replaced(good, "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Catalog /Pages 2 0 R (("),
            "dictionnaire mal formé"},
        {"UnclosedString", Replaced(good, "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Catalog /Pages (2 0 R >>"),
            "chaîne mal formée"},
        {"PageBeyondTheDocument", good, "signet vers une page absente", 3},
        {"PageNegative", good, "signet vers une page absente", -1},
    };
}

class RefusedFile : public ::testing::TestWithParam<Refusal> { };

TEST_P(RefusedFile, IsLeftAloneWithItsReason)
{
    const OutlineUpdate update = PdfOutlineUpdate(GetParam().bytes, {{"Zone", GetParam().page}});
    // The failure text is in code page 1252 while the expected reasons are UTF-8, so it is
    // converted before the comparison.
    EXPECT_EQ(platform::Cp1252ToUtf8(update.failure), GetParam().reason);
    // A refusal must not hand back a partly built update that a caller could append.
    EXPECT_EQ(update.appended, "");
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(PdfOutline, RefusedFile, ::testing::ValuesIn(Refusals()),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PdfOutline, AFileItCannotReadKeepsItsBytes)
{
    testing_support::TempDir dir;
    const std::string path = dir.file("feuille.pdf");
    // The added parenthesis opens a string inside the catalog's dictionary, which makes the file
    // unreadable to the update.
    const std::string bytes = Replaced(ThreePagesOutOfOrder().bytes(), "/Type /Catalog", "/Type /Catalog (");
    testing_support::WriteBytes(path, bytes);
    // The result is the reason for the refusal, and an empty string means success.
    EXPECT_NE(AddPdfOutline(path, {{"Zone", 0}}), "");
    EXPECT_EQ(testing_support::ReadBytes(path), bytes);
    EXPECT_EQ(AddPdfOutline(dir.file("absent.pdf"), {{"Zone", 0}}), Ansi("fichier illisible"));

    const std::string good = ThreePagesOutOfOrder().bytes();
    testing_support::WriteBytes(path, good);
    EXPECT_EQ(AddPdfOutline(path, {{"Zone", 1}}), "");
    // The file on disk must be the original followed by exactly what `PdfOutlineUpdate` returns
    // for the same input, with no original byte rewritten.
    EXPECT_EQ(testing_support::ReadBytes(path), good + PdfOutlineUpdate(good, {{"Zone", 1}}).appended);
}

// A write that fails half-way (here: the file may not grow past a few bytes more) is cut back, so
// that the file still ends with its own end mark.
TEST(PdfOutline, AFileThatCannotGrowKeepsItsBytes)
{
    testing_support::TempDir dir;
    const std::string path = dir.file("feuille.pdf");
    const std::string good = ThreePagesOutOfOrder().bytes();
    testing_support::WriteBytes(path, good);
    {
        // Forty bytes let the write begin but not finish, since the rewritten catalog alone is
        // longer. The limit is destroyed at the end of this block, before the file is read back.
        testing_support::FileSizeLimit limit(good.size() + 40);
        EXPECT_EQ(AddPdfOutline(path, {{"Zone", 1}}), Ansi("écriture impossible dans le fichier"));
    }
    EXPECT_EQ(testing_support::ReadBytes(path), good);
}

} // namespace
