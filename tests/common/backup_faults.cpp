// Rewriting the database or the tables under faults, as the editors do. Whatever fails, the
// previous content is still there, byte for byte, under the data file's name, the old backup is
// untouched, and nothing is left behind.
#include "common/Backup.h"
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/LineFile.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

namespace fs = std::filesystem;
using platform::Ansi;
using platform::ModalResult;
using testing_support::FileSizeLimit;
using testing_support::ReadBytes;
using testing_support::ScriptedDialogs;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

const std::string Previous = "Orc\x1b"
                             "Collines\x1b"
                             "Commune\r\nKobold\x1b"
                             "Souterrains\r\n";
const std::string OldBackup = "Orc\r\n";
constexpr int SmallKib = 64;
const platform::Lines Edited(1000, "Gobelin\x1b" + std::string(92, 'g')); // more than the tmpfs holds

struct Fault {
    const char* name;
    bool smallFileSystem; // a tmpfs of SmallKib KiB, in a child process
    bool sizeLimit; // the save runs under a file-size limit of 4 KiB
    bool unprivileged; // in a child process as another user when the tests run as root
    const char* cause; // what the message says after the path, UTF-8
    // Brings the fault in once the data file and an old backup are there; "" or a reason to skip.
    std::function<std::string(const std::string& folder)> arrange;
};

void PrintTo(const Fault& fault, std::ostream* os) { *os << fault.name; }

auto Nothing = [](const std::string&) { return std::string(); };

const Fault Faults[] = {
    // The new file cannot be written: no room, a size limit, no right to write.
    {"FullFileSystem", true, false, false, " (disque plein)",
        [](const std::string& folder) {
            return testing_support::FillUp(folder + "/remplissage") ? std::string()
                                                                    : std::string("the tmpfs did not fill up");
        }},
    {"NoRoomForTheWholeFile", true, false, false, " (disque plein)", Nothing},
    {"FileSizeLimit", false, true, false, "", Nothing},
    {"ReadOnlyFileSystem", true, false, false, " (disque protégé en écriture)",
        [](const std::string& folder) {
            return testing_support::MakeReadOnly(folder, SmallKib) ? std::string()
                                                                   : std::string("the tmpfs cannot be made read-only");
        }},
    {"ReadOnlyFolder", false, false, true, " (dossier protégé en écriture)",
        [](const std::string& folder) {
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
            return std::string();
        }},
};

// The backup and the save in the folder, then what is left; "" or a reason to skip.
std::string RewriteUnderFault(const Fault& fault, const std::string& folder)
{
    const std::string path = folder + "/Monstres.Dat", backup = folder + "/Monstres.BAK";
    WriteBytes(path, Previous);
    WriteBytes(backup, OldBackup);
    if (std::string skip = fault.arrange(folder); !skip.empty()) return skip;

    bool saved = false;
    {
        ScriptedDialogs dialogs; // the new file fails before anything is backed up: nothing is said
        try {
            std::optional<FileSizeLimit> limit;
            if (fault.sizeLimit) limit.emplace(4096);
            SaveDataFile(path, Edited);
            saved = true;
        } catch (const platform::EFCreateError& e) {
            EXPECT_EQ(e.message(), Ansi("Ne peut créer le fichier ") + path + Ansi(fault.cause));
        }
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(path), Previous);
    EXPECT_EQ(ReadBytes(backup), OldBackup);
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "Monstres.Dat" || name == "Monstres.BAK" || name == "remplissage")
            << name << " was left behind";
    }
    return {};
}

class BackupFaults : public ::testing::TestWithParam<Fault> { };

TEST_P(BackupFaults, ThePreviousDatabaseIsNeverLost)
{
    const Fault& fault = GetParam();
    testing_support::UnderFault("Quelor", fault.smallFileSystem, fault.unprivileged, SmallKib,
        [&fault](const std::string& where) { return RewriteUnderFault(fault, where); });
}

INSTANTIATE_TEST_SUITE_P(
    , BackupFaults, ::testing::ValuesIn(Faults), [](const auto& info) { return std::string(info.param.name); });

} // namespace
