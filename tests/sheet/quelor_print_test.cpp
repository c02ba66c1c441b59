// Printing from the main window: the sheet goes to the PDF file printer, the flag stays.
#include "platform/Printers.h"
#include "platform/Text.h"
#include "printing/UnitDlgImprimante.h"
#include "sheet/UnitQuelor.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using platform::Form;
using platform::ModalResult;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;

// Drives printing from the main window end to end: scripted dialogs answer the form, a real PDF is
// written in a temporary folder, and its bytes or text are read back. The list of installed
// printers and the chosen index live in the shared platform::Printer(), so each test sets both
// before it makes the form and puts an empty source back at its end. Dialog answers are queued
// before the action that uses them, and FormActivate must run first, since it loads the sheet
// named in the constructor's arguments.
TEST(Printing, TheSheetPrintsToThePdfFilePrinterAndLeavesTheFlag)
{
    TempDir dir;
    for (const char* name : {"Monstres.Dat", "Quelor.Dat", "Main.cur", "Tresor.Dat", "Magie.Dat", "Exemple.mst"})
        std::filesystem::copy_file(std::string(QUELOR_SOURCE_DIR) + "/data/" + name, dir.file(name));
    // An empty printer list and no chosen index keep the result independent of the printers of the
    // machine that runs the test.
    platform::Printer().setInstalledSource([] { return platform::InstalledPrinters{}; });
    platform::Printer().setPrinterIndex(-1);

    ScriptedDialogs dialogs;
    TFormQuelor form(dir.file("Quelor"), {QString::fromStdString(dir.file("Exemple.mst"))});
    form.FormActivate();
    ASSERT_FALSE(form.Sheet().empty());
    // The same lines go back in with false as second argument. The check of Modified() after
    // printing relies on this leaving the sheet modified, so a print that cleared the flag would
    // be caught.
    form.Document().Reset(form.Sheet(), false);
    EXPECT_TRUE(form.findChild<QAction*>("Imprimer1")->isEnabled());

    // Runs while Imprimer1Click has the dialog open. The cast to a reference throws if another
    // form is shown, so a wrong dialog cannot be answered by mistake.
    dialogs->answerForm([](Form& f) {
        auto& d = dynamic_cast<TFormDlgImprimante&>(f);
        d.ComboBoxImprimante->setCurrentIndex(d.ComboBoxImprimante->count() - 1); // the PDF file printer
        d.RadioButtonToutesLesPages->setChecked(true);
        return ModalResult::OK;
    });
    dialogs->answerSave(dir.file("feuille.pdf"));
    form.Imprimer1Click();

    const std::string pdf = testing_support::ReadBytes(dir.file("feuille.pdf"));
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_TRUE(form.Modified());
    // Said where the print went; the pages are the ones of the file.
    const QString said = form.StatusText(1);
    // The plural form is compared by its ending only, so the page count is free; the singular must
    // match whole.
    EXPECT_TRUE(said.endsWith(QString::fromUtf8(" imprimées dans feuille.pdf"))
        || said == QString::fromUtf8("1 page imprimée dans feuille.pdf"))
        << said.toStdString();
    platform::Printer().setInstalledSource({});
}

