/*
 * Checks how the platform layer cuts text into lines, reads files whole or in pieces, and replaces
 * files through a temporary one put in place at the end. The tests work on real files in a fresh
 * TempDir, set up what stands at the target (links, pipes, folders, modes, owners), call the
 * platform function, then compare bytes, rights and the folder's entries. The list from Entries is
 * what reveals a temporary file left behind after a save, whether it succeeded or was refused.
 * SplitLines is checked first on literals, then serves as the yardstick for the readers.
 * Process-wide state such as the umask or a file size limit is held by scope objects, and cases
 * that depend on rights or owners run as an unprivileged user or are skipped unless run as root.
 */
#include "platform/Cp1252.h"
#include "platform/Errors.h"
#include "platform/LineFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::Lines;
using testing_support::FileSizeLimit;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// The umask for the scope.
class ScopedUmask {
public:
    // umask sets the new mask and returns the previous one in a single call, so old_ is what the
    // destructor puts back. The mask belongs to the whole process, not to a thread: files created
    // elsewhere during the scope get it too.
    explicit ScopedUmask(mode_t mask)
        : old_(::umask(mask))
    {
    }
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

// Sorted because directory_iterator gives names in no fixed order, and callers compare the result
// with a literal list. Names that begin with a dot are included, which matters since the temporary
// files begin with one; "." and ".." are not.
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(SplitLines, LineEndsOfEveryKind)
{
    struct Case {
        std::string name;
        std::string content;
        Lines lines;
    };
    // Two spellings here guard the bytes. A literal is broken after \x1b because a following b
    // would be read as one more hex digit of the escape. Content with NUL is built with an
    // explicit length, 6 for a, NUL, b, CR, LF, NUL, since a plain literal would stop at the first
    // NUL.
    const Case cases[] = {
        {"empty file", "", {}},
        {"one line without end", "abc", {"abc"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"lone LF", "a\nb\n", {"a", "b"}},
        {"mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"empty lines in the middle", "a\r\n\r\n\r\nb\r\n", {"a", "", "", "b"}},
        {"only a line end", "\r\n", {""}},
        {"two line ends", "\r\n\r\n", {"", ""}},
        {"final line end makes no extra line", "a\r\nb", {"a", "b"}},
        {"NUL bytes are ordinary", std::string("a\0b\r\n\0", 6), {std::string("a\0b", 3), std::string("\0", 1)}},
        {"ESC stays inside a line",
            "a\x1b"
            "b\r\n",
            {"a\x1b"
             "b"}},
        {"CR CR LF is two ends", "a\r\r\nb", {"a", "", "b"}},
        {"lone CRs only", "\r\r\r", {"", "", ""}},
        {"a far CR after near LFs", "a\nb\nc\nd\re", {"a", "b", "c", "d", "e"}},
        {"a far LF after near CRs", "a\rb\rc\rd\ne", {"a", "b", "c", "d", "e"}},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::SplitLines(c.content), c.lines) << c.name;
}

TEST(LineFile, WritesCrLfAfterEveryLineAndReadsItBack)
{
    TempDir dir;
    std::string path = dir.file("Monstres.Dat");
    platform::WriteLines(path,
        {"a\x1b"
         "b",
            "", "\xE9t\xE9"});
    EXPECT_EQ(ReadBytes(path),
        "a\x1b"
        "b\r\n\r\n\xE9t\xE9\r\n");
    EXPECT_EQ(platform::ReadLines(path),
        (Lines{"a\x1b"
               "b",
            "", "\xE9t\xE9"}));

    // No lines gives a file of zero bytes, not a lone CR LF, and that reads back as no lines. A
    // file of just CR LF would read back as one empty line, so the two stay distinct.
    platform::WriteLines(path, {});
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_TRUE(platform::ReadLines(path).empty());
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"Monstres.Dat"}) << "a temporary file was left";
}

TEST(LineFile, ReadsLongLinesAndNulBytes)
{
    TempDir dir;
    std::string path = dir.file("long.txt");
    std::string longLine(1 << 20, 'x');
    // A NUL in the middle of the long line catches a reader that treats its buffer as a C string:
    // the line would come back with 12345 bytes instead of 1048576.
    longLine[12345] = '\0';
    WriteBytes(path, longLine + "\r\nfin");
    Lines lines = platform::ReadLines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], longLine);
    EXPECT_EQ(lines[1], "fin");
    // The 5 extra bytes are CR, LF and the three letters of "fin": the whole-file reader keeps
    // line ends as they are.
    EXPECT_EQ(platform::ReadWholeFile(path).size(), longLine.size() + 5);
}

