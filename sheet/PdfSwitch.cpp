/*
 * Turns a --pdf command line into a PDF file, and supplies the print callbacks and title that a
 * sheet document gives to printing. The arguments are first parsed into a PdfCommand with no Qt
 * object alive, so a bad command line ends with the usage text and code 2. Otherwise an
 * application is set up off screen, the sheet is read and checked, loaded into a document and
 * exported. Exceptions from that work end as a message on standard error and code 1.
 */
#include "sheet/PdfSwitch.h"

#include "common/RecordView.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/LineFile.h"
#include "platform/Text.h"
#include "sheet/Cards.h"
#include "sheet/PrintSummary.h"
#include "sheet/Totals.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// A message of the program (Windows-1252) on a stream, as a terminal reads it.
bool Say(std::FILE* stream, const std::string& text)
{
    const std::string utf8 = platform::Cp1252ToUtf8(text) + "\n";
    return std::fputs(utf8.c_str(), stream) >= 0 && std::fflush(stream) == 0;
}

// The defaults are what a command line without options gets: the list arrangement, with hit-point
// boxes.
struct PdfCommand {
    std::string target;
    std::string sheet;
    bool hitPointBoxes = true;
    PageArrangement arrangement = PageArrangement::List;
};

// The command line read, or the reason it does not read (Windows-1252).
std::optional<PdfCommand> ReadCommand(int argc, char** argv, std::string& reason)
{
    PdfCommand command;
    if (argc < 3) {
        reason = platform::Ansi("il manque le fichier PDF à écrire");
        return std::nullopt;
    }
    // The target is taken by position, whatever it looks like. Options and the sheet may follow in
    // either order.
    command.target = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--mise-en-page") {
            if (i + 1 >= argc) {
                reason = platform::Ansi("--mise-en-page attend liste, colonnes ou fiches");
                return std::nullopt;
            }
            // The increment consumes the option's value, so that the loop does not take "colonnes"
            // for the sheet. When the option is repeated, the last one wins.
            const std::string_view layout = argv[++i];
            if (layout == "liste") {
                command.arrangement = PageArrangement::List;
            } else if (layout == "colonnes") {
                command.arrangement = PageArrangement::Columns;
            } else if (layout == "fiches") {
                command.arrangement = PageArrangement::Cards;
            } else {
                reason = platform::Ansi("mise en page inconnue « ") + std::string(layout)
                    + platform::Ansi(" » (liste, colonnes ou fiches)");
                return std::nullopt;
            }
        } else if (argument == "--sans-cases") {
            command.hitPointBoxes = false;
        } else if (!command.sheet.empty()) {
            // Reached once a sheet is set: with "a.mst b.mst", b.mst is the one named as
            // superfluous. The reasons carry no final full stop, because AnswerPdfSwitch adds it.
            reason = platform::Ansi("une seule feuille à la fois : « ") + std::string(argument)
                + platform::Ansi(" » en trop");
            return std::nullopt;
        } else {
            command.sheet = argument;
        }
    }
    if (command.sheet.empty()) {
        reason = platform::Ansi("il manque la feuille à mettre en PDF");
        return std::nullopt;
    }
    return command;
}

int WritePdf(const PdfCommand& command)
{
    const platform::Lines lines = platform::ReadDataLines(command.sheet, MaxSheetCards);
    if (!LooksLikeSheet(lines))
        throw platform::Exception(platform::Ansi("« ") + platform::ShownPath(command.sheet)
            + platform::Ansi(" » n'est pas une feuille de monstres"));
    // Must outlive printed and options, whose callbacks refer to it. It is therefore a local of
    // the function that runs the whole export.
    SheetDocument document;
    document.Reset(lines);
    const PrintedSheet printed = PrintedSheetOf(document, command.sheet);
    PrintOptions options;
    options.zoneTotals = printed.zoneTotals;
    options.title = printed.title;
    options.hitPointBoxes = command.hitPointBoxes;
    options.arrangement = command.arrangement;
    std::string outlineMissing;
    // The document's own lines are exported, so that the line numbers given to zoneTotals match
    // the totals it looks up.
    const int pages = ExportSheetPdf(document.Lines(), command.target, options, nullptr, &outlineMissing);
    // A missing outline does not fail the export: the pages are still counted and the reason is
    // added in brackets.
    std::string done = PrintedSentence(pages, 1, {}, command.target);
    if (!outlineMissing.empty()) done += " (sans signets : " + outlineMissing + ")";
    return Say(stdout, done + ".") ? 0 : 1;
}

} // namespace

PrintedSheet PrintedSheetOf(const SheetDocument& document, const std::string& sheetFile)
{
    // The lambdas hold a reference, not a copy: they read the document's totals and party at the
    // time they are called, and the document must still exist then.
    return {[&document](
                std::size_t zoneLine) { return ZoneTotalsText(document.Totals().Zone(zoneLine), document.Party()); },
        SheetTitle(sheetFile.empty() ? sheetFile : platform::ShownPath(platform::FileNameOf(sheetFile))),
        [&document] { return SheetSummary(document.Lines()); }};
}

std::optional<int> AnswerPdfSwitch(int argc, char** argv)
{
    if (argc < 2 || std::string_view(argv[1]) != "--pdf") return std::nullopt;
    std::string reason;
    const std::optional<PdfCommand> command = ReadCommand(argc, argv, reason);
    if (!command) {
        Say(stderr,
            "Quelor : " + reason
                + ".\nUtilisation : Quelor --pdf SORTIE.pdf [--mise-en-page liste|colonnes|fiches] [--sans-cases] "
                  "FEUILLE.mst");
        return 2;
    }
    // No window and no display: the pages are drawn off screen, with the fonts of the system.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt is shown the program name alone, so it cannot take the command's arguments for its own
    // options. It keeps a reference to this variable, which must live as long as app.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    int code = 1;
    try {
        code = WritePdf(*command);
    } catch (const std::exception& e) {
        Say(stderr, std::string("Quelor : ") + e.what());
        code = 1;
    }
    return code;
}
