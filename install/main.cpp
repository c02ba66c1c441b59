#include "install/UnitInstall.h"
#include "install/UnitOptions.h"
#include "platform/Application.h"
#include "platform/QtDialogService.h"
#include "platform/Text.h"

#include <QApplication>
#include <QFile>

namespace {

const char* const Usage = "Utilisation : Install\n"
                          "       Install /s DOSSIER\n"
                          "Installe le programme que décrit Install.Dat (dans le dossier courant) ; avec /s,\n"
                          "retire l'installation de DOSSIER d'après son UnInstall.Dat.\n"
                          "\n"
                          "  --help        affiche cette aide\n"
                          "  --version     affiche la version\n"
                          "\n"
                          "Remarques et suggestions : " QUELOR_CONTACT "\n";
const char* const Version = "Install (Quelor 98) version " QUELOR_VERSION_TEXT "\n";

} // namespace

int main(int argc, char** argv)
{
    if (const auto code = platform::AnswerStandardSwitch(argc, argv, Usage, Version)) return *code;
    if (const auto code = platform::RefuseUnknownSwitch(argc, argv, "Install", {}, "/s")) return *code;
    QApplication app(argc, argv);
    platform::InitApplication(app, "Installation");
    platform::QtDialogService dialogs;
    platform::SetDialogs(&dialogs);

    // The arguments as the system gives them (Qt has taken its own out of argv), folder names
    // of any characters included.
    std::vector<std::string> arguments(argv + 1, argv + argc);

    TFormInstall form(platform::PathFromQ(QCoreApplication::applicationFilePath()), arguments);
    TFormOptions options(&form);
    form.FormOptions = &options;
    form.showMaximized();
    // The run starts at the window's first activation, once it has its maximized size, so that
    // the options form opens over it; asked for here, so that it comes without a window manager
    // too (without one, Qt gives the focus itself).
    form.activateWindow();
    return app.exec();
}
