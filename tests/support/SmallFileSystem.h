#pragma once
// Child processes for the tests of saves that meet a fault: a small tmpfs for a full or read-only
// file system, mounted in a child process that has its own view of the mounts, so the machine's
// mounts never change and nothing stays mounted if the test stops half-way; an unprivileged user
// for the rights of folders. Where the machine lets no one do it, the test is skipped with the
// reason.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// "" once a tmpfs of `kib` KiB is mounted on the folder, in the calling process's own view of
// the mounts; otherwise why it could not be.
inline std::string MountSmallFileSystem(const std::string& folder, int kib)
{
    auto failed = [](const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; };
    if (::unshare(CLONE_NEWNS) != 0) return failed("no view of the mounts of its own may be made here");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failed("the mounts cannot be made private here");
    const std::string options = "size=" + std::to_string(kib) + "k";
    if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        return failed("no tmpfs may be mounted here");
    return {};
}

// Makes the small file system read-only from now on.
inline bool MakeReadOnly(const std::string& folder, int kib)
{
    const std::string options = "size=" + std::to_string(kib) + "k";
    return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, options.c_str())
        == 0;
}

// Fills the small file system with one file until no byte is left.
inline bool FillUp(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const std::string block(4096, 'r');
    while (::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) { }
    while (::write(fd, "r", 1) == 1) { // the last bytes of a page
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

// Runs the scenario in a child process once `prepare` gave "" (otherwise that is the reason to
// skip). The scenario checks with the usual EXPECT macros (a failure is printed by the child and
// fails the test) and gives "" or a reason to skip.
inline void InChildProcess(const std::string& folder, const std::function<std::string()>& prepare,
    const std::function<std::string(const std::string&)>& scenario)
{
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        std::string skip = prepare();
        if (skip.empty()) skip = scenario(folder);
        std::fflush(nullptr);
        if (!skip.empty()) {
            (void)!::write(channel[1], skip.data(), skip.size());
            ::_exit(77);
        }
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    ::close(channel[1]);
    std::string reason;
    char buffer[256];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        reason.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child stopped on signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << reason;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failures printed above come from the child";
}

// Runs the scenario in a child process on a tmpfs of `kib` KiB mounted on the folder.
inline void OnSmallFileSystem(
    const std::string& folder, int kib, const std::function<std::string(const std::string&)>& scenario)
{
    InChildProcess(
        folder, [&] { return MountSmallFileSystem(folder, kib); }, scenario);
}

// Runs the scenario in a child process as an unprivileged user (nobody) when the tests run as root,
// whom the rights of files and folders do not stop; the folder and what it holds become that
// user's, and the folders above it may be passed through. As it is otherwise.
inline void AsUnprivilegedUser(
    const std::string& folder, const std::function<std::string(const std::string&)>& scenario)
{
    if (::geteuid() != 0) {
        const std::string skip = scenario(folder);
        if (!skip.empty()) GTEST_SKIP() << skip;
        return;
    }
    InChildProcess(
        folder,
        [&]() -> std::string {
            constexpr uid_t nobody = 65534;
            for (std::string above = folder; above.rfind('/') > 0;) {
                above.resize(above.rfind('/'));
                struct stat st { };
                if (::stat(above.c_str(), &st) != 0) return "the folders above cannot be opened to another user";
                if ((st.st_mode & 0111) != 0111 && ::chmod(above.c_str(), (st.st_mode & 07777) | 0111) != 0)
                    return "the folders above cannot be opened to another user";
            }
            if (::chown(folder.c_str(), nobody, nobody) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                return std::string("the child cannot become another user (") + std::strerror(errno) + ")";
            return {};
        },
        scenario);
}

} // namespace testing_support
