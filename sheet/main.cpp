/*
 * Answers the switches that need no window, and otherwise opens the sheet's window and runs Qt's
 * event loop. Each switch function may give back an exit code, which ends main before QApplication
 * exists. Past them, the dialogs are installed before the form is built, and the form takes the
 * rest of the command line. Its activation handler opens the sheet named there, either when the
 * window is activated or from the timer once the loop runs.
 */
#include "common/RandomSource.h"
#include "common/DataFiles.h"
#include "platform/Application.h"
#include "platform/QtDialogService.h"
#include "platform/Text.h"
#include "sheet/ExportSwitches.h"
#include "sheet/PdfSwitch.h"
#include "sheet/UnitQuelor.h"

#include <QApplication>
#include <QTimer>

namespace {

// Adjacent literals join into one string, so QUELOR_CONTACT must itself be a string literal; the
// same holds for QUELOR_VERSION_TEXT below.
const char* const Usage
    = "Utilisation : Quelor [FICHIER.mst]\n"
      "       Quelor --export-base FICHIER.csv\n"
      "       Quelor --export-tables FICHIER.csv\n"
      "       Quelor --export-sheet FICHIER.(csv|md|json) FEUILLE.mst\n"
      "       Quelor --pdf SORTIE.pdf [--mise-en-page liste|colonnes|fiches] [--sans-cases] FEUILLE.mst\n"
      "Prépare les monstres d'une aventure : base de monstres, rencontres, trésors, feuilles.\n"
      "\n"
      "  FICHIER.mst   la feuille à ouvrir (tous les arguments forment un seul nom)\n"
      "  --export-base FICHIER.csv\n"
      "                enregistre la base de monstres en CSV (UTF-8, « ; »), sans fenêtre\n"
      "  --export-tables FICHIER.csv\n"
      "                enregistre les tables de rencontres en CSV, sans fenêtre\n"
      "  --export-sheet FICHIER.(csv|md|json) FEUILLE.mst\n"
      "                enregistre la feuille en CSV, Markdown ou JSON, sans fenêtre\n"
      "  --pdf SORTIE.pdf FEUILLE.mst\n"
      "                écrit la feuille imprimée en PDF (papier de l'imprimante Fichier PDF),\n"
      "                sans fenêtre ni affichage\n"
      "  --mise-en-page liste|colonnes|fiches\n"
      "                avec --pdf : la mise en page (liste, par défaut, deux colonnes,\n"
      "                ou fiches de 3 × 5 pouces, quatre par page)\n"
      "  --sans-cases  avec --pdf : sans les cases à cocher des points de vie\n"
      "  --help        affiche cette aide\n"
      "  --version     affiche la version\n"
      "\n"
      "Réglages (fichiers récents, dossiers, tailles des fenêtres) : ~/.config/quelor/Quelor.conf\n"
      "Remarques et suggestions : " QUELOR_CONTACT "\n";
const char* const Version = "Quelor 98 version " QUELOR_VERSION_TEXT "\n";

} // namespace

int main(int argc, char** argv)
{
    // The refusal of unknown switches comes last, or it would meet the export and PDF switches
    // before their own functions do. All four stay above QApplication, which ends the program when
    // it finds no display.
    if (const auto code = platform::AnswerStandardSwitch(argc, argv, Usage, Version)) return *code;
    if (const auto code = AnswerExportSwitch(argc, argv)) return *code;
    if (const auto code = AnswerPdfSwitch(argc, argv)) return *code;
    if (const auto code = platform::RefuseUnknownSwitch(argc, argv, "Quelor")) return *code;
    QApplication app(argc, argv);
    platform::InitApplication(app, "Quelor 98");
    // The folders of the user's data (~/.local/share/quelor, shared with the registry of Install)
    // and the desktop entry that names the running window.
    QCoreApplication::setApplicationName(QStringLiteral("quelor"));
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.quelor.Quelor"));
    // Only the address is handed over, so the service must outlive the form: declared first, it is
    // destroyed after it.
    platform::QtDialogService dialogs;
    platform::SetDialogs(&dialogs);
    Randomize();

    // Qt takes its own options out of this list; the first entry is the program's name, not part
    // of the sheet's.
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    TFormQuelor form(platform::PathFromQ(QCoreApplication::applicationFilePath()), arguments);
    // Maximized the first time; afterwards where the user left it.
    if (form.RestoreWindowState())
        form.show();
    else
        form.showMaximized();
    // The first activation opens the command line's sheet; without a window manager no
    // activation may come, so ask once more when the loop starts (it runs only once).
    QTimer::singleShot(0, &form, &TFormQuelor::FormActivate);
    // The code is kept so that the program directory is cleared while the form still exists; the
    // locals go at the return.
    const int code = app.exec();
    SetProgramDirectory({});
    return code;
}
