// The printers, the print dialog and the print run into the PDF file printer, the pages read back
// with pdfinfo and pdftotext.
#include "common/Errors.h"
#include "common/FieldStrings.h"
#include "common/MonsterRecord.h"
#include "platform/Cp1252.h"
#include "platform/LineFile.h"
#include "platform/PageMetafile.h"
#include "platform/Printers.h"
#include "platform/Text.h"
#include "printing/PageLayout.h"
#include "printing/PrintCommands.h"
#include "tests/support/Records.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TestSupport.h"

#include <QPageLayout>
#include <QPrinter>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <tuple>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

using platform::Ansi;
using platform::Form;
using platform::ModalResult;
using platform::Printer;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;

namespace {

// Read during static initialization, before any fixture exists, so PdfPrinterName() has to work
// without set-up. The tests find the PDF printer by this name.
const std::string Pdf = platform::PrinterService::PdfPrinterName();

// Monster k is "Créature kk" (two digits), prepared, with treasure on every other one.
platform::Lines MakeSheet(int count)
{
    platform::Lines sheet;
    // Counts stay within 100: the pages are searched by substring, and "Créature 10" would also be
    // found in "Créature 100". The zero padding keeps "Créature 1" from matching "Créature 10" in
    // the same way.
    for (int k = 0; k < count; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "Créature %02d", k);
        std::string line = Ansi(name);
        const char* standard[] = {"Souterrains", "Rare", "Solitaire", "Nuit", "Carnivore", "Animal", "C", "Neutre",
            "2d4", "7", "6", "2", "19", "1", "1d8", "Aucune", "Aucune", "Nulle", "M", "9", "65", "10", "0", "100", "20",
            "O", "3", "9  12  7"};
        // The name is field 0, so these 28 values fill fields 1 to 28. Tests that append more
        // fields count separators from there.
        for (const char* value : standard) line += FieldSeparator + Ansi(value);
        // Odd monsters get 120 in field 29, nothing in field 30 and 45 in field 31, so their line
        // ends three fields later than an even one. The std::string around "120" matters: a char
        // plus a literal would be pointer arithmetic.
        if (k % 2) line += FieldSeparator + std::string("120") + FieldSeparator + FieldSeparator + "45";
        sheet.push_back(line);
    }
    return sheet;
}

// The status panel, with every text it was given.
struct RecordedStatus {
    // What the print run reads back. Tests also set it directly, to seed or clear the panel, and
    // that leaves no trace in the history.
    std::string text;
    std::vector<std::string> history;
    // Both lambdas hold this, so the record must outlive the panel and must not be moved or copied
    // while a run uses it.
    StatusPanel panel()
    {
        return {[this] { return text; },
            [this](const std::string& t) {
                text = t;
                history.push_back(t);
            }};
    }
};

