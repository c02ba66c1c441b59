#pragma once
// Text files read and written whole, one record per line, and the one writer of every file.
// Paths are the system's names (UTF-8, any character) from end to end; only the contents of the
// files are Windows-1252. A message names a path with ShownPath.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Lines = std::vector<std::string>;

constexpr char PathSeparator = '/';

// A line ends at CR LF, a lone CR or a lone LF; a line end at the very end makes no extra line.
Lines SplitLines(std::string_view content);

std::string ReadWholeFile(const std::string& path); // throws EFOpenError

// How reading a file whole went: Missing when nothing has that name (or a folder of the path is
// missing); NotRegular for a folder, a pipe, a device; TooLarge beyond the bytes allowed, also
// when it grew past them while it was read.
enum class FileRead { Read, Missing, NotRegular, Unreadable, TooLarge };
struct FileBytes {
    FileRead result = FileRead::Missing;
    std::string bytes; // empty unless Read
};
// A regular file of at most maxBytes bytes, read whole. It is opened without blocking and read only
// when what was opened is a regular file, so that a pipe or a device under that name cannot hang
// the program; a link is followed.
FileBytes ReadRegularFile(const std::string& path, std::size_t maxBytes);

// Limits of the line files, checked before they cost memory or time.
constexpr std::size_t MaxDataFileBytes = std::size_t{64} << 20;
constexpr std::size_t MaxDataFileLines = 1'000'000;
// A file read by line position (Install.Dat, UnInstall.Dat): every line kept, empty ones too. A
// file of more than maxBytes bytes or maxLines lines is refused with EFileTooLarge; EFOpenError
// when it cannot be read (missing, a folder, unreadable).
Lines ReadLines(
    const std::string& path, std::size_t maxLines = MaxDataFileLines, std::size_t maxBytes = MaxDataFileBytes);
// A data file or a sheet: as ReadLines, but a run of empty lines reads as one (they carry
// nothing, and a file of bare line feeds would cost 32 bytes of memory a byte).
Lines ReadDataLines(
    const std::string& path, std::size_t maxLines = MaxDataFileLines, std::size_t maxBytes = MaxDataFileBytes);
// "plus de 64 Mo", "plus de 100 000 lignes": the limits as the messages state them.
std::string SizeLimitText(std::size_t bytes);
std::string LineLimitText(std::size_t lines);
// Thousands apart, as French writes them: "100 000".
std::string GroupedNumber(std::size_t number);

// The one writer of the programs. The content goes to a temporary file beside the target (see
// CreateTemporaryBeside; stale ones of the same target are removed first), owner-only while it
// is written, then is flushed to disk and renamed over the target, and the folder flushed too. A
// failure leaves the previous file byte for byte and no temporary file. A new file gets
// 0666 & ~umask. Errors are EFCreateError, "Ne peut créer le fichier <path>", with the cause
// when it is known ("disque plein", "fichier protégé en écriture"...).
enum class TargetRule {
    // A file of the user's (sheets, data files, the registry, PDF files): through a symbolic link
    // the file it points to is replaced and the link kept; a target without a write bit (root
    // too), one the user may not write, or one with further hard links is refused and left as it
    // is; the replaced file keeps its mode, owner and group (as far as the process may set them).
    // A link on the way that another user left in a folder writable by all and sticky (/tmp) is
    // not followed but refused, as the system's rule for such links has it (whether or not that
    // rule is on): it would have the user write, unknowing, over a file of the link's choice.
    UserFile,
    // A file the program puts in place (installed files, the uninstall record): the name itself
    // is replaced, be it a link or a file with further hard links, and nothing is written
    // through it.
    OwnFile,
};

struct WriteOptions {
    TargetRule rule = TargetRule::UserFile;
    int mode = -1; // the permission bits of the result, when given
};

// A target as the system names it (UTF-8, any character), and as messages show it
// (Windows-1252; the path converted when empty).
struct NativeTarget {
    std::string path;
    std::string shown;
};

// Closes a descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd = -1)
        : fd_(fd)
    {
    }
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes the one held, then holds fd; false when the close failed.
    bool reset(int fd = -1);

private:
    int fd_;
};

// The writer in two halves, for a caller that must do something between them: the constructor
// checks the target and makes the temporary file (EFCreateError; the target is not touched),
// commit() puts the content in place. Not committed, it is dropped.
class StagedFile {
public:
    // A user file; the content is written and flushed at once.
    StagedFile(const std::string& path, std::string_view content);
    // Empty: filled by write(), or by another writer through temporaryPath().
    explicit StagedFile(const NativeTarget& target, const WriteOptions& options = {});
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // False once a write failed.
    bool write(std::string_view bytes);
    // The temporary file, as the system names it.
    const std::string& temporaryPath() const { return temp_; }
    // Rights, owner, flush to disk; false on failure (then commit() fails too).
    bool flush();
    // Flushes when not done yet, then renames over the target.
    void commit();

private:
    std::string shown_, native_, temp_;
    WriteOptions options_;
    Fd fd_;
    int error_ = 0; // the first failure's errno, which tells its cause
    bool exists_ = false; // a user file is replaced: its rights and owner go to the new one
    unsigned oldMode_ = 0, oldUid_ = 0, oldGid_ = 0;
    int createdMode_ = -1; // what the new file would have had: 0666 & ~umask
    bool writeOk_ = true, flushed_ = false;
};

// Why a file could not be written on the file system that holds the path (its folder, or the
// nearest folder above that exists), for a writer that gives no error code: "disque plein",
// "disque protégé en écriture", or empty when it is neither full nor read-only.
std::string FileSystemFault(const std::string& nativePath);

void WriteNativeFile(const NativeTarget& target, std::string_view content, const WriteOptions& options = {});
// A user file.
void WriteWholeFile(const std::string& path, std::string_view content);
// A user file as the system names it, its missing folders made first as every program makes
// them (0777 & ~umask): the files the desktop shares. False when either fails.
bool SaveUserFile(const std::string& nativePath, std::string_view content);
// Every line, the last included, ends with CR LF.
void WriteLines(const std::string& path, const Lines& lines);
// The lines as a file holds them: CR LF after each.
std::string JoinLinesCrLf(const Lines& lines);

// Temporary files beside a target (a system path, UTF-8), named ".<name>.~quelor-<pid>-<hex>.tmp"
// so that the programs know their own: created exclusively (the descriptor, or -1), and removed
// when the process that made them is gone (or its number now belongs to another program).
int CreateTemporaryBeside(const std::string& nativeTarget, std::string& tempPath);
void RemoveStaleTemporaries(const std::string& nativeTarget);
// The same for every target of a folder that only the programs write in (the recovery copies,
// whose names change with each run).
void RemoveStaleTemporariesIn(const std::string& folder);

std::string JoinPath(const std::string& directory, const std::string& name);
// The path up to, not including, its last separator; the whole path when it holds none.
std::string DirectoryOf(const std::string& path);
// The name after the last separator; the whole path when it holds none.
std::string FileNameOf(const std::string& path);
// The path as messages (Windows-1252) show it: a character with no byte there becomes '?'.
std::string ShownPath(const std::string& path);

bool FileExists(const std::string& path); // a regular file (or a link to one)
bool DirectoryExists(const std::string& path);
bool RemoveFile(const std::string& path);
// The folder and those above it that are missing, owner-only (0700 & ~umask); false on failure.
bool MakeFolders(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to); // replaces an existing target

} // namespace platform
