// The positional reader of Install.Dat and UnInstall.Dat, the name checks and the command line.
#include "install/Script.h"
#include "platform/Cp1252.h"

#include "tests/install/InstallTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using install::InstallScript;
using platform::Ansi;
using platform::Lines;

namespace {

Lines Header(const std::string& folder = "/jeux/Quelor")
{
    // The accented headings go through Ansi because the lines are compared as Windows-1252 bytes;
    // the plain ones are the same bytes in both encodings.
    return {Ansi("[Répertoire d'installation par défaut]"), folder, "[Nom du programme]", "Quelor 98",
        Ansi("[Extension des fichiers associés]"), "mst", "[Icone]", "Quelor.png", "[Fichier Executable principal]",
        "Quelor", "[Fichiers Programme]"};
}

// Takes the first list by value and returns the copy, so a caller can extend a shared list without
// changing it.
Lines With(Lines lines, const Lines& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

TEST(ScriptReader, TakesTheValuesByPosition)
{
    // The two lists have no count: the line "[Fichiers Exemples]" ends the first and starts the
    // second, and the second runs to the end of the lines.
    const InstallScript s = install::ParseScript(
        With(Header(), {"Quelor", "Monstres.Dat", "[Fichiers Exemples]", "Exemple.mst", "Autre.mst"}));
    EXPECT_EQ(s.folder, "/jeux/Quelor");
    EXPECT_EQ(s.programName, "Quelor 98");
    EXPECT_EQ(s.extension, "mst");
    EXPECT_EQ(s.icon, "Quelor.png");
    EXPECT_EQ(s.mainExecutable, "Quelor");
    EXPECT_EQ(s.programFiles, (Lines{"Quelor", "Monstres.Dat"}));
    EXPECT_EQ(s.exampleFiles, (Lines{"Exemple.mst", "Autre.mst"}));
}

TEST(ScriptReader, HeadingsOtherThanTheExamplesOneAreNotRead)
{
    Lines lines = With(Header(), {"Quelor", "[Fichiers Exemples]"});
    // Spoils the six headings of the header, five by blanking them and one by another text. The
    // "[Fichiers Exemples]" line at index 12 is left alone, since the list of program files could
    // not end without it.
    for (std::size_t i : {0u, 2u, 4u, 6u, 8u, 10u}) lines[i] = i == 2 ? "[Autre chose]" : "";
    const InstallScript s = install::ParseScript(lines);
    EXPECT_EQ(s.programName, "Quelor 98");
    EXPECT_EQ(s.programFiles, (Lines{"Quelor"}));
}

TEST(ScriptReader, FileListsAtTheirEdges)
{
    struct Case {
        const char* what;
        Lines tail;
        Lines programs;
        Lines examples;
    };
    // The first line that is exactly "[Fichiers Exemples]" separates the lists. From then on
    // nothing is a heading, so a repeated one lands among the examples; before it, a line that
    // differs by its case alone is a file name. Blank lines are kept as empty names here, and
    // refusing them is left to CheckNames.
    const Case cases[] = {
        {"no program file", {"[Fichiers Exemples]", "Exemple.mst"}, {}, {"Exemple.mst"}},
        {"no example file", {"Quelor", "[Fichiers Exemples]"}, {"Quelor"}, {}},
        {"both empty", {"[Fichiers Exemples]"}, {}, {}},
        {"lower-case heading is a file name", {"[fichiers exemples]", "[Fichiers Exemples]", "Exemple.mst"},
            {"[fichiers exemples]"}, {"Exemple.mst"}},
        {"a second heading is an example file", {"[Fichiers Exemples]", "[Fichiers Exemples]"}, {},
            {"[Fichiers Exemples]"}},
        {"an empty line is a name", {"", "[Fichiers Exemples]", ""}, {""}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InstallScript s = install::ParseScript(With(Header(), c.tail));
        EXPECT_EQ(s.programFiles, c.programs);
        EXPECT_EQ(s.exampleFiles, c.examples);
    }
}

// A damaged file said "Index de liste hors limites (9)", naming neither the file nor the line.
TEST(ScriptReader, AFileThatStopsShortNamesItselfTheLineAndWhatIsMissing)
{
    // The lines given to the reader are the first `keep` lines of the header followed by `tail`,
    // and their total is the line where the message says the file stops.
    struct Case {
        std::size_t keep; // lines of the header kept
        Lines tail;
        const char* message;
    };
    const Case cases[] = {
        {0, {}, "Le fichier Install.Dat est vide : il y manque le répertoire d'installation (ligne 2)"},
        {1, {}, "Le fichier Install.Dat s'arrête à la ligne 1 : il y manque le répertoire d'installation (ligne 2)"},
        {3, {}, "Le fichier Install.Dat s'arrête à la ligne 3 : il y manque le nom du programme (ligne 4)"},
        {5, {},
            "Le fichier Install.Dat s'arrête à la ligne 5 : il y manque l'extension des fichiers associés (ligne 6)"},
        {7, {}, "Le fichier Install.Dat s'arrête à la ligne 7 : il y manque l'icône (ligne 8)"},
        {9, {},
            "Le fichier Install.Dat s'arrête à la ligne 9 : il y manque le fichier exécutable principal (ligne 10)"},
        {10, {},
            "Le fichier Install.Dat s'arrête à la ligne 10 : il y manque la ligne \u00AB\u00A0[Fichiers "
            "Exemples]\u00A0\u00BB qui clôt la liste des fichiers programme"},
        {11, {"Quelor", "Monstres.Dat"},
            "Le fichier Install.Dat s'arrête à la ligne 13 : il y manque la ligne "
            "\u00AB\u00A0[Fichiers Exemples]\u00A0\u00BB qui clôt la liste des "
            "fichiers programme"},
    };
    for (const Case& c : cases) {
        // Header() makes new lines for each case, so shortening them leaves the next case whole.
        Lines lines = Header();
        lines.resize(c.keep);
        try {
            install::ParseScript(With(lines, c.tail));
            ADD_FAILURE() << "no error for " << c.keep << " lines";
        } catch (const install::EScriptIncomplete& e) {
            // Called with the lines alone, ParseScript names Install.Dat and ends as for an
            // installation. The ending is joined here because the cases share it.
            EXPECT_EQ(e.message(), Ansi(c.message) + Ansi(". Rien n'a été installé"));
        }
    }
}

TEST(ScriptReader, ADamagedRecordOnDiskIsNamedByItsPath)
{
    testing_support::TempDir dir;
    const std::string record = dir.file("UnInstall.Dat");
    // The bytes are a std::string, not a C string, so that a case can hold zero bytes.
    const struct {
        const char* what;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"empty", "", " est vide : il y manque le répertoire d'installation (ligne 2)"},
        {"cut in the middle", install_tests::CrLf({Header()[0], Header()[1], Header()[2]}) + "Quel",
            " s'arrête à la ligne 4 : il y manque l'extension des fichiers associés (ligne 6)"},
        {"binary", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10", 20),
            " s'arrête à la ligne 4 : il y manque l'extension des fichiers associés (ligne 6)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::WriteBytes(record, c.bytes);
        try {
            // The second argument is false for the uninstaller's record; it picks the ending about
            // nothing being erased, checked below.
            install::ReadScript(record, false);
            ADD_FAILURE() << "read";
        } catch (const install::EScriptIncomplete& e) {
            EXPECT_EQ(e.message(), "Le fichier " + record + Ansi(c.message) + Ansi(". Rien n'a été effacé"));
        }
    }
}

// 50 MB of bare line feeds in Install.Dat took 3.77 GB before the memory ran out: the script and
// the record have the data files' limits, and every line, blank ones too, keeps its place.
TEST(ScriptReader, FilesOnDiskKeepEveryLineWithinTheDataFilesLimits)
{
    testing_support::TempDir dir;
    const std::string path = dir.file("Install.Dat");
    Lines blankHeadings = With(Header(""), {"Quelor", "[Fichiers Exemples]", "Exemple.mst"});
    // With the folder empty as well, the file opens with three blank lines. A reader that skipped
    // blank ones would shift the positions and take the wrong line for the program's name.
    for (std::size_t i : {0u, 2u, 4u, 6u, 8u, 10u}) blankHeadings[i] = "";
    testing_support::WriteBytes(path, install_tests::CrLf(blankHeadings));
    const InstallScript s = install::ReadScript(path);
    EXPECT_EQ(s.folder, "");
    EXPECT_EQ(s.programName, "Quelor 98");
    EXPECT_EQ(s.mainExecutable, "Quelor");
    EXPECT_EQ(s.exampleFiles, (Lines{"Exemple.mst"}));

    const struct {
        const char* what;
        bool installing;
        std::string limit;
    } cases[] = {
        {"lines", true, "plus de 1 000 000 lignes"},
        {"lines", false, "plus de 1 000 000 lignes"},
        {"bytes", true, "plus de 64 Mo"},
    };
    // The limits are tried one at a time. The ending still follows the mode, so a refused record
    // speaks of erasing and a refused script of installing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.file(c.installing ? "Install.Dat" : "UnInstall.Dat");
        if (std::string(c.what) == "lines") {
            // Each line feed ends an empty line, so this is one line too many in a file of barely
            // a million bytes, far from the size limit.
            testing_support::WriteBytes(file, std::string(platform::MaxDataFileLines + 1, '\n'));
        } else {
            // Sparse: refused on its size before a byte is read.
            testing_support::WriteBytes(file, install_tests::CrLf(Header()));
            // Lengthening the file puts it one byte past the limit without building 64 MB of text
            // in memory.
            std::filesystem::resize_file(file, platform::MaxDataFileBytes + 1);
        }
        try {
            install::ReadScript(file, c.installing);
            ADD_FAILURE() << "read";
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.message(),
                "Le fichier " + file + " est trop grand (" + c.limit + "). "
                    + Ansi(c.installing ? "Rien n'a été installé" : "Rien n'a été effacé"));
        }
    }
}

TEST(ScriptReader, RecordHoldsTheHeadingsValuesAndEveryFile)
{
    InstallScript s;
    s.folder = "/home/u/Quelor 98";
    s.programName = "Quelor 98";
    s.extension = "mst";
    s.icon = "Quelor";
    s.mainExecutable = "Quelor";
    s.programFiles = {"Quelor", "Quelor.Dat"};
    s.exampleFiles = {"Exemple.mst"};
    const Lines record = install::RecordLines(s);
    Lines expected = Header("/home/u/Quelor 98");
    // The record is compared line by line with the header, whose icon at index 7 is "Quelor.png";
    // this script has "Quelor" there, and the record must carry the script's own value.
    expected[7] = "Quelor";
    expected = With(expected, {"Quelor", "Quelor.Dat", "[Fichiers Exemples]", "Exemple.mst"});
    EXPECT_EQ(record, expected);
    // What is written reads back the same.
    const InstallScript back = install::ParseScript(record);
    EXPECT_EQ(back.folder, s.folder);
    EXPECT_EQ(back.programFiles, s.programFiles);
    EXPECT_EQ(back.exampleFiles, s.exampleFiles);
}

TEST(ScriptNames, BareNames)
{
    // A bare name stays inside the folder it is joined to. Both slashes are refused, and so are
    // the empty name, "." and "..", but "..x" is an ordinary name. Control characters, 0x7F
    // included, are refused too, while a high byte such as the accented letter of "Trésor.Dat"
    // passes. The name with a zero byte is built with its length 3, or it would be tested as "a".
    const struct {
        std::string name;
        bool bare;
    } cases[] = {
        {"Quelor", true},
        {"Monstres.Dat", true},
        {"Quelor 98", true},
        {"..x", true},
        {Ansi("Trésor.Dat"), true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"a/b", false},
        {"/etc", false},
        {"a\\b", false},
        {"..\\x", false},
        {std::string("a\0b", 3), false},
        {"a\tb", false},
        {"\x1B", false},
        {"a\x7F", false},
    };
    for (const auto& c : cases) EXPECT_EQ(install::IsBareName(c.name), c.bare) << c.name;
}

TEST(ScriptNames, AnEscapingNameRefusesTheWholeScriptNamingItsLine)
{
    const InstallScript good
        = install::ParseScript(With(Header(), {"Quelor", "Monstres.Dat", "[Fichiers Exemples]", "Exemple.mst"}));
    // The folder of this script holds slashes and still passes: it is a path, and the bare name
    // rule covers the other values and the two file lists.
    EXPECT_NO_THROW(install::CheckNames(good, "Install.Dat", true));

    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*spoil)(InstallScript&);
        const char* line;
        const char* name;
    };
    const Case cases[] = {
        {"program file", [](InstallScript& s) { s.programFiles[1] = "../../.bashrc"; }, "ligne 13", "../../.bashrc"},
        {"example file", [](InstallScript& s) { s.exampleFiles[0] = ".."; }, "ligne 15", ".."},
        {"empty file name", [](InstallScript& s) { s.exampleFiles[0] = ""; }, "ligne 15", ""},
        {"main executable", [](InstallScript& s) { s.mainExecutable = "/bin/sh"; }, "ligne 10", "/bin/sh"},
        {"program name", [](InstallScript& s) { s.programName = "a\\b"; }, "ligne 4", "a\\b"},
        {"extension", [](InstallScript& s) { s.extension = ""; }, "ligne 6", ""},
        {"icon", [](InstallScript& s) { s.icon = "."; }, "ligne 8", "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so that one bad name at a time is in the script and the line
        // reported can be no other.
        InstallScript s = good;
        c.spoil(s);
        try {
            install::CheckNames(s, "Install.Dat", true);
            ADD_FAILURE() << "accepted";
        } catch (const platform::Exception& e) {
            const std::string m = e.message();
            EXPECT_NE(m.find(Ansi("Nom refusé dans le fichier Install.Dat, ")), std::string::npos) << m;
            EXPECT_NE(m.find(c.line), std::string::npos) << m;
            // The name is quoted between French quotation marks with non-breaking spaces, written
            // here as Windows-1252 bytes because the message is in that code page. An empty name
            // still shows the marks around nothing.
            EXPECT_NE(m.find("\xAB\xA0" + std::string(c.name) + "\xA0\xBB"), std::string::npos) << m;
            EXPECT_NE(m.find(Ansi("Rien n'a été installé")), std::string::npos) << m;
        }
    }
    InstallScript s = good;
    s.programFiles[0] = "x/y";
    try {
        install::CheckNames(s, "UnInstall.Dat", false);
        ADD_FAILURE() << "accepted";
    } catch (const platform::Exception& e) {
        EXPECT_NE(e.message().find(Ansi("Rien n'a été effacé")), std::string::npos);
    }
}

