#include "install/UnitInstall.h"
#include "install/UnitOptions.h"
#include "platform/Application.h"
#include "platform/QtDialogService.h"
#include "platform/Text.h"

#include <QApplication>

namespace {

const char* const Usage = "Utilisation : Install\n"
                          "       Install /s DOSSIER\n"
                          "Installe le programme que décrit Install.Dat (dans le dossier courant) ; avec /s,\n"
                          "retire l'installation de DOSSIER d'après son UnInstall.Dat.\n"
                          "\n"
                          "  --help        affiche cette aide\n"
                          "  --version     affiche la version\n";
const char* const Version = "Install (Quelor 98) " QUELOR_VERSION_TEXT "\n";

} // namespace

int main(int argc, char** argv)
{
    if (const auto code = platform::AnswerStandardSwitch(argc, argv, Usage, Version)) return *code;
    QApplication app(argc, argv);
    platform::InitApplication(app, "Installation");
    platform::QtDialogService dialogs;
    platform::SetDialogs(&dialogs);

    std::vector<std::string> arguments;
    const QStringList given = QCoreApplication::arguments();
    for (qsizetype i = 1; i < given.size(); ++i) arguments.push_back(platform::FromQ(given[i]));

    TFormInstall form(platform::FromQ(QCoreApplication::applicationFilePath()), arguments);
    TFormOptions options(&form);
    form.FormOptions = &options;
    form.showMaximized();
    // The run starts at the window's first activation, once it has its maximized size, so that
    // the options form opens over it; asked for here, so that it comes without a window manager
    // too (without one, Qt gives the focus itself).
    form.activateWindow();
    return app.exec();
}