// The file is read in pieces: a line, or the CR LF that ends it, may fall across two of them.
TEST(LineFile, ReadingInPiecesCutsLikeSplitLines)
{
    TempDir dir;
    const std::string path = dir.file("pieces.Dat");
    std::vector<std::string> contents;
    for (std::size_t at : {4096u, 65536u, 131072u, 262144u, 1048576u}) {
        for (std::size_t shift : {0u, 1u, 2u}) {
            // The three shifts move the pair over the boundary. For at = 4096, shift 0 puts CR LF
            // at 4094 and 4095, the last two bytes before it; shift 1 puts CR at 4095 and LF at
            // 4096, one on each side; shift 2 puts both after it, at 4096 and 4097.
            std::size_t cut = at - 1 + shift;
            std::string crlf(at + 300, 'x');
            crlf[cut - 1] = '\r';
            crlf[cut] = '\n';
            contents.push_back(crlf);
            std::string loneCr(at + 300, 'y');
            // A CR with no LF behind it must end the line by itself, even when the next byte can
            // only be seen by reading another piece.
            loneCr[cut] = '\r';
            contents.push_back(loneCr);
            // With shift 0 the file is exactly as long as the boundary, for example 4095 letters
            // and the CR make 4096 bytes. A reader that holds a CR back to look for an LF must
            // still end the line when nothing follows.
            contents.push_back(std::string(cut, 'z') + "\r"); // a CR as the very last byte
        }
    }
    // A fixed seed gives the same bytes at each run, so a failure can be repeated. The expected
    // lines come from SplitLines, so the test doesn't depend on which sequence the generator
    // yields.
    std::mt19937 gen(7);
    std::string mixed;
    const char alphabet[] = {'\r', '\n', 'a', 'b', '\x1b', '\0'};
    for (int i = 0; i < 600000; ++i) mixed += alphabet[std::uniform_int_distribution<int>(0, 5)(gen)];
    contents.push_back(mixed);

    for (const auto& content : contents) {
        WriteBytes(path, content);
        ASSERT_EQ(platform::ReadLines(path), platform::SplitLines(content)) << "size " << content.size();
    }
    // The file still holds mixed, the last content pushed and so the last one written by the loop.
    Lines lines = platform::ReadLines(path);
    EXPECT_EQ(lines.size(), platform::SplitLines(mixed).size());
}

TEST(LineFile, PathsAreTheSystemsWhateverTheirCharacters)
{
    // Only the contents are Windows-1252: a name outside it is kept as the system gives it.
    for (const char* folder : {"Données", "Łódź"}) {
        SCOPED_TRACE(folder);
        TempDir dir;
        fs::create_directory(dir.path() + "/" + folder);
        const std::string path = dir.path() + "/" + folder + "/Trésor Ωmega.mst";
        platform::WriteLines(path, {"x"});
        EXPECT_EQ(ReadBytes(path), "x\r\n");
        EXPECT_TRUE(platform::FileExists(path));
        EXPECT_TRUE(platform::DirectoryExists(platform::DirectoryOf(path)));
        EXPECT_EQ(platform::ReadLines(path), Lines{"x"});
        EXPECT_TRUE(platform::RenameFile(path, path + ".bis"));
        EXPECT_TRUE(platform::RemoveFile(path + ".bis"));
    }
}

TEST(LineFile, ReadingWhatIsNoReadableFileThrowsEFOpenError)
{
    TempDir dir;
    const std::string missing = dir.file("absent.mst");
    const std::string folder = dir.path();
    // The folder is the less obvious case: on Linux it can be opened for reading, and only the
    // read itself fails. A reader that looked at nothing but the result of the open would let it
    // through.
    for (const std::string& path : {missing, folder}) {
        try {
            platform::ReadLines(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const platform::EFOpenError& e) {
            EXPECT_EQ(e.message(), platform::Ansi("Ne peut ouvrir le fichier ") + path);
        }
        EXPECT_THROW(platform::ReadWholeFile(path), platform::EFOpenError);
    }
}

// Three readers of "a regular file of at most N bytes" each had their own way with a pipe, a
// folder and a file too large; one reader serves them all.
TEST(RegularFile, ReadWholeOnlyWhenARegularFileWithinTheLimit)
{
    using platform::FileRead;
    TempDir dir;
    WriteBytes(dir.file("dix.txt"), "0123456789");
    WriteBytes(dir.file("vide.txt"), "");
    fs::create_symlink(dir.file("dix.txt"), dir.file("lien.txt"));
    fs::create_symlink(dir.file("absent.txt"), dir.file("lien-mort.txt"));
    fs::create_directory(dir.file("dossier"));
    // Opening a pipe for reading normally blocks until a writer comes, and this one never gets
    // any. A reader that opened it in the ordinary way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(dir.file("tube").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(dir.file("tube-ouvert").c_str(), 0644), 0);
    // A writer holds it open with bytes waiting: still no file to read.
    const int writer = ::open(dir.file("tube-ouvert").c_str(), O_RDWR | O_NONBLOCK);
    // Opened for both reading and writing, the pipe has a reader of its own, so the open doesn't
    // wait and the three bytes written next stay in it until the descriptor is closed after the
    // cases.
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, "abc", 3), 3);
    // A socket cannot even be opened.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir.file("prise");
    // sun_path is an array of fixed size. The strict comparison leaves room for the closing NUL,
    // which comes from the zeroed address because the copy below brings none.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    // bind is what creates the name in the folder; without it the path would be missing and the
    // case would test something else.
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const struct {
        const char* what;
        std::string path;
        std::size_t most;
        FileRead result;
        std::string bytes;
    } cases[] = {
        {"a file", dir.file("dix.txt"), 100, FileRead::Read, "0123456789"},
        {"exactly the limit", dir.file("dix.txt"), 10, FileRead::Read, "0123456789"},
        {"one byte beyond", dir.file("dix.txt"), 9, FileRead::TooLarge, ""},
        {"empty", dir.file("vide.txt"), 0, FileRead::Read, ""},
        {"through a link", dir.file("lien.txt"), 100, FileRead::Read, "0123456789"},
        {"missing", dir.file("absent.txt"), 100, FileRead::Missing, ""},
        {"a link to nothing", dir.file("lien-mort.txt"), 100, FileRead::Missing, ""},
        {"under a file", dir.file("dix.txt/x"), 100, FileRead::Missing, ""},
        {"a folder", dir.file("dossier"), 100, FileRead::NotRegular, ""},
        {"a pipe", dir.file("tube"), 100, FileRead::NotRegular, ""},
        {"a pipe with a writer", dir.file("tube-ouvert"), 100, FileRead::NotRegular, ""},
        {"a device", "/dev/zero", 100, FileRead::NotRegular, ""},
        {"a socket", socketPath, 100, FileRead::NotRegular, ""},
        // Its size says 0 and it holds more: read as it comes, within the limit.
        {"a file that grows as it is read", "/proc/self/status", 10, FileRead::TooLarge, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::FileBytes read = platform::ReadRegularFile(c.path, c.most);
        EXPECT_EQ(read.result, c.result);
        // A refused file hands back no bytes at all, not the part read before the limit was met:
        // the file of 10 bytes with a limit of 9 gives TooLarge and an empty string.
        EXPECT_EQ(read.bytes, c.bytes);
    }
    ::close(writer);
    ::close(socket);
    // With ample room the same file, whose stated size is 0, must be read in full. A reader that
    // trusted the size would return Read with nothing in it, and the check on its first field
    // would fail.
    const platform::FileBytes status = platform::ReadRegularFile("/proc/self/status", 1 << 20);
    EXPECT_EQ(status.result, FileRead::Read);
    EXPECT_EQ(status.bytes.rfind("Name:", 0), 0u) << status.bytes;

    // As a user whom the file's rights stop, even when the tests run as root.
    testing_support::AsUnprivilegedUser([] {
        // Created inside the callback, so that the folder and file belong to the user it runs as.
        // That user must be able to write the file and then take its rights away.
        TempDir scratch;
        WriteBytes(scratch.file("secret.txt"), "x");
        fs::permissions(scratch.file("secret.txt"), fs::perms::none);
        EXPECT_EQ(platform::ReadRegularFile(scratch.file("secret.txt"), 100).result, FileRead::Unreadable);
    });
}

