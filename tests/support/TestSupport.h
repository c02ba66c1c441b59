#pragma once
// Shared by the tests: temporary folders, files of bytes, the scripted dialog service installed
// for one test.
#include "tests/support/ScriptedDialogService.h"

#include <QFont>
#include <atomic>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <sys/resource.h>
#include <sys/types.h>

namespace testing_support {

// A fresh folder, removed with its content at the end of the scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Files may not grow beyond `bytes` while it lives: a write that would fails with EFBIG,
// even for root, which ignores the rights of folders.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit old_{};
    void (*previousHandler_)(int) = nullptr;
};

// A process number that no process has any more: that of a child that has ended.
pid_t GonePid();
// In a child process: the write that would make a file grow beyond `bytes` kills the process
// (SIGKILL), as a kill in the middle of writing would.
void KilledBeyondFileSize(rlim_t bytes);

// Runs the body in a child process. Its EXPECT/ASSERT failures and GTEST_SKIP come back to the
// calling test with their file and line (in the child, HasFailure() does not see them); a crash
// or an exception in the child fails it. Nothing the body does (mounts, rights, limits,
// process-wide settings) reaches the calling process.
void InChild(const std::function<void()>& body);
// Runs the body in a child process as a user whom the rights of files and folders stop: the one
// running the tests, or the user nobody (65534) when that is root, as CI runs. Root cannot become
// nobody everywhere (a user namespace without it): the test is skipped then, with the reason.
// What the body makes is that user's: it makes its own scratch folder (TempDir) inside.
void AsUnprivilegedUser(const std::function<void()>& body);

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

// A named pipe in place of a file, for as long as it lives: each reader that opens it is given
// the content, then the end of the file, so that a program that reads it as a file goes on
// instead of waiting for ever. Removed at the end.
class FeedingPipe {
public:
    FeedingPipe(const std::string& path, const std::string& content);
    ~FeedingPipe();
    FeedingPipe(const FeedingPipe&) = delete;
    FeedingPipe& operator=(const FeedingPipe&) = delete;

private:
    std::string path_;
    int anchor_ = -1; // the pipe itself, reached by /proc/self/fd whatever takes its name
    std::string reopen_;
    std::atomic<bool> stop_{false};
    void (*previousHandler_)(int) = nullptr;
    std::thread feeder_;
};

// Installs a scripted dialog service for the scope; an unexpected prompt fails the test, and so
// does a scripted answer left unused at the end.
// The application's font, given back at the end of the scope (a test that tries other fonts).
class KeptFont {
public:
    KeptFont();
    ~KeptFont();
    KeptFont(const KeptFont&) = delete;
    KeptFont& operator=(const KeptFont&) = delete;
    const QFont& Font() const { return font_; }
    // The kept font at that size in points.
    QFont At(int points) const;

private:
    QFont font_;
};

class ScriptedDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    platform::ScriptedDialogService* operator->() { return &service_; }
    platform::ScriptedDialogService& operator*() { return service_; }

private:
    platform::ScriptedDialogService service_;
    platform::DialogService* previous_;
};

} // namespace testing_support
