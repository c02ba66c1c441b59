#include "database/DatabaseCommands.h"

#include "common/DataFiles.h"
#include "common/Backup.h"
#include "database/UnitConfigMonstres.h"
#include "platform/LineFile.h"

void RunDatabaseEditor(TFormConfigMonstres& form, TMonsterDatabase& database)
{
    form.SetItems(database.lines());
    if (form.ShowModal() != platform::ModalResult::OK) return;
    database.assign(form.Items());
    // Where it was read; beside it unless that folder cannot be written.
    const std::string path = DataFileTarget(DataFilePath("Monstres.Dat"));
    SaveDataFile(path, database.lines());
}
