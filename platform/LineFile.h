#pragma once
// Text files read and written whole, one record per line.
// Paths are Windows-1252 like every other text; they reach the system as UTF-8.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Lines = std::vector<std::string>;

constexpr char PathSeparator = '/';

// A line ends at CR LF, a lone CR or a lone LF; a line end at the very end makes no extra line.
Lines SplitLines(std::string_view content);

// Throws EFOpenError when the file cannot be read (missing, a folder, unreadable).
Lines ReadLines(const std::string& path);
std::string ReadWholeFile(const std::string& path); // throws EFOpenError

// Limits of the data files and the sheets, checked before they cost memory or time.
constexpr std::size_t MaxDataFileBytes = std::size_t{64} << 20;
constexpr std::size_t MaxDataFileLines = 1'000'000;
// A data file or a sheet: as ReadLines, but a run of empty lines reads as one (they carry
// nothing, and a file of bare line feeds would cost 32 bytes of memory a byte), and a file of
// more than maxBytes bytes or maxLines lines is refused with EFileTooLarge (EFOpenError when it
// cannot be read).
Lines ReadDataLines(const std::string& path, std::size_t maxLines = MaxDataFileLines,
                    std::size_t maxBytes = MaxDataFileBytes);
// "plus de 64 Mo", "plus de 100 000 lignes": the limits as the messages state them.
std::string SizeLimitText(std::size_t bytes);
std::string LineLimitText(std::size_t lines);
// Thousands apart, as French writes them: "100 000".
std::string GroupedNumber(std::size_t number);

// Every line, the last included, ends with CR LF. Written to a temporary file in the same folder
// and renamed over the target, so a failure leaves the previous file untouched. The replaced file
// keeps its mode, owner and group (as far as the process may set them). A target without a write
// bit, one the user may not write, or one with further hard links is refused and left as it is.
// Throws EFCreateError.
void WriteLines(const std::string& path, const Lines& lines);
void WriteWholeFile(const std::string& path, std::string_view content);
// The lines as a file holds them: CR LF after each.
std::string JoinLinesCrLf(const Lines& lines);

// The two halves of WriteWholeFile, for a caller that must do something between them: the
// constructor writes the content beside the target and flushes it (the target is not touched;
// EFCreateError on failure), commit() puts it in place. Not committed, it is dropped.
class StagedFile {
public:
    StagedFile(const std::string& path, std::string_view content);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    void commit();

private:
    std::string path_, native_, temp_;
};

// Temporary files beside a target (a system path, UTF-8), named ".<name>.~quelor-<pid>-<hex>.tmp"
// so that the programs know their own: created exclusively (the descriptor, or -1), and removed
// when the process that made them is gone.
int CreateTemporaryBeside(const std::string& nativeTarget, std::string& tempPath);
void RemoveStaleTemporaries(const std::string& nativeTarget);

std::string JoinPath(const std::string& directory, const std::string& name);
// The path up to, not including, its last separator; the whole path when it holds none.
std::string DirectoryOf(const std::string& path);
std::string NativePath(const std::string& path); // Windows-1252 -> UTF-8 for the system

bool FileExists(const std::string& path);      // a regular file (or a link to one)
bool DirectoryExists(const std::string& path);
bool RemoveFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to); // replaces an existing target

} // namespace platform