TEST(LineFile, ReadingAFileWithoutReadRightsThrowsEFOpenError)
{
    // Root reads a file whatever its mode bits say, so as root the read below would succeed and
    // the test would fail.
    testing_support::AsUnprivilegedUser([] {
        TempDir dir;
        std::string path = dir.file("secret.Dat");
        WriteBytes(path, "x\r\n");
        fs::permissions(path, fs::perms::none);
        EXPECT_THROW(platform::ReadLines(path), platform::EFOpenError);
    });
}

TEST(LineFile, ATargetThatIsAFolderIsLeftAlone)
{
    TempDir dir;
    std::string target = dir.file("Quelor.Dat");
    fs::create_directory(target);
    // A file inside makes the folder's survival visible: a folder removed and created again under
    // the same name would pass the check on its existence but not the one on this content.
    WriteBytes(target + "/inside", "kept");
    try {
        platform::WriteLines(target, {"x"});
        ADD_FAILURE() << "a folder was written over";
    } catch (const platform::EFCreateError& e) {
        EXPECT_EQ(e.message(), platform::Ansi("Ne peut créer le fichier ") + target);
    }
    EXPECT_TRUE(platform::DirectoryExists(target));
    EXPECT_EQ(ReadBytes(target + "/inside"), "kept");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"Quelor.Dat"});
}

TEST(LineFile, AMissingFolderFailsWithEFCreateError)
{
    TempDir dir;
    // Two ways for the folder to be unusable: here a part of the path doesn't exist, and below a
    // plain file stands where the folder should be. The system reports different errors for them,
    // but the caller meets the same exception.
    EXPECT_THROW(platform::WriteLines(dir.file("nowhere/x.mst"), {"x"}), platform::EFCreateError);
    WriteBytes(dir.file("plain"), "");
    EXPECT_THROW(platform::WriteLines(dir.file("plain/x.mst"), {"x"}), platform::EFCreateError);
}

TEST(LineFile, AFailedWriteLeavesTheOldFileByteForByte)
{
    TempDir dir;
    std::string path = dir.file("Monstres.Dat");
    const std::string old = "Orc\x1b"
                            "Collines\r\nGobelin\r\n";
    WriteBytes(path, old);
    {
        // The save needs 1000 lines of 100 bytes plus CR LF, 102000 bytes, so it runs into the
        // limit after it has started to write. The block ends the limit before the checks that
        // follow.
        FileSizeLimit limit(4096);
        EXPECT_THROW(platform::WriteLines(path, Lines(1000, std::string(100, 'n'))), platform::EFCreateError);
    }
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"Monstres.Dat"}) << "a temporary file was left";
}

TEST(LineFile, AReadOnlyFolderFailsAndKeepsTheOldFile)
{
    testing_support::AsUnprivilegedUser([] {
        TempDir dir;
        std::string folder = dir.file("ro");
        fs::create_directory(folder);
        std::string path = folder + "/Quelor.Dat";
        WriteBytes(path, "ancien\r\n");
        // Read and execute let the folder be listed and entered but allow no new entry, so no
        // temporary file can be made. The old file itself stays writable: a writer that fell back
        // to overwriting it in place would be caught by the content check.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_THROW(platform::WriteLines(path, {"nouveau"}), platform::EFCreateError);
        EXPECT_EQ(ReadBytes(path), "ancien\r\n");
        EXPECT_EQ(Entries(folder), std::vector<std::string>{"Quelor.Dat"});
    });
}

