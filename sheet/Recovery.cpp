#include "sheet/Recovery.h"

#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "sheet/Cards.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first line of a copy; the second names the sheet file (UTF-8), the sheet follows.
constexpr std::string_view Header = "QUELOR-RECUPERATION 1";
constexpr std::string_view Prefix = "feuille-";
constexpr std::string_view Suffix = ".rec";
// A copy set aside keeps its name with this in place of Suffix: no start looks at it again.
constexpr std::string_view AsideSuffix = ".ecartee";
// The two first lines are read within this many bytes: the header and a path.
constexpr std::size_t HeaderReadBytes = 8192;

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

std::string CopyNamed(const std::string& path)
{
    return platform::Ansi("La copie de secours ") + platform::ShownPath(path);
}

// The sheet's bytes a copy may hold: those of the largest sheet the program opens.
std::string TooLarge(const std::string& path)
{
    return CopyNamed(path) + " est trop grande (" + platform::SizeLimitText(platform::MaxDataFileBytes) + ")";
}

// Reads the two first lines of a copy; false when it does not start as a copy does.
bool ReadHeader(const std::string& path, RecoveredSheet& copy)
{
    platform::Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return false;
    std::string start(HeaderReadBytes, '\0');
    std::size_t used = 0;
    while (used < start.size()) {
        const ssize_t n = ::read(fd.get(), start.data() + used, start.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        used += static_cast<std::size_t>(n);
    }
    start.resize(used);
    const std::string first = std::string(Header) + "\r\n";
    if (start.compare(0, first.size(), first) != 0) return false;
    const std::size_t end = start.find("\r\n", first.size());
    if (end == std::string::npos) return false;
    copy.belongsTo = start.substr(first.size(), end - first.size());
    copy.headerBytes = end + 2;
    return true;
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
    // Each run writes its copy under its own name: the writer's rule for the temporary files of
    // one target never meets those of a run killed while writing.
    platform::RemoveStaleTemporariesIn(folder_);
    std::vector<RecoveredSheet> found;
    const QFileInfoList entries = QDir(QString::fromStdString(folder_))
                                      .entryInfoList({QStringLiteral("feuille-*.rec")}, QDir::Files, QDir::Time);
    for (const QFileInfo& entry : entries) {
        const long pid = PidOfName(entry.fileName().toStdString());
        if (pid == 0 || Running(pid)) continue;
        RecoveredSheet copy;
        copy.path = entry.filePath().toStdString();
        copy.modified = entry.lastModified();
        // The size first: a copy is read only when it can be a sheet the program opens.
        const auto size = static_cast<std::size_t>(std::max<qint64>(entry.size(), 0));
        if (!ReadHeader(copy.path, copy))
            copy.fault = CopyNamed(copy.path) + platform::Ansi(" ne commence pas comme une copie de secours de Quelor");
        else if (size > platform::MaxDataFileBytes + copy.headerBytes)
            copy.fault = TooLarge(copy.path);
        found.push_back(std::move(copy));
    }
    return found;
}

platform::Lines SheetRecovery::ReadSheet(const RecoveredSheet& copy)
{
    platform::Lines lines;
    try {
        // The header's two lines, then at most a full sheet.
        lines = platform::ReadDataLines(copy.path, MaxSheetCards + 2, platform::MaxDataFileBytes + copy.headerBytes);
    } catch (const platform::EFileTooLarge&) {
        struct stat st { };
        if (::stat(copy.path.c_str(), &st) == 0
            && static_cast<std::size_t>(st.st_size) > platform::MaxDataFileBytes + copy.headerBytes)
            throw platform::Exception(TooLarge(copy.path));
        throw platform::Exception(CopyNamed(copy.path) + " tient plus de " + platform::GroupedNumber(MaxSheetCards)
            + platform::Ansi(" monstres, plus qu'une feuille n'en peut tenir"));
    } catch (const platform::EFOpenError&) {
        throw platform::Exception(CopyNamed(copy.path) + platform::Ansi(" ne peut pas être lue"));
    }
    if (lines.size() < 2 || lines[0] != Header)
        throw platform::Exception(
            CopyNamed(copy.path) + platform::Ansi(" ne commence pas comme une copie de secours de Quelor"));
    lines.erase(lines.begin(), lines.begin() + 2);
    if (!LooksLikeSheet(lines))
        throw platform::Exception(CopyNamed(copy.path) + platform::Ansi(" n'est pas une feuille de monstres"));
    return lines;
}

std::string SheetRecovery::SetAside(const RecoveredSheet& copy, const std::string& fault)
{
    const std::string stem = copy.path.substr(0, copy.path.size() - std::min(copy.path.size(), Suffix.size()));
    for (int n = 1; n < 100; ++n) {
        const std::string aside = stem + std::string(AsideSuffix) + (n > 1 ? "-" + std::to_string(n) : "");
        // A link, then the old name away: a copy set aside before under that name stays. In a
        // folder without hard links, renamed when nothing has that name.
        bool moved = ::link(copy.path.c_str(), aside.c_str()) == 0;
        if (moved) {
            ::unlink(copy.path.c_str());
        } else if (errno != EEXIST) {
            struct stat st { };
            moved = ::lstat(aside.c_str(), &st) != 0 && ::rename(copy.path.c_str(), aside.c_str()) == 0;
            if (!moved) break;
        }
        if (moved)
            return fault + platform::Ansi(" ; elle est mise de côté sous le nom ")
                + platform::ShownPath(platform::FileNameOf(aside)) + ".";
    }
    return fault + platform::Ansi(" ; elle est gardée telle quelle.");
}

void SheetRecovery::Discard(const RecoveredSheet& copy) { ::unlink(copy.path.c_str()); }
