#pragma once
#include <string>
#include <vector>

// The directory of the running executable, without a trailing separator.
const std::string& ProgramDirectory();
void SetProgramDirectory(const std::string& directory);

// Where the data files are looked up. Beside the executable first when that folder can be
// written (the portable layout: edits stay there); when it cannot (a packaged or read-only
// installation), the user's data folder first, since that is where edits went; then the system's
// data folders. Unset, only the program directory.
void SetDataFolders(const std::string& userFolder, const std::vector<std::string>& systemFolders);
// The first of those folders that holds the file; when none does, the path beside the
// executable (what a missing-file message names).
std::string DataFilePath(const std::string& name);
// Where an edited data file read from `path` is written: that path when its folder can be
// written, else the same name in the user's data folder (made when needed). Without a user
// folder, the path itself (the writer then says it cannot create the file).
std::string DataFileTarget(const std::string& path);