bool HaveTool(const char* tool)
{
    // The shell's own "command -v" exits with 0 only when it finds the tool, so nothing is started
    // to find out.
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Collects the whole standard output of a shell command. The exit status is dropped, so a failed
// command, like a pipe that can't be opened, just looks like one that printed little or nothing.
std::string Run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// Makes a path a single shell word. Nothing is special inside single quotes except the quote
// itself, so each one closes the string, adds an escaped quote and opens it again: d'été becomes
// 'd'\''été'.
std::string Quoted(const std::string& path)
{
    std::string quoted = "'";
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Takes the value from the first line of pdfinfo that starts with the key and a colon: "Pages:
// 6" gives "6" for "Pages". A file that can't be read, a missing key and a blank value all give an
// empty string.
std::string PdfInfo(const std::string& path, const std::string& key)
{
    std::istringstream lines(Run("pdfinfo " + Quoted(path) + " 2>/dev/null"));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(key + ":", 0) == 0) {
            const std::size_t value = line.find_first_not_of(' ', key.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    return {};
}

// Gives -1 when pdfinfo reports no page count, so a missing or broken PDF fails a comparison with
// a real count instead of throwing in stoi.
int PdfPages(const std::string& path)
{
    const std::string pages = PdfInfo(path, "Pages");
    return pages.empty() ? -1 : std::stoi(pages);
}

std::string PdfPageText(const std::string& path, int page) // UTF-8
{
    // The same number as first and last page limits pdftotext to that one page, counted from 1.
    const std::string n = std::to_string(page);
    return Run("pdftotext -enc UTF-8 -f " + n + " -l " + n + " " + Quoted(path) + " - 2>/dev/null");
}

// Sheet lines are in Windows-1252 while pdftotext is asked for UTF-8, so the name is converted
// before it is searched for.
std::string NameOf(const std::string& line) { return platform::Cp1252ToUtf8(GetField(line, 0)); }

// Every printer call of a test starts from the PDF printer alone, in portrait A4.
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The source is a callback that reads the member at each call, so a test can assign
        // installed halfway through and the printer list follows.
        Printer().setInstalledSource([this] { return installed; });
        Printer().setPrinterIndex(-1);
        // The printer object outlives each test and keeps its settings; a test that printed two
        // copies would otherwise pass that count on to the next.
        Printer().setCopies(1);
    }
    void TearDown() override
    {
        // Ends a job that a failed assertion may have left open, since a running job would show in
        // the next test.
        Printer().abort();
        // The source set in SetUp captures this fixture, which is about to be destroyed, so it is
        // replaced by one that captures nothing.
        Printer().setInstalledSource([] { return platform::InstalledPrinters{}; });
        Printer().setPrinterIndex(-1);
    }

    // The printer names, then the name of the default one. Left empty, the PDF printer is the only
    // choice and so the current one.
    platform::InstalledPrinters installed;
};

// The page list the print run must follow, from the PDF printer's page.
platform::Lines ExpectedPages(const platform::Lines& sheet)
{
    platform::PageMetafile picture;
    picture.setWidth(Printer().page().width);
    picture.setHeight(Printer().page().height);
    platform::PageMetafileCanvas canvas(picture);
    PrintOptions titled;
    titled.title = PrintDocumentTitle; // what a sheet without a file prints
    titled.hitPointBoxes = true; // as the print dialog starts
    return Paginate(canvas, sheet, PageSize{picture.width(), picture.height()}, {}, nullptr, titled);
}

// --- Printers -------------------------------------------------------------------------------

TEST_F(PrinterTest, InstalledPrintersComeFirstThenThePdfFilePrinter)
{
    installed = {{"Laser A", "Laser B"}, "Laser B"};
    EXPECT_EQ(Printer().printers(), (std::vector<std::string>{"Laser A", "Laser B", Pdf}));
    EXPECT_EQ(Printer().printerIndex(), 1); // the system's default
    Printer().setPrinterIndex(0);
    EXPECT_EQ(Printer().printerName(), "Laser A");
    Printer().setPrinterIndex(2);
    EXPECT_TRUE(Printer().isPdfPrinter());
    // With two installed printers the valid indexes are 0 to 2, so 3 is the first one past the
    // end. Any index outside falls back to the system's default instead of failing.
    for (int outside : {-1, 3, 99}) {
        Printer().setPrinterIndex(outside);
        EXPECT_EQ(Printer().printerName(), "Laser B") << outside;
    }
    installed = {{"Laser A"}, ""};
    EXPECT_EQ(Printer().printerName(), Pdf); // no default: ours
}

TEST_F(PrinterTest, PdfPrinterPageIsA4InsideItsBorderAtThreeHundredPixelsPerInch)
{
    EXPECT_EQ(Printer().page().pixelsPerInch, 300);
    // 210 x 297 mm less 10 mm on each side (the margins go through whole points).
    EXPECT_NEAR(Printer().page().width, 190 / 25.4 * 300, 4);
    EXPECT_NEAR(Printer().page().height, 277 / 25.4 * 300, 4);
}

TEST_F(PrinterTest, SetupDialogChangesPrinterPaperAndOrientationOnOkOnly)
{
    installed = {{"Laser A"}, "Laser A"};
    Printer().setPrinterIndex(1);
    ScriptedDialogs dialogs;
    std::vector<std::string> papers;
    dialogs->answerPrinterSetup([&](platform::PrinterSetupRequest& request) {
        papers = request.papers;
        EXPECT_EQ(request.printer, 1);
        request.printer = 0;
        request.landscape = true;
        return false;
    });
    EXPECT_FALSE(Printer().setup());
    EXPECT_EQ(dialogs->shown().back().text, Pdf);
    EXPECT_TRUE(Printer().isPdfPrinter());
    ASSERT_FALSE(papers.empty());
    EXPECT_EQ(papers.front(), Ansi("A4 (210 × 297 mm)"));

    const int portraitWidth = Printer().page().width;
    dialogs->answerPrinterSetup([](platform::PrinterSetupRequest& request) {
        EXPECT_EQ(request.printer, 1);
        EXPECT_FALSE(request.landscape);
        request.landscape = true;
        return true;
    });
    EXPECT_TRUE(Printer().setup());
    EXPECT_TRUE(Printer().isPdfPrinter());
    EXPECT_GT(Printer().page().width, Printer().page().height);
    EXPECT_EQ(Printer().page().height, portraitWidth);

    dialogs->answerPrinterSetup([](platform::PrinterSetupRequest& request) {
        request.printer = 0;
        request.paper = 0;
        request.landscape = false;
        return true;
    });
    EXPECT_TRUE(Printer().setup());
    EXPECT_EQ(Printer().printerName(), "Laser A");
}

// --- The print dialog -----------------------------------------------------------------------

TEST_F(PrinterTest, DialogListsThePrintersAndSelectsTheCurrentOne)
{
    installed = {{"Laser A", "Laser B"}, "Laser B"};
    TFormDlgImprimante dialog;
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Impression"));
    // Called by hand because the dialog is never shown here; this call fills the printer list and
    // the status label.
    dialog.FormActivate();
    ASSERT_EQ(dialog.ComboBoxImprimante->count(), 3);
    EXPECT_EQ(dialog.ComboBoxImprimante->itemText(2), platform::ToQ(Pdf));
    EXPECT_EQ(dialog.ChosenPrinter(), "Laser B");
    EXPECT_EQ(dialog.LabelEtat->text(), QString::fromUtf8("Prêt"));

    // Filled again at each showing.
    installed = {{"Laser C"}, ""};
    dialog.FormActivate();
    EXPECT_EQ(dialog.ComboBoxImprimante->count(), 2);
    EXPECT_EQ(dialog.ChosenPrinter(), Pdf);
}

TEST_F(PrinterTest, DialogShowsNotReadyWhileAJobOfOursRuns)
{
    TempDir dir;
    ScriptedDialogs dialogs;
    dialogs->answerSave(dir.file("busy.pdf"));
    // beginDoc() asks for the PDF's name, which the scripted answer supplies, and leaves a job
    // open. That open job is what turns the label to not ready.
    ASSERT_TRUE(Printer().beginDoc());
    TFormDlgImprimante dialog;
    dialog.FormActivate();
    EXPECT_EQ(dialog.LabelEtat->text(), QString::fromUtf8("Non prêt"));
    Printer().abort();
    dialog.FormActivate();
    EXPECT_EQ(dialog.LabelEtat->text(), QString::fromUtf8("Prêt"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())); // no file, no leftover
}

TEST_F(PrinterTest, PropertiesAreAnInstalledPrintersOwnAndTheProgramsSetupForThePdfFile)
{
    installed = {{"Laser A", "Laser B"}, "Laser B"};
    TFormDlgImprimante dialog;
    dialog.FormActivate();
    ScriptedDialogs dialogs;
    dialogs->answerPrinterProperties([](QPrinter& device) {
        device.setDuplex(QPrinter::DuplexLongSide);
        return false;
    });
    dialog.ButtonProprietesClick();
    EXPECT_EQ(dialogs->shown().back().what, "printer properties");
    EXPECT_EQ(dialogs->shown().back().text, "Laser B");
    EXPECT_EQ(dialog.ChosenPrinter(), "Laser B");

    // What the printer's own dialog sets stays on its device for the job, its paper for the pages.
    // (Two-sided printing is only taken by a device that offers it: none here without a print
    // system.)
    const int portraitWidth = Printer().page().width;
    bool twoSided = false;
    dialogs->answerPrinterProperties([&](QPrinter& device) {
        device.setDuplex(QPrinter::DuplexLongSide);
        twoSided = device.duplex() != QPrinter::DuplexNone;
        device.setColorMode(QPrinter::GrayScale);
        device.setPageOrientation(QPageLayout::Landscape);
        return true;
    });
    dialog.ButtonProprietesClick();
    EXPECT_EQ(dialog.ChosenPrinter(), "Laser B");
    EXPECT_EQ(Printer().page().twoSided, twoSided);
    EXPECT_FALSE(Printer().page().colour);
    EXPECT_TRUE(Printer().page().landscape);
    EXPECT_GT(Printer().page().width, portraitWidth);

    // The PDF file printer: the program's own set-up, whose choice of printer is followed.
    Printer().setPrinterIndex(2);
    dialog.FormActivate();
    dialogs->answerPrinterSetup([](platform::PrinterSetupRequest& request) {
        request.printer = 0;
        return true;
    });
    dialog.ButtonProprietesClick();
    EXPECT_EQ(dialogs->shown().back().what, "printer setup");
    EXPECT_EQ(dialogs->shown().back().text, Pdf);
    EXPECT_EQ(dialog.ChosenPrinter(), "Laser A");
    EXPECT_EQ(dialog.LabelEtat->text(), QString::fromUtf8("Prêt"));
}

TEST_F(PrinterTest, DialogOffersOneZonePerPageAndKeepsTheChoice)
{
    TFormDlgImprimante dialog;
    EXPECT_EQ(dialog.CheckBoxZoneParPage->text(), QString::fromUtf8("Une &zone par page"));
    EXPECT_FALSE(dialog.ZonePerPage());
    dialog.CheckBoxZoneParPage->setChecked(true);
    dialog.FormActivate();
    EXPECT_TRUE(dialog.ZonePerPage());
}

TEST_F(PrinterTest, DialogRangeFollowsItsRadioButtons)
{
    TFormDlgImprimante dialog;
    EXPECT_TRUE(dialog.RadioButtonToutesLesPages->isChecked());
    for (QWidget* w :
        {(QWidget*)dialog.EditFrom, (QWidget*)dialog.EditTo, (QWidget*)dialog.LabelFrom, (QWidget*)dialog.LabelTo})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(dialog.NbCopies(), 1);
    // Text that would not convert: FirstPage() must not read the edits while every page is chosen.
    // LastPage() then gives -1, which stands for no upper bound.
    dialog.EditFrom->setText("x");
    EXPECT_EQ(dialog.FirstPage(), 1); // whatever the edits hold
    EXPECT_EQ(dialog.LastPage(), -1);

    dialog.RadioButtonFromTo->setChecked(true);
    for (QWidget* w :
        {(QWidget*)dialog.EditFrom, (QWidget*)dialog.EditTo, (QWidget*)dialog.LabelFrom, (QWidget*)dialog.LabelTo})
        EXPECT_TRUE(w->isEnabled());
    // The leading blank is part of the case: it must be accepted by the conversion.
    dialog.EditFrom->setText(" 2");
    dialog.EditTo->setText("5");
    EXPECT_EQ(dialog.FirstPage(), 2);
    EXPECT_EQ(dialog.LastPage(), 5);
    dialog.EditTo->setText("deux");
    // The conversion error leaves the dialog as an exception; the print run is what turns it into
    // a message box.
    EXPECT_THROW(dialog.LastPage(), EConvertError);

    dialog.RadioButtonToutesLesPages->setChecked(true);
    EXPECT_FALSE(dialog.EditFrom->isEnabled());
}

// --- The print run --------------------------------------------------------------------------

class PrintRun : public PrinterTest {
protected:
    void SetUp() override
    {
        // The base set-up comes before the skip because TearDown still runs for a skipped test.
        PrinterTest::SetUp();
        if (!HaveTool("pdfinfo") || !HaveTool("pdftotext"))
            GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are needed to read the pages back";
    }

    // Answers the print dialog: the PDF printer, the range (empty: every page), the copies.
    void AnswerDialog(const std::string& from = {}, const std::string& to = {}, int copies = 1)
    {
        // The answer runs later, when the dialog is shown, so the arguments are captured by value.
        // If another form came up instead, the reference cast would throw std::bad_cast.
        dialogs->answerForm([=](Form& f) {
            auto& d = dynamic_cast<TFormDlgImprimante&>(f);
            d.ComboBoxImprimante->setCurrentIndex(d.ComboBoxImprimante->findText(platform::ToQ(Pdf)));
            if (from.empty() && to.empty()) {
                d.RadioButtonToutesLesPages->setChecked(true);
            } else {
                d.RadioButtonFromTo->setChecked(true);
                d.EditFrom->setText(QString::fromStdString(from));
                d.EditTo->setText(QString::fromStdString(to));
            }
            d.SpinEditNbCopies->setValue(copies);
            return ModalResult::OK;
        });
    }

    // One whole run: PrintSheet shows the dialog, asks for a file and writes the PDF, taking the
    // answers scripted beforehand. A test must therefore queue all of them before it calls this.
    void Print(const platform::Lines& sheet) { PrintSheet(sheet, dialog, status.panel()); }

    // The PDF's page p holds the monsters of page list entry e, and only them.
    void ExpectPageHolds(int p, const platform::Lines& sheet, const std::string& entry)
    {
        int first = 0, last = 0;
        // A page list entry gives the first and last monster as indexes into the sheet, from 0 and
        // both included.
        ReadPageEntry(entry, first, last);
        const std::string text = PdfPageText(out, p);
        for (int i = 0; i < static_cast<int>(sheet.size()); ++i) {
            const bool there = text.find(NameOf(sheet[i])) != std::string::npos;
            // Checked both ways: a monster missing from its page fails, and so does one that is
            // also printed on another page.
            EXPECT_EQ(there, i >= first && i <= last) << "page " << p << ", monster " << i;
        }
    }

    // Declared before out, whose initializer uses it; members are built in this order.
    TempDir dir;
    std::string out = dir.file("feuille.pdf");
    ScriptedDialogs dialogs;
    TFormDlgImprimante dialog;
    RecordedStatus status;
};

TEST_F(PrintRun, EveryPageOfThePageListWithItsMonsters)
{
    const platform::Lines sheet = MakeSheet(17);
    const platform::Lines pages = ExpectedPages(sheet);
    ASSERT_GE(pages.size(), 3u);
    AnswerDialog();
    dialogs->answerSave(out);
    status.text = "...";
    Print(sheet);

    ASSERT_EQ(PdfPages(out), static_cast<int>(pages.size()));
    for (std::size_t p = 0; p < pages.size(); ++p) {
        ExpectPageHolds(static_cast<int>(p) + 1, sheet, pages[p]);
        // Each page is headed by the sheet's title and numbered at its foot.
        const std::string text = PdfPageText(out, static_cast<int>(p) + 1);
        EXPECT_EQ(text.rfind("Feuille de monstres\n", 0), 0u) << text;
        EXPECT_NE(text.find("Page " + std::to_string(p + 1) + " / " + std::to_string(pages.size())), std::string::npos)
            << text;
    }
    EXPECT_EQ(PdfInfo(out, "Title"), "Feuille de monstres");
    const std::string first = PdfPageText(out, 1);
    for (const char* part : {"Trésor :", "120 pièces de cuivre", "45 pièces d'or", "Nombre Présent : 3"})
        EXPECT_NE(first.find(part), std::string::npos) << part;
    // The dialog starts with the hit-point boxes: a line per individual, its boxes after it.
    EXPECT_TRUE(dialog.CheckBoxCasesPV->isChecked());
    for (const char* part : {"Créature 00 1 : 9 PV", "Créature 00 2 : 12 PV", "Créature 00 3 : 7 PV"})
        EXPECT_NE(first.find(part), std::string::npos) << part;

    // The preparation replaces what the panel held, then one dot per page, one text per page,
    // and at the end what was printed where.
    std::vector<std::string> expected = {Ansi("Préparation de l'impression")};
    for (std::size_t p = 0; p < pages.size(); ++p) expected.push_back(expected.back() + ".");
    for (std::size_t p = 1; p <= pages.size(); ++p) expected.push_back("Impression Page " + std::to_string(p));
    expected.push_back(std::to_string(pages.size()) + Ansi(" pages imprimées dans feuille.pdf"));
    EXPECT_EQ(status.history, expected);
    EXPECT_FALSE(Printer().printing());
    EXPECT_EQ(dialogs->shown().at(1).what, "save");
    EXPECT_EQ(dialogs->shown().at(1).file.defaultExt, "pdf");

    // Left out in the dialog, the boxes and the treasure are not printed; what is left is fewer pages.
    dialog.CheckBoxCasesPV->setChecked(false);
    dialog.CheckBoxTresor->setChecked(false);
    AnswerDialog();
    dialogs->answerSave(out);
    Print(sheet);
    const std::string bare = PdfPageText(out, 1);
    for (const char* part : {"Créature 00 1 : 9 PV", "Trésor", "pièces"})
        EXPECT_EQ(bare.find(part), std::string::npos) << part;
    EXPECT_NE(bare.find("Créature 00"), std::string::npos);
    EXPECT_LT(PdfPages(out), static_cast<int>(pages.size()));
    dialog.CheckBoxCasesPV->setChecked(true);
    dialog.CheckBoxTresor->setChecked(true);
}

// From the preview's "Imprimer" with the printer the dialog offers: the file has the pages the
// preview showed, before any print and after prints on other papers, and the caption names the
// printer and the paper. The papers are chosen in the set-up dialog, by their place there.
// "Deux colonnes" chosen in the dialog: the file has the pages of the two-column page list, each
// with its foot; the choice and "Économie d'encre" are kept for the next dialog (settings).
TEST_F(PrintRun, TwoColumnsChosenInTheDialogPrintAndAreKept)
{
    ASSERT_EQ(dialog.ComboBoxMiseEnPage->count(), 3);
    EXPECT_EQ(dialog.ComboBoxMiseEnPage->itemText(1), QString::fromUtf8("Deux colonnes"));
    EXPECT_EQ(dialog.ComboBoxMiseEnPage->itemText(2), QString::fromUtf8("Fiches"));
    EXPECT_EQ(dialog.Arrangement(), PageArrangement::List);
    const platform::Lines sheet = MakeSheet(17);
    AnswerDialog();
    dialogs->answerSave(out);
    Print(sheet);
    const int listed = PdfPages(out);

    dialogs->answerForm([](Form& f) {
        auto& d = dynamic_cast<TFormDlgImprimante&>(f);
        d.ComboBoxImprimante->setCurrentIndex(d.ComboBoxImprimante->findText(platform::ToQ(Pdf)));
        d.ComboBoxMiseEnPage->setCurrentIndex(1);
        d.CheckBoxEconomieEncre->setChecked(true);
        d.ButtonOk->click();
        return ModalResult::OK;
    });
    dialogs->answerSave(out);
    Print(sheet);
    const int inColumns = PdfPages(out);
    EXPECT_LT(inColumns, listed);
    EXPECT_NE(PdfPageText(out, 1).find("Page 1 / " + std::to_string(inColumns)), std::string::npos);

    TFormDlgImprimante next;
    EXPECT_EQ(next.Arrangement(), PageArrangement::Columns);
    EXPECT_TRUE(next.InkSaving());
    next.ComboBoxMiseEnPage->setCurrentIndex(0);
    next.CheckBoxEconomieEncre->setChecked(false);
    next.ButtonOk->click(); // back to the first choice for the other tests
    EXPECT_EQ(TFormDlgImprimante().Arrangement(), PageArrangement::List);
}

TEST_F(PrintRun, PreviewShowsPageForPageWhatThePrinterGets)
{
    struct Step {
        int paper; // -1: as it is
        const char* name; // UTF-8, in the caption
        const char* pdfSize; // as pdfinfo names it
    };
    const Step steps[] = {{-1, "A4", "(A4)"}, {2, "A5", "(A5)"}, {3, "Lettre US", "(letter)"}, {0, "A4", "(A4)"}};
    const platform::Lines sheet = MakeSheet(17);
    TFormPreview preview;
    std::vector<int> counts;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.paper >= 0) {
            dialogs->answerPrinterSetup([&](platform::PrinterSetupRequest& request) {
                request.paper = step.paper;
                return true;
            });
            ASSERT_TRUE(Printer().setup());
        }
        const platform::PrinterPage before = Printer().page();
        int previewed = 0;
        QString caption;
        dialogs->answerForm([&](Form& f) {
            auto& shown = dynamic_cast<TFormPreview&>(f);
            previewed = shown.PageCount();
            shown.PaintBoxPreview->grab();
            caption = shown.windowTitle();
            return ModalResult::OK;
        });
        dialogs->answerForm([](Form&) { return ModalResult::OK; });
        dialogs->answerSave(out);
        ShowPrintPreview(sheet, preview, dialog, status.panel());

        EXPECT_EQ(PdfPages(out), previewed);
        EXPECT_NE(PdfInfo(out, "Page size").find(step.pdfSize), std::string::npos) << PdfInfo(out, "Page size");
        EXPECT_TRUE(
            caption.endsWith(QString::fromUtf8(" -- Fichier PDF, %1 portrait").arg(QString::fromUtf8(step.name))))
            << caption.toStdString();
        // The print leaves the printer's page as it found it.
        const platform::PrinterPage after = Printer().page();
        EXPECT_EQ(std::tie(after.printer, after.paper, after.width, after.height, after.pixelsPerInch),
            std::tie(before.printer, before.paper, before.width, before.height, before.pixelsPerInch));
        counts.push_back(previewed);
    }
    EXPECT_GT(counts[1], counts[0]) << "A5 holds fewer monsters a page than A4";
    EXPECT_EQ(counts[3], counts[0]);
}

