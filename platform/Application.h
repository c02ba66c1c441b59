#pragma once
// What both programs do once at start: French texts for Qt's own dialogs, the application title.
#include <QApplication>
#include <optional>
#include <string>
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

// "--help" (or "-h") or "--version" as the only argument: prints the usage or the version (UTF-8)
// on standard output and gives the exit code, before any window or display is needed. Any other
// command line is the program's own: nullopt.
std::optional<int> AnswerStandardSwitch(int argc, char** argv, const char* usage, const char* version);

} // namespace platform
