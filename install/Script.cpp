/*
 * Turns the positional lines of a script or record into an InstallScript and back, and works out
 * the folders and command lines that a run needs. ParseScript reads fixed line numbers,
 * RecordLines writes the same layout and CheckNames counts the same numbers again to point at a
 * bad name, so the three must change together. Reading does not check the names: a caller runs
 * CheckNames after ReadScript and before it joins a name to a path. The functions keep no state
 * between calls, and a refusal leaves as an exception whose text is ready to show.
 */
#include "install/Script.h"

#include "platform/Cp1252.h"
#include "platform/Registry.h"

#include <algorithm>
#include <filesystem>

namespace install {

const char* const ExamplesHeading = "[Fichiers Exemples]";
const char* const InstalledInstaller = "Install";
const char* const RecordName = "UnInstall.Dat";
const char* const ScriptName = "Install.Dat";

namespace {

// Only the marks pass through Ansi; text is joined as it is, so it must already be in the encoding
// of the message.
std::string Guillemets(const std::string& text)
{
    // Non-breaking spaces: a quoted name never parts from its marks.
    return platform::Ansi("\u00AB\u00A0") + text + platform::Ansi("\u00A0\u00BB");
}

std::string NothingDone(bool installing)
{
    return installing ? platform::Ansi("Rien n'a été installé") : platform::Ansi("Rien n'a été effacé");
}

// What each value line holds, as the message of a file that stops before it says it.
const char* WhatLineHolds(std::size_t index)
{
    // index counts from 0. ParseScript asks for 1, 3, 5, 7 and 9 only, and 9 falls to the default.
    switch (index) {
    case 1:
        return "le répertoire d'installation";
    case 3:
        return "le nom du programme";
    case 5:
        return "l'extension des fichiers associés";
    case 7:
        return "l'icône";
    default:
        return "le fichier exécutable principal";
    }
}

// Lines are counted from 1 for the reader of the message.
[[noreturn]] void Incomplete(
    const platform::Lines& lines, const std::string& fileName, bool installing, const std::string& missing)
{
    const std::string where = lines.empty() ? platform::Ansi("est vide")
                                            : platform::Ansi("s'arrête à la ligne ") + std::to_string(lines.size());
    throw EScriptIncomplete(
        "Le fichier " + fileName + " " + where + " : il y manque " + missing + ". " + NothingDone(installing));
}

} // namespace

InstallScript ParseScript(const platform::Lines& lines, const std::string& fileName, bool installing)
{
    auto value = [&](std::size_t index) -> const std::string& {
        if (index >= lines.size())
            Incomplete(lines, fileName, installing,
                platform::Ansi(WhatLineHolds(index)) + " (ligne " + std::to_string(index + 1) + ")");
        return lines[index];
    };
    InstallScript s;
    // The values are fetched in rising order, so the first missing line is the one reported.
    s.folder = platform::DecodePathText(value(1));
    s.programName = value(3);
    s.extension = value(5);
    s.icon = value(7);
    s.mainExecutable = value(9);
    // With eleven lines or fewer the loop does not run, and the test after it reports the missing
    // heading.
    std::size_t i = 11;
    for (; i < lines.size() && lines[i] != ExamplesHeading; ++i) s.programFiles.push_back(lines[i]);
    if (i >= lines.size())
        Incomplete(lines, fileName, installing,
            platform::Ansi("la ligne ") + Guillemets(ExamplesHeading)
                + platform::Ansi(" qui clôt la liste des fichiers programme"));
    // A heading on the last line gives an empty range: no example files, which is accepted.
    s.exampleFiles.assign(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, lines.end());
    return s;
}

InstallScript ReadScript(const std::string& path, bool installing)
{
    platform::Lines lines;
    try {
        lines = platform::ReadLines(path);
    } catch (const platform::EFileTooLarge& e) {
        // Only this error is reworded, to add that nothing was done; the others from ReadLines
        // pass through unchanged.
        throw platform::Exception(e.message() + " " + NothingDone(installing));
    }
    return ParseScript(lines, ShownPath(path), installing);
}

std::string SystemName(const std::string& name) { return platform::Cp1252ToUtf8(name); }

platform::Lines RecordLines(const InstallScript& v)
{
    // These eleven entries take indices 0 to 10, so the program files land at 11, where
    // ParseScript looks for them.
    platform::Lines lines = {
        platform::Ansi("[Répertoire d'installation par défaut]"),
        platform::EncodePathText(v.folder),
        "[Nom du programme]",
        v.programName,
        platform::Ansi("[Extension des fichiers associés]"),
        v.extension,
        "[Icone]",
        v.icon,
        "[Fichier Executable principal]",
        v.mainExecutable,
        "[Fichiers Programme]",
    };
    lines.insert(lines.end(), v.programFiles.begin(), v.programFiles.end());
    // Written even when there are no example files, because ParseScript refuses a file without it.
    lines.push_back(ExamplesHeading);
    lines.insert(lines.end(), v.exampleFiles.begin(), v.exampleFiles.end());
    return lines;
}

bool IsBareName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") return false;
    // A control character is the mark of a damaged file more than of a name.
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, an accented letter of Windows-1252 is negative and would pass for
        // a control character without this cast.
        const auto b = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || b < 0x20 || b == 0x7F;
    });
}

