#pragma once
// What both programs do once at start: French texts for Qt's own dialogs, the application title.
#include <QApplication>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

void InitApplication(QApplication& app, const std::string& title);
// Qt's own buttons and file dialogs in French, including what its French file lacks.
void InstallQtTranslations(QCoreApplication& app);

// The program's data folder of the user (<data home>/<application name>), and those of the
// system after it: where a packaged program finds its files and puts the ones the user edits.
// The system's are the data folder of the installation the program runs from (its folder
// <prefix>/bin gives <prefix>/share/quelor, whatever the prefix), then <each of the data
// dirs>/<application name>.
std::string UserDataFolder();
std::vector<std::string> SystemDataFolders(const std::string& programDirectory);

// The licence's short notice (UTF-8, one paragraph), and the address for remarks: the About box
// and --version give them.
const char* LicenceNotice();
const char* ContactAddress();

// "--help" (or "-h") or "--version" as the only argument: prints the usage or the version (UTF-8)
// on standard output, the version followed by the copyright, the licence's notice and the
// address, and gives the exit code, before any window or display is needed. Any other command
// line is the program's own: nullopt.
std::optional<int> AnswerStandardSwitch(int argc, char** argv, const char* usage, const char* version);
// An argument that starts with "--" and is neither --help, --version nor one of the program's own
// switches (`known`) is refused: a French message on standard error naming it, exit code 2.
// Arguments after `last` ("/s" of Install, whose folder follows) are not looked at. nullopt when
// none is refused.
std::optional<int> RefuseUnknownSwitch(int argc, char** argv, const char* program,
    std::initializer_list<std::string_view> known = {}, std::string_view last = {});

} // namespace platform
