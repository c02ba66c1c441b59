#include "tests/support/TestSupport.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

TempDir::TempDir()
{
    std::string templ = (std::filesystem::temp_directory_path() / "quelor-test-XXXXXX").string();
    char* made = mkdtemp(templ.data());
    if (!made) throw std::runtime_error("mkdtemp");
    path_ = made;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Read-only folders made by a test must not keep their content.
    for (auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
        std::filesystem::permissions(
            e.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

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
    killed.sa_handler = [](int) { ::kill(::getpid(), SIGKILL); };
    ::sigaction(SIGXFSZ, &killed, nullptr);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& path)
{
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
    EXPECT_EQ(service_.pending(), 0u) << "scripted answers left unused";
}

FeedingPipe::FeedingPipe(const std::string& path, const std::string& content)
    : path_(path)
{
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
    // A reader that goes before the content is written must not end the tests.
    previousHandler_ = std::signal(SIGPIPE, SIG_IGN);
    anchor_ = ::open(path_.c_str(), O_PATH | O_CLOEXEC);
    if (anchor_ < 0) throw std::runtime_error("open O_PATH");
    reopen_ = "/proc/self/fd/" + std::to_string(anchor_);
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
    stop_ = true;
    // A reader of our own lets the feeder's open through; held until it is gone, so that its
    // next open cannot wait either.
    const int fd = ::open(reopen_.c_str(), O_RDONLY | O_NONBLOCK);
    feeder_.join();
    if (fd >= 0) ::close(fd);
    ::close(anchor_);
    ::unlink(path_.c_str());
    std::signal(SIGPIPE, previousHandler_);
}

} // namespace testing_support
