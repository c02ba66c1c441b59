/*
 * Gives tests temporary surroundings that are undone at the end of a scope, and runs test bodies
 * in forked children whose results still count in the calling test. In a child, googletest
 * reporters turn each result into a binary record and write it to a pipe. The parent reads the
 * pipe to its end, reaps the child, then decodes and replays the records. Running as an
 * unprivileged user is built on that same path, with the rights dropped before the body starts.
 * The scoped objects change process-wide state, such as signal handlers, the dialog service or the
 * application font, so nested ones must end in reverse order.
 */
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <gtest/gtest-spi.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

TempDir::TempDir()
{
    // mkdtemp overwrites the six X characters in place, so it needs this writable string and not a
    // literal.
    std::string templ = (std::filesystem::temp_directory_path() / "quelor-test-XXXXXX").string();
    char* made = mkdtemp(templ.data());
    if (!made) throw std::runtime_error("mkdtemp");
    path_ = made;
}

TempDir::~TempDir()
{
    // Errors go into this code because a destructor that throws would end the test program.
    std::error_code ec;
    // Read-only folders made by a test must not keep their content.
    for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
        std::filesystem::permissions(
            e.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

// The child exits at once and waitpid reaps it; until then its number would still belong to a
// zombie.
pid_t GonePid()
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

void KilledBeyondFileSize(rlim_t bytes)
{
    struct sigaction killed { };
    // SIGKILL cannot be caught, so no destructor or exit handler runs. The handler makes only
    // calls that are allowed inside a signal handler.
    killed.sa_handler = [](int) { ::kill(::getpid(), SIGKILL); };
    ::sigaction(SIGXFSZ, &killed, nullptr);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit moves; the hard one stays as read. Nothing here restores it, hence the
    // need for a child process.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

namespace {

// In the child, on the calling thread and on any other: every result of the body goes to the
// parent as it is reported, so that what came before a crash is not lost, and nowhere else (the
// parent prints it). Each is its type, line, file and message, the last two with their size.
class ResultsToParent : public ::testing::ScopedFakeTestPartResultReporter {
public:
    ResultsToParent(InterceptMode mode, int fd)
        : ScopedFakeTestPartResultReporter(mode, nullptr)
        , fd_(fd)
    {
    }
    void ReportTestPartResult(const ::testing::TestPartResult& result) override
    {
        // Built whole before writing. With file "a.cpp" and message "no" it takes 4 + 4 + (4 + 5)
        // + (4 + 2) = 23 bytes.
        std::string record;
        auto number = [&](std::int32_t value) { record.append(reinterpret_cast<const char*>(&value), sizeof value); };
        auto text = [&](const std::string& value) {
            number(static_cast<std::int32_t>(value.size()));
            record += value;
        };
        number(static_cast<std::int32_t>(result.type()));
        number(static_cast<std::int32_t>(result.line_number()));
        text(result.file_name() ? result.file_name() : "");
        text(result.message());
        // A pipe may accept only part of a record, so the loop goes on from the first unsent byte
        // and retries after an interrupting signal.
        for (std::size_t at = 0; at < record.size();) {
            const ssize_t n = ::write(fd_, record.data() + at, record.size() - at);
            if (n > 0)
                at += static_cast<std::size_t>(n);
            else if (errno != EINTR)
                break;
        }
    }

private:
    int fd_;
};

// Reads the records back; false on a truncated one.
bool Take(const std::string& records, std::size_t& at, std::int32_t& value)
{
    // `at` never passes the end of the records, so this unsigned subtraction cannot wrap.
    if (records.size() - at < sizeof value) return false;
    std::memcpy(&value, records.data() + at, sizeof value);
    at += sizeof value;
    return true;
}

bool Take(const std::string& records, std::size_t& at, std::string& value)
{
    std::int32_t size = 0;
    // The sign is tested before the cast, since a negative size would become a huge unsigned one.
    if (!Take(records, at, size) || size < 0 || records.size() - at < static_cast<std::size_t>(size)) return false;
    value = records.substr(at, static_cast<std::size_t>(size));
    at += static_cast<std::size_t>(size);
    return true;
}

} // namespace

void InChild(const std::function<void()>& body)
{
    int channel[2];
    // Close-on-exec keeps a program started by the body from holding the write end open, which
    // would delay the parent's end of file.
    ASSERT_EQ(::pipe2(channel, O_CLOEXEC), 0) << std::strerror(errno);
    // Text still buffered at the fork would otherwise be printed by both processes.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
        ::close(channel[0]);
        // Two reporters are needed: this one replaces the global reporter, the next one the
        // calling thread's own.
        ResultsToParent others(ResultsToParent::INTERCEPT_ALL_THREADS, channel[1]);
        ResultsToParent here(ResultsToParent::INTERCEPT_ONLY_CURRENT_THREAD, channel[1]);
        try {
            body();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "exception in the child: " << e.what();
        } catch (...) {
            ADD_FAILURE() << "exception in the child";
        }
        // _exit skips the exit handlers inherited from the parent, and with them the usual flush
        // of stdio.
        std::fflush(nullptr);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string records;
    char buffer[4096];
    // Read to the end before waiting: a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            records.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }

    // Replayed as they were: failures fatal or not, and skips, at their own place.
    std::size_t at = 0;
    for (std::int32_t type = 0, line = 0; at < records.size();) {
        std::string file, message;
        if (!Take(records, at, type) || !Take(records, at, line) || !Take(records, at, file)
            || !Take(records, at, message)) {
            ADD_FAILURE() << "a result of the child was cut short";
            break;
        }
        if (type == ::testing::TestPartResult::kSuccess) continue;
        // This records the result without returning, so even after a fatal failure or a skip the
        // caller of InChild carries on.
        GTEST_MESSAGE_AT_(file.empty() ? nullptr : file.c_str(), line, message.c_str(),
            static_cast<::testing::TestPartResult::Type>(type));
    }
    if (WIFSIGNALED(status))
        ADD_FAILURE() << "the child stopped on signal " << WTERMSIG(status) << " (" << strsignal(WTERMSIG(status))
                      << ")";
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        ADD_FAILURE() << "the child ended with code " << WEXITSTATUS(status);
}

void AsUnprivilegedUser(const std::function<void()>& body)
{
    InChild([&] {
        if (::geteuid() == 0) {
            constexpr uid_t nobody = 65534;
            // Groups go first, because after setuid the process no longer has the right to change
            // them. A skip returns from the lambda, so the body never runs as root.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                GTEST_SKIP() << "root cannot become the user nobody (65534) here: " << std::strerror(errno);
            // The sanitizers' reports still read this process's maps.
            ::prctl(PR_SET_DUMPABLE, 1);
        }
        body();
    });
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty string, just as an empty file does.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

ScriptedDialogs::ScriptedDialogs()
{
    service_.onUnexpected = [](const std::string& what) { ADD_FAILURE() << "prompt not scripted: " << what; };
    previous_ = platform::SetDialogs(&service_);
}

ScriptedDialogs::~ScriptedDialogs()
{
    platform::SetDialogs(previous_);
    // Counts both unused answers and progress cancellations that never came up.
    EXPECT_EQ(service_.pending(), 0u) << "scripted answers left unused";
}

FeedingPipe::FeedingPipe(const std::string& path, const std::string& content)
    : path_(path)
{
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
    // A reader that goes before the content is written must not end the tests.
    previousHandler_ = std::signal(SIGPIPE, SIG_IGN);
    // O_PATH neither waits for the other end nor counts as a reader or writer.
    anchor_ = ::open(path_.c_str(), O_PATH | O_CLOEXEC);
    if (anchor_ < 0) throw std::runtime_error("open O_PATH");
    reopen_ = "/proc/self/fd/" + std::to_string(anchor_);
    // Started last, since the thread uses the members set above; the content is copied because it
    // outlives the constructor's argument.
    feeder_ = std::thread([this, content] {
        for (;;) {
            const int fd = ::open(reopen_.c_str(), O_WRONLY); // waits for a reader
            if (fd < 0) return;
            if (!stop_) (void)!::write(fd, content.data(), content.size());
            ::close(fd);
            if (stop_) return;
        }
    });
}

FeedingPipe::~FeedingPipe()
{
    // Set before the pipe is opened below, so that the feeder, once released, sees it and leaves.
    stop_ = true;
    // A reader of our own lets the feeder's open through; held until it is gone, so that its
    // next open cannot wait either.
    const int fd = ::open(reopen_.c_str(), O_RDONLY | O_NONBLOCK);
    // The descriptor, the name and the SIGPIPE handler are given up only after this, as the feeder
    // relies on them.
    feeder_.join();
    if (fd >= 0) ::close(fd);
    ::close(anchor_);
    ::unlink(path_.c_str());
    std::signal(SIGPIPE, previousHandler_);
}

KeptFont::KeptFont()
    : font_(QApplication::font())
{
}

KeptFont::~KeptFont() { QApplication::setFont(font_); }

QFont KeptFont::At(int points) const
{
    // Works on a copy, so the font to be restored keeps its own size.
    QFont font = font_;
    font.setPointSize(points);
    return font;
}

} // namespace testing_support