TEST(LineFile, ReplacingKeepsTheRightsOfTheOldFileAndWritesThroughALink)
{
    TempDir dir;
    std::string path = dir.file("a.mst");
    WriteBytes(path, "old\r\n");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    platform::WriteLines(path, {"new"});
    // The replacement is a new file, so the old mode has to be carried over to it. Here that is
    // 0640, which a umask of 022 applied to 0666 would not give.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    std::string link = dir.file("link.mst");
    fs::create_symlink(path, link);
    platform::WriteLines(link, {"via link"});
    // A rename onto the link's own name would replace the link by a plain file and leave a.mst
    // with its former content. Both halves are checked: the link is still a link, and the new
    // bytes are in its target.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(path), "via link\r\n");
}

// Refused without a word before; the rename replaced them anyway. The message says why.
TEST(LineFile, WriteProtectedAndHardLinkedTargetsAreRefusedAndUntouched)
{
    struct Case {
        const char* label;
        fs::perms mode;
        bool hardLink;
        const char* cause; // UTF-8
    };
    const Case cases[] = {
        {"0444", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, false,
            " (fichier protégé en écriture)"},
        {"0400", fs::perms::owner_read, false, " (fichier protégé en écriture)"},
        {"0644 with a second hard link", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, true,
            " (le fichier a d'autres noms)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string path = dir.file("a.mst");
        WriteBytes(path, "ancien\r\n");
        // Both names lead to one file, so the mode set next holds for either. Replacing one name
        // by rename would part them, leaving b.mst with the old content.
        if (c.hardLink) fs::create_hard_link(path, dir.file("b.mst"));
        // Set only after the content is written, because a mode without a write bit would keep an
        // ordinary user from writing it. The refusal has to come from the mode itself: a rename
        // needs rights on the folder, not on the file it replaces.
        fs::permissions(path, c.mode);
        try {
            platform::WriteLines(path, {"nouveau"});
            ADD_FAILURE() << "written";
        } catch (const platform::EFCreateError& e) {
            EXPECT_EQ(e.message(), platform::Ansi("Ne peut créer le fichier ") + path + platform::Ansi(c.cause));
        }
        EXPECT_EQ(ReadBytes(path), "ancien\r\n");
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, c.mode);
        EXPECT_EQ(fs::hard_link_count(path), c.hardLink ? 2u : 1u);
        EXPECT_EQ(Entries(dir.path()).size(), c.hardLink ? 2u : 1u) << "a temporary file was left";
    }
}

// The installer replaces what holds the name of one of its files; a user's file is written
// through its link and refused when protected. One writer, the rule chosen by the caller.
TEST(Writer, TheRuleDecidesWhatHappensToWhatHoldsTheName)
{
    using platform::TargetRule;
    struct Case {
        const char* label;
        // Makes what holds the name; outside is a file beside it, in place of a link's target.
        std::function<void(const std::string& path, const std::string& outside)> arrange;
        // What is expected under TargetRule::UserFile; the next field is the same for
        // TargetRule::OwnFile. The folder is the one case refused under both rules.
        bool userFileRefused;
        bool ownFileRefused;
        const char* cause; // of a refusal, UTF-8
    };
    const Case cases[] = {
        {"symbolic link",
            [](const std::string& path, const std::string& outside) { fs::create_symlink(outside, path); }, false,
            false, ""},
        {"second hard link",
            [](const std::string& path, const std::string& outside) { fs::create_hard_link(outside, path); }, true,
            false, " (le fichier a d'autres noms)"},
        {"no write bit",
            [](const std::string& path, const std::string&) {
                WriteBytes(path, "ancien");
                fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
            },
            true, false, " (fichier protégé en écriture)"},
        {"folder", [](const std::string& path, const std::string&) { fs::create_directory(path); }, true, true, ""},
    };
    // Fixes the mask so that a new file's mode is known: 0666 without the bits of 022 gives 0644,
    // whatever mask the tests were started with.
    ScopedUmask mask(022);
    for (const Case& c : cases) {
        for (const TargetRule rule : {TargetRule::UserFile, TargetRule::OwnFile}) {
            const bool user = rule == TargetRule::UserFile;
            SCOPED_TRACE(std::string(c.label) + (user ? ", user file" : ", own file"));
            TempDir dir;
            const std::string path = dir.file("UnInstall.Dat"), outside = dir.file("dehors");
            WriteBytes(outside, "dehors");
            c.arrange(path, outside);
            // is_regular_file follows links, so this is true for the symbolic link as well, and
            // before then holds the content of outside. It is false only for the folder, which has
            // no bytes to compare.
            const bool wasFile = fs::is_regular_file(path);
            const std::string before = wasFile ? ReadBytes(path) : "";
            // Taken before the write and compared after success and refusal alike: a save may
            // change what a name holds, but not which names there are.
            const std::vector<std::string> entries = Entries(dir.path());
            try {
                // The first braces give the path and, left empty here, the name to show in
                // messages, so the message carries the path. The second give the rule and a mode,
                // where -1 asks for no particular one.
                platform::WriteNativeFile({path, {}}, "nouveau", {rule, -1});
                EXPECT_FALSE(user ? c.userFileRefused : c.ownFileRefused) << "written";
            } catch (const platform::EFCreateError& e) {
                EXPECT_TRUE(user ? c.userFileRefused : c.ownFileRefused) << "refused";
                EXPECT_EQ(e.message(), platform::Ansi("Ne peut créer le fichier ") + path + platform::Ansi(c.cause));
                EXPECT_EQ(fs::is_regular_file(path), wasFile);
                if (wasFile) {
                    EXPECT_EQ(ReadBytes(path), before);
                }
                EXPECT_EQ(ReadBytes(outside), "dehors");
                EXPECT_EQ(Entries(dir.path()), entries) << "a temporary file was left";
                // A refusal has been checked in full by now; what follows holds for successful
                // writes only.
                continue;
            }
            EXPECT_EQ(ReadBytes(path), "nouveau");
            EXPECT_EQ(Entries(dir.path()), entries) << "a temporary file was left, or a name went";
            // Of the four cases only the symbolic link is written under the user rule, the other
            // three being refused, so the link can be expected here without asking which case it
            // is.
            if (user) { // through the link, which stays
                EXPECT_TRUE(fs::is_symlink(path));
                EXPECT_EQ(ReadBytes(outside), "nouveau");
            } else { // the name alone, a new file of its own
                EXPECT_FALSE(fs::is_symlink(path));
                EXPECT_EQ(fs::hard_link_count(path), 1u);
                EXPECT_EQ(ReadBytes(outside), "dehors");
                // The old file's rights are not taken over under this rule: the name that held a
                // file of mode 0440 ends up with 0644, like the others.
                EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0644));
            }
        }
    }
}

