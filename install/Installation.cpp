#include "install/Installation.h"

#include "platform/Cp1252.h"
#include "platform/DialogService.h"
#include "platform/LineFile.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace install {

namespace {

using platform::Ansi;

const std::string UninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const std::string AppPathsKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

// What the desktop's menu shows of the program (the registry gives it to the desktop).
const char* const MenuGenericName = "Feuilles de monstres";
const char* const MenuComment = "Prépare les monstres d'une aventure d'AD&D : rencontres, trésors et objets magiques";
const char* const MenuCategories = "Game;RolePlaying;";
// The class of Quelor's windows, its application name: the desktop ties them to the entry.
const char* const MenuWindowClass = "quelor";

// Reads up to size bytes, fewer only at the end of the file; -1 on error.
ssize_t ReadBlock(int fd, char* data, std::size_t size)
{
    std::size_t used = 0;
    while (used < size) {
        ssize_t n = ::read(fd, data + used, size - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(used);
}

// Puts target in place whole: whatever held the name (a link, a file with other hard links) is
// replaced, and nothing outside the folder is written through it. fill writes the content and
// throws on failure; mode, when given, is the result's permission bits.
void ReplaceFile(const std::string& target, int mode, const std::function<void(platform::StagedFile&)>& fill)
{
    platform::StagedFile staged(
        platform::NativeTarget{target, ShownPath(target)}, platform::WriteOptions{platform::TargetRule::OwnFile, mode});
    fill(staged);
    if (!staged.flush()) throw platform::Exception(Ansi("Erreur d'écriture du fichier ") + ShownPath(target));
    staged.commit();
}

// A path of the system in a registry value.
std::string Stored(const std::string& text) { return platform::EncodePathText(text); }

std::string StoreProblem()
{
    const std::string fault = platform::Registry::StoreFault();
    if (!fault.empty()) return fault;
    return Ansi("le registre ") + platform::Registry::StorePath() + Ansi(" ne peut être écrit");
}

// Lines of the store that did not read are kept as they are; the user is told once per run.
void ReportStoreDamage()
{
    const std::string damage = platform::Registry::StoreDamage();
    if (!damage.empty()) platform::ShowMessage("Attention : " + damage + ".");
}

std::string KeyName(const platform::Registry& registry, const std::string& key)
{
    return std::string(platform::RootName(registry.rootKey())) + "\\" + key;
}

void WriteValue(platform::Registry& registry, const std::string& key,
    const std::vector<std::pair<std::string, std::string>>& values)
{
    if (!registry.openKey(key, true)) {
        // Without a place the registry was already reported, and the run goes on without it.
        if (platform::Registry::StorePath().empty()) return;
        throw platform::ERegistryException(
            Ansi("Impossible d'inscrire la clé ") + KeyName(registry, key) + " dans le registre : " + StoreProblem());
    }
    for (const auto& [name, value] : values) registry.writeString(name, value);
    registry.closeKey();
}

std::optional<std::string> ValueOf(platform::Registry& registry, const std::string& key, const std::string& name)
{
    std::optional<std::string> value;
    if (registry.openKey(key, false)) value = registry.readString(name);
    registry.closeKey();
    return value;
}

// A value that holds a path, as the system names it.
std::optional<std::string> PathValueOf(platform::Registry& registry, const std::string& key, const std::string& name)
{
    std::optional<std::string> value = ValueOf(registry, key, name);
    if (value) value = platform::DecodePathText(*value);
    return value;
}

void DeleteKey(platform::Registry& registry, const std::string& key)
{
    if (registry.keyExists(key) && !registry.deleteKey(key))
        throw platform::ERegistryException(
            Ansi("Impossible de retirer la clé ") + KeyName(registry, key) + " du registre : " + StoreProblem());
    registry.closeKey();
}

std::string CurrentFolder()
{
    std::error_code ec;
    const auto current = std::filesystem::current_path(ec);
    return ec ? std::string() : current.string();
}

// Every name the run may leave a temporary file for in folder.
std::vector<std::string> InstalledNames(const InstallScript& v)
{
    std::vector<std::string> names = v.programFiles;
    names.insert(names.end(), v.exampleFiles.begin(), v.exampleFiles.end());
    names.push_back(RecordName);
    names.push_back(InstalledInstaller);
    return names;
}

void RemoveStaleTemporaries(const std::string& folder, const InstallScript& v)
{
    for (const std::string& name : InstalledNames(v))
        platform::RemoveStaleTemporaries(platform::JoinPath(folder, SystemName(name)));
}

} // namespace

void CopyFileByBlocks(const std::string& source, const std::string& target)
{
    std::vector<char> buffer(8192);

    // Non-blocking, so that a pipe under that name cannot hang the run.
    platform::Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st { };
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw platform::EFOpenError(ShownPath(source));

    // Copying a file onto itself would empty it.
    struct stat existing { };
    if (::stat(target.c_str(), &existing) == 0 && existing.st_dev == st.st_dev && existing.st_ino == st.st_ino) return;

    // The permission bits go with the file, so that the installed programs run.
    ReplaceFile(target, static_cast<int>(st.st_mode & 07777), [&](platform::StagedFile& out) {
        for (;;) {
            ssize_t n = ReadBlock(in.get(), buffer.data(), buffer.size());
            if (n < 0) throw platform::Exception(Ansi("Erreur de lecture du fichier ") + ShownPath(source));
            if (n > 0 && !out.write(std::string_view(buffer.data(), static_cast<std::size_t>(n))))
                throw platform::Exception(Ansi("Erreur d'écriture du fichier ") + ShownPath(target));
            if (n < static_cast<ssize_t>(buffer.size())) break;
        }
    });
}

bool SameFolder(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty()) return false;
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && S_ISDIR(first.st_mode) && ::stat(b.c_str(), &second) == 0
        && S_ISDIR(second.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void WriteRegistryEntries(platform::Registry& registry, const InstallScript& v, const std::string& folder)
{
    if (!registry.setRootKey(platform::RegistryRoot::ClassesRoot))
        platform::ShowMessage("Erreur dans RootKey=HKEY_CLASSES_ROOT");
    ReportStoreDamage();
    const std::string className = v.extension + "file";
    WriteValue(registry, className + "\\Shell\\Open\\command", {{"", Stored(OpenCommand(folder, v.mainExecutable))}});
    WriteValue(registry, "." + v.extension, {{"", className}});
    WriteValue(registry, className + "\\DefaultIcon", {{"", Stored(platform::JoinPath(folder, SystemName(v.icon)))}});
    // The desktop's menu entry, which goes with the class.
    WriteValue(registry, className + "\\Desktop Entry",
        {{"Name", v.programName}, {"GenericName", MenuGenericName}, {"Comment", Ansi(MenuComment)},
            {"Categories", MenuCategories}, {"StartupWMClass", MenuWindowClass}});

    registry.setRootKey(platform::RegistryRoot::LocalMachine);
    WriteValue(registry, UninstallKey + v.programName,
        {{"DisplayName", v.programName}, {"UninstallString", Stored(UninstallCommand(folder))}});
    registry.setRootKey(platform::RegistryRoot::LocalMachine);
    WriteValue(registry, AppPathsKey + v.mainExecutable,
        {{"", Stored(platform::JoinPath(folder, SystemName(v.mainExecutable)))}, {"Path", Stored(folder)}});
}

void RemoveRegistryEntries(platform::Registry& registry, const InstallScript& v, const std::string& folder)
{
    if (!registry.setRootKey(platform::RegistryRoot::ClassesRoot))
        platform::ShowMessage("Erreur dans RootKey=HKEY_CLASSES_ROOT");
    const std::string fault = platform::Registry::StoreFault();
    if (!fault.empty())
        throw platform::ERegistryException(Ansi("Impossible de retirer les inscriptions du registre : ") + fault);
    ReportStoreDamage();

    // Only what still names this folder: the same program installed elsewhere since keeps its own.
    const std::string className = v.extension + "file";
    if (PathValueOf(registry, className + "\\Shell\\Open\\command", "") == OpenCommand(folder, v.mainExecutable))
        DeleteKey(registry, className);
    if (ValueOf(registry, "." + v.extension, "") == className && !registry.keyExists(className))
        DeleteKey(registry, "." + v.extension);
    registry.setRootKey(platform::RegistryRoot::LocalMachine);
    if (PathValueOf(registry, UninstallKey + v.programName, "UninstallString") == UninstallCommand(folder))
        DeleteKey(registry, UninstallKey + v.programName);
    registry.setRootKey(platform::RegistryRoot::LocalMachine);
    if (PathValueOf(registry, AppPathsKey + v.mainExecutable, "Path") == folder)
        DeleteKey(registry, AppPathsKey + v.mainExecutable);
}

void RunInstallation(const InstallationRequest& r, platform::Registry& registry, const Progress& progress)
{
    const std::string& folder = r.folder;
    if (!platform::DirectoryExists(folder)) {
        progress(Ansi("Création du répertoire ") + ShownPath(folder));
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec || !platform::DirectoryExists(folder))
            throw platform::Exception(Ansi("Impossible de créer le répertoire ") + ShownPath(folder));
    }
    // Also those of the example files, which a minimal installation does not copy.
    RemoveStaleTemporaries(folder, r.values);
    auto copyAll = [&](const platform::Lines& files) {
        for (const std::string& file : files) {
            progress("Copie du fichier : " + file);
            CopyFileByBlocks(
                platform::JoinPath(r.sourceFolder, SystemName(file)), platform::JoinPath(folder, SystemName(file)));
        }
    };
    copyAll(r.values.programFiles);
    if (r.complete) copyAll(r.values.exampleFiles);

    progress(Ansi("Ecriture des informations dans le registre"));
    WriteRegistryEntries(registry, r.values, folder);

    progress(Ansi("Préparation des informations de désinstallation"));
    InstallScript record = r.values;
    record.folder = folder;
    const std::string content = platform::JoinLinesCrLf(RecordLines(record));
    const std::string recordPath = platform::JoinPath(folder, RecordName);
    ReplaceFile(recordPath, -1, [&](platform::StagedFile& out) {
        if (!out.write(content))
            throw platform::Exception(Ansi("Erreur d'écriture du fichier ") + ShownPath(recordPath));
    });

    CopyFileByBlocks(r.installer, platform::JoinPath(folder, InstalledInstaller));
    progress(Ansi("Installation terminée avec succès"));
}

void RunUninstallation(
    const std::string& givenFolder, const InstallScript& record, platform::Registry& registry, const Progress& progress)
{
    // "/s" alone: the record was looked for at the root.
    const std::string folder = givenFolder.empty() ? std::string(1, platform::PathSeparator) : givenFolder;
    // The record's own folder serves only when it is this one: a record carried along with a
    // renamed folder still names the old place, where another installation may stand now.
    const bool registeredHere = SameFolder(record.folder, folder);
    if (CurrentFolder() == folder && ::chdir("..") != 0)
        throw platform::Exception(
            Ansi("Impossible de quitter le répertoire ") + ShownPath(folder) + Ansi(" pour son répertoire parent"));
    // A file already gone is no failure; one that stays is named at the end, not passed over.
    platform::Lines kept;
    auto remove = [&](const std::string& file) {
        const std::string path = platform::JoinPath(folder, SystemName(file));
        if (!platform::RemoveFile(path) && errno != ENOENT) kept.push_back(file);
    };
    RemoveStaleTemporaries(folder, record);
    for (const platform::Lines* files : {&record.programFiles, &record.exampleFiles})
        for (const std::string& file : *files) {
            progress("Effacement du fichier : " + file);
            remove(file);
        }

    std::string left;
    if (registeredHere) {
        progress(Ansi("Désinscription dans le registre..."));
        RemoveRegistryEntries(registry, record, record.folder);
    } else if (record.folder.empty()) {
        left = Ansi("\n\nLes inscriptions du registre n'ont pas été retirées : le fichier ") + RecordName
            + Ansi(" ne nomme aucun dossier");
    } else {
        left = Ansi("\n\nLes inscriptions du registre n'ont pas été retirées : le fichier ") + RecordName
            + Ansi(" a été écrit pour le dossier ") + ShownPath(record.folder);
    }
    // The record goes last: whenever the removal stops, a rerun finds it and finishes the work.
    remove(RecordName);
    if (!kept.empty()) {
        std::string names;
        for (const std::string& file : kept) names += (names.empty() ? "" : ", ") + file;
        left += Ansi("\n\nCes fichiers n'ont pu être effacés : ") + names;
    }
    progress(kept.empty() ? Ansi("Désinstallation terminée avec succès")
                          : Ansi("Désinstallation terminée, des fichiers restent"));
    platform::ShowMessage(Ansi("Il vous reste à détruire le fichier ") + InstalledInstaller + " dans le dossier "
        + ShownPath(folder) + Ansi(" ainsi que le répertoire ") + ShownPath(folder)
        + Ansi(" pour terminer la désinstallation") + left);
}

} // namespace install
