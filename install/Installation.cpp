#include "install/Installation.h"

#include "install/DesktopAssociations.h"
#include "platform/Cp1252.h"
#include "platform/DialogService.h"
#include "platform/ErrorGuard.h"
#include "platform/LineFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace install {

namespace {

using platform::Ansi;

const std::string UninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const std::string AppPathsKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

// What the desktop's menu shows of the program (the registry gives it to the desktop).
const char* const MenuGenericName = "Feuilles de monstres";
const char* const MenuComment
    = "Préparer les monstres d'une aventure : base de monstres, rencontres, trésors et feuilles à imprimer";
const char* const MenuCategories = "Game;RolePlaying;";
// The class of Quelor's windows, its application name: the desktop ties them to the entry.
const char* const MenuWindowClass = "quelor";
// The names the package gives the entry and the sheets' type, so that either way of installing
// makes the same entry and the same type.
const char* const MenuId = QUELOR_APP_ID;
const char* const SheetType = QUELOR_SHEET_TYPE;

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

// The parents of a key taken away, up to the first that holds anything else: they were made for it.
void DeleteEmptyParents(platform::Registry& registry, std::string key)
{
    for (auto cut = key.rfind('\\'); cut != std::string::npos && cut > 0; cut = key.rfind('\\')) {
        key.resize(cut);
        if (!registry.isEmptyKey(key)) break;
        DeleteKey(registry, key);
    }
}

// The changes of a run made as one: the store read once and written once, then the desktop
// brought in line with it once. `failure` begins the message of a store that cannot be read or
// written.
RegistryChange ChangeRegistry(
    platform::Registry& registry, const std::string& failure, const std::function<void()>& change)
{
    platform::RegistryBatch batch(registry);
    const bool placed = !platform::Registry::StorePath().empty();
    if (placed && !batch.readable()) throw platform::ERegistryException(failure + StoreProblem());
    // Lines of the store that did not read are kept as they are; the user is told once per run.
    if (const std::string damage = batch.damage(); !damage.empty())
        platform::ShowMessage("Attention : " + damage + ".");
    change();
    if (const std::string why = batch.commit(); !why.empty()) throw platform::ERegistryException(failure + why);
    RegistryChange done{batch.before(), {}};
    if (placed) done.desktopFault = SyncDesktop(batch.content());
    // The last entries taken away take the store with them.
    if (placed) platform::Registry::RemoveEmptyStore();
    return done;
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

// ---- What the registry is given ----

struct RegistryEntry {
    platform::RegistryRoot root;
    std::string key;
    std::vector<std::pair<std::string, std::string>> values;
};

std::vector<RegistryEntry> RegistryEntries(const InstallScript& v, const std::string& folder)
{
    using platform::RegistryRoot;
    const std::string className = v.extension + "file";
    return {
        {RegistryRoot::ClassesRoot, className + "\\Shell\\Open\\command",
            {{"", Stored(OpenCommand(folder, v.mainExecutable))}}},
        {RegistryRoot::ClassesRoot, "." + v.extension, {{"", className}}},
        {RegistryRoot::ClassesRoot, className + "\\DefaultIcon",
            {{"", Stored(platform::JoinPath(folder, SystemName(v.icon)))}}},
        // The desktop's menu entry, which goes with the class.
        {RegistryRoot::ClassesRoot, className + "\\Desktop Entry",
            {{"Name", v.programName}, {"GenericName", MenuGenericName}, {"Comment", Ansi(MenuComment)},
                {"Categories", MenuCategories}, {"StartupWMClass", MenuWindowClass}, {"Id", MenuId},
                {"MimeType", SheetType}}},
        {RegistryRoot::LocalMachine, UninstallKey + v.programName,
            {{"DisplayName", v.programName}, {"UninstallString", Stored(UninstallCommand(folder))}}},
        {RegistryRoot::LocalMachine, AppPathsKey + v.mainExecutable,
            {{"", Stored(platform::JoinPath(folder, SystemName(v.mainExecutable)))}, {"Path", Stored(folder)}}},
    };
}

// At most what the entries add to the store: each key, the parents it makes and its values.
std::size_t RegistryGrowth(const std::vector<RegistryEntry>& entries)
{
    platform::RegistryContent content;
    for (const RegistryEntry& e : entries) {
        for (std::size_t end = 0; end != std::string::npos;) {
            end = e.key.find('\\', end + 1);
            content.keys.push_back({std::string(platform::RootName(e.root)) + "\\" + e.key.substr(0, end), {}, {}});
        }
        content.keys.back().values = e.values;
    }
    return platform::FormatRegistry(content).size();
}

// ---- Before anything is copied ----

// "340 Ko", "12,5 Mo": rounded up for what is needed, down for what is left.
std::string SizeText(std::uintmax_t bytes, bool up)
{
    const std::uintmax_t unit = bytes < (std::uintmax_t{1} << 20) ? 1024 : (std::uintmax_t{1} << 20) / 10;
    const std::uintmax_t count = (bytes + (up ? unit - 1 : 0)) / unit;
    if (unit == 1024) return std::to_string(count) + " Ko";
    return std::to_string(count / 10) + "," + std::to_string(count % 10) + " Mo";
}

// The folders of path that do not exist yet, the deepest first.
std::vector<std::string> MissingFolders(const std::string& path)
{
    std::vector<std::string> missing;
    for (std::string at = path; !at.empty() && at != "/" && !platform::DirectoryExists(at);) {
        missing.push_back(at);
        at = platform::DirectoryOf(at);
    }
    return missing;
}

// The copies, the record and the installer must fit on the folder's disk: a copy goes in beside
// the file it replaces, so each one counts whole.
void CheckRoom(const InstallationRequest& r, const std::string& content)
{
    const std::vector<std::string> missing = MissingFolders(r.folder);
    std::string existing = missing.empty() ? r.folder : platform::DirectoryOf(missing.back());
    if (existing.empty()) existing = "/";
    struct statvfs disk { };
    if (::statvfs(existing.c_str(), &disk) != 0 || disk.f_frsize == 0) return;
    const std::uintmax_t block = disk.f_frsize;
    auto footprint = [&](std::uintmax_t size) { return (size + block - 1) / block * block + block; };
    std::uintmax_t need = footprint(content.size());
    auto add = [&](const std::string& source, const std::string& target) {
        struct stat from {
        }, to{};
        if (::stat(source.c_str(), &from) != 0 || !S_ISREG(from.st_mode)) return; // its copy will say so
        if (::stat(target.c_str(), &to) == 0 && to.st_dev == from.st_dev && to.st_ino == from.st_ino) return;
        need += footprint(static_cast<std::uintmax_t>(from.st_size));
    };
    auto addAll = [&](const platform::Lines& files) {
        for (const std::string& file : files)
            add(platform::JoinPath(r.sourceFolder, SystemName(file)), platform::JoinPath(r.folder, SystemName(file)));
    };
    addAll(r.values.programFiles);
    if (r.complete) addAll(r.values.exampleFiles);
    add(r.installer, platform::JoinPath(r.folder, InstalledInstaller));
    const std::uintmax_t free = (::geteuid() == 0 ? disk.f_bfree : disk.f_bavail) * block;
    if (need > free)
        throw platform::Exception(Ansi("Il n'y a pas assez de place sur le disque pour installer le programme dans ")
            + ShownPath(r.folder) + " : il faut " + SizeText(need, true) + ", il en reste " + SizeText(free, false)
            + ". " + Ansi("Rien n'a été installé"));
}

// ---- Undoing a run that could not be registered ----

struct Undo {
    std::string folder;
    std::vector<std::string> createdFolders; // the deepest first
    platform::Lines added, replaced; // the files copied, by whether one was there before
    std::optional<platform::Registry::Snapshot> registry;
};

std::string JoinedNames(const platform::Lines& names)
{
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// Takes away what the run brought in: the registry as it was, the copied files that were not
// there before, the folders it made. Says what was done and what could not be.
std::string UndoInstallation(const Undo& undo)
{
    std::string registry;
    if (undo.registry && platform::Registry::Restore(*undo.registry)) {
        // The desktop follows the store back.
        SyncDesktop(
            undo.registry->existed ? platform::ParseRegistry(undo.registry->bytes) : platform::RegistryContent{});
    } else if (undo.registry) {
        const std::string why = platform::Registry::WriteProblem(0);
        registry
            = Ansi("\n\nLe registre n'a pu être remis comme avant") + (why.empty() ? std::string() : " : " + why) + ".";
    }
    platform::Lines kept;
    for (const std::string& file : undo.added)
        if (!platform::RemoveFile(platform::JoinPath(undo.folder, SystemName(file))) && errno != ENOENT)
            kept.push_back(file);
    bool folderGone = false;
    for (const std::string& folder : undo.createdFolders) {
        if (::rmdir(folder.c_str()) != 0) break;
        folderGone = folderGone || folder == undo.folder;
    }
    platform::Lines done;
    if (folderGone)
        done.push_back(Ansi("le dossier ") + ShownPath(undo.folder) + Ansi(" et les fichiers copiés ont été retirés"));
    else if (!undo.added.empty())
        done.push_back(Ansi("les fichiers copiés dans ") + ShownPath(undo.folder) + Ansi(" ont été retirés"));
    if (registry.empty()) done.push_back(Ansi("le registre est tel qu'avant"));
    std::string text = Ansi("\n\nL'installation est annulée") + (done.empty() ? "" : " : " + JoinedNames(done)) + ".";
    if (!undo.replaced.empty())
        text += Ansi("\n\nCes fichiers, qui s'y trouvaient déjà, ont été remplacés par ceux du programme : ")
            + JoinedNames(undo.replaced) + ".";
    if (!kept.empty()) text += Ansi("\n\nCes fichiers copiés n'ont pu être retirés : ") + JoinedNames(kept) + ".";
    return text + registry;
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

RegistryChange WriteRegistryEntries(platform::Registry& registry, const InstallScript& v, const std::string& folder)
{
    if (!registry.setRootKey(platform::RegistryRoot::ClassesRoot))
        platform::ShowMessage("Erreur dans RootKey=HKEY_CLASSES_ROOT");
    return ChangeRegistry(registry, Ansi("Impossible d'inscrire le programme dans le registre : "), [&] {
        for (const RegistryEntry& entry : RegistryEntries(v, folder)) {
            if (entry.root != registry.rootKey()) registry.setRootKey(entry.root);
            WriteValue(registry, entry.key, entry.values);
        }
    });
}

RegistryChange RemoveRegistryEntries(platform::Registry& registry, const InstallScript& v, const std::string& folder)
{
    if (!registry.setRootKey(platform::RegistryRoot::ClassesRoot))
        platform::ShowMessage("Erreur dans RootKey=HKEY_CLASSES_ROOT");
    return ChangeRegistry(registry, Ansi("Impossible de retirer les inscriptions du registre : "), [&] {
        // Only what still names this folder: the same program installed elsewhere since keeps its own.
        const std::string className = v.extension + "file";
        if (PathValueOf(registry, className + "\\Shell\\Open\\command", "") == OpenCommand(folder, v.mainExecutable))
            DeleteKey(registry, className);
        if (ValueOf(registry, "." + v.extension, "") == className && !registry.keyExists(className))
            DeleteKey(registry, "." + v.extension);
        registry.setRootKey(platform::RegistryRoot::LocalMachine);
        if (PathValueOf(registry, UninstallKey + v.programName, "UninstallString") == UninstallCommand(folder))
            DeleteKey(registry, UninstallKey + v.programName);
        DeleteEmptyParents(registry, UninstallKey + v.programName);
        registry.setRootKey(platform::RegistryRoot::LocalMachine);
        if (PathValueOf(registry, AppPathsKey + v.mainExecutable, "Path") == folder)
            DeleteKey(registry, AppPathsKey + v.mainExecutable);
        DeleteEmptyParents(registry, AppPathsKey + v.mainExecutable);
    });
}

void RunInstallation(const InstallationRequest& r, platform::Registry& registry, const Progress& progress)
{
    const std::string& folder = r.folder;
    InstallScript record = r.values;
    record.folder = folder;
    const std::string content = platform::JoinLinesCrLf(RecordLines(record));

    // What the run will write is tried first, so that it does not stop half-way for want of it.
    if (const std::string problem = platform::Registry::WriteProblem(RegistryGrowth(RegistryEntries(r.values, folder)));
        !problem.empty())
        throw platform::Exception(Ansi("Le programme ne peut être inscrit dans le registre : ") + problem + ". "
            + Ansi("Rien n'a été installé"));
    CheckRoom(r, content);

    Undo undo;
    undo.folder = folder;
    undo.createdFolders = MissingFolders(folder);
    if (!undo.createdFolders.empty()) {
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
            const std::string target = platform::JoinPath(folder, SystemName(file));
            struct stat there { };
            const bool existed = ::lstat(target.c_str(), &there) == 0;
            CopyFileByBlocks(platform::JoinPath(r.sourceFolder, SystemName(file)), target);
            if (std::find(undo.added.begin(), undo.added.end(), file) == undo.added.end())
                (existed ? undo.replaced : undo.added).push_back(file);
        }
    };
    copyAll(r.values.programFiles);
    if (r.complete) copyAll(r.values.exampleFiles);

    // Without its entries and its record the copies could not be taken away: either fails, the
    // run is undone.
    std::string desktopFault;
    try {
        progress(Ansi("Ecriture des informations dans le registre"));
        // Not written, the store is as it was: only a store that took the entries is put back.
        RegistryChange registered = WriteRegistryEntries(registry, r.values, folder);
        undo.registry = std::move(registered.before);
        desktopFault = std::move(registered.desktopFault);

        progress(Ansi("Préparation des informations de désinstallation"));
        const std::string recordPath = platform::JoinPath(folder, RecordName);
        ReplaceFile(recordPath, -1, [&](platform::StagedFile& out) {
            if (!out.write(content))
                throw platform::Exception(Ansi("Erreur d'écriture du fichier ") + ShownPath(recordPath));
        });
    } catch (const platform::Exception& e) {
        throw platform::Exception(platform::UncaughtErrorText(e.message()) + UndoInstallation(undo));
    }

    CopyFileByBlocks(r.installer, platform::JoinPath(folder, InstalledInstaller));
    progress(Ansi("Installation terminée avec succès"));
    // Once, for every change of the registry that met it.
    if (!desktopFault.empty())
        platform::ShowMessage(Ansi("Le programme est installé, mais le bureau n'a pu recevoir l'association des "
                                   "fichiers .")
            + r.values.extension + " : " + desktopFault + Ansi(". Ils ne s'ouvriront peut-être pas d'un double clic."));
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
