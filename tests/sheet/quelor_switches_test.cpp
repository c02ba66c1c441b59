// The usual switches of both programs: a French usage or the version on standard output, with no
// display needed; anything else stays a file name.
#include "common/BestiaryCsv.h"
#include "encounters/TablesCsv.h"
#include "sheet/SheetExport.h"
#include "platform/LineFile.h"
#include "sheet/UnitQuelor.h"
#include "common/MonsterRecord.h"
#include "tests/support/Records.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Runs the built Quelor and Install programs as child processes and checks their output, exit
// codes and the files they leave. Start takes the display variables out of the environment and
// returns an Ended; exports are then compared with what the same library functions give inside the
// test, and PDF files are read back by Output through poppler's tools. The code stays -1 when a
// program does not start, crashes or runs too long, which keeps such a run apart from the 0, 1 and
// 2 that the tests expect.
struct Ended {
    int code = -1;
    QString out, err;
};

// The program without a display: a switch must answer before any window is made.
Ended Start(const char* program, const QStringList& arguments)
{
    QProcess process;
    // The rest of the environment is kept. QT_QPA_PLATFORM goes too, because a value such as
    // "offscreen" would let a window open without a display and hide a switch that answers too
    // late.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(program), arguments);
    // Also false when the program could not be started. After the kill, the second wait lets the
    // process end before the QProcess is destroyed; the empty Ended then carries code -1.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // exitCode() has a meaning only after a normal exit, so a crash is turned into -1, with
    // whatever was printed before it kept for the failure message.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

TEST(Switches, HelpAndVersionAnswerWithoutADisplay)
{
    struct Case {
        const char* program;
        const char* argument;
        const char* starts;
    };
    // QUELOR_VERSION_TEXT is joined to its neighbours at compile time, so it has to be a string
    // literal macro. Only the start of the output is compared, which leaves the text after it
    // free.
    const Case cases[] = {
        {QUELOR_EXECUTABLE, "--help", "Utilisation : Quelor [FICHIER.mst]"},
        {QUELOR_EXECUTABLE, "-h", "Utilisation : Quelor [FICHIER.mst]"},
        {QUELOR_EXECUTABLE, "--version", "Quelor 98 version " QUELOR_VERSION_TEXT "\n"},
        {INSTALL_EXECUTABLE, "--help", "Utilisation : Install"},
        {INSTALL_EXECUTABLE, "--version", "Install (Quelor 98) version " QUELOR_VERSION_TEXT "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.argument);
        const Ended run = Start(c.program, {QString::fromLatin1(c.argument)});
        EXPECT_EQ(run.code, 0);
        EXPECT_TRUE(run.out.startsWith(QString::fromUtf8(c.starts))) << run.out.toStdString();
    }
    const Ended help = Start(QUELOR_EXECUTABLE, {QStringLiteral("--help")});
    EXPECT_TRUE(help.out.contains(QString::fromUtf8("affiche la version"))); // French, UTF-8
}

// --version gave 0.1.0.628 where the About box said 0.1.0, and neither carried the licence's
// notice; the About box and the package gave two addresses. One version (the project's, then the
// build's number), the notice, one address; --help names the settings file.
TEST(Switches, OneVersionTheLicenceAndOneAddressEverywhere)
{
    // The version is spelled out here on purpose of the comparison: when the macro changes, this
    // literal has to change with it.
    EXPECT_EQ(QString::fromLatin1(QUELOR_VERSION_TEXT), QStringLiteral("0.1.0 (compilations : 628)"));
    for (const char* program : {QUELOR_EXECUTABLE, INSTALL_EXECUTABLE}) {
        SCOPED_TRACE(program);
        const Ended version = Start(program, {QStringLiteral("--version")});
        for (const char* part : {"Copyright © 1998 Atelier Quelor\n", "licence publique générale GNU (GPL), version 3",
                 "SANS AUCUNE GARANTIE", "Remarques et suggestions : atelier.quelor@example.org\n"})
            EXPECT_TRUE(version.out.contains(QString::fromUtf8(part))) << part << "\n" << version.out.toStdString();
        EXPECT_TRUE(
            Start(program, {QStringLiteral("--help")}).out.contains(QStringLiteral("atelier.quelor@example.org")));
    }
    EXPECT_TRUE(Start(QUELOR_EXECUTABLE, {QStringLiteral("--help")})
                    .out.contains(QStringLiteral("~/.config/quelor/Quelor.conf")));
}

// "Quelor --verison" opened a sheet of that name, or said none was found. A word that starts with
// "--" and is no switch is refused, in French, before any window; Install's folder after /s is a
// folder whatever it is called.
TEST(Switches, AnUnknownSwitchIsRefusedAndNamed)
{
    struct Case {
        const char* program;
        QStringList arguments;
        const char* named;
    };
    // The second case has the bad word after an ordinary one, and the third after a valid switch:
    // "--help --x" must name "--x" and print no usage.
    const Case cases[] = {
        {QUELOR_EXECUTABLE, {QStringLiteral("--verison")}, "--verison"},
        {QUELOR_EXECUTABLE, {QStringLiteral("Feuille"), QStringLiteral("--aide")}, "--aide"},
        {QUELOR_EXECUTABLE, {QStringLiteral("--help"), QStringLiteral("--x")}, "--x"},
        {INSTALL_EXECUTABLE, {QStringLiteral("--desinstaller")}, "--desinstaller"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Ended run = Start(c.program, c.arguments);
        // Code 2 means that the command line was not understood; the later tests expect 1 for work
        // that was understood but could not be done. Standard output stays empty, so a script
        // reading it gets nothing from a refusal.
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, QString());
        EXPECT_TRUE(run.err.contains(
            QString::fromUtf8("option inconnue « ") + QString::fromLatin1(c.named) + QString::fromUtf8(" »")))
            << run.err.toStdString();
    }
}

// JoinCommandLine is called directly, with no process. It joins the words with one space and
// judges none of them, so "--aide" comes back unchanged here although the program refuses it on
// its command line.
TEST(Switches, OtherArgumentsStayOneFileName)
{
    // "--help" among others is part of a name; so is a lone switch-like word the programs do not know.
    EXPECT_EQ(JoinCommandLine({QStringLiteral("--help"), QStringLiteral("x.mst")}), "--help x.mst");
    EXPECT_EQ(JoinCommandLine({QStringLiteral("--aide")}), "--aide");
}

TEST(Switches, ExportsWithoutADisplay)
{
    const testing_support::TempDir dir;
    // The expected values are read from the data files beside the executable, the same ones the
    // program is expected to use.
    const std::string bin = platform::DirectoryOf(QUELOR_EXECUTABLE);
    // The space and the accent check that the name arrives as one UTF-8 argument. The literal is
    // cut because the "e" after \xA9 would be read as part of the hex escape.
    const std::string path = dir.file("base export\xC3\xA9"
                                      "e.csv");
    const Ended run = Start(QUELOR_EXECUTABLE, {QStringLiteral("--export-base"), QString::fromStdString(path)});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    const platform::Lines database = platform::ReadDataLines(bin + "/Monstres.Dat");
    // Compared byte for byte with the library's own export, so line ends and encoding count as
    // well as the values.
    EXPECT_EQ(testing_support::ReadBytes(path), bestiary::ExportCsv(database));
    EXPECT_EQ(run.out.toStdString(),
        std::to_string(database.size()) + " monstres export\xC3\xA9s dans \xC2\xAB " + path + " \xC2\xBB.\n");

    const std::string tablesPath = dir.file("tables.csv");
    const Ended tables
        = Start(QUELOR_EXECUTABLE, {QStringLiteral("--export-tables"), QString::fromStdString(tablesPath)});
    EXPECT_EQ(tables.code, 0) << tables.err.toStdString();
    const platform::Lines encounterTables = platform::ReadDataLines(bin + "/Quelor.Dat");
    EXPECT_EQ(testing_support::ReadBytes(tablesPath), tables_csv::ExportCsv(encounterTables));
    std::size_t terrains = 0;
    // One line of the tables can name several terrains, and the message counts terrains, not
    // lines: lines naming 3 and 1 terrains add up to 4.
    for (const std::string& line : encounterTables) terrains += TerrainNames(line).size();
    EXPECT_EQ(tables.out.toStdString(),
        std::to_string(terrains) + " terrains export\xC3\xA9s dans \xC2\xAB " + tablesPath + " \xC2\xBB.\n");

    // The sample sheet, in each format.
    for (const char* name : {"feuille.csv", "feuille.md", "feuille.json"}) {
        SCOPED_TRACE(name);
        const std::string sheetPath = dir.file(name);
        // The file to write comes first, then the sheet to read.
        const Ended sheet = Start(QUELOR_EXECUTABLE,
            {QStringLiteral("--export-sheet"), QString::fromStdString(sheetPath),
                QString::fromStdString(bin + "/Exemple.mst")});
        EXPECT_EQ(sheet.code, 0) << sheet.err.toStdString();
        const platform::Lines lines = platform::ReadDataLines(bin + "/Exemple.mst");
        // The format follows from the ending of the name. The result of SheetFormatOf is
        // dereferenced without a test, which holds for the three endings in this loop; a name
        // added to it needs a known ending too.
        EXPECT_EQ(testing_support::ReadBytes(sheetPath), ExportSheet(lines, *SheetFormatOf(sheetPath), "Exemple.mst"));
        EXPECT_TRUE(sheet.out.endsWith(QString::fromUtf8(" fiches export\xC3\xA9"
                                                         "es dans \xC2\xAB ")
            + QString::fromStdString(sheetPath) + QString::fromUtf8(" \xC2\xBB.\n")))
            << sheet.out.toStdString();
    }
    // An ending that is no known format is refused with code 1, and the message lists the endings
    // that are accepted.
    const Ended unknown = Start(QUELOR_EXECUTABLE,
        {QStringLiteral("--export-sheet"), QString::fromStdString(dir.file("f.txt")),
            QString::fromStdString(bin + "/Exemple.mst")});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_TRUE(unknown.err.contains(QString::fromUtf8(".csv, .md ou .json"))) << unknown.err.toStdString();

    // A file that cannot be written: why, on standard error, and the exit code says so.
    const std::string nowhere = dir.file("absent/base.csv");
    const Ended failed = Start(QUELOR_EXECUTABLE, {QStringLiteral("--export-base"), QString::fromStdString(nowhere)});
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.out, QString());
    EXPECT_TRUE(failed.err.startsWith(QString::fromUtf8("Quelor : Ne peut cr\xC3\xA9"
                                                        "er le fichier")))
        << failed.err.toStdString();
    EXPECT_FALSE(platform::FileExists(nowhere));
}

namespace {

// Returns everything the shell command writes on standard output, or an empty string if it could
// not be launched. The command's exit status is not looked at, so callers judge by the text they
// get.
std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

} // namespace

// --pdf writes the printed sheet without a display: its title on each page, its pages numbered,
// its zones; whatever fails is said on standard error and leaves no file, or the older one whole.
TEST(Switches, PdfWritesThePrintedSheetWithoutADisplay)
{
    if (std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are needed to read the pages back";
    const testing_support::TempDir dir;
    const std::string bin = platform::DirectoryOf(QUELOR_EXECUTABLE);
    platform::Lines lines = platform::ReadDataLines(bin + "/Exemple.mst");
    // A zone goes in front of the sample's lines so that it falls on the first page. Sheet lines
    // hold Windows-1252, where é is the single byte E9; the page text read back below is UTF-8,
    // where it is C3 A9.
    lines.insert(lines.begin(),
        testing_support::SparseLine({{0,
                                         "Entr\xE9"
                                         "e"},
                                        {field::Kind, "Zone"}},
            field::Kind + 1));
    // The name matters: "crypte" without its ending is the title expected on the page and in the
    // PDF's properties.
    const std::string sheet = dir.file("crypte.mst");
    platform::WriteLines(sheet, lines);

    const std::string out = dir.file("crypte.pdf");
    const Ended run = Start(QUELOR_EXECUTABLE,
        {QStringLiteral("--pdf"), QString::fromStdString(out), QStringLiteral("--mise-en-page"),
            QStringLiteral("liste"), QString::fromStdString(sheet)});
    // An assertion, since everything after it reads the file this run should have written.
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const std::string info = Output("pdfinfo '" + out + "'");
    const std::size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    const int pages = std::stoi(info.substr(at + 6));
    // The message gives the file's name without its folder, and the singular form for one page.
    EXPECT_EQ(run.out.toStdString(),
        std::to_string(pages)
            + (pages == 1 ? " page imprim\xC3\xA9"
                            "e"
                          : " pages imprim\xC3\xA9"
                            "es")
            + " dans crypte.pdf.\n");
    const std::string first = Output("pdftotext -enc UTF-8 -l 1 '" + out + "' -");
    EXPECT_EQ(first.rfind("crypte\n", 0), 0u) << first;
    EXPECT_NE(first.find("Entr\xC3\xA9"
                         "e"),
        std::string::npos)
        << first;
    EXPECT_NE(first.find("Page 1 / " + std::to_string(pages)), std::string::npos) << first;
    const std::size_t title = info.find("Title:");
    ASSERT_NE(title, std::string::npos) << info;
    // Skips the six characters of "Title:" and the padding, then takes seven, line end included. A
    // title of "crypte.mst" would give "crypte." and fail.
    EXPECT_EQ(info.substr(info.find_first_not_of(' ', title + 6), 7), "crypte\n") << info;

    // In two columns, the same sheet takes fewer pages, each with its foot.
    const std::string columns = dir.file("colonnes.pdf");
    const Ended inColumns = Start(QUELOR_EXECUTABLE,
        {QStringLiteral("--pdf"), QString::fromStdString(columns), QStringLiteral("--mise-en-page"),
            QStringLiteral("colonnes"), QString::fromStdString(sheet)});
    ASSERT_EQ(inColumns.code, 0) << inColumns.err.toStdString();
    const std::string columnsInfo = Output("pdfinfo '" + columns + "'");
    const int columnPages = std::stoi(columnsInfo.substr(columnsInfo.find("Pages:") + 6));
    // Strictly fewer, so the sample sheet must be long enough to fill at least two pages as a
    // list.
    EXPECT_LT(columnPages, pages);
    EXPECT_NE(Output("pdftotext -enc UTF-8 -l 1 '" + columns + "' -").find("Page 1 / " + std::to_string(columnPages)),
        std::string::npos);
    // Each extra PDF is removed once checked, because the folder listing at the end of the test
    // names exactly three files.
    std::filesystem::remove(columns);

    // On cards, a line of the sheet to a card, four cards to a page.
    const std::string cards = dir.file("fiches.pdf");
    const Ended onCards = Start(QUELOR_EXECUTABLE,
        {QStringLiteral("--pdf"), QString::fromStdString(cards), QStringLiteral("--mise-en-page"),
            QStringLiteral("fiches"), QString::fromStdString(sheet)});
    ASSERT_EQ(onCards.code, 0) << onCards.err.toStdString();
    const std::string cardsInfo = Output("pdfinfo '" + cards + "'");
    // Division by four rounded up: 8 lines give (8 + 3) / 4 = 2 pages, 9 lines give 3. The added
    // zone line is in the count, as it takes a card too.
    EXPECT_EQ(std::stoi(cardsInfo.substr(cardsInfo.find("Pages:") + 6)), static_cast<int>((lines.size() + 3) / 4));
    std::filesystem::remove(cards);

    // The hit-point boxes are there unless left out.
    EXPECT_NE(first.find(" 1 : "), std::string::npos) << first;
    const std::string bare = dir.file("bare.pdf");
    // No layout is given here, which also shows that --mise-en-page may be left out.
    const Ended sans = Start(QUELOR_EXECUTABLE,
        {QStringLiteral("--pdf"), QString::fromStdString(bare), QStringLiteral("--sans-cases"),
            QString::fromStdString(sheet)});
    ASSERT_EQ(sans.code, 0) << sans.err.toStdString();
    const std::string bareText = Output("pdftotext -enc UTF-8 -l 1 '" + bare + "' -");
    EXPECT_EQ(bareText.find(" 1 : "), std::string::npos) << bareText;
    // Shows that the page was really read; without it, an empty text would pass the check for
    // missing boxes.
    EXPECT_NE(bareText.find("Page 1 / "), std::string::npos) << bareText;
    std::filesystem::remove(bare);

    // --help lists it.
    const Ended help = Start(QUELOR_EXECUTABLE, {QStringLiteral("--help")});
    for (const char* part : {"--pdf SORTIE.pdf", "--mise-en-page", "--sans-cases"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(part))) << part;

    // What does not read: a usage, code 2; what cannot be done: why, code 1; no file either way,
    // and an older file stays as it was.
    const std::string older = dir.file("older.pdf");
    // This content is not a PDF, so any write to the file would show in the comparison below.
    platform::WriteWholeFile(older, "older");
    // The target is the file that the failed run must not create, or must leave alone when it is
    // the older one. It is empty when the command line names no output.
    struct Case {
        QStringList arguments;
        int code;
        const char* says;
        std::string target;
    };
    const std::string absent = dir.file("absent.pdf");
    // The first three command lines cannot be understood and give 2; the others are well formed
    // but fail at work and give 1: a sheet that does not exist, the PDF made above passed as a
    // sheet, and an output folder that does not exist.
    const Case cases[] = {
        {{QStringLiteral("--pdf")}, 2, "il manque le fichier PDF", {}},
        {{QStringLiteral("--pdf"), QString::fromStdString(absent)}, 2, "il manque la feuille", absent},
        {{QStringLiteral("--pdf"), QString::fromStdString(absent), QStringLiteral("--mise-en-page"),
             QStringLiteral("grille"), QString::fromStdString(sheet)},
            2, "mise en page inconnue", absent},
        {{QStringLiteral("--pdf"), QString::fromStdString(older), QString::fromStdString(dir.file("none.mst"))}, 1,
            "Quelor : ", older},
        {{QStringLiteral("--pdf"), QString::fromStdString(older), QString::fromStdString(out)}, 1,
            "n'est pas une feuille de monstres", older},
        {{QStringLiteral("--pdf"), QString::fromStdString(dir.file("absent/x.pdf")), QString::fromStdString(sheet)}, 1,
            "Quelor : ", dir.file("absent/x.pdf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Ended failed = Start(QUELOR_EXECUTABLE, c.arguments);
        EXPECT_EQ(failed.code, c.code);
        EXPECT_EQ(failed.out, QString());
        EXPECT_TRUE(failed.err.contains(QString::fromUtf8(c.says))) << failed.err.toStdString();
        if (c.target == older) {
            EXPECT_EQ(testing_support::ReadBytes(older), "older");
        } else if (!c.target.empty()) {
            EXPECT_FALSE(platform::FileExists(c.target));
        }
    }
    // With -A the listing includes names that start with a dot, so a temporary file left by one of
    // the failed runs would be seen as well.
    EXPECT_EQ(Output("ls -A '" + dir.file("") + "'"), "crypte.mst\ncrypte.pdf\nolder.pdf\n");
}