// The preview is for the printer the print dialog offers: the system's default before any print,
// the one chosen for the last print after it.
TEST_F(PrintRun, PreviewIsForThePrinterTheDialogOffers)
{
    installed = {{"Laser A", "Laser B"}, "Laser B"};
    const platform::Lines sheet = MakeSheet(3);
    TFormPreview preview;
    preview.Sheet = sheet;
    auto previewed = [&] {
        preview.FormActivate();
        preview.PaintBoxPreview->grab();
        return preview.windowTitle().toStdString();
    };
    auto offered = [&] {
        dialog.FormActivate();
        return dialog.ChosenPrinter();
    };
    EXPECT_NE(previewed().find(" -- Laser B, "), std::string::npos) << previewed();
    EXPECT_EQ(preview.PrinterPage.printer, "Laser B");
    EXPECT_EQ(offered(), "Laser B");

    AnswerDialog(); // the PDF file printer
    dialogs->answerSave(out);
    Print(sheet);
    EXPECT_NE(previewed().find(" -- Fichier PDF, A4 portrait"), std::string::npos) << previewed();
    EXPECT_EQ(offered(), Pdf);
}

// A sheet of every kind of line: the party, cards of no zone, zones with and without a note.
platform::Lines ZonedSheet()
{
    const platform::Lines cards = MakeSheet(4);
    auto zone = [](const char* name, const char* note) {
        return testing_support::SparseLine(
            {{0, Ansi(name)}, {field::Kind, "Zone"}, {field::Note, Ansi(note)}}, field::Count);
    };
    const std::string party = testing_support::SparseLine(
        {{0, "Groupe : 2 personnages"}, {field::Number, "2"}, {field::Kind, "Groupe"}}, field::Count);
    return {party, cards[0], zone("Crypte à l'est", "Porte\x1enord"), cards[1], cards[2], zone("Tour", ""), cards[3],
        zone("Jour 1", "Aucune rencontre")};
}

