// The outline added to PDF files the print engine writes, read back by qpdf (its check, its JSON
// of the outline) and drawn by pdftoppm.
#include "printing/PdfOutline.h"

#include "platform/Cp1252.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

using platform::Ansi;
using testing_support::TempDir;

namespace {

// `command -v` exits with 0 only when the shell can resolve the name, so the exit status alone
// answers and the output is thrown away. The name goes into the command unquoted: pass a plain
// tool name, not a path with spaces.
bool HaveTool(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct Ran {
    // Stays -1 when the pipe cannot be opened, and is set to -1 again when the command is ended by
    // a signal, so a comparison with 0 fails in both cases.
    int status = -1;
    std::string out;
};

// Only standard output comes through the pipe; a caller that wants the error messages in `out`
// adds 2>&1 to its command.
Ran Shell(const std::string& command)
{
    Ran ran;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) ran.out.append(buffer, n);
        // pclose gives a wait status, not the exit code itself, which has to be unpacked with
        // WEXITSTATUS after WIFEXITED has confirmed a normal exit.
        const int status = pclose(pipe);
        ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return ran;
}

// A file as the print engine writes it: pages with a line of text each.
void WritePdf(const std::string& path, int pages)
{
    QPdfWriter writer(QString::fromStdString(path));
    writer.setTitle(QStringLiteral("Feuille de monstres"));
    QPainter painter(&writer);
    for (int n = 1; n <= pages; ++n) {
        // The writer starts on its first page, so four pages take three calls. A call for n = 1
        // would leave a blank page in front and shift every bookmark's page by one.
        if (n > 1) writer.newPage();
        painter.drawText(200, 200, QStringLiteral("Page %1").arg(n));
    }
    painter.end();
}

struct Bookmark {
    std::string title; // UTF-8
    int page = 0; // from 1
    bool operator==(const Bookmark&) const = default;
};

// googletest finds this by argument-dependent lookup, so it must stay in Bookmark's namespace. A
// failed comparison then reads "Jour 3 @4" instead of raw bytes.
void PrintTo(const Bookmark& b, std::ostream* os) { *os << b.title << " @" << b.page; }

std::vector<Bookmark> OutlineOf(const std::string& path)
{
    const Ran json = Shell("qpdf --json=2 --json-key=outlines '" + path + "' 2>&1");
    EXPECT_EQ(json.status, 0) << json.out;
    std::vector<Bookmark> found;
    // Output that is not JSON ends as an empty array through this chain, so the caller's
    // comparison fails without a crash.
    const QJsonArray outlines = QJsonDocument::fromJson(QByteArray::fromStdString(json.out))
                                    .object()
                                    .value(QStringLiteral("outlines"))
                                    .toArray();
    for (const auto& item : outlines) {
        const QJsonObject o = item.toObject();
        found.push_back({o.value(QStringLiteral("title")).toString().toStdString(),
            o.value(QStringLiteral("destpageposfrom1")).toInt()});
        // Only the top level is collected; a nested bookmark would otherwise go unnoticed.
        EXPECT_TRUE(o.value(QStringLiteral("kids")).toArray().isEmpty());
    }
    return found;
}

class EngineFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf is missing: install the Debian package qpdf (tools/setup.sh does)";
    }
    TempDir dir;
    // Built from dir, which must stay declared above it: members are initialised in declaration
    // order.
    std::string path = dir.file("feuille.pdf");
};

TEST_F(EngineFile, OutlineListsTheTitlesAtTheirPagesAndTheFileStaysSound)
{
    WritePdf(path, 4);
    const std::string before = testing_support::ReadBytes(path);
    // Pages go in counted from 0 and qpdf reports them from 1, so 2 comes back as 3. Two titles
    // share that page to check that both are kept, in order. An empty result means success.
    ASSERT_EQ(
        AddPdfOutline(path,
            {{Ansi("Crypte à l'ouest"), 0}, {Ansi("Salle « 2 » (nord)"), 2}, {Ansi("Coût : 5 €"), 2}, {"Jour 3", 3}}),
        "");
    const std::string after = testing_support::ReadBytes(path);
    EXPECT_EQ(after.substr(0, before.size()), before); // an update: the old bytes stay

    const Ran check = Shell("qpdf --check '" + path + "' 2>&1");
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find("No syntax or stream encoding errors found"), std::string::npos) << check.out;
    EXPECT_EQ(OutlineOf(path),
        (std::vector<Bookmark>{{"Crypte à l'ouest", 1}, {"Salle « 2 » (nord)", 3}, {"Coût : 5 €", 3}, {"Jour 3", 4}}));
    // The viewer opens with the outline shown.
    EXPECT_NE(
        Shell("qpdf --qdf --object-streams=disable '" + path + "' - 2>/dev/null").out.find("/PageMode /UseOutlines"),
        std::string::npos);

    if (HaveTool("pdftoppm")) {
        const Ran drawn = Shell("pdftoppm -r 20 -png '" + path + "' '" + dir.file("page") + "' 2>&1");
        EXPECT_EQ(drawn.status, 0) << drawn.out;
        EXPECT_EQ(drawn.out, "");
        // With fewer than ten pages pdftoppm numbers its files with one digit; from ten on it pads
        // them, and these names would no longer match.
        for (int n = 1; n <= 4; ++n)
            EXPECT_FALSE(testing_support::ReadBytes(dir.file("page-" + std::to_string(n) + ".png")).empty()) << n;
    }

    // Once more: the newer outline is the one read.
    ASSERT_EQ(AddPdfOutline(path, {{"Seule", 1}}), "");
    EXPECT_EQ(Shell("qpdf --check '" + path + "' >/dev/null 2>&1").status, 0);
    EXPECT_EQ(OutlineOf(path), (std::vector<Bookmark>{{"Seule", 2}}));
}

TEST_F(EngineFile, ACompressedTableIsLeftAsItWas)
{
    WritePdf(path, 2);
    const std::string packed = dir.file("compact.pdf");
    // Packing objects into streams makes qpdf write a cross-reference stream in place of the plain
    // table, which is the case AddPdfOutline declines with a message.
    ASSERT_EQ(Shell("qpdf --object-streams=generate '" + path + "' '" + packed + "' 2>&1").status, 0);
    const std::string before = testing_support::ReadBytes(packed);
    EXPECT_EQ(platform::Cp1252ToUtf8(AddPdfOutline(packed, {{"Zone", 0}})), "table des objets compressée ou absente");
    EXPECT_EQ(testing_support::ReadBytes(packed), before);
}

} // namespace