TEST(CommandLine, ModeAndFolder)
{
    using Args = std::vector<std::string>;
    // The mode depends on the first argument alone, and it must be exactly "/s": neither "/S" nor
    // "-s" will do, nor "/s" in second place. The folder is what follows the first argument,
    // whatever that is, so {"x", "/s"} gives the folder "/s" without uninstalling. In the last
    // case the empty part still counts, hence the leading space of " a".
    const struct {
        Args args;
        bool uninstall;
        std::string folder;
    } cases[] = {
        {{}, false, ""},
        {{"/S"}, false, ""},
        {{"-s", "/x"}, false, "/x"},
        {{"x", "/s"}, false, "/s"},
        {{"/s"}, true, ""},
        {{"/s", "/home/u/Quelor 98"}, true, "/home/u/Quelor 98"},
        // An unquoted folder comes split; joined back with one space between the parts.
        {{"/s", "/home/u/Quelor", "98"}, true, "/home/u/Quelor 98"},
        {{"/s", "", "a"}, true, " a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(install::IsUninstallMode(c.args), c.uninstall);
        EXPECT_EQ(install::FolderFromArguments(c.args), c.folder);
    }
}

TEST(Folders, InstallationFolderFromAChosenFolder)
{
    // An empty choice stays empty instead of becoming a folder at the root, and a slash already at
    // the end is not doubled.
    const struct {
        const char* chosen;
        const char* folder;
    } cases[] = {
        {"", ""},
        {"/", "/Quelor 98"},
        {"/home/u/Jeux", "/home/u/Jeux/Quelor 98"},
        {"/home/u/Jeux/", "/home/u/Jeux/Quelor 98"},
    };
    for (const auto& c : cases) EXPECT_EQ(install::InstallationFolderFor(c.chosen, "Quelor 98"), c.folder);
    // The folder as the system names it, the program's name from the script's Windows-1252.
    EXPECT_EQ(install::InstallationFolderFor("/home/Ωmega", Ansi("Trésor 98")), "/home/Ωmega/Trésor 98");
}

TEST(Folders, HomeAndCurrentFolder)
{
    // A tilde stands for the home folder when it is alone or followed by a slash; "~x" is an
    // ordinary name under the current folder. The path is then made absolute and tidied:
    // "../Quelor" from "/cur" gives "/Quelor", and the final slash goes, except for the root
    // itself.
    const struct {
        const char* typed;
        const char* folder;
    } cases[] = {
        {"~/Quelor 98", "/home/u/Quelor 98"},
        {"~", "/home/u"},
        {"~x/Quelor", "/cur/~x/Quelor"},
        {"/opt/Quelor/", "/opt/Quelor"},
        {"/opt//Quelor/./a/..", "/opt/Quelor"},
        {"Jeux/Quelor", "/cur/Jeux/Quelor"},
        {"../Quelor", "/Quelor"},
        {"/", "/"},
    };
    for (const auto& c : cases) EXPECT_EQ(install::InstallationFolder(c.typed, "/home/u", "/cur"), c.folder) << c.typed;
    // A home folder that is the root must not give "//Quelor 98".
    EXPECT_EQ(install::ExpandHome("~/Quelor 98", "/"), "/Quelor 98");
    EXPECT_EQ(install::ExpandHome("/opt/~/x", "/home/u"), "/opt/~/x");

    // Blank text names no folder, and a double quote inside a path would close the quotes that the
    // commands below put around it.
    for (const char* bad : {"", "  ", "/opt/\"Quelor\"", "/opt/a\nb"})
        EXPECT_THROW(install::InstallationFolder(bad, "/home/u", "/cur"), platform::Exception) << bad;
}

TEST(Folders, CommandsQuoteThePaths)
{
    // The two spaces in the folder show why quotes are needed: unquoted, the path would arrive in
    // parts, and FolderFromArguments would join them with one space, naming another folder. "%1"
    // is quoted for the same reason.
    EXPECT_EQ(install::OpenCommand("/home/u/Quelor  98", "Quelor"), "\"/home/u/Quelor  98/Quelor\" \"%1\"");
    EXPECT_EQ(
        install::UninstallCommand("/home/u/Quelor  98"), "\"/home/u/Quelor  98/Install\" /s \"/home/u/Quelor  98\"");
    EXPECT_EQ(install::UninstallCommand("/"), "\"/Install\" /s \"/\"");
    EXPECT_EQ(install::OpenCommand("/home/Łódź", Ansi("Quelor é")), "\"/home/Łódź/Quelor é\" \"%1\"");
}

// The folder line of the script and of the record, through the file: a folder outside
// Windows-1252 is kept whole, one inside it reads and writes as the earlier versions did.
TEST(ScriptReader, TheFolderLineHoldsAnyFolder)
{
    testing_support::TempDir dir;
    const struct {
        const char* what;
        std::string folder; // as the system names it
        // Text outside the code page is kept as UTF-8 behind the three bytes EF BB BF, which tell
        // the reader how to take the line. Without them the line is plain Windows-1252.
        std::string line; // as the file holds it
    } cases[] = {
        {"Windows-1252", "/home/Jérôme/Quelor 98", "/home/J\xE9r\xF4me/Quelor 98"},
        {"outside it", "/tmp/x/Ωhome/Łódź", "\xEF\xBB\xBF/tmp/x/Ωhome/Łódź"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstallScript s = install::ParseScript(With(Header(), {"Quelor", "[Fichiers Exemples]"}));
        s.folder = c.folder;
        const Lines record = install::RecordLines(s);
        EXPECT_EQ(record.at(1), c.line);
        // Read from a folder of that name too.
        const std::string folder = dir.path() + "/" + c.folder.substr(c.folder.rfind('/') + 1);
        std::filesystem::create_directories(folder);
        testing_support::WriteBytes(folder + "/UnInstall.Dat", install_tests::CrLf(record));
        EXPECT_EQ(install::ReadScript(folder + "/UnInstall.Dat", false).folder, c.folder);
    }
}

} // namespace