// The content of a private file lay readable by all beside it while it was being written.
TEST(Writer, TheTemporaryFileIsOwnerOnlyUntilItTakesItsRights)
{
    ScopedUmask mask(022);
    TempDir dir;
    const std::string existing = dir.file("Feuille.mst"), fresh = dir.file("Nouvelle.mst"), copy = dir.file("Quelor");
    WriteBytes(existing, "ancien");
    ::chmod(existing.c_str(), 0640);
    struct Case {
        std::string path;
        platform::WriteOptions options;
        mode_t result;
    };
    const Case cases[] = {
        {existing, {}, 0640}, // the replaced file's rights
        {fresh, {}, 0644}, // a new file's: 0666 & ~umask
        {copy, {platform::TargetRule::OwnFile, 0755}, 0755}, // as the caller says
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The constructor already creates the temporary file, under the name temporaryPath gives.
        // Its mode can thus be looked at before the first byte is written, and commit is what
        // gives it the final mode and name.
        platform::StagedFile staged(platform::NativeTarget{c.path, {}}, c.options);
        struct stat st { };
        ASSERT_EQ(::stat(staged.temporaryPath().c_str(), &st), 0);
        // The mask 07777 takes in the set-id and sticky bits besides the nine rights, so none of
        // those may be set either.
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        ASSERT_TRUE(staged.write("nouveau"));
        staged.commit();
        ASSERT_EQ(::stat(c.path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.result);
        EXPECT_EQ(ReadBytes(c.path), "nouveau");
    }
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"Feuille.mst", "Nouvelle.mst", "Quelor"}));
}

// As the PDF engine does: the temporary file is filled through its own name, then put in place,
// or dropped with the old file kept.
TEST(Writer, AFileFilledByNameIsPutInPlaceOrDropped)
{
    TempDir dir;
    const std::string path = dir.file("feuille.pdf");
    WriteBytes(path, "ancien");
    ::chmod(path.c_str(), 0604);
    // Dropping comes first on purpose of order: it must leave "ancien" with mode 0604, which is
    // the state the committing round starts from and whose rights it must keep.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "dropped");
        {
            // The block ends the life of staged before the checks. Without a commit its destructor
            // is what removes the temporary file, so the folder must hold feuille.pdf alone
            // afterwards.
            platform::StagedFile staged(platform::NativeTarget{path, {}});
            // Written past the object, by name, without staged.write. commit must therefore put in
            // place what the file holds, and not rely on having seen the bytes go by.
            WriteBytes(staged.temporaryPath(), "%PDF-1.4");
            EXPECT_EQ(ReadBytes(path), "ancien");
            if (commit) staged.commit();
        }
        EXPECT_EQ(ReadBytes(path), commit ? "%PDF-1.4" : "ancien");
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0604));
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"feuille.pdf"});
    }
}

// The registry and the installer name files as the system does, in characters that
// Windows-1252 lacks too; messages show them as the program's text.
TEST(Writer, SystemPathsTakeAnyCharacter)
{
    TempDir dir;
    const std::string snow = dir.path() + "/neige \u2603.ini";
    platform::WriteNativeFile({snow, {}}, "x");
    EXPECT_EQ(ReadBytes(snow), "x");
    try {
        platform::WriteNativeFile({dir.path() + "/absent \u2603/a.ini", {}}, "x");
        ADD_FAILURE() << "written";
    } catch (const platform::EFCreateError& e) {
        // The character Windows-1252 lacks becomes a question mark in the message only; the file
        // written above under such a name kept it on disk.
        EXPECT_EQ(e.message(), platform::Ansi("Ne peut créer le fichier ") + dir.path() + "/absent ?/a.ini");
    }
    try {
        // The second member of the target, when given, stands in the message in place of the path:
        // the text ends in "le registre" and names no folder.
        platform::WriteNativeFile({dir.path() + "/absent/a.ini", "le registre"}, "x");
        ADD_FAILURE() << "written";
    } catch (const platform::EFCreateError& e) {
        EXPECT_EQ(e.message(), platform::Ansi("Ne peut créer le fichier le registre"));
    }
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"neige \u2603.ini"});
}

