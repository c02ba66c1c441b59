#include "common/Backup.h"

#include "platform/Cp1252.h"
#include "platform/DialogService.h"
#include "platform/LineFile.h"

std::string BackupPathOf(const std::string& path)
{
    auto slash = path.rfind(platform::PathSeparator);
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    auto dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart) return path + ".BAK";
    return path.substr(0, dot) + ".BAK";
}

void BackupDataFile(const std::string& path)
{
    if (!platform::FileExists(path)) return;
    const std::string backup = BackupPathOf(path);
    platform::ShowMessage(
        platform::Ansi("Sauvegarde du fichier ") + platform::ShownPath(path) + " en " + platform::ShownPath(backup));
    if (!platform::FileExists(path)) return;
    // A copy, not a rename: the data file must never be missing under its own name. The copy
    // replaces the old backup in one step, so a copy that fails keeps it.
    try {
        platform::WriteWholeFile(backup, platform::ReadWholeFile(path));
    } catch (const std::exception&) {
        platform::MessageDlg(platform::Ansi("Impossible de créer le fichier ") + platform::ShownPath(backup),
            platform::MsgKind::Error, platform::mbOK);
    }
}

void SaveDataFile(const std::string& path, const std::vector<std::string>& lines)
{
    platform::StagedFile staged(path, platform::JoinLinesCrLf(lines));
    BackupDataFile(path);
    staged.commit();
}
