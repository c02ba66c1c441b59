/*
 * Keeps one recovery file for each running program, named after its pid, and finds those whose
 * program has ended. Write fills the file in three parts, header, sheet file name and sheet lines,
 * and Orphans reads them back in that order, skipping what does not fit. Both paths are fixed at
 * construction, which touches no disk.
 */
#include "sheet/Recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first line of a copy; the second names the sheet file (UTF-8), the sheet follows.
constexpr std::string_view Header = "QUELOR-RECUPERATION 1";
// Orphans repeats this prefix and suffix in its file filter, so they must change together.
constexpr std::string_view Prefix = "feuille-";
constexpr std::string_view Suffix = ".rec";

std::string CopyName(long pid) { return std::string(Prefix) + std::to_string(pid) + std::string(Suffix); }

// The pid a copy's name carries; 0 when the name is not one of ours.
long PidOfName(std::string_view name)
{
    // The length must exceed both parts together, so "feuille-.rec", with no digits, is refused.
    if (name.size() <= Prefix.size() + Suffix.size() || name.substr(0, Prefix.size()) != Prefix
        || name.substr(name.size() - Suffix.size()) != Suffix)
        return 0;
    const std::string_view digits = name.substr(Prefix.size(), name.size() - Prefix.size() - Suffix.size());
    long pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // Parsing must consume all the digits: "12a" stops early and gives 0, as do an overflow and a
    // negative number.
    return error == std::errc() && end == digits.data() + digits.size() && pid > 0 ? pid : 0;
}

// Signal 0 delivers nothing and only tests that the process exists; EPERM means it exists but
// belongs to another user. The pid must be positive, since kill takes 0 and negative values as
// process groups.
bool Running(long pid)
{
    if (pid == static_cast<long>(getpid())) return true;
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

SheetRecovery::SheetRecovery(std::string folder)
    : folder_(std::move(folder))
    , own_(folder_ + "/" + CopyName(static_cast<long>(getpid())))
{
}

std::string SheetRecovery::DefaultFolder()
{
    return (QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/recuperation"))
        .toStdString();
}

void SheetRecovery::Write(const std::string& belongsTo, const platform::Lines& sheet)
{
    // Owner-only: the copy holds the user's unsaved work.
    QDir().mkpath(QString::fromStdString(folder_));
    ::chmod(folder_.c_str(), 0700);
    std::string content(Header);
    // An empty belongsTo still takes up its line, so the sheet starts at the third line either
    // way.
    content += "\r\n" + belongsTo + "\r\n";
    content += platform::JoinLinesCrLf(sheet);
    platform::WriteNativeFile({own_, {}}, content, {platform::TargetRule::OwnFile, 0600});
}

// The result is ignored, so having no copy to remove is not an error.
void SheetRecovery::Remove() { ::unlink(own_.c_str()); }

std::vector<RecoveredSheet> SheetRecovery::Orphans() const
{
    std::vector<RecoveredSheet> found;
    const QFileInfoList entries = QDir(QString::fromStdString(folder_))
                                      .entryInfoList({QStringLiteral("feuille-*.rec")}, QDir::Files, QDir::Time);
    for (const QFileInfo& entry : entries) {
        const long pid = PidOfName(entry.fileName().toStdString());
        // Running is true for our own pid, so this program's copy is never offered as an orphan.
        if (pid == 0 || Running(pid)) continue;
        // A copy is never larger than the largest sheet the program opens.
        if (entry.size() > static_cast<qint64>(platform::MaxDataFileBytes)) continue;
        RecoveredSheet copy;
        copy.path = entry.filePath().toStdString();
        copy.modified = entry.lastModified();
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = file.readAll();
        platform::Lines lines = platform::SplitLines(std::string_view(bytes.constData(), bytes.size()));
        if (lines.size() < 2 || lines[0] != Header) continue;
        copy.belongsTo = lines[1];
        copy.lines.assign(std::make_move_iterator(lines.begin() + 2), std::make_move_iterator(lines.end()));
        found.push_back(std::move(copy));
    }
    return found;
}

void SheetRecovery::Discard(const RecoveredSheet& copy) { ::unlink(copy.path.c_str()); }
