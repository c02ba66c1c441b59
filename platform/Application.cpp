#include "platform/Application.h"

#include "platform/DialogService.h"
#include "platform/Text.h"

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

#include <cstdio>
#include <string_view>

namespace platform {

std::optional<int> AnswerStandardSwitch(int argc, char** argv, const char* usage, const char* version)
{
    if (argc != 2) return std::nullopt;
    const std::string_view argument = argv[1];
    const char* text = argument == "--help" || argument == "-h" ? usage : argument == "--version" ? version : nullptr;
    if (!text) return std::nullopt;
    std::fputs(text, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

std::string UserDataFolder() { return PathFromQ(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)); }

std::vector<std::string> SystemDataFolders(const std::string& programDirectory)
{
    // An installation under a prefix that the data dirs do not name (/opt/quelor, a user's
    // ~/.local) is found all the same.
    const QString relative = QStringLiteral(QUELOR_DATA_FROM_PROGRAM);
    const QString installed = QDir::isAbsolutePath(relative)
        ? relative
        : QDir::cleanPath(PathToQ(programDirectory) + QLatin1Char('/') + relative);
    std::vector<std::string> folders = {PathFromQ(installed)};
    const QStringList all = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    for (qsizetype i = 1; i < all.size(); ++i) // the first is the user's
        if (QDir::cleanPath(all[i]) != installed) folders.push_back(PathFromQ(all[i]));
    return folders;
}

void InitApplication(QApplication& app, const std::string& title)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // Qt's own buttons and file dialogs in French.
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_fr", "qt_fr"}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(name), dir))
            app.installTranslator(translator);
        else
            delete translator;
    }
    SetApplicationTitle(title);
    app.setApplicationName(ToQ(title));
}

} // namespace platform
