#pragma once
// The installation and the removal, without windows: each step reports its text first.
#include "install/Script.h"
#include "platform/Registry.h"

#include <functional>
#include <optional>
#include <string>

namespace install {

using Progress = std::function<void(const std::string& text)>;

// Paths are the system's (UTF-8 bytes); messages show them in Windows-1252.

// Copies one file in blocks of 8192 bytes; the copy keeps the source's permission bits and gets
// the current time. The copy is made under a temporary name beside the target and renamed over
// it once whole, so a link in the target's place is replaced, never written through; temporary
// files that killed copies to the same target left are removed first. A target that is the
// source itself is left as it is. Throws "Ne peut ouvrir le fichier <source>" or
// "Ne peut créer le fichier <target>" (platform::EFOpenError, platform::EFCreateError).
void CopyFileByBlocks(const std::string& source, const std::string& target);

// True when both name one existing folder, however each is spelt.
bool SameFolder(const std::string& a, const std::string& b);

// What a change of the registry leaves: the store as it was before it, and the files of the
// document association that the desktop could not take (the end of a French sentence).
struct RegistryChange {
    std::optional<platform::Registry::Snapshot> before;
    std::string desktopFault;
};

// The document association, the uninstall entry and the application path of the program
// installed in folder, written to the store at once, then given to the desktop. Throws
// platform::ERegistryException when the store cannot be read or written, and leaves it as it was
// (a registry without a place is only reported, in a plain box).
RegistryChange WriteRegistryEntries(
    platform::Registry& registry, const InstallScript& values, const std::string& folder);
// Deletes the keys that WriteRegistryEntries made for folder, those that still name it, at once:
// keys that another installation has taken over since, and missing keys, are passed over. Then
// the desktop is brought in line with the store, also when no key was left to delete, so that a
// rerun finishes what a killed removal left. Throws platform::ERegistryException when the store
// cannot be read or rewritten.
RegistryChange RemoveRegistryEntries(
    platform::Registry& registry, const InstallScript& values, const std::string& folder);

struct InstallationRequest {
    InstallScript values; // from the script
    std::string folder; // the folder the user confirmed, as InstallationFolder() gives it
    bool complete = true; // the example files too
    std::string sourceFolder; // where the listed files are
    std::string installer; // the installer's own executable, copied as "Install"
};

// Folder, program files, example files (complete only), registry, uninstall record, installer.
// Whether the registry can be written and the copies fit on the folder's disk is tried before
// anything is done. Stops at the first error: what was done stays, but for a registry or a record
// that still cannot be written, which undoes the run (the copies that were not there before, the
// folders made, the registry as it was) and says so in the error. An association that the desktop
// could not take is told once, in a plain box at the end.
void RunInstallation(const InstallationRequest& request, platform::Registry& registry, const Progress& progress);

// Deletes the listed files in folder, the one where the record was found (files that cannot be
// deleted are named at the end, those already gone are no failure), with the temporary files of
// killed installations; then the registry entries, only when the record was written for that very
// folder; then the record itself, so that a removal stopped at any point is finished by a rerun.
// The end message says what is left to delete.
void RunUninstallation(
    const std::string& folder, const InstallScript& record, platform::Registry& registry, const Progress& progress);

} // namespace install
