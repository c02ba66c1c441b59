#include "common/UnitUtiles.h"
#include "platform/Application.h"
#include "platform/QtDialogService.h"
#include "platform/Text.h"
#include "sheet/UnitQuelor.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::InitApplication(app, "Quelor 98");
    platform::QtDialogService dialogs;
    platform::SetDialogs(&dialogs);
    Randomize();

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    TFormQuelor form(platform::FromQ(QCoreApplication::applicationFilePath()), arguments);
    // Maximized the first time; afterwards where the user left it.
    if (form.RestoreWindowState())
        form.show();
    else
        form.showMaximized();
    // The first activation opens the command line's sheet; without a window manager no
    // activation may come, so ask once more when the loop starts (it runs only once).
    QTimer::singleShot(0, &form, &TFormQuelor::FormActivate);
    const int code = app.exec();
    SetProgramDirectory({});
    return code;
}
