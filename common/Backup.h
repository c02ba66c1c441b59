#pragma once
#include <string>
#include <vector>

// Copies the data file to the same name with ".BAK", after telling the user; reports a copy
// that fails. The data file stays under its own name. Does nothing when it does not exist.
void BackupDataFile(const std::string& path);
// How the editors rewrite a data file: the new content is written beside it and flushed first,
// then the old file is kept as ".BAK", then the new one takes its place, so that one complete
// data file is under its name at every moment. A new file that cannot be written throws
// EFCreateError before anything is backed up or changed.
void SaveDataFile(const std::string& path, const std::vector<std::string>& lines);
// The backup path: the file name's extension (from its last ".") replaced by ".BAK".
std::string BackupPathOf(const std::string& path);
