#pragma once
// The installation and the removal, without windows: each step reports its text first.
#include "install/Script.h"
#include "platform/Registry.h"

#include <functional>
#include <string>

namespace install {

using Progress = std::function<void(const std::string& text)>;

// Copies one file in blocks of 8192 bytes; the copy keeps the source's permission bits and gets
// the current time. The target is replaced only once the copy is whole; a target that is the
// source itself is left as it is. Throws "Ne peut ouvrir le fichier <source>" or
// "Ne peut créer le fichier <target>" (platform::EFOpenError, platform::EFCreateError).
void CopyFileByBlocks(const std::string& source, const std::string& target);

// The document association, the uninstall entry and the application path of the program
// installed in folder. Throws platform::ERegistryException when a value cannot be written.
void WriteRegistryEntries(platform::Registry& registry, const InstallScript& values, const std::string& folder);
// Deletes the keys that WriteRegistryEntries made; missing keys are passed over.
void RemoveRegistryEntries(platform::Registry& registry, const InstallScript& values);

struct InstallationRequest {
    InstallScript values;    // from the script
    std::string folder;      // the folder the user confirmed, as InstallationFolder() gives it
    bool complete = true;    // the example files too
    std::string sourceFolder; // where the listed files are
    std::string installer;   // the installer's own executable, copied as "Install"
};

// Folder, program files, example files (complete only), registry, uninstall record, installer.
// Stops at the first error; what was done stays.
void RunInstallation(const InstallationRequest& request, platform::Registry& registry, const Progress& progress);

// Deletes the listed files and the record in record.folder (files that cannot be deleted are
// passed over), removes the registry entries and says what is left to delete.
void RunUninstallation(const InstallScript& record, platform::Registry& registry, const Progress& progress);

} // namespace install