std::vector<std::pair<std::string, int>> OutlineOf(const std::string& path) // UTF-8 titles, pages from 1
{
    const QJsonArray items
        = QJsonDocument::fromJson(QByteArray::fromStdString(Run("qpdf --json=2 --json-key=outlines " + Quoted(path))))
              .object()
              .value(QStringLiteral("outlines"))
              .toArray();
    std::vector<std::pair<std::string, int>> outline;
    for (const auto& item : items)
        outline.emplace_back(item.toObject().value(QStringLiteral("title")).toString().toStdString(),
            item.toObject().value(QStringLiteral("destpageposfrom1")).toInt());
    return outline;
}

TEST_F(PrintRun, ZonesPrintWithTheirHeadingsAndThePdfOutlineListsThem)
{
    dialog.CheckBoxCasesPV->setChecked(false); // the zones' pages, without the boxes
    if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf is missing: install the Debian package qpdf (tools/setup.sh does)";
    const platform::Lines sheet = ZonedSheet();
    std::vector<std::size_t> asked;
    const ZoneTotalsSource totals = [&](std::size_t zone) {
        asked.push_back(zone);
        return "Totaux " + std::to_string(zone);
    };
    using Outline = std::vector<std::pair<std::string, int>>;
    struct Case {
        bool perZone;
        const char* from;
        const char* to;
        int pages;
        Outline outline;
    };
    // Two pages flowing (the last zone, without cards, ends the sheet on the second); by zone: the cards of no zone,
    // then each zone on its own page.
    const Case cases[] = {{false, "", "", 2, {{"Crypte à l'est", 1}, {"Tour", 1}, {"Jour 1", 2}}},
        {true, "", "", 4, {{"Crypte à l'est", 2}, {"Tour", 3}, {"Jour 1", 4}}},
        {true, "3", "4", 2, {{"Tour", 1}, {"Jour 1", 2}}}, {true, "1", "1", 1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.perZone) + c.from);
        dialogs->answerForm([&](Form& f) {
            auto& d = dynamic_cast<TFormDlgImprimante&>(f);
            d.ComboBoxImprimante->setCurrentIndex(d.ComboBoxImprimante->findText(platform::ToQ(Pdf)));
            d.CheckBoxZoneParPage->setChecked(c.perZone);
            d.RadioButtonFromTo->setChecked(*c.from != 0);
            d.RadioButtonToutesLesPages->setChecked(*c.from == 0);
            d.EditFrom->setText(QString::fromUtf8(c.from));
            d.EditTo->setText(QString::fromUtf8(c.to));
            return ModalResult::OK;
        });
        dialogs->answerSave(out);
        PrintSheet(sheet, dialog, status.panel(), {}, {totals, {}, {}});
        ASSERT_EQ(PdfPages(out), c.pages);
        EXPECT_EQ(OutlineOf(out), c.outline);
        EXPECT_EQ(std::system(("qpdf --check " + Quoted(out) + " >/dev/null 2>&1").c_str()), 0);
        EXPECT_EQ(status.text,
            std::to_string(c.pages) + Ansi(c.pages == 1 ? " page imprimée" : " pages imprimées") + " dans feuille.pdf");
    }
    EXPECT_NE(std::find(asked.begin(), asked.end(), 2u), asked.end());

    // By zone, each heading tops its page with its note and totals; the party prints once, as a line.
    dialogs->answerForm([&](Form& f) {
        auto& d = dynamic_cast<TFormDlgImprimante&>(f);
        d.RadioButtonToutesLesPages->setChecked(true);
        return ModalResult::OK;
    });
    dialogs->answerSave(out);
    PrintSheet(sheet, dialog, status.panel(), {}, {totals, {}, {}});
    const std::string second = PdfPageText(out, 2);
    for (const char* part : {"Crypte à l'est", "Porte", "nord", "Totaux 2", "Créature 01", "Créature 02"})
        EXPECT_NE(second.find(part), std::string::npos) << part << "\n" << second;
    EXPECT_EQ(second.find("Créature 03"), std::string::npos);
    EXPECT_EQ(second.rfind("Feuille de monstres\n\nCrypte", 0), 0u) << second; // at the top, under the header
    const std::string first = PdfPageText(out, 1);
    EXPECT_NE(first.find("Groupe : 2 personnages"), std::string::npos) << first;
    EXPECT_NE(PdfPageText(out, 4).find("Aucune rencontre"), std::string::npos);
    std::string pages;
    for (int p = 1; p <= 4; ++p) pages += PdfPageText(out, p);
    EXPECT_EQ(pages.find("Groupe"), pages.rfind("Groupe"));
}