// Fichier → "Exporter en PDF...": one file dialog, no print dialog; the pages the PDF file printer
// gets, headed by the sheet's name, whatever printer is chosen for printing, which stays chosen.
TEST(Printing, ExportToPdfAsksOnlyForTheFileAndKeepsThePrinter)
{
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the pages back";
    TempDir dir;
    for (const char* name : {"Monstres.Dat", "Quelor.Dat", "Main.cur", "Tresor.Dat", "Magie.Dat", "Exemple.mst"})
        std::filesystem::copy_file(std::string(QUELOR_SOURCE_DIR) + "/data/" + name, dir.file(name));
    // One named printer, chosen by index 0, gives the later printerName() check something to lose
    // if the export switched printers.
    platform::Printer().setInstalledSource([] { return platform::InstalledPrinters{{"Laser"}, "Laser"}; });
    platform::Printer().setPrinterIndex(0);

    ScriptedDialogs dialogs;
    TFormQuelor form(dir.file("Quelor"), {QString::fromStdString(dir.file("Exemple.mst"))});
    form.FormActivate();
    ASSERT_FALSE(form.Sheet().empty());
    QAction* action = form.findChild<QAction*>("ExporterEnPdf1");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Exporter en PDF..."));
    dialogs->answerSave(dir.file("exemple.pdf"));
    // Triggering the menu action, not calling a handler, also tests that the action is connected.
    action->trigger();

    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown().at(0).what, "save");
    // The proposed name is built from Exemple.mst and keeps its capital. The answer given is
    // exemple.pdf in small letters, so the status text below shows that the chosen name is used,
    // not the proposed one.
    EXPECT_EQ(dialogs->shown().at(0).file.fileName, "Exemple.pdf");
    EXPECT_EQ(platform::Printer().printerName(), "Laser");
    std::string text;
    if (FILE* pipe = popen(("pdftotext -enc UTF-8 -l 1 '" + dir.file("exemple.pdf") + "' -").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        pclose(pipe);
    }
    // rfind with position 0 can match only at the start, so this means "begins with" the sheet's
    // name on a line of its own.
    EXPECT_EQ(text.rfind("Exemple\n", 0), 0u) << text;
    EXPECT_NE(text.find("Page 1 / "), std::string::npos) << text;
    EXPECT_TRUE(form.StatusText(1).endsWith(QString::fromUtf8(" dans exemple.pdf")))
        << form.StatusText(1).toStdString();
    platform::Printer().setInstalledSource({});
}

// "Récapitulatif en dernière page", checked in the print dialog: the sheet's totals and treasure
// on a last page of their own, numbered with the others.
TEST(Printing, TheSummaryPrintsOnTheLastPage)
{
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the pages back";
    TempDir dir;
    for (const char* name : {"Monstres.Dat", "Quelor.Dat", "Main.cur", "Tresor.Dat", "Magie.Dat", "Exemple.mst"})
        std::filesystem::copy_file(std::string(QUELOR_SOURCE_DIR) + "/data/" + name, dir.file(name));
    platform::Printer().setInstalledSource([] { return platform::InstalledPrinters{}; });
    platform::Printer().setPrinterIndex(-1);
    ScriptedDialogs dialogs;
    TFormQuelor form(dir.file("Quelor"), {QString::fromStdString(dir.file("Exemple.mst"))});
    form.FormActivate();
    ASSERT_FALSE(form.Sheet().empty());
    dialogs->answerForm([](Form& f) {
        auto& d = dynamic_cast<TFormDlgImprimante&>(f);
        d.ComboBoxImprimante->setCurrentIndex(d.ComboBoxImprimante->count() - 1);
        // The summary must be asked for: the box starts unchecked.
        EXPECT_FALSE(d.CheckBoxRecapitulatif->isChecked());
        d.CheckBoxRecapitulatif->setChecked(true);
        return ModalResult::OK;
    });
    const std::string out = dir.file("feuille.pdf");
    dialogs->answerSave(out);
    form.Imprimer1Click();
    auto run = [](const std::string& command) {
        std::string text;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
            pclose(pipe);
        }
        return text;
    };
    const std::string info = run("pdfinfo '" + out + "'");
    // "Pages:" is six characters long, and stoi skips the spaces that follow: "Pages:   3" gives
    // 3.
    const int pages = std::stoi(info.substr(info.find("Pages:") + 6));
    // Starting at page number "pages" with no end page leaves the text of the last page alone.
    const std::string last = run("pdftotext -enc UTF-8 -f " + std::to_string(pages) + " '" + out + "' -");
    // The literal is cut after \xA9 because a hex escape takes in every hex digit that follows,
    // and the "c" of "capitulatif" is one.
    for (const std::string& part : {std::string("R\xC3\xA9"
                                                "capitulatif"),
             std::string("Toute la feuille"), std::string("Objets magiques : "),
             "Page " + std::to_string(pages) + " / " + std::to_string(pages)})
        EXPECT_NE(last.find(part), std::string::npos) << part << "\n" << last;
    platform::Printer().setInstalledSource({});
}
