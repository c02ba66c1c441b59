#pragma once
// A small tmpfs for the tests of saves that meet a full or read-only file system. It is mounted
// in a child process that has its own view of the mounts, so the machine's mounts never change
// and nothing stays mounted if the test stops half-way. Where the machine lets no one mount, the
// test is skipped with the reason.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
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

// Runs the scenario in a child process on a tmpfs of `kib` KiB mounted on the folder. The
// scenario checks with the usual EXPECT macros and gives "" or a reason to skip.
inline void OnSmallFileSystem(
    const std::string& folder, int kib, const std::function<std::string(const std::string&)>& scenario)
{
    InChild([&] {
        if (const std::string skip = MountSmallFileSystem(folder, kib); !skip.empty()) GTEST_SKIP() << skip;
        if (const std::string skip = scenario(folder); !skip.empty()) GTEST_SKIP() << skip;
    });
}

// Runs a fault scenario in a new folder `name` of a scratch folder: on a small file system of
// `kib` KiB when smallFileSystem, as a user whom the rights of folders stop when unprivileged,
// else as it is. The scenario gives "" or a reason to skip.
inline void UnderFault(const std::string& name, bool smallFileSystem, bool unprivileged, int kib,
    const std::function<std::string(const std::string&)>& scenario)
{
    auto run = [&] {
        TempDir dir;
        const std::string folder = dir.file(name);
        std::filesystem::create_directory(folder);
        if (smallFileSystem) {
            OnSmallFileSystem(folder, kib, scenario);
            return;
        }
        if (const std::string skip = scenario(folder); !skip.empty()) GTEST_SKIP() << skip;
    };
    if (unprivileged)
        AsUnprivilegedUser(run);
    else
        run();
}

} // namespace testing_support
