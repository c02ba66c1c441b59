#include "install/Script.h"

#include "platform/Cp1252.h"

#include <filesystem>

namespace install {

const char* const ExamplesHeading = "[Fichiers Exemples]";
const char* const InstalledInstaller = "Install";
const char* const RecordName = "UnInstall.Dat";
const char* const ScriptName = "Install.Dat";

EListError::EListError(long long index)
    : platform::Exception("Index de liste hors limites (" + std::to_string(index) + ")")
{
}

namespace {

const std::string& At(const platform::Lines& lines, std::size_t index)
{
    if (index >= lines.size()) throw EListError(static_cast<long long>(index));
    return lines[index];
}

std::string Guillemets(const std::string& text)
{
    // Non-breaking spaces: a quoted name never parts from its marks.
    return platform::Ansi("\u00AB\u00A0") + text + platform::Ansi("\u00A0\u00BB");
}

} // namespace

InstallScript ParseScript(const platform::Lines& lines)
{
    InstallScript s;
    s.folder = At(lines, 1);
    s.programName = At(lines, 3);
    s.extension = At(lines, 5);
    s.icon = At(lines, 7);
    s.mainExecutable = At(lines, 9);
    std::size_t i = 11;
    for (; At(lines, i) != ExamplesHeading; ++i)
        s.programFiles.push_back(lines[i]);
    s.exampleFiles.assign(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, lines.end());
    return s;
}

InstallScript ReadScript(const std::string& path)
{
    return ParseScript(platform::ReadLines(path));
}

platform::Lines RecordLines(const InstallScript& v)
{
    platform::Lines lines = {
        platform::Ansi("[Répertoire d'installation par défaut]"), v.folder,
        "[Nom du programme]", v.programName,
        platform::Ansi("[Extension des fichiers associés]"), v.extension,
        "[Icone]", v.icon,
        "[Fichier Executable principal]", v.mainExecutable,
        "[Fichiers Programme]",
    };
    lines.insert(lines.end(), v.programFiles.begin(), v.programFiles.end());
    lines.push_back(ExamplesHeading);
    lines.insert(lines.end(), v.exampleFiles.begin(), v.exampleFiles.end());
    return lines;
}

bool IsBareName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

void CheckNames(const InstallScript& v, const std::string& fileName, bool installing)
{
    auto check = [&](const std::string& name, std::size_t line) {
        if (IsBareName(name)) return;
        throw platform::Exception(
            platform::Ansi("Nom refusé dans le fichier ") + fileName + ", ligne " + std::to_string(line + 1) + " : "
            + Guillemets(name) + platform::Ansi(". Un nom de fichier ne peut être vide, ni ") + Guillemets(".")
            + " ou " + Guillemets("..") + ", ni contenir " + Guillemets("/") + " ou " + Guillemets("\\") + ". "
            + (installing ? platform::Ansi("Rien n'a été installé") : platform::Ansi("Rien n'a été effacé")));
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
    for (std::size_t i = 1; i < arguments.size(); ++i) folder += arguments[i] + " ";
    if (!folder.empty()) folder.pop_back();
    return folder;
}

std::string InstallationFolderFor(const std::string& chosen, const std::string& programName)
{
    if (chosen.empty()) return {};
    if (chosen.back() == platform::PathSeparator) return chosen + programName;
    return chosen + platform::PathSeparator + programName;
}

std::string ExpandHome(const std::string& folder, const std::string& home)
{
    if (folder == "~") return home;
    if (folder.rfind("~/", 0) != 0) return folder;
    if (home.empty()) return folder.substr(1);
    return platform::JoinPath(home, folder.substr(2));
}

std::string InstallationFolder(const std::string& typed, const std::string& home, const std::string& currentFolder)
{
    if (typed.find_first_not_of(' ') == std::string::npos)
        throw platform::Exception(platform::Ansi("Aucun répertoire d'installation n'est indiqué"));
    if (typed.find_first_of(std::string("\"\r\n\0", 4)) != std::string::npos)
        throw platform::Exception(platform::Ansi("Le nom du répertoire d'installation ne peut contenir ni guillemet "
                                                 "ni saut de ligne : ")
                                  + typed);
    std::string folder = ExpandHome(typed, home);
    if (folder.front() != platform::PathSeparator) folder = platform::JoinPath(currentFolder, folder);
    // Bytes pass through unchanged: the path is only cut at its separators.
    std::string clean = std::filesystem::path(folder).lexically_normal().string();
    while (clean.size() > 1 && clean.back() == platform::PathSeparator) clean.pop_back();
    return clean;
}

std::string OpenCommand(const std::string& folder, const std::string& mainExecutable)
{
    return "\"" + platform::JoinPath(folder, mainExecutable) + "\" \"%1\"";
}

std::string UninstallCommand(const std::string& folder)
{
    // Both quoted: a folder with spaces, even two in a row, comes back whole after "/s".
    return "\"" + platform::JoinPath(folder, InstalledInstaller) + "\" /s \"" + folder + "\"";
}

} // namespace install
