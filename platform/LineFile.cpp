#include "platform/LineFile.h"

#include "platform/Cp1252.h"
#include "platform/Errors.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Closes a descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool reset()
    {
        bool ok = true;
        if (fd_ >= 0) ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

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

// A name beside the target that nobody else uses; created exclusively.
int CreateTemporary(const std::string& native, std::string& tempPath)
{
    static std::atomic<unsigned> counter{0};
    std::string dir = NativeDirectoryOf(native);
    auto slash = native.rfind('/');
    std::string base = slash == std::string::npos ? native : native.substr(slash + 1);
    if (base.size() > 180) base.resize(180); // stays below NAME_MAX with the suffix
    auto seed = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned long long mix = seed ^ (static_cast<unsigned long long>(::getpid()) << 32)
                                 ^ (static_cast<unsigned long long>(counter.fetch_add(1)) * 0x9E3779B97F4A7C15ull);
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".%012llx.tmp", mix & 0xFFFFFFFFFFFFull);
        tempPath = dir + "/." + base + suffix;
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

Lines SplitLines(std::string_view content)
{
    Lines lines;
    const char* p = content.data();
    const char* end = p + content.size();
    std::size_t ends = 0;
    for (const char* q = p; q < end; ++q)
        if (*q == '\n' || *q == '\r') ++ends;
    lines.reserve(ends + 1);
    while (p < end) {
        const char* q = p;
        while (q < end && *q != '\n' && *q != '\r') ++q;
        lines.emplace_back(p, static_cast<std::size_t>(q - p));
        if (q == end) break;
        if (*q == '\r' && q + 1 < end && q[1] == '\n') ++q;
        p = q + 1;
    }
    return lines;
}

std::string ReadWholeFile(const std::string& path)
{
    std::string native = NativePath(path);
    // Non-blocking open, so that a pipe or a device under that name cannot hang the program.
    Fd fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) throw EFOpenError(path);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) throw EFOpenError(path);
    std::string content;
    content.resize(static_cast<std::size_t>(st.st_size));
    std::size_t used = 0;
    for (;;) {
        if (used == content.size()) content.resize(content.size() + 65536); // the file grew
        ssize_t n = ::read(fd.get(), content.data() + used, content.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EFOpenError(path);
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    content.resize(used);
    return content;
}

Lines ReadLines(const std::string& path)
{
    return SplitLines(ReadWholeFile(path));
}

void WriteWholeFile(const std::string& path, std::string_view content)
{
    std::string native = NativePath(path);
    if (native.empty()) throw EFCreateError(path);

    // Through a link, the file it points to is replaced and the link kept.
    struct stat st {};
    bool exists = false;
    if (::lstat(native.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            if (char* real = ::realpath(native.c_str(), nullptr)) {
                native = real;
                ::free(real);
            }
        }
        if (::stat(native.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) throw EFCreateError(path); // a folder, a device...
            exists = true;
        }
    }

    std::string tempPath;
    Fd fd(CreateTemporary(native, tempPath));
    if (fd.get() < 0) throw EFCreateError(path);

    bool ok = WriteAll(fd.get(), content.data(), content.size());
    if (ok && exists) ok = ::fchmod(fd.get(), st.st_mode & 07777) == 0 || true; // best effort
    if (ok) ok = ::fsync(fd.get()) == 0;
    ok = fd.reset() && ok;
    if (ok) ok = ::rename(tempPath.c_str(), native.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath.c_str());
        throw EFCreateError(path);
    }
    // The new name itself should reach the disk too; nothing to report if it cannot.
    Fd dir(::open(NativeDirectoryOf(native).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

void WriteLines(const std::string& path, const Lines& lines)
{
    std::size_t size = 0;
    for (const auto& line : lines) size += line.size() + 2;
    std::string content;
    content.reserve(size);
    for (const auto& line : lines) {
        content += line;
        content += "\r\n";
    }
    WriteWholeFile(path, content);
}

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

std::string NativePath(const std::string& path)
{
    return Cp1252ToUtf8(path);
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat st {};
    return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFile(const std::string& path)
{
    return ::unlink(NativePath(path).c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to)
{
    return ::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

} // namespace platform
