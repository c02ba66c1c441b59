// Saves that meet a fault: a read-only folder, a read-only or full file system, a file-size
// limit, a folder in place of the file. Every form of the writer reports "Ne peut créer le
// fichier <path>" with the cause where the system tells it, leaves the previous file byte for byte
// and nothing else in the folder; once the fault is gone the same folder takes a save again, so
// the failure came from the fault and nothing else.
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
#include <sys/stat.h>
#include <tuple>

namespace fs = std::filesystem;
using platform::Ansi;
using platform::Lines;
using testing_support::FileSizeLimit;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

const std::string Previous = "Gobelin\x1b"
                             "Tout / Collines\x1b"
                             "Commune\r\nOgre\x1b"
                             "Collines\r\n";
constexpr int SmallKib = 64;
const Lines Bigger(1000, std::string(100, 'n')); // more than the small file system holds

// Every form of the one writer: as the sheets and data files use it, under a system path as the
// registry and the uninstall record do, and fed in pieces as the installer copies.
enum class Writer { Lines, WholeFile, NativeOwnFile, InPieces };

void Save(Writer writer, const std::string& path, const Lines& lines)
{
    const std::string content = platform::JoinLinesCrLf(lines);
    switch (writer) {
    case Writer::Lines:
        platform::WriteLines(path, lines);
        return;
    case Writer::WholeFile:
        platform::WriteWholeFile(path, content);
        return;
    case Writer::NativeOwnFile:
        platform::WriteNativeFile({path, {}}, content, {platform::TargetRule::OwnFile, -1});
        return;
    case Writer::InPieces: {
        platform::StagedFile staged(platform::NativeTarget{path, {}}, {platform::TargetRule::OwnFile, 0644});
        for (std::size_t at = 0; at < content.size(); at += 8192)
            staged.write(std::string_view(content).substr(at, 8192));
        staged.commit();
        return;
    }
    }
}

const char* WriterName(Writer writer)
{
    switch (writer) {
    case Writer::Lines:
        return "WriteLines";
    case Writer::WholeFile:
        return "WriteWholeFile";
    case Writer::NativeOwnFile:
        return "WriteNativeFile";
    case Writer::InPieces:
        return "InPieces";
    }
    return "";
}

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Fault {
    const char* name;
    bool smallFileSystem; // a tmpfs of SmallKib KiB, in a child process
    bool sizeLimit; // the save runs under a file-size limit of 4 KiB
    bool unprivileged; // in a child process as another user when the tests run as root
    const char* cause; // what the message says after the path, UTF-8
    // Brings the fault in once the previous file is there; "" or a reason to skip.
    std::function<std::string(const std::string& folder, const std::string& path)> arrange;
    // Takes it away again.
    std::function<void(const std::string& folder, const std::string& path)> recover;
};

void PrintTo(const Fault& fault, std::ostream* os) { *os << fault.name; }
void PrintTo(Writer writer, std::ostream* os) { *os << WriterName(writer); }

auto Nothing = [](const std::string&, const std::string&) { return std::string(); };
auto NothingToUndo = [](const std::string&, const std::string&) {};

const Fault Faults[] = {
    {"ReadOnlyFolder", false, false, true, " (dossier protégé en écriture)",
        [](const std::string& folder, const std::string&) {
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
            return std::string();
        },
        [](const std::string& folder, const std::string&) { fs::permissions(folder, fs::perms::owner_all); }},
    {"ReadOnlyFileSystem", true, false, false, " (disque protégé en écriture)",
        [](const std::string& folder, const std::string&) {
            return testing_support::MakeReadOnly(folder, SmallKib) ? std::string()
                                                                   : std::string("the tmpfs cannot be made read-only");
        },
        [](const std::string& folder, const std::string&) {
            const std::string options = "size=" + std::to_string(SmallKib) + "k";
            ASSERT_EQ(::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT, options.c_str()), 0);
        }},
    {"FullFileSystem", true, false, false, " (disque plein)",
        [](const std::string& folder, const std::string&) {
            return testing_support::FillUp(folder + "/remplissage") ? std::string()
                                                                    : std::string("the tmpfs did not fill up");
        },
        [](const std::string& folder, const std::string&) { fs::remove(folder + "/remplissage"); }},
    {"NoRoomForTheWholeFile", true, false, false, " (disque plein)", Nothing, NothingToUndo},
    {"FileSizeLimit", false, true, false, "", Nothing, NothingToUndo},
    {"FolderInPlaceOfTheFile", false, false, false, "",
        [](const std::string&, const std::string& path) {
            fs::remove(path);
            fs::create_directory(path);
            WriteBytes(path + "/dedans", Previous);
            return std::string();
        },
        [](const std::string&, const std::string& path) { fs::remove_all(path); }},
};

// The whole scenario in the folder; "" or a reason to skip.
std::string SaveUnderFault(const Fault& fault, Writer writer, const std::string& folder)
{
    const std::string path = folder + "/Feuille.mst";
    WriteBytes(path, Previous);
    if (std::string skip = fault.arrange(folder, path); !skip.empty()) return skip;
    const std::vector<std::string> before = Entries(folder);
    const bool folderInPlace = fs::is_directory(path);

    try {
        std::optional<FileSizeLimit> limit;
        if (fault.sizeLimit) limit.emplace(4096);
        Save(writer, path, Bigger);
        ADD_FAILURE() << "the save went through";
    } catch (const platform::EFCreateError& e) {
        EXPECT_EQ(e.message(), Ansi("Ne peut créer le fichier ") + path + Ansi(fault.cause));
    }
    if (folderInPlace) {
        EXPECT_TRUE(fs::is_directory(path));
        EXPECT_EQ(ReadBytes(path + "/dedans"), Previous);
    } else {
        EXPECT_EQ(ReadBytes(path), Previous);
    }
    EXPECT_EQ(Entries(folder), before) << "a temporary file was left";

    fault.recover(folder, path);
    Save(writer, path, {"Troll"});
    EXPECT_EQ(ReadBytes(path), "Troll\r\n");
    return {};
}

class SaveFaults : public ::testing::TestWithParam<std::tuple<Fault, Writer>> { };

TEST_P(SaveFaults, ReportTheFileAndKeepThePreviousOne)
{
    const auto& [fault, writer] = GetParam();
    testing_support::UnderFault("dossier", fault.smallFileSystem, fault.unprivileged, SmallKib,
        [&fault = fault, writer = writer](const std::string& where) { return SaveUnderFault(fault, writer, where); });
}

INSTANTIATE_TEST_SUITE_P(, SaveFaults,
    ::testing::Combine(::testing::ValuesIn(Faults),
        ::testing::Values(Writer::Lines, Writer::WholeFile, Writer::NativeOwnFile, Writer::InPieces)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + WriterName(std::get<1>(info.param));
    });

} // namespace