// The pages are what was asked for; an outline that cannot be added is said, not hidden.
TEST_F(PrintRun, APdfThatCannotTakeItsOutlineIsPrintedAllTheSame)
{
    dialog.CheckBoxCasesPV->setChecked(false); // the zones' pages, without the boxes
    const platform::Lines sheet = ZonedSheet();
    AnswerDialog();
    dialogs->answerSave(out);
    Print(sheet);
    const std::string whole = testing_support::ReadBytes(out);
    const std::size_t engine = whole.find('\n', whole.find("%%EOF")) + 1; // where the print engine's file ends
    ASSERT_LT(engine + 100, whole.size());

    AnswerDialog();
    dialogs->answerSave(out);
    {
        testing_support::FileSizeLimit limit(engine + 50);
        Print(sheet);
    }
    EXPECT_EQ(PdfPages(out), 1);
    EXPECT_EQ(testing_support::ReadBytes(out).size(), engine);
    EXPECT_EQ(
        status.text, Ansi("1 page imprimée dans feuille.pdf (sans signets : écriture impossible dans le fichier)"));
}

TEST_F(PrintRun, SheetWithoutZonesHasNoOutline)
{
    if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf is missing: install the Debian package qpdf (tools/setup.sh does)";
    AnswerDialog();
    dialogs->answerSave(out);
    Print(MakeSheet(3));
    EXPECT_EQ(OutlineOf(out), (std::vector<std::pair<std::string, int>>{}));
    EXPECT_EQ(testing_support::ReadBytes(out).find("/Outlines"), std::string::npos);
}

