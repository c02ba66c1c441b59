#include "database/DatabaseCommands.h"

#include "common/UnitUtiles.h"
#include "database/UnitConfigMonstres.h"
#include "platform/LineFile.h"

void RunDatabaseEditor(TFormConfigMonstres& form, TMonsterDatabase& database)
{
    form.SetItems(database.lines());
    if (form.ShowModal() != platform::ModalResult::OK) return;
    database.assign(form.Items());
    const std::string path = platform::JoinPath(ProgramDirectory(), "Monstres.Dat");
    SaveDataFile(path, database.lines());
}
