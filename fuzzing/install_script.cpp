// The install script and the uninstall record: any file is read or refused as incomplete, the
// message naming the file, the record written from a script reads back as that script, and the names and the
// folder are accepted only when they are safe to use.
// Input: the script file, as Install.Dat or UnInstall.Dat.
#include "fuzzing/FuzzSupport.h"
#include "install/Script.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

bool SameScript(const install::InstallScript& a, const install::InstallScript& b)
{
    return a.folder == b.folder && a.programName == b.programName && a.extension == b.extension && a.icon == b.icon
        && a.mainExecutable == b.mainExecutable && a.programFiles == b.programFiles && a.exampleFiles == b.exampleFiles;
}

// The file itself through the file reader, as the installation and the uninstallation read it:
// the same lines as the cut in memory, so the same script or the same refusal.
void CheckFileReader(std::string_view bytes, const platform::Lines& lines)
{
    // In memory where the system offers it: a run writes one file per input. Removed at exit.
    struct Folder {
        std::string path;
        Folder()
        {
            std::string pattern
                = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/quelor-fuzz-XXXXXX" : "/tmp/quelor-fuzz-XXXXXX";
            if (::mkdtemp(pattern.data())) path = pattern;
        }
        ~Folder()
        {
            std::error_code ignored;
            if (!path.empty()) std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder scratch;
    FUZZ_CHECK(!scratch.path.empty());
    const std::string& folder = scratch.path;
    const std::string path = folder + "/" + install::RecordName;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    FUZZ_CHECK(platform::ReadLines(path) == lines);
    bool fromMemory = true, fromFile = true;
    install::InstallScript a, b;
    try {
        a = install::ParseScript(lines);
    } catch (const install::EScriptIncomplete&) {
        fromMemory = false;
    }
    try {
        b = install::ReadScript(path);
    } catch (const install::EScriptIncomplete&) {
        fromFile = false;
    }
    FUZZ_CHECK(fromMemory == fromFile && (!fromMemory || SameScript(a, b)));
    platform::RemoveFile(path);
}

void CheckNames(const install::InstallScript& script, bool installing)
{
    try {
        install::CheckNames(script, install::ScriptName, installing);
    } catch (const platform::Exception& e) {
        FUZZ_CHECK(!e.message().empty());
        return;
    }
    for (const std::string* name : {&script.programName, &script.extension, &script.icon, &script.mainExecutable})
        FUZZ_CHECK(install::IsBareName(*name));
    for (const auto& name : script.programFiles) FUZZ_CHECK(install::IsBareName(name));
    for (const auto& name : script.exampleFiles) FUZZ_CHECK(install::IsBareName(name));
}

void CheckFolder(const std::string& typed, const std::string& programName)
{
    std::string folder;
    try {
        folder = install::InstallationFolder(typed, "/home/mj", "/srv/partage");
    } catch (const platform::Exception&) {
        return;
    }
    // Absolute, clean, and no quote or line break that a command line could not carry.
    FUZZ_CHECK(!folder.empty() && folder.front() == '/');
    FUZZ_CHECK(folder == "/" || folder.back() != '/');
    FUZZ_CHECK(folder.find("/./") == std::string::npos && folder.find("/../") == std::string::npos);
    FUZZ_CHECK(folder.find_first_of(std::string("\"\r\n\0", 4)) == std::string::npos);
    FUZZ_CHECK(install::InstallationFolder(folder, "/home/mj", "/srv/partage") == folder);

    const std::string open = install::OpenCommand(folder, programName);
    FUZZ_CHECK(open.front() == '"' && open.size() >= folder.size() + 7);
    const std::string uninstall = install::UninstallCommand(folder);
    FUZZ_CHECK(uninstall.find(" /s \"" + folder + "\"") != std::string::npos);
    install::InstallationFolderFor(folder, programName);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::Lines lines = platform::SplitLines(fuzz::AsText(data, size));

    // The command line of an uninstallation: the lines taken as its arguments.
    if (install::IsUninstallMode(lines)) {
        const std::string folder = install::FolderFromArguments(lines);
        FUZZ_CHECK(lines.size() > 1 || folder.empty());
    }

    CheckFileReader(fuzz::AsText(data, size), lines);

    install::InstallScript script;
    try {
        script = install::ParseScript(lines);
    } catch (const install::EScriptIncomplete& e) {
        FUZZ_CHECK(e.message().rfind(std::string("Le fichier ") + install::ScriptName + " ", 0) == 0);
        return 0;
    }
    FUZZ_CHECK(script.programFiles.size() + script.exampleFiles.size() + 12 == lines.size());

    // The uninstall record written from the script reads back as that script.
    const platform::Lines record = install::RecordLines(script);
    FUZZ_CHECK(SameScript(install::ParseScript(record), script));

    CheckNames(script, true);
    CheckNames(script, false);
    CheckFolder(script.folder, script.mainExecutable);
    const std::string expanded = install::ExpandHome(script.folder, "/home/mj");
    FUZZ_CHECK(expanded != "~" && expanded.rfind("~/", 0) != 0);
    return 0;
}