// The preview lays the pages out as the print dialog was left.
TEST_F(PrintRun, PreviewFollowsOneZonePerPage)
{
    dialog.CheckBoxCasesPV->setChecked(false); // the zones' pages, without the boxes
    const platform::Lines sheet = ZonedSheet();
    TFormPreview preview;
    auto previewed = [&](bool perZone) {
        dialog.CheckBoxZoneParPage->setChecked(perZone);
        std::pair<int, QString> seen;
        dialogs->answerForm([&](Form& f) {
            auto& shown = dynamic_cast<TFormPreview&>(f);
            shown.BitBtnLastClick();
            shown.PaintBoxPreview->grab();
            seen = {shown.PageCount(), shown.windowTitle()};
            return ModalResult::Cancel;
        });
        ShowPrintPreview(
            sheet, preview, dialog, status.panel(), {}, {[](std::size_t) { return std::string("T"); }, {}, {}});
        return seen;
    };
    const auto flowing = previewed(false);
    // Flowing, the four monsters fill the first page and the last zone, without cards, ends the sheet.
    EXPECT_EQ(flowing.first, 2);
    EXPECT_TRUE(flowing.second.contains(QString::fromUtf8("Page 2/2 -- Aucun monstre -- ")))
        << flowing.second.toStdString();
    const auto perZone = previewed(true);
    EXPECT_EQ(perZone.first, 4);
    // The last page holds a zone without cards.
    EXPECT_TRUE(perZone.second.contains(QString::fromUtf8("Page 4/4 -- Aucun monstre -- ")))
        << perZone.second.toStdString();
}

TEST_F(PrintRun, RangePrintsOnlyItsPages)
{
    const platform::Lines sheet = MakeSheet(24);
    const platform::Lines pages = ExpectedPages(sheet);
    ASSERT_GE(pages.size(), 4u);
    AnswerDialog("2", "3");
    dialogs->answerSave(out);
    Print(sheet);
    ASSERT_EQ(PdfPages(out), 2);
    // Sheet pages 2 and 3 are entries 1 and 2 of the list, and become pages 1 and 2 of the PDF.
    ExpectPageHolds(1, sheet, pages[1]);
    ExpectPageHolds(2, sheet, pages[2]);
    // The last three texts are page 2, page 3 and the closing sentence: the status keeps the
    // sheet's own numbering, not the PDF's.
    EXPECT_EQ(status.history.at(status.history.size() - 3), "Impression Page 2");
}

TEST_F(PrintRun, BoundsOutsideThePagesAreBroughtBackToThem)
{
    const platform::Lines sheet = MakeSheet(12);
    const platform::Lines pages = ExpectedPages(sheet);
    // 0 is raised to the first page and 99 lowered to the last, so the whole sheet prints. A range
    // is refused only when nothing of it is left.
    AnswerDialog("0", "99");
    dialogs->answerSave(out);
    Print(sheet);
    EXPECT_EQ(PdfPages(out), static_cast<int>(pages.size()));
}

// A range that keeps no page of the sheet: the reason, and no file asked for.
struct EmptyRangeCase {
    const char* name;
    int monsters;
    int from, to; // the pages typed, or their distance past the last page when fromEnd
    bool fromEnd;
    const char* reason; // UTF-8; with fromEnd, %d the first page typed then the page count
};

class EmptyRange : public PrintRun, public ::testing::WithParamInterface<EmptyRangeCase> { };