// Another user put a link under the name of the user's sheet in /tmp: the save went through it
// and over the user's own file. A link is followed where the system's rule for shared folders
// follows it, whether that rule is on or not.
TEST(LineFile, ALinkAnotherUserLeftInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a link to another user";
    // The other user needs only a number different from root's; giving a file to a number doesn't
    // require an account for it.
    const uid_t me = ::geteuid(), other = 65534;
    struct Case {
        const char* label;
        mode_t folderMode;
        uid_t folderOwner, linkOwner;
        bool linkToFolder; // the link stands for the folder of the sheet, not for the sheet
        bool refused;
    };
    // Refusal takes three things together: the folder is sticky, it is writable by all, and the
    // link belongs neither to the user who saves nor to the folder's owner. The first two cases
    // have all three; each of the other four lacks one, so a check that forgot a condition fails
    // on its row.
    const Case cases[] = {
        {"another user's link in a sticky folder writable by all", 01777, me, other, false, true},
        {"another user's link to a folder on the way", 01777, me, other, true, true},
        {"the user's own link", 01777, me, me, false, false},
        {"a link of the folder's owner", 01777, other, other, false, false},
        {"a folder writable by all, not sticky", 0777, me, other, false, false},
        {"a sticky folder that only its owner writes", 01755, me, other, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const std::string shared = dir.file("partage"), home = dir.file("maison");
        fs::create_directory(shared);
        fs::create_directory(home);
        const std::string important = home + "/important.txt";
        WriteBytes(important, "précieux");
        const std::string link = shared + (c.linkToFolder ? "/dossier" : "/feuille.mst");
        // Both shapes lead to the same file. Either partage/feuille.mst is a link to
        // important.txt, or partage/dossier is a link to maison and the path goes on through it to
        // important.txt.
        const std::string path = c.linkToFolder ? link + "/important.txt" : link;
        fs::create_symlink(c.linkToFolder ? home : important, link);
        // lchown changes the link itself; chown would follow it and give away what it points to,
        // leaving the link with its first owner.
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
        // A separate chmod because it sets the mode exactly, while the mode of a newly created
        // folder is cut by the umask, which would usually drop the write bits for others.
        ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
        try {
            platform::WriteLines(path, {"nouveau"});
            EXPECT_FALSE(c.refused) << "written through the link";
        } catch (const platform::EFCreateError& e) {
            EXPECT_TRUE(c.refused) << e.message();
            EXPECT_EQ(e.message(),
                platform::Ansi("Ne peut créer le fichier ") + path
                    + platform::Ansi(" (lien symbolique d'un autre utilisateur)"));
        }
        EXPECT_EQ(ReadBytes(important), c.refused ? "précieux" : "nouveau\r\n");
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(Entries(shared).size(), 1u) << "a temporary file was left";
        // When the link is followed, the new content lands in this folder, so a leftover would
        // show here and not only beside the link.
        EXPECT_EQ(Entries(home), std::vector<std::string>{"important.txt"});
    }
}

TEST(LineFile, ReplacingKeepsTheOwnerAndGroupWhereTheProcessMaySetThem)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    TempDir dir;
    const std::string path = dir.file("a.mst");
    WriteBytes(path, "old\r\n");
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ::chmod(path.c_str(), 0664);
    // The replacement is a new file made by root and would belong to root, so the old owner and
    // group have to be given to it explicitly. Mode 0664 also shows that the umask isn't applied:
    // with 022 it would end as 0644.
    platform::WriteLines(path, {"new"});
    struct stat st { };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(ReadBytes(path), "new\r\n");
}

// A save killed between writing and renaming left its temporary file for ever.
TEST(LineFile, ASaveRemovesWhatKilledSavesOfTheSameTargetLeft)
{
    TempDir dir;
    const pid_t dead = testing_support::GonePid();
    // The name is a dot, the target's name, the marker, the number of the writing process, a
    // hexadecimal part and the ending. The target and the process number are what the cleaning
    // goes by.
    const std::string gone = ".a.mst.~quelor-" + std::to_string(dead) + "-00000000beef.tmp";
    const std::string running = ".a.mst.~quelor-" + std::to_string(::getpid()) + "-00000000cafe.tmp";
    const std::string other = ".b.mst.~quelor-" + std::to_string(dead) + "-00000000beef.tmp";
    for (const std::string& name : {gone, running, other}) WriteBytes(dir.file(name), "moitié");
    platform::WriteLines(dir.file("a.mst"), {"x"});
    // Only gone has both the saved target's name and a dead writer. running belongs to this live
    // process, and other to b.mst, which a save of a.mst doesn't touch. The dotted names come
    // first because a dot sorts before letters.
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{running, other, "a.mst"}));

    // The temporary file of a save carries the marker and the process.
    std::string temp;
    // Returns an open descriptor, which the caller must close, and puts the full path into temp.
    // The rfind with position 0 below asks whether temp starts with the expected prefix, since the
    // rest differs from call to call.
    const int fd = platform::CreateTemporaryBeside(dir.file("a.mst"), temp);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(temp.rfind(dir.file(".a.mst.~quelor-" + std::to_string(::getpid()) + "-"), 0), 0u) << temp;
}

