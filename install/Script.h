#pragma once
// The install script (Install.Dat) and the uninstall record (UnInstall.Dat): one layout of lines,
// read by position. Texts are Windows-1252 bytes, as the files hold them. Paths are the system's
// (UTF-8 bytes) from end to end: the folder line of both files is read and written through
// platform::DecodePathText and EncodePathText, and a name of the files becomes part of a path
// through SystemName.
#include "platform/Errors.h"
#include "platform/LineFile.h"

#include <string>
#include <vector>

namespace install {

// A script or record that ends before a line it needs; the message names the file, the line and
// what that line holds.
class EScriptIncomplete : public platform::Exception {
public:
    using Exception::Exception;
};

struct InstallScript {
    std::string folder; // line 1, as the system names it
    std::string programName; // line 3
    std::string extension; // line 5, without the dot
    std::string icon; // line 7, relative to the folder
    std::string mainExecutable; // line 9, relative to the folder
    platform::Lines programFiles;
    platform::Lines exampleFiles;
};

// "[Fichiers Exemples]"
extern const char* const ExamplesHeading;
// The name of the installer's copy in the installation folder, and of the record there.
extern const char* const InstalledInstaller; // "Install"
extern const char* const RecordName; // "UnInstall.Dat"
extern const char* const ScriptName; // "Install.Dat"

// Lines 0, 2, 4, 6, 8 and 10 are skipped whatever they hold; the program files run from line 11
// to the first line that is exactly "[Fichiers Exemples]", the example files from there to the
// end. Throws EScriptIncomplete when a line is missing; fileName names the file in the message,
// installing chooses its last words.
InstallScript ParseScript(
    const platform::Lines& lines, const std::string& fileName = ScriptName, bool installing = true);
// The file at a path of the system, within the limits of platform::ReadLines. Throws
// platform::EFOpenError, EScriptIncomplete or, beyond the limits, platform::Exception (naming the
// file by path).
InstallScript ReadScript(const std::string& path, bool installing = true);
// The uninstall record: the headings, the values and every listed file.
platform::Lines RecordLines(const InstallScript& values);

// A name of the files (Windows-1252) as the system names that file.
std::string SystemName(const std::string& name);
// A path of the system as a message shows it.
using platform::ShownPath;

// A name that stays inside the folder it is joined to and that a registry key can carry: not
// empty, not "." or "..", no "/", no "\" and no control character.
bool IsBareName(const std::string& name);
// Every name the script gives (program name, extension, icon, main executable, each file) must
// be bare; otherwise throws platform::Exception naming the line, before anything is done.
// fileName names the script in the message; installing chooses its last words.
void CheckNames(const InstallScript& values, const std::string& fileName, bool installing);

// The command line after the program's name.
bool IsUninstallMode(const std::vector<std::string>& arguments);
// The arguments after "/s", joined with one space.
std::string FolderFromArguments(const std::vector<std::string>& arguments);

// The folder the program goes into when the user points at a folder: a sub-folder named after
// the program; empty when the folder is empty; no doubled separator after a root. Paths of the
// system, the program's name as the script gives it.
std::string InstallationFolderFor(const std::string& chosen, const std::string& programName);
// A leading "~/" (or a lone "~") stands for the home folder.
std::string ExpandHome(const std::string& folder, const std::string& home);
// The installation folder as it is used and registered: home expanded, made absolute from the
// current folder, without "." and ".." parts nor a trailing separator. Throws platform::Exception
// when it is empty or holds a double quote or a line break, which no command line could carry.
std::string InstallationFolder(const std::string& typed, const std::string& home, const std::string& currentFolder);

// What the registry is given, in UTF-8 (platform::EncodePathText makes the value): the open
// command, the uninstall command.
std::string OpenCommand(const std::string& folder, const std::string& mainExecutable);
std::string UninstallCommand(const std::string& folder);

} // namespace install
