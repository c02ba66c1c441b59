#include "platform/LineFile.h"

#include "platform/Cp1252.h"
#include "platform/Errors.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <dirent.h>
#include <signal.h>
#include <fcntl.h>
#include <limits.h>
#include <memory>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

bool Fd::reset(int fd)
{
    bool ok = true;
    if (fd_ >= 0) ok = ::close(fd_) == 0;
    fd_ = fd;
    return ok;
}

namespace {

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string NativeDirectoryOf(const std::string& native)
{
    auto slash = native.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return native.substr(0, slash);
}

std::string BaseNameOf(const std::string& native)
{
    auto slash = native.rfind('/');
    std::string base = slash == std::string::npos ? native : native.substr(slash + 1);
    if (base.size() > 180) base.resize(180); // stays below NAME_MAX with the suffix
    return base;
}

constexpr std::string_view TemporaryMarker = ".~quelor-";
constexpr std::string_view TemporarySuffix = ".tmp";

// ".<name>.~quelor-": what every temporary file of that target starts with.
std::string TemporaryPrefix(const std::string& native)
{
    return "." + BaseNameOf(native) + std::string(TemporaryMarker);
}

// The name a process runs under, as the system keeps it (15 characters at most); empty when it
// cannot be told.
std::string ProcessName(const std::string& pid)
{
    Fd fd(::open(("/proc/" + pid + "/comm").c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return {};
    char name[64];
    const ssize_t n = ::read(fd.get(), name, sizeof name);
    if (n <= 0) return {};
    std::string text(name, static_cast<std::size_t>(n));
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// Whether the process that made a temporary file may still rename it: it runs, and it is one of
// the programs (or runs as this one does). A number the system has given to another program
// since is a writer gone; a process that cannot be told is left its file.
bool WriterMayRun(long pid)
{
    if (pid <= 0) return false;
    if (pid == static_cast<long>(::getpid())) return true;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
    const std::string name = ProcessName(std::to_string(pid));
    if (name.empty()) return true;
    static const std::string self = ProcessName("self");
    return name == "Quelor" || name == "Install" || name == self;
}

// The process a temporary file name carries after its prefix ("<pid>-<hex>.tmp"); 0 when the
// rest of the name is not of that shape.
long WriterOf(std::string_view rest)
{
    if (rest.size() <= TemporarySuffix.size() || rest.substr(rest.size() - TemporarySuffix.size()) != TemporarySuffix)
        return 0;
    long pid = 0;
    std::size_t i = 0;
    for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && pid < 100'000'000; ++i)
        pid = pid * 10 + (rest[i] - '0');
    return i > 0 && i < rest.size() && rest[i] == '-' ? pid : 0;
}

// Removes the regular files of the folder whose names are those of stale temporary files.
template <typename IsStale>
void RemoveStale(const std::string& dir, IsStale isStale)
{
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (isStale(name)) stale.push_back(dir + "/" + name);
    }
    ::closedir(folder);
    for (const std::string& path : stale) {
        struct stat st { };
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
}

} // namespace

int CreateTemporaryBeside(const std::string& native, std::string& tempPath)
{
    static std::atomic<unsigned> counter{0};
    const std::string stem
        = NativeDirectoryOf(native) + "/" + TemporaryPrefix(native) + std::to_string(::getpid()) + "-";
    auto seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned long long mix = seed ^ (static_cast<unsigned long long>(counter.fetch_add(1)) * 0x9E3779B97F4A7C15ull);
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "%012llx.tmp", mix & 0xFFFFFFFFFFFFull);
        tempPath = stem + suffix;
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void RemoveStaleTemporaries(const std::string& native)
{
    const std::string prefix = TemporaryPrefix(native);
    RemoveStale(NativeDirectoryOf(native), [&](const std::string& name) {
        if (name.size() <= prefix.size() + TemporarySuffix.size() || name.compare(0, prefix.size(), prefix) != 0
            || !name.ends_with(TemporarySuffix))
            return false;
        return !WriterMayRun(WriterOf(std::string_view(name).substr(prefix.size())));
    });
}

void RemoveStaleTemporariesIn(const std::string& folder)
{
    RemoveStale(folder, [](const std::string& name) {
        const std::size_t marker = name.rfind(TemporaryMarker);
        if (name.empty() || name[0] != '.' || marker == std::string::npos || marker == 0) return false;
        const long pid = WriterOf(std::string_view(name).substr(marker + TemporaryMarker.size()));
        return pid > 0 && !WriterMayRun(pid);
    });
}

namespace {

// The first c in [p, end), or end.
inline const char* Find(const char* p, const char* end, char c)
{
    if (p == end) return end;
    const void* hit = std::memchr(p, c, static_cast<std::size_t>(end - p));
    return hit ? static_cast<const char*>(hit) : end;
}

// Cuts a text that arrives in pieces into lines; a line may straddle two pieces, and so may
// the CR LF that ends it.
class LineSplitter {
public:
    // collapseBlank: a run of empty lines gives one. Past maxLines lines (0: no limit) the rest
    // is not cut, so that a file refused for its lines costs no more than the limit.
    explicit LineSplitter(Lines& lines, bool collapseBlank = false, std::size_t maxLines = 0)
        : lines_(lines)
        , collapseBlank_(collapseBlank)
        , maxLines_(maxLines)
    {
    }

    void feed(const char* p, const char* end)
    {
        if (pendingCr_ && p < end) {
            pendingCr_ = false;
            if (*p == '\n') ++p;
        }
        // The next CR and the next LF, each looked for again only once passed, so that a file
        // of lone CRs or lone LFs is read through once, not once a line.
        const char* cr = Find(p, end, '\r');
        const char* lf = Find(p, end, '\n');
        while (p < end) {
            if (maxLines_ && lines_.size() > maxLines_) return;
            if (cr < p) cr = Find(p, end, '\r');
            if (lf < p) lf = Find(p, end, '\n');
            const char* q = std::min(cr, lf);
            if (q == end) {
                partial_.append(p, static_cast<std::size_t>(end - p));
                return;
            }
            if (partial_.empty()) {
                if (q > p || !collapseBlank_ || lines_.empty() || !lines_.back().empty())
                    lines_.emplace_back(p, static_cast<std::size_t>(q - p));
            } else {
                partial_.append(p, static_cast<std::size_t>(q - p));
                lines_.push_back(std::move(partial_));
                partial_.clear();
            }
            if (*q == '\r') {
                if (q + 1 == end)
                    pendingCr_ = true;
                else if (q[1] == '\n')
                    ++q;
            }
            p = q + 1;
        }
    }

    // A last line without a line end.
    void finish()
    {
        if (!partial_.empty()) lines_.push_back(std::move(partial_));
        partial_.clear();
    }

private:
    Lines& lines_;
    bool collapseBlank_;
    std::size_t maxLines_;
    std::string partial_;
    bool pendingCr_ = false;
};

// Opens a regular file for reading: the descriptor and its size in `size`, or -1 and why not.
int OpenRegular(const std::string& path, std::size_t& size, FileRead& result)
{
    // Non-blocking open, so that a pipe or a device under that name cannot hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st { };
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            result = FileRead::Missing;
        else if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            result = FileRead::NotRegular; // a socket, a device without its driver
        else
            result = FileRead::Unreadable;
        return -1;
    }
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        result = known ? FileRead::NotRegular : FileRead::Unreadable;
        ::close(fd);
        return -1;
    }
    result = FileRead::Read;
    size = static_cast<std::size_t>(st.st_size);
    return fd;
}

// Opens a regular file for reading; its size in `size`. Throws EFOpenError.
int OpenForReading(const std::string& path, std::size_t& size)
{
    FileRead result = FileRead::Read;
    const int fd = OpenRegular(path, size, result);
    if (fd < 0) throw EFOpenError(ShownPath(path));
    return fd;
}

// read() that retries after a signal; -1 on error.
ssize_t ReadSome(int fd, char* into, std::size_t size)
{
    for (;;) {
        ssize_t n = ::read(fd, into, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

} // namespace

Lines SplitLines(std::string_view content)
{
    Lines lines;
    LineSplitter splitter(lines);
    splitter.feed(content.data(), content.data() + content.size());
    splitter.finish();
    return lines;
}

std::string ReadWholeFile(const std::string& path)
{
    std::size_t size = 0;
    Fd fd(OpenForReading(path, size));
    // One byte more than the size, so that the end is seen without growing the buffer.
    std::string content;
    content.resize(size + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == content.size()) content.resize(content.size() * 2); // the file grew meanwhile
        ssize_t n = ReadSome(fd.get(), content.data() + used, content.size() - used);
        if (n < 0) throw EFOpenError(ShownPath(path));
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    content.resize(used);
    return content;
}

FileBytes ReadRegularFile(const std::string& path, std::size_t maxBytes)
{
    FileBytes out;
    std::size_t size = 0;
    Fd fd(OpenRegular(path, size, out.result));
    if (out.result != FileRead::Read) return out;
    if (size > maxBytes) {
        out.result = FileRead::TooLarge;
        return out;
    }
    // One byte more than the size, so that the end is seen without growing the buffer.
    std::string bytes(size + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) bytes.resize(std::min(bytes.size() * 2, maxBytes + 1)); // it grows meanwhile
        const ssize_t n = ReadSome(fd.get(), bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            out.result = FileRead::Unreadable;
            return out;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
        if (used > maxBytes) {
            out.result = FileRead::TooLarge;
            return out;
        }
    }
    bytes.resize(used);
    out.bytes = std::move(bytes);
    return out;
}

namespace {

// Both readers of line files; limits of 0 mean none.
Lines ReadLineFile(const std::string& path, bool collapseBlank, std::size_t maxLines, std::size_t maxBytes)
{
    std::size_t size = 0;
    Fd fd(OpenForReading(path, size));
    if (maxBytes && size > maxBytes) throw EFileTooLarge(ShownPath(path), SizeLimitText(maxBytes));
    // Read in pieces that stay in the cache and cut as they come, rather than through one
    // buffer as large as the file.
    constexpr std::size_t kChunk = 128 * 1024;
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    Lines lines;
    LineSplitter splitter(lines, collapseBlank, maxLines);
    std::size_t consumed = 0;
    bool sized = false;
    for (;;) {
        ssize_t n = ReadSome(fd.get(), buffer.get(), kChunk);
        if (n < 0) throw EFOpenError(ShownPath(path));
        if (n == 0) break;
        splitter.feed(buffer.get(), buffer.get() + n);
        consumed += static_cast<std::size_t>(n);
        // Checked as it comes: a file that grows while read, or one of countless short lines,
        // is refused before it costs more.
        if (maxBytes && consumed > maxBytes) throw EFileTooLarge(ShownPath(path), SizeLimitText(maxBytes));
        if (maxLines && lines.size() > maxLines) throw EFileTooLarge(ShownPath(path), LineLimitText(maxLines));
        // The first piece tells the usual line length: room for the whole file at once.
        if (!sized && !lines.empty()) {
            sized = true;
            if (size > consumed) {
                std::size_t expected = lines.size() + (size - consumed) / (consumed / lines.size() + 1) * 11 / 10 + 16;
                if (maxLines) expected = std::min(expected, maxLines + 1);
                lines.reserve(expected);
            }
        }
    }
    splitter.finish();
    if (maxLines && lines.size() > maxLines) throw EFileTooLarge(ShownPath(path), LineLimitText(maxLines));
    return lines;
}

} // namespace

std::string SizeLimitText(std::size_t bytes) { return "plus de " + std::to_string(bytes >> 20) + " Mo"; }

std::string GroupedNumber(std::size_t number)
{
    std::string digits = std::to_string(number), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

std::string LineLimitText(std::size_t lines) { return "plus de " + GroupedNumber(lines) + " lignes"; }

Lines ReadLines(const std::string& path, std::size_t maxLines, std::size_t maxBytes)
{
    return ReadLineFile(path, false, maxLines, maxBytes);
}

Lines ReadDataLines(const std::string& path, std::size_t maxLines, std::size_t maxBytes)
{
    return ReadLineFile(path, true, maxLines, maxBytes);
}

namespace {

// The cause a message gives for a write's errno, or empty.
std::string WriteErrorCause(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return Ansi("disque plein");
    case EROFS:
        return Ansi("disque protégé en écriture");
    default:
        return {};
    }
}

// Whether every symbolic link on the way to the path may be followed under the system's rule for
// shared folders: in a folder writable by all and sticky, a link is followed only when it belongs
// to the process's user or to the folder's owner. Anyone may put a link there under a name the
// user is about to write: followed, the save would go over a file of the link's choice. The walk
// ends at a name that does not exist, with nothing beyond it to follow.
bool LinksMayBeFollowed(const std::string& native)
{
    std::string at; // the path walked so far, without links; empty for the root
    if (native.empty() || native.front() != '/') {
        std::unique_ptr<char, decltype(&::free)> cwd(::getcwd(nullptr, 0), &::free);
        if (!cwd) return true;
        at = cwd.get();
        if (at == "/") at.clear();
    }
    std::vector<std::string> left; // the names still to walk, the next one last
    auto push = [&left](const std::string& path) {
        std::vector<std::string> names;
        for (std::size_t start = 0; start < path.size();) {
            std::size_t end = path.find('/', start);
            if (end == std::string::npos) end = path.size();
            if (end > start) names.push_back(path.substr(start, end - start));
            start = end + 1;
        }
        left.insert(left.end(), names.rbegin(), names.rend());
    };
    push(native);
    for (int links = 0; !left.empty();) {
        const std::string name = std::move(left.back());
        left.pop_back();
        if (name == ".") continue;
        if (name == "..") {
            at.resize(at.rfind('/') == std::string::npos ? 0 : at.rfind('/'));
            continue;
        }
        const std::string next = at + "/" + name;
        struct stat link { };
        if (::lstat(next.c_str(), &link) != 0) return true;
        if (!S_ISLNK(link.st_mode)) {
            at = next;
            continue;
        }
        struct stat folder { };
        if (::stat(at.empty() ? "/" : at.c_str(), &folder) != 0) return true;
        const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
        if (shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid) return false;
        if (++links > 40) return true; // a loop: the system refuses it on its own
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(next.c_str(), target.data(), target.size());
        if (n < 0) return true;
        target.resize(static_cast<std::size_t>(n));
        if (!target.empty() && target.front() == '/') at.clear();
        push(target);
    }
    return true;
}

} // namespace

std::string FileSystemFault(const std::string& native)
{
    std::string folder = NativeDirectoryOf(native);
    struct statvfs fs { };
    while (::statvfs(folder.c_str(), &fs) != 0) {
        if (errno != ENOENT || folder == "/" || folder == ".") return {};
        folder = NativeDirectoryOf(folder);
    }
    if (fs.f_flag & ST_RDONLY) return Ansi("disque protégé en écriture");
    // Root may use the blocks kept back from the others.
    const bool root = ::geteuid() == 0;
    const auto blocks = root ? fs.f_bfree : fs.f_bavail;
    const auto inodes = root ? fs.f_ffree : fs.f_favail;
    if (blocks == 0 || (fs.f_files > 0 && inodes == 0)) return Ansi("disque plein");
    return {};
}

StagedFile::StagedFile(const std::string& path, std::string_view content)
    : StagedFile(NativeTarget{path, {}})
{
    // The destructor drops it.
    if (!write(content) || !flush()) throw EFCreateError(shown_, WriteErrorCause(error_));
}

StagedFile::StagedFile(const NativeTarget& target, const WriteOptions& options)
    : shown_(target.shown.empty() ? Utf8ToCp1252(target.path) : target.shown)
    , native_(target.path)
    , options_(options)
{
    if (native_.empty() || native_.back() == '/') throw EFCreateError(shown_);

    struct stat st { };
    if (options_.rule == TargetRule::UserFile) {
        if (!LinksMayBeFollowed(native_)) throw EFCreateError(shown_, Ansi("lien symbolique d'un autre utilisateur"));
        // Through a link, the file it points to is replaced and the link kept.
        if (::lstat(native_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            if (char* real = ::realpath(native_.c_str(), nullptr)) {
                native_ = real;
                ::free(real);
            }
        }
        if (::stat(native_.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) throw EFCreateError(shown_); // a folder, a device...
            // A write-protected file stays as it is, for root too (editors treat a mode without
            // a write bit so); a file with further hard links would be split from them.
            if ((st.st_mode & 0222) == 0) throw EFCreateError(shown_, Ansi("fichier protégé en écriture"));
            if (::access(native_.c_str(), W_OK) != 0)
                throw EFCreateError(
                    shown_, errno == EROFS ? WriteErrorCause(EROFS) : Ansi("fichier protégé en écriture"));
            if (st.st_nlink > 1) throw EFCreateError(shown_, Ansi("le fichier a d'autres noms"));
            exists_ = true;
            oldMode_ = st.st_mode & 07777;
            oldUid_ = st.st_uid;
            oldGid_ = st.st_gid;
        }
    } else if (::lstat(native_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        throw EFCreateError(shown_); // no file takes a folder's place
    }

    RemoveStaleTemporaries(native_); // left by a write that was killed
    fd_.reset(CreateTemporaryBeside(native_, temp_));
    if (fd_.get() < 0) {
        const int error = errno;
        temp_.clear();
        throw EFCreateError(shown_, error == EACCES ? Ansi("dossier protégé en écriture") : WriteErrorCause(error));
    }
    // Owner-only while the content is on its way: the replaced file may be private.
    struct stat created { };
    if (::fstat(fd_.get(), &created) == 0 && ::fchmod(fd_.get(), 0600) == 0)
        createdMode_ = static_cast<int>(created.st_mode & 07777);
}

StagedFile::~StagedFile()
{
    fd_.reset();
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool StagedFile::write(std::string_view bytes)
{
    if (fd_.get() < 0) writeOk_ = false;
    if (writeOk_ && !WriteAll(fd_.get(), bytes.data(), bytes.size())) {
        writeOk_ = false;
        error_ = errno;
    }
    return writeOk_;
}

bool StagedFile::flush()
{
    if (fd_.get() < 0) return flushed_;
    const int fd = fd_.get();
    bool ok = writeOk_;
    auto failed = [this] {
        if (error_ == 0) error_ = errno;
        return false;
    };
    if (ok && options_.mode >= 0) {
        ok = ::fchmod(fd, static_cast<mode_t>(options_.mode)) == 0 || failed();
    } else if (ok && exists_) {
        // The old owner and group where the process may give them, then the old rights.
        // Where it may not, the file is the process's: nothing to undo.
        if ((oldUid_ != ::geteuid() || oldGid_ != ::getegid()) && ::fchown(fd, oldUid_, oldGid_) != 0) { }
        (void)::fchmod(fd, oldMode_);
    } else if (ok && createdMode_ >= 0) {
        (void)::fchmod(fd, static_cast<mode_t>(createdMode_));
    }
    if (ok) ok = ::fsync(fd) == 0 || failed();
    ok = (fd_.reset() || failed()) && ok; // a file system may say only now that it is full
    flushed_ = ok;
    return ok;
}

void StagedFile::commit()
{
    // The destructor drops it.
    if (temp_.empty() || !flush()) throw EFCreateError(shown_, WriteErrorCause(error_));
    if (::rename(temp_.c_str(), native_.c_str()) != 0) throw EFCreateError(shown_, WriteErrorCause(errno));
    temp_.clear();
    // The new name itself should reach the disk too; nothing to report if it cannot.
    Fd dir(::open(NativeDirectoryOf(native_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

void WriteNativeFile(const NativeTarget& target, std::string_view content, const WriteOptions& options)
{
    StagedFile staged(target, options);
    staged.write(content);
    staged.commit();
}

void WriteWholeFile(const std::string& path, std::string_view content)
{
    WriteNativeFile(NativeTarget{path, {}}, content);
}

bool SaveUserFile(const std::string& nativePath, std::string_view content)
{
    std::error_code ec;
    std::filesystem::create_directories(NativeDirectoryOf(nativePath), ec);
    try {
        WriteNativeFile(NativeTarget{nativePath, {}}, content);
        return true;
    } catch (const EFCreateError&) {
        return false;
    }
}

std::string JoinLinesCrLf(const Lines& lines)
{
    std::size_t size = 0;
    for (const auto& line : lines) size += line.size() + 2;
    std::string content;
    content.reserve(size);
    for (const auto& line : lines) {
        content += line;
        content += "\r\n";
    }
    return content;
}

void WriteLines(const std::string& path, const Lines& lines) { WriteWholeFile(path, JoinLinesCrLf(lines)); }

std::string JoinPath(const std::string& directory, const std::string& name)
{
    if (directory.empty()) return name;
    if (name.empty()) return directory;
    bool dirEnds = directory.back() == PathSeparator;
    bool nameStarts = name.front() == PathSeparator;
    if (dirEnds && nameStarts) return directory + name.substr(1);
    if (dirEnds || nameStarts) return directory + name;
    return directory + PathSeparator + name;
}

std::string DirectoryOf(const std::string& path)
{
    auto slash = path.rfind(PathSeparator);
    if (slash == std::string::npos) return path;
    if (slash == 0) return std::string(1, PathSeparator); // a file at the root
    return path.substr(0, slash);
}

std::string FileNameOf(const std::string& path)
{
    const auto slash = path.rfind(PathSeparator);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ShownPath(const std::string& path) { return Utf8ToCp1252(path); }

bool FileExists(const std::string& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeFolders(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path native(path);
    if (std::filesystem::is_directory(native, error)) return true;
    std::filesystem::create_directories(native, error);
    if (error) return false;
    std::filesystem::permissions(native, std::filesystem::perms::owner_all, error);
    return true;
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

} // namespace platform
