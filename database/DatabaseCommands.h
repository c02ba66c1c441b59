#pragma once
// The main window's command "Configuration > Monstres": the database editor on a copy of the
// database, which replaces the database and Monstres.Dat only after OK.
#include "common/MonsterRecord.h"

class TFormConfigMonstres;

// Fills the editor with a copy of the database and shows it. On OK the edited list replaces the
// database, Monstres.Dat in the program directory is backed up and then rewritten, whatever the
// backup did. Throws EFCreateError when the file cannot be written (the database is already
// replaced).
void RunDatabaseEditor(TFormConfigMonstres& form, TMonsterDatabase& database);
