// The usual switches of both programs: a French usage or the version on standard output, with no
// display needed; anything else stays a file name.
#include "common/BestiaryCsv.h"
#include "encounters/TablesCsv.h"
#include "sheet/SheetExport.h"
#include "platform/LineFile.h"
#include "sheet/UnitQuelor.h"
#include "tests/support/TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

struct Ended {
    int code = -1;
    QString out, err;
};

// The program without a display: a switch must answer before any window is made.
Ended Start(const char* program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(program), arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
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
    const Case cases[] = {
        {QUELOR_EXECUTABLE, {QStringLiteral("--verison")}, "--verison"},
        {QUELOR_EXECUTABLE, {QStringLiteral("Feuille"), QStringLiteral("--aide")}, "--aide"},
        {QUELOR_EXECUTABLE, {QStringLiteral("--help"), QStringLiteral("--x")}, "--x"},
        {INSTALL_EXECUTABLE, {QStringLiteral("--desinstaller")}, "--desinstaller"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Ended run = Start(c.program, c.arguments);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, QString());
        EXPECT_TRUE(run.err.contains(
            QString::fromUtf8("option inconnue « ") + QString::fromLatin1(c.named) + QString::fromUtf8(" »")))
            << run.err.toStdString();
    }
}

TEST(Switches, OtherArgumentsStayOneFileName)
{
    // "--help" among others is part of a name; so is a lone switch-like word the programs do not know.
    EXPECT_EQ(JoinCommandLine({QStringLiteral("--help"), QStringLiteral("x.mst")}), "--help x.mst");
    EXPECT_EQ(JoinCommandLine({QStringLiteral("--aide")}), "--aide");
}

TEST(Switches, ExportsWithoutADisplay)
{
    const testing_support::TempDir dir;
    const std::string bin = platform::DirectoryOf(QUELOR_EXECUTABLE);
    const std::string path = dir.file("base export\xC3\xA9"
                                      "e.csv");
    const Ended run = Start(QUELOR_EXECUTABLE, {QStringLiteral("--export-base"), QString::fromStdString(path)});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    const platform::Lines database = platform::ReadDataLines(bin + "/Monstres.Dat");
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
    for (const std::string& line : encounterTables) terrains += TerrainNames(line).size();
    EXPECT_EQ(tables.out.toStdString(),
        std::to_string(terrains) + " terrains export\xC3\xA9s dans \xC2\xAB " + tablesPath + " \xC2\xBB.\n");

    // The sample sheet, in each format.
    for (const char* name : {"feuille.csv", "feuille.md", "feuille.json"}) {
        SCOPED_TRACE(name);
        const std::string sheetPath = dir.file(name);
        const Ended sheet = Start(QUELOR_EXECUTABLE,
            {QStringLiteral("--export-sheet"), QString::fromStdString(sheetPath),
                QString::fromStdString(bin + "/Exemple.mst")});
        EXPECT_EQ(sheet.code, 0) << sheet.err.toStdString();
        const platform::Lines lines = platform::ReadDataLines(bin + "/Exemple.mst");
        EXPECT_EQ(testing_support::ReadBytes(sheetPath), ExportSheet(lines, *SheetFormatOf(sheetPath), "Exemple.mst"));
        EXPECT_TRUE(sheet.out.endsWith(QString::fromUtf8(" fiches export\xC3\xA9"
                                                         "es dans \xC2\xAB ")
            + QString::fromStdString(sheetPath) + QString::fromUtf8(" \xC2\xBB.\n")))
            << sheet.out.toStdString();
    }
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
