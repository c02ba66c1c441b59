// The positional reader of Install.Dat and UnInstall.Dat, the name checks and the command line.
#include "install/Script.h"
#include "platform/Cp1252.h"

#include "tests/install/InstallTestSupport.h"

#include <gtest/gtest.h>

using install::InstallScript;
using platform::Ansi;
using platform::Lines;

namespace {

Lines Header(const std::string& folder = "/jeux/Quelor")
{
    return {Ansi("[Répertoire d'installation par défaut]"), folder, "[Nom du programme]", "Quelor 98",
            Ansi("[Extension des fichiers associés]"), "mst", "[Icone]", "Quelor.png",
            "[Fichier Executable principal]", "Quelor", "[Fichiers Programme]"};
}

Lines With(Lines lines, const Lines& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

TEST(ScriptReader, TakesTheValuesByPosition)
{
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
    const Case cases[] = {
        {"no program file", {"[Fichiers Exemples]", "Exemple.mst"}, {}, {"Exemple.mst"}},
        {"no example file", {"Quelor", "[Fichiers Exemples]"}, {"Quelor"}, {}},
        {"both empty", {"[Fichiers Exemples]"}, {}, {}},
        {"lower-case heading is a file name",
         {"[fichiers exemples]", "[Fichiers Exemples]", "Exemple.mst"}, {"[fichiers exemples]"}, {"Exemple.mst"}},
        {"a second heading is an example file",
         {"[Fichiers Exemples]", "[Fichiers Exemples]"}, {}, {"[Fichiers Exemples]"}},
        {"an empty line is a name", {"", "[Fichiers Exemples]", ""}, {""}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InstallScript s = install::ParseScript(With(Header(), c.tail));
        EXPECT_EQ(s.programFiles, c.programs);
        EXPECT_EQ(s.exampleFiles, c.examples);
    }
}

TEST(ScriptReader, MissingLinesRaiseTheListIndexError)
{
    struct Case {
        std::size_t keep; // lines of the header kept
        Lines tail;
        const char* message;
    };
    const Case cases[] = {
        {0, {}, "Index de liste hors limites (1)"},
        {9, {}, "Index de liste hors limites (9)"},
        {10, {}, "Index de liste hors limites (11)"},
        {11, {}, "Index de liste hors limites (11)"},
        {11, {"Quelor", "Monstres.Dat"}, "Index de liste hors limites (13)"},
    };
    for (const Case& c : cases) {
        Lines lines = Header();
        lines.resize(c.keep);
        try {
            install::ParseScript(With(lines, c.tail));
            ADD_FAILURE() << "no error for " << c.keep << " lines";
        } catch (const install::EListError& e) {
            EXPECT_EQ(e.message(), c.message);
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
    const struct {
        std::string name;
        bool bare;
    } cases[] = {
        {"Quelor", true},       {"Monstres.Dat", true}, {"Quelor 98", true}, {"..x", true},
        {Ansi("Trésor.Dat"), true}, {"", false},         {".", false},        {"..", false},
        {"../x", false},        {"a/b", false},         {"/etc", false},     {"a\\b", false},
        {"..\\x", false},       {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) EXPECT_EQ(install::IsBareName(c.name), c.bare) << c.name;
}

TEST(ScriptNames, AnEscapingNameRefusesTheWholeScriptNamingItsLine)
{
    const InstallScript good = install::ParseScript(
        With(Header(), {"Quelor", "Monstres.Dat", "[Fichiers Exemples]", "Exemple.mst"}));
    EXPECT_NO_THROW(install::CheckNames(good, "Install.Dat", true));

    struct Case {
        const char* what;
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
        InstallScript s = good;
        c.spoil(s);
        try {
            install::CheckNames(s, "Install.Dat", true);
            ADD_FAILURE() << "accepted";
        } catch (const platform::Exception& e) {
            const std::string m = e.message();
            EXPECT_NE(m.find(Ansi("Nom refusé dans le fichier Install.Dat, ")), std::string::npos) << m;
            EXPECT_NE(m.find(c.line), std::string::npos) << m;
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
}

TEST(Folders, HomeAndCurrentFolder)
{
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
    EXPECT_EQ(install::ExpandHome("~/Quelor 98", "/"), "/Quelor 98");
    EXPECT_EQ(install::ExpandHome("/opt/~/x", "/home/u"), "/opt/~/x");

    for (const char* bad : {"", "  ", "/opt/\"Quelor\"", "/opt/a\nb"})
        EXPECT_THROW(install::InstallationFolder(bad, "/home/u", "/cur"), platform::Exception) << bad;
}

TEST(Folders, CommandsQuoteThePaths)
{
    EXPECT_EQ(install::OpenCommand("/home/u/Quelor  98", "Quelor"), "\"/home/u/Quelor  98/Quelor\" \"%1\"");
    EXPECT_EQ(install::UninstallCommand("/home/u/Quelor  98"),
              "\"/home/u/Quelor  98/Install\" /s \"/home/u/Quelor  98\"");
    EXPECT_EQ(install::UninstallCommand("/"), "\"/Install\" /s \"/\"");
}

} // namespace
