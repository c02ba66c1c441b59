#include "platform/Application.h"

#include "platform/DialogService.h"
#include "platform/Text.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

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