TEST_P(EmptyRange, IsRefusedWithItsReasonBeforeAFileIsAsked)
{
    const EmptyRangeCase& c = GetParam();
    const platform::Lines sheet = MakeSheet(c.monsters);
    const int count = static_cast<int>(ExpectedPages(sheet).size());
    // With fromEnd and a sheet of 4 pages, 1 and 4 become pages 5 and 8. The real count isn't
    // fixed in the case table because it depends on the layout.
    const int from = c.fromEnd ? count + c.from : c.from, to = c.fromEnd ? count + c.to : c.to;
    AnswerDialog(std::to_string(from), std::to_string(to));
    dialogs->answerMessage(ModalResult::OK);
    Print(sheet);

    char reason[200];
    // The reason is itself the format: it may use up to two %d, first page then count, and reasons
    // with none simply ignore the extra arguments.
    std::snprintf(reason, sizeof reason, c.reason, from, count);
    const auto boxes = dialogs->messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, platform::MsgKind::Warning);
    EXPECT_EQ(boxes[0].text, Ansi(reason));
    EXPECT_EQ(dialogs->shown().size(), 2u); // the print dialog and the box: no file dialog
    EXPECT_FALSE(platform::FileExists(out));
    EXPECT_FALSE(Printer().printing());
    EXPECT_EQ(status.text, "");
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EmptyRange,
    ::testing::Values(EmptyRangeCase{"first_past_the_pages", 12, 1, 4, true,
                          "Rien n'a été imprimé : la page %d n'existe pas, la feuille n'a que %d pages."},
        EmptyRangeCase{"past_the_only_page", 2, 2, 2, false,
            "Rien n'a été imprimé : la page 2 n'existe pas, la feuille n'a qu'une page."},
        EmptyRangeCase{"first_after_last", 12, 3, 2, false,
            "Rien n'a été imprimé : la première page demandée (3) vient après la dernière (2)."},
        EmptyRangeCase{"before_the_first_page", 12, -2, 0, false,
            "Rien n'a été imprimé : la dernière page demandée (0) vient avant la page 1."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintRun, TwoCopiesOfAThreePageSheetRepeatThePages)
{
    platform::Lines sheet = MakeSheet(30);
    platform::Lines pages = ExpectedPages(sheet);
    // Drops monsters from the end until the sheet fits three pages, whatever the layout. The
    // assertion after it catches the opposite case, where 30 monsters no longer fill three.
    while (pages.size() > 3) {
        sheet.pop_back();
        pages = ExpectedPages(sheet);
    }
    ASSERT_EQ(pages.size(), 3u);
    AnswerDialog({}, {}, 2);
    dialogs->answerSave(out);
    Print(sheet);
    ASSERT_EQ(PdfPages(out), 6);
    // Copies are collated: PDF pages 1 to 6 hold sheet pages 1, 2, 3, 1, 2, 3. Page 4 gives (4 -
    // 1) % 3 = 0, the first entry again.
    for (int p = 1; p <= 6; ++p) ExpectPageHolds(p, sheet, pages[static_cast<std::size_t>((p - 1) % 3)]);
    EXPECT_EQ(Printer().copies(), 2);
    // The sentence counts the sheet's pages once, 3 and not 6, and names the copies apart.
    EXPECT_EQ(status.text, Ansi("3 pages imprimées en 2 exemplaires dans feuille.pdf"));
}

TEST_F(PrintRun, EmptySheetPrintsOneBlankPage)
{
    AnswerDialog();
    dialogs->answerSave(out);
    // An empty sheet is not treated as an empty range: the run goes through and still asks for its
    // file.
    Print({});
    EXPECT_EQ(PdfPages(out), 1);
}

TEST_F(PrintRun, AccentedFileNameAndAnOlderFileReplaced)
{
    // The omega doesn't exist in Windows-1252, so the path must stay in UTF-8 all the way; the
    // apostrophe puts Quoted() to work as well.
    const std::string accented = dir.file("Feuille d'été Ωmega.pdf");
    testing_support::WriteBytes(accented, "ancien");
    AnswerDialog();
    dialogs->answerSave(accented);
    Print(MakeSheet(2));
    EXPECT_EQ(PdfPages(accented), 1);
    EXPECT_EQ(Printer().pdfFileName(), accented);
}

TEST_F(PrintRun, CancelledDialogOrFileChoicePrintsNothing)
{
    dialogs->answerForm([](Form&) { return ModalResult::Cancel; });
    Print(MakeSheet(3));
    // Cancelling the dialog comes before the preparation text, so the panel is never touched.
    EXPECT_TRUE(status.history.empty());

    AnswerDialog();
    // No file chosen. By then the preparation has already written to the panel, so only the final
    // text is checked, not the history.
    dialogs->answerSave(std::nullopt);
    Print(MakeSheet(3));
    EXPECT_FALSE(platform::FileExists(out));
    EXPECT_EQ(status.text, "");
    EXPECT_FALSE(Printer().printing());
}

// A long print froze the window (a PDF of 100 000 monsters took more than a minute), with no
// way to stop it. Both of its parts run under a progress box, the pages repeated for the copies
// too; "Annuler" in any of them leaves the files as they were: no PDF begun, an older one kept
// byte for byte, no temporary file.
TEST_F(PrintRun, ACancelledRunLeavesTheFilesAsTheyWere)
{
    testing_support::WriteBytes(out, "ancien");
    const platform::Lines sheet = MakeSheet(30);
    const std::size_t pages = ExpectedPages(sheet).size();
    ASSERT_GT(pages, 1u);
    struct Case {
        const char* part;
        int copies;
        std::size_t step; // the page reported when "Annuler" is pressed
    };
    const Case cases[] = {
        {"Préparation de l'impression", 1, 1}, {"Impression dans le fichier PDF", 1, 1},
        {"Impression dans le fichier PDF", 3, pages}, // the first page of the second copy
        {"Impression dans le fichier PDF", 3, 3 * pages - 1}, // the last page of the last copy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + ", " + std::to_string(c.copies) + " copies, step " + std::to_string(c.step));
        AnswerDialog({}, {}, c.copies);
        if (std::string(c.part) != "Préparation de l'impression") dialogs->answerSave(out);
        dialogs->cancelProgress(platform::Ansi(c.part), c.step);
        Print(sheet);
        EXPECT_EQ(testing_support::ReadBytes(out), "ancien");
        EXPECT_EQ(
            std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
        EXPECT_EQ(status.text, platform::Ansi("Impression annulée"));
        EXPECT_FALSE(Printer().printing());
        EXPECT_TRUE(dialogs->messages().empty());
    }
}

TEST_F(PrintRun, PageBoundThatIsNotANumberStopsBeforeTheJob)
{
    AnswerDialog("1", "trois");
    dialogs->answerMessage(ModalResult::OK);
    Print(MakeSheet(3));
    const auto boxes = dialogs->messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Ansi("'trois' n'est pas une valeur entière correcte."));
    // Entry 1 already carries a dot: the pages are laid out before the typed bounds are read, so
    // the error comes with the panel in use.
    EXPECT_EQ(status.history.at(1), Ansi("Préparation de l'impression."));
    EXPECT_EQ(status.text, ""); // the dots go with the run
    EXPECT_FALSE(Printer().printing());
    EXPECT_FALSE(platform::FileExists(out));
}

TEST_F(PrintRun, FolderThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    AnswerDialog();
    // The folder "absent" is never created, so the file can't be opened there.
    const std::string missing = dir.file("absent/feuille.pdf");
    dialogs->answerSave(missing);
    dialogs->answerMessage(ModalResult::OK);
    Print(MakeSheet(3));
    const auto boxes = dialogs->messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Ansi("Ne peut créer le fichier ") + missing + ".");
    EXPECT_FALSE(Printer().printing());
    EXPECT_EQ(status.text, "");
}

// The PDF engine says nothing when a write fails: a cut-off PDF used to replace the old file.
TEST_F(PrintRun, APdfCutShortByAFullDiskIsReportedAndTheOldFileKept)
{
    // Half the room the whole PDF takes: the engine's first writes go through, a later one fails.
    AnswerDialog();
    dialogs->answerSave(out);
    Print(MakeSheet(30));
    // The first run measures a complete PDF of this same sheet; both runs must print the same
    // monsters for half that size to cut the second one short.
    const auto whole = std::filesystem::file_size(out);
    testing_support::WriteBytes(out, "ancien");
    // Removes the first run's closing sentence, so the second starts from an empty panel.
    status.text.clear();
    AnswerDialog();
    dialogs->answerSave(out);
    dialogs->answerMessage(ModalResult::OK);
    {
        // The limit lives only inside this block, so it is gone before the checks below read
        // files.
        testing_support::FileSizeLimit limit(whole / 2);
        Print(MakeSheet(30));
    }
    const auto boxes = dialogs->messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Ansi("Ne peut créer le fichier ") + out + ".");
    EXPECT_EQ(testing_support::ReadBytes(out), "ancien");
    EXPECT_FALSE(Printer().printing());
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
    // Only the old file may remain in the folder.
    EXPECT_EQ(entries, 1u) << "a temporary file was left";
}

