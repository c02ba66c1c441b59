/*
 * Answers three command-line export switches before the rest of the program needs to start. The
 * switch and the argument count pick one export function, which reads its data file and builds the
 * whole output in memory along with a French sentence counting what it holds. Only then is the
 * target written and the sentence printed. An exception on the way becomes a message on standard
 * error and exit code 1.
 */
#include "sheet/ExportSwitches.h"

#include "common/BestiaryCsv.h"
#include "common/DataFiles.h"
#include "common/RecordView.h"
#include "encounters/TablesCsv.h"
#include "sheet/Cards.h"
#include "sheet/SheetExport.h"
#include "platform/Application.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/LineFile.h"
#include "platform/Text.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace {

// A message of the program (Windows-1252) on a stream, as a terminal reads it.
bool Say(std::FILE* stream, const std::string& text)
{
    const std::string utf8 = platform::Cp1252ToUtf8(text) + "\n";
    // fputs may only fill the stream's buffer, so the flush is what reveals a failed write, such
    // as one to a full disk.
    return std::fputs(utf8.c_str(), stream) >= 0 && std::fflush(stream) == 0;
}

// What an export writes, and its sentence: "208 monstres exportés dans « x »".
struct Export {
    std::string bytes;
    std::string done;
};

Export ExportBase()
{
    const platform::Lines database = platform::ReadDataLines(DataFilePath("Monstres.Dat"));
    const std::size_t n = database.size();
    return {bestiary::ExportCsv(database),
        std::to_string(n) + platform::Ansi(n > 1 ? " monstres exportés" : " monstre exporté")};
}

Export ExportTables()
{
    const platform::Lines tables = platform::ReadDataLines(DataFilePath("Quelor.Dat"));
    std::size_t n = 0;
    // One line can hold several terrains, so the count adds up names, not lines.
    for (const std::string& line : tables) n += TerrainNames(line).size();
    return {tables_csv::ExportCsv(tables),
        std::to_string(n) + platform::Ansi(n > 1 ? " terrains exportés" : " terrain exporté")};
}

Export ExportSheetFile(const std::string& sheetTarget, const std::string& sheetSource)
{
    // The format is settled before the sheet is read, so a target with another extension is
    // refused at once.
    const std::optional<SheetFormat> format = SheetFormatOf(sheetTarget);
    if (!format)
        throw platform::Exception(platform::Ansi("le fichier à écrire doit finir par .csv, .md ou .json : « ")
            + platform::ShownPath(sheetTarget) + platform::Ansi(" »"));
    const platform::Lines sheet = platform::ReadDataLines(sheetSource, MaxSheetCards);
    if (!LooksLikeSheet(sheet))
        throw platform::Exception(platform::Ansi("« ") + platform::ShownPath(sheetSource)
            + platform::Ansi(" » n'est pas une feuille de monstres"));
    std::size_t cards = 0;
    // IsCard adds 1 or 0, so a sheet of one zone line and three cards reports "3 fiches
    // exportées".
    for (const std::string& line : sheet) cards += RecordView(line).IsCard();
    return {ExportSheet(sheet, *format, platform::ShownPath(platform::FileNameOf(sheetSource))),
        std::to_string(cards) + platform::Ansi(cards > 1 ? " fiches exportées" : " fiche exportée")};
}

} // namespace

std::optional<int> AnswerExportSwitch(int argc, char** argv)
{
    if (argc < 3) return std::nullopt;
    const std::string_view which = argv[1];
    std::function<Export()> run;
    if (argc == 3 && which == "--export-base") run = ExportBase;
    if (argc == 3 && which == "--export-tables") run = ExportTables;
    // Four arguments count the program and the switch: the target comes first, then the sheet to
    // read. With one argument more or fewer, run stays empty and the caller gets nullopt.
    if (argc == 4 && which == "--export-sheet")
        run = [target = std::string(argv[2]), source = std::string(argv[3])] {
            return ExportSheetFile(target, source);
        };
    if (!run) return std::nullopt;
    // Copied before QCoreApplication is built, since Qt may remove from argv the options it
    // recognises.
    const std::string target = argv[2]; // the system's name, as given

    // No display is needed: the data folders come from the program's place and the user's.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quelor"));
    SetProgramDirectory(platform::DirectoryOf(platform::PathFromQ(QCoreApplication::applicationFilePath())));
    SetDataFolders(platform::UserDataFolder(), platform::SystemDataFolders(ProgramDirectory()));
    int code = 0;
    try {
        // run() finishes before the target is touched: an export that throws leaves an existing
        // file as it was.
        const Export out = run();
        platform::WriteWholeFile(target, out.bytes);
        code = Say(stdout, out.done + " dans \xAB " + platform::ShownPath(target) + " \xBB.") ? 0 : 1;
    } catch (const std::exception& e) {
        Say(stderr, std::string("Quelor : ") + e.what());
        code = 1;
    }
    SetProgramDirectory({});
    return code;
}