// A process that runs until its input is closed: a child of this program, or /bin/cat.
struct Waiting {
    pid_t pid = -1;
    int input = -1;
    // Closing must come before waiting: the child leaves only at the end of its input, so the
    // other order would wait for ever. waitpid also clears the ended child away. Call it for a
    // child that did start, since with pid -1 waitpid would take any child.
    void End()
    {
        ::close(input);
        ::waitpid(pid, nullptr, 0);
    }
};

// Returns once the child runs the wanted program, so that a caller who looks at its process number
// doesn't still find a copy of this one. A pid that isn't positive means a pipe or the fork
// failed.
Waiting StartWaiting(bool otherProgram)
{
    int input[2], started[2];
    // Only started closes on exec. The input pipe stays open across it, and a child forked later
    // also inherits the write end of an earlier one, so the children must be ended in the reverse
    // order of their start.
    if (::pipe(input) != 0 || ::pipe2(started, O_CLOEXEC) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(input[1]);
        ::close(started[0]);
        // The exec closes the write end of started by itself, and that is the sign the parent
        // waits for. Should the exec fail, the exit with 127 closes it too, so the parent is never
        // left waiting.
        if (otherProgram) {
            ::dup2(input[0], 0);
            ::execl("/bin/cat", "cat", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(started[1]);
        // This child runs no exec, so it has closed its end of started by hand just above to tell
        // the parent it is ready. It then blocks until the input's last write end is closed.
        char byte;
        while (::read(input[0], &byte, 1) > 0) { }
        ::_exit(0);
    }
    ::close(input[0]);
    ::close(started[1]);
    char byte;
    // Nothing is ever written to this pipe, so read returns 0 as soon as no write end is left. The
    // parent had to close its own copy first, or it would keep the pipe open and wait for itself.
    while (::read(started[0], &byte, 1) > 0) { // the end of the pipe: the program runs
    }
    ::close(started[0]);
    return {pid, input[1]};
}

// A killed recovery write left its temporary file for ever: the next run writes its copy under
// another name, so the rule of one target never met it. In a folder of the programs, every
// target's temporary files go once their writer is gone, or once its number belongs to another
// program; a writer of the programs still running keeps its file.
TEST(LineFile, StaleTemporariesOfEveryTargetOfAFolderAreRemoved)
{
    TempDir dir;
    const pid_t dead = testing_support::GonePid();
    // other runs /bin/cat, so its number is alive but belongs to a different program; sibling is a
    // fork without exec and so runs the very program of this test.
    Waiting other = StartWaiting(true), sibling = StartWaiting(false);
    ASSERT_GT(other.pid, 0);
    ASSERT_GT(sibling.pid, 0);
    auto temporary = [](const std::string& target, long pid) {
        return "." + target + ".~quelor-" + std::to_string(pid) + "-00000000beef.tmp";
    };
    const std::vector<std::string> stale
        = {temporary("feuille-7.rec", dead), temporary("a.mst", dead), temporary("feuille-8.rec", other.pid)};
    // Each is kept for a reason of its own: a running writer of the same program, this process
    // itself, a plain file without the marker, a marker followed by no number, and a name without
    // the leading dot.
    const std::vector<std::string> kept
        = {temporary("feuille-9.rec", sibling.pid), temporary("feuille-10.rec", ::getpid()), "feuille-7.rec",
            ".x.~quelor-abc.tmp", "x.~quelor-" + std::to_string(dead) + "-1.tmp"};
    for (const std::string& name : stale) WriteBytes(dir.file(name), "moitié");
    for (const std::string& name : kept) WriteBytes(dir.file(name), "moitié");
    platform::RemoveStaleTemporariesIn(dir.path());
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(dir.path()), expected);

    // The rule of one target too: a number that now runs another program is a writer gone.
    WriteBytes(dir.file(temporary("b.mst", other.pid)), "moitié");
    WriteBytes(dir.file(temporary("b.mst", sibling.pid)), "moitié");
    platform::WriteLines(dir.file("b.mst"), {"x"});
    EXPECT_FALSE(fs::exists(dir.file(temporary("b.mst", other.pid))));
    EXPECT_TRUE(fs::exists(dir.file(temporary("b.mst", sibling.pid))));
    sibling.End(); // first: it holds the other's input too
    other.End();
}

// The blank runs of a data file are cut in pieces as they are read; a run may straddle two.
TEST(DataLines, ABlankRunAcrossTwoPiecesReadsAsOne)
{
    TempDir dir;
    const std::string path = dir.file("Monstres.Dat");
    for (const std::size_t at : {131072u - 1, 131072u, 131072u + 1}) {
        for (const char* run : {"\r\n\r\n\r\n", "\n\n", "\r\r", "\r\n"}) {
            SCOPED_TRACE(testing::Message() << at << " " << testing::PrintToString(std::string(run)));
            std::string content(at, 'x');
            content.insert(at - 2, run);
            content.insert(0, "\r\n\r\n");
            content += "\r\n\r\nfin\r\n";
            Lines expected;
            // Builds the expected lines from the plain splitter by dropping an empty line that
            // follows an empty one. The opening CR LF CR LF gives two empty lines and keeps one,
            // while a run of a single CR LF merely ends a line and adds none. Testing
            // expected.empty() first keeps back() from being called on an empty list.
            for (std::string& line : platform::SplitLines(content))
                if (!line.empty() || expected.empty() || !expected.back().empty()) expected.push_back(std::move(line));
            WriteBytes(path, content);
            EXPECT_EQ(platform::ReadDataLines(path), expected);
        }
    }
}

// A data file of bare line feeds once cost 32 bytes of memory a byte, and any size was read.
TEST(DataLines, BlankRunsReadAsOneAndFilesBeyondTheLimitsAreRefused)
{
    TempDir dir;
    struct Case {
        const char* label;
        std::string content;
        Lines expected;
    };
    // In the second row the line ends after a are LF, LF, LF, CR LF and CR. The first one closes
    // a, the other four make four empty lines, and these are read as one. An empty file still
    // gives no line at all, not one blank.
    const Case cases[] = {
        {"bare line feeds", std::string(100000, '\n'), {""}},
        {"runs between lines", "a\n\n\n\r\n\rb\r\n\r\nc", {"a", "", "b", "", "c"}},
        {"no blank line", "a\r\nb\r\n", {"a", "b"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        WriteBytes(dir.file("f.Dat"), c.content);
        EXPECT_EQ(platform::ReadDataLines(dir.file("f.Dat")), c.expected) << c.label;
    }
    WriteBytes(dir.file("f.Dat"), "\n\n\n");
    EXPECT_EQ(platform::ReadLines(dir.file("f.Dat")).size(), 3u); // the plain reader keeps every line

    WriteBytes(dir.file("big.Dat"), std::string(3000, 'x'));
    try {
        // The arguments after the path are the most lines and the most bytes, here 10 and 2048.
        // The 3000 bytes break the second, and the message counts in whole megabytes rounded down,
        // hence 0 Mo.
        platform::ReadDataLines(dir.file("big.Dat"), 10, 2u << 10);
        ADD_FAILURE() << "read";
    } catch (const platform::EFileTooLarge& e) {
        EXPECT_EQ(e.message(), "Le fichier " + dir.file("big.Dat") + " est trop grand (plus de 0 Mo).");
    }
    std::string many;
    // One line more than the limit of 200000 used next. The later read with 200001 shows that a
    // file of exactly the limit is accepted.
    for (int i = 0; i < 200001; ++i) many += "a\r\n";
    WriteBytes(dir.file("many.Dat"), many);
    try {
        platform::ReadDataLines(dir.file("many.Dat"), 200000);
        ADD_FAILURE() << "read";
    } catch (const platform::EFileTooLarge& e) {
        EXPECT_EQ(e.message(), "Le fichier " + dir.file("many.Dat") + " est trop grand (plus de 200 000 lignes).");
    }
    EXPECT_EQ(platform::ReadDataLines(dir.file("many.Dat"), 200001).size(), 200001u);
    EXPECT_EQ(platform::SizeLimitText(platform::MaxDataFileBytes), "plus de 64 Mo");
    EXPECT_EQ(platform::LineLimitText(1000000), "plus de 1 000 000 lignes");
    // A missing file is still reported as one that can't be opened, not as a breach of a limit.
    EXPECT_THROW(platform::ReadDataLines(dir.file("absent.Dat")), platform::EFOpenError);
}

TEST(LineFile, PathHelpers)
{
    EXPECT_EQ(platform::JoinPath("/opt/quelor", "Monstres.Dat"), "/opt/quelor/Monstres.Dat");
    EXPECT_EQ(platform::JoinPath("/opt/quelor/", "Monstres.Dat"), "/opt/quelor/Monstres.Dat");
    EXPECT_EQ(platform::JoinPath("", "Monstres.Dat"), "Monstres.Dat");
    EXPECT_EQ(platform::DirectoryOf("/opt/quelor/Monstres.Dat"), "/opt/quelor");
    // Without a slash the whole name comes back, neither an empty string nor a dot, so a caller
    // can't tell from an empty result that the path had no folder.
    EXPECT_EQ(platform::DirectoryOf("Monstres.Dat"), "Monstres.Dat");
    // The slash of the root is kept; cutting it off as in the case of /opt/quelor would leave an
    // empty string.
    EXPECT_EQ(platform::DirectoryOf("/Monstres.Dat"), "/");
    EXPECT_EQ(platform::FileNameOf("/opt/quelor/crypte.mst"), "crypte.mst");
    EXPECT_EQ(platform::FileNameOf("crypte.mst"), "crypte.mst");
    EXPECT_EQ(platform::ShownPath("Trésor Ω"), "Tr\xE9sor ?");

    TempDir dir;
    std::string a = dir.file("a"), b = dir.file("b");
    EXPECT_FALSE(platform::FileExists(a));
    // Removing what isn't there gives false and doesn't throw; so does trying to remove a folder,
    // at the end.
    EXPECT_FALSE(platform::RemoveFile(a));
    WriteBytes(a, "1");
    WriteBytes(b, "2");
    EXPECT_TRUE(platform::FileExists(a));
    EXPECT_FALSE(platform::DirectoryExists(a));
    // The two existence checks exclude each other: a folder is no file here, and a file no folder.
    EXPECT_FALSE(platform::FileExists(dir.path()));
    EXPECT_TRUE(platform::DirectoryExists(dir.path()));
    EXPECT_TRUE(platform::RenameFile(a, b)) << "an existing target is replaced";
    EXPECT_EQ(ReadBytes(b), "1");
    EXPECT_FALSE(platform::FileExists(a));
    EXPECT_TRUE(platform::RemoveFile(b));
    EXPECT_FALSE(platform::RemoveFile(dir.path())) << "a folder is not a file";
}
