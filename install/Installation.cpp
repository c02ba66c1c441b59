#include "install/Installation.h"

#include "platform/Cp1252.h"
#include "platform/DialogService.h"
#include "platform/LineFile.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace install {

namespace {

using platform::Ansi;

const std::string UninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const std::string AppPathsKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

// Closes a descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool reset()
    {
        bool ok = fd_ < 0 || ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

// Removes the temporary copy unless it was taken over.
struct TemporaryFile {
    std::string path;
    ~TemporaryFile()
    {
        if (!path.empty()) ::unlink(path.c_str());
    }
};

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

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void WriteValue(platform::Registry& registry, const std::string& key,
                const std::vector<std::pair<std::string, std::string>>& values)
{
    // A key that cannot be opened is passed over, as the shell's own entries would be.
    if (!registry.openKey(key, true)) return;
    for (const auto& [name, value] : values) registry.writeString(name, value);
    registry.closeKey();
}

void DeleteIfPresent(platform::Registry& registry, const std::string& key)
{
    if (registry.keyExists(key)) registry.deleteKey(key);
    registry.closeKey();
}

std::string CurrentFolder()
{
    std::error_code ec;
    const auto current = std::filesystem::current_path(ec);
    return ec ? std::string() : platform::Utf8ToCp1252(current.string());
}

} // namespace

void CopyFileByBlocks(const std::string& source, const std::string& target)
{
    std::vector<char> buffer(8192);
    const std::string from = platform::NativePath(source);
    const std::string to = platform::NativePath(target);

    // Non-blocking, so that a pipe under that name cannot hang the run.
    Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) throw platform::EFOpenError(source);

    // Copying a file onto itself would empty it.
    struct stat existing {};
    if (::stat(to.c_str(), &existing) == 0 && existing.st_dev == st.st_dev && existing.st_ino == st.st_ino) return;

    const auto slash = to.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : to.substr(0, slash);
    const std::string base = slash == std::string::npos ? to : to.substr(slash + 1);
    if (base.empty()) throw platform::EFCreateError(target);
    TemporaryFile temporary;
    std::string pattern = dir + "/." + base.substr(0, 180) + ".XXXXXX";
    Fd out(::mkstemp(pattern.data()));
    if (out.get() < 0) throw platform::EFCreateError(target);
    temporary.path = pattern;

    for (;;) {
        ssize_t n = ReadBlock(in.get(), buffer.data(), buffer.size());
        if (n < 0) throw platform::Exception(Ansi("Erreur de lecture du fichier ") + source);
        if (n > 0 && !WriteAll(out.get(), buffer.data(), static_cast<std::size_t>(n)))
            throw platform::Exception(Ansi("Erreur d'écriture du fichier ") + target);
        if (n < static_cast<ssize_t>(buffer.size())) break;
    }
    // The permission bits go with the file, so that the installed programs run.
    if (::fchmod(out.get(), st.st_mode & 07777) != 0 || !out.reset())
        throw platform::Exception(Ansi("Erreur d'écriture du fichier ") + target);
    if (::rename(temporary.path.c_str(), to.c_str()) != 0) throw platform::EFCreateError(target);
    temporary.path.clear();
}

void WriteRegistryEntries(platform::Registry& registry, const InstallScript& v, const std::string& folder)
{
    if (!registry.setRootKey(platform::RegistryRoot::ClassesRoot))
        platform::ShowMessage("Erreur dans RootKey=HKEY_CLASSES_ROOT");
    const std::string className = v.extension + "file";
    WriteValue(registry, className + "\\Shell\\Open\\command", {{"", OpenCommand(folder, v.mainExecutable)}});
    WriteValue(registry, "." + v.extension, {{"", className}});
    WriteValue(registry, className + "\\DefaultIcon", {{"", platform::JoinPath(folder, v.icon)}});

    registry.setRootKey(platform::RegistryRoot::LocalMachine);
    WriteValue(registry, UninstallKey + v.programName,
               {{"DisplayName", v.programName}, {"UninstallString", UninstallCommand(folder)}});
    registry.setRootKey(platform::RegistryRoot::LocalMachine);
    WriteValue(registry, AppPathsKey + v.mainExecutable,
               {{"", platform::JoinPath(folder, v.mainExecutable)}, {"Path", folder}});
}

void RemoveRegistryEntries(platform::Registry& registry, const InstallScript& v)
{
    if (!registry.setRootKey(platform::RegistryRoot::ClassesRoot))
        platform::ShowMessage("Erreur dans RootKey=HKEY_CLASSES_ROOT");
    DeleteIfPresent(registry, v.extension + "file");
    DeleteIfPresent(registry, "." + v.extension);
    registry.setRootKey(platform::RegistryRoot::LocalMachine);
    DeleteIfPresent(registry, UninstallKey + v.programName);
    registry.setRootKey(platform::RegistryRoot::LocalMachine);
    DeleteIfPresent(registry, AppPathsKey + v.mainExecutable);
}

void RunInstallation(const InstallationRequest& r, platform::Registry& registry, const Progress& progress)
{
    const std::string& folder = r.folder;
    if (!platform::DirectoryExists(folder)) {
        progress(Ansi("Création du répertoire ") + folder);
        std::error_code ec;
        std::filesystem::create_directories(platform::NativePath(folder), ec);
        if (ec || !platform::DirectoryExists(folder))
            throw platform::Exception(Ansi("Impossible de créer le répertoire ") + folder);
    }
    auto copyAll = [&](const platform::Lines& files) {
        for (const std::string& file : files) {
            progress("Copie du fichier : " + file);
            CopyFileByBlocks(platform::JoinPath(r.sourceFolder, file), platform::JoinPath(folder, file));
        }
    };
    copyAll(r.values.programFiles);
    if (r.complete) copyAll(r.values.exampleFiles);

    progress(Ansi("Ecriture des informations dans le registre"));
    WriteRegistryEntries(registry, r.values, folder);

    progress(Ansi("Préparation des informations de désinstallation"));
    InstallScript record = r.values;
    record.folder = folder;
    platform::WriteLines(platform::JoinPath(folder, RecordName), RecordLines(record));

    CopyFileByBlocks(r.installer, platform::JoinPath(folder, InstalledInstaller));
    progress(Ansi("Installation terminée avec succès"));
}

void RunUninstallation(const InstallScript& record, platform::Registry& registry, const Progress& progress)
{
    const std::string& folder = record.folder;
    if (CurrentFolder() == folder && ::chdir("..") != 0)
        throw platform::Exception(Ansi("Impossible de quitter le répertoire ") + folder
                                  + Ansi(" pour son répertoire parent"));
    auto removeAll = [&](const platform::Lines& files) {
        for (const std::string& file : files) {
            progress("Effacement du fichier : " + file);
            platform::RemoveFile(platform::JoinPath(folder, file));
        }
    };
    removeAll(record.programFiles);
    removeAll(record.exampleFiles);
    platform::RemoveFile(folder + "/" + RecordName);

    progress(Ansi("Désinscription dans le registre..."));
    RemoveRegistryEntries(registry, record);
    progress(Ansi("Désinstallation terminée avec succès"));
    platform::ShowMessage(Ansi("Il vous reste à détruire le fichier ") + InstalledInstaller + " dans le dossier "
                          + folder + Ansi(" ainsi que le répertoire ") + folder
                          + Ansi(" pour terminer la désinstallation"));
}

} // namespace install
