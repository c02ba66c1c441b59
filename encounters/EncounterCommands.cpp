/*
 * Runs the two encounter dialogs and carries their results back to the caller's lists. Each
 * command gives its dialog a copy of the tables, shows it, and returns early unless it was
 * confirmed. A confirmed draw runs under a guard with a progress display, gathers the unknown
 * names and missing tables in a report, and shows them once the draw is over. The editor's
 * confirmed tables replace the caller's and are then written to disk.
 */
#include "encounters/EncounterCommands.h"

#include "common/DataFiles.h"
#include "common/Numbers.h"
#include "common/Backup.h"
#include "encounters/EncounterDraw.h"
#include "encounters/UnitConfigTables.h"
#include "encounters/UnitTable.h"
#include "platform/Cp1252.h"
#include "platform/DialogService.h"
#include "platform/ErrorGuard.h"
#include "platform/Text.h"

#include <QLineEdit>

bool RunEncounterDraw(TFormTable& form, const platform::Lines& encounterTables, const TMonsterDatabase& database,
    platform::Lines& drawn, std::size_t onSheet, std::size_t maxLines, std::string* status, DrawSpan* span)
{
    if (status) status->clear();
    if (span) *span = DrawSpan{};
    form.Tables = encounterTables;
    if (form.ShowModal() != platform::ModalResult::OK || form.OpeningCancelled()) return false;
    const std::string region = form.SelectedRegion();
    const std::string terrain = form.SelectedTerrain();
    DrawReport report;
    // The list may already hold lines on entry; this size lets a cancelled draw take away just its
    // own.
    const std::size_t before = drawn.size();
    bool cancelled = false;
    const bool finished = platform::Guarded([&] {
        const std::unique_ptr<platform::Progress> progress
            = platform::Dialogs().progress(platform::Ansi("Tirage des rencontres"));
        const DrawTarget target{drawn, maxLines, &report, progress.get(), onSheet};
        // The cancellation is caught inside the guard, so it is not reported as an error. Guarded
        // then sees a normal end, which is why cancelled is tested on its own before finished is
        // used.
        try {
            if (form.RadioGroupChoix->ItemIndex() == 0)
                CountDraw(encounterTables, database, region, terrain, platform::FromQ(form.EditNb->text()), target);
            else
                TimedDraw(encounterTables, form.Tables, database, region, terrain,
                    platform::FromQ(form.EditDebut->text()), platform::FromQ(form.EditFin->text()), target);
        } catch (const platform::ECancelled&) {
            cancelled = true;
        }
    });
    // A draw cancelled leaves the sheet as it was: its encounters go, and nothing is said of them.
    if (cancelled) {
        drawn.resize(before);
        if (status) *status = platform::Ansi("Tirage annulé");
        return true;
    }
    // Once the draw is over, whatever ended it: one box for every reference to a missing table,
    // one for every unknown name.
    if (const std::string missing = MissingTablesText(report); !missing.empty()) platform::ShowMessage(missing);
    if (const std::string unknown = UnknownMonstersText(report); !unknown.empty()) platform::ShowMessage(unknown);
    if (finished && !report.nothingMet.empty()) platform::ShowMessage(report.nothingMet);
    if (status) *status = DrawStatusText(report) + (finished ? "" : platform::Ansi(", tirage interrompu"));
    // A count draw and a cancelled draw both leave span at its defaults, with timed false.
    if (span && form.RadioGroupChoix->ItemIndex() != 0)
        *span = DrawSpan{true, StrToInt(platform::FromQ(form.EditDebut->text())),
            StrToInt(platform::FromQ(form.EditFin->text())), finished};
    return true;
}

namespace {

// The editor checks against the database only while it is shown.
void EditTables(TFormConfigTables& form, platform::Lines& encounterTables, const TMonsterDatabase* database)
{
    form.Tables = encounterTables;
    // The destructor clears the database pointer on each way out, including an exception from the
    // save, so the form does not keep a pointer that may outlive the database.
    struct Lend {
        TFormConfigTables& form;
        ~Lend() { form.Monsters = nullptr; }
    } lend{form};
    form.Monsters = database;
    if (form.ShowModal() != platform::ModalResult::OK || form.OpeningCancelled()) return;
    encounterTables = form.Tables;
    // Where it was read; beside it unless that folder cannot be written.
    const std::string path = DataFileTarget(DataFilePath("Quelor.Dat"));
    SaveDataFile(path, encounterTables);
}

} // namespace

void RunTableEditor(TFormConfigTables& form, platform::Lines& encounterTables)
{
    EditTables(form, encounterTables, nullptr);
}

void RunTableEditor(TFormConfigTables& form, platform::Lines& encounterTables, const TMonsterDatabase& database)
{
    EditTables(form, encounterTables, &database);
}
