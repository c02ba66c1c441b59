/*
 * Decides where a data file is read from and where its edited version is written. Both choices
 * turn on whether the program directory is writable, asked afresh at each call, so the two setters
 * must run before the lookups.
 */
#include "common/DataFiles.h"

#include "platform/LineFile.h"

#include <unistd.h>

// ---- Program directory -----------------------------------------------------------------------

namespace {
// A local static is built at first use, so it is ready even for code that runs during static
// initialisation.
std::string& ProgramDirectoryStore()
{
    static std::string directory;
    return directory;
}

struct DataFolderStore {
    std::string user;
    std::vector<std::string> system;
};
DataFolderStore& DataFolders()
{
    static DataFolderStore folders;
    return folders;
}

// Creating a file in a folder takes both write and search permission.
bool FolderWritable(const std::string& folder) { return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0; }
} // namespace

const std::string& ProgramDirectory() { return ProgramDirectoryStore(); }

void SetDataFolders(const std::string& userFolder, const std::vector<std::string>& systemFolders)
{
    DataFolders() = {userFolder, systemFolders};
}

std::string DataFilePath(const std::string& name)
{
    const DataFolderStore& folders = DataFolders();
    std::vector<std::string> order;
    // Writable gives program, user, system; otherwise user, program, system. The first folder
    // holding the file wins.
    const bool portable = FolderWritable(ProgramDirectory());
    if (!portable && !folders.user.empty()) order.push_back(folders.user);
    order.push_back(ProgramDirectory());
    if (portable && !folders.user.empty()) order.push_back(folders.user);
    order.insert(order.end(), folders.system.begin(), folders.system.end());
    for (const std::string& folder : order) {
        const std::string path = platform::JoinPath(folder, name);
        if (platform::FileExists(path)) return path;
    }
    return platform::JoinPath(ProgramDirectory(), name);
}

std::string DataFileTarget(const std::string& path)
{
    // Never into the system's folders, even for a user who could write there: they belong to the
    // package.
    const std::string& user = DataFolders().user;
    const std::string folder = platform::DirectoryOf(path);
    // Folders are compared as text, so both must be spelled alike.
    if (user.empty() || folder == user || (folder == ProgramDirectory() && FolderWritable(folder))) return path;
    platform::MakeFolders(user);
    return platform::JoinPath(user, platform::FileNameOf(path));
}

void SetProgramDirectory(const std::string& directory)
{
    std::string d = directory;
    while (d.size() > 1 && d.back() == platform::PathSeparator) d.pop_back();
    ProgramDirectoryStore() = d;
}
