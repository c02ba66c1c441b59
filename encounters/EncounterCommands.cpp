#include "encounters/EncounterCommands.h"

#include "common/UnitUtiles.h"
#include "encounters/EncounterDraw.h"
#include "encounters/UnitConfigTables.h"
#include "encounters/UnitTable.h"
#include "platform/ErrorGuard.h"
#include "platform/Text.h"

#include <QLineEdit>

bool RunEncounterDraw(TFormTable& form, const platform::Lines& encounterTables, const TMonsterDatabase& database,
                      platform::Lines& sheet, bool& modified, std::size_t maxLines)
{
    form.Tables = encounterTables;
    if (form.ShowModal() != platform::ModalResult::OK) return false;
    const std::string region = form.SelectedRegion();
    const std::string terrain = form.SelectedTerrain();
    platform::Guarded([&] {
        const DrawTarget target{sheet, modified, maxLines};
        if (form.RadioGroupChoix->ItemIndex() == 0)
            CountDraw(encounterTables, database, region, terrain, platform::FromQ(form.EditNb->text()), target);
        else
            TimedDraw(encounterTables, form.Tables, database, region, terrain, platform::FromQ(form.EditDebut->text()),
                      platform::FromQ(form.EditFin->text()), target);
    });
    return true;
}

void RunTableEditor(TFormConfigTables& form, platform::Lines& encounterTables)
{
    form.Tables = encounterTables;
    if (form.ShowModal() != platform::ModalResult::OK) return;
    encounterTables = form.Tables;
    const std::string path = platform::JoinPath(ProgramDirectory(), "Quelor.Dat");
    SaveDataFile(path, encounterTables);
}
