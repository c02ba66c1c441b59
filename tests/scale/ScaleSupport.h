#pragma once
// Large data made in memory for the scale tests, and the program folder the main window starts in.
#include "common/FieldStrings.h"
#include "platform/Cp1252.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <string>

namespace scale {

// A program folder with the files the main window reads at start; the database is given.
inline void LayProgramFolder(const testing_support::TempDir& dir, const std::string& database)
{
    using testing_support::WriteBytes;
    WriteBytes(dir.file("Monstres.Dat"), database);
    WriteBytes(dir.file("Quelor.Dat"), "Plaine\r\n");
    WriteBytes(dir.file("Tresor.Dat"), "A\r\n");
    WriteBytes(dir.file("Magie.Dat"), "Principale\r\n");
    std::filesystem::copy_file(std::string(QUELOR_SOURCE_DIR) + "/data/Main.cur", dir.file("Main.cur"));
}

} // namespace scale