void CheckNames(const InstallScript& v, const std::string& fileName, bool installing)
{
    // line is an index from 0, shown plus one. An empty value is refused as well, so the extension
    // and the icon cannot be left blank.
    auto check = [&](const std::string& name, std::size_t line) {
        if (IsBareName(name)) return;
        throw platform::Exception(platform::Ansi("Nom refusé dans le fichier ") + fileName + ", ligne "
            + std::to_string(line + 1) + " : " + Guillemets(name)
            + platform::Ansi(". Un nom de fichier ne peut être vide, ni ") + Guillemets(".") + " ou " + Guillemets("..")
            + ", ni contenir " + Guillemets("/") + ", " + Guillemets("\\")
            + platform::Ansi(" ou un caractère de contrôle. ") + NothingDone(installing));
    };
    check(v.programName, 3);
    check(v.extension, 5);
    check(v.icon, 7);
    check(v.mainExecutable, 9);
    std::size_t line = 11;
    for (const std::string& name : v.programFiles) check(name, line++);
    ++line; // the examples heading
    for (const std::string& name : v.exampleFiles) check(name, line++);
}

bool IsUninstallMode(const std::vector<std::string>& arguments)
{
    return !arguments.empty() && arguments.front() == "/s";
}

std::string FolderFromArguments(const std::vector<std::string>& arguments)
{
    std::string folder;
    // Starts at 1 to pass over "/s": "/s", "/opt/Mon", "Jeu" gives "/opt/Mon Jeu". The last space
    // added is dropped below, and without a folder the result is empty.
    for (std::size_t i = 1; i < arguments.size(); ++i) folder += arguments[i] + " ";
    if (!folder.empty()) folder.pop_back();
    return folder;
}

std::string InstallationFolderFor(const std::string& chosen, const std::string& programName)
{
    if (chosen.empty()) return {};
    // Pointing at "/" with the program "Jeu" gives "/Jeu", and at "/opt" gives "/opt/Jeu".
    if (chosen.back() == platform::PathSeparator) return chosen + SystemName(programName);
    return chosen + platform::PathSeparator + SystemName(programName);
}

std::string ExpandHome(const std::string& folder, const std::string& home)
{
    if (folder == "~") return home;
    // Only "~/" counts: a folder such as "~autre/jeux" is returned as it is.
    if (folder.rfind("~/", 0) != 0) return folder;
    // Without a home, "~/Jeux" becomes "/Jeux", still an absolute path.
    if (home.empty()) return folder.substr(1);
    return platform::JoinPath(home, folder.substr(2));
}

std::string InstallationFolder(const std::string& typed, const std::string& home, const std::string& currentFolder)
{
    if (typed.find_first_not_of(' ') == std::string::npos)
        throw platform::Exception(platform::Ansi("Aucun répertoire d'installation n'est indiqué"));
    // The length is given because the fourth character is a NUL, at which a plain literal would
    // end.
    if (typed.find_first_of(std::string("\"\r\n\0", 4)) != std::string::npos)
        throw platform::Exception(platform::Ansi("Le nom du répertoire d'installation ne peut contenir ni guillemet "
                                                 "ni saut de ligne : ")
            + typed);
    std::string folder = ExpandHome(typed, home);
    // Home is expanded first, otherwise a path starting with "~" would be taken as relative to the
    // current folder.
    if (folder.front() != platform::PathSeparator) folder = platform::JoinPath(currentFolder, folder);
    // Bytes pass through unchanged: the path is only cut at its separators.
    std::string clean = std::filesystem::path(folder).lexically_normal().string();
    while (clean.size() > 1 && clean.back() == platform::PathSeparator) clean.pop_back();
    return clean;
}

std::string OpenCommand(const std::string& folder, const std::string& mainExecutable)
{
    // The program's path and the placeholder for the document are quoted separately, so spaces in
    // either do not split it.
    return "\"" + platform::JoinPath(folder, SystemName(mainExecutable)) + "\" \"%1\"";
}

std::string UninstallCommand(const std::string& folder)
{
    // Both quoted: a folder with spaces, even two in a row, comes back whole after "/s".
    return "\"" + platform::JoinPath(folder, InstalledInstaller) + "\" /s \"" + folder + "\"";
}

} // namespace install