// A full disk said "Impossible d'imprimer sur l'imprimante Fichier PDF", or nothing of the cause,
// depending on when the engine met it. On a small file system, full from the start or filled by
// the PDF early or late.
TEST_F(PrintRun, APdfOnAFullDiskSaysSo)
{
    struct Case {
        const char* label;
        int kib;
        bool filledFirst;
    };
    const Case cases[] = {
        {"full from the start", 64, true},
        {"filled by the first page", 8, false},
        {"filled by a later page", 32, false},
    };
    const std::string folder = dir.file("petit");
    std::filesystem::create_directory(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing_support::OnSmallFileSystem(folder, c.kib, [&](const std::string& where) {
            const std::string target = where + "/feuille.pdf";
            testing_support::WriteBytes(target, "ancien");
            if (c.filledFirst && !testing_support::FillUp(where + "/remplissage")) return "the tmpfs did not fill up";
            AnswerDialog();
            dialogs->answerSave(target);
            dialogs->answerMessage(ModalResult::OK);
            Print(MakeSheet(30));
            const auto boxes = dialogs->messages();
            EXPECT_EQ(boxes.size(), 1u);
            if (!boxes.empty()) {
                EXPECT_EQ(boxes[0].text, Ansi("Ne peut créer le fichier ") + target + Ansi(" (disque plein)"));
            }
            EXPECT_EQ(testing_support::ReadBytes(target), "ancien");
            EXPECT_FALSE(Printer().printing());
            EXPECT_EQ(status.text, "");
            std::size_t entries = 0;
            for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(where)) ++entries;
            EXPECT_EQ(entries, c.filledFirst ? 2u : 1u) << "a temporary file was left";
            return "";
        });
    }
}

TEST_F(PrintRun, ArtObjectsAndTitlesPrintAsTheCardShowsThem)
{
    platform::Lines sheet = MakeSheet(2);
    // Monster 0: art objects and magic, no encounter time; monster 1 drawn by time.
    sheet[0] += std::string(6, FieldSeparator) + "3" + FieldSeparator + "Potion";
    sheet[1] += std::string(4, FieldSeparator) + FieldSeparator + Ansi("Jour 1 à 15 h");
    AnswerDialog();
    dialogs->answerSave(out);
    Print(sheet);
    const std::string text = PdfPageText(out, 1);
    for (const char* part : {"3 objets d'art", "Objets Magiques : Potion", "Jour 1 à 15 h - Créature 01"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // Without a time the card shows the bare name, with no dash in front.
    EXPECT_EQ(text.find("- Créature 00"), std::string::npos) << text;
}

// --- The PDF file's mode ---------------------------------------------------------------------

class PdfMode : public PrintRun {
protected:
    void TearDown() override
    {
        ::umask(mask);
        PrintRun::TearDown();
    }
    // Keeps the permission and special bits and drops the file type. A file that can't be read
    // gives 0, which none of the expected modes equals.
    static mode_t ModeOf(const std::string& path)
    {
        struct stat st { };
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    // umask() sets the new mask and returns the old one, so this both starts the test at 022 and
    // saves what TearDown must put back. The mask belongs to the whole process, not to the test.
    mode_t mask = ::umask(022);
};

TEST_F(PdfMode, NewFileFollowsTheUmaskAndAReplacedOneKeepsItsMode)
{
    for (const mode_t newMask : {022, 002, 077}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << newMask);
        ::umask(newMask);
        // Without this the second pass would replace a file and keep its mode instead of making a
        // new one.
        std::filesystem::remove(out);
        AnswerDialog();
        dialogs->answerSave(out);
        Print(MakeSheet(2));
        // 0666 less the mask: 022 gives 0644, 002 gives 0664 and 077 gives 0600.
        EXPECT_EQ(ModeOf(out), 0666 & ~newMask);
    }
    ::umask(077);
    // Under the mask 077 a new file would get 0600, so any of these modes found afterwards was
    // carried over from the old file.
    for (const mode_t old : {0640, 0604, 0666}) {
        SCOPED_TRACE(testing::Message() << "mode " << std::oct << old);
        testing_support::WriteBytes(out, "ancien");
        ::chmod(out.c_str(), old);
        AnswerDialog();
        dialogs->answerSave(out);
        Print(MakeSheet(2));
        EXPECT_EQ(PdfPages(out), 1);
        EXPECT_EQ(ModeOf(out), old);
    }
}

TEST_F(PdfMode, WriteProtectedOrHardLinkedFileIsRefusedAndKept)
{
    const std::string linked = dir.file("lien.pdf");
    for (const bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked);
        std::filesystem::remove(linked);
        testing_support::WriteBytes(out, "ancien");
        ::chmod(out.c_str(), hardLinked ? 0644 : 0444);
        if (hardLinked) std::filesystem::create_hard_link(out, linked);
        AnswerDialog();
        dialogs->answerSave(out);
        dialogs->answerMessage(ModalResult::OK);
        Print(MakeSheet(2));
        const auto boxes = dialogs->messages();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text,
            Ansi("Ne peut créer le fichier ") + out
                + Ansi(hardLinked ? " (le fichier a d'autres noms)" : " (fichier protégé en écriture)"));
        EXPECT_EQ(testing_support::ReadBytes(out), "ancien");
        EXPECT_FALSE(Printer().printing());
        EXPECT_EQ(status.text, "");
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
        EXPECT_EQ(files, hardLinked ? 2u : 1u); // no temporary left beside it
    }
}

// --- What the status bar says at the end -------------------------------------------------------

TEST(PrintedSentence, SaysHowManyPagesWentWhere)
{
    struct Case {
        int pages, copies;
        const char* printer;
        const char* pdf;
        const char* expected; // UTF-8
    };
    // A PDF path selects "dans" with the file name alone, an empty one "sur" with the printer. The
    // copies are named only above one, and a single page takes the singular.
    const Case cases[] = {
        {12, 1, "", "/tmp/crypte.pdf", "12 pages imprimées dans crypte.pdf"},
        {1, 1, "", "crypte.pdf", "1 page imprimée dans crypte.pdf"},
        {12, 1, "Laser A", "", "12 pages imprimées sur Laser A"},
        {1, 3, "Laser A", "", "1 page imprimée en 3 exemplaires sur Laser A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintedSentence(c.pages, c.copies, c.printer, c.pdf), Ansi(c.expected)) << c.expected;
}

} // namespace
