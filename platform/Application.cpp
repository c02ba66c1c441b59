#include "platform/Application.h"

#include <cstdio>
#include <string_view>

#include "platform/DialogService.h"
#include "platform/Text.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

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
